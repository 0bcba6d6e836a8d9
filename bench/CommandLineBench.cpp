// furrow as a person types it, timed as whole processes (start to exit):
//   version  `furrow version`, beside /bin/true started the same way (the
//            floor: what starting any process costs on this machine)
//   search   `furrow search` on a generated 1,000- to 100,000-file index (real
//            text cut from the copyright texts under /usr/share/doc, with a
//            vector per file from the built-in model's source, so the query is
//            embedded and the matrix mapped: the first run leaves the matrix
//            file beside the index, as a user's first search does, and the
//            model's checksum and packed copy in the cache folder the runs
//            share), beside its floor: the sqlite3
//            shell started the same way running the bare full-text query
//            (MATCH, ORDER BY bm25, LIMIT 20) on the same index file
//   exact    the same words quoted (`"software license"`): a search by words
//            alone, no model loaded and no vector mapped, beside the same floor
// Printed: p50 and p95 in ms of each over 20 runs, version_over_true,
// search_over_floor, exact_over_floor; then the search's phases (its FURROW_TIMINGS line, p50
// of each over 20 more runs) and `start_ms`, the rest of the process's time:
// starting, loading libraries, exiting. CLI_BENCH_DIR=<folder> keeps the
// index there and reuses it on the next run (for profiling).
//   file maps  in this process, on the 20,000-file index: the search's file
//            maps read from the copy beside the index, beside reading them
//            from the index and beside the floor, a memcpy of the copy's
//            bytes: copy_over_memcpy, index_over_copy
#include "index/Database.h"
#include "index/IndexStore.h"
#include "search/FileTable.h"
#include "indexing/Candidate.h"
#include "index/Vectors.h"
#include "worker/InProcessEmbedder.h"

#include <QStandardPaths>

#include <QDir>
#include <cstring>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <map>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// The cache folder the programs run with: furrow remembers its model's
// checksum and keeps the packed model there, and in the user's shared cache
// every other build and test on the machine replaces them, so a run would
// now and then read and hash the whole model again.
QString cacheFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

double runMilliseconds(const QString& program, const QStringList& arguments, QByteArray* errors = nullptr)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
    if (errors)
        environment.insert(QStringLiteral("FURROW_TIMINGS"), QStringLiteral("1"));
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    process.setProcessEnvironment(environment);
    const auto start = Clock::now();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (errors)
        *errors = process.readAllStandardError();
    return elapsed;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The p50 of each phase the search's timings line names, and of the time
// outside them.
std::map<std::string, double> phases(const QString& program, const QStringList& arguments, int runs)
{
    std::map<std::string, std::vector<double>> times;
    for (int i = 0; i < runs; ++i) {
        QByteArray errors;
        const double total = runMilliseconds(program, arguments, &errors);
        const qsizetype at = errors.indexOf("timings (ms):");
        if (at < 0)
            continue;
        const QList<QByteArray> words =
            errors.mid(at + 13, errors.indexOf('\n', at) - at - 13).simplified().split(' ');
        double inside = 0;
        for (qsizetype k = 0; k + 1 < words.size(); k += 2) {
            const double value = words[k + 1].toDouble();
            times[words[k].toStdString()].push_back(value);
            inside += value;
        }
        times["start"].push_back(total - inside);
    }
    std::map<std::string, double> medians;
    for (auto& [name, values] : times)
        medians[name] = median(values);
    return medians;
}

struct Quantiles {
    double p50 = 0, p95 = 0;
};

Quantiles timed(const QString& program, const QStringList& arguments, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(runMilliseconds(program, arguments));
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, std::size_t(0.95 * double(times.size())))]};
}

