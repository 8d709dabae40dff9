#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace Durvex {

// Loops spread over the machine's cores. Every index is handled exactly once and each body
// writes only what belongs to its own indices, so the results equal those of one thread.
class ParallelFor {
  public:
    static unsigned thread_count() {
        return std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    }

    // body(i) for i in [0, count), indices handed out one by one: for bodies of uneven cost.
    template <class Body>
    static void each(size_t count, const Body& body) {
        std::atomic<size_t> next{0};
        run(count, [&] {
            for (size_t i; (i = next.fetch_add(1)) < count;) body(i);
        });
    }

    // body(begin, end) over consecutive ranges covering [0, count): for cheap, even bodies.
    template <class Body>
    static void ranges(size_t count, const Body& body) {
        const size_t chunks = std::min<size_t>(count, size_t(thread_count()) * 4);
        std::atomic<size_t> next{0};
        run(chunks, [&] {
            for (size_t c; (c = next.fetch_add(1)) < chunks;)
                body(count * c / chunks, count * (c + 1) / chunks);
        });
    }

  private:
    template <class Work>
    static void run(size_t jobs, const Work& work) {
        const unsigned threads = unsigned(std::min<size_t>(thread_count(), jobs));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
    }
};

}  // namespace Durvex
