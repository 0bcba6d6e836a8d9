// The fatal-signal handler that leaves a crash report behind: on SIGSEGV,
// SIGBUS, SIGILL, SIGFPE or SIGABRT it writes "Tallowmere-<time>-<pid>.ips"
// into the reports folder ($XDG_STATE_HOME/Tallowmere/DiagnosticReports): a
// one-line JSON header (app and build version, system, time stamp) and a JSON
// body (exception type and signal, the crashed thread's frames as offsets
// into the loaded images, the images' names), then hands the signal to the handler that was
// there before (a sanitizer's report in development builds) or lets it end
// the process as it would have. The handler only uses async-signal-safe calls:
// everything it needs (folder, versions, the image table) is prepared by
// install(), and numbers are formatted by hand; a frame in a library loaded
// after install() is looked up in /proc/self/maps (read with open/read). It
// runs on an alternate signal stack of the installing thread, so that a
// stack overflow there still leaves a report. CrashReporter reads these
// files at the next launch.
#pragma once

#include <QString>

namespace CrashHandler {

// The reports folder: $XDG_STATE_HOME/Tallowmere/DiagnosticReports.
QString reportsDirectory();
// Creates the folder and installs the handler for the fatal signals.
bool install(const QString& reportsDirectory, const QString& appVersion, const QString& buildVersion);

} // namespace CrashHandler
