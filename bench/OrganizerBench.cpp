// Organizer execution: the cost per move of a whole run (fingerprint check,
// folder, no-replace move, journal rewrite) and, on its own, the cost of
// rewriting the journal once it holds n moves.
#include "Platform/NotificationCenter.h"
#include "index/SafeSpecManager.h"
#include "organize/SmartOrganizerEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Platform/WriteReplacing.h"

static void BM_ExecuteMoves(benchmark::State& state) {
    const int moves = int(state.range(0));
    NotificationCenter center;
    QTemporaryDir scratch, support;
    SafeSpecManager safeSpec(SafeSpecManager::systemClock, center);
    safeSpec.setCustomScratchDirectory(scratch.path());
    SmartOrganizerEngine engine(support.path(), safeSpec, center);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        OrganizerPlan plan;
        plan.rootDirectory = root.path();
        for (int i = 0; i < moves; ++i) {
            const QString name = QStringLiteral("file%1.txt").arg(i);
            QFile file(root.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write("x");
            file.close();
            OrganizerAction action;
            action.sourceURL = root.filePath(name);
            action.targetURL = root.filePath(QStringLiteral("Docs/") + name);
            action.folderName = QStringLiteral("Docs");
            action.sourceFingerprint = OrganizerFileFingerprint::capture(action.sourceURL);
            plan.actions.append(action);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.execute(plan));
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        double(moves) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ExecuteMoves)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One journal rewrite when the journal already holds n moves.
static void BM_JournalRewrite(benchmark::State& state) {
    QTemporaryDir folder;
    OrganizerJournalEntry entry;
    entry.rootDirectoryPath = folder.path();
    for (int i = 0; i < state.range(0); ++i)
        entry.movedPairs.append({folder.filePath(QStringLiteral("file%1.txt").arg(i)),
                                 folder.filePath(QStringLiteral("Docs/file%1.txt").arg(i)),
                                 OrganizerFileFingerprint{1, quint64(i), 1, 2, 3}, {}});
    const QString path = folder.filePath(OrganizerJournalEntry::fileName(entry.id));
    for (auto _ : state)
        writeReplacing(entry.encode(), path, 0644, true);
}
BENCHMARK(BM_JournalRewrite)->Arg(1)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
