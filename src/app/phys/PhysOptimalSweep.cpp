/*
 * Keeps each started sweep as a run in m_runs, keyed by an id from m_next, holding its job, shared
 * progress, result or caught exception, and thread; m_current is the run whose result is wanted (0
 * for none). A run that ends within Start's wait is joined and erased there. Otherwise its thread
 * queues ThreadEnded onto this object's thread, which joins it and, if it is still current, moves
 * its outcome into m_result or m_fault and emits Ended. Cancel only flags the run, so a cancelled
 * run stays in the map until its ThreadEnded joins it.
 */
#include "phys/PhysOptimalSweep.h"

#include <QMetaObject>

namespace cx {

TOptimalSweeper::TOptimalSweeper(QObject* parent)
    : QObject(parent)
{
}

TOptimalSweeper::~TOptimalSweeper()
{
    // Every run is flagged before any is joined, so all threads are told to stop before the first
    // join blocks.
    for (auto& [id, run] : m_runs)
        run->progress->cancel = true;
    for (auto& [id, run] : m_runs)
        if (run->thread.joinable())
            run->thread.join();
}

bool TOptimalSweeper::Start(optimal::TOptimalJob job, int waitMs)
{
    Cancel();
    const int id = ++m_next;
    auto run = std::make_unique<TRun>();
    run->job = std::move(job);
    run->progress = std::make_shared<optimal::TSweepProgress>();
    TRun* r = run.get();
    m_runs.emplace(id, std::move(run));
    m_current = id;
    r->thread = std::thread([this, r, id] {
        try {
            r->result = optimal::RunOptimalSweep(r->job, optimal::DefaultThreads(), r->progress.get());
        } catch (...) {
            r->fault = std::current_exception();
        }
        r->progress->Finish();
        // Back on the window's thread; dropped if this object is gone.
        QMetaObject::invokeMethod(this, [this, id] { ThreadEnded(id); }, Qt::QueuedConnection);
    });
    // When the sweep ends in time, the run is erased here, so its queued ThreadEnded later finds
    // no id and returns at once.
    if (!r->progress->WaitFor(waitMs))
        return false;
    Finish(*r);
    m_runs.erase(id);
    m_current = 0;
    return true;
}

void TOptimalSweeper::Finish(TRun& run)
{
    if (run.thread.joinable())
        run.thread.join();
    m_result = std::move(run.result);
    m_fault = run.fault;
}

optimal::TOptimalResult TOptimalSweeper::TakeResult()
{
    const std::exception_ptr fault = std::exchange(m_fault, nullptr);
    if (fault)
        std::rethrow_exception(fault);
    // A second call, or a call when nothing was stored, returns an empty result.
    optimal::TOptimalResult r = m_result ? std::move(*m_result) : optimal::TOptimalResult{};
    m_result.reset();
    return r;
}

void TOptimalSweeper::Cancel()
{
    const auto it = m_runs.find(m_current);
    if (it != m_runs.end())
        it->second->progress->cancel = true;
    m_current = 0;
}

int TOptimalSweeper::Done() const
{
    const auto it = m_runs.find(m_current);
    return it != m_runs.end() ? it->second->progress->done.load() : 0;
}

int TOptimalSweeper::Total() const
{
    const auto it = m_runs.find(m_current);
    return it != m_runs.end() ? it->second->progress->total.load() : 0;
}

void TOptimalSweeper::ThreadEnded(int id)
{
    const auto it = m_runs.find(id);
    if (it == m_runs.end())
        return; // delivered when it was started, or already joined
    std::unique_ptr<TRun> run = std::move(it->second);
    m_runs.erase(it);
    if (id != m_current) {
        // Cancelled: only its thread is left to join.
        if (run->thread.joinable())
            run->thread.join();
        return;
    }
    Finish(*run);
    m_current = 0;
    emit Ended();
}

bool TOptimalSweeper::Wait(int ms)
{
    const int id = m_current;
    const auto it = m_runs.find(id);
    if (it == m_runs.end())
        return true;
    if (!it->second->progress->WaitFor(ms))
        return false;
    ThreadEnded(id);
    return true;
}

} // namespace cx