void FurrowVersionProcess(benchmark::State& state)
{
    Quantiles furrow, floor;
    for (auto _ : state) {
        furrow = timed(QStringLiteral(FURROW_PATH), {QStringLiteral("version")}, 20);
        floor = timed(QStringLiteral("/bin/true"), {}, 20);
    }
    state.counters["version_p50_ms"] = furrow.p50;
    state.counters["version_p95_ms"] = furrow.p95;
    state.counters["true_p50_ms"] = floor.p50;
    state.counters["version_over_true"] = furrow.p50 / floor.p50;
}
BENCHMARK(FurrowVersionProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes an index of `files` files into `folder`; an error text when it can't.
QString makeIndex(const QString& folder, int files)
{
    QStringList words;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("copyright")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && words.size() < 400'000) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            words.append(QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                  Qt::SkipEmptyParts));
    }
    if (words.size() < 1000)
        return QStringLiteral("too little text under /usr/share/doc");
    {
        IndexStore store(folder, IndexStore::mainFile);
        store.setMeta(QStringLiteral("vector_source"), InProcessEmbedder().info().vectorSource());
        std::mt19937 generator(17);
        std::normal_distribution<float> normal;
        const auto unitVector = [&] {
            std::vector<float> vector(std::size_t(Vectors::dimension));
            float norm = 0;
            for (float& value : vector) {
                value = normal(generator);
                norm += value * value;
            }
            for (float& value : vector)
                value /= std::sqrt(norm);
            return vector;
        };
        std::uniform_int_distribution<qsizetype> start(0, words.size() - 401);
        std::uniform_int_distribution<int> length(60, 400);
        store.db().transaction([&] {
            for (int i = 0; i < files; ++i) {
                const QStringList text = words.mid(start(generator), length(generator));
                const auto id = store.insert(Candidate{folder + QStringLiteral("/docs/note-%1.txt").arg(i),
                                                       FileKind::doc, 1000, double(1'600'000'000 + i), 0, 0});
                store.addSegment(id, SegmentKind::chunk, Modality::text, 1.0, std::nullopt, std::nullopt,
                                 text.join(u' '), unitVector());
                store.finish(id, QStringLiteral("done"), std::nullopt, {});
            }
        });
    }
    return {};
}

void FurrowSearchProcess(benchmark::State& state)
{
    QTemporaryDir scratch;
    const int files = int(state.range(0));
    QString folder = scratch.path();
    const QString kept = qEnvironmentVariable("CLI_BENCH_DIR");
    if (!kept.isEmpty())
        folder = kept + u'/' + QString::number(files);
    QDir().mkpath(folder);
    if (kept.isEmpty() || !QFile::exists(folder + u'/' + IndexStore::mainFile))
        if (const QString problem = makeIndex(folder, files); !problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QStringList search{QStringLiteral("search"), QStringLiteral("--index"), folder,
                             QStringLiteral("software license")};
    // The same words quoted: a search by words alone, the floor's own work.
    const QStringList exactSearch{QStringLiteral("search"), QStringLiteral("--index"), folder,
                                  QStringLiteral("\"software license\"")};
    Quantiles whole, floor, exact;
    runMilliseconds(QStringLiteral(FURROW_PATH), search);  // a user's first search: leaves the matrix file
    for (auto _ : state) {
        whole = timed(QStringLiteral(FURROW_PATH), search, 20);
        exact = timed(QStringLiteral(FURROW_PATH), exactSearch, 20);
        if (!shell.isEmpty())
            floor = timed(shell,
                          {QStringLiteral("-readonly"), folder + u'/' + IndexStore::mainFile,
                           QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH 'software license' "
                                          "ORDER BY bm25(fts) LIMIT 20")},
                          20);
    }
    state.counters["search_p50_ms"] = whole.p50;
    state.counters["search_p95_ms"] = whole.p95;
    if (!shell.isEmpty()) {
        state.counters["floor_p50_ms"] = floor.p50;
        state.counters["search_over_floor"] = whole.p50 / floor.p50;
        state.counters["exact_over_floor"] = exact.p50 / floor.p50;
    }
    state.counters["exact_p50_ms"] = exact.p50;
    for (const auto& [name, value] : phases(QStringLiteral(FURROW_PATH), search, 20))
        state.counters[name + "_ms"] = value;
}
BENCHMARK(FurrowSearchProcess)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file maps of `furrow search`, in this process: read from the copy
// beside the index (what a search does while the files are unchanged) and
// from the index's rows (what it does after a change), beside a memcpy of
// the copy's bytes.
void FileMapsCopy(benchmark::State& state)
{
    QTemporaryDir scratch;
    const int files = int(state.range(0));
    QString folder = scratch.path();
    if (const QString kept = qEnvironmentVariable("CLI_BENCH_DIR"); !kept.isEmpty())
        folder = kept + u'/' + QString::number(files);
    QDir().mkpath(folder);
    if (!QFile::exists(folder + u'/' + IndexStore::mainFile))
        if (const QString problem = makeIndex(folder, files); !problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
    const QString indexFile = folder + u'/' + IndexStore::mainFile;
    const auto db = Database::open(indexFile, Database::Access::readOnly);
    const QString copy = scratch.filePath(QStringLiteral("maps.files"));
    FileTable::read(*db)->writeBeside(copy, QStringLiteral("1"));
    QFile bytesFile(copy);
    bytesFile.open(QIODevice::ReadOnly);
    const QByteArray bytes = bytesFile.readAll();
    std::vector<double> fromCopy, fromIndex, floor;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            auto start = Clock::now();
            auto table = FileTable::readBeside(copy, QStringLiteral("1"));
            fromCopy.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!table) {
                state.SkipWithError("the copy did not read back");
                return;
            }
            benchmark::DoNotOptimize(table.get());
            start = Clock::now();
            table = FileTable::read(*db);
            fromIndex.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            benchmark::DoNotOptimize(table.get());
            start = Clock::now();
            QByteArray target(bytes.size(), Qt::Uninitialized);
            std::memcpy(target.data(), bytes.constData(), std::size_t(bytes.size()));
            benchmark::DoNotOptimize(target.data());
            floor.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["copy_p50_ms"] = median(fromCopy);
    state.counters["index_p50_ms"] = median(fromIndex);
    state.counters["memcpy_p50_ms"] = median(floor);
    state.counters["copy_over_memcpy"] = median(fromCopy) / median(floor);
    state.counters["index_over_copy"] = median(fromIndex) / median(fromCopy);
    state.counters["copy_bytes"] = double(bytes.size());
}
BENCHMARK(FileMapsCopy)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
