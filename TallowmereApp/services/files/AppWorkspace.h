// Where the developer tools the file actions hand files to live on this
// desktop, and the ways of handing them over: applications are named by
// their bundle identifier (the names the settings keep), looked up in a
// fixed table of desktop entries and launcher programs; URLs, launches and
// plain opens go out from here, and so do the "open: …" log lines. The code
// editor and terminal choices take one of these so tests can record what
// would have started instead of starting it.
//
// `system()` is the real desktop: lookups read desktop entries and the
// process table and opens start processes, so call it off the GUI thread.
#pragma once

#include "Platform/MimeApplications.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// One installed application.
struct InstalledApp {
    QString bundleID;
    std::optional<MimeApplications::Application> entry;  // its desktop entry, when it has one
    QString launcher;      // its command-line launcher (absolute), empty when none was found
    QString mainProgram;   // the program its desktop entry starts, empty without an entry
    QStringList folderArguments;  // how it is told to start in a folder ("%f" stands for the folder)
    bool operator==(const InstalledApp&) const = default;
};

class AppWorkspace {
public:
    virtual ~AppWorkspace() = default;

    // The application with that bundle identifier, when it is installed here.
    virtual std::optional<InstalledApp> applicationFor(const QString& bundleID) const = 0;
    // The bundle identifiers of the known applications that are running.
    virtual QSet<QString> runningBundleIDs() const = 0;
    virtual bool isExecutable(const QString& path) const = 0;

    // Starts `program` detached, its output on the null device; the reason
    // when it could not be started.
    virtual std::optional<QString> start(const QString& program, const QStringList& arguments,
                                         const QString& workingFolder) = 0;
    // Hands a URL to the application registered for its scheme.
    virtual void openURL(const QString& url) = 0;
    // Opens a file or folder in its default application; false when nothing
    // could be started (then already reported). A desktop helper that starts
    // and then finds nothing reports that itself, later.
    virtual bool openPlainly(const QString& path) = 0;
    // Opens a file or folder with one application, without a line; the
    // default application when that one cannot be started. False as above.
    virtual bool openWith(const InstalledApp& app, const QString& path) = 0;
    virtual void log(const QString& line) = 0;
    // While on, opening only logs (see EngineAdapter::dryRun).
    virtual bool dryRun() const = 0;

    static AppWorkspace& system();
};
