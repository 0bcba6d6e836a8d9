// The media kinds of duplicate files.
#include "duplicates/DuplicateMediaKind.h"

#include <QFileInfo>

namespace DuplicateMediaKinds {

// Sorts a path into a media kind by looking its lower-cased suffix up in fixed lists, without
// opening the file. The lists are built on first use and handed out by reference; their entries
// must stay lower case and without a dot to match.
const QStringList& imageExtensions() {
    static const QStringList list = {"jpg", "jpeg", "png", "heic", "heif", "webp", "gif", "tiff",
                                     "tif", "bmp", "avif", "svg", "svgz", "ico", "icns", "cr2",
                                     "cr3", "nef", "arw", "dng", "raf", "orf", "rw2"};
    return list;
}

const QStringList& videoExtensions() {
    static const QStringList list = {"mp4", "mov", "m4v", "mkv", "avi", "webm"};
    return list;
}

DuplicateMediaKind classify(const QString& path) {
    // Only the part after the last dot counts: "scan.old.JPG" gives "jpg". A name without a dot
    // gives an empty suffix and ends as other.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (imageExtensions().contains(extension)) return DuplicateMediaKind::image;
    if (videoExtensions().contains(extension)) return DuplicateMediaKind::video;
    if (extension == QLatin1String("pdf")) return DuplicateMediaKind::pdf;
    return DuplicateMediaKind::other;
}

} // namespace DuplicateMediaKinds
