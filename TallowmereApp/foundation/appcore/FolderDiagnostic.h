// What is wrong with a chosen folder that cannot be searched, decided from
// the file system: it cannot be listed (no permission, or a file stands where
// the folder was: both need the user's hand, so both are "Permission
// Needed"), its drive is not mounted, or it is simply gone. Linux mounts
// removable drives under /media/$USER, /run/media/$USER and /mnt; a folder
// below one of those whose volume folder is absent is on a disconnected
// drive. The checks block on a dead mount, so callers on the main thread go
// through FolderHealth, which runs them elsewhere.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class FolderAccessIssue { permissionDenied, volumeUnmounted, pathMissing };

QString badgeText(FolderAccessIssue issue);

struct FolderDiagnostic {
    QString path;
    FolderAccessIssue issue;
    bool operator==(const FolderDiagnostic&) const = default;

    // None when something exists at the path and it can be listed as a folder.
    static std::optional<FolderDiagnostic> diagnose(const QString& path);
    // Whether the folder at `path` can be listed (no diagnosis).
    static bool hasAccess(const QString& path) { return !diagnose(path).has_value(); }
    // The chosen folders with a problem, in the order of `roots`; a folder in
    // `unavailableRoots` that can be listed after all is one the indexer can't
    // read, reported as permissionDenied.
    static QList<FolderDiagnostic> diagnoseAll(const QStringList& roots, const QStringList& unavailableRoots);
    // The places removable drives are mounted, each ending in "/".
    static QStringList mountRoots();
    // The volume folder of `path` when it lies under a mount root, else empty.
    static QString volumeFolder(const QString& path, const QStringList& mountRoots);
};
