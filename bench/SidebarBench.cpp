// Hovering the browsing window's sidebar when the library is large: 200
// collections, 300 tags and 50 chosen folders. Every row and section header
// is entered and left by the pointer, and the sidebar is painted once per
// pass, as a frame. Reported per hover: the time, and how many times the
// sidebar laid its sections out again or asked for a layout pass (both must
// stay 0: hovering repaints one row, nothing else). The floor is painting
// one sidebar row once; the hover cost is reported as a ratio to it.
#include "collections/CollectionsStore.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarTagItemRow.h"
#include "studio/sidebar/StudioSidebar.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"
#include "tags/FinderTagRegistry.h"

#include "Platform/UserDefaults.h"
#include "QuietPanelFakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "WidgetBenchMain.h"

namespace {

// Stands in for the application behind the sidebar: commands do nothing, and the members with a
// result return the plainest one that lets a caller go on. makeRecoveryHub() returns a widget
// without a parent, so whoever asks for it has to own it.
class QuietLink final : public StudioAppLink {
public:
    void present(QWidget*) override {}
    void windowClosed() override {}
    void chooseAndAddFolder(QWidget*) override {}
    bool addFolder(const QString&, QWidget*) override { return true; }
    void showSettings(const QString&) override {}
    QWidget* makeFoldersPage(QWidget* parent) override { return new QWidget(parent); }
    void pickFolders(QWidget*, const QString&, std::function<void(const QStringList&)>) override {}
    void checkForUpdates() override {}
    void chooseCodeFolders() override {}
    void unlockFolder(const QString&) override {}
    void locateAndReplaceFolder(const QString&, QWidget*) override {}
    void removeFolder(const QString&) override {}
    void addQuickstartFolders() override {}
    void removeAllUnavailableFolders() override {}
    void showOnboarding() override {}
    void chooseFolders() override {}
    void setIndexingPaused(bool) override {}
    void indexNowOnBattery() override {}
    void showFolderPermissionAssistant() override {}
    // The completion runs at once with 0, so code that waits for the answer is not left hanging.
    void unlockAllUnreadableFolders(QWidget*, std::function<void(int)> completion) override { completion(0); }
    void rebuildDamagedIndex() override {}
    QWidget* makeRecoveryHub(AppModel&) override { return new QWidget; }
};

// Counts LayoutRequest events on the widgets it is installed on. Returning false passes the event
// on to its widget, so counting does not suppress the layout work being counted.
struct LayoutCounter : QObject {
    long requests = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) ++requests;
        return false;
    }
};

// The order of the members matters: defaults needs the folder's path, search takes the engine,
// clock and defaults, and context refers to five of the members above it. Destruction runs in
// reverse, so the temporary folder goes last.
struct Library {
    QTemporaryDir folder;
    UserDefaults defaults{QStringLiteral("bench"), folder.path()};
    StillClock clock;
    SilentEngine engine;
    QuietLink link;
    SearchModel search{engine, clock, defaults};
    // settings() runs here while later members are not yet constructed, so it must not start
    // reading them.
    AppModel model{settings()};
    StudioWindowState state;
    StudioWindowContext context{search, model, link, state, defaults};

    Library()
    {
        CollectionsStore& store = CollectionsStore::shared();
        // The store is shared by the whole process, so this tops it up to 200 instead of adding
        // 200: a second Library would create none. The names follow the size, so an empty store
        // starts with "Collection 1".
        while (store.collections().size() < 200)
            store.createCollection(QStringLiteral("Collection %1").arg(store.collections().size() + 1));
        for (int i = 0; i < 300; ++i)
            FinderTagRegistry::shared().registerDiscoveredTag(QStringLiteral("tag %1").arg(i), i % 8);
    }
    AppSettings settings() const
    {
        AppSettings s;
        s.showSidebarItemCounts = true;
        for (int i = 0; i < 50; ++i) s.roots.append(QStringLiteral("/data/folder %1").arg(i));
        return s;
    }
};

// Returns raw pointers to rows and headers at any depth. They hold only while the sidebar keeps
// those widgets, so this has to run after the sections are built, and again if they are rebuilt.
QList<QWidget*> hoverTargets(StudioSidebar& sidebar)
{
    QList<QWidget*> targets;
    for (QWidget* w : sidebar.findChildren<SidebarItemRow*>()) targets.append(w);
    for (QWidget* w : sidebar.findChildren<SidebarTagItemRow*>()) targets.append(w);
    for (QWidget* w : sidebar.findChildren<SidebarCollapsibleSectionHeader*>()) targets.append(w);
    return targets;
}

void BM_SidebarHover(benchmark::State& run)
{
    Library library;
    StudioSidebar sidebar(library.context);
    sidebar.resize(272, 900);
    sidebar.show();
    QApplication::processEvents();
    const QList<QWidget*> targets = hoverTargets(sidebar);
    LayoutCounter counter;
    // Covers the descendants that exist now; the sidebar itself is not among its own children, and
    // its passes are read from layoutPassCount() instead. The counter is declared after the
    // sidebar and so is destroyed first, which removes it as a filter.
    for (QWidget* w : sidebar.findChildren<QWidget*>()) w->installEventFilter(&counter);
    QImage frame(sidebar.size(), QImage::Format_ARGB32_Premultiplied);
    // Requests still queued from the set-up are delivered before the counter is zeroed; otherwise
    // they would be charged to the hovers.
    QApplication::processEvents();
    counter.requests = 0;
    const int passesBefore = sidebar.layoutPassCount();

    // The floor: one row painted once.
    auto* row = sidebar.findChild<SidebarItemRow*>();
    QImage rowImage(row->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer floorTimer;
    floorTimer.start();
    constexpr int floorPaints = 2000;
    for (int i = 0; i < floorPaints; ++i) row->render(&rowImage);
    // Nanoseconds to microseconds, then per paint: 40,000,000 ns over 2,000 paints is 20 µs.
    const double floorMicros = floorTimer.nsecsElapsed() / 1000.0 / floorPaints;

    long hovers = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : run) {
        for (QWidget* target : targets) {
            // Events are sent straight to the widget and handled before sendEvent returns, so no
            // real pointer is involved and one target is left before the next is entered.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(target, &enter);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(target, &leave);
            ++hovers;
        }
        // Updates and layout requests posted by the hovers are delivered here, inside the timed
        // part, so a hover that asks for a layout is both timed and counted.
        QApplication::processEvents();
        sidebar.render(&frame);
    }
    // Includes the share of the event processing and of the full sidebar paint done once per pass.
    // The max avoids a division by zero when no target was found.
    const double perHover = timer.nsecsElapsed() / 1000.0 / double(std::max(1L, hovers));
    run.counters["hover_targets"] = double(targets.size());
    run.counters["us_per_hover"] = perHover;
    run.counters["floor_row_paint_us"] = floorMicros;
    run.counters["ratio_to_floor"] = perHover / floorMicros;
    // Adds the sidebar's own passes since the baseline to the requests seen by the filter, so one
    // rebuild can count in both.
    run.counters["rebuilds_per_hover"] =
        double(sidebar.layoutPassCount() - passesBefore + counter.requests) / double(std::max(1L, hovers));
}
BENCHMARK(BM_SidebarHover)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
