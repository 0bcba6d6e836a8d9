// The data pills over a large recognition result: 50 KiB of text shaped like
// recognised lines (words, numbers, a few colour codes and links spread
// through it, the code keyword near the end), built into pills once per
// recognition run. Reports the time per call and per kilobyte; the joined
// text is built and each of the four patterns matched once per call.
#include "previews/DataPillDetector.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

QList<RecognizedTextBlock> recognisedLines(int bytes) {
    static const char* words[] = {"harbour", "minutes", "ferry",  "timetable", "pier", "lamp",  "repair", "lease",
                                  "holders", "north",   "shed",   "plan",      "the",  "and",   "of",     "Invoice",
                                  "Total",   "12.50",   "2026",   "No.",       "Ref",  "order", "€",      "—"};
    QRandomGenerator random(17);
    QList<RecognizedTextBlock> lines;
    int size = 0, n = 0;
    while (size < bytes) {
        QStringList line;
        const int count = 4 + int(random.bounded(8));
        for (int i = 0; i < count; ++i) line << QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        if (n % 97 == 5) line << QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0'));
        if (n % 131 == 7) line << QStringLiteral("https://example%1.org/path/%2").arg(n).arg(random.bounded(1000));
        if (n % 211 == 9) line << QStringLiteral("1Z999AA1012345678%1").arg(n % 10);
        const QString text = line.join(QLatin1Char(' '));
        size += int(text.toUtf8().size()) + 1;
        lines.push_back({QString::number(n), text, QRectF(0, 1 - (n % 50) / 50.0, 0.8, 0.02), 0.9f});
        ++n;
    }
    lines.back().text += QStringLiteral(" verification code 482913");
    return lines;
}

void BM_PillsFromRecognisedText(benchmark::State& state) {
    const auto lines = recognisedLines(int(state.range(0)) * 1024);
    DataPillDetector::Actions actions;
    actions.copy = [](const QString&, const QString&) {};
    actions.open = [](const QUrl&) {};
    qsizetype pills = 0;
    for (auto _ : state) {
        const auto found = DataPillDetector::pills(lines, actions);
        pills = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["pills"] = double(pills);
    state.counters["lines"] = double(lines.size());
    state.counters["seconds_per_KiB"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_PillsFromRecognisedText)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
