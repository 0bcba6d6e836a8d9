// Cost of parsing typed queries as the search panel does on every keystroke:
// 10,000 typical queries (plain words, field tokens, date words, kind words,
// folders, quoted phrases) per run, reported as time per query; and the cost
// per tag of a query made of thousands of tags, at two sizes.
#include "Platform/Calendar.h"
#include "search/QueryParser.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QStringList>

namespace {

QStringList typicalQueries(int count) {
    const QStringList shapes{
        "tiger",
        "beach photos",
        "invoice last week",
        "funny videos #fun",
        "tax return 2024",
        "notes in downloads",
        "name:\"tax return\" final",
        "color:blue cars",
        "from:twitter.com memes",
        "report -draft",
        "screenshots yesterday",
        "\"annual report\"",
        "kind:pdf contract",
        "photos in ~/Pictures/trips",
        "receipts from last month",
        "find duplicates",
        "open Calculator",
        "code: parse json",
        "meeting notes this week tag:work",
        "downloaded from Mail invoice pdf",
    };
    QStringList queries;
    queries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Vary the words so no two neighbouring queries are identical.
        queries << shapes[i % shapes.size()] + (i % 3 == 0 ? QString() : QStringLiteral(" w%1").arg(i % 97));
    }
    return queries;
}

void BM_ParseTypicalQueries(benchmark::State& state) {
    const QStringList queries = typicalQueries(10000);
    const Calendar calendar(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    const double now = double(QDateTime(QDate(2026, 3, 15), QTime(10, 0)).toSecsSinceEpoch());
    size_t pills = 0;
    for (auto _ : state) {
        for (const QString& query : queries) {
            const ParsedQuery parsed = QueryParser::parse(query, now, calendar);
            pills += size_t(parsed.pills.size());
            benchmark::DoNotOptimize(parsed);
        }
    }
    const double parsed = double(state.iterations()) * double(queries.size());
    // Seconds per query, printed with its SI prefix ("28.7us").
    state.counters["time_per_query"] =
        benchmark::Counter(parsed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pills_per_query"] = double(pills) / parsed;
}

BENCHMARK(BM_ParseTypicalQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A query made of nothing but tags ("#a #b ... "), as a paste or a runaway
// key repeat makes it: the cost per tag must not grow with the number of
// tags. Run at two sizes; time_per_tag at the larger over the smaller is
// the growth ratio (1 for linear work, 8 for quadratic work over 8 times the
// tags).
void BM_ParseManyTags(benchmark::State& state) {
    const int count = int(state.range(0));
    QString query;
    for (int i = 0; i < count; ++i) query += QStringLiteral("#t%1 ").arg(i % 997);
    const Calendar calendar(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    const double now = double(QDateTime(QDate(2026, 3, 15), QTime(10, 0)).toSecsSinceEpoch());
    for (auto _ : state) {
        const ParsedQuery parsed = QueryParser::parse(query, now, calendar);
        if (parsed.pills.size() != count) state.SkipWithError("not every tag was taken");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["time_per_tag"] = benchmark::Counter(double(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ParseManyTags)->Arg(4'000)->Arg(32'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
