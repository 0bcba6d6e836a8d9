// For driving the application through the X server from outside
// ("-debugSettle YES"): a check learns when the keys and clicks it sent have
// been handled. After its input the check sets the root window's
// _TALLOWMERE_SETTLE property to a token of its own (`xprop -root -set`);
// the server queues this client's events in the order it made them, so the
// property's change reaches the application after every earlier key and
// click. Once those are dispatched, and what their handlers posted has run,
// the probe logs "debug: settled <token>". Work that goes on after that (a
// query, a thread, an animation) logs lines of its own; the probe also says
// when the application becomes active or inactive ("debug: application
// inactive"), which Qt learns a while after the focus has gone. GUI thread;
// one probe per run, installed at launch.
#pragma once

namespace SettleProbe {

// Starts answering tokens; a line says why when there is no X server.
void install();

} // namespace SettleProbe
