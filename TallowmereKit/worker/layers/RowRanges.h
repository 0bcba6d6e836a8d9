// Splits the rows of a layer's work over the threads of a ParallelRun: a few
// ranges per thread, taken as threads come free, so one held up by another
// process holds up only its own ranges. Rows are independent in every layer
// that uses it, so the split never changes a value.
#pragma once

#include "worker/ParallelRun.h"

#include <algorithm>
#include <cstdint>

namespace Layers {

// Calls body(begin, end) over ranges of [0, count) that together cover it,
// a few ranges per thread of `parallel`, taken as threads come free (one
// range when it has one thread).
template <class Body>
void forRowRanges(const ParallelRun& parallel, int count, Body body) {
    const int most = parallel.threads() > 1 ? 3 * int(parallel.threads()) : 1;
    const unsigned parts = unsigned(std::clamp(count / 16, 1, most));
    parallel(parts, [&](unsigned part) {
        const int begin = int(int64_t(count) * part / parts);
        const int end = int(int64_t(count) * (part + 1) / parts);
        if (begin < end) body(begin, end);
    });
}

} // namespace Layers
