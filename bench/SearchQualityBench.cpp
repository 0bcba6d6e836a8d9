// Search quality as a person meets it, on three described sets: the small set
// of everyday documents (tests/search/data/described-documents.json), the
// personal library (everyday-library.json, written by everyday-library.py)
// and the photo library (photo-library.json, written by photo-library.py:
// photos from installed Debian packages, found by what they show).
// Counters: the mean reciprocal rank of the meant file by kind of query
// (words, misspellings, descriptions, pictures by their colour; weaker
// matches counted), how many of the unrelated queries meet results or
// guesses, and for the two libraries each
// half's MRR@10 by kind and its count of empty answers, side by side ("tune_"
// the tuning half, "held_" the held-out half; the rule of the halves is in
// tests/search/SearchQuality.h). Weights and thresholds are chosen on the
// tuning half alone; the held-out half says whether they carry over. One run
// is the figure; the encoder is deterministic. The program measured is this
// build's furrow, or the one named by TALLOWMERE_QUALITY_FURROW (figures of
// another build to compare with). The quality tests (tests/search/
// SearchQualityTest.cpp) hold the recorded figures.
#include "../tests/search/SearchQuality.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <initializer_list>

namespace {

QString furrow()
{
    return qEnvironmentVariableIsSet("TALLOWMERE_QUALITY_FURROW") ? qEnvironmentVariable("TALLOWMERE_QUALITY_FURROW")
                                                                   : QStringLiteral(FURROW_PATH);
}

void report(benchmark::State& state, const SearchQuality& quality)
{
    for (const auto& [kind, value] : quality.reciprocalRank)
        state.counters["mrr_" + kind.toStdString()] = value;
    state.counters["unrelated"] = quality.unrelated;
    state.counters["unrelated_with_results"] = quality.unrelatedWithResults;
    state.counters["unrelated_with_guesses_only"] = quality.unrelatedWithGuessesOnly;
}

void BM_SearchQuality(benchmark::State& state)
{
    SearchQuality quality;
    for (auto _ : state)
        quality = SearchQuality::measure(furrow(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json"));
    if (!quality.problem.isEmpty())
        return state.SkipWithError(quality.problem.toStdString().c_str());
    report(state, quality);
}
BENCHMARK(BM_SearchQuality)->Iterations(1)->Unit(benchmark::kSecond);

// Each half's MRR@10 for the kinds, as a table and as "tune_"/"held_"
// counters, then the empty pages of each half.
void reportHalves(benchmark::State& state, const SearchQuality& quality, std::initializer_list<const char*> kinds)
{
    std::printf("%-13s %8s %8s   (MRR@10; queries)\n", "", "tuning", "held-out");
    const auto halfNamed = [&](const char* name) -> const SearchQuality::Half& {
        static const SearchQuality::Half none;
        const auto found = quality.halves.find(QString::fromLatin1(name));
        return found == quality.halves.end() ? none : found->second;
    };
    const SearchQuality::Half& tuning = halfNamed("tuning");
    const SearchQuality::Half& heldOut = halfNamed("held-out");
    for (const char* kind : kinds) {
        const QString key = QString::fromLatin1(kind);
        const auto figure = [&](const SearchQuality::Half& half) {
            const auto found = half.reciprocalRankAt10.find(key);
            return found == half.reciprocalRankAt10.end() ? 0.0 : found->second;
        };
        std::printf("%-13s %8.3f %8.3f   (%d; %d)\n", kind, figure(tuning), figure(heldOut),
                    tuning.queries.contains(key) ? tuning.queries.at(key) : 0,
                    heldOut.queries.contains(key) ? heldOut.queries.at(key) : 0);
        state.counters[std::string("tune_") + kind] = figure(tuning);
        state.counters[std::string("held_") + kind] = figure(heldOut);
    }
    std::printf("%-13s %8d %8d\n", "empty pages", tuning.emptyAnswers, heldOut.emptyAnswers);
    for (const auto* half : {&tuning, &heldOut})
        for (const QString& query : half->emptyQueries)
            std::printf("  empty: %s\n", query.toUtf8().constData());
    std::fflush(stdout);
    state.counters["tune_empty"] = tuning.emptyAnswers;
    state.counters["held_empty"] = heldOut.emptyAnswers;
}

void BM_EverydayLibrary(benchmark::State& state)
{
    SearchQuality quality;
    for (auto _ : state)
        quality = SearchQuality::measure(furrow(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/everyday-library.json"));
    if (!quality.problem.isEmpty())
        return state.SkipWithError(quality.problem.toStdString().c_str());
    report(state, quality);
    reportHalves(state, quality, {"words", "misspelling", "description", "picture"});
}
BENCHMARK(BM_EverydayLibrary)->Iterations(1)->Unit(benchmark::kSecond);

// The photos of animals, objects, landmarks and scenes, found by what they
// show (no words of their own: their names are a camera's). What the index
// knows of a photo comes from the picture models, so these figures are
// theirs.
void BM_PhotoLibrary(benchmark::State& state)
{
    SearchQuality quality;
    for (auto _ : state)
        quality = SearchQuality::measure(furrow(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/photo-library.json"));
    if (!quality.problem.isEmpty())
        return state.SkipWithError(quality.problem.toStdString().c_str());
    report(state, quality);
    reportHalves(state, quality, {"picture"});
}
BENCHMARK(BM_PhotoLibrary)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
