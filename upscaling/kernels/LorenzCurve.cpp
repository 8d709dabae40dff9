#include "LorenzCurve.h"

#include <algorithm>
#include <cmath>

namespace Durvex {

namespace {

double usable(double v) {
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

}  // namespace

LorenzCurve LorenzCurve::compute(std::span<const Layer> layers) {
    LorenzCurve curve;
    std::vector<Layer> clean(layers.size());
    double totalF = 0.0, totalS = 0.0;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        clean[l] = {usable(layers[l].flow), usable(layers[l].storage)};
        totalF += clean[l].flow;
        totalS += clean[l].storage;
    }
    if (!(totalF > 0.0 && totalS > 0.0 && std::isfinite(totalF) && std::isfinite(totalS)))
        return curve;

    curve.points.reserve(clean.size() + 1);
    curve.points.push_back({0.0, 0.0});
    double f = 0.0, s = 0.0;
    for (const Layer& layer : clean) {
        f += layer.flow;
        s += layer.storage;
        curve.points.push_back({s / totalS, f / totalF});
    }
    // The last point is (1, 1) up to rounding; make it exact.
    curve.points.back() = {1.0, 1.0};

    // Decreasing F / S without dividing: a layer with S = 0 and F > 0 comes first.
    // Layers adding nothing are left out: against them every order would be a tie.
    std::vector<std::size_t> order;
    for (std::size_t l = 0; l < clean.size(); ++l)
        if (clean[l].flow > 0.0 || clean[l].storage > 0.0) order.push_back(l);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return clean[a].flow * clean[b].storage > clean[b].flow * clean[a].storage;
    });
    double area = 0.0, x = 0.0, y = 0.0;
    for (std::size_t l : order) {
        const double nx = x + clean[l].storage / totalS;
        const double ny = y + clean[l].flow / totalF;
        area += (nx - x) * (y + ny) / 2.0;
        x = nx;
        y = ny;
    }
    curve.coefficient = std::clamp(2.0 * area - 1.0, 0.0, 1.0);
    return curve;
}

}  // namespace Durvex
