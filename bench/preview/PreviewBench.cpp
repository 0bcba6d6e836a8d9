// The preview renderer's costs, each against a floor of our own libraries or
// as a per-item cost:
// - Page: Previews::page at 512 and 1536 px with 0, 1 and 20 words marked,
//   against opening the same PDF and drawing the whole page at that size
//   with poppler alone.
// - Places: finding the marks on a text-dense page, per page and per word,
//   against the bare text search of the same words in the page's text.
// - Frame: a video frame at ±0.5 s against the exact frame, in ms and in
//   frames decoded, on a clip with a key frame every 2 s.
// - CacheHit: `load` answered from memory, in µs, with the file moved away
//   (a file access would fail) and the renders counted (0).
// - Sweep: the preview column moving through 200 mixed rows at 60 Hz, cold
//   and warm: the longest stall of the GUI thread (a 1 ms heartbeat) and the
//   pictures shown that belong to another row (must be 0).
// - CacheSize: entries and bytes held after 2,000 renders of distinct keys,
//   against the limits (600 entries, 256 MiB).
#include "WidgetBenchMain.h"

#include "components/Thumbnails.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "search/SearchText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

const QStringList& birds() {
    static const QStringList words{"heron", "plover", "curlew", "dunlin", "godwit", "avocet", "bittern", "egret",
                                   "gannet", "kestrel", "lapwing", "merlin", "osprey", "puffin", "redshank",
                                   "shelduck", "skylark", "stonechat", "twite", "wagtail"};
    return words;
}

