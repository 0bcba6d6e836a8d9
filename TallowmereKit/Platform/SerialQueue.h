// A serial work queue of the core: one thread runs the queue's work items
// one at a time, in the order they were added (delayed items when they come
// due). Items can be cancelled until they start. The engine runs its index
// work and time-outs on such queues. Any thread may add work.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class SerialQueue {
public:
    using Clock = std::chrono::steady_clock;

    // A handle on one queued item.
    class WorkItem {
    public:
        WorkItem() = default;
        // The item will not run if it has not started yet.
        void cancel() {
            if (m_cancelled) *m_cancelled = true;
        }
        bool isCancelled() const { return m_cancelled && *m_cancelled; }

    private:
        friend class SerialQueue;
        explicit WorkItem(std::shared_ptr<std::atomic<bool>> flag) : m_cancelled(std::move(flag)) {}
        std::shared_ptr<std::atomic<bool>> m_cancelled;
    };

    explicit SerialQueue(QString label = QString());
    // A queue whose thread runs at least `niceness` (background work such as
    // index supervision and maintenance: 5; interactive work keeps 0).
    SerialQueue(QString label, int niceness);
    // Runs the items already due, drops delayed ones, and joins the thread
    // (unless `close()` did already).
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }
    int niceness() const { return m_niceness; }

    WorkItem async(std::function<void()> work);
    WorkItem asyncAfter(double seconds, std::function<void()> work);

    // Runs `work` on the queue and waits for its result (or its exception).
    // Called from the queue's own thread it runs at once, so it cannot deadlock.
    template <typename Work>
    auto sync(Work&& work) -> std::invoke_result_t<std::decay_t<Work>> {
        using Result = std::invoke_result_t<std::decay_t<Work>>;
        if (isCurrent()) return work();
        auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
        std::future<Result> result = task->get_future();
        async([task] { (*task)(); });
        return result.get();
    }

    // Ends the queue for good: items not yet started are dropped, the one
    // running finishes, the thread ends, and later work is refused. For queues
    // that live for the whole run, as the application quits, so no job is
    // still inside a library while the process tears down that library's
    // statics. Not from the queue's own thread.
    void close();
    // The same, waiting for the running item only until `deadline`; past it
    // the thread is left to end on its own (so only for a queue that is never
    // destroyed). Whether the thread had ended.
    bool close(Clock::time_point deadline);

    // True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    struct Item {
        std::function<void()> work;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    WorkItem enqueue(Clock::time_point due, std::function<void()> work);
    void run();

    QString m_label;
    int m_niceness = 0;
    std::mutex m_lock;
    std::condition_variable m_wake;
    // Ordered by due time, then by the order of adding.
    std::map<std::pair<Clock::time_point, quint64>, Item> m_items;
    quint64 m_sequence = 0;
    bool m_stopping = false;
    bool m_ended = false;  // the thread has left its loop
    std::thread m_thread;
};
