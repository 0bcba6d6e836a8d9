// The cost of opening each menu of the bar: the update the builder runs as a
// menu is about to open (selection facts, identified items, the refilled
// submenus), with 100 recently opened files, 500 tags in the registry and
// 200 collections, a selected picture carrying two tags, on the browsing
// window's test pieces. The budget is 10 ms per opening; `per_open_ms`
// reports the mean and `worst_open_ms` the slowest opening of the run.
#include "WidgetBenchMain.h"
#include "menus/MenuBarRig.h"

#include "collections/CollectionsStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The seeded stores and one bar, made once for every benchmark.
struct Seeded {
    Seeded()
    {
        QJsonArray tags;
        for (int i = 0; i < 500; ++i)
            tags.append(QJsonObject{{"n", QStringLiteral("Project %1").arg(i, 3, 10, QLatin1Char('0'))}, {"l", i % 8}});
        QFile registry(FinderTagRegistry::defaultRegistryFile());
        QDir().mkpath(QFileInfo(registry).absolutePath());
        if (registry.open(QIODevice::WriteOnly)) registry.write(QJsonDocument(QJsonObject{{"FinderTags", tags}}).toJson());
        registry.close();
        FinderTagRegistry::shared().reload();
        for (int i = 0; i < 200; ++i) CollectionsStore::shared().createCollection(QStringLiteral("Collection %1").arg(i));
        std::vector<ResultRow> rows;
        for (int i = 0; i < 100; ++i) {
            rows.push_back(rig.row(QStringLiteral("recent%1.png").arg(i), FileKind::image));
            RecentlyOpenedStore::shared().recordOpen(rows.back());
        }
        FinderTag::addTag(QStringLiteral("Blue"), 4, rows[0].url);
        FinderTag::addTag(QStringLiteral("Project 007"), 7, rows[0].url);
        rig.show(rows, {0});
        // Read the selected file's tags once, as its shown row would have.
        rig.open(rig.builder.itemMenu);
        StudioWindowRig::spinUntil([] { return false; }, 300);
    }
    MenuBarRig rig;
};

Seeded& seeded()
{
    static Seeded* made = new Seeded;
    return *made;
}

void BM_OpenMenu(benchmark::State& state)
{
    MenuBarRig& rig = seeded().rig;
    QMenu* menus[] = {rig.builder.fileMenu, rig.builder.editMenu,   rig.builder.viewMenu,
                      rig.builder.itemMenu, rig.builder.toolsMenu,  rig.builder.windowMenu};
    QMenu* menu = menus[state.range(0)];
    state.SetLabel(menu ? menu->title().toStdString() : std::string("(none)"));
    double total = 0, worst = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.open(menu);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
        ++rounds;
        // The actions the last opening removed are deleted as the loop runs.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["per_open_ms"] = total / double(rounds);
    state.counters["worst_open_ms"] = worst;
    const int items = menu ? int(menu->actions().size()) : 0;
    state.counters["items"] = items;
}
// File, Edit, View, Item, Tools, Window.
BENCHMARK(BM_OpenMenu)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
