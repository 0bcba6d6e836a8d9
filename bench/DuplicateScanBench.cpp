// The exact duplicate scan on a generated tree (about 1.4 GB by default;
// TALLOWMERE_DUP_BENCH_MB scales it): thousands of small copy groups, hard
// links, same-size files with other bytes (small and large), and large files
// that differ only in their last byte. Wall time, bytes read and peak memory of the scan, and
// in the same run the floor: a plain `sha256sum` of the very files the scan
// hashes (every file with a same-size partner), with the ratio of the two.
// Both are measured with a warm page cache and with the tree's pages dropped
// from it first (posix_fadvise DONTNEED on every file: read from the disk).
// A second floor, by CPU time: one thread that hashes the first block of each
// of those files and then, whole, the files whose first block another file of
// their size shares (the least a first-block prefilter must read and hash).
#include "cleanup/DuplicateScanner.h"
#include "cleanup/FolderCandidates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <map>
#include <random>

namespace {

struct Tree {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-dupbench-XXXXXX")};
    std::int64_t bytes = 0;
    std::mt19937_64 random{42};

    QByteArray randomBytes(std::int64_t size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (std::int64_t i = 0; i < size; i += 8) {
            const auto value = random();
            std::memcpy(data.data() + i, &value, std::size_t(std::min<std::int64_t>(8, size - i)));
        }
        return data;
    }
    void write(const QString& relative, const QByteArray& data)
    {
        const auto path = folder.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        bytes += data.size();
    }

    explicit Tree(std::int64_t megabytes)
    {
        const double scale = megabytes / 1400.0;
        const int smallGroups = std::max(10, int(3000 * scale));
        for (int g = 0; g < smallGroups; ++g) {
            const auto data = randomBytes(4096 + std::int64_t(random() % 60000));
            const int copies = 2 + g % 3;
            for (int c = 0; c < copies; ++c)
                write(QStringLiteral("small/d%1/g%2-c%3.bin").arg(g % 50).arg(g).arg(c), data);
            if (g % 6 == 0) {  // a hard link beside the copies
                const auto original = folder.path() + QStringLiteral("/small/d%1/g%2-c0.bin").arg(g % 50).arg(g);
                ::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(original + QStringLiteral(".link")).constData());
            }
        }
        const int sameSize = std::max(10, int(2000 * scale));
        for (int i = 0; i < sameSize; ++i)
            write(QStringLiteral("samesize/f%1.bin").arg(i), randomBytes(16384));
        const int largePairs = std::max(1, int(8 * scale));
        for (int i = 0; i < largePairs; ++i) {
            auto data = randomBytes(40 * 1024 * 1024);
            write(QStringLiteral("large/a%1.bin").arg(i), data);
            data.back() = char(data.back() ^ 1);
            write(QStringLiteral("large/b%1.bin").arg(i), data);
        }
        // Large files of one size with other bytes throughout (recordings
        // cut to one length, disk images): told apart by their first block.
        const int largeSameSize = std::max(2, int(8 * scale));
        for (int i = 0; i < largeSameSize; ++i)
            write(QStringLiteral("samesize-large/v%1.bin").arg(i), randomBytes(30 * 1024 * 1024));
        const int largeCopies = std::max(1, int(4 * scale));
        for (int i = 0; i < largeCopies; ++i) {
            const auto data = randomBytes(60 * 1024 * 1024);
            write(QStringLiteral("copies/x%1.bin").arg(i), data);
            write(QStringLiteral("copies/y%1.bin").arg(i), data);
        }
        ::sync();
    }
};

Tree& tree()
{
    const auto megabytes = qEnvironmentVariableIntValue("TALLOWMERE_DUP_BENCH_MB");
    static Tree instance(megabytes > 0 ? megabytes : 1400);
    return instance;
}

// The files the scan reads: every file with a same-size partner.
QStringList filesToHash(const QString& root)
{
    std::map<std::int64_t, QStringList> bySize;
    for (const auto& item : FolderCandidates::collect({root}, {}))
        bySize[item.size] << item.path;
    QStringList files;
    for (const auto& [size, paths] : bySize)
        if (paths.size() >= 2)
            files += paths;
    return files;
}

