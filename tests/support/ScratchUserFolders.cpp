// The scratch user folders of a test program.
#include "ScratchUserFolders.h"
#include "LeakSuppressions.h"

#include "Platform/AppPaths.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Every test program calls enter(), so the leak checker's list comes with it.
extern "C" const char* __lsan_default_suppressions() { return tallowmereLeakSuppressions; }

namespace ScratchUserFolders {

namespace {

// The processes other than this one whose environment names `folder`: the
// services a test's private bus started (the desktop and document portals,
// the accessibility bus, the settings service) and anything else that left
// its parent. They write into the runtime and cache folders they were given.
QList<pid_t> carrying(const QString& folder) {
    const QByteArray needle = QFile::encodeName(folder) + '/';
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        if (!ok || pid == ::getpid()) continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environment.open(QIODevice::ReadOnly)) continue;
        if (!environment.readAll().contains(needle)) continue;
        // A zombie has let go of everything already.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z') continue;
        }
        found << pid;
    }
    return found;
}

// Asks them to end, then insists; returns once none is left, or after the
// second bound if one will not go.
void endCarrying(const QString& folder) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        QList<pid_t> left = carrying(folder);
        if (left.isEmpty()) return;
        for (const pid_t pid : left) ::kill(pid, signal);
        for (int step = 0; step < 250 && !left.isEmpty(); ++step) {
            QThread::msleep(20);
            left = carrying(folder);
        }
    }
}

// Ends what carries the folder before the folder itself goes.
struct EndsCarrying {
    QString folder;
    ~EndsCarrying() { endCarrying(folder); }
};

} // namespace

const QString& enter(const QString& stem) {
    // A function's static, made before any store's: destroyed after theirs.
    static const TempFolder scratch{stem};
    static const bool pointed = [] {
        const QString& folder = scratch.path();
        // The home folder too: a library's or a fallback's files
        // (~/Downloads, ~/.dbus) land here.
        const QByteArray home = QFile::encodeName(folder + QStringLiteral("/home"));
        ::mkdir(home.constData(), 0700);
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_STATE_HOME", (folder + QStringLiteral("/state")).toUtf8());
        // The runtime folder too: what a private bus starts (and the libraries
        // that fall back to the cache folder without one) writes its sockets
        // and mount points here, not in the user's.
        const QByteArray runtime = QFile::encodeName(folder + QStringLiteral("/runtime"));
        ::mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
        // Each is resolved once per process: resolve them now.
        for (QString (*resolve)() : {AppPaths::preferences, AppPaths::applicationSupport, AppPaths::caches,
                                     AppPaths::crashReports, AppPaths::defaultIndex, AppPaths::privateCollection})
            (void)resolve();
        return true;
    }();
    (void)pointed;
    // Made after the folder, so ended before it is removed.
    static const EndsCarrying ender{scratch.path()};
    return scratch.path();
}

} // namespace ScratchUserFolders
