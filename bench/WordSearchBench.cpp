// The word phase of a search against its floor on the same index.
//
// The index holds real text: documents cut from the copyright and licence
// texts under /usr/share/doc (contiguous runs of 60 to 400 words, so word
// frequencies are those of real prose), each with its name row, written
// through the index store. Default 5,000 files; WORD_BENCH_FILES=100000 for
// the large size. WORD_BENCH_DIR=<folder> keeps the index there and reuses
// it on the next run with the same size (for profiling).
//
// Measured per query (typed, the last word as a prefix):
//   floor      the bare FTS5 ranking: MATCH ... ORDER BY bm25 LIMIT 20
//   words      Searcher::search on words alone: the word phase with its
//              coverage measurement, the name sweep, the fuzzy pass and the
//              assembly of the hits
//   whole_row  the first page of the former word statement (every column and
//              excerpt computed for each match before the bm25 sort), for
//              comparison with what the word phase replaced
// Printed: p50 and p95 in ms of each, and words/floor at p50 and at p95.
//
// KeywordSearchUnderReloads: the same queries on one serial queue with a
// reload of the file maps queued before each (while indexing, the engine
// reloads them every 2 s): a query's time counts the reload before it. Read
// in line (reloadFileMetadata) and aside (reloadFileMetadataAside, the
// engine's way for its keyword searchers), against the queries alone.
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "indexing/Candidate.h"
#include "search/FileNameMatch.h"
#include "search/Searcher.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

QStringList corpusWords()
{
    QStringList words;
    QStringList sources;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("copyright")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next());
    QDirIterator licences(QStringLiteral("/usr/share/common-licenses"), QDir::Files);
    while (licences.hasNext())
        sources.append(licences.next());
    for (const QString& path : sources) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        words.append(QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                              Qt::SkipEmptyParts));
    }
    return words;
}

struct RealTextIndex {
    QTemporaryDir scratch;
    QString folder;
    std::shared_ptr<IndexStore> store;
    std::unique_ptr<Searcher> searcher;
    int files = 0;

    RealTextIndex()
    {
        files = qEnvironmentVariableIntValue("WORD_BENCH_FILES");
        if (files <= 0)
            files = 5000;
        folder = scratch.path();
        if (const QString kept = qEnvironmentVariable("WORD_BENCH_DIR"); !kept.isEmpty()) {
            folder = kept + QStringLiteral("/%1").arg(files);
            if (QFile::exists(folder + u'/' + IndexStore::mainFile)) {
                store = std::make_shared<IndexStore>(folder, IndexStore::mainFile);
                searcher = std::make_unique<Searcher>(store, false);
                return;
            }
            QDir().mkpath(folder);
        }
        const QStringList words = corpusWords();
        if (words.size() < 1000)
            qFatal("too little text under /usr/share/doc");
        store = std::make_shared<IndexStore>(folder, IndexStore::mainFile);
        std::mt19937 generator(17);
        std::uniform_int_distribution<qsizetype> start(0, words.size() - 401);
        std::uniform_int_distribution<int> length(60, 400);
        store->db().transaction([&] {
            for (int i = 0; i < files; ++i) {
                const qsizetype first = start(generator);
                const QStringList text = words.mid(first, length(generator));
                QString name = text.mid(0, 3).join(u'_');
                name.replace(u'/', u'_');
                const auto id = store->insert(Candidate{folder + QStringLiteral("/docs/%1-%2.txt").arg(name).arg(i),
                                                        FileKind::doc, 1000, double(1'600'000'000 + i), 0, 0});
                store->addSegment(id, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt,
                                  text.join(u' '), std::nullopt);
                store->finish(id, QStringLiteral("done"), std::nullopt, {});
            }
        });
        searcher = std::make_unique<Searcher>(store, false);
    }
};

RealTextIndex& realTextIndex()
{
    static RealTextIndex index;
    return index;
}

const char* const queries[] = {"license",          "copyright holder", "warranty",        "general public lic",
                               "permission notice", "software distrib", "debian packaging", "redistribution binary",
                               "modify",           "author",           "merchantability", "source code availab",
                               "free software foundation", "liability",  "contributors",   "documentation"};

struct Quantiles {
    double p50 = 0, p95 = 0;
};

Quantiles quantiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))]; };
    return {at(0.50), at(0.95)};
}

