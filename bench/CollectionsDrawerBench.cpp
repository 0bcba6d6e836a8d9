// The collections drawer over a collection of 10,000 entries: the GUI
// thread's cost of building the drawer with its detail pane and painting it
// once, the existence tests per repaint (only the rows on screen ask, once
// each, and never on the GUI thread once cached), and the store's
// main-thread snapshot against its save and load of 50 collections × 1,000
// entries.
#include "WidgetBenchMain.h"

#include "collections/CollectionsStore.h"
#include "collections/ItemAvailability.h"
#include "components/ToastManager.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "studio/window/StudioBinsDrawer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>

namespace {

// Members are built in this order and destroyed in reverse: the folder comes first because the
// defaults, the vault and the store take paths inside it, and the store comes last so that it goes
// while the toasts, shield and vault it was given pointers to still exist.
struct Fixture {
    QTemporaryDir dir;
    UserDefaults defaults{QStringLiteral("CollectionsBench"), dir.filePath(QStringLiteral("defaults"))};
    PrivacyShieldStore shield{defaults};
    SecretVaultManager vault{dir.filePath(QStringLiteral("vault")), true};
    ToastManager toasts;
    std::unique_ptr<CollectionsStore> store;

    Fixture(int collections, int items) {
        RememberedFilesServices services{&toasts, &defaults, &shield, &vault, [](const QString&) {}};
        store = std::make_unique<CollectionsStore>(dir.filePath(QStringLiteral("store")), services);
        std::vector<ProjectCollection> all;
        for (int c = 0; c < collections; ++c) {
            ProjectCollection collection{QUuid::createUuid(), QStringLiteral("Collection %1").arg(c), 1e9, false, {}};
            for (int i = 0; i < items; ++i) {
                CollectionItem item;
                item.id = QUuid::createUuid();
                // The collection's number keeps paths distinct where file names repeat: collection
                // 3, entry 7 is "/srv/footage/reel 3/clip 7.mov", while "clip 7.mov" occurs in
                // every collection.
                item.filePath = QStringLiteral("/srv/footage/reel %1/clip %2.mov").arg(c).arg(i);
                item.fileName = QStringLiteral("clip %1.mov").arg(i);
                item.kind = QStringLiteral("video");
                item.moment = i % 600;
                item.addedAt = 1.7e9 + i;
                item.cachedSize = 1'000'000 + i;
                collection.items.push_back(item);
            }
            all.push_back(std::move(collection));
        }
        // The whole list goes in with one call, so the setup doesn't make one store change per
        // entry.
        store->setCollections(std::move(all));
    }
};

void BM_OpenTenThousandEntries(benchmark::State& state) {
    Fixture fixture(1, 10'000);
    // Atomic because the worker counts here while the GUI thread resets and reads it.
    std::atomic<int> tests{0};
    // Every path is reported as present without touching the disk, so the made-up paths do and the
    // count is of questions asked, not of file-system cost.
    ItemAvailability availability({[] { return QStringList{QStringLiteral("/")}; },
                                   [&tests](const QString&) { ++tests; return true; }, false});
    StudioBinsDrawer::Services services;
    services.drawer.shield = &fixture.shield;
    services.drawer.toasts = &fixture.toasts;
    services.rows.vault = &fixture.vault;
    services.availability = &availability;
    std::vector<double> opens;
    int firstPassTests = 0, repaintTests = 0;
    for (auto _ : state) {
        // Answers kept from the previous iteration would otherwise leave the first paint nothing
        // to ask.
        availability.invalidate();
        tests = 0;
        QElapsedTimer clock;
        clock.start();
        StudioBinsDrawer drawer(*fixture.store, {}, {}, services);
        drawer.resize(720, 800);
        // Renders the drawer without showing it, which forces layout and a full paint inside the
        // timed stretch.
        drawer.grab();
        const double ms = clock.nsecsElapsed() / 1e6;
        opens.push_back(ms);
        // Manual time is in seconds, so 12 ms is passed as 0.012; the wait and second paint below
        // stay out of the result.
        state.SetIterationTime(ms / 1000);
        // The worker answers; a second paint asks nothing more.
        QElapsedTimer wait;
        // The wait always lasts the full 300 ms, as answers arriving after it would be counted
        // against the repaint.
        wait.start();
        while (wait.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        firstPassTests = tests.load();
        drawer.grab();
        QCoreApplication::processEvents();
        repaintTests = tests.load() - firstPassTests;
    }
    std::sort(opens.begin(), opens.end());
    // With ten iterations this is index 5, the sixth smallest; the two test counts are those of
    // the last iteration.
    state.counters["median_open_ms"] = opens[opens.size() / 2];
    state.counters["existence_tests_first_paint"] = firstPassTests;
    state.counters["existence_tests_repaint"] = repaintTests;
}
BENCHMARK(BM_OpenTenThousandEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveAndLoadFiftyThousandEntries(benchmark::State& state) {
    Fixture fixture(50, 1'000);
    double snapshot = 0, save = 0, load = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Flipping the pin gives each iteration a change to write.
        fixture.store->togglePin(fixture.store->collections()[0].id);  // the GUI thread's part: copy and queue
        snapshot = clock.nsecsElapsed() / 1e6;
        fixture.store->flushSynchronously();
        // The clock has run on since before the toggle, so the snapshot is subtracted: 2 ms, then
        // 30 ms in total, gives a save of 28 ms.
        save = clock.nsecsElapsed() / 1e6 - snapshot;
        clock.restart();
        RememberedFilesServices services{&fixture.toasts, &fixture.defaults, &fixture.shield, &fixture.vault,
                                         [](const QString&) {}};
        // Opened on the same path, and only after the flush, so that it reads the finished file;
        // its time goes to the load counter alone.
        CollectionsStore again(fixture.dir.filePath(QStringLiteral("store")), services);
        load = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime((snapshot + save) / 1000);
        if (again.collections().size() != 50) state.SkipWithError("the file did not read back");
    }
    state.counters["gui_snapshot_ms"] = snapshot;
    state.counters["save_queue_ms"] = save;
    state.counters["load_ms"] = load;
}
BENCHMARK(BM_SaveAndLoadFiftyThousandEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
