// The visual tools' heavy steps on this machine: the compare's decode and
// difference of two large files (photos, PNGs, 4K H.264 and HEVC frames), the contact sheet's build, and a 500-page
// split with its progress updates. Each reports its time per item against
// the floor of copying the same bitmap bytes (memcpy) where one applies,
// and the growth of the process's resident high-water mark (VmHWM).
// Fixtures are written once into a private temporary folder.
#include "../tests/documents/PdfFixtures.h"
#include "documents/PDFManipulator.h"
#include "duplicates/MediaDiffModel.h"
#include "tools/PDFContactSheetExporter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Gives the first number after the field's name, in the kernel's kB (1024 bytes): strtol skips the
// blanks before the digits and stops at the unit. The result is -1 when the file cannot be read or
// holds no such field.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole name match, so a field whose name merely begins with this one is
    // passed over.
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}
// Writing 5 lowers VmHWM to the present resident size; otherwise the peak of an earlier benchmark
// in the same process would stand. The temporary stream closes within the statement, so the reset
// is done on return.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Made on first use and shared by the benchmarks, so a fixture lasts until the process exits and
// the folder is removed.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A picture with detail (so encoders cannot shrink it to nothing).
QImage pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The mask wraps each channel into 0 to 255. With x 40, y 10 and seed 1: red is 281 & 255
        // = 25, green 31, blue (40 ^ 10) + 1 = 35.
        for (int x = 0; x < width; ++x) line[x] = qRgb((x * 7 + seed) & 255, (y * 3 + seed) & 255, ((x ^ y) + seed) & 255);
    }
    return image;
}

// The name alone identifies a fixture: a second call with the same name but another size or seed
// gets the first picture back.
QString fixture(const QString& name, int width, int height, int seed) {
    const QString path = scratch().filePath(name);
    // With no format given, Qt picks the encoder from the name's suffix.
    if (!QFile::exists(path)) pattern(width, height, seed).save(path, nullptr, 90);
    return path;
}

// The floor: copying the decoded bitmaps' bytes once.
double memcpyFloorSeconds(qsizetype bytes) {
    const auto count = static_cast<size_t>(bytes);
    // Both buffers are filled before the clock starts, so the page faults of first touching them
    // stay out of the floor.
    std::vector<char> from(count, 1);
    std::vector<char> to(count);
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), size_t(bytes));
    // Nothing reads the copy, so without this the compiler could drop the memcpy.
    benchmark::DoNotOptimize(to.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void compare(benchmark::State& state, const QString& a, const QString& b) {
    resetPeak();
    const long before = statusKiB("VmRSS");
    MediaDiffModel::ComparisonOutcome outcome;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        outcome = MediaDiffModel::compare(a, b, &MediaDiffModel::decode);
        benchmark::DoNotOptimize(outcome.diff);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The floor: copying the three shown bitmaps (both pictures and the difference) once.
    const qsizetype shownBytes = outcome.imageA ? outcome.imageA->sizeInBytes() * 3 : 0;
    const double floor = memcpyFloorSeconds(std::max<qsizetype>(shownBytes, 1));
    const double perCompare = seconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["peak_growth_MiB"] = double(statusKiB("VmHWM") - before) / 1024;
    state.counters["seconds_per_compare"] = perCompare;
    state.counters["ratio_to_memcpy"] = perCompare / floor;
}

void BM_Compare24MPJpegs(benchmark::State& state) {
    // Seeds one apart shift every channel by one (255 wraps to 0), so the patterns differ at each
    // pixel before encoding. The fixtures are arguments, hence written before compare resets the
    // peak or starts its clock.
    compare(state, fixture(QStringLiteral("a24.jpg"), 6000, 4000, 1), fixture(QStringLiteral("b24.jpg"), 6000, 4000, 2));
}
void BM_Compare8000PNGs(benchmark::State& state) {
    compare(state, fixture(QStringLiteral("a8k.png"), 8000, 8000, 3), fixture(QStringLiteral("b8k.png"), 8000, 8000, 4));
}

// A one-second 4K clip in `codec`, written once with ffmpeg; empty when it
// cannot be made (no ffmpeg or no such encoder).
QString video(const QString& name, const QString& codec) {
    const QString path = scratch().filePath(name);
    // Ten frames, at 10 a second; the fixed pixel format gives both codecs the same chroma layout.
    if (!QFile::exists(path))
        PdfFixtures::run(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("testsrc2=size=3840x2160:rate=10"), QStringLiteral("-t"),
                          QStringLiteral("1"), QStringLiteral("-c:v"), codec, QStringLiteral("-pix_fmt"),
                          QStringLiteral("yuv420p"), path});
    return QFile::exists(path) ? path : QString();
}

