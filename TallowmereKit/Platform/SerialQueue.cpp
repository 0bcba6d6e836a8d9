// SerialQueue: see SerialQueue.h.
#include "Platform/SerialQueue.h"

#include "Platform/CPUPriority.h"

#include <QDebug>

SerialQueue::SerialQueue(QString label) : m_label(std::move(label)) { m_thread = std::thread([this] { run(); }); }

SerialQueue::SerialQueue(QString label, int niceness) : m_label(std::move(label)), m_niceness(niceness) {
    m_thread = std::thread([this] {
        if (m_niceness > 0) CPUPriority::lowerCallingThreadTo(m_niceness);
        run();
    });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        // Delayed work is dropped; work that is due already still runs.
        const auto now = Clock::now();
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (it->first.first > now) it = m_items.erase(it);
            else ++it;
        }
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SerialQueue::close() { close(Clock::time_point::max()); }

bool SerialQueue::close(Clock::time_point deadline) {
    {
        std::unique_lock guard(m_lock);
        m_stopping = true;
        m_items.clear();
        m_wake.notify_all();
        if (deadline == Clock::time_point::max()) m_wake.wait(guard, [this] { return m_ended; });
        else m_wake.wait_until(guard, deadline, [this] { return m_ended; });
        if (!m_ended) {
            // The running item ends on its own, into a queue that is never
            // destroyed. Not joined: it is stuck past the quit's bound (the quit's log names it).
            if (m_thread.joinable()) m_thread.detach();
            return false;
        }
    }
    if (m_thread.joinable()) m_thread.join();
    return true;
}

SerialQueue::WorkItem SerialQueue::async(std::function<void()> work) { return enqueue(Clock::now(), std::move(work)); }

SerialQueue::WorkItem SerialQueue::asyncAfter(double seconds, std::function<void()> work) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return enqueue(due, std::move(work));
}

SerialQueue::WorkItem SerialQueue::enqueue(Clock::time_point due, std::function<void()> work) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard guard(m_lock);
        if (m_stopping) return WorkItem(flag);
        m_items.emplace(std::make_pair(due, m_sequence++), Item{std::move(work), flag});
    }
    m_wake.notify_all();
    return WorkItem(flag);
}

void SerialQueue::run() {
    std::unique_lock guard(m_lock);
    for (;;) {
        if (m_items.empty()) {
            if (m_stopping) {
                m_ended = true;
                m_wake.notify_all();
                return;
            }
            m_wake.wait(guard);
            continue;
        }
        const auto due = m_items.begin()->first.first;
        if (due > Clock::now()) {
            m_wake.wait_until(guard, due);
            continue;
        }
        std::function<void()> work = std::move(m_items.begin()->second.work);
        const bool cancelled = *m_items.begin()->second.cancelled;
        m_items.erase(m_items.begin());
        guard.unlock();
        if (!cancelled) {
            try {
                work();
            } catch (const std::exception& error) {
                qWarning().noquote() << "work on queue" << m_label << "failed:" << error.what();
            } catch (...) {
                qWarning().noquote() << "work on queue" << m_label << "failed";
            }
        }
        // What the work holds goes before the lock is taken again: its
        // destructors may take long (a reading's texts) or add work to this
        // queue, and whoever adds work meanwhile does not wait for them.
        work = nullptr;
        guard.lock();
    }
}
