// The search panel's latency over a 100,000-file index: from a keystroke (the
// field's text changing) to the first word rows on the panel, and to the
// final rows, which must never come before the 120 ms hold. Drives the real
// controller over the real engine (no query encoder, so the final search runs
// by words), on the main thread's event loop.
#include "engine/Engine.h"
#include "index/IndexStore.h"
#include "panel/EnginePanelAdapter.h"
#include "panel/SearchPanelController.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <random>

namespace {

const char* const words[] = {"harbour", "invoice", "budget", "meeting", "garden", "mountain", "receipt", "contract",
                             "river", "engine", "window", "letter", "summer", "winter", "station", "ticket"};

int fileCount() { return qEnvironmentVariableIntValue("PANEL_BENCH_FILES") > 0 ? qEnvironmentVariableIntValue("PANEL_BENCH_FILES") : 100'000; }

// An index of `files` text files, one segment each, that exist on disk.
void buildIndex(const QString& folder, int files)
{
    QDir().mkpath(folder + QStringLiteral("/docs"));
    std::mt19937 generator(3);
    auto store = std::make_shared<IndexStore>(folder, IndexStore::mainFile);
    store->db().transaction([&] {
        for (int i = 0; i < files; ++i) {
            const QString path =
                folder + QStringLiteral("/docs/%1_%2.txt").arg(QLatin1String(words[i % 16])).arg(i);
            QFile(path).open(QIODevice::WriteOnly);
            const auto id = store->insert(Candidate{path, FileKind::doc, 1000, double(1'600'000'000 + i), 0, 0});
            store->addSegment(id, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt,
                              QStringLiteral("%1 %2 notes").arg(QLatin1String(words[(i * 7) % 16]),
                                                                 QLatin1String(words[(i * 3) % 16])),
                              std::nullopt);
            store->finish(id, QStringLiteral("done"), std::nullopt, {});
        }
    });
}

template <typename Predicate>
bool pump(Predicate done, double seconds = 10)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

void KeystrokeToRows(benchmark::State& state)
{
    QTemporaryDir folder;
    const int files = fileCount();
    buildIndex(folder.path(), files);
    EngineSettings settings;
    settings.indexDirectory = folder.path();
    settings.roots = {folder.path()};
    EngineHost engineHost;
    engineHost.log = [](const QString&) {};
    Engine engine(settings, std::nullopt, std::nullopt, {}, engineHost);
    EnginePanelAdapter adapter(engine);
    PanelHost host;
    host.roots = [&] { return QStringList{folder.path()}; };
    SearchPanelController panel(adapter, host);

    bool wordRows = false, finalRows = false;
    QObject::connect(&panel, &SearchPanelController::resultsChanged, [&] {
        if (panel.phase() == SearchPhase::words && !panel.results().ranked.empty()) wordRows = true;
    });
    panel.onFinalResults = [&] { finalRows = true; };

    // Warm the searchers once.
    panel.setQuery(QStringLiteral("warm"));
    pump([&] { return finalRows; });

    std::vector<double> toWords, toFinal;
    int query = 0;
    for (auto _ : state) {
        // A word, typed as its first three letters and then whole, like a user.
        const QString word = QLatin1String(words[query++ % 16]);
        for (const QString& text : {word.left(3), word}) {
            wordRows = finalRows = false;
            QElapsedTimer timer;
            timer.start();
            panel.setQuery(text + QStringLiteral(" "));  // the pipeline trims; each text differs from the last
            pump([&] { return wordRows || finalRows; });
            if (wordRows) toWords.push_back(double(timer.nsecsElapsed()) / 1e6);
            pump([&] { return finalRows; });
            toFinal.push_back(double(timer.nsecsElapsed()) / 1e6);
            panel.setQuery(QString());
        }
    }
    state.counters["files"] = files;
    state.counters["first_word_rows_p50_ms"] = percentile(toWords, 0.5);
    state.counters["first_word_rows_p95_ms"] = percentile(toWords, 0.95);
    state.counters["final_rows_p50_ms"] = percentile(toFinal, 0.5);
    state.counters["final_rows_min_ms"] = percentile(toFinal, 0);
    state.counters["final_before_hold"] =
        double(std::count_if(toFinal.begin(), toFinal.end(), [](double ms) { return ms < 120.0; }));
    state.counters["word_rows_seen"] = double(toWords.size());
    state.counters["keystrokes"] = double(toFinal.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("KeystrokeToRows", KeystrokeToRows)
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
