// The Storage pane's two costs.
//
// BM_DataResetRemoval: the reset's removal off the GUI thread over a models
// folder with the two model files (1 GB together) and an index folder with a
// 2 GB index, its journal, the code index and the logs, all allocated on disk
// (fallocate), so the figure includes giving the blocks back. Reported per GB.
//
// BM_StorageRedraw: painting the pane while the private collection holds
// 10,000 items. The count is cached, so a paint reads no registry; beside it
// BM_VaultCountRead is what one read of that registry costs, the price every
// paint would pay if the pane asked the collection while drawing.
#include "WidgetBenchMain.h"

#include "../tests/settings/RecordingSettingsBackend.h"
#include "index/ModelFiles.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultItem.h"
#include "settings/SettingsState.h"
#include "settings/StorageDataReset.h"
#include "settings/StoragePane.h"
#include "appcore/AppModel.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

bool allocate(const QString& path, qint64 bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool ok = bytes == 0 || ::posix_fallocate(fd, 0, off_t(bytes)) == 0 || ::ftruncate(fd, off_t(bytes)) == 0;
    ::close(fd);
    return ok;
}

void BM_DataResetRemoval(benchmark::State& state)
{
    QTemporaryDir root;
    const QString models = root.filePath(QStringLiteral("models"));
    const QString index = root.filePath(QStringLiteral("index"));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir().mkpath(models);
        QDir().mkpath(index);
        bytes = 0;
        const std::vector<std::pair<QString, qint64>> files{
            {models + QLatin1Char('/') + ModelFiles::text().name, GB * 7 / 10},
            {models + QLatin1Char('/') + ModelFiles::all().front().name, GB * 3 / 10},
            {index + QStringLiteral("/index.sqlite"), 2 * GB},
            {index + QStringLiteral("/index.sqlite-wal"), 64'000'000},
            {index + QStringLiteral("/code.sqlite"), 40'000'000},
            {index + QStringLiteral("/app.log"), 2'000'000},
        };
        for (const auto& [path, size] : files) {
            QDir().mkpath(QFileInfo(path).path());
            if (!allocate(path, size)) {
                state.SkipWithError("could not allocate the fixture files");
                return;
            }
            bytes += size;
        }
        state.ResumeTiming();
        const std::optional<QString> problem = StorageDataReset::removeData(models, index, QDir::homePath());
        benchmark::DoNotOptimize(problem);
        if (problem) state.SkipWithError(problem->toStdString().c_str());
    }
    state.counters["GB"] = double(bytes) / GB;
    state.counters["per_GB"] = benchmark::Counter(double(bytes) / GB * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DataResetRemoval)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A collection of `count` entries (empty stored files) in a folder of its own.
QString writeRegistry(const QTemporaryDir& folder, int count)
{
    QList<VaultItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        VaultItem item;
        item.id = QUuid::createUuid();
        item.originalPath = QStringLiteral("/home/user/Documents/Project %1/report-%2.pdf").arg(i / 100).arg(i);
        item.fileName = QStringLiteral("report-%1.pdf").arg(i);
        item.kind = QStringLiteral("pdf");
        item.vaultRelativePath = item.id.toString(QUuid::WithoutBraces) + QStringLiteral(".pdf");
        item.fileSize = 120'000 + i;
        item.addedAt = 1.7e9 + i;
        items << item;
        // The stored file itself: entries without one are dropped on open.
        QFile(folder.filePath(item.vaultRelativePath)).open(QIODevice::WriteOnly);
    }
    QFile file(folder.filePath(SecretVaultManager::registryName));
    file.open(QIODevice::WriteOnly);
    file.write(VaultItem::encodeRegistry(items));
    return folder.path();
}

void BM_VaultCountRead(benchmark::State& state)
{
    QTemporaryDir folder;
    SecretVaultManager vault(writeRegistry(folder, 10'000), false);
    for (auto _ : state) benchmark::DoNotOptimize(vault.itemCount());
    state.counters["items"] = vault.itemCount();
}
BENCHMARK(BM_VaultCountRead)->Unit(benchmark::kMillisecond);

void BM_StorageRedraw(benchmark::State& state)
{
    AppSettings settings;
    settings.indexDirectory = QDir::tempPath() + QStringLiteral("/no-index-here");
    settings.codeRoots = {QStringLiteral("/src")};
    AppModel model(settings);
    RecordingSettingsBackend backend;
    backend.vaultCount = 10'000;
    SettingsState settingsState(backend);
    SettingsContext context{settingsState, backend, model};
    StoragePane pane(context);
    pane.resize(760, 980);
    QPixmap canvas(pane.size());
    pane.render(&canvas);
    backend.calls.clear();
    for (auto _ : state) {
        pane.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
    // A paint asks the collection nothing.
    if (!backend.calls.isEmpty()) state.SkipWithError("painting read the collection");
    state.counters["vault_reads"] = double(backend.calls.size());
}
BENCHMARK(BM_StorageRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
