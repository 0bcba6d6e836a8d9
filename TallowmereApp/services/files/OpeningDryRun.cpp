// OpeningDryRun: the one switch.
#include "files/OpeningDryRun.h"

#include <atomic>

namespace OpeningDryRun {

namespace {
std::atomic<bool> switchedOn{false};
} // namespace

bool isOn() { return switchedOn.load(); }
void set(bool on) { switchedOn.store(on); }

} // namespace OpeningDryRun
