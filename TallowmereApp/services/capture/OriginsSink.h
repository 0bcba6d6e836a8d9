// Where the screenshot watcher announces new screenshots and withdraws
// trashed ones for the origins store; tests record the calls. GUI thread.
#pragma once

#include <QStringList>

class OriginsSink {
public:
    virtual ~OriginsSink() = default;
    virtual void enqueueChangedPaths(const QStringList& paths, bool isPrivacyShieldActive) = 0;
    // How many entries were removed.
    virtual int removePaths(const QStringList& paths) = 0;

    // The application's sink: the shared origins store.
    static OriginsSink& store();
};
