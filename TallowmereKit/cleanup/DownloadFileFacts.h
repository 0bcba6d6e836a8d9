// What the Downloads scan knows of one file before it weighs the evidence:
// its name, kind, size and dates (arrival, change, last opening from the
// desktop's recently-used list and the "last used" attribute), its identity,
// whether the user keeps it, and the application and version its name
// names. Read from the file's status and attributes, never its contents.
// Called once per listed file on the scan's thread.
#pragma once

#include "cleanup/FileIdentity.h"
#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleDownloadItem.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct DownloadFileFacts {
    QString url;
    QString name;
    QString ext;  // lower case
    QString parentPath;
    std::int64_t size = 0;
    double dateAdded = 0;
    std::optional<double> modificationDate;
    double modDateEffective = 0;
    std::optional<double> lastOpened;
    std::optional<FileIdentity> fileIdentity;
    DownloadStaleCategory category = DownloadStaleCategory::other;
    QString canonicalAppName;
    std::optional<QString> parsedVersion;
    bool isIgnored = false;

    // What every file of one scan is read against.
    struct Context {
        double referenceDate = 0;
        QHash<QString, double> recentlyUsed;  // by path
        IgnoredDownloadsStore::Lookup ignored;
        // Arrival date of a file; none: the later of its birth and
        // status-change times, else its modification time.
        std::function<double(const QString& path)> dateExtractor;
    };

    // None for what is never suggested: downloads in progress, folders,
    // links, special files and empty files.
    static std::optional<DownloadFileFacts> read(const QString& path, const Context& context);

    // The later of the recently-used list's date (by path) and the "last
    // used" attribute; none without either.
    static std::optional<double> lastOpenedDate(const QString& path, const QHash<QString, double>& recentlyUsed);
    // The desktop's recently-used list (`file`, or its usual place when
    // empty) by path; empty when it cannot be read.
    static QHash<QString, double> recentlyUsed(const QString& file);
};
