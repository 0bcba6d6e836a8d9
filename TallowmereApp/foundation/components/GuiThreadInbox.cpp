// The GUI thread's inbox of background results.
#include "components/GuiThreadInbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

GuiThreadInbox& GuiThreadInbox::shared() {
    static GuiThreadInbox* inbox = new GuiThreadInbox(QCoreApplication::instance());
    return *inbox;
}

GuiThreadInbox::GuiThreadInbox(QObject* parent) : QObject(parent) {}

void GuiThreadInbox::post(std::function<void()> work) {
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back(std::move(work));
    }
    if (!m_scheduled.exchange(true))
        QMetaObject::invokeMethod(this, &GuiThreadInbox::drain, Qt::QueuedConnection);
}

void GuiThreadInbox::drain() {
    bool tookQueue = false;
    {
        std::unique_lock guard(m_lock, std::try_to_lock);
        if (guard.owns_lock()) {
            for (auto& work : m_queue)
                m_pending.push_back(std::move(work));
            m_queue.clear();
            // Pushes from now on schedule a new batch.
            m_scheduled = false;
            tookQueue = true;
        }
    }
    if (!tookQueue && m_pending.empty()) {
        // A background thread holds the queue (perhaps descheduled): come
        // back shortly rather than wait for it.
        QTimer::singleShot(1, this, &GuiThreadInbox::drain);
        return;
    }
    ++m_batches;
    // Long batches give the event loop a turn every few milliseconds; the
    // rest stays at the front for the next turn.
    QElapsedTimer budget;
    budget.start();
    while (!m_pending.empty()) {
        std::function<void()> work = std::move(m_pending.front());
        m_pending.pop_front();
        ++m_delivered;
        work();
        if (budget.elapsed() >= 4)
            break;
    }
    if (!m_pending.empty() || !tookQueue)
        QTimer::singleShot(0, this, &GuiThreadInbox::drain);
}
