#pragma once
#include <algorithm>
#include <chrono>

// The shortest of `runs` runs of `f`, in seconds: what the machine can do, without the noise of
// other work on it.
template <class F>
double best_seconds(int runs, F&& f) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}
