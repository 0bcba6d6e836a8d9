// Peak memory of splitting a PDF into one file per page: a split must read
// and write one page at a time, so its peak stays flat whether the document
// has 100 pages or 1,000. The peak is the growth of the process's resident
// high-water mark (VmHWM, reset through /proc/self/clear_refs before each
// split) over its resident size at the start. Each split runs in a child
// process of its own, so memory the allocator kept from an earlier run
// cannot hide a later run's growth.
#include "../tests/documents/PdfFixtures.h"
#include "documents/PDFManipulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in KiB.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Scratch {
    Scratch() {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    }
    QTemporaryDir dir;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

// Peak growth in KiB of one split of a `pages`-page PDF with `contentKiB` of
// content per page.
long splitPeakKiB(int pages, int contentKiB = 16) {
    const QString folder = scratch().dir.filePath(QStringLiteral("run-%1").arg(pages));
    QDir().mkpath(folder);
    const QString pdf = PdfFixtures::write(folder + QStringLiteral("/Source.pdf"), pages, contentKiB * 1024);
    int channel[2];
    if (pipe(channel) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        resetPeak();
        const long before = statusKiB("VmRSS");
        const QStringList files = PDFManipulator::splitAllPages(pdf, folder + QStringLiteral("/pages"));
        long peak = statusKiB("VmHWM") - before;
        if (files.size() != pages) peak = -1;
        if (write(channel[1], &peak, sizeof peak) != sizeof peak) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    long peak = -1;
    if (read(channel[0], &peak, sizeof peak) != sizeof peak || peak < 0) std::abort();
    close(channel[0]);
    waitpid(child, nullptr, 0);
    QDir(folder).removeRecursively();
    return peak;
}

void BM_SplitPeakMemory(benchmark::State& state) {
    const int pages = int(state.range(0));
    const int contentKiB = int(state.range(1));
    long peak = 0;
    for (auto _ : state) peak = splitPeakKiB(pages, contentKiB);
    state.counters["peak_growth_KiB"] = double(peak);
    state.counters["peak_KiB_per_page"] = double(peak) / pages;
    state.SetItemsProcessed(state.iterations() * pages);
}
// Arguments: pages, KiB of content per page. Ten times the pages or eight
// times the content per page must leave the peak about where it was.
BENCHMARK(BM_SplitPeakMemory)
    ->Args({100, 16})
    ->Args({1000, 16})
    ->Args({100, 128})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The figure that must stay near 1: peak growth for 1,000 pages over 100.
void BM_SplitPeakMemoryRatio(benchmark::State& state) {
    double ratio = 0;
    long small = 0, large = 0;
    for (auto _ : state) {
        small = splitPeakKiB(100);
        large = splitPeakKiB(1000);
        ratio = double(large) / double(std::max(1L, small));
    }
    state.counters["peak_100_KiB"] = double(small);
    state.counters["peak_1000_KiB"] = double(large);
    state.counters["ratio_1000_over_100"] = ratio;
}
BENCHMARK(BM_SplitPeakMemoryRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
