// Start-up costs of the application, measured as whole processes:
// - FirstCopyToEventLoop: exec of a first copy that takes the lock, loads
//   its settings, opens its log, creates the controller with its stand-ins
//   (status item, hot key) and quits from the first turn of its event loop
//   ("-debugQuitAfter 0"), to its exit. Goal: under 300 ms on a warm cache.
// - SecondCopyExecToExit: exec of a second copy started with a URL while a
//   first copy runs, to its exit (it hands the URL over the session bus).
// - VersionOnly: exec to exit of "tallowmere --version", the floor both
//   are compared with.
// Run under dbus-run-session (scripts/bench-shell.sh does); the copies get
// private XDG folders and the offscreen platform.
#include "PrivateXdgFolders.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

struct Environment {
    PrivateXdgFolders folders;
    Environment() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

pid_t spawn(const QStringList& arguments, bool quiet = true) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int run(const QStringList& arguments) {
    const pid_t pid = spawn(arguments);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

const QString app = QStringLiteral(TALLOWMERE_APP_PATH);

void VersionOnly(benchmark::State& state) {
    Environment environment;
    for (auto _ : state) run({app, QStringLiteral("--version")});
}
BENCHMARK(VersionOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void FirstCopyToEventLoop(benchmark::State& state) {
    Environment environment;
    run({app, "-onboarded", "YES", "-debugQuitAfter", "0"});  // warm the caches and the settings files
    for (auto _ : state) {
        const int status = run({app, "-onboarded", "YES", "-debugQuitAfter", "0"});
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the first copy failed");
    }
}
BENCHMARK(FirstCopyToEventLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void SecondCopyExecToExit(benchmark::State& state) {
    Environment environment;
    const pid_t first = spawn({app, "-onboarded", "YES"});
    const QString lock = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Tallowmere/.primary-instance.lock");
    for (int i = 0; i < 200; ++i) {
        QFile file(lock);
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == QByteArray::number(first)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto _ : state) run({app, QStringLiteral("tallowmere://window")});
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
}
BENCHMARK(SecondCopyExecToExit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
