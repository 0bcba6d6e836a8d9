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

// A vocabulary of 4,096 made-up words of three syllables, so that a word
// names about as many files as a real word of a real collection does.
const QStringList& vocabulary()
{
    static const QStringList words = [] {
        const char* const syllables[] = {"ka", "ro", "mi", "tel", "san", "vor", "lu", "pen",
                                         "dri", "mos", "ta", "quin", "bel", "no", "shar", "fi"};
        QStringList all;
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                for (int c = 0; c < 16; ++c)
                    all.append(QLatin1String(syllables[a]) + QLatin1String(syllables[b]) + QLatin1String(syllables[c]));
        return all;
    }();
    return words;
}

int fileCount() { return qEnvironmentVariableIntValue("PANEL_BENCH_FILES") > 0 ? qEnvironmentVariableIntValue("PANEL_BENCH_FILES") : 100'000; }

// An index of `files` text files, one segment each, that exist on disk.
void buildIndex(const QString& folder, int files)
{
    QDir().mkpath(folder + QStringLiteral("/docs"));
    std::mt19937 generator(3);
    auto store = std::make_shared<IndexStore>(folder, IndexStore::mainFile);
    store->db().transaction([&] {
        for (int i = 0; i < files; ++i) {
            const QStringList& words = vocabulary();
            const QString path = folder + QStringLiteral("/docs/%1_%2.txt").arg(words[i % words.size()]).arg(i);
            QFile(path).open(QIODevice::WriteOnly);
            const auto id = store->insert(Candidate{path, FileKind::doc, 1000, double(1'600'000'000 + i), 0, 0});
            store->addSegment(id, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt,
                              QStringLiteral("%1 %2 notes").arg(words[(i * 7 + 1) % words.size()],
                                                                 words[(i * 13 + 5) % words.size()]),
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
        const QString word = vocabulary()[(query++ * 97) % vocabulary().size()];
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
    // The engine's own word search for the same texts, without the panel.
    std::vector<double> engineOnly;
    for (int i = 0; i < 40; ++i) {
        const QString word = vocabulary()[(i * 97) % vocabulary().size()];
        bool answered = false;
        QElapsedTimer timer;
        timer.start();
        engine.searchResult(word.left(3), std::nullopt, true, std::nullopt, QueryFilters(), 40, false, false, {},
                            [&](Engine::SearchResult) { answered = true; });
        pump([&] { return answered; });
        engineOnly.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["engine_word_search_p50_ms"] = percentile(engineOnly, 0.5);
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
