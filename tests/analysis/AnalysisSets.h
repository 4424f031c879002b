#pragma once
// The measurement tests' default sets and page states, and a run on a
// number of threads.
#include "analysis/Parallel.h"
#include "analysis/Sensitivity.h"

#include "MeasureSets.h"

#include <atomic>

namespace cx::test {

// A run on n threads, cancelled by *cancel when given.
inline TRunControl Threads(int n, const std::atomic<bool>* cancel = nullptr)
{
    TRunControl r;
    r.threads = n;
    r.cancel = cancel;
    return r;
}

} // namespace cx::test
