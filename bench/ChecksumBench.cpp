// The file information drawer's on-request SHA-256 over a 4 GiB sparse file,
// driven through the file-system card's "Calculate" inside the event loop
// beside a 5 ms heartbeat timer. Reports the throughput, the heartbeat's
// worst gap (a GUI stall shows there; budget < 20 ms), the growth of the
// resident set over the run (budget < 8 MiB; sampled on every beat) and, as
// the floor, the throughput of one plain loop that reads the same bytes in
// 1 MiB pieces into QCryptographicHash on one thread.
#include "WidgetBenchMain.h"

#include "files/FileSystemCard.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 fileBytes = qint64(4) << 30;
constexpr qint64 piece = qint64(1) << 20;

// Resident set in bytes, from /proc/self/statm.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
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
    QByteArray buffer(int(piece), Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QElapsedTimer clock;
    clock.start();
    qint64 total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), std::size_t(piece))) > 0; total += got)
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
    double worstGap = 0;
    double growthMiB = 0;
    for (auto _ : state) {
        FileSystemCard card(snapshot, row, false);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QElapsedTimer beat;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            worstGap = std::max(worstGap, beat.nsecsElapsed() / 1e6);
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
        growthMiB = double(std::max(peak, residentBytes()) - before) / double(1 << 20);
    }
    const double floor = floorThroughput(path);
    state.counters["GiB_per_s"] = throughput;
    state.counters["floor_GiB_per_s"] = floor;
    state.counters["ratio_to_floor"] = floor > 0 ? throughput / floor : 0;
    state.counters["heartbeat_worst_gap_ms"] = worstGap;
    state.counters["rss_growth_MiB"] = growthMiB;
}

} // namespace

BENCHMARK(SparseFileChecksum)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
