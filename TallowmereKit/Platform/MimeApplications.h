// Which installed applications open a file, by the desktop's MIME
// associations: the desktop entries that name the file's type (or one of the
// types it is a kind of) in their MimeType key, with the "Added
// Associations" and "Removed Associations" of every mimeapps.list, and the
// default application from their "Default Applications". Used by the "Open
// With" menus; reads a few small files per call, so callers call it once per
// menu. Any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace MimeApplications {

struct Application {
    QString id;           // desktop-file ID ("org.gnome.TextEditor.desktop")
    QString desktopPath;  // the entry's file
    QString name;         // its Name
    QString exec;         // its Exec line
    QString icon;
    bool operator==(const Application&) const = default;
};

// Where the associations and entries live, most important first.
struct Folders {
    QStringList configFolders;       // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
    QStringList applicationFolders;  // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications
    QStringList desktops;            // $XDG_CURRENT_DESKTOP, lower-cased
    static Folders fromEnvironment();
};

// The file's MIME type (by name, then contents) followed by the types it is a
// kind of, most specific first.
QStringList mimeTypesOf(const QString& path);

// Every application that opens one of `mimeTypes`, each once, in the order
// found. Hidden entries, entries whose TryExec program is missing and entries
// that are not applications are left out.
QList<Application> applicationsFor(const QStringList& mimeTypes, const Folders& folders = Folders::fromEnvironment());
// The default application of the first type that names an installed one.
std::optional<Application> defaultFor(const QStringList& mimeTypes,
                                      const Folders& folders = Folders::fromEnvironment());

// The entry with the given desktop-file ID, if installed.
std::optional<Application> byID(const QString& id, const Folders& folders = Folders::fromEnvironment());

} // namespace MimeApplications
