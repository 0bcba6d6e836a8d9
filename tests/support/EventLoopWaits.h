// Waits of the tests that drive Qt objects from the test's own thread: a few
// turns of the event loop, or turns until a condition holds. The widget,
// window and model suites call these instead of each keeping a copy of its
// own (same-named copies in one folder keep its files out of one another's
// unity batch).
#pragma once

#include <functional>

// Handles the pending events `turns` times over: queued calls that queue
// further calls (a layout pass, a posted reply) run out within a few turns.
void processEventTurns(int turns);

// Handles events, up to `sliceMs` at a time with a pause of `pauseMs` after
// each turn, until `done` holds or `milliseconds` have passed; whether `done`
// holds in the end. The pause keeps a wait for another thread's work from
// spinning a core that work (or the next test, on a small machine) needs:
// with no event pending a turn returns at once.
bool waitForEvents(const std::function<bool()>& done, int milliseconds, int sliceMs = 20, int pauseMs = 1);
