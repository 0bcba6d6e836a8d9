// The launch-argument switches that make windows write what they show to
// app.log for the end-to-end checks. Read from the launch-argument layer of
// the defaults only (as every debug switch is), once per run, so any window
// or service can ask without reaching the debug scenarios above it.
#pragma once

namespace DebugLogSwitches {

// "-debugPreviewLog YES": the preview column writes what it shows (the
// passage with its marks).
bool previews();
// "-debugStudioLog YES": the browsing window's model logs the first rows it
// shows ("debug: studio rows: a, b, c") after each change of its lists, the
// selected row ("debug: studio selection: a") and its preview pane's state,
// the toasts what they announce ("debug: toast: …"); the other windows log
// their rows' places with it too, the header its filter button's place,
// the filter popover what it shows, the window its side panes' coming to
// rest ("debug: studio panes at rest: …") and the staging shelf its bar's
// place.
bool studioRows();

} // namespace DebugLogSwitches
