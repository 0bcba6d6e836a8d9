// Whether a downloaded installer's application is already installed: the
// application name and version guessed from the file name, matched against
// the installed applications (desktop entries; their version from the entry,
// else from the package that installed it), the comparison of version texts,
// where a file was downloaded from, and a bounded look into a zip archive's
// central directory. The Downloads scan calls it with the catalogue's list;
// the inspector makes single checks. No mutable state; any thread.
#pragma once

#include "search/ApplicationCatalog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct AppInstallationStatus {
    bool isInstalled = false;
    std::optional<QString> appName;
    std::optional<QString> appURL;  // the matched desktop entry
    std::optional<QString> installedVersion;
    std::optional<QString> installerVersion;
    bool operator==(const AppInstallationStatus&) const = default;
};

struct ArchivePeekResult {
    int totalFiles = 0;
    QStringList topFileNames;
    std::int64_t totalUncompressedSize = 0;
    bool operator==(const ArchivePeekResult&) const = default;
};

class AppInstallationChecker {
public:
    // Over the XDG application folders.
    AppInstallationChecker();
    // Over the given folders (tests).
    explicit AppInstallationChecker(QStringList standardAppDirectories);
    static AppInstallationChecker& shared();

    const QStringList& standardAppDirectories() const { return m_standardAppDirectories; }

    struct Candidate {
        QString name;
        std::optional<QString> version;
        bool operator==(const Candidate&) const = default;
    };
    static Candidate candidateAppName(const QString& fileName);

    // With a list, matches against it only; without one, looks in the
    // standard folders.
    AppInstallationStatus checkInstallation(const QString& path,
                                            const std::optional<QList<ApplicationCatalog::AppEntry>>& installedApps) const;
    AppInstallationStatus checkInstallation(const QString& path) const { return checkInstallation(path, std::nullopt); }

    // -1 when the first is lower (ascending), 0 the same, 1 higher (descending).
    static int compareVersions(const QString& first, const QString& second);

    // The first address the file was downloaded from (`user.xdg.origin.url`).
    static std::optional<QString> fetchDownloadSource(const QString& path);

    // The names and totals of a zip archive's central directory, read from at
    // most 65,557 bytes of tail and 524,288 bytes of directory; none for a
    // file that is no zip by name, too short, or whose records cannot be found.
    static std::optional<ArchivePeekResult> peekZipArchive(const QString& path, int maxEntries);
    // The same over an archive held in memory (the fuzz harness); the name
    // test is the caller's.
    static std::optional<ArchivePeekResult> peekZipData(const QByteArray& archive, int maxEntries);

    // Whether an installer name and an application name name the same
    // application: equal ignoring case, or one a prefix of the other (at
    // least 3 characters) ending at a word boundary.
    static bool namesMatch(const QString& candidate, const QString& application);

private:
    AppInstallationStatus matchInCatalog(const QString& candidateName, const std::optional<QString>& installerVersion,
                                         const QList<ApplicationCatalog::AppEntry>& installedApps) const;
    static std::optional<QString> readAppVersion(const QString& entryPath);

    QStringList m_standardAppDirectories;
};