void WordPhaseAgainstFloor(benchmark::State& state)
{
    RealTextIndex& index = realTextIndex();
    Database& db = index.store->db();
    std::vector<double> floor, words, wholeRow;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const char* query : queries) {
            const QString match = *Searcher::ftsQuery(QString::fromUtf8(query), true);
            auto start = Clock::now();
            std::vector<std::int64_t> top;
            db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts) LIMIT 20"),
                     {SQLValue(match)}, [&](Statement& row) { top.push_back(row.int64(0)); });
            floor.push_back(milliseconds(Clock::now() - start));
            benchmark::DoNotOptimize(top.data());

            start = Clock::now();
            const auto found = index.searcher->search(QString::fromUtf8(query), std::nullopt, std::nullopt,
                                                      std::nullopt, 60, 2.0, std::nullopt, true);
            words.push_back(milliseconds(Clock::now() - start));
            hits += found.size();
            if (qEnvironmentVariableIsSet("WORD_BENCH_VERBOSE"))
                fprintf(stderr, "%-26s floor %8.1f ms  words %8.1f ms  %zu hits\n", query, floor.back(),
                        words.back(), found.size());

            start = Clock::now();
            int rows = 0;
            db.query(QStringLiteral("SELECT s.file, s.id, snippet(fts, 1, '«', '»', '…', 12), fts.original, s.kind, "
                                    "fts.body FROM fts JOIN segments s ON s.id = fts.rowid WHERE fts MATCH ? "
                                    "ORDER BY bm25(fts, 3.0, 1.0) LIMIT 1000 OFFSET 0"),
                     {SQLValue(match)}, [&](Statement&) { ++rows; });
            wholeRow.push_back(milliseconds(Clock::now() - start));
            benchmark::DoNotOptimize(rows);
        }
    }
    const Quantiles f = quantiles(floor), w = quantiles(words), o = quantiles(wholeRow);
    state.counters["files"] = index.files;
    state.counters["floor_p50_ms"] = f.p50;
    state.counters["floor_p95_ms"] = f.p95;
    state.counters["words_p50_ms"] = w.p50;
    state.counters["words_p95_ms"] = w.p95;
    state.counters["whole_row_p50_ms"] = o.p50;
    state.counters["whole_row_p95_ms"] = o.p95;
    state.counters["p50_ratio"] = w.p50 / f.p50;
    state.counters["p95_ratio"] = w.p95 / f.p95;
    state.counters["hits_per_query"] = double(hits) / double(state.iterations() * std::size(queries));
}
BENCHMARK(WordPhaseAgainstFloor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void KeywordSearchUnderReloads(benchmark::State& state)
{
    RealTextIndex& index = realTextIndex();
    Searcher& searcher = *index.searcher;
    std::vector<double> alone, inLine, aside;
    double reload = 0;
    int reloads = 0;
    const auto search = [&](const char* query) {
        const auto found = searcher.search(QString::fromUtf8(query), std::nullopt, std::nullopt, std::nullopt, 60,
                                           2.0, std::nullopt, true);
        benchmark::DoNotOptimize(found.data());
    };
    for (auto _ : state) {
        for (const char* query : queries) {
            auto start = Clock::now();
            search(query);
            alone.push_back(milliseconds(Clock::now() - start));

            start = Clock::now();
            searcher.reloadFileMetadata();
            reload += milliseconds(Clock::now() - start);
            ++reloads;
            search(query);
            inLine.push_back(milliseconds(Clock::now() - start));

            start = Clock::now();
            searcher.reloadFileMetadataAside();
            search(query);
            aside.push_back(milliseconds(Clock::now() - start));
        }
    }
    searcher.reloadFileMetadata();
    const Quantiles a = quantiles(alone), l = quantiles(inLine), s = quantiles(aside);
    state.counters["files"] = index.files;
    state.counters["reload_ms"] = reload / std::max(1, reloads);
    state.counters["alone_p95_ms"] = a.p95;
    state.counters["in_line_p95_ms"] = l.p95;
    state.counters["aside_p95_ms"] = s.p95;
    state.counters["in_line_over_alone_p95"] = l.p95 / a.p95;
    state.counters["aside_over_alone_p95"] = s.p95 / a.p95;
    state.counters["aside_over_alone_p50"] = s.p50 / a.p50;
}
BENCHMARK(KeywordSearchUnderReloads)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Misspelled queries: few full-text hits, so the search runs its fuzzy name
// pass over every file of the index. Measured: the whole search (p50, p95)
// against the bare FTS5 floor of the same expression, and the fuzzy pass's
// own work per file name: with the quick test that rules out most names
// before any string is made, and without it (the same boosts).
const char* const misspelled[] = {"lisence", "warrenty", "copyrigth", "redistributoin", "mercantability",
                                  "permision notise", "sofware", "documantation"};

void MisspelledQueries(benchmark::State& state)
{
    RealTextIndex& index = realTextIndex();
    Database& db = index.store->db();
    std::vector<double> floor, words;
    std::vector<QString> paths;
    db.query(QStringLiteral("SELECT path FROM files"), {}, [&](Statement& row) { paths.push_back(*row.text(0)); });
    double quick = 0, full = 0;
    std::size_t names = 0, boosted = 0;
    for (auto _ : state) {
        for (const char* query : misspelled) {
            const QString text = QString::fromUtf8(query);
            const QString match = Searcher::ftsQuery(text, true).value_or(QString());
            auto start = Clock::now();
            std::vector<std::int64_t> top;
            db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts) LIMIT 20"),
                     {SQLValue(match)}, [&](Statement& row) { top.push_back(row.int64(0)); });
            floor.push_back(milliseconds(Clock::now() - start));

            start = Clock::now();
            const auto found = index.searcher->search(text, std::nullopt, std::nullopt, std::nullopt, 60, 2.0,
                                                      std::nullopt, true);
            words.push_back(milliseconds(Clock::now() - start));
            benchmark::DoNotOptimize(found.data());

            const FileNameMatch::FuzzyTerms fuzzy(Searcher::terms(text));
            start = Clock::now();
            for (const QString& path : paths)
                boosted += fuzzy.boost(path).has_value();
            quick += milliseconds(Clock::now() - start);
            start = Clock::now();
            for (const QString& path : paths)
                boosted += fuzzy.boostWithoutQuickTest(path).has_value();
            full += milliseconds(Clock::now() - start);
            names += paths.size();
        }
    }
    const Quantiles f = quantiles(floor), w = quantiles(words);
    state.counters["files"] = index.files;
    state.counters["floor_p50_ms"] = f.p50;
    state.counters["words_p50_ms"] = w.p50;
    state.counters["words_p95_ms"] = w.p95;
    state.counters["p50_ratio"] = w.p50 / f.p50;
    state.counters["p95_ratio"] = w.p95 / f.p95;
    state.counters["fuzzy_quick_ns_per_name"] = quick * 1e6 / double(std::max<std::size_t>(names, 1));
    state.counters["fuzzy_full_ns_per_name"] = full * 1e6 / double(std::max<std::size_t>(names, 1));
    state.counters["fuzzy_full_over_quick"] = full / quick;
    benchmark::DoNotOptimize(boosted);
}
BENCHMARK(MisspelledQueries)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
