// The smart organizer page's costs with large plans: building the review of
// 1,000 and 10,000 planned moves (from the scan's result to the laid-out
// page, per row), one re-tick of a row in a plan of that size (the plan is
// copied, the page refreshed and the list laid out and painted again), one
// scrolled frame of the review, each against the floor of copying the
// plan's actions, and the stored-path repair of 10,000 moved pairs against stores
// holding 1,000 pins, 1,000 recently opened files and a collection of 1,000
// (per pair, and against the floor of looking the same pairs up in a hash).
#include "WidgetBenchMain.h"

#include "Platform/UserDefaults.h"
#include "collections/CollectionsStore.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "workflows/organizer/OrganizerReviewList.h"
#include "workflows/organizer/SmartOrganizerView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

OrganizerPlan bigPlan(const QString& root, int count)
{
    OrganizerPlan plan;
    plan.rootDirectory = root;
    static const char* folders[] = {"Images", "Documents", "Archives", "Audio & Music", "Videos",
                                    "Spreadsheets", "Installers", "Code", "2024/03 - March", "Other"};
    for (int i = 0; i < count; ++i) {
        OrganizerAction a;
        const QString name = QStringLiteral("file %1.dat").arg(i);
        a.folderName = QString::fromLatin1(folders[i % 10]);
        a.sourceURL = root + QLatin1Char('/') + name;
        a.targetURL = root + QLatin1Char('/') + a.folderName + QLatin1Char('/') + name;
        OrganizerFileFingerprint print{};
        print.fileSize = 1000 + i;
        a.sourceFingerprint = print;
        plan.actions.push_back(a);
    }
    return plan;
}

