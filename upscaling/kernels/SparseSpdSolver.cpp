#include "SparseSpdSolver.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Durvex {

namespace {

using Matrix = SparseSpdSolver::Matrix;

void multiply(const Matrix& a, const std::vector<double>& x, std::vector<double>& y) {
    for (std::size_t i = 0; i < a.n; ++i) {
        double s = 0.0;
        for (std::size_t p = a.rowStart[i]; p < a.rowStart[i + 1]; ++p)
            s += a.values[p] * x[a.cols[p]];
        y[i] = s;
    }
}

double dot(const std::vector<double>& u, const std::vector<double>& v) {
    return std::inner_product(u.begin(), u.end(), v.begin(), 0.0);
}

// Lower triangle of A's pattern (diagonal last in each row) holding the zero-fill incomplete
// Cholesky factor L, so that L L^T approximates A.
struct IncompleteCholesky {
    Matrix l;

    bool factor(const Matrix& a) {
        l.n = a.n;
        l.rowStart.assign(a.n + 1, 0);
        l.cols.clear();
        l.values.clear();
        for (std::size_t i = 0; i < a.n; ++i) {
            for (std::size_t p = a.rowStart[i]; p < a.rowStart[i + 1]; ++p) {
                if (a.cols[p] > i) break;
                l.cols.push_back(a.cols[p]);
                l.values.push_back(a.values[p]);
            }
            l.rowStart[i + 1] = l.cols.size();
        }
        std::vector<long> where(a.n, -1);  // position in row i of column j
        for (std::size_t i = 0; i < a.n; ++i) {
            const std::size_t begin = l.rowStart[i], end = l.rowStart[i + 1];
            if (begin == end || l.cols[end - 1] != i) return false;
            for (std::size_t p = begin; p < end; ++p) where[l.cols[p]] = static_cast<long>(p);
            for (std::size_t p = begin; p + 1 < end; ++p) {
                const std::size_t k = l.cols[p];
                double s = l.values[p];
                for (std::size_t q = l.rowStart[k]; q + 1 < l.rowStart[k + 1]; ++q) {
                    const long w = where[l.cols[q]];
                    if (w >= 0 && static_cast<std::size_t>(w) < p) s -= l.values[w] * l.values[q];
                }
                l.values[p] = s / l.values[l.rowStart[k + 1] - 1];
            }
            double d = l.values[end - 1];
            for (std::size_t p = begin; p + 1 < end; ++p) d -= l.values[p] * l.values[p];
            if (!(d > 0.0)) return false;
            l.values[end - 1] = std::sqrt(d);
            for (std::size_t p = begin; p < end; ++p) where[l.cols[p]] = -1;
        }
        return true;
    }

    void apply(const std::vector<double>& r, std::vector<double>& z) const {
        z = r;
        for (std::size_t i = 0; i < l.n; ++i) {
            const std::size_t end = l.rowStart[i + 1];
            for (std::size_t p = l.rowStart[i]; p + 1 < end; ++p)
                z[i] -= l.values[p] * z[l.cols[p]];
            z[i] /= l.values[end - 1];
        }
        for (std::size_t i = l.n; i-- > 0;) {
            const std::size_t end = l.rowStart[i + 1];
            z[i] /= l.values[end - 1];
            for (std::size_t p = l.rowStart[i]; p + 1 < end; ++p)
                z[l.cols[p]] -= l.values[p] * z[i];
        }
    }
};

}  // namespace

SparseSpdSolver::Report SparseSpdSolver::conjugateGradient(const Matrix& a,
                                                           const std::vector<double>& b,
                                                           std::vector<double>& x,
                                                           Preconditioner preconditioner,
                                                           double tolerance, int maxIterations) {
    Report report;
    x.assign(a.n, 0.0);
    const double normB = std::sqrt(dot(b, b));
    if (normB == 0.0) {
        report.converged = true;
        return report;
    }
    IncompleteCholesky ic;
    const bool useIc = preconditioner == Preconditioner::IncompleteCholesky && ic.factor(a);
    std::vector<double> inverseDiagonal(a.n, 1.0);
    for (std::size_t i = 0; i < a.n; ++i)
        for (std::size_t p = a.rowStart[i]; p < a.rowStart[i + 1]; ++p)
            if (a.cols[p] == i && a.values[p] > 0.0) inverseDiagonal[i] = 1.0 / a.values[p];
    auto precondition = [&](const std::vector<double>& r, std::vector<double>& z) {
        if (useIc) {
            ic.apply(r, z);
            return;
        }
        for (std::size_t i = 0; i < a.n; ++i) z[i] = inverseDiagonal[i] * r[i];
    };

    std::vector<double> r = b, z(a.n), p(a.n), q(a.n);
    precondition(r, z);
    p = z;
    double rz = dot(r, z);
    for (int it = 1; it <= maxIterations; ++it) {
        multiply(a, p, q);
        const double alpha = rz / dot(p, q);
        for (std::size_t i = 0; i < a.n; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * q[i];
        }
        report.iterations = it;
        report.relativeResidual = std::sqrt(dot(r, r)) / normB;
        if (report.relativeResidual <= tolerance) {
            report.converged = true;
            return report;
        }
        precondition(r, z);
        const double rzNext = dot(r, z);
        const double beta = rzNext / rz;
        rz = rzNext;
        for (std::size_t i = 0; i < a.n; ++i) p[i] = z[i] + beta * p[i];
    }
    return report;
}

SparseSpdSolver::Report SparseSpdSolver::direct(const Matrix& a, const std::vector<double>& b,
                                                std::vector<double>& x) {
    Report report;
    const std::size_t n = a.n;
    std::size_t bw = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t p = a.rowStart[i]; p < a.rowStart[i + 1]; ++p)
            if (a.cols[p] < i) bw = std::max(bw, i - a.cols[p]);
    // band[i * (bw + 1) + d] holds L(i, i - d).
    std::vector<double> band(n * (bw + 1), 0.0);
    auto at = [&](std::size_t i, std::size_t j) -> double& { return band[i * (bw + 1) + (i - j)]; };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t p = a.rowStart[i]; p < a.rowStart[i + 1]; ++p)
            if (a.cols[p] <= i) at(i, a.cols[p]) = a.values[p];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t first = i > bw ? i - bw : 0;
        for (std::size_t j = first; j <= i; ++j) {
            double s = at(i, j);
            for (std::size_t k = std::max(first, j > bw ? j - bw : 0); k < j; ++k)
                s -= at(i, k) * at(j, k);
            if (j < i) {
                at(i, j) = s / at(j, j);
            } else {
                if (!(s > 0.0)) return report;
                at(i, i) = std::sqrt(s);
            }
        }
    }
    x = b;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i > bw ? i - bw : 0; k < i; ++k) x[i] -= at(i, k) * x[k];
        x[i] /= at(i, i);
    }
    for (std::size_t i = n; i-- > 0;) {
        x[i] /= at(i, i);
        for (std::size_t k = i > bw ? i - bw : 0; k < i; ++k) x[k] -= at(i, k) * x[i];
    }
    std::vector<double> r(n);
    multiply(a, x, r);
    double rr = 0.0;
    for (std::size_t i = 0; i < n; ++i) rr += (b[i] - r[i]) * (b[i] - r[i]);
    const double normB = std::sqrt(dot(b, b));
    report.relativeResidual = normB > 0.0 ? std::sqrt(rr) / normB : 0.0;
    report.converged = true;
    return report;
}

}  // namespace Durvex
