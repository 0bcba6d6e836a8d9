// Slots, parking and merging of thumbnail renders.
#include "components/ThumbnailWorker.h"

#include "Platform/CPUPriority.h"
#include "appcore/BackgroundJobs.h"
#include "components/ThumbnailRenderers.h"

#include <QCoreApplication>
#include <algorithm>

struct ThumbnailWorker::Job {
    QString key;
    QString path;
    int bucket = 0;
    QUuid token = QUuid::createUuid();
    std::atomic<bool> cancelled{false};
    int waiterCount = 0;  // guarded by the worker's lock
    bool parked = false;        // guarded: waiting for a slot
    bool slotReleased = false;  // guarded: cancelled while running, slot already passed on
    // Held strongly until the result is handed out or the share is given
    // back, so a caller may drop its handle and still get the picture.
    std::vector<std::shared_ptr<Request>> requesters;  // guarded
};

// Renders still running are waited for here, while the libraries they call
// (the MIME database, the picture and PDF readers) still have their statics:
// the worker's own destructor runs too late for that.
ThumbnailWorker& ThumbnailWorker::shared() {
    static ThumbnailWorker worker(&ThumbnailRenderers::render);
    static const bool registered = [] {
        // As the application quits (first thing in the application object's
        // destructor, while the receivers of results still exist), renders
        // still running are waited for with the other background jobs.
        BackgroundJobs::shared().atQuit(QStringLiteral("thumbnail renders"), [](BackgroundJobs::Clock::time_point deadline) {
            ThumbnailWorker& shared = ThumbnailWorker::shared();
            shared.shutdown();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BackgroundJobs::Clock::now());
            shared.waitForDone(int(std::max<qint64>(left.count(), 0)));
        });
        return true;
    }();
    (void)registered;
    return worker;
}

ThumbnailWorker::ThumbnailWorker(Renderer renderer, int slots) : m_renderer(std::move(renderer)), m_slots(slots) {
    // Room for renders that were cancelled but are still finishing beside
    // the `slots` that count.
    m_pool.setMaxThreadCount(slots * 2);
    m_pool.setExpiryTimeout(30'000);
}

ThumbnailWorker::~ThumbnailWorker() {
    shutdown();
    m_pool.waitForDone();
}

void ThumbnailWorker::shutdown() {
    {
        std::unique_lock gate(m_gate);
        m_closed = true;
    }
    std::lock_guard guard(m_lock);
    for (const auto& job : std::as_const(m_inFlight)) {
        job->cancelled = true;
        job->requesters.clear();
    }
    for (const auto& job : m_parked) {
        job->cancelled = true;
        job->requesters.clear();
    }
    m_inFlight.clear();
    m_parked.clear();
}

bool ThumbnailWorker::isShutDown() const { return m_closed; }

void ThumbnailWorker::deliver(const Callback& done, const QImage& image) {
    if (!done)
        return;
    std::shared_lock gate(m_gate);
    if (!m_closed)
        done(image);
}

std::shared_ptr<ThumbnailWorker::Request> ThumbnailWorker::generate(const QString& path, int bucket,
                                                                     const QString& taskKey, Callback done) {
    auto request = std::make_shared<Request>();
    request->m_worker = this;
    request->m_done = std::move(done);
    // The pool is started after the lock is let go: render threads run at
    // low priority and take this lock too, so the GUI thread holds it as
    // briefly as it can.
    std::shared_ptr<Job> launch;
    if (isShutDown()) {
        request->m_finished = true;
        request->m_cancelled = true;
        return request;
    }
    std::unique_lock guard(m_lock);
    std::shared_ptr<Job>& job = m_inFlight[taskKey];
    if (!job) {
        job = std::make_shared<Job>();
        job->key = taskKey;
        job->path = path;
        job->bucket = bucket;
        if (m_active < m_slots) {
            ++m_active;
            notePeak();
            launch = job;
        } else {
            job->parked = true;
            m_parked.push_back(job);
        }
    }
    ++job->waiterCount;
    job->requesters.push_back(request);
    request->m_job = job;
    guard.unlock();
    if (launch)
        start(launch);
    return request;
}

void ThumbnailWorker::notePeak() {
    int peak = m_peak.load();
    while (m_active > peak && !m_peak.compare_exchange_weak(peak, m_active)) {
    }
}

void ThumbnailWorker::start(const std::shared_ptr<Job>& job) {
    m_pool.start([this, job] {
        // Pool threads do nothing but renders, so lowering them is for good.
        static thread_local const bool lowered = CPUPriority::lowerCallingThread();
        (void)lowered;
        const QImage image = job->cancelled ? QImage() : m_renderer(job->path, job->bucket, job->cancelled);
        finish(job, image);
    });
}

void ThumbnailWorker::finish(const std::shared_ptr<Job>& job, const QImage& image) {
    std::vector<std::shared_ptr<Request>> receivers;
    std::shared_ptr<Job> next;
    {
        std::lock_guard guard(m_lock);
        if (auto found = m_inFlight.constFind(job->key); found != m_inFlight.constEnd() && (*found)->token == job->token)
            m_inFlight.erase(found);
        receivers.swap(job->requesters);
        // A render cancelled while running passed its slot on already.
        if (!job->slotReleased)
            next = releaseSlot();
    }
    if (next)
        start(next);
    for (const auto& request : receivers) {
        if (request->m_finished.exchange(true))
            continue;
        deliver(request->m_done, request->m_cancelled ? QImage() : image);
    }
}

std::shared_ptr<ThumbnailWorker::Job> ThumbnailWorker::releaseSlot() {
    // The slot passes straight to the newest parked render.
    if (!m_parked.empty()) {
        std::shared_ptr<Job> next = m_parked.back();
        m_parked.pop_back();
        next->parked = false;
        return next;
    }
    m_active = std::max(0, m_active - 1);
    return nullptr;
}

void ThumbnailWorker::Request::cancel() {
    m_cancelled = true;
    if (m_finished.exchange(true))
        return;
    m_worker->giveBack(*this);
    m_worker->deliver(m_done, QImage());
}

void ThumbnailWorker::giveBack(Request& request) {
    std::shared_ptr<Job> next;
    {
        std::lock_guard guard(m_lock);
        const std::shared_ptr<Job> job = request.m_job;
        if (!job)
            return;
        std::erase_if(job->requesters, [&](const std::shared_ptr<Request>& r) { return r.get() == &request; });
        if (--job->waiterCount > 0)
            return;
        job->cancelled = true;
        if (auto found = m_inFlight.constFind(job->key); found != m_inFlight.constEnd() && (*found)->token == job->token)
            m_inFlight.erase(found);
        if (job->parked) {
            // A parked render that nobody wants any more never takes a slot.
            std::erase(m_parked, job);
            job->parked = false;
        } else if (!job->slotReleased) {
            // A running render may take seconds to notice (a thumbnailer
            // process, a PDF page): its slot goes to the next render now.
            job->slotReleased = true;
            next = releaseSlot();
        }
    }
    if (next)
        start(next);
}

int ThumbnailWorker::activeJobs() const {
    std::lock_guard guard(m_lock);
    return m_active;
}

int ThumbnailWorker::parkedJobs() const {
    std::lock_guard guard(m_lock);
    return int(m_parked.size());
}

int ThumbnailWorker::inFlightKeys() const {
    std::lock_guard guard(m_lock);
    return int(m_inFlight.size());
}

void ThumbnailWorker::waitForDone() { m_pool.waitForDone(); }

bool ThumbnailWorker::waitForDone(int milliseconds) { return m_pool.waitForDone(milliseconds); }
