// Where the desktop saves new screenshots, and whether a folder may be
// watched and swept at all. The screenshot watcher resolves the folder at
// every start, rescan and sweep; the menu-bar companion lists it. The
// candidates, in order: the save location in KDE's screenshot tool settings
// ("spectaclerc" in the config folder), the Pictures folder's "Screenshots"
// (where GNOME Shell saves), the Pictures folder, the Desktop; each must
// exist and pass the safety rule; the last resort is the home's "Desktop",
// unchecked. Reads one small settings file and stats a few folders; any
// thread.
#pragma once

#include <QString>

namespace ScreenshotFolder {

// The folders the resolution starts from; tests give their own.
struct Places {
    QString home;
    QString configHome;  // $XDG_CONFIG_HOME (or ~/.config)
    QString pictures;    // the XDG pictures folder
    QString desktop;     // the XDG desktop folder

    static Places standard();
};

// The save location from KDE's screenshot settings under `configHome`
// (a "file://" address or a plain path, "~" expanded against `home`); none
// when the file or the key is missing or empty.
QString kdeSaveLocation(const QString& configHome, const QString& home);

// Whether `folder` may be watched and swept: the companion's path rule (not
// "/", not the home folder, neither a system location nor inside one, nor the
// home's settings, data and cache folders), both as given and where a link
// leads; an existing folder and no bundle.
bool isSafe(const QString& folder, const QString& home);

// The first candidate that passes; see the file comment.
QString resolve(const Places& places);

} // namespace ScreenshotFolder
