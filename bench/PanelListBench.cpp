// Scrolling the search panel's result list and card grid over 10,000 rows:
// each step moves three rows (a brisk wheel scroll) and paints the view at
// once, as a frame. Reported per painted frame, with the frames per second,
// the median, 99th-percentile and slowest frame; a frame must stay under 16 ms. Rows mix pictures
// with real thumbnails, documents, code, folders and matched excerpts.
#include "components/Thumbnails.h"
#include "panel/HUDResultGridView.h"
#include "panel/ResultList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>
#include "WidgetBenchMain.h"

namespace {

// Fills a result set with mixed rows, then scrolls a real view over it and times the frames. Each
// benchmark builds Rows, a model and a view in that order, so the scratch folder outlives the view
// that shows its pictures. The shared scroll routine settles the view, runs the timed loop and
// turns the sorted frame times into counters. Only the picture files exist on disk; the other rows
// carry paths that were never written.
struct Rows {
    QTemporaryDir folder;
    ResultSet set;
    explicit Rows(int count) {
        QStringList pictures;
        for (int i = 0; i < 12; ++i) {
            QImage image(640, 420, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 30, 160, 210));
            const QString path = folder.filePath(QStringLiteral("photo%1.png").arg(i));
            image.save(path);
            pictures.append(path);
        }
        const FileKind kinds[] = {FileKind::image, FileKind::pdf, FileKind::doc, FileKind::code, FileKind::audio};
        for (int i = 0; i < count; ++i) {
            ResultRow row;
            const FileKind kind = kinds[i % 5];
            // Picture rows have i = 0, 5, 10 and so on; 5 and 12 share no factor, so they go
            // through all twelve files before repeating: row 5 takes photo5.png, row 15
            // photo3.png.
            row.url = kind == FileKind::image ? pictures[i % pictures.size()]
                                              : folder.filePath(QStringLiteral("item %1.txt").arg(i));
            // Picture rows share files, so the row number keeps ids unique: rows 0 and 60 both
            // show photo0.png.
            row.id = row.url + u'#' + QString::number(i);
            row.name = QFileInfo(row.url).fileName();
            row.folder = folder.path();
            row.kind = kind;
            row.size = 1000 + i * 37;
            // Runs across the five-kind cycle, so every kind occurs with and without an excerpt;
            // the pattern repeats after 15 rows.
            if (i % 3 == 0) {
                row.excerpt = QStringLiteral("the «harbor» project and its «quarterly» figures, row %1").arg(i);
                row.matchedWords = true;
            }
            if (kind == FileKind::pdf) {
                row.loc = 1 + i % 40;
                row.segment = SegmentKind::page;
            }
            set.ranked.push_back(row);
        }
    }
};

void waitForThumbnails() {
    bool idle = false;
    Thumbnails::shared().whenIdle(10, [&] { idle = true; });
    QElapsedTimer timer;
    timer.start();
    // Goes on after about 12 s even if the thumbnails never become idle.
    while (!idle && timer.elapsed() < 12000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void scroll(benchmark::State& state, QAbstractItemView& view, int step) {
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    waitForThumbnails();
    QScrollBar* bar = view.verticalScrollBar();
    std::vector<qint64> times;
    times.reserve(size_t(state.max_iterations));
    int value = 0;
    int direction = 1;
    for (auto _ : state) {
        value += direction * step;
        // Turns round at either end: with a maximum of 1000 and a step of 129, 903 goes to 1032,
        // then back by 258 to 774, one step before 903.
        if (value > bar->maximum() || value < 0) {
            direction = -direction;
            value += 2 * direction * step;
        }
        QElapsedTimer frame;
        frame.start();
        bar->setValue(value);
        // Paints before returning, so the cost falls inside the frame timer; update() would only
        // queue it.
        view.viewport()->repaint();
        times.push_back(frame.nsecsElapsed());
        // Outside the frame time, but inside the loop, so queued work still lowers the fps
        // counter.
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    // Needs sorted, non-empty times; rounds the index down, so for 600 frames the 99th percentile
    // is index 593.
    const auto at = [&](double share) { return double(times[size_t(share * double(times.size() - 1))]) / 1e6; };
    state.counters["fps"] = benchmark::Counter(double(times.size()), benchmark::Counter::kIsRate);
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["slowest_ms"] = at(1.0);
    state.counters["rows"] = double(state.range(0));
}

void BM_ResultListScroll(benchmark::State& state) {
    Rows rows(int(state.range(0)));
    PanelViewState model;
    model.setPrivacyShieldOverride(false);
    model.setResults(rows.set);
    // Needs at least four rows.
    model.setSelection(rows.set.ranked[3].id);
    ResultList list(model);
    list.resize(ResultList::columnWidth, 460);
    scroll(state, list, 43 * 3);
}
// The fixed 600 steps of 129 pixels cover at most 77,400 pixels.
BENCHMARK(BM_ResultListScroll)->Arg(10000)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResultListScrollShieldBlur(benchmark::State& state) {
    Rows rows(int(state.range(0)));
    PanelViewState model;
    // Same size and step as the unshielded list run, but with no row selected.
    model.setPrivacyShieldOverride(true);
    model.setResults(rows.set);
    ResultList list(model);
    list.resize(ResultList::columnWidth, 460);
    scroll(state, list, 43 * 3);
}
BENCHMARK(BM_ResultListScrollShieldBlur)->Arg(10000)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CardGridScroll(benchmark::State& state) {
    Rows rows(int(state.range(0)));
    PanelViewState model;
    model.setPrivacyShieldOverride(false);
    model.setResults(rows.set);
    HUDResultGridView grid(model);
    grid.resize(780, 560);
    scroll(state, grid, 120);
}
BENCHMARK(BM_CardGridScroll)->Arg(10000)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
