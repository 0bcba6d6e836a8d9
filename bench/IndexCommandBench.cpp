// `furrow index` as a person runs it in the foreground (no pause between
// jobs), timed as a whole process over 3,000 small text files (with the
// encoder also over 400, where the start of the run weighs most), beside its
// floor measured in the same run: one transaction inserting the same texts
// into a full-text table of the same definition, plus, with the encoder, the
// encoder's floating-point operations for those texts at the cores the process
// may use times OpenBLAS sgemm's one-core rate (SgemmFloor). The worker embeds with its
// sentence encoder when its model files are present (encoder=1) and by
// feature hashing alone otherwise (encoder=0); both are run.
// Printed: index_s, floor_s (fts_s + encoder_floor_s), index_over_floor, files_per_s;
// and by processor time, index_cpu_s (the process and its worker, user and
// system) over the floor's, index_cpu_over_floor: fts_cpu_s plus, with the
// encoder, its operations at the one-core rate (encoder_floor_cpu_s).
#include "SgemmFloor.h"

#include "index/Model.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/TextModelFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

const char* const words[] = {"harbour", "bridge", "letter", "garden", "invoice", "recipe", "river", "meeting",
                             "budget", "journey", "mountain", "lantern", "orchard", "station", "concert", "winter",
                             "ledger", "sketch", "village", "survey", "weather", "market", "museum", "harvest"};

QStringList makeCorpus(const QString& root, int documents)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    QStringList texts;
    for (int i = 0; i < documents; ++i) {
        const QString folder = root + QStringLiteral("/docs/%1").arg(i / 500);
        if (i % 500 == 0)
            QDir().mkpath(folder);
        QString text;
        for (int w = 0; w < 120; ++w)
            text += QString::fromLatin1(words[pick(random)]) + QLatin1Char(w % 12 == 11 ? '\n' : ' ');
        QFile file(folder + QStringLiteral("/note-%1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the corpus");
        file.write(text.toUtf8());
        texts.append(text);
    }
    return texts;
}

// Processor seconds, user and system, of the children waited for so far.
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Spent {
    double seconds = 0;
    double cpuSeconds = 0;
};

// One transaction of full-text inserts into a fresh file, on this thread: the floor.
Spent floorSpent(const QString& folder, const QStringList& texts)
{
    const auto start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    sqlite3* db = nullptr;
    sqlite3_open((folder + QStringLiteral("/floor.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE VIRTUAL TABLE fts USING fts5(name, body, "
                 "original UNINDEXED, tokenize = \"porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'\"); "
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fts(name, body) VALUES(?, ?)", -1, &insert, nullptr);
    int n = 0;
    for (const QString& text : texts) {
        const QByteArray name = QStringLiteral("note-%1.txt").arg(n++).toUtf8(), body = text.toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return {std::chrono::duration<double>(Clock::now() - start).count(), threadCpuSeconds() - cpuStart};
}

// Floating-point operations of the encoder for the texts as the indexer
// sends them (title and text, the windows the embedder takes); none without
// the model.
double encoderFlops(const QStringList& texts)
{
    const auto folder = TextModelFiles::locate();
    if (!folder)
        return 0;
    const NeuralTextEmbedder embedder(*folder);
    const SentenceEncoder& encoder = embedder.encoder();
    double flops = 0;
    int n = 0;
    for (const QString& text : texts) {
        const QString title = QStringLiteral("note-%1").arg(n++);
        const auto ids = encoder.tokenizer().encode(NeuralTextEmbedder::encoderText(Prompts::document(title, text)));
        int windows = 0;
        for (size_t start = 0; start < ids.size() && windows < NeuralTextEmbedder::maxWindows; start += SentenceEncoder::windowPieces) {
            const size_t length = std::min<size_t>(SentenceEncoder::windowPieces, ids.size() - start);
            if (windows > 0 && length < SentenceEncoder::windowPieces / 4)
                break;
            flops += encoder.flops(int(length) + 2);
            ++windows;
        }
    }
    return flops;
}

void IndexCommandAgainstFloor(benchmark::State& state)
{
    const int documents = int(state.range(0));
    const bool encoder = state.range(1) != 0;
    QTemporaryDir corpus;
    const QStringList texts = makeCorpus(corpus.path(), documents);
    double indexSeconds = 0, indexCpu = 0, fts = 0, ftsCpu = 0;
    // The encoder's share of the floor: its work at cores x the one-core rate.
    const double encoderFloor =
        encoder && SgemmFloor::measured().allCoresGflops > 0 ? encoderFlops(texts) / (SgemmFloor::measured().allCoresGflops * 1e9) : 0.0;
    // BENCH_FURROW names another build of furrow (a copy of an earlier one, to
    // time two builds against the same floor).
    const QString program = qEnvironmentVariable("BENCH_FURROW", QStringLiteral(FURROW_PATH));
    for (auto _ : state) {
        QTemporaryDir index, floorFolder;
        QProcess furrow;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!encoder)
            environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
        furrow.setProcessEnvironment(environment);
        furrow.setStandardOutputFile(QProcess::nullDevice());
        furrow.setStandardErrorFile(QProcess::nullDevice());
        const auto start = Clock::now();
        const double cpuStart = childrenCpuSeconds();
        furrow.start(program,
                     {QStringLiteral("index"), corpus.path(), QStringLiteral("--index"), index.path()});
        if (!furrow.waitForFinished(-1) || furrow.exitCode() != 0) {
            state.SkipWithError("furrow index failed");
            return;
        }
        indexSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        indexCpu += childrenCpuSeconds() - cpuStart;
        const Spent floor = floorSpent(floorFolder.path(), texts);
        fts += floor.seconds;
        ftsCpu += floor.cpuSeconds;
    }
    const double n = double(state.iterations());
    state.counters["files"] = documents;
    state.counters["encoder"] = encoder ? 1 : 0;
    state.counters["index_s"] = indexSeconds / n;
    const double floor = fts / n + encoderFloor;
    state.counters["fts_s"] = fts / n;
    state.counters["encoder_floor_s"] = encoderFloor;
    state.counters["floor_s"] = floor;
    state.counters["index_over_floor"] = indexSeconds / n / floor;
    state.counters["files_per_s"] = double(documents) / (indexSeconds / n);
    state.counters["index_cpu_s"] = indexCpu / n;
    state.counters["fts_cpu_s"] = ftsCpu / n;
    const double encoderFloorCpu = encoder ? encoderFloor * SgemmFloor::measured().cores : 0.0;
    state.counters["encoder_floor_cpu_s"] = encoderFloorCpu;
    state.counters["index_cpu_over_floor"] = indexCpu / n / (ftsCpu / n + encoderFloorCpu);
}
BENCHMARK(IndexCommandAgainstFloor)->Args({3000, 0})->Args({3000, 1})->Args({400, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
