// Builders of the file errors of the organizer, in the words its window shows.
#include "organize/OrganizerError.h"

#include "Platform/SystemError.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

// Turns a path and an errno value into an error whose text can be shown as it stands. The two
// plain builders fill in a fixed code and errno, while the move and folder builders pass the errno
// through a shared table that gives a file-domain code and, where one is known, a reason to follow
// "because". A missing reason makes the builder test the disk or fall back on the system's own
// description. The errno is stored unchanged beside the code, so several errno values may share
// one code.
OrganizerError OrganizerError::noSuchFile(const QString& path) {
    return OrganizerError(fileDomain, fileNoSuchFile,
                          QStringLiteral("The file “") + path.section(QLatin1Char('/'), -1)
                              + QStringLiteral("” couldn’t be opened because there is no such file."),
                          path, ENOENT);
}

// No system call is asked here: the builder fills in EEXIST itself, so systemCode() answers as it
// would after a real refusal.
OrganizerError OrganizerError::fileExists(const QString& path) {
    return OrganizerError(fileDomain, fileWriteFileExists,
                          QStringLiteral("The file “") + path.section(QLatin1Char('/'), -1)
                              + QStringLiteral("” couldn’t be saved because a file with the same name already exists."),
                          path, EEXIST);
}

namespace {

// Empty sections are skipped, so a trailing slash does no harm: "/data/Docs/" gives "Docs". The
// root "/" gives an empty name.
QString nameOf(const QString& path) { return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty); }
QString quoted(const QString& text) { return QStringLiteral("“") + text + QStringLiteral("”"); }
QString folderOf(const QString& path) { return nameOf(path.section(QLatin1Char('/'), 0, -2)); }
// The reason with the folder it names, for the reasons that name one.
QString naming(const QString& reason, const QString& folder) {
    // QString::arg logs a warning when the text has no place marker, so reasons such as "the disk
    // is full" skip it.
    return reason.contains(QStringLiteral("%1")) ? reason.arg(folder) : reason;
}

// The file-domain code and the plain reason (after "because") of an errno
// value; an unknown one keeps the system's own description.
std::pair<int, QString> reasonOf(int systemCode) {
    switch (systemCode) {
    case EACCES:
    case EPERM: return {OrganizerError::fileWriteNoPermission, QStringLiteral("you don’t have permission to change %1")};
    case EEXIST:
    case ENOTEMPTY: return {OrganizerError::fileWriteFileExists, QStringLiteral("an item with the same name is already in %1")};
    case ENOSPC:
    case EDQUOT: return {OrganizerError::fileWriteOutOfSpace, QStringLiteral("the disk is full")};
    case EROFS: return {OrganizerError::fileWriteVolumeReadOnly, QStringLiteral("the disk is read-only")};
    // No reason is given because the code alone can't tell which path went missing; moveFailed
    // works that out.
    case ENOENT: return {OrganizerError::fileNoSuchFile, QString()};
    default: return {OrganizerError::fileWriteUnknown, QString()};
    }
}

} // namespace

OrganizerError OrganizerError::moveFailed(const QString& from, const QString& to, int systemCode) {
    const auto [code, reason] = reasonOf(systemCode);
    const QString item = quoted(nameOf(from));
    const QString sourceFolder = from.section(QLatin1Char('/'), 0, -2);
    const QString targetFolder = to.section(QLatin1Char('/'), 0, -2);
    const QString start = item + QStringLiteral(" couldn’t be moved to ") + quoted(nameOf(targetFolder));
    QString text;
    // Must come before the test for an empty reason, since reasonOf gives none for ENOENT and the
    // move would otherwise get only the system's description.
    if (systemCode == ENOENT) {
        // Either end may be the one that went away.
        text = ::access(QFile::encodeName(from).constData(), F_OK) != 0
                   ? item + QStringLiteral(" couldn’t be moved because it is no longer in ") + quoted(nameOf(sourceFolder)) + u'.'
                   : start + QStringLiteral(" because that folder is gone.");
    } else if (systemCode == EACCES || systemCode == EPERM) {
        // A move changes both folders: name the one that refuses.
        const bool sourceLocked = ::access(QFile::encodeName(sourceFolder).constData(), W_OK) != 0;
        // The source folder is named whenever it can't be written, even if the target refuses too;
        // the target is named without being tested.
        text = start + QStringLiteral(" because ") + naming(reason, quoted(nameOf(sourceLocked ? sourceFolder : targetFolder))) + u'.';
    } else if (reason.isEmpty()) {
        text = start + QStringLiteral(" (") + SystemError::describe(systemCode) + QStringLiteral(").");
    } else {
        text = start + QStringLiteral(" because ") + naming(reason, quoted(nameOf(targetFolder))) + u'.';
    }
    // The error carries the source path, not the target, whichever end caused the failure.
    return OrganizerError(fileDomain, code, text, from, systemCode);
}

OrganizerError OrganizerError::folderNotCreated(const QString& folder, int systemCode) {
    const auto [code, reason] = reasonOf(systemCode);
    const QString start = QStringLiteral("The folder ") + quoted(nameOf(folder)) + QStringLiteral(" couldn’t be created in ")
                          + quoted(folderOf(folder));
    QString text;
    // The two "already there" codes do have a reason, but it is passed over for the system's
    // description; the error code stays fileWriteFileExists.
    if (reason.isEmpty() || systemCode == EEXIST || systemCode == ENOTEMPTY)
        text = start + QStringLiteral(" (") + SystemError::describe(systemCode) + QStringLiteral(").");
    else
        text = start + QStringLiteral(" because ") + naming(reason, quoted(folderOf(folder))) + u'.';
    return OrganizerError(fileDomain, code, text, folder, systemCode);
}
