// Indexing throughput end to end: sync, reading, embedding with furrow's
// built-in worker, and writing, over a generated corpus of small text
// documents and pictures. Reports files per second and index bytes per file.
// The corpus size is the argument pair (documents, pictures); the full case
// (20,000 and 2,000) runs once. Each size runs with the worker's sentence
// encoder and without it (feature hashing alone), side by side. These runs
// are in the foreground mode (no pause before a job, the caller's priority).
//
// AgainstFloor: `furrow index` as a person runs it (foreground mode: no
// pause, the caller's priority, small documents committed in groups), timed
// as a whole process over 3,000 small text files, beside its floor measured
// in the same run: one transaction inserting the same texts into a full-text
// table of the same definition. Then the same corpus indexed in this process
// by an Indexer in the same mode, with where its time went: the sync, the
// batch run's waits for readings, the worker's start, embedding, writing and
// the group COMMITs (embed_s: what writing did not hide), and the worker's
// requests in all (embed_all_s, also per file and as a multiple of the floor). encoder=1 embeds with the sentence encoder,
// encoder=0 by feature hashing alone.
#include "index/IndexStore.h"
#include "indexing/Indexer.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>

namespace {

const char* const words[] = {"harbour", "bridge", "letter", "garden", "invoice", "recipe", "river", "meeting",
                             "budget", "journey", "mountain", "lantern", "orchard", "station", "concert", "winter",
                             "ledger", "sketch", "village", "survey", "weather", "market", "museum", "harvest"};

void makeCorpus(const QString& root, int documents, int pictures) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    for (int i = 0; i < documents; ++i) {
        const QString folder = root + QStringLiteral("/docs/%1").arg(i / 500);
        if (i % 500 == 0) QDir().mkpath(folder);
        QString text;
        for (int w = 0; w < 120; ++w) text += QString::fromLatin1(words[pick(random)]) + QLatin1Char(w % 12 == 11 ? '\n' : ' ');
        QFile file(folder + QStringLiteral("/note-%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    for (int i = 0; i < pictures; ++i) {
        const QString folder = root + QStringLiteral("/pictures/%1").arg(i / 500);
        if (i % 500 == 0) QDir().mkpath(folder);
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 120 + i % 100, 200));
        for (int y = 0; y < 600; y += 50) for (int x = (i % 7) * 10; x < 800; x += 90) image.setPixel(x, y, 0);
        image.save(folder + QStringLiteral("/photo-%1.jpg").arg(i), "JPG", 85);
    }
}

