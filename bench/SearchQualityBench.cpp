// Search quality on the described documents (tests/search/data/
// described-documents.json): the mean reciprocal rank of the meant document
// by kind of query (words, misspellings, descriptions), weaker matches
// counted, and how many of the unrelated queries meet results or guesses, as
// counters. One run is the figure; the encoder is deterministic. The program
// measured is this build's furrow, or the one named by
// TALLOWMERE_QUALITY_FURROW (figures of another build to compare with).
// The quality test (tests/search/SearchQualityTest.cpp) holds the recorded
// figures.
#include "../tests/search/SearchQuality.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SearchQuality(benchmark::State& state)
{
    const QString furrow = qEnvironmentVariableIsSet("TALLOWMERE_QUALITY_FURROW")
        ? qEnvironmentVariable("TALLOWMERE_QUALITY_FURROW")
        : QStringLiteral(FURROW_PATH);
    SearchQuality quality;
    for (auto _ : state) {
        quality = SearchQuality::measure(furrow, QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json"));
    }
    if (!quality.problem.isEmpty()) {
        state.SkipWithError(quality.problem.toStdString().c_str());
        return;
    }
    for (const auto& [kind, value] : quality.reciprocalRank)
        state.counters["mrr_" + kind.toStdString()] = value;
    state.counters["unrelated"] = quality.unrelated;
    state.counters["unrelated_with_results"] = quality.unrelatedWithResults;
    state.counters["unrelated_with_guesses_only"] = quality.unrelatedWithGuessesOnly;
}
BENCHMARK(BM_SearchQuality)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
