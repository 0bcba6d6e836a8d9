// Hands work from background threads to the GUI thread without ever making
// the GUI thread wait for them. Background threads (low priority, so the
// scheduler may stop one at any moment, even while it holds a lock) push
// closures into a small queue; only the first push of a batch posts one
// event to the GUI thread. The GUI thread takes the queue with a try-lock:
// if a background thread holds it just then, the GUI thread comes back a
// millisecond later instead of waiting for it, so a stalled low-priority
// thread never stalls the GUI. Thousands of thumbnail results therefore cost
// a few posted events, not one each. Push from any thread; runs on the
// thread of the inbox's owner (the GUI thread).
#pragma once

#include <QObject>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class GuiThreadInbox : public QObject {
    Q_OBJECT
public:
    // The application's inbox, living as long as the application (so a
    // result that arrives after its requester is gone still has somewhere
    // to land); created on the GUI thread.
    static GuiThreadInbox& shared();
    explicit GuiThreadInbox(QObject* parent = nullptr);
    // Queues `work` to run on the owner's thread; any thread.
    void post(std::function<void()> work);
    // Closures run so far and batches (posted events) used for them.
    qint64 delivered() const { return m_delivered; }
    qint64 batches() const { return m_batches; }

private:
    void drain();

    std::mutex m_lock;
    std::deque<std::function<void()>> m_queue;    // under m_lock
    std::deque<std::function<void()>> m_pending;  // GUI thread only
    std::atomic<bool> m_scheduled{false};
    qint64 m_delivered = 0;
    qint64 m_batches = 0;
};
