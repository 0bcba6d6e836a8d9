// Where the screenshot watcher announces new screenshots and withdraws
// trashed ones for the origins store. The origins scanner that would take
// them is not built yet, so the application's sink drops both; tests record
// the calls. GUI thread.
#pragma once

#include <QStringList>

class OriginsSink {
public:
    virtual ~OriginsSink() = default;
    virtual void enqueueChangedPaths(const QStringList& paths, bool isPrivacyShieldActive) = 0;
    // How many entries were removed.
    virtual int removePaths(const QStringList& paths) = 0;

    // The application's sink: takes nothing yet.
    static OriginsSink& none();
};
