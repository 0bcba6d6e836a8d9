// The jobs the application waits for as it quits; see BackgroundJobs.h.
#include "appcore/BackgroundJobs.h"

#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QMap>
#include <algorithm>
#include <system_error>

namespace {

void finishJobsAtQuit() { BackgroundJobs::shared().finishAtQuit(); }

// "thumbnail decode, folder check (2)": each label once, with its count.
QString namesWithCounts(const QStringList& labels) {
    QMap<QString, int> counts;
    for (const QString& label : labels) ++counts[label];
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << (it.value() == 1 ? it.key() : QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
    return parts.join(QStringLiteral(", "));
}

} // namespace

BackgroundJobs& BackgroundJobs::shared() {
    // Never destroyed: a job the quit stopped waiting for still ends into it.
    static auto* jobs = new BackgroundJobs;
    return *jobs;
}

void BackgroundJobs::armLocked() {
    if (m_armed) return;
    m_armed = true;
    // Kept for the application object, also one made later.
    qAddPostRoutine(finishJobsAtQuit);
}

std::vector<std::thread> BackgroundJobs::takeEndedLocked() {
    std::vector<std::thread> ended;
    for (auto job = m_jobs.begin(); job != m_jobs.end();) {
        if (!job->ended) {
            ++job;
            continue;
        }
        if (job->thread.joinable()) ended.push_back(std::move(job->thread));
        job = m_jobs.erase(job);
    }
    return ended;
}

QStringList BackgroundJobs::runningLabelsLocked() const {
    QStringList labels;
    for (const Job& job : m_jobs)
        if (!job.ended) labels << job.label;
    return labels;
}

bool BackgroundJobs::start(const QString& label, std::function<void()> work) {
    std::vector<std::thread> ended;
    bool refused = false, failed = false;
    {
        std::lock_guard guard(m_lock);
        if (m_going) {
            refused = true;
        } else {
            ended = takeEndedLocked();
            armLocked();
            Job& job = m_jobs.emplace_back();
            job.label = label;
            try {
                job.thread = std::thread([this, job = &job, work = std::move(work)]() mutable {
                    work();
                    // Its captures go before the job counts as ended, so none
                    // is released while the process tears down.
                    work = nullptr;
                    std::lock_guard ending(m_lock);
                    job->ended = true;
                    m_changed.notify_all();
                });
            } catch (const std::system_error&) {
                m_jobs.pop_back();
                failed = true;
            }
        }
    }
    for (std::thread& thread : ended) thread.join();
    if (refused) AppLog::shared().write(QStringLiteral("quit: %1 not started, the application is quitting").arg(label));
    if (failed) AppLog::shared().write(QStringLiteral("jobs: no thread could be started for %1; it did not run").arg(label));
    return !refused && !failed;
}

void BackgroundJobs::atQuit(const QString& label, std::function<void(Clock::time_point deadline)> finish) {
    std::lock_guard guard(m_lock);
    m_quitSteps.push_back({label, std::move(finish)});
    armLocked();
}

int BackgroundJobs::running() const {
    std::lock_guard guard(m_lock);
    return int(runningLabelsLocked().size());
}

QStringList BackgroundJobs::runningLabels() const {
    std::lock_guard guard(m_lock);
    return runningLabelsLocked();
}

void BackgroundJobs::setQuitBound(std::chrono::milliseconds bound) {
    std::lock_guard guard(m_lock);
    m_quitBound = bound;
}

QStringList BackgroundJobs::finishAtQuit() {
    std::vector<QuitStep> steps;
    std::chrono::milliseconds bound;
    Clock::time_point deadline;
    {
        std::lock_guard guard(m_lock);
        m_going = true;
        // The application object has used up its post routine.
        m_armed = false;
        steps = m_quitSteps;
        bound = m_quitBound;
        deadline = Clock::now() + bound;
    }
    // Jobs are refused from here until the object is gone; a later
    // application object (tests make several) takes jobs again.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QObject::destroyed, [] {
            BackgroundJobs& jobs = shared();
            std::lock_guard guard(jobs.m_lock);
            jobs.m_going = false;
        });
    QStringList late;
    // The last registered first: a service made later may use one made
    // before it (thumbnails use their renderer).
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        step->finish(deadline);
        if (Clock::now() > deadline) late << step->label;
    }
    std::vector<std::thread> ended;
    {
        std::unique_lock guard(m_lock);
        m_changed.wait_until(guard, deadline, [&] {
            return std::all_of(m_jobs.begin(), m_jobs.end(), [](const Job& job) { return job.ended; });
        });
        ended = takeEndedLocked();
        late << runningLabelsLocked();
        // Those end on their own, into the list that outlives them.
        for (Job& job : m_jobs)
            if (job.thread.joinable()) job.thread.detach();
    }
    for (std::thread& thread : ended) thread.join();
    if (!late.isEmpty()) {
        const auto seconds = std::chrono::duration<double>(bound).count();
        AppLog::shared().write(QStringLiteral("quit: stopped waiting after %1 s; still running: %2")
                                   .arg(seconds, 0, 'g', 3)
                                   .arg(namesWithCounts(late)));
    }
    return late;
}
