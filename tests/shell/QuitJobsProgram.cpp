// A program whose application object goes while a background job is inside
// a slow step, for BackgroundJobsTest: it prints what happened, in order, as
// "event: ..." lines, and the application log goes to standard error.
//   waits    the job is let go by a quit step; the quit waits for its end
//   bound    the job is let go only after the application object went; the
//            quit stops waiting at its bound and names the job
//   refused  a job asked for during the quit is refused; a later
//            application object takes jobs again
//   steps    the quit steps run in the reverse order of registering
//   handed   work handed to the GUI thread from other threads before,
//            during and after the application object goes, and with the
//            next one
#include "appcore/BackgroundJobs.h"
#include "appcore/GuiThread.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::mutex eventsLock;
std::vector<std::string> events;

void note(const std::string& event) {
    std::lock_guard guard(eventsLock);
    events.push_back(event);
}

// The rest of a slow step once it is let go: long next to what is left of
// the application object's teardown, so that without a wait the teardown
// ends first.
void finishStep() {
    volatile quint64 sum = 0;
    for (quint64 i = 0; i < 100'000'000; ++i) sum = sum + i;
}

// A job that stays in its slow step until let go, then finishes the step
// and says it ended.
struct SlowJob {
    std::promise<void> started;
    std::promise<void> release;
    std::promise<void> ended;
    std::once_flag released;

    void start(BackgroundJobs& jobs) {
        std::shared_future<void> go = release.get_future().share();
        jobs.start(QStringLiteral("slow step"), [this, go] {
            started.set_value();
            go.wait();
            finishStep();
            note("job ended");
            ended.set_value();
        });
        started.get_future().wait();
    }
    void letGo() {
        std::call_once(released, [this] { release.set_value(); });
    }
};

// The thread main() runs on, where every application object is made.
const std::thread::id guiThread = std::this_thread::get_id();

// Says on which thread the work that holds it was let go of.
struct Held {
    explicit Held(std::string held) : name(std::move(held)) {}
    std::string name;
    ~Held() {
        const bool onGui = std::this_thread::get_id() == guiThread;
        note(name + (onGui ? " let go on the GUI thread" : " let go on its worker"));
    }
};

// Hands work named `name` to the GUI thread from a thread of its own.
void handFromWorker(const std::string& name) {
    std::thread([name] {
        auto held = std::make_shared<Held>(name);
        const bool taken = GuiThread::post([held] {
            const bool onGui = std::this_thread::get_id() == guiThread;
            note(held->name + (onGui ? " ran on the GUI thread" : " ran on a worker"));
        });
        note(name + (taken ? " taken" : " refused"));
    }).join();
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    BackgroundJobs& jobs = BackgroundJobs::shared();
    auto* application = new QCoreApplication(argc, argv);
    SlowJob job;
    if (mode == "waits") {
        job.start(jobs);
        jobs.atQuit(QStringLiteral("letting the slow step go"), [&job](BackgroundJobs::Clock::time_point) {
            note("quit began");
            job.letGo();
        });
        delete application;
        note("application gone");
        // Were the quit not to wait, the job would still be ending now.
        job.letGo();
        job.ended.get_future().wait();
    } else if (mode == "bound") {
        jobs.setQuitBound(std::chrono::milliseconds(200));
        job.start(jobs);
        delete application;
        note("application gone");
        job.letGo();
        job.ended.get_future().wait();
    } else if (mode == "refused") {
        jobs.atQuit(QStringLiteral("asking for a late job"), [&jobs](BackgroundJobs::Clock::time_point) {
            const bool started = jobs.start(QStringLiteral("late job"), [] { note("late job ran"); });
            note(started ? "late job started" : "late job refused");
        });
        delete application;
        note("application gone");
        application = new QCoreApplication(argc, argv);
        std::promise<void> ran;
        const bool started = jobs.start(QStringLiteral("next job"), [&ran] {
            note("next job ran");
            ran.set_value();
        });
        if (started) ran.get_future().wait();
        else note("next job refused");
        delete application;
        note("second application gone");
    } else if (mode == "steps") {
        jobs.atQuit(QStringLiteral("made first"), [](BackgroundJobs::Clock::time_point) { note("made first finished"); });
        jobs.atQuit(QStringLiteral("made later"), [](BackgroundJobs::Clock::time_point) { note("made later finished"); });
        delete application;
        note("application gone");
    } else if (mode == "handed") {
        // The windows' application object: while it goes, what is left of
        // it is no longer one.
        delete application;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Added before the application object is made: the last of its post
        // routines to run, with the rest of its destructor still to come.
        qAddPostRoutine([] { handFromWorker("in the destructor"); });
        application = new QApplication(argc, argv);
        handFromWorker("first");
        QCoreApplication::processEvents();
        // Still taken while the quit waits for its jobs; it never runs, and
        // goes with the event loop's queue.
        jobs.atQuit(QStringLiteral("handing work"), [](BackgroundJobs::Clock::time_point) { handFromWorker("during quit"); });
        // The application object is inside its destructor.
        QObject::connect(application, &QObject::destroyed, [] { handFromWorker("as it goes"); });
        delete application;
        note("application gone");
        handFromWorker("between");
        application = new QApplication(argc, argv);
        handFromWorker("next");
        QCoreApplication::processEvents();
        delete application;
    } else {
        std::fprintf(stderr, "usage: %s waits|bound|refused|steps|handed\n", argv[0]);
        delete application;
        return 2;
    }
    std::lock_guard guard(eventsLock);
    for (const std::string& event : events) std::printf("event: %s\n", event.c_str());
    return 0;
}
