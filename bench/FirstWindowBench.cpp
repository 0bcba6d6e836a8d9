// The application's first window, measured as whole processes against the
// first window of a bare Qt Widgets program (bench_FirstWindowFloor):
//   floor_ms     exec of the floor, a QApplication with a QMainWindow of the
//                browsing window's first size, to its first paint
//   app_ms       exec of "tallowmere -onboarded YES -debugQuitAtFirstPaint YES"
//                with private XDG folders, to the first paint of its first
//                window (the browsing window)
//   app_over_floor  app_ms over floor_ms; the goal is at most 2
// Each is the median of 21 runs, taken in turns (floor, application, ...), so
// a change of load shifts both. The time ends when the program's line "first
// window painted" arrives on its standard error, which both write once their
// first paint pass is over; how long each takes to quit is not counted. Both
// run on the offscreen platform, or on the X server DISPLAY names when the
// run has one (an Xvfb, say: its own process, so its figures move with the
// load of the other cores). Run pinned to one core under a private session
// bus: scripts/bench-shell.sh.
#include "PrivateXdgFolders.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Environment {
    PrivateXdgFolders folders;
    Environment()
    {
        // On an X server when the run is given one (DISPLAY), else offscreen.
        if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        else setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
};

// Milliseconds from the exec to the line "first window painted" on the
// child's standard error, or -1 when the child ended without it (or took more
// than a minute). The child is waited for either way.
double msToFirstPaint(const std::vector<std::string>& arguments)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipe[1], 2);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(pipe[1]);
    double ms = -1;
    if (!failed) {
        std::string seen;
        char buffer[4096];
        pollfd wait{pipe[0], POLLIN, 0};
        while (::poll(&wait, 1, 60000) > 0) {
            const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, size_t(n));
            if (seen.find("first window painted") != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                break;
            }
            // Only the unfinished last line is kept.
            const size_t end = seen.rfind('\n');
            if (end != std::string::npos) seen.erase(0, end + 1);
        }
        if (ms < 0) kill(child, SIGKILL);
        // Whatever the child still says goes nowhere; the pipe stays open
        // until it exits, so a write never fails on it.
        while (::read(pipe[0], buffer, sizeof buffer) > 0) {}
        int status = 0;
        waitpid(child, &status, 0);
    }
    ::close(pipe[0]);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void FirstWindow(benchmark::State& state)
{
    Environment environment;
    const std::vector<std::string> floor{FIRST_WINDOW_FLOOR_PATH};
    const std::vector<std::string> app{TALLOWMERE_APP_PATH, "-onboarded", "YES", "-debugQuitAtFirstPaint", "YES"};
    // The first runs make the settings, the index and the font caches.
    for (int warm = 0; warm < 2; ++warm) {
        if (msToFirstPaint(floor) < 0) return state.SkipWithError("the floor program never painted");
        if (msToFirstPaint(app) < 0) return state.SkipWithError("the application never painted its first window");
    }
    double floorMs = 0, appMs = 0;
    for (auto _ : state) {
        std::vector<double> floors, apps;
        for (int run = 0; run < 21; ++run) {
            floors.push_back(msToFirstPaint(floor));
            apps.push_back(msToFirstPaint(app));
        }
        if (*std::min_element(floors.begin(), floors.end()) < 0 || *std::min_element(apps.begin(), apps.end()) < 0)
            return state.SkipWithError("a run never painted");
        floorMs = median(floors);
        appMs = median(apps);
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["app_ms"] = appMs;
    state.counters["app_over_floor"] = appMs / floorMs;
}
BENCHMARK(FirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
