// The settings page from nothing to its first paint: the page made for a
// tab (top bar, sidebar with ten rows and badges, the tab's pane), laid out
// and painted once, as the browsing window does when the settings section
// comes on screen; and the search's answer to a key press (the catalogue
// ranked and the result rows rebuilt), per key. Both are on the GUI thread,
// so the figures are the stall a user sees.
#include "WidgetBenchMain.h"

#include "SettingsPageRig.h"
#include "settings/SettingsSidebarList.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

void BM_SettingsPageOpenToPaint(benchmark::State& state)
{
    SettingsPageRig rig;
    const SettingsTab tab = SettingsTabs::all[size_t(state.range(0))];
    for (auto _ : state) {
        SettingsPageView& page = rig.makePage(tab);
        page.resize(1100, 700);
        page.show();
        page.repaint();
        benchmark::DoNotOptimize(page.pane());
        state.PauseTiming();
        rig.page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(SettingsTabs::rawValue(tab).toStdString());
}
BENCHMARK(BM_SettingsPageOpenToPaint)->Arg(0)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsSearchKeystroke(benchmark::State& state)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage();
    page.show();
    const QStringList queries{QStringLiteral("s"), QStringLiteral("sh"), QStringLiteral("sho"), QStringLiteral("show")};
    int i = 0;
    for (auto _ : state) {
        page.sidebar()->setQuery(queries[i++ % queries.size()]);
        page.sidebar()->repaint();
    }
}
BENCHMARK(BM_SettingsSearchKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
