// What the organizer reads about one item of the folder it scans: whether it
// is a folder or a package, its creation (birth) and modification dates and
// its size. Linux has no packages: a bundle is recognised by its extension
// (the protected extensions), so `isPackage` is always false here. Read with
// one statx call, following symbolic links. Plain value; any thread.
#pragma once

#include <QString>
#include <optional>

struct OrganizerResourceValues {
    bool isDirectory = false;
    bool isPackage = false;
    // Seconds since 1970; absent when the file system does not record it.
    std::optional<double> creationDate;
    std::optional<double> contentModificationDate;
    qint64 fileSize = 0;

    bool operator==(const OrganizerResourceValues&) const = default;

    // None when the item cannot be read (missing, no permission).
    static std::optional<OrganizerResourceValues> read(const QString& path);
};
