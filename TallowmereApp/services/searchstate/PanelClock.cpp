// The search panel's live clock: steady time, wall time and QTimer-driven
// delayed work on the main thread.
#include "searchstate/PanelClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace {
// Backs PanelClock with an elapsed timer started at construction and a one-shot QTimer per delayed
// call, sharing one instance through live().
class LivePanelClock final : public PanelClock {
public:
    LivePanelClock() { m_timer.start(); }
    double monotonic() const override { return double(m_timer.nsecsElapsed()) / 1e9; }
    double wallTime() const override { return double(QDateTime::currentMSecsSinceEpoch()) / 1000; }
    void after(double seconds, std::shared_ptr<PanelTask> task, std::function<void()> work) override
    {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // Cancellation is checked when the timer fires, not before; without a task the work cannot
        // be cancelled.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, task, work = std::move(work)] {
            timer->deleteLater();
            if (!task || !task->isCancelled()) work();
        });
        // Rounded up so work does not run early: 0.0012 s waits 2 ms. Negative delays become 0.
        timer->start(std::max(0, int(std::ceil(seconds * 1000))));
    }

private:
    QElapsedTimer m_timer;
};
} // namespace

PanelClock& PanelClock::live()
{
    static LivePanelClock clock;
    return clock;
}
