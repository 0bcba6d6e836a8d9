// The three scanners behind the companion panel's recent-file tabs: the
// newest downloads, the newest screenshots (at most a week old) and the
// newest pictures. Each reads one folder level straight from the file
// system (never the index), keeps no state and never fails: an unreadable
// folder or entry only makes the list shorter.
//
// Tuned for a crowded Downloads folder: an entry's name is judged first (the
// extension sets, and for screenshots and pictures the screenshot test) and
// only the survivors are asked for their attributes, so one `stat` is made
// per candidate. Everything that touches the disk goes through a
// `RecentFileProvider`, which tests and benchmarks replace.
//
// Called from the companion panel's scan on the global pool, never on the
// GUI thread (even resolving the XDG folders reads a file). Any thread.
#pragma once

#include "index/Model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One file of the Downloads folder. `id` is its path.
struct RecentDownloadItem {
    QString path;
    QString name;
    QDateTime modified;
    qint64 size = 0;
    FileKind kind = FileKind::doc;
    const QString& id() const { return path; }
    bool operator==(const RecentDownloadItem&) const = default;
};

// One recent screenshot or picture. `id` is its path.
struct RecentMediaItem {
    QString path;
    QString name;
    QDateTime modified;
    qint64 size = 0;
    FileKind kind = FileKind::image;
    bool isScreenshot = false;
    const QString& id() const { return path; }
    bool operator==(const RecentMediaItem&) const = default;
};

// What a scanner asks of one entry after its name passed.
struct RecentFileAttributes {
    bool isRegularFile = false;  // links, folders and special files are not
    std::optional<QDateTime> modified;
    std::optional<qint64> size;
};

// Every file-system question the scanners ask. `live()` answers from the
// disk: names by readdir (hidden ones left to the scanner), attributes by
// lstat, the screenshot test and the kind from the folder rules.
struct RecentFileProvider {
    std::function<std::optional<QStringList>(const QString& folder)> list;
    std::function<std::optional<RecentFileAttributes>(const QString& path)> attributes;
    std::function<bool(const QString& path)> isScreenshot;
    // The kind the folder rules give a download; none when its type is
    // unknown or the rules skip or ignore it.
    std::function<std::optional<FileKind>(const QString& path)> kind;

    static RecentFileProvider live();
};

// The user's standard folders: the XDG user directory, else the folder of
// that name in the home folder.
struct RecentFolders {
    QString home;
    QString downloads;
    QString desktop;
    QString pictures;

    static RecentFolders standard();
};

// Asked before every entry (and before every folder of the screenshot and
// picture scans); true makes the scan return an empty list at once.
using RecentScanCancelled = std::function<bool()>;

namespace RecentDownloadsScanner {

// Extensions of partial or temporary downloads, lower case.
const QStringList& skippedExtensions();
QList<RecentDownloadItem> fetch(int limit, const RecentFolders& folders, const RecentFileProvider& files,
                                const RecentScanCancelled& isCancelled = {});

} // namespace RecentDownloadsScanner

namespace RecentScreenshotsScanner {

inline constexpr qint64 maximumAgeSeconds = 604'800;
const QStringList& acceptedExtensions();
// Scans `directory` and the Desktop (once when they are the same folder).
QList<RecentMediaItem> fetch(int limit, const QString& directory, const RecentFolders& folders,
                             const RecentFileProvider& files, const RecentScanCancelled& isCancelled = {},
                             const QDateTime& now = QDateTime::currentDateTimeUtc());
// Where screenshots are saved: Pictures/Screenshots when it is a folder that
// passes `isSafeFolder`, else the Desktop. Reads the disk.
QString screenshotDirectory(const RecentFolders& folders);
// Whether a folder (canonical path) may be scanned for screenshots: not the
// root, not the home folder itself, and neither a system location nor inside
// one (/usr, /etc, /var, /opt, the home's Library and Applications, ...).
bool isSafeFolder(const QString& canonicalPath, const QString& home);

} // namespace RecentScreenshotsScanner

namespace RecentImagesScanner {

const QStringList& acceptedExtensions();
// Pictures, then Downloads; a picture the screenshot test claims is left out.
QList<RecentMediaItem> fetch(int limit, const RecentFolders& folders, const RecentFileProvider& files,
                             const RecentScanCancelled& isCancelled = {});

} // namespace RecentImagesScanner
