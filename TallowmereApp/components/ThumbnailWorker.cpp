// Slots, parking and merging of thumbnail renders.
#include "components/ThumbnailWorker.h"

#include "Platform/CPUPriority.h"
#include "components/ThumbnailRenderers.h"

#include <algorithm>

struct ThumbnailWorker::Job {
    QString key;
    QString path;
    int bucket = 0;
    QUuid token = QUuid::createUuid();
    std::atomic<bool> cancelled{false};
    int waiterCount = 0;  // guarded by the worker's lock
    // Held strongly until the result is handed out or the share is given
    // back, so a caller may drop its handle and still get the picture.
    std::vector<std::shared_ptr<Request>> requesters;  // guarded
};

ThumbnailWorker& ThumbnailWorker::shared() {
    static ThumbnailWorker worker(&ThumbnailRenderers::render);
    return worker;
}

ThumbnailWorker::ThumbnailWorker(Renderer renderer, int slots) : m_renderer(std::move(renderer)), m_slots(slots) {
    m_pool.setMaxThreadCount(slots);
    m_pool.setExpiryTimeout(30'000);
}

ThumbnailWorker::~ThumbnailWorker() {
    {
        std::lock_guard guard(m_lock);
        for (const auto& job : std::as_const(m_inFlight))
            job->cancelled = true;
    }
    m_pool.waitForDone();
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
        // The slot passes straight to the newest parked render.
        if (!m_parked.empty()) {
            next = m_parked.back();
            m_parked.pop_back();
        } else {
            m_active = std::max(0, m_active - 1);
        }
    }
    if (next)
        start(next);
    for (const auto& request : receivers) {
        if (request->m_finished.exchange(true))
            continue;
        if (request->m_done)
            request->m_done(request->m_cancelled ? QImage() : image);
    }
}

void ThumbnailWorker::Request::cancel() {
    m_cancelled = true;
    if (m_finished.exchange(true))
        return;
    m_worker->giveBack(*this);
    if (m_done)
        m_done(QImage());
}

void ThumbnailWorker::giveBack(Request& request) {
    std::lock_guard guard(m_lock);
    const std::shared_ptr<Job> job = request.m_job;
    std::erase_if(job->requesters, [&](const std::shared_ptr<Request>& r) { return r.get() == &request; });
    if (--job->waiterCount > 0)
        return;
    job->cancelled = true;
    if (auto found = m_inFlight.constFind(job->key); found != m_inFlight.constEnd() && (*found)->token == job->token)
        m_inFlight.erase(found);
    // A parked render that nobody wants any more never takes a slot.
    auto parked = std::find(m_parked.begin(), m_parked.end(), job);
    if (parked != m_parked.end())
        m_parked.erase(parked);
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
