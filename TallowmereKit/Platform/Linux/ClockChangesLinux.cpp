// ClockChanges on Linux: a CLOCK_REALTIME timerfd armed far in the future with
// TFD_TIMER_CANCEL_ON_SET, whose read fails with ECANCELED once the clock is set.
#include "Platform/ClockChanges.h"

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace ClockChanges {
namespace {

bool arm(int descriptor) {
    itimerspec far{};
    far.it_value.tv_sec = 0x7fffffff;  // never reached; only the cancellation matters
    return timerfd_settime(descriptor, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

} // namespace

int open() {
    const int descriptor = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (descriptor < 0) return -1;
    if (!arm(descriptor)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool acknowledge(int descriptor) {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(descriptor, &expirations, sizeof expirations);
    const bool changed = n < 0 && errno == ECANCELED;
    arm(descriptor);
    return changed;
}

} // namespace ClockChanges
