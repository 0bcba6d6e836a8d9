// Decides when a thumbnail is drawn: at most six renders run at once, on a
// pool of low-priority threads (niceness 10); further requests are parked
// and a freed slot goes to the most recently parked one first (the picture
// the user scrolled to last); requests with the same task key (the disk key
// of one file revision and bucket) share one render; and a render is
// cancelled as soon as every request for it has been. A cancelled render
// gives its slot up at once: a thumbnailer process or a PDF page that is
// still finishing does not hold back the next picture, and its late result
// is dropped (the pool has room for such stragglers beside the six).
//
// `generate` and `cancel` may be called from any thread; a mutex guards the
// state. Each request's callback runs exactly once, on the render's pool
// thread (or on the cancelling thread, with a null image), until `shutdown`:
// from then on no callback runs at all, so nothing is posted to receivers
// that are being torn down. The shared worker shuts down when the
// application object goes away, before its children (the GUI thread's inbox,
// the thumbnail service) are deleted.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

class ThumbnailWorker {
public:
    using Renderer = std::function<QImage(const QString& path, int bucket, const std::atomic<bool>& cancelled)>;
    using Callback = std::function<void(const QImage&)>;

    static ThumbnailWorker& shared();
    explicit ThumbnailWorker(Renderer renderer, int slots = maxConcurrentJobs);
    ~ThumbnailWorker();
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    static constexpr int maxConcurrentJobs = 6;

    struct Job;
    // One requester's share of a render.
    class Request {
    public:
        // Gives the share back: the callback runs with a null image (unless
        // the result was already delivered), and the last share cancels the
        // render or takes it out of the parked list.
        void cancel();
        bool isCancelled() const { return m_cancelled; }

    private:
        friend class ThumbnailWorker;
        ThumbnailWorker* m_worker = nullptr;
        std::shared_ptr<Job> m_job;
        Callback m_done;
        std::atomic<bool> m_finished{false};  // test-and-set: the share is given back once
        std::atomic<bool> m_cancelled{false};
    };

    std::shared_ptr<Request> generate(const QString& path, int bucket, const QString& taskKey, Callback done);
    // Cancels every render and parked request and stops all callbacks;
    // returns once no callback is running. Renders still in progress end on
    // their own; their results are dropped. Any thread; idempotent.
    void shutdown();
    bool isShutDown() const;

    // For tests and the benchmark.
    int activeJobs() const;
    int parkedJobs() const;
    int inFlightKeys() const;
    int peakActiveJobs() const { return m_peak; }
    void waitForDone();
    // At most `milliseconds` (the quit); whether every render ended.
    bool waitForDone(int milliseconds);

private:
    void start(const std::shared_ptr<Job>& job);  // called without the lock
    void notePeak();                              // called with the lock held
    // Hands a freed slot to the newest parked render (returned, to start
    // without the lock) or counts it free. Called with the lock held.
    std::shared_ptr<Job> releaseSlot();
    void finish(const std::shared_ptr<Job>& job, const QImage& image);
    void giveBack(Request& request);
    // Runs `done` unless the worker is shut down.
    void deliver(const Callback& done, const QImage& image);

    Renderer m_renderer;
    int m_slots;
    QThreadPool m_pool;
    mutable std::mutex m_lock;
    QHash<QString, std::shared_ptr<Job>> m_inFlight;  // guarded
    std::vector<std::shared_ptr<Job>> m_parked;        // guarded; back = newest
    int m_active = 0;                                  // guarded
    std::atomic<int> m_peak{0};
    // Callbacks run under a shared hold of the gate; shutdown takes it
    // exclusively to close it, so it returns only after the last callback.
    mutable std::shared_mutex m_gate;
    std::atomic<bool> m_closed{false};  // set under the exclusive gate
};
