// The scratch user folders of a test program.
#include "ScratchUserFolders.h"

#include "Platform/AppPaths.h"
#include "Platform/TempFolder.h"

namespace ScratchUserFolders {

const QString& enter(const QString& stem) {
    // A function's static, made before any store's: destroyed after theirs.
    static const TempFolder scratch{stem};
    static const bool pointed = [] {
        const QString& folder = scratch.path();
        qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_STATE_HOME", (folder + QStringLiteral("/state")).toUtf8());
        // Each is resolved once per process: resolve them now.
        for (QString (*resolve)() : {AppPaths::preferences, AppPaths::applicationSupport, AppPaths::caches,
                                     AppPaths::crashReports, AppPaths::defaultIndex, AppPaths::privateCollection})
            (void)resolve();
        return true;
    }();
    (void)pointed;
    return scratch.path();
}

} // namespace ScratchUserFolders
