// Worker threads over blocks of indices taken in turn from a shared counter.
#include "analysis/Parallel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cx {

int DefaultThreads()
{
    return std::max(1, int(std::thread::hardware_concurrency()));
}

bool ParallelFor(std::size_t n, int threads, const TWorkerFactory& factory, const TAnalysisProgress& progress,
                 const std::atomic<bool>* cancel)
{
    // Blocks small enough that a cancel is seen within a few milliseconds
    // and the threads end together, large enough to cost nothing.
    constexpr std::size_t kBlock = 16;
    const int t = std::max(1, std::min(threads, int((n + kBlock - 1) / kBlock)));
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;

    const auto cancelled = [&] { return stop.load(std::memory_order_relaxed) || (cancel && cancel->load()); };
    const auto run = [&] {
        try {
            const TIndexWorker work = factory();
            while (!cancelled()) {
                const std::size_t b = next.fetch_add(kBlock);
                if (b >= n)
                    break;
                const std::size_t e = std::min(n, b + kBlock);
                for (std::size_t i = b; i < e; ++i)
                    work(i);
                done.fetch_add(e - b);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
    };

    // With progress to report, the calling thread watches and every worker
    // is a thread of its own; without, the calling thread works too.
    const int spawned = progress ? t : t - 1;
    running = spawned;
    std::vector<std::thread> pool;
    for (int k = 0; k < spawned; ++k)
        pool.emplace_back([&] {
            run();
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            ended.notify_all();
        });
    if (progress) {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            if (ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; }))
                break;
            lock.unlock();
            if (!progress(std::min(done.load(), n), n))
                stop = true;
            lock.lock();
        }
    } else {
        run();
    }
    for (std::thread& th : pool)
        th.join();
    if (failure)
        std::rethrow_exception(failure);
    if (cancelled() || done.load() < n)
        return false;
    if (progress)
        progress(n, n);
    return true;
}

} // namespace cx
