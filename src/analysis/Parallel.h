#pragma once
// Many independent model evaluations on worker threads. Each index is
// evaluated by exactly one worker and writes its own result slot, so the
// results do not depend on how many threads ran or which took which index;
// the analyses reduce them afterwards in index order, giving the same bits
// whatever the thread count.

#include <atomic>
#include <cstddef>
#include <functional>

namespace cx {

// Called on the calling thread about every 50 ms with the number of
// evaluations done and their total; returning false cancels.
using TAnalysisProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One worker's evaluation of index i; a worker is made per thread so that
// it may hold its own copy of the model.
using TIndexWorker = std::function<void(std::size_t i)>;
using TWorkerFactory = std::function<TIndexWorker()>;

// The default number of threads: the hardware's, at least 1.
int DefaultThreads();

// Runs work(i) for i in [0, n) on `threads` threads (the calling thread
// among them). Stops early when *cancel becomes true or progress returns
// false; returns false then. An exception from a worker stops the others
// and is passed on.
bool ParallelFor(std::size_t n, int threads, const TWorkerFactory& factory, const TAnalysisProgress& progress = {},
                 const std::atomic<bool>* cancel = nullptr);

} // namespace cx
