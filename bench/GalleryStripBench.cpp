// The gallery of 5,000 rows: opening it and scrolling its strip from end to
// end, a viewport's width per step. Thumbnail loads go to a counting source
// that never answers (the worst case: nothing arrives, nothing is cached),
// so the counters show what the strip asks: loads per cell in view when it
// opens (about 1, never one per row), loads per cell that scrolled into
// view, and the most cells holding pictures at once (the cells in view).
// Time per open is also given per row, time per scroll step with its worst.
#include "components/Thumbnails.h"
#include "previews/PreviewPicture.h"
#include "studio/views/gallery/GalleryFilmstrip.h"
#include "studio/views/gallery/GalleryThumbnails.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

#include "WidgetBenchMain.h"

namespace {

constexpr int rowCount = 5'000;

std::vector<ResultRow> makeRows()
{
    std::vector<ResultRow> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        ResultRow row;
        row.url = QStringLiteral("/bench/gallery/picture-%1.png").arg(i);
        row.id = row.url;
        row.name = QStringLiteral("picture-%1.png").arg(i);
        // Rows 0, 7, 14 and so on up to 4998 are PDFs, so 715 of the 5,000 rows; the other 4,285
        // are images.
        row.kind = i % 7 == 0 ? FileKind::pdf : FileKind::image;
        row.size = 1000 + i;
        rows.push_back(row);
    }
    return rows;
}

// The load callback keeps a pointer to this object, so the object must outlive each gallery given
// its source. Both benchmarks declare it before the gallery for that reason.
struct Counting {
    int loads = 0;
    GalleryThumbnails::Source source()
    {
        GalleryThumbnails::Source source;
        source.cached = [](const QString&, double, double) { return QImage(); };
        source.load = [this](const QString&, double, double, std::function<void(const QImage&)>) {
            ++loads;
            // The reply is dropped uncalled and the handle is null. Each call counts, a repeated
            // request for the same picture too.
            return std::shared_ptr<ThumbnailLoad>();
        };
        return source;
    }
};

// The rows name paths that are never written to disk here, so the preview source is replaced by
// callbacks that do nothing. The replacement is static, so each benchmark sets an empty source
// when it ends.
void quietPreviews()
{
    PreviewPicture::Source quiet;
    quiet.load = [](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply) {};
    quiet.loadPage = [](const ResultRow&, int, double, double, QObject*, PreviewPicture::ImageReply) {};
    quiet.countPages = [](const QString&, double, QObject*, PreviewPicture::CountReply) {};
    PreviewPicture::setSource(quiet);
}

void publish(SearchModel& search, const std::vector<ResultRow>& rows)
{
    ResultSet set;
    set.ranked = rows;
    search.setQuery(QStringLiteral("bench"));
    search.setResults(set);
    search.setHasResults(true);
}

void BM_GalleryOpen(benchmark::State& state)
{
    quietPreviews();
    const auto rows = makeRows();
    StudioWindowRig rig;
    publish(*rig.search, rows);
    Counting counting;
    double loadsPerVisibleCell = 0;
    int visible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        counting.loads = 0;
        auto gallery = std::make_unique<StudioGalleryView>(*rig.context, StudioRowSource::results());
        // The counting source goes in before show() and reload(), so that the loads they start are
        // counted.
        gallery->filmstrip()->thumbnails().setSource(counting.source());
        gallery->resize(1000, 700);
        state.ResumeTiming();
        gallery->show();
        gallery->reload();
        // Grabbing renders the widget at once, which puts the painting inside the timed part
        // without a turn of the event loop.
        gallery->grab();
        state.PauseTiming();
        visible = int(gallery->filmstrip()->visibleIndexes().size());
        loadsPerVisibleCell = visible ? double(counting.loads) / visible : 0;
        // The gallery is destroyed while the clock is stopped, so an open is not charged for its
        // teardown.
        gallery.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rowCount;
    state.counters["cells_in_view"] = visible;
    state.counters["loads_per_cell_in_view"] = loadsPerVisibleCell;
    // The inverted rate is seconds per row: opens of 10 ms each over 5,000 rows give 0.000002.
    state.counters["ns_per_row"] = benchmark::Counter(double(rowCount) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    PreviewPicture::setSource({});
}
BENCHMARK(BM_GalleryOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// One gallery serves all iterations. Step times, the worst step and the most cells held gather
// over all of them, while steps, cells shown and loads are those of the last sweep.
void BM_GalleryStripScroll(benchmark::State& state)
{
    quietPreviews();
    const auto rows = makeRows();
    StudioWindowRig rig;
    publish(*rig.search, rows);
    Counting counting;
    StudioGalleryView gallery(*rig.context, StudioRowSource::results());
    gallery.filmstrip()->thumbnails().setSource(counting.source());
    gallery.resize(1000, 700);
    gallery.show();
    gallery.reload();
    GalleryFilmstrip& strip = *gallery.filmstrip();
    QScrollBar* bar = strip.horizontalScrollBar();
    // Read after the resize and show; it must be above zero, or the loop below would not end.
    const int step = strip.viewport()->width();
    int steps = 0;
    int cellsShown = 0;
    int mostHeld = 0;
    double worstStep = 0;
    std::vector<double> stepTimes;
    for (auto _ : state) {
        bar->setValue(0);
        strip.viewport()->grab();
        // Reset after the strip has been painted at its start, so the loads for the first view are
        // left out.
        counting.loads = 0;
        cellsShown = 0;
        steps = 0;
        // The bound lies one step past the maximum so that the clamped last step reaches the end:
        // with a step of 1000 and a maximum of 2500 the bar goes to 1000, 2000 and 2500.
        for (int at = step; at <= bar->maximum() + step; at += step) {
            const auto started = std::chrono::steady_clock::now();
            bar->setValue(std::min(at, bar->maximum()));
            strip.viewport()->grab();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            stepTimes.push_back(seconds);
            worstStep = std::max(worstStep, seconds);
            // A cell in view at two steps counts twice, as where the clamped last step overlaps
            // the one before, so loads per cell shown can fall below 1.
            cellsShown += int(strip.visibleIndexes().size());
            mostHeld = std::max(mostHeld, strip.thumbnails().cellsHeld());
            ++steps;
        }
    }
    std::sort(stepTimes.begin(), stepTimes.end());
    state.counters["rows"] = rowCount;
    state.counters["steps"] = steps;
    state.counters["cells_in_view"] = double(strip.visibleIndexes().size());
    state.counters["loads_per_cell_shown"] = cellsShown ? double(counting.loads) / cellsShown : 0;
    state.counters["most_cells_holding_pictures"] = mostHeld;
    // With 300 times the index is 285, the 286th smallest; the division rounds down, so the index
    // stays below the size.
    state.counters["step_ms_p95"] = stepTimes.empty() ? 0 : stepTimes[stepTimes.size() * 95 / 100] * 1e3;
    state.counters["step_ms_worst"] = worstStep * 1e3;
    PreviewPicture::setSource({});
}
// An iteration is a whole sweep, with the return to the start, so the reported time is per sweep
// and the step times are in the counters.
BENCHMARK(BM_GalleryStripScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
