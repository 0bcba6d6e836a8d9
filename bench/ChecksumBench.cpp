// The file information drawer's on-request SHA-256 over a 4 GiB sparse file,
// driven through the file-system card's "Calculate" inside the event loop
// beside a 5 ms heartbeat timer. Reports the throughput, the heartbeat's
// worst and 99th-percentile gap (a GUI stall shows there; budget < 20 ms),
// beside the same heartbeat with nothing running for as long (the machine's
// own noise),
// the growth of the resident set over the run (budget < 8 MiB; sampled on
// every beat) and, as
// the floor, the throughput of one plain loop that reads the same bytes in
// 1 MiB chunks into QCryptographicHash on one thread.
#include "WidgetBenchMain.h"

#include "fileinfo/FileSystemCard.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 fileBytes = qint64(4) << 30;
constexpr qint64 chunk = qint64(1) << 20;

// Resident set in bytes, from /proc/self/statm; read without allocating, so
// the sampling itself does not grow the heap it measures.
qint64 residentBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return 0;
    text[got] = 0;
    long long size = 0, resident = 0;
    if (std::sscanf(text, "%lld %lld", &size, &resident) != 2) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

// Gaps between beats of a 5 ms timer, in milliseconds, while `work` runs the
// event loop until it quits it; the worst and the 99th percentile.
struct Beats {
    std::vector<double> gaps;
    double worst() const { return gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()); }
    int over(double milliseconds) const { return int(std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return gap >= milliseconds; })); }
    double p99() const
    {
        if (gaps.empty()) return 0;
        std::vector<double> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::size_t(double(sorted.size() - 1) * 0.99)];
    }
};

// The heartbeat alone for `milliseconds`: what the machine's own load costs.
Beats idleBeats(int milliseconds)
{
    Beats beats;
    beats.gaps.reserve(std::size_t(milliseconds / 5 + 16));
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        beats.gaps.push_back(beat.nsecsElapsed() / 1e6);
        beat.restart();
    });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    beat.start();
    heartbeat.start();
    loop.exec();
    return beats;
}

QString sparseFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sparse.img"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(fileBytes)) return {};
    return path;
}

double gibPerSecond(qint64 bytes, qint64 nanoseconds) { return double(bytes) / double(1 << 30) / (double(nanoseconds) / 1e9); }

// The floor: the same bytes through the same hash, in one loop, no pool, no cancel checks.
double floorThroughput(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    QByteArray buffer(int(chunk), Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QElapsedTimer clock;
    clock.start();
    qint64 total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), std::size_t(chunk))) > 0; total += got)
        hash.addData(QByteArrayView(buffer.constData(), got));
    benchmark::DoNotOptimize(hash.result());
    const qint64 elapsed = clock.nsecsElapsed();
    ::close(fd);
    return gibPerSecond(total, elapsed);
}

void SparseFileChecksum(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = sparseFile(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    FileMetadataSnapshot snapshot;
    snapshot.url = path;
    snapshot.exactBytesString = QStringLiteral("4,294,967,296 bytes");
    ResultRow row = ResultRow::fromFile(path, FileKind::doc);

    double throughput = 0;
    qint64 hashingMilliseconds = 0;
    Beats beats;
    beats.gaps.reserve(1 << 16);
    double growthMiB = 0;
    for (auto _ : state) {
        FileSystemCard card(snapshot, row, false);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QElapsedTimer beat;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            if (beats.gaps.size() < beats.gaps.capacity()) beats.gaps.push_back(beat.nsecsElapsed() / 1e6);
            peak = std::max(peak, residentBytes());
            beat.restart();
        });
        QEventLoop loop;
        QObject::connect(&card, &FileSystemCard::hashStateChanged, &loop, [&] {
            if (!card.isCalculatingHash()) loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        beat.start();
        heartbeat.start();
        card.calculate();
        loop.exec();
        const qint64 elapsed = clock.nsecsElapsed();
        heartbeat.stop();
        if (!card.computedHash()) {
            state.SkipWithError("the checksum failed");
            return;
        }
        throughput = gibPerSecond(fileBytes, elapsed);
        hashingMilliseconds = elapsed / 1'000'000;
        growthMiB = double(std::max(peak, residentBytes()) - before) / double(1 << 20);
    }
    const double floor = floorThroughput(path);
    // As long as the hashing took: a long run meets more of the machine's noise.
    const Beats idle = idleBeats(int(std::min<qint64>(hashingMilliseconds, 60'000)));
    state.counters["GiB_per_s"] = throughput;
    state.counters["floor_GiB_per_s"] = floor;
    state.counters["ratio_to_floor"] = floor > 0 ? throughput / floor : 0;
    state.counters["heartbeat_worst_gap_ms"] = beats.worst();
    state.counters["heartbeat_p99_gap_ms"] = beats.p99();
    state.counters["gaps_over_20ms"] = beats.over(20);
    state.counters["idle_heartbeat_worst_gap_ms"] = idle.worst();
    state.counters["idle_gaps_over_20ms"] = idle.over(20);
    state.counters["idle_heartbeat_p99_gap_ms"] = idle.p99();
    state.counters["rss_growth_MiB"] = growthMiB;
}

} // namespace

BENCHMARK(SparseFileChecksum)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