// Drops the files' pages from the page cache, so the next read comes from the disk.
void dropFromCache(const QStringList& files)
{
    for (const auto& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Wall seconds of `sha256sum FILE...` over the files (in runs of 500
// arguments); none when it cannot run.
std::optional<double> runSha256sum(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (qsizetype at = 0; at < files.size(); at += 500) {
        std::vector<QByteArray> names;
        for (const auto& path : files.mid(at, 500))
            names.push_back(QFile::encodeName(path));
        std::vector<char*> argv{const_cast<char*>("sha256sum")};
        for (auto& name : names)
            argv.push_back(name.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execvp("sha256sum", argv.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
    }
    return timer.nsecsElapsed() / 1e9;
}

double cpuSeconds(const struct rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// SHA-256 of up to `limit` bytes of the file from its start (-1: all of
// it); empty when it cannot be read.
QByteArray digestOf(const QString& path, std::int64_t limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    static std::vector<char> buffer(std::size_t(4) << 20);
    std::int64_t left = limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit;
    while (left > 0) {
        const ssize_t got = ::read(fd, buffer.data(), std::size_t(std::min<std::int64_t>(left, std::int64_t(buffer.size()))));
        if (got <= 0)
            break;
        EVP_DigestUpdate(context, buffer.data(), std::size_t(got));
        left -= got;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

// CPU seconds (in a child of its own) of the first-block prefilter floor over
// `files`: the first 4 KiB of each hashed, then whole the files whose size
// and first block another file shares.
std::optional<double> runFirstBlockFloor(const QStringList& files)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::map<std::pair<std::int64_t, QByteArray>, QStringList> byStart;
        for (const auto& path : files)
            byStart[{QFileInfo(path).size(), digestOf(path, 4096)}] << path;
        std::int64_t whole = 0;
        for (const auto& [key, paths] : byStart)
            if (paths.size() >= 2)
                for (const auto& path : paths)
                    whole += digestOf(path, -1).size();
        ::_exit(whole >= 0 ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return cpuSeconds(usage);
}

struct ScanFigures {
    double seconds = 0;
    double cpuSeconds = 0;
    std::int64_t bytesRead = 0;
    std::int64_t groups = 0;
    long peakKilobytes = 0;
};

// The scan in a child process of its own, so that its peak memory is not the
// generator's.
std::optional<ScanFigures> runScan(const QString& root)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QElapsedTimer timer;
        timer.start();
        ScanFigures figures;
        const auto result = DuplicateScanner::findExactDuplicates(
            FolderCandidates::collect({root}, {}), nullptr,
            [&](std::int64_t, std::int64_t, std::int64_t bytes) { figures.bytesRead = bytes; });
        figures.seconds = timer.nsecsElapsed() / 1e9;
        figures.groups = std::int64_t(result.size());
        ::write(channel[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(channel[1]);
    ScanFigures figures;
    const bool read = child > 0 && ::read(channel[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::close(channel[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !read)
        return std::nullopt;
    figures.peakKilobytes = usage.ru_maxrss;
    figures.cpuSeconds = cpuSeconds(usage);
    return figures;
}

void BM_ExactScanAgainstSha256sum(benchmark::State& state)
{
    auto& generated = tree();
    const auto root = generated.folder.path();
    const QStringList files = filesToHash(root);
    runScan(root);  // warms the page cache for both programs
    ScanFigures warm, cold;
    for (auto _ : state) {
        const auto figures = runScan(root);
        dropFromCache(files);
        const auto fromDisk = runScan(root);
        if (!figures || !fromDisk) {
            state.SkipWithError("the scan's child process failed");
            return;
        }
        warm = *figures;
        cold = *fromDisk;
        state.SetIterationTime(warm.seconds);
    }
    state.counters["tree_MB"] = double(generated.bytes) / 1e6;
    state.counters["files_hashed"] = double(files.size());
    state.counters["groups"] = double(warm.groups);
    state.counters["scan_s"] = warm.seconds;
    state.counters["scan_cold_s"] = cold.seconds;
    state.counters["bytes_read_MB"] = double(warm.bytesRead) / 1e6;
    state.counters["peak_rss_MB"] = double(warm.peakKilobytes) / 1024;
    state.counters["scan_cpu_s"] = warm.cpuSeconds;
    (void)runFirstBlockFloor(files);  // warm again
    if (const auto floor = runFirstBlockFloor(files)) {
        state.counters["first_block_floor_cpu_s"] = *floor;
        state.counters["scan_cpu_over_first_block_floor"] = warm.cpuSeconds / *floor;
    }
    (void)runSha256sum(files);  // warm again
    if (const auto floor = runSha256sum(files)) {
        state.counters["sha256sum_s"] = *floor;
        state.counters["scan_over_sha256sum"] = warm.seconds / *floor;
    }
    dropFromCache(files);
    if (const auto floor = runSha256sum(files)) {
        state.counters["sha256sum_cold_s"] = *floor;
        state.counters["scan_over_sha256sum_cold"] = cold.seconds / *floor;
    }
}
BENCHMARK(BM_ExactScanAgainstSha256sum)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
