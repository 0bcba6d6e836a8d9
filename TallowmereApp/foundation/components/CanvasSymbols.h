// The symbols the canvas pages and the sidebar card draw that no other
// folder bundles (clock, pause.circle, the lock with a warning badge, the
// two circling arrows). They join the shared symbol resource the first time
// a view that needs them is made. GUI thread.
#pragma once

namespace CanvasSymbols {
void ensureRegistered();
}
