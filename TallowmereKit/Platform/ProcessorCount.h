// How many cores this process may keep busy: the cores of its affinity mask
// (taskset, a container's cpuset), no more than its control group's CPU
// quota allows (cgroup v2 cpu.max, of its own group and every group above
// it). The thread pools and the benchmarks' all-core figures are sized by
// it; the machine's core count overstates both under any such limit.
#pragma once

#include <optional>
#include <string>

namespace ProcessorCount {

// The cores the calling thread may run on, capped by the quota; at least 1.
unsigned usable();

// The cores a cpu.max text ("<quota> <period>" in microseconds, or "max
// <period>") allows; none when it sets no limit or cannot be read.
std::optional<double> quotaCores(const std::string& cpuMax);

// The tightest quota of the group at `group` (a path as /proc/self/cgroup
// gives it, "/" for the root) and the groups above it, below the cgroup v2
// mount `root`; none without a limit.
std::optional<double> groupQuota(const std::string& root, const std::string& group);

// `cores` capped by `quota` (rounded up: a quota of 1.5 cores keeps two
// threads busy part of the time); at least 1.
unsigned capped(unsigned cores, std::optional<double> quota);

} // namespace ProcessorCount
