// The duplicate cleaner's costs at 10,000 groups: writing and loading the
// cache file (per group, and as a ratio to copying the same bytes with
// memcpy), and the derived queue for each sort order and for a search
// (milliseconds; the screen wants at most 16), and the first name-sorted
// queue of a new page; trashing identical 10 MB
// copies (byte comparison in MB/s against a memcmp floor, and the longest gap
// of a 5 ms heartbeat on the calling thread while the trash runs; the copy
// count is TALLOWMERE_BENCH_COPIES, 100 unless set, to spare the disk); and
// the preview latency of a 48-megapixel JPEG, a 4K video and a PDF, cold
// and from the cache.
#include "workflows/duplicates/DuplicateCacheFile.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "workflows/duplicates/DuplicateFileOps.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

constexpr int groupCount = 10000;

std::vector<DuplicateGroup> makeGroups() {
    std::vector<DuplicateGroup> groups;
    groups.reserve(groupCount);
    std::int64_t id = 1;
    for (int g = 0; g < groupCount; ++g) {
        DuplicateGroup group;
        group.id = QStringLiteral("exact-%1").arg(g, 12, 16, QLatin1Char('0'));
        group.kind = g % 5 == 0 ? DuplicateGroup::MatchKind::perceptual : DuplicateGroup::MatchKind::exact;
        group.similarity = group.kind == DuplicateGroup::MatchKind::exact ? 1.0 : 0.9;
        const int copies = 2 + g % 3;
        for (int c = 0; c < copies; ++c)
            group.files.push_back({id++, QStringLiteral("/home/user/Pictures/Folder %1/copy %2 of IMG_%3.jpg").arg(g % 97).arg(c).arg(g),
                                   20000 + g * 13, 1.7e9 + g + c, 4032, 3024});
        groups.push_back(std::move(group));
    }
    return groups;
}

