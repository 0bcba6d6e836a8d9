// ConnectedStorageDetector: readdir order, name rules only.
#include "folders/ConnectedStorageDetector.h"

#include "appcore/FolderDiagnostic.h"

#include <QFile>
#include <dirent.h>

namespace ConnectedStorageDetector {

// A folder that can't be opened gives an empty list, the same as one without entries. Records keep
// the order of readdir, unsorted, and the name alone decides: the kind of entry is not looked at.
QList<DetectedStorageLocation> detectAvailableLocations(const QString& mountFolder) {
    QList<DetectedStorageLocation> result;
    DIR* dir = opendir(QFile::encodeName(mountFolder).constData());
    if (!dir) return result;
    // Must be lower case, since they are looked for anywhere inside the lowered name: "My Dropbox
    // Copy" is left out through "dropbox".
    static const char* services[] = {"time machine", "timeshift", "google drive", "googledrive", "onedrive", "dropbox", "icloud"};
    while (dirent* entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == u"." || name == u"..") continue;
        if (name == u"Macintosh HD" || name == u"Recovery" || name.startsWith(QLatin1Char('.'))) continue;
        const QString lower = name.toLower();
        bool service = false;
        for (const char* word : services) service = service || lower.contains(QLatin1String(word));
        if (service) continue;
        // "/mnt" and "/mnt/" both give "/mnt/usb" for the entry "usb". The path also serves as the
        // record's id.
        const QString path = (mountFolder.endsWith(QLatin1Char('/')) ? mountFolder : mountFolder + QLatin1Char('/')) + name;
        result << DetectedStorageLocation{path, name, QStringLiteral("Mounted volume or connected disk image"), path,
                                          QStringLiteral("externaldrive.fill")};
    }
    closedir(dir);
    return result;
}

// Joins the lists root by root; a root that can't be opened adds nothing and doesn't stop the
// others.
QList<DetectedStorageLocation> detectAvailableLocations() {
    QList<DetectedStorageLocation> result;
    for (const QString& root : FolderDiagnostic::mountRoots()) result << detectAvailableLocations(root);
    return result;
}

} // namespace ConnectedStorageDetector