// An A4 page of 60 lines of prose in which each bird of the list turns up
// about a dozen times; `tint` colours a band so pages tell apart.
QString writeDensePdf(const QString& name, int pages, QColor tint = QColor(230, 240, 250)) {
    const QString path = scratch().filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    int word = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.fillRect(QRectF(0, 0, 595, 24), tint.darker(100 + page * 15));
        for (int line = 0; line < 60; ++line) {
            QStringList text;
            for (int i = 0; i < 12; ++i)
                text << (i % 3 == 0 ? birds().at(word++ % birds().size()) : QStringLiteral("the marsh at dawn"));
            painter.drawText(30, 40 + line * 13, text.join(u' '));
        }
    }
    return path;
}

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.setProgram(QStringLiteral("ffmpeg"));
    process.setArguments(QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    return process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// 8 s of test pattern at 25 fps, a key frame every 2 s.
QString clip(const QString& name, const QString& source) {
    const QString path = scratch().filePath(name);
    if (!QFileInfo::exists(path))
        ffmpeg({"-f", "lavfi", "-i", source + QStringLiteral("=size=640x360:rate=25:duration=8"), "-c:v", "mpeg4", "-g", "50",
                "-q:v", "4", "-pix_fmt", "yuv420p", path});
    return path;
}

ResultRow row(const QString& path, FileKind kind, SegmentKind segment, std::optional<double> loc) {
    ResultRow r;
    r.id = r.url = path;
    r.name = QFileInfo(path).fileName();
    r.folder = QFileInfo(path).path();
    r.kind = kind;
    r.segment = segment;
    r.loc = loc;
    r.modified = QFileInfo(path).lastModified().toMSecsSinceEpoch() / 1000.0;
    return r;
}

QImage await(const std::function<void(Previews::ImageReply)>& start) {
    QImage result;
    bool done = false;
    start([&](const QImage& image) {
        result = image;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result;
}

// Seconds per call of `work`, repeated for about 0.3 s.
double secondsPerCall(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    while (timer.nsecsElapsed() < 300'000'000 || calls < 3) {
        work();
        ++calls;
    }
    return double(timer.nsecsElapsed()) / 1e9 / calls;
}

void Page(benchmark::State& state) {
    static const QString path = writeDensePdf(QStringLiteral("dense.pdf"), 1);
    const double pixels = double(state.range(0));
    const QStringList words = birds().mid(0, int(state.range(1)));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) benchmark::DoNotOptimize(Previews::page(1, path, pixels, words));
    const double seconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["ms"] = seconds * 1e3;
    // The floor: open the document and draw its whole page as large.
    const double floor = secondsPerCall([&] {
        PdfDocument document(path);
        benchmark::DoNotOptimize(document.render(0, int(pixels)));
    });
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = seconds / floor;
}
BENCHMARK(Page)->ArgsProduct({{512, 1536}, {0, 1, 20}})->Unit(benchmark::kMillisecond)->UseRealTime();

void Places(benchmark::State& state) {
    static const QString path = writeDensePdf(QStringLiteral("dense.pdf"), 1);
    static const PdfDocument::TextLayout layout = *PdfDocument(path).textLayout(0);
    QStringList words = birds();
    while (words.size() < state.range(0)) words << birds().at(words.size() % birds().size()) + QString::number(words.size());
    words = words.mid(0, int(state.range(0)));
    qsizetype marks = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const QList<QRectF> found = Previews::places(words, layout);
        marks = found.size();
        benchmark::DoNotOptimize(found);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["us_per_page"] = seconds * 1e6;
    state.counters["us_per_word"] = seconds * 1e6 / double(words.size());
    state.counters["marks"] = double(marks);
    state.counters["page_chars"] = double(layout.text.size());
    // The floor: the text search alone, the same words in the same text.
    const double floor = secondsPerCall([&] {
        for (const QString& word : words) benchmark::DoNotOptimize(SearchText::matches(word, layout.text));
    });
    state.counters["floor_us_per_page"] = floor * 1e6;
    state.counters["x_floor"] = seconds / floor;
}
BENCHMARK(Places)->Arg(1)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Moments spread over the clip: some within 0.5 s after a key frame, most not.
const std::vector<double>& moments() {
    static const std::vector<double> all{0.3, 0.9, 1.4, 2.2, 2.8, 3.7, 4.4, 5.1, 5.9, 6.3, 7.5};
    return all;
}

void Frame(benchmark::State& state) {
    const QString path = clip(QStringLiteral("pattern.mp4"), QStringLiteral("testsrc"));
    const bool exact = state.range(0) == 1;
    std::size_t next = 0;
    int decoded = 0, calls = 0;
    double offBy = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        MediaReader reader(path);
        const double moment = moments()[next++ % moments().size()];
        const auto frame = exact ? reader.exactFrame(moment, 512) : Previews::frame(reader, moment, 512);
        if (!frame) {
            state.SkipWithError("no frame");
            return;
        }
        offBy = std::max(offBy, std::abs(frame->time - moment));
        decoded += reader.framesDecoded();
        ++calls;
    }
    state.SetLabel(exact ? "exact" : "within 0.5 s");
    state.counters["ms"] = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["frames_decoded"] = double(decoded) / std::max(1, calls);
    state.counters["max_off_s"] = offBy;
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(44);

void CacheHit(benchmark::State& state) {
    const QString path = writeDensePdf(QStringLiteral("hit.pdf"), 2);
    Previews previews;
    QObject context;
    ResultRow page = row(path, FileKind::pdf, SegmentKind::page, 2);
    page.terms = {QStringLiteral("heron")};
    if (await([&](Previews::ImageReply reply) { previews.load(page, 200, 2, &context, reply); }).isNull()) {
        state.SkipWithError("no first render");
        return;
    }
    // Any file access from here on would fail.
    const QString away = path + QStringLiteral(".away");
    QFile::rename(path, away);
    const int renders = previews.renders();
    int missing = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        missing += await([&](Previews::ImageReply reply) { previews.load(page, 200, 2, &context, reply); }).isNull();
    QFile::rename(away, path);
    state.counters["us"] = double(timer.nsecsElapsed()) / 1e3 / double(state.iterations());
    state.counters["renders"] = previews.renders() - renders;
    state.counters["misses"] = missing;
    const QString key = Previews::key(page, 200, 2);
    state.counters["floor_lookup_us"] = secondsPerCall([&] { benchmark::DoNotOptimize(previews.cached(key)); }) * 1e6;
}
BENCHMARK(CacheHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A small picture that tells itself apart: its colours at 8 × 8.
QImage signature(const QImage& image) {
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32).scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool sameSignature(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    int off = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            off = std::max({off, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return off <= 24;
}

std::vector<ResultRow> mixedRows() {
    std::vector<ResultRow> rows;
    std::vector<QString> pdfs, videos, pictures;
    for (int i = 0; i < 8; ++i)
        pdfs.push_back(writeDensePdf(QStringLiteral("sweep%1.pdf").arg(i), 4, QColor::fromHsv(i * 45, 160, 230)));
    videos.push_back(clip(QStringLiteral("pattern.mp4"), QStringLiteral("testsrc")));
    videos.push_back(clip(QStringLiteral("smpte.mp4"), QStringLiteral("smptebars")));
    for (int i = 0; i < 10; ++i) {
        const QString path = scratch().filePath(QStringLiteral("picture%1.png").arg(i));
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 36, 200, 220));
        QPainter(&image).fillRect(0, 0, 800, 1200, QColor::fromHsv((i * 36 + 180) % 360, 200, 120));
        image.save(path);
        pictures.push_back(path);
    }
    const QString notes = scratch().filePath(QStringLiteral("notes.txt"));
    for (int i = 0; rows.size() < 200; ++i) {
        switch (i % 5) {
        case 0:
        case 1: {  // a matched page, the words marked
            ResultRow r = row(pdfs[i % pdfs.size()], FileKind::pdf, SegmentKind::page, 1 + (i / 5) % 4);
            r.id += QStringLiteral("#%1").arg(i);
            r.terms = {birds().at(i % birds().size())};
            rows.push_back(r);
            break;
        }
        case 2: {  // a video moment
            ResultRow r = row(videos[i % videos.size()], FileKind::video, SegmentKind::frame, 0.3 + (i * 0.77 - std::floor(i * 0.77 / 7.5) * 7.5));
            r.id += QStringLiteral("#%1").arg(i);
            rows.push_back(r);
            break;
        }
        case 3:  // a picture, its thumbnail
            rows.push_back(row(pictures[i % pictures.size()], FileKind::image, SegmentKind::image, std::nullopt));
            break;
        default: {  // a passage of a document: text, nothing rendered
            ResultRow r = row(notes, FileKind::doc, SegmentKind::chunk, std::nullopt);
            r.id += QStringLiteral("#%1").arg(i);
            r.excerpt = QStringLiteral("a grey «heron» by the marsh");
            rows.push_back(r);
        }
        }
    }
    return rows;
}

struct SweepFigures {
    double longestStallMs = 0;
    // The longest row change itself: the old picture deleted, the new one
    // built from memory and shown.
    double longestSwitchMs = 0;
    // What each picture showed as it was replaced: its row and signature.
    std::vector<std::pair<int, QImage>> shown;
    // How many of them belong to another row than their own.
    int stale(const std::vector<QImage>& references) const {
        int count = 0;
        for (const auto& [index, picture] : shown) count += !sameSignature(picture, references[std::size_t(index)]);
        return count;
    }
};

// Moves the column through the rows at 60 Hz, as a host does: a new picture
// for every row, the old one deleted.
SweepFigures sweep(const std::vector<ResultRow>& rows, QWidget& host) {
    SweepFigures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = clock.nsecsElapsed();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        figures.longestStallMs = std::max(figures.longestStallMs, (now - lastBeat) / 1e6 - 1.0);
        lastBeat = now;
    });
    QPointer<PreviewPicture> shown;
    int shownIndex = -1;
    auto check = [&] {
        if (shown && !shown->image().isNull()) figures.shown.emplace_back(shownIndex, signature(shown->image()));
    };
    std::size_t next = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(16);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        check();
        QElapsedTimer switching;
        switching.start();
        delete shown;
        if (next == rows.size()) {
            ticks.stop();
            return;
        }
        shownIndex = int(next);
        shown = new PreviewPicture(rows[next++], QSize(320, 240), false, {}, &host);
        shown->show();
        figures.longestSwitchMs = std::max(figures.longestSwitchMs, switching.nsecsElapsed() / 1e6);
    });
    heartbeat.start();
    ticks.start();
    while (ticks.isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
    heartbeat.stop();
    return figures;
}