struct Page {
    explicit Page(int count)
    {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("OrganizerBench"), dir.path());
        SmartOrganizerModel::Environment env;
        env.defaults = defaults.get();
        env.scan = [count](const QString& folder, OrganizerRecipe) { return bigPlan(folder, count); };
        env.openFile = [](const QString&) {};
        env.reveal = [](const QStringList&) {};
        env.quickLook = [](const QString&) {};
        view = std::make_unique<SmartOrganizerView>(env, StudioPageCallbacks{}, true, false);
        view->resize(980, 720);
        view->show();
    }
    void settle()
    {
        QDeadlineTimer deadline(120000);
        while ((view->model().pendingTasks() > 0 || view->contentKey() != u"plan") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The queued refresh and the paint.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Until the stage's fade-in is over (its opacity effect draws the page
    // through a picture while it runs).
    void settleFade()
    {
        QDeadlineTimer deadline(10000);
        const auto fading = [this] {
            if (view->content() && view->content()->graphicsEffect()) return true;
            for (QWidget* picture : view->findChildren<QWidget*>(QStringLiteral("fadingPicture")))
                if (!picture->isHidden()) return true;
            return false;
        };
        while (fading() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SmartOrganizerView> view;
};

// From the scan's result reaching the GUI thread to the review laid out and
// painted (the scan itself runs on the pool and is not counted).
void BM_ReviewBuild(benchmark::State& state)
{
    const int count = int(state.range(0));
    Page page(count);
    SmartOrganizerModel& model = page.view->model();
    QElapsedTimer clock;
    bool started = false;
    QObject::connect(&model, &SmartOrganizerModel::changed, page.view.get(), [&] {
        if (!started && model.plan() && !model.isScanning()) {
            started = true;
            clock.start();
        }
    });
    for (auto _ : state) {
        started = false;
        model.open(page.dir.path());
        page.settle();
        // Until the new list has painted its rows once.
        QDeadlineTimer painted(10000);
        while ((!page.view->review() || page.view->review()->paintedRowCount() == 0) && !painted.hasExpired())
            QCoreApplication::processEvents();
        state.SetIterationTime(started ? double(clock.nsecsElapsed()) / 1e9 : 0.0);
    }
    state.counters["us_per_row"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ReviewBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ReviewRetick(benchmark::State& state)
{
    const int count = int(state.range(0));
    Page page(count);
    page.view->model().open(page.dir.path());
    page.settle();
    page.settleFade();
    bool sort = false;
    for (auto _ : state) {
        page.view->model().setMoves(QList<QUuid>{page.view->model().plan()->actions[0].id}, sort);
        sort = !sort;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (OrganizerReviewList* list = page.view->review()) list->viewport()->repaint();
    }
    state.counters["us_per_row"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ReviewRetick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// One frame of scrolling the review of a large plan: a new scroll position
// and the rows in view painted.
void BM_ReviewScrollFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    Page page(count);
    page.view->model().open(page.dir.path());
    page.settle();
    page.settleFade();
    OrganizerReviewList* list = page.view->review();
    if (!list) {
        state.SkipWithError("no review");
        return;
    }
    QScrollBar* bar = list->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + 977) % std::max(1, bar->maximum());
        bar->setValue(value);
        list->viewport()->repaint();
    }
    state.counters["rows_painted"] = list->paintedRowCount();
}
BENCHMARK(BM_ReviewScrollFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of any plan change: a deep copy of the plan's actions (the
// model copies the plan before it ticks or moves a file).
void BM_PlanCopyFloor(benchmark::State& state)
{
    const int count = int(state.range(0));
    const OrganizerPlan plan = bigPlan(QStringLiteral("/home/u/Downloads"), count);
    for (auto _ : state) {
        OrganizerPlan copy = plan;
        copy.actions.detach();
        copy.actions[0].isSelected = !copy.actions[0].isSelected;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["us_per_row"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PlanCopyFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int pairCount = 10000;
constexpr int storedCount = 1000;

SmartOrganizerModel::MovePairs pairs()
{
    SmartOrganizerModel::MovePairs list;
    for (int i = 0; i < pairCount; ++i)
        list.emplace_back(QStringLiteral("/home/u/Downloads/file %1.dat").arg(i),
                          QStringLiteral("/home/u/Downloads/Other/file %1.dat").arg(i));
    return list;
}

void BM_StoredPathRepair(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList stored;
    for (int i = 0; i < storedCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("file %1.dat").arg(i * 10));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        stored << path;
    }
    SmartOrganizerModel::MovePairs moves;
    for (int i = 0; i < pairCount; ++i)
        moves.emplace_back(dir.filePath(QStringLiteral("file %1.dat").arg(i)),
                           dir.filePath(QStringLiteral("Other/file %1.dat").arg(i)));
    SmartOrganizerModel::MovePairs back;
    for (const auto& [from, to] : moves) back.emplace_back(to, from);
    PinnedFilesStore pins(dir.filePath(QStringLiteral("pins")));
    pins.pin(stored);
    RecentlyOpenedStore recents(dir.filePath(QStringLiteral("recents")));
    for (const QString& path : stored) recents.recordOpen(path);
    CollectionsStore collections(dir.filePath(QStringLiteral("collections")));
    const ProjectCollection collection = collections.createCollection(QStringLiteral("Bench"));
    collections.add(stored, collection.id);
    bool forward = true;
    for (auto _ : state) {
        const auto& list = forward ? moves : back;
        collections.updatePaths(list);
        pins.updatePaths(list);
        recents.updatePaths(list);
        forward = !forward;
    }
    state.counters["us_per_pair"] =
        benchmark::Counter(double(pairCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_StoredPathRepair)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pairs put into a hash and 3 × 1,000 stored paths looked up.
void BM_StoredPathRepairHashFloor(benchmark::State& state)
{
    const auto list = pairs();
    QStringList stored;
    for (int i = 0; i < storedCount; ++i) stored << QStringLiteral("/home/u/Downloads/file %1.dat").arg(i * 10);
    for (auto _ : state) {
        QHash<QString, QString> map;
        map.reserve(pairCount);
        for (const auto& [from, to] : list) map.insert(from, to);
        int found = 0;
        for (int store = 0; store < 3; ++store)
            for (const QString& path : stored) found += map.contains(path);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StoredPathRepairHashFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
