// ProcessorCount on Linux: sched_getaffinity for the mask, /proc/self/cgroup
// for the process's group and cpu.max below /sys/fs/cgroup for its quota.
#include "Platform/ProcessorCount.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <thread>
#include <vector>

namespace ProcessorCount {

namespace {

std::optional<std::string> firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) return std::nullopt;
    return line;
}

// The process's cgroup v2 group ("0::/path"), none on a v1-only system.
std::optional<std::string> ownGroup() {
    std::ifstream file("/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    return std::nullopt;
}

// Counts the processors this process may be scheduled on, and returns at least 1.
unsigned affinityCores() {
    // Masks larger than the default set size (machines past 1,024 CPUs)
    // are asked for with a dynamically sized set.
    for (int size = CPU_SETSIZE; size <= 1 << 16; size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int status = sched_getaffinity(0, bytes, set);
        const int count = status == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (status == 0) return unsigned(std::max(count, 1));
        // EINVAL means the set was too small for the kernel's mask, so the size is doubled, up to
        // 65,536 processors. Another error would not go away with a larger set.
        if (errno != EINVAL) break;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

// Turns the "quota period" line of cpu.max into a number of cores: "150000 100000" gives 1.5,
// while "max 100000" means no limit and gives nothing.
std::optional<double> quotaCores(const std::string& cpuMax) {
    std::istringstream fields(cpuMax);
    std::string quota;
    double period = 0;
    if (!(fields >> quota >> period) || quota == "max" || period <= 0) return std::nullopt;
    char* end = nullptr;
    const double microseconds = std::strtod(quota.c_str(), &end);
    // The whole field must be a number, and the negated comparison turns away NaN along with zero
    // and negative values.
    if (end == quota.c_str() || *end != '\0' || !(microseconds > 0)) return std::nullopt;
    return microseconds / period;
}

// A group is also bound by the limits of its ancestors, so the smallest quota on the way up
// counts. For "/a/b" the files read are those in root/a/b, root/a and root itself.
std::optional<double> groupQuota(const std::string& root, const std::string& group) {
    std::optional<double> tightest;
    std::string at = group;
    while (!at.empty() && at.back() == '/') at.pop_back();
    for (;;) {
        if (const auto line = firstLine(root + at + "/cpu.max")) {
            if (const auto cores = quotaCores(*line)) tightest = tightest ? std::min(*tightest, *cores) : *cores;
        }
        // The empty path stands for the root, whose file has just been tried, so the walk ends
        // here.
        if (at.empty()) break;
        const size_t parent = at.rfind('/');
        at.erase(parent == std::string::npos ? 0 : parent);
    }
    return tightest;
}

unsigned capped(unsigned cores, std::optional<double> quota) {
    cores = std::max(cores, 1u);
    if (!quota) return cores;
    // Part of a core still needs a thread, so 1.5 becomes 2. The small subtraction keeps a
    // rounding error just above 2 from becoming 3.
    const double allowed = std::ceil(*quota - 1e-9);
    // A quota below one core still gives 1, and a generous quota can't exceed the cores the
    // process may use.
    return std::clamp(unsigned(std::max(allowed, 1.0)), 1u, cores);
}

unsigned usable() {
    const std::optional<std::string> group = ownGroup();
    return capped(affinityCores(), group ? groupQuota("/sys/fs/cgroup", *group) : std::nullopt);
}

} // namespace ProcessorCount