void indexCorpus(benchmark::State& state) {
    const int documents = int(state.range(0));
    const int pictures = int(state.range(1));
    QTemporaryDir corpus;
    makeCorpus(corpus.path(), documents, pictures);
    double files = 0, bytes = 0, seconds = 0;
    for (auto _ : state) {
        QTemporaryDir index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        Indexer indexer(store, IndexOptions(), [hashingOnly = state.range(2) == 0] {
            WorkerConfig config = WorkerConfig::helper(QStringLiteral(FURROW_PATH));
            if (hashingOnly) config.environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
            return std::make_unique<EmbeddingWorker>(config, false);
        });
        indexer.pause = 0;
        indexer.background = false;
        const auto start = std::chrono::steady_clock::now();
        indexer.sync({corpus.path()});
        const auto counts = indexer.run(std::nullopt, std::nullopt, {}, {});
        indexer.finish();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        files = 0;
        for (const auto& [stateName, n] : counts) files += n;
        bytes = double(IndexStore::size(store->file()));
        state.SetIterationTime(seconds);
    }
    state.counters["files"] = files;
    state.counters["files_per_s"] = files / seconds;
    state.counters["index_bytes_per_file"] = bytes / std::max(1.0, files);
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One transaction of full-text inserts of the corpus's texts into a fresh
// file: the floor.
double floorSeconds(const QString& folder, const QString& corpus) {
    QStringList names, texts;
    for (int i = 0;; ++i) {
        QFile file(corpus + QStringLiteral("/docs/%1/note-%2.txt").arg(i / 500).arg(i));
        if (!file.open(QIODevice::ReadOnly)) break;
        names << file.fileName().section(QLatin1Char('/'), -1);
        texts << QString::fromUtf8(file.readAll());
    }
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open((folder + QStringLiteral("/floor.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE VIRTUAL TABLE fts USING fts5(name, body, "
                 "original UNINDEXED, tokenize = \"porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'\"); "
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fts(name, body) VALUES(?, ?)", -1, &insert, nullptr);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray name = names[i].toUtf8(), body = texts[i].toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return since(start);
}

void AgainstFloor(benchmark::State& state) {
    const int documents = int(state.range(0));
    const bool encoder = state.range(1) != 0;
    QTemporaryDir corpus;
    makeCorpus(corpus.path(), documents, 0);
    for (auto _ : state) {
        // The floor first, then the whole process, then the breakdown.
        QTemporaryDir floorFolder;
        const double floor = floorSeconds(floorFolder.path(), corpus.path());

        QTemporaryDir index;
        QProcess furrow;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!encoder) environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
        furrow.setProcessEnvironment(environment);
        furrow.setStandardOutputFile(QProcess::nullDevice());
        furrow.setStandardErrorFile(QProcess::nullDevice());
        const auto started = Clock::now();
        furrow.start(QStringLiteral(FURROW_PATH), {QStringLiteral("index"), corpus.path(), QStringLiteral("--index"), index.path()});
        if (!furrow.waitForFinished(-1) || furrow.exitCode() != 0) {
            state.SkipWithError("furrow index failed");
            return;
        }
        const double command = since(started);

        QTemporaryDir inProcess;
        auto store = std::make_shared<IndexStore>(inProcess.path(), IndexStore::mainFile);
        Indexer indexer(store, IndexOptions(), [encoder] {
            WorkerConfig config = WorkerConfig::helper(QStringLiteral(FURROW_PATH));
            config.qos = QualityOfService::standard;
            if (!encoder) config.environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
            return std::make_unique<EmbeddingWorker>(config, false);
        });
        indexer.pause = 0;
        indexer.background = false;
        indexer.groupJobs = 64;
        const auto whole = Clock::now();
        indexer.startWorkerEarly();
        indexer.sync({corpus.path()});
        const double sync = since(whole);
        indexer.run(std::nullopt, std::nullopt, {}, {});
        indexer.finish();
        const double total = since(whole);
        const Indexer::Timings& t = indexer.timings();

        state.SetIterationTime(command);
        state.counters["floor_s"] = floor;
        state.counters["index_s"] = command;
        state.counters["index_over_floor"] = command / floor;
        state.counters["in_process_s"] = total;
        state.counters["in_process_over_floor"] = total / floor;
        state.counters["sync_s"] = sync;
        state.counters["wait_reading_s"] = t.waitingForReading;
        state.counters["start_worker_s"] = t.startingWorker;
        state.counters["embed_s"] = t.embedding;
        state.counters["write_s"] = t.writing;
        state.counters["commit_s"] = t.committing;
        state.counters["embed_over_floor"] = t.embedding / floor;
        state.counters["embed_all_s"] = t.embeddingInAll;
        state.counters["embed_all_ms_per_file"] = 1000 * t.embeddingInAll / documents;
        state.counters["embed_all_over_floor"] = t.embeddingInAll / floor;
        state.counters["floor_ms_per_file"] = 1000 * floor / documents;
    }
    state.SetLabel(encoder ? "foreground, sentence encoder" : "foreground, feature hashing");
}

} // namespace

BENCHMARK(AgainstFloor)->Args({3000, 0})->Args({3000, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The third argument: 1 with the sentence encoder, 0 with feature hashing alone (the figure before it).
BENCHMARK(indexCorpus)->Args({2000, 200, 0})->Args({2000, 200, 1})->Args({20000, 2000, 0})->Args({20000, 2000, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
