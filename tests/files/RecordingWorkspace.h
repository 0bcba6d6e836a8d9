// A desktop for the editor and terminal tests: a chosen set of installed
// and running applications, and a record of every open, launch and log line
// instead of starting anything.
#pragma once

#include "files/AppWorkspace.h"

#include <QMap>

class RecordingWorkspace : public AppWorkspace {
public:
    QMap<QString, InstalledApp> apps;   // by bundle identifier
    QSet<QString> running;
    QSet<QString> executables;          // paths isExecutable says yes to
    std::optional<QString> startFailure;  // what start() answers
    bool dryRunOn = false;

    QStringList logLines;
    // "url <url>", "start <program> <arg>|<arg>… in <folder>", "plain <path>",
    // "with <bundle id> <path>", in order.
    QStringList opened;

    // Installs `bundleID` with a launcher at /opt/<launcher> (executable).
    InstalledApp& install(const QString& bundleID, const QString& launcher = {}) {
        InstalledApp app;
        app.bundleID = bundleID;
        if (!launcher.isEmpty()) {
            app.launcher = QStringLiteral("/opt/") + launcher;
            executables.insert(app.launcher);
        }
        return apps[bundleID] = app;
    }

    std::optional<InstalledApp> applicationFor(const QString& bundleID) const override {
        if (!apps.contains(bundleID)) return std::nullopt;
        return apps.value(bundleID);
    }
    QSet<QString> runningBundleIDs() const override { return running; }
    bool isExecutable(const QString& path) const override { return executables.contains(path); }
    std::optional<QString> start(const QString& program, const QStringList& arguments, const QString& folder) override {
        opened << QStringLiteral("start ") + program + u' ' + arguments.join(u'|') + QStringLiteral(" in ") + folder;
        return startFailure;
    }
    void openURL(const QString& url) override { opened << QStringLiteral("url ") + url; }
    bool openPlainly(const QString& path) override {
        opened << QStringLiteral("plain ") + path;
        return true;
    }
    bool openWith(const InstalledApp& app, const QString& path) override {
        opened << QStringLiteral("with ") + app.bundleID + u' ' + path;
        return true;
    }
    void log(const QString& line) override { logLines << line; }
    bool dryRun() const override { return dryRunOn; }
};