void BM_Compare4KH264AndHEVC(benchmark::State& state) {
    // Both clips encode the same generated frames, so what differs between them comes from the
    // encoders.
    const QString h264 = video(QStringLiteral("a4k.mp4"), QStringLiteral("libx264"));
    const QString hevc = video(QStringLiteral("b4k.mp4"), QStringLiteral("libx265"));
    if (h264.isEmpty() || hevc.isEmpty()) {
        state.SkipWithError("ffmpeg with libx264 and libx265 is needed for the 4K clips");
        return;
    }
    compare(state, h264, hevc);
}

// 600 rows, half of them pictures read during the build (no cache).
void BM_ContactSheet600Rows(benchmark::State& state) {
    const QString photo = fixture(QStringLiteral("photo12.jpg"), 4000, 3000, 5);
    std::vector<ResultRow> rows;
    for (int index = 0; index < 600; ++index) {
        // Odd rows, 300 of them, all name the one photo; even rows get a text path each.
        ResultRow row = index % 2 ? ResultRow::fromFile(photo, FileKind::image)
                                  : ResultRow::fromFile(scratch().filePath(QStringLiteral("n%1.txt").arg(index)), FileKind::doc);
        // Picture rows share a path, so the index gives each row an id of its own, 0 to 599.
        row.id = QString::number(index);
        rows.push_back(row);
    }
    // Reset only after the photo and the rows exist, so the memory spent drawing the fixture does
    // not count as the sheet's peak.
    resetPeak();
    const long before = statusKiB("VmRSS");
    const QString out = scratch().filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : state) {
        const QString failure = PDFContactSheetExporter::write(out, QStringLiteral("Bench"), QString(), rows, {});
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
    state.counters["peak_growth_MiB"] = double(statusKiB("VmHWM") - before) / 1024;
    // The rate divides rows by elapsed seconds and the inversion turns that into seconds per row:
    // 600 rows in 3 s are 200 a second, shown as 0.005.
    state.counters["seconds_per_row"] = benchmark::Counter(double(state.iterations()) * 600,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Split500Pages(benchmark::State& state) {
    const QString source = PdfFixtures::write(scratch().filePath(QStringLiteral("long.pdf")), 500);
    int updates = 0;
    for (auto _ : state) {
        // Deleting the previous run's pages is not part of the split, so the clock stands still
        // meanwhile. The count restarts too, so the counter reports the last run and not a sum.
        state.PauseTiming();
        QDir(scratch().filePath(QStringLiteral("split"))).removeRecursively();
        updates = 0;
        state.ResumeTiming();
        // The get() at the end waits for the split to finish, so the whole job is timed and the
        // count is complete when read.
        const QStringList files = PDFManipulator::splitAllPagesAsync(source, scratch().filePath(QStringLiteral("split")),
                                                                     [&updates](int, int) { ++updates; })
                                      .get();
        benchmark::DoNotOptimize(files.size());
    }
    state.counters["progress_updates"] = updates;
    state.counters["seconds_per_page"] = benchmark::Counter(double(state.iterations()) * 500,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Compare24MPJpegs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Compare8000PNGs)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Compare4KH264AndHEVC)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ContactSheet600Rows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// Real time, because processor time of the calling thread would miss work done while it waits in
// get().
BENCHMARK(BM_Split500Pages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, whose constructor picks the display platform; it
    // replaces a value already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Qt has by now taken its own options out of argc and argv, and the benchmark library parses
    // what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
