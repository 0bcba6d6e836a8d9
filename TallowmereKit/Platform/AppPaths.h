// Where the application keeps its data, caches, settings and crash reports,
// and where the index lives by default. The folders follow the XDG base
// directory convention; each is resolved once per process, so a later change
// of the environment moves nothing while the process runs. Nothing here
// creates a folder: each user of a path creates what it needs inside.
// Any thread may call these.
#pragma once

#include <QString>

namespace AppPaths {

// The current user's home folder, the one notion of home everywhere: $HOME
// when it names an absolute folder (read at each call), else the password
// database's entry for the user. Every "~/…" shortening and every default
// folder under home uses it.
QString home();

// $XDG_DATA_HOME/Tallowmere (default $HOME/.local/share/Tallowmere): parent of the
// model files and of the application's JSON stores.
QString applicationSupport();
// applicationSupport() + "/index.noindex": the default index folder.
QString defaultIndex();
// applicationSupport() + "/SecretVault": the private collection, which the
// crawl never walks.
QString privateCollection();
// $XDG_CACHE_HOME/Tallowmere (default ~/.cache/Tallowmere).
QString caches();
// $XDG_CONFIG_HOME/Tallowmere (default ~/.config/Tallowmere).
QString preferences();
// $XDG_STATE_HOME/Tallowmere (default ~/.local/state/Tallowmere): crash reports.
QString crashReports();
// $XDG_RUNTIME_DIR when it names an absolute folder, else empty.
QString runtimeFolder();

// The XDG base folders themselves (without "Tallowmere").
QString dataHome();
QString cacheHome();
QString configHome();

// One XDG base folder: `value` when it is an absolute path (the convention
// says relative values are invalid and ignored), else home + "/" + fallback.
QString xdgFolder(const QByteArray& value, const QString& home, const QString& fallback);
// The home the XDG defaults (~/.local/share, ~/.config, ~/.cache,
// ~/.local/state) hang from: $HOME, as the convention says, when it names an
// absolute folder; else the account's home from the password database.
QString xdgBaseHome(const QByteArray& homeVariable, const QString& accountHome);

} // namespace AppPaths
