// Work off the GUI thread that the application waits for as it quits. A job
// started here runs on a thread of its own and is counted; as the
// application object goes (its post routines), the quit steps of the
// services with threads of their own run (a pool's wait, a queue's close),
// then every job still running is waited for, up to a bound, and the log
// names what was still running if the bound is reached. So no job is inside
// an image plug-in, a PDF, media or recognition library, or SQLite while
// exit() tears down those libraries' statics. Once the application is
// going, new jobs are refused (and logged) instead of started.
//
// For short, rare jobs that ask the disk or a library one question (a folder
// check, a cache read, a decode with a time limit, a duplicate scan step):
// one thread per job, joined once it has ended, so finished threads never
// pile up. Any thread may start a job.
#pragma once

#include "appcore/GuiThread.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundJobs {
public:
    using Clock = std::chrono::steady_clock;
    // How long the quit waits for its quit steps and jobs together.
    static constexpr std::chrono::milliseconds defaultQuitBound{15'000};

    static BackgroundJobs& shared();

    // Runs `work` on a thread of its own; `label` names it in the log. False
    // (and `work` is dropped) while the application object is going.
    bool start(const QString& label, std::function<void()> work);

    // Runs `work` off the GUI thread and hands its result to `deliver` on the
    // GUI thread, where `context` lives, unless `context` went meanwhile.
    template <typename Result>
    static bool startThen(const QString& label, QObject* context, std::function<Result()> work,
                          std::function<void(Result)> deliver);

    // A service's own threads finishing as the application quits: `finish`
    // runs before the jobs are waited for, with the moment the quit stops
    // waiting, and should not return before its work has ended or that
    // moment has come. Registered once per service, for the whole run; the
    // steps run in the reverse order of registering.
    void atQuit(const QString& label, std::function<void(Clock::time_point deadline)> finish);

    // Jobs still running.
    int running() const;
    QStringList runningLabels() const;
    void setQuitBound(std::chrono::milliseconds bound);

    // What the application object's post routine does: the quit steps, then
    // the wait for the jobs (bounded). Jobs are refused from here until the
    // application object is gone. The labels still running at the bound.
    QStringList finishAtQuit();

private:
    struct Job {
        QString label;
        std::thread thread;
        bool ended = false;
    };
    struct QuitStep {
        QString label;
        std::function<void(Clock::time_point)> finish;
    };

    BackgroundJobs() = default;
    // Registers the post routine for the next application object to go.
    void armLocked();
    // Takes the threads of ended jobs out of the list, to be joined unlocked.
    std::vector<std::thread> takeEndedLocked();
    QStringList runningLabelsLocked() const;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<Job> m_jobs;  // nodes stay put: a running job's thread holds its own
    std::vector<QuitStep> m_quitSteps;
    std::chrono::milliseconds m_quitBound = defaultQuitBound;
    bool m_armed = false;
    bool m_going = false;
};

template <typename Result>
bool BackgroundJobs::startThen(const QString& label, QObject* context, std::function<Result()> work,
                               std::function<void(Result)> deliver) {
    QPointer<QObject> guard = context;
    return shared().start(label, [guard, work = std::move(work), deliver = std::move(deliver)]() mutable {
        Result result = work();
        if (!guard) return;
        // Through a shared holder: the work GuiThread takes must be copyable.
        auto handed = std::make_shared<std::pair<std::function<void(Result)>, Result>>(std::move(deliver),
                                                                                        std::move(result));
        GuiThread::post([guard, handed] {
            if (guard) handed->first(std::move(handed->second));
        });
    });
}
