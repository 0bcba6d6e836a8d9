// What one furrow process costs the processor to start, by program and verb:
// user plus system CPU of the child, as the kernel counts it (wait4), median
// of 30 runs each, with standard input and output on /dev/null.
//   core_version       furrow-core version: the floor, a program of Qt Core,
//                      SQLite and ICU with the core verbs
//   verbs_version      furrow-verbs version: every verb's program
//   verbs_index_usage  furrow-verbs index, without its arguments
//   verbs_extract_usage  furrow-verbs extract, without its file: a verb that
//                      reads pictures, given none (a usage error)
//   verbs_extract_png  furrow-verbs extract on a small picture: start, the
//                      fields module loaded on first use, and the reading
//                      (a raster picture is decoded without the GUI
//                      application, which only drawings with text need)
// Printed: *_cpu_ms for each, and verbs_over_core (verbs_version over
// core_version) and pictures_over_core (verbs_extract_usage over it).
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// CPU milliseconds of one run of the program, or -1 when it could not start.
double cpuMilliseconds(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int descriptor : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, descriptor, "/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return -1;
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double medianCpu(const std::string& program, const std::vector<std::string>& arguments, int runs = 30)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(cpuMilliseconds(program, arguments));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string beside(const char* name)
{
    return QFileInfo(QStringLiteral(FURROW_PATH)).dir().filePath(QString::fromLatin1(name)).toStdString();
}

void FurrowProgramStart(benchmark::State& state)
{
    QTemporaryDir scratch;
    const QString picture = scratch.filePath(QStringLiteral("picture.png"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(picture)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    // The runs read and write under a private home.
    qputenv("HOME", scratch.path().toUtf8());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_STATE_HOME", scratch.filePath(QStringLiteral("state")).toUtf8());
    const std::string core = beside("furrow-core"), verbs = beside("furrow-verbs");
    double coreVersion = 0, verbsVersion = 0, indexUsage = 0, extractUsage = 0, extract = 0;
    for (auto _ : state) {
        coreVersion = medianCpu(core, {"version"});
        verbsVersion = medianCpu(verbs, {"version"});
        indexUsage = medianCpu(verbs, {"index"});
        extractUsage = medianCpu(verbs, {"extract"});
        extract = medianCpu(verbs, {"extract", picture.toStdString()}, 10);
    }
    state.counters["core_version_cpu_ms"] = coreVersion;
    state.counters["verbs_version_cpu_ms"] = verbsVersion;
    state.counters["verbs_index_usage_cpu_ms"] = indexUsage;
    state.counters["verbs_extract_usage_cpu_ms"] = extractUsage;
    state.counters["verbs_extract_png_cpu_ms"] = extract;
    state.counters["verbs_over_core"] = verbsVersion / coreVersion;
    state.counters["pictures_over_core"] = extractUsage / coreVersion;
}
BENCHMARK(FurrowProgramStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
