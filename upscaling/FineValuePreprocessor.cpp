/*
 * Turns the stored values of the selected fine cells into the values an averaging method can use,
 * with NaN for a cell to leave out. prepare runs over the grid in parallel and asks value for each
 * selected cell, which passes on to ruled_value whatever is not a positive held value.
 * negative_values computes nothing for the averaging: it puts into words what the same rules do
 * with negative cells.
 */
#include "FineValuePreprocessor.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "CellSample.h"

#include "GridObjUpscaler.h"
#include "SGrid.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// A NaN stored in a cell marked as having a value counts as no data too, which keeps NaN out of
// the neighbour mean.
bool holds(const Orvane::GridProperty& property, size_t c) {
    return property.has_value(c) && !std::isnan(property.values()[c]);
}

}  // namespace

// The no-data, negative and zero rules form a chain, so a replaced value is tested again by the
// later ones: with ndv_value -5, neg_value 0 and zero_value 0.1, a no-data cell ends as 0.1.
// Replacements given in the rules leave fallback alone; the dynamic substitutes set it.
double FineValuePreprocessor::ruled_value(const Orvane::SGridGeometry& g,
                                          const Orvane::GridProperty& property, const Rules& rules,
                                          int i, int j, int k, bool& fallback) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto& raw = property.values();
    const size_t c = g.cell_index(i, j, k);
    double v = raw[c];
    if (!holds(property, c)) {
        if (rules.ndv_value) {
            v = *rules.ndv_value;
        } else if (!rules.dynamic) {
            return nan;
        } else {
            double sum = 0;
            int n = 0;
            const int ijk[3] = {i, j, k}, dims[3] = {g.ni(), g.nj(), g.nk()};
            for (int a = 0; a < 3; ++a)
                for (int d : {-1, 1}) {
                    int m[3] = {ijk[0], ijk[1], ijk[2]};
                    m[a] += d;
                    if (m[a] < 0 || m[a] >= dims[a]) continue;
                    const size_t nb = g.cell_index(m[0], m[1], m[2]);
                    // Neighbours count as stored, selected or not, zero and negative values
                    // included: 100, 300 and -10 give 390 / 3 = 130. The mean then goes through
                    // the sign rules below.
                    if (holds(property, nb)) sum += raw[nb], ++n;
                }
            // Set before the test on n, so that a cell without any usable neighbour is marked as
            // well.
            fallback = true;
            if (n == 0) return nan;
            v = sum / n;
        }
    }
    if (v < 0 && rules.neg_value) {
        v = *rules.neg_value;
    } else if (v < 0 && !rules.upscaler->accepts_negative_value(rules.parameter)) {
        if (!rules.dynamic) return nan;
        fallback = true;
        // epsilon is positive, so the zero rule below leaves it as it is.
        v = epsilon;
    }
    if (v == 0 && rules.zero_value) {
        v = *rules.zero_value;
    } else if (v == 0 && !rules.upscaler->accepts_zero_value(rules.parameter)) {
        if (!rules.dynamic) return nan;
        fallback = true;
        v = epsilon;
    }
    return v;
}

void FineValuePreprocessor::prepare(const Orvane::SGrid& grid, const Orvane::GridProperty& property,
                                    const std::vector<unsigned char>& selected, const Rules& rules,
                                    std::vector<double>& values,
                                    std::vector<unsigned char>& fallback) {
    const auto& g = grid.geometry();
    values.assign(property.values().size(), std::numeric_limits<double>::quiet_NaN());
    // One byte per cell, unlike the packed bits of vector<bool>, lets threads write neighbouring
    // entries without a data race.
    fallback.assign(values.size(), 0);
    // Each cell writes only its own entries: rows of cells on several threads.
    tbb::parallel_for(Range(0, size_t(g.nj()) * size_t(g.nk())), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row) {
            // A row is one line of cells along I, numbered j + nj * k: with nj = 3, row 7 is j =
            // 1, k = 2.
            const int j = int(row % size_t(g.nj())), k = int(row / size_t(g.nj()));
            for (int i = 0; i < g.ni(); ++i) {
                const size_t c = g.cell_index(i, j, k);
                if (!selected[c]) continue;
                bool f = false;
                values[c] = value(g, property, rules, i, j, k, f);
                fallback[c] = f;
            }
        }
    });
}

std::string FineValuePreprocessor::negative_values(const Orvane::SGrid& grid,
                                                   const Orvane::GridProperty& property,
                                                   const std::vector<unsigned char>& selected,
                                                   const Rules& rules) {
    // The test uses the stored values, before any replacement, and the branches below keep the
    // order of the negative rule in ruled_value; a change to one must be made in the other.
    Orvane::CellSample negative;
    for (size_t c = 0; c < selected.size(); ++c)
        if (selected[c] && holds(property, c) && property.values()[c] < 0) negative.add(c);
    if (negative.empty()) return {};
    std::ostringstream action;
    if (rules.neg_value)
        action << "replaced by " << *rules.neg_value;
    else if (rules.upscaler->accepts_negative_value(rules.parameter))
        action << "averaged as they are";
    else if (rules.dynamic)
        action << "taken as " << epsilon << " (neg_like_x 1 and neg_value set another value)";
    else
        action << "left out";
    return negative.describe(grid.geometry().ni(), grid.geometry().nj()) + ": " + action.str();
}

}  // namespace Durvex
