// The tray icon's cost: 10,000 progress ticks from 0 to 1 through the
// application model, with the status menu controller refreshing on each;
// `icon_sets` counts the pictures given to the tray (at most 51, one per
// 2 % step) and `per_tick_us` the mean cost of one tick (model change,
// refresh, tooltip). Then the render of one icon at 1x and 2x (the QIcon a
// new picture costs), and one 36-pixel picture alone.
#include "WidgetBenchMain.h"
#include "companion/StatusMenuController.h"
#include "companion/StatusTray.h"
#include "components/StatusIcon.h"
#include "files/ClipboardHistoryStore.h"
#include "files/HistoryPasteboard.h"
#include "appcore/AppModel.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QPixmap>

namespace {

class MemoryPasteboard : public HistoryPasteboard {
public:
    int changeCount() const override { return 0; }
    const QMimeData* contents() const override { return nullptr; }
    bool write(std::unique_ptr<QMimeData>) override { return true; }
};

class CountingTray : public StatusTray {
public:
    explicit CountingTray(int& sets) : m_sets(sets) {}
    void setIcon(const QIcon& icon) override
    {
        ++m_sets;
        StatusTray::setIcon(icon);
    }

private:
    int& m_sets;
};

void BM_ProgressTicks(benchmark::State& state)
{
    constexpr int ticks = 10000;
    MemoryPasteboard pasteboard;
    ClipboardHistoryStore clipboard(pasteboard, [] { return false; });
    int sets = 0;
    double elapsed = 0;
    for (auto _ : state) {
        AppModel model{AppSettings{}};
        StatusMenuController::Services services;
        services.tray = std::make_unique<CountingTray>(sets);
        services.clipboard = &clipboard;
        StatusMenuController controller(model, std::move(services));
        sets = 0;
        QElapsedTimer timer;
        timer.start();
        for (int tick = 0; tick <= ticks; ++tick) {
            IndexStatus status;
            status.activity = IndexActivity::indexing(tick, ticks);
            model.setStatus(status);
        }
        elapsed += double(timer.nsecsElapsed()) / 1000.0;
    }
    state.counters["icon_sets"] = sets;
    state.counters["per_tick_us"] = elapsed / double(state.iterations()) / double(ticks + 1);
}
BENCHMARK(BM_ProgressTicks)->Unit(benchmark::kMillisecond);

void BM_RenderIcon(benchmark::State& state)
{
    double progress = 0;
    for (auto _ : state) {
        QIcon icon;
        for (const double ratio : {1.0, 2.0})
            icon.addPixmap(QPixmap::fromImage(StatusIcon::image(progress, false, true, ratio)));
        benchmark::DoNotOptimize(icon);
        progress = progress >= 1 ? 0 : progress + 0.02;
    }
}
BENCHMARK(BM_RenderIcon)->Unit(benchmark::kMicrosecond);

void BM_RenderImage2x(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = StatusIcon::image(0.42, false, false, 2);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderImage2x)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
