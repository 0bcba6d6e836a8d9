// Which folder the column browser lists in its root column and which folders
// it opens after it for a folder section: the deepest chosen folder holding
// the section's folder, else a well-known place (a standard folder of home,
// home itself, a mounted volume, the applications folders), else the folder
// itself. Pure value; resolving reads the file system only for symbolic
// links and the home folder.
#pragma once

#include "studio/StudioNavSection.h"

#include <QString>
#include <QStringList>
#include <optional>

struct MillerNavigationPath {
    QString baseRoot;        // absolute path, normalised
    QStringList columnPath;  // child of baseRoot first, the section's folder last

    bool operator==(const MillerNavigationPath&) const = default;

    // No value for every section but a folder section.
    static std::optional<MillerNavigationPath> resolve(const StudioNavSection& section, const QStringList& roots);
};