void Sweep(benchmark::State& state) {
    static const std::vector<ResultRow> rows = mixedRows();
    Previews::shared().setPassageHook([](qint64, bool, Previews::PassageReply reply) {
        reply(QStringLiteral("A long passage about a grey heron standing by the marsh at dawn."));
    });
    QWidget host;
    host.resize(340, 260);
    host.show();
    SweepFigures cold, warm;
    std::vector<QImage> references;
    for (auto _ : state) {
        Previews::shared().clear();
        Thumbnails::shared().flushMemory();
        cold = sweep(rows, host);
        // Let what the cold pass started finish, then take every row's
        // own picture, row by row, as the reference.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (references.empty())
            for (const ResultRow& r : rows) {
                PreviewPicture alone(r, QSize(320, 240), false, {}, &host);
                QElapsedTimer wait;
                wait.start();
                while (!alone.isLoaded() && wait.elapsed() < 20'000 && PreviewPicture::content(r, true) == PreviewPicture::Content::picture)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                references.push_back(signature(alone.image()));
            }
        warm = sweep(rows, host);
    }
    state.counters["cold_longest_stall_ms"] = cold.longestStallMs;
    state.counters["warm_longest_stall_ms"] = warm.longestStallMs;
    state.counters["cold_longest_switch_ms"] = cold.longestSwitchMs;
    state.counters["warm_longest_switch_ms"] = warm.longestSwitchMs;
    state.counters["warm_stall_x_frame"] = warm.longestStallMs / (1000.0 / 60);
    state.counters["cold_pictures_shown"] = double(cold.shown.size());
    state.counters["warm_pictures_shown"] = double(warm.shown.size());
    state.counters["stale_applied"] = cold.stale(references) + warm.stale(references);
    Previews::shared().setPassageHook({});
}
BENCHMARK(Sweep)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void CacheSize(benchmark::State& state) {
    const QString path = writeDensePdf(QStringLiteral("many.pdf"), 10);
    const std::vector<double> sides{40, 80, 128, 200, 300, 384, 512, 640};
    int entries = 0;
    qint64 bytes = 0, largest = 0;
    int most = 0;
    for (auto _ : state) {
        Previews previews;
        QObject context;
        int answered = 0, asked = 0;
        for (int i = 0; asked < 2000; ++i) {
            ResultRow r = row(path, FileKind::pdf, SegmentKind::page, 1 + i % 10);
            r.id += QStringLiteral("#%1").arg(i / 80);  // distinct keys for every render
            r.terms = {birds().at(i % birds().size())};
            previews.load(r, sides[std::size_t(i) % sides.size()], 1 + (i / 8) % 2, &context, [&](const QImage&) {
                ++answered;
                most = std::max(most, previews.cachedCount());
                largest = std::max(largest, previews.cachedBytes());
            });
            ++asked;
            // Keep a few renders queued, not two thousand.
            while (asked - answered > 8) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        while (answered < asked) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        entries = previews.cachedCount();
        bytes = previews.cachedBytes();
        state.counters["renders"] = previews.renders();
    }
    state.counters["entries"] = entries;
    state.counters["most_entries"] = most;
    state.counters["MiB"] = double(bytes) / (1 << 20);
    state.counters["most_MiB"] = double(largest) / (1 << 20);
    state.counters["x_count_limit"] = double(most) / Previews::countLimit;
    state.counters["x_cost_limit"] = double(largest) / double(Previews::costLimit);
}
BENCHMARK(CacheSize)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
