// What the organizer reads about one item of the folder it scans: whether it
// is a folder or a package, its creation (birth) and modification dates, its
// size and, for the timeline recipes, the date its contents carry. Linux has
// no packages: a bundle is recognised by its extension (the protected
// extensions), so `isPackage` is always false here. `read` makes one statx
// call, following symbolic links; the scan adds the carried date. Plain
// value; any thread.
#pragma once

#include <QString>
#include <optional>

struct OrganizerResourceValues {
    bool isDirectory = false;
    bool isPackage = false;
    // Seconds since 1970; absent when the file system does not record it.
    std::optional<double> creationDate;
    std::optional<double> contentModificationDate;
    // When the contents say the file was made (Exif, container or PDF
    // creation date): unlike birth time it survives a copy.
    std::optional<double> carriedDate;
    qint64 fileSize = 0;

    bool operator==(const OrganizerResourceValues&) const = default;

    // None when the item cannot be read (missing, no permission).
    static std::optional<OrganizerResourceValues> read(const QString& path);
};
