// index-service's watchdog: a thread that watches the reading marker and,
// when one file holds the helper up longer than the stall limit, marks that
// file stopped (on a connection of its own), names it in a "stopped" event and
// ends the process with status 75.
#pragma once

#include <QString>

class ServiceEvents;
class ServiceLog;

class StallWatchdog {
public:
    static constexpr int exitStoppedOnFile = 75;

    // `codeIndexFile` is the code index's file (empty without one): its
    // events carry "code": true. The thread runs until the process ends.
    static void start(double limitSeconds, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log);
};