void CacheWrite(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = 1.8e9;
    payload.groups = makeGroups();
    QTemporaryDir dir;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray text = DuplicateCacheFile::encode(payload);
        QFile file(dir.filePath("duplicate_cache.json"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        bytes = std::size_t(text.size());
    }
    // Seconds per group: the counter's rate, inverted.
    state.counters["s_per_group"] = benchmark::Counter(double(groupCount),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes);
}

void CacheLoad(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = 1.8e9;
    payload.groups = makeGroups();
    const QByteArray text = DuplicateCacheFile::encode(payload);
    for (auto _ : state) benchmark::DoNotOptimize(DuplicateCacheFile::decode(text));
    state.counters["s_per_group"] = benchmark::Counter(double(groupCount),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}

// The floor: copying the cache's bytes once.
void CacheMemcpyFloor(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.groups = makeGroups();
    const QByteArray text = DuplicateCacheFile::encode(payload);
    std::vector<char> copy(std::size_t(text.size()));
    for (auto _ : state) {
        std::memcpy(copy.data(), text.constData(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}

// A store over a cache file of 10,000 groups, and the page's environment.
struct QueueRig {
    QTemporaryDir dir;
    std::unique_ptr<DuplicateScanStore> store;
    DuplicateCleanerModel::Environment environment;
    QueueRig() {
        DuplicateCacheFile::Payload payload;
        payload.lastScanDate = 1.8e9;
        payload.groups = makeGroups();
        QFile file(dir.filePath("duplicate_cache.json"));
        file.open(QIODevice::WriteOnly);
        file.write(DuplicateCacheFile::encode(payload));
        file.close();
        DuplicateScanStore::Options options;
        options.directory = dir.path();
        store = std::make_unique<DuplicateScanStore>(options);
        environment.toast = [](const DuplicateCleanerModel::Toast&) {};
    }
};

void DerivedQueue(benchmark::State& state) {
    QueueRig rig;
    DuplicateCleanerModel model(*rig.store, rig.environment);
    const int order = int(state.range(0));
    if (order < 4) model.setSortOrder(DuplicateSortOrder(order));
    int flip = 0;
    for (auto _ : state) {
        // A changed input each time: the snapshot is computed, not cached.
        if (order < 4) model.setShowSmallFiles(++flip % 2 == 0);
        else model.setSearchQuery(++flip % 2 == 0 ? QStringLiteral("folder 4") : QStringLiteral("folder 5"));
        benchmark::DoNotOptimize(model.derived().filteredGroups.size());
    }
    state.SetLabel(order == 0 ? "largestSavings" : order == 1 ? "mostCopies" : order == 2 ? "name" : order == 3 ? "newest" : "search");
}

// The first name-sorted queue of a page just opened: every keeper name gets
// its collation key (later queues reuse them).
void DerivedQueueNameCold(benchmark::State& state) {
    QueueRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<DuplicateCleanerModel>(*rig.store, rig.environment);
        model->setSortOrder(DuplicateSortOrder::name);
        state.ResumeTiming();
        benchmark::DoNotOptimize(model->derived().filteredGroups.size());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

constexpr std::int64_t copyBytes = 10 * 1024 * 1024;

int copyCount() {
    const int asked = qEnvironmentVariableIntValue("TALLOWMERE_BENCH_COPIES");
    return asked > 0 ? asked : 100;
}

// A keeper of 10 MB of noise and `count` byte-identical copies in folders of
// their own, as one exact group.
DuplicateGroup makeCopies(const QString& root, int count) {
    QByteArray bytes(copyBytes, Qt::Uninitialized);
    auto* words = reinterpret_cast<quint32*>(bytes.data());
    QRandomGenerator(7).fillRange(words, bytes.size() / 4);
    DuplicateGroup group;
    group.id = QStringLiteral("exact-bench");
    group.kind = DuplicateGroup::MatchKind::exact;
    group.similarity = 1;
    for (int i = 0; i <= count; ++i) {
        const QString folder = root + QStringLiteral("/copies/%1").arg(i);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/movie.bin"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        group.files.push_back({i + 1, file.fileName(), copyBytes, double(QFileInfo(file).lastModified().toSecsSinceEpoch()),
                               std::nullopt, std::nullopt});
    }
    group.chosenKeeperID = 1;
    return group;
}

// Comparing each copy with the keeper, 64 KiB at a time (files in the page
// cache), as MB/s of both files read.
void TrashCompare(benchmark::State& state) {
    QTemporaryDir dir;
    const DuplicateGroup group = makeCopies(dir.path(), 8);
    const auto files = DuplicateFileOps::system(dir.filePath("Trash"));
    for (auto _ : state)
        for (std::size_t i = 1; i < group.files.size(); ++i)
            benchmark::DoNotOptimize(files->identical(group.files[0].path, group.files[i].path, copyBytes));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * copyBytes * std::int64_t(group.files.size() - 1));
}

// The floor: memcmp of two 10 MB buffers in memory.
void TrashCompareMemcmpFloor(benchmark::State& state) {
    std::vector<char> a(copyBytes, 'x'), b(copyBytes, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * copyBytes);
}

// Trashing every copy through the cleaner (checked against the keeper on
// its worker, into a scratch Trash) while a 5 ms timer beats on this thread.
void TrashHeartbeat(benchmark::State& state) {
    const int count = copyCount();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DuplicateCacheFile::Payload payload;
        payload.lastScanDate = 1.8e9;
        payload.groups = {makeCopies(dir.path(), count)};
        QFile cache(dir.filePath("duplicate_cache.json"));
        cache.open(QIODevice::WriteOnly);
        cache.write(DuplicateCacheFile::encode(payload));
        cache.close();
        DuplicateScanStore::Options options;
        options.directory = dir.path();
        DuplicateScanStore store(options);
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        QEventLoop done;
        DuplicateCleanerModel::Environment environment;
        environment.files = DuplicateFileOps::system(dir.filePath("Trash"));
        environment.toast = [&done](const DuplicateCleanerModel::Toast&) { done.quit(); };
        environment.log = [](const QString&) {};
        DuplicateCleanerModel model(store, environment);
        state.ResumeTiming();
        QElapsedTimer beat;
        beat.start();
        qint64 last = 0, longest = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = beat.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        heartbeat.start(5);
        QElapsedTimer took;
        took.start();
        model.cleanAllExactDuplicates();
        QTimer::singleShot(600'000, &done, &QEventLoop::quit);
        done.exec();
        heartbeat.stop();
        const double seconds = took.nsecsElapsed() / 1e9;
        state.counters["copies"] = count;
        state.counters["longest_gap_ms"] = double(longest);
        state.counters["compare_MB_per_s"] = 2.0 * copyBytes * count / 1e6 / seconds;
    }
}

// Preview latency: `fixture` 0 a 48-MP JPEG, 1 a 4K video, 2 a one-page
// PDF; cold (cache emptied) or from the cache.
void PreviewLatency(benchmark::State& state) {
    static QTemporaryDir dir;
    const int fixture = int(state.range(0));
    const bool cached = state.range(1) != 0;
    QString path;
    if (fixture == 0) {
        path = dir.filePath("large.jpg");
        if (!QFile::exists(path)) {
            QImage image(8000, 6000, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, 8000, 6000);
            gradient.setColorAt(0, Qt::darkBlue);
            gradient.setColorAt(1, Qt::yellow);
            painter.fillRect(image.rect(), gradient);
            painter.end();
            image.save(path, "JPEG", 85);
        }
    } else if (fixture == 1) {
        path = dir.filePath("clip.mp4");
        if (!QFile::exists(path))
            QProcess::execute(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                          "testsrc=size=3840x2160:rate=30", "-t", "2", "-pix_fmt",
                                                          "yuv420p", path});
    } else {
        path = dir.filePath("page.pdf");
        if (!QFile::exists(path)) {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            painter.drawText(QRect(100, 100, 4000, 400), QStringLiteral("One page of text"));
        }
    }
    if (!QFile::exists(path)) {
        state.SkipWithError("no fixture");
        return;
    }
    DuplicatePreviewLoader::clearCache();
    if (cached) DuplicatePreviewLoader::load(path);
    for (auto _ : state) {
        if (!cached) DuplicatePreviewLoader::clearCache();
        benchmark::DoNotOptimize(DuplicatePreviewLoader::load(path).image.has_value());
    }
    state.SetLabel(QStringLiteral("%1 %2").arg(fixture == 0 ? "48MP JPEG" : fixture == 1 ? "4K video" : "PDF",
                                               cached ? "cached" : "cold").toStdString());
}

} // namespace

BENCHMARK(TrashCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(TrashCompareMemcmpFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(TrashHeartbeat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewLatency)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(CacheWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheMemcpyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(DerivedQueue)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(DerivedQueueNameCold)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The preview loader draws PDFs and drawings: a GUI application, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
