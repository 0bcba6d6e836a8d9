// The GUI-thread cost of the stores of staged, pinned and recently opened
// files, per operation and per item:
// - stage (with the unstage that keeps the shelf at its size) on a shelf of
//   10, 100 and 1,000 real files: every stage first tests each staged file
//   for existence and compares against each staged row;
// - pin and unpin of one row among 100 and 1,000 pins, each encoding the
//   whole list for its save (the write itself runs on the save queue);
// - updatePaths of 1,000 pins against 10 (from, to) pairs, moved there and
//   back again;
// - encoding 10,000 pins into the stored form.
// Per-item figures: "per_row" (stage), "per_pin" (pin, encode) and
// "per_item_pair" (updatePaths).
#include "WidgetBenchMain.h"

#include "components/ResultRow.h"
#include "components/ToastManager.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RememberedFiles.h"
#include "shelf/StagingShelfStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using benchmark::Counter;

Counter perItem(double items) {
    return Counter(items, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

ResultRow pinRow(int i) {
    ResultRow row = ResultRow::fromFile(QStringLiteral("/bench/folder%1/file%2.pdf").arg(i % 10).arg(i), FileKind::pdf);
    row.segment = SegmentKind::page;
    row.segmentID = i;
    row.loc = 3;
    row.excerpt = QStringLiteral("a matched passage of about forty characters");
    row.modified = 1'700'000'000 + i;
    row.size = 10'000 + i;
    return row;
}

void BM_Stage(benchmark::State& state) {
    const int staged = int(state.range(0));
    QTemporaryDir dir;
    ToastManager toasts;
    StagingShelfStore shelf{StagingShelfStore::Services{&toasts, nullptr, nullptr}};
    for (int i = 0; i < staged; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        shelf.stage(ResultRow::fromFile(path, FileKind::doc));
    }
    const QString extra = dir.filePath(QStringLiteral("extra.txt"));
    QFile(extra).open(QIODevice::WriteOnly);
    const ResultRow row = ResultRow::fromFile(extra, FileKind::doc);
    for (auto _ : state) {
        shelf.stage(row);
        shelf.unstage(row);
    }
    if (shelf.stagedRows().size() != qsizetype(staged)) state.SkipWithError("the shelf did not keep its size");
    state.counters["per_row"] = perItem(staged);
}
BENCHMARK(BM_Stage)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PinAndUnpin(benchmark::State& state) {
    const int pinned = int(state.range(0));
    QTemporaryDir dir;
    ToastManager toasts;
    RememberedFilesServices services;
    services.toasts = &toasts;
    services.log = [](const QString&) {};
    PinnedFilesStore store(dir.filePath(QStringLiteral("store")), services);
    QList<ResultRow> rows;
    for (int i = 0; i < pinned; ++i) rows << pinRow(i);
    store.pin(rows);
    const QList<ResultRow> one{pinRow(pinned + 1)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.pin(one));
        benchmark::DoNotOptimize(store.unpin(one));
    }
    store.flushSynchronously();
    if (int(store.items().size()) != pinned) state.SkipWithError("the pins did not keep their number");
    state.counters["per_pin"] = perItem(pinned);
}
// Every change queues a durable write; a fixed count keeps the queue short.
BENCHMARK(BM_PinAndUnpin)->Arg(100)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_UpdatePaths(benchmark::State& state) {
    QTemporaryDir dir;
    ToastManager toasts;
    RememberedFilesServices services;
    services.toasts = &toasts;
    services.log = [](const QString&) {};
    PinnedFilesStore store(dir.filePath(QStringLiteral("store")), services);
    QList<ResultRow> rows;
    for (int i = 0; i < 1000; ++i) rows << pinRow(i);
    store.pin(rows);
    std::vector<std::pair<QString, QString>> there, back;
    for (int k = 0; k < 10; ++k) {
        there.emplace_back(QStringLiteral("/bench/folder%1").arg(k), QStringLiteral("/bench/moved%1").arg(k));
        back.emplace_back(there.back().second, there.back().first);
    }
    for (auto _ : state) {
        store.updatePaths(there);
        store.updatePaths(back);
    }
    store.flushSynchronously();
    if (!store.items().front().filePath.startsWith(QLatin1String("/bench/folder")))
        state.SkipWithError("the pins did not move back");
    state.counters["per_item_pair"] = perItem(2.0 * 1000 * 10);
}
BENCHMARK(BM_UpdatePaths)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_Encode(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<PinnedFileItem> items;
    for (int i = 0; i < count; ++i) {
        const ResultRow row = pinRow(i);
        PinnedFileItem item;
        item.filePath = row.url;
        item.fileName = row.name;
        item.kindRaw = QStringLiteral("pdf");
        item.pinnedAt = 1'700'000'000;
        item.segmentRaw = QStringLiteral("page");
        item.segmentID = i;
        item.loc = row.loc;
        item.excerpt = row.excerpt;
        item.cachedSize = row.size;
        item.cachedModified = row.modified;
        items.push_back(item);
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        nlohmann::json array = nlohmann::json::array();
        for (const PinnedFileItem& item : items) array.push_back(PinnedFilesStore::toJson(item));
        bytes = RememberedFiles::encode(array).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["per_pin"] = perItem(count);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Encode)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
