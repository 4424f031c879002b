#pragma once
// Runs the optimal-profile page's sweep away from the window's thread. A
// sweep is a protein search at each of its points (a millisecond or more
// each), so the window starts it on a thread of its own, which shares the
// points out among the processors, and waits a moment for it: a sweep that
// ends within that moment is drawn at once, like any other page; a longer
// one reports its progress and ends through Ended while the window goes on
// answering the user. Starting a sweep cancels the one running; a cancelled
// sweep's result is dropped.

#include "figures/PhysOptimal.h"

#include <QObject>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace cx {

class TOptimalSweeper : public QObject {
    Q_OBJECT
public:
    explicit TOptimalSweeper(QObject* parent = nullptr);
    // Cancels every sweep and waits for their threads.
    ~TOptimalSweeper() override;

    // Starts the job, cancelling the sweep running, and waits at most
    // waitMs for it. True when it has ended within that time: its result
    // is then ready for TakeResult and Ended is not emitted for it.
    bool Start(optimal::TOptimalJob job, int waitMs);
    // The ended sweep's result; throws the model's fault if it had one.
    optimal::TOptimalResult TakeResult();

    // Stops the running sweep; its result never arrives.
    void Cancel();
    bool Running() const { return m_current != 0; }
    // Points computed and points in all of the running sweep.
    int Done() const;
    int Total() const;
    // Waits for the running sweep to end and delivers it (Ended) before
    // returning; false when it has not ended within ms.
    bool Wait(int ms);

signals:
    // The running sweep has ended; its result is ready for TakeResult.
    void Ended();

private:
    struct TRun {
        optimal::TOptimalJob job;
        std::shared_ptr<optimal::TSweepProgress> progress;
        std::optional<optimal::TOptimalResult> result;
        std::exception_ptr fault;
        std::thread thread;
    };
    // The thread of run id has ended: join it, and deliver it if current.
    void ThreadEnded(int id);
    void Finish(TRun& run);

    std::map<int, std::unique_ptr<TRun>> m_runs;
    int m_next = 0;
    int m_current = 0; // the run whose result is wanted, 0: none
    std::optional<optimal::TOptimalResult> m_result;
    std::exception_ptr m_fault;
};

} // namespace cx
