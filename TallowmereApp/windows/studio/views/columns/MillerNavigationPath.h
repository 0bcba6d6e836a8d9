// Which folder the column browser lists in its root column and which folders
// it opens after it for a folder section: the deepest chosen folder holding
// the section's folder, else a well-known place (a standard folder of home or
// one of the desktop's user folders, home itself, a mounted volume under
// /Volumes, /media/<user>, /run/media/<user> or /mnt, the applications
// folders), else the folder itself. Pure value; resolving reads the file
// system only for symbolic links, the home folder and the user folders'
// settings, a handful of system calls per call. Any thread; the column
// browser calls it when it lines its columns up with the section.
#pragma once

#include "searchstate/StudioNavSection.h"

#include <QString>
#include <QStringList>
#include <optional>

struct MillerNavigationPath {
    QString baseRoot;        // absolute path, normalised
    QStringList columnPath;  // child of baseRoot first, the section's folder last

    bool operator==(const MillerNavigationPath&) const = default;

    // No value for every section but a folder section.
    static std::optional<MillerNavigationPath> resolve(const StudioNavSection& section, const QStringList& roots);

    // An absolute path with "." and ".." removed by name and then every link
    // in it followed as far as the path exists; what does not exist keeps its
    // text. Paths compare equal after this when they name the same folder.
    static QString normalized(const QString& path);
    // `path` is `folder` or lies inside it, by whole path components ("/"
    // holds every absolute path); exact, case-sensitive text.
    static bool isSameOrInside(const QString& path, const QString& folder);
    // The desktop's user folders (the XDG user directories: desktop,
    // documents, downloads, music, pictures, videos, templates, public),
    // normalised, without home itself and "/".
    static QStringList userFolders();
};
