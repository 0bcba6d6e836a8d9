// Ends a verb that has written its answer without waiting for the system to
// take its memory back.
#pragma once

// Flushes the C streams and ends the process at once with `status`: no
// destructor, no exit handler. Every descriptor is closed first (a reader of
// the output sees its end right here), and a helper task that shares this
// process's memory, started last, stays until the process has ended: the
// system then takes the mappings (the index, the vectors, the model, the
// heap) apart when that helper ends, and whoever waits for this process no
// longer waits for that. The exit status is this process's own. Where the
// helper cannot be started the process simply ends.
[[noreturn]] void exitLeavingMemory(int status);
