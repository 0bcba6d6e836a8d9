// Builders of the two file errors that the organizer raises itself.
#include "organize/OrganizerError.h"

#include <cerrno>

OrganizerError OrganizerError::noSuchFile(const QString& path) {
    return OrganizerError(fileDomain, fileNoSuchFile,
                          QStringLiteral("The file “") + path.section(QLatin1Char('/'), -1)
                              + QStringLiteral("” couldn’t be opened because there is no such file."),
                          path, ENOENT);
}

OrganizerError OrganizerError::fileExists(const QString& path) {
    return OrganizerError(fileDomain, fileWriteFileExists,
                          QStringLiteral("The file “") + path.section(QLatin1Char('/'), -1)
                              + QStringLiteral("” couldn’t be saved because a file with the same name already exists."),
                          path, EEXIST);
}
