// The organizer's costs: a scan of 1,000 / 10,000 / 50,000 loose files (per
// file; a scan should grow linearly, so the per-file cost should stay flat),
// a run of n moves per move (fingerprint check, folder, no-replace move,
// journal rewrite), and on its own the journal rewrite once it holds n moves.
// `--scan_max_files=N` leaves out the scans of more than N files (default
// 50000), for a quick run.
#include "Platform/NotificationCenter.h"
#include "Platform/WriteReplacing.h"
#include "index/SafeSpecManager.h"
#include "organize/SmartOrganizerEngine.h"
#include "organize/SmartOrganizerScanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of `count` loose files of mixed kinds: pictures with every tenth
// carrying an .xmp sidecar, documents, videos with subtitles, archives, files
// without extension, and a few subfolders and clashes with existing targets.
QTemporaryDir* scanFolder(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto& folder = made[count];
    if (folder)
        return folder.get();
    folder = std::make_unique<QTemporaryDir>();
    const QString root = folder->path();
    QDir().mkpath(root + "/Images");
    QDir().mkpath(root + "/Projects");
    static const char* kinds[] = {"jpg", "pdf", "mov", "zip", "txt", "png", "mp3", "", "docx", "dmg"};
    int written = 0;
    for (int i = 0; written < count; ++i) {
        const char* kind = kinds[i % 10];
        const QString base = QStringLiteral("file %1").arg(i, 6, 10, QLatin1Char('0'));
        const QString name = *kind ? base + "." + kind : base;
        auto touch = [&](const QString& path) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd >= 0) {
                (void)::write(fd, "x", 1);
                ::close(fd);
            }
            ++written;
        };
        touch(root + "/" + name);
        if (i % 10 == 0 && written < count)
            touch(root + "/" + base + ".xmp");
        if (i % 100 == 2 && written < count)
            touch(root + "/" + base + ".srt");
        if (i % 500 == 0)
            touch(root + "/Images/" + name);  // a clash inside the target folder (not a loose file)
    }
    // The new inodes reach the disk now, not while a scan is being timed.
    ::sync();
    return folder.get();
}

std::map<int, double> scanSecondsPerFile;

void BM_Scan(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString root = scanFolder(count)->path();
    const SmartOrganizerScanner scanner;
    benchmark::DoNotOptimize(scanner.scan(root, OrganizerRecipe::categoryTidy));  // warm caches, untimed
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        OrganizerPlan plan = scanner.scan(root, OrganizerRecipe::categoryTidy);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(plan);
    }
    scanSecondsPerFile[count] = seconds / double(state.iterations()) / double(count);
    state.counters["seconds_per_file"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The file system's own part: one stat of every entry of the same folder by
// its path, listing included. Large folders make each lookup dearer on any
// file system; the scan's cost is best read against this line.
std::map<int, double> statSecondsPerFile;

void BM_StatEachFile(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString root = scanFolder(count)->path();
    const QStringList names = QDir(root).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            struct stat info {};
            benchmark::DoNotOptimize(::stat(QFile::encodeName(root + "/" + name).constData(), &info));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    statSecondsPerFile[count] = seconds / double(state.iterations()) / double(names.size());
    state.counters["seconds_per_file"] =
        benchmark::Counter(double(names.size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExecuteMoves(benchmark::State& state) {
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
        double(moves) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One journal rewrite when the journal already holds n moves; a run of N
// moves pays on average about the cost at N/2 per move.
void BM_JournalRewrite(benchmark::State& state) {
    QTemporaryDir folder;
    OrganizerJournalEntry entry;
    entry.rootDirectoryPath = folder.path();
    for (int i = 0; i < state.range(0); ++i)
        entry.movedPairs.append({folder.filePath(QStringLiteral("file%1.txt").arg(i)),
                                 folder.filePath(QStringLiteral("Docs/file%1.txt").arg(i)),
                                 OrganizerFileFingerprint{1, quint64(i), 1, 2, 3}, {}});
    // The engine keeps each pair encoded once; a save joins them and writes.
    QList<QByteArray> encoded;
    for (const auto& pair : entry.movedPairs)
        encoded.append(OrganizerJournalEntry::encodePair(pair));
    const QString path = folder.filePath(OrganizerJournalEntry::fileName(entry.id));
    for (auto _ : state)
        writeReplacing(entry.encode(encoded), path, 0644, true);
    state.counters["journal_bytes"] = double(entry.encode().size());
}

} // namespace

int main(int argc, char** argv) {
    int maxFiles = 50000;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        static constexpr char flag[] = "--scan_max_files=";
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
            maxFiles = std::atoi(argv[i] + sizeof flag - 1);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    for (int files : {1000, 10000, 50000})
        if (files <= maxFiles) {
            benchmark::RegisterBenchmark("BM_Scan", BM_Scan)->Arg(files)->Unit(benchmark::kMillisecond)->MinTime(2.0);
            benchmark::RegisterBenchmark("BM_StatEachFile", BM_StatEachFile)
                ->Arg(files)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        }
    benchmark::RegisterBenchmark("BM_ExecuteMoves", BM_ExecuteMoves)
        ->Arg(200)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_JournalRewrite", BM_JournalRewrite)
        ->Arg(1)
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (scanSecondsPerFile.size() > 1) {
        const double first = scanSecondsPerFile.begin()->second;
        std::printf("\nscan cost per file (linear growth keeps it flat):\n");
        for (const auto& [files, seconds] : scanSecondsPerFile) {
            std::printf("  %6d files: %7.2f us per file (x%.2f of the smallest)", files, seconds * 1e6,
                        seconds / first);
            if (statSecondsPerFile.count(files))
                std::printf("; one stat per file alone: %.2f us", statSecondsPerFile[files] * 1e6);
            std::printf("\n");
        }
    }
    std::fflush(stdout);  // before the large fixture folders are removed at exit
    return 0;
}
