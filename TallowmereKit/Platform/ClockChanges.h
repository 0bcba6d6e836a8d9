// Notice of a change of the system's wall clock (set by hand or by time
// synchronisation): a descriptor that becomes readable when the clock is set.
// The indexing-hours schedule polls it from the main thread's event loop.
#pragma once

namespace ClockChanges {

// A new descriptor (close-on-exec, non-blocking), or -1 when the system
// offers none.
int open();
// Call when the descriptor is readable: true when the clock was set since it
// was armed; re-arms it either way.
bool acknowledge(int descriptor);

} // namespace ClockChanges
