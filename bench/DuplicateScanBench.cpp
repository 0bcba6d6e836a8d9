// The exact duplicate scan on a generated tree (about 1.4 GB by default;
// TALLOWMERE_DUP_BENCH_MB scales it): thousands of small copy groups, hard
// links, same-size files with other bytes, and large files that differ only
// in their last byte. Wall time, bytes read and peak memory of the scan, and
// in the same run the wall time and peak memory of `jdupes -r -q` on the same
// tree when it is installed. Both run with a warm page cache.
#include "cleanup/DuplicateScanner.h"
#include "cleanup/FolderCandidates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace {

struct Tree {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-dupbench-XXXXXX")};
    std::int64_t bytes = 0;
    std::mt19937_64 random{42};

    QByteArray randomBytes(std::int64_t size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (std::int64_t i = 0; i < size; i += 8) {
            const auto value = random();
            std::memcpy(data.data() + i, &value, std::size_t(std::min<std::int64_t>(8, size - i)));
        }
        return data;
    }
    void write(const QString& relative, const QByteArray& data)
    {
        const auto path = folder.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        bytes += data.size();
    }

    explicit Tree(std::int64_t megabytes)
    {
        const double scale = megabytes / 1400.0;
        const int smallGroups = std::max(10, int(3000 * scale));
        for (int g = 0; g < smallGroups; ++g) {
            const auto data = randomBytes(4096 + std::int64_t(random() % 60000));
            const int copies = 2 + g % 3;
            for (int c = 0; c < copies; ++c)
                write(QStringLiteral("small/d%1/g%2-c%3.bin").arg(g % 50).arg(g).arg(c), data);
            if (g % 6 == 0) {  // a hard link beside the copies
                const auto original = folder.path() + QStringLiteral("/small/d%1/g%2-c0.bin").arg(g % 50).arg(g);
                ::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(original + QStringLiteral(".link")).constData());
            }
        }
        const int sameSize = std::max(10, int(2000 * scale));
        for (int i = 0; i < sameSize; ++i)
            write(QStringLiteral("samesize/f%1.bin").arg(i), randomBytes(16384));
        const int largePairs = std::max(1, int(8 * scale));
        for (int i = 0; i < largePairs; ++i) {
            auto data = randomBytes(40 * 1024 * 1024);
            write(QStringLiteral("large/a%1.bin").arg(i), data);
            data.back() = char(data.back() ^ 1);
            write(QStringLiteral("large/b%1.bin").arg(i), data);
        }
        const int largeCopies = std::max(1, int(4 * scale));
        for (int i = 0; i < largeCopies; ++i) {
            const auto data = randomBytes(60 * 1024 * 1024);
            write(QStringLiteral("copies/x%1.bin").arg(i), data);
            write(QStringLiteral("copies/y%1.bin").arg(i), data);
        }
        ::sync();
    }
};

Tree& tree()
{
    const auto megabytes = qEnvironmentVariableIntValue("TALLOWMERE_DUP_BENCH_MB");
    static Tree instance(megabytes > 0 ? megabytes : 1400);
    return instance;
}

// Wall seconds and peak resident kilobytes of `jdupes -r -q DIR`; none when it cannot run.
std::optional<std::pair<double, long>> runJdupes(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execlp("jdupes", "jdupes", "-r", "-q", QFile::encodeName(folder).constData(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return std::nullopt;
    return std::pair{timer.nsecsElapsed() / 1e9, usage.ru_maxrss};
}

struct ScanFigures {
    double seconds = 0;
    std::int64_t bytesRead = 0;
    std::int64_t groups = 0;
    long peakKilobytes = 0;
};

// The scan in a child process of its own, so that its peak memory is not the
// generator's.
std::optional<ScanFigures> runScan(const QString& root)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QElapsedTimer timer;
        timer.start();
        ScanFigures figures;
        const auto result = DuplicateScanner::findExactDuplicates(
            FolderCandidates::collect({root}, {}), nullptr,
            [&](std::int64_t, std::int64_t, std::int64_t bytes) { figures.bytesRead = bytes; });
        figures.seconds = timer.nsecsElapsed() / 1e9;
        figures.groups = std::int64_t(result.size());
        ::write(channel[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(channel[1]);
    ScanFigures figures;
    const bool read = child > 0 && ::read(channel[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::close(channel[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !read)
        return std::nullopt;
    figures.peakKilobytes = usage.ru_maxrss;
    return figures;
}

void BM_ExactScanAgainstJdupes(benchmark::State& state)
{
    auto& generated = tree();
    const auto root = generated.folder.path();
    runScan(root);  // warms the page cache for both programs
    ScanFigures ours;
    for (auto _ : state) {
        const auto figures = runScan(root);
        if (!figures) {
            state.SkipWithError("the scan's child process failed");
            return;
        }
        ours = *figures;
        state.SetIterationTime(ours.seconds);
    }
    state.counters["tree_MB"] = double(generated.bytes) / 1e6;
    state.counters["groups"] = double(ours.groups);
    state.counters["scan_s"] = ours.seconds;
    state.counters["bytes_read_MB"] = double(ours.bytesRead) / 1e6;
    state.counters["peak_rss_MB"] = double(ours.peakKilobytes) / 1024;
    if (const auto jdupes = runJdupes(root)) {
        state.counters["jdupes_s"] = jdupes->first;
        state.counters["jdupes_peak_rss_MB"] = double(jdupes->second) / 1024;
        state.counters["scan_over_jdupes"] = ours.seconds / jdupes->first;
    }
}
BENCHMARK(BM_ExactScanAgainstJdupes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
