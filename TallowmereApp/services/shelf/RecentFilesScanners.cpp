/*
 * Finds the newest downloads, screenshots and other images by listing a few folders, without
 * descending into subfolders. The three fetch functions work alike: visitCandidates filters the
 * names, a callback checks each file and collects it, and the result is sorted newest first and
 * cut to the limit. They reach the disk and the classification rules only through the functions of
 * the RecentFileProvider they are given, and a cancelled scan returns an empty list, not a partial
 * one. Nothing found is kept between calls. screenshotDirectory chooses a folder for the
 * screenshot scan and does ask the disk directly.
 */
#include "shelf/RecentFilesScanners.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "index/Rules.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The extension lists are in lower case, so "PNG" must become "png" to match.
QString lowerExtension(const QString& name) { return PathText::extensionOf(name).toLower(); }

bool isHidden(const QString& name) { return name.startsWith(QLatin1Char('.')); }

QString joined(const QString& folder, const QString& name)
{
    // A folder that ends in a slash, such as the root, gets no second one: "/" and "a" give "/a".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Hands `visit` the path and name of every visible entry of the folders
// whose lower-case extension `wanted` accepts, asking `isCancelled` before
// each folder and each entry. False when cancelled; a folder that cannot be
// listed is passed over.
bool visitCandidates(const QStringList& folders, const std::function<bool(const QString& extension)>& wanted,
                     const RecentFileProvider& files, const RecentScanCancelled& isCancelled,
                     const std::function<void(const QString& path, const QString& name)>& visit)
{
    for (const QString& folder : folders) {
        // The callback may be empty, which means the scan cannot be cancelled; calling an empty
        // std::function would throw.
        if (isCancelled && isCancelled()) return false;
        const auto names = files.list(folder);
        if (!names) continue;
        for (const QString& name : *names) {
            if (isCancelled && isCancelled()) return false;
            // The tests on the name need no disk access, so they run before `visit`, which may
            // read the file's attributes.
            if (!isHidden(name) && wanted(lowerExtension(name))) visit(joined(folder, name), name);
        }
    }
    return true;
}

// The attributes of an accepted entry: a regular file with a date and a size.
std::optional<std::pair<QDateTime, qint64>> acceptedAttributes(const RecentFileProvider& files, const QString& path)
{
    const auto attributes = files.attributes(path);
    // A missing date or size rejects the entry, so the callers can sort and show both without
    // checking again.
    if (!attributes || !attributes->isRegularFile || !attributes->modified || !attributes->size) return std::nullopt;
    return std::pair{*attributes->modified, *attributes->size};
}

// Newest first; equal dates keep their listing order.
template <typename Item>
void sortNewestFirst(QList<Item>& items)
{
    // The comparison must be strict: with >= two equal dates would each come before the other,
    // which std::stable_sort does not allow.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.modified > b.modified; });
}

// The limit is raised to at least 1, so 0 or a negative limit still gives one item when there is
// one. A shorter list is returned whole: limit 3 with two items gives two.
template <typename Item>
QList<Item> firstItems(QList<Item> items, int limit)
{
    const int count = std::max(limit, 1);
    if (items.size() > count) items.resize(count);
    return items;
}

QString userFolder(QStandardPaths::StandardLocation location, const QString& home, const QString& name)
{
    const QString path = QStandardPaths::writableLocation(location);
    // Without an XDG entry Qt answers the home folder itself for some kinds;
    // that is never the folder meant.
    if (path.isEmpty() || QDir::cleanPath(path) == QDir::cleanPath(home)) return home + QLatin1Char('/') + name;
    // Reached only for a folder other than the home; both sides were cleaned for that test, so a
    // trailing slash makes no difference.
    return path;
}

} // namespace

// The provider over the real file system and the index rules. Each function stands alone and
// captures nothing, so copies can outlive the object returned here.
RecentFileProvider RecentFileProvider::live()
{
    RecentFileProvider files;
    files.list = [](const QString& folder) { return FileSystem::entryNames(folder); };
    files.attributes = [](const QString& path) -> std::optional<RecentFileAttributes> {
        const auto info = FileSystem::info(path);
        if (!info) return std::nullopt;
        // The time arrives in seconds with a fraction. Going through milliseconds keeps part of
        // it, so 10.25 s becomes 10250 ms and files written within one second can still be
        // ordered.
        return RecentFileAttributes{info->isFile,
                                    QDateTime::fromMSecsSinceEpoch(qint64(info->mtime * 1000.0), Qt::UTC),
                                    info->size};
    };
    files.isScreenshot = [](const QString& path) { return Rules::isScreenshot(path); };
    // No answer means that the content type is unknown; a known type for which the rules name no
    // kind counts as a document.
    files.kind = [](const QString& path) -> std::optional<FileKind> {
        const auto type = Rules::contentType(path);
        if (!type) return std::nullopt;
        return Rules::classify(path, type, IndexOptions{}).kind().value_or(FileKind::doc);
    };
    return files;
}

RecentFolders RecentFolders::standard()
{
    RecentFolders folders;
    // Set first, because the three lookups below fall back to a folder inside it.
    folders.home = AppPaths::home();
    folders.downloads = userFolder(QStandardPaths::DownloadLocation, folders.home, QStringLiteral("Downloads"));
    folders.desktop = userFolder(QStandardPaths::DesktopLocation, folders.home, QStringLiteral("Desktop"));
    folders.pictures = userFolder(QStandardPaths::PicturesLocation, folders.home, QStringLiteral("Pictures"));
    return folders;
}

namespace RecentDownloadsScanner {

// Endings of downloads in progress and temporary files, without the dot and in lower case, as
// visitCandidates hands extensions over.
const QStringList& skippedExtensions()
{
    static const QStringList extensions{QStringLiteral("crdownload"), QStringLiteral("download"),
                                        QStringLiteral("part"), QStringLiteral("tmp"), QStringLiteral("filepart")};
    return extensions;
}

QList<RecentDownloadItem> fetch(int limit, const RecentFolders& folders, const RecentFileProvider& files,
                                const RecentScanCancelled& isCancelled)
{
    QList<RecentDownloadItem> items;
    // This scan excludes instead of accepting, so a file of unknown type or with no extension at
    // all is listed.
    const auto wanted = [](const QString& extension) { return !skippedExtensions().contains(extension); };
    const bool finished = visitCandidates({folders.downloads}, wanted, files, isCancelled,
                                          [&](const QString& path, const QString& name) {
                                              const auto attributes = acceptedAttributes(files, path);
                                              if (!attributes) return;
                                              // The kind is left unset here and filled in after
                                              // the cut.
                                              items.append({path, name, attributes->first, attributes->second});
                                          });
    if (!finished) return {};
    sortNewestFirst(items);
    items = firstItems(items, limit);
    // Asked of the kept few only: the folder rules' verdict costs far more
    // than a stat, and a crowded folder keeps three items of thousands.
    for (RecentDownloadItem& item : items) item.kind = files.kind(item.path).value_or(FileKind::doc);
    return items;
}

} // namespace RecentDownloadsScanner

namespace RecentScreenshotsScanner {

const QStringList& acceptedExtensions()
{
    static const QStringList extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("tiff")};
    return extensions;
}

QList<RecentMediaItem> fetch(int limit, const QString& directory, const RecentFolders& folders,
                             const RecentFileProvider& files, const RecentScanCancelled& isCancelled,
                             const QDateTime& now)
{
    QStringList scanned;
    for (const QString& folder : {directory, folders.desktop}) {
        // screenshotDirectory can answer the desktop itself, which is then named twice. Comparing
        // cleaned paths makes the scan list it once, and an empty path is skipped.
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !scanned.contains(clean)) scanned.append(clean);
    }
    QList<RecentMediaItem> items;
    const auto accepted = [](const QString& extension) { return acceptedExtensions().contains(extension); };
    const bool finished = visitCandidates(scanned, accepted, files, isCancelled, [&](const QString& path,
                                                                                   const QString& name) {
        const QString lower = name.toLower();
        // A telling name settles it, in any letter case; the rules are asked only about files
        // whose name says nothing, such as "IMG_1.png".
        if (!lower.contains(QLatin1String("screenshot")) && !lower.contains(QLatin1String("cleanshot"))
            && !files.isScreenshot(path))
            return;
        // Read only for files already taken for screenshots. The age limit is inclusive: a file
        // exactly maximumAgeSeconds old is kept.
        const auto attributes = acceptedAttributes(files, path);
        // A file dated in the future has a negative age and is kept.
        if (!attributes || attributes->first.secsTo(now) > maximumAgeSeconds) return;
        items.append({path, name, attributes->first, attributes->second, FileKind::screenshot, true});
    });
    if (!finished) return {};
    sortNewestFirst(items);
    // Removes repeats of a path before the cut, since they would otherwise use up the limit: with
    // limit 2, the list A, A, B gives A and B, while cutting first would leave only A. As the list
    // is sorted, the newest entry of a path is the one kept.
    QSet<QString> seen;
    QList<RecentMediaItem> unique;
    for (const RecentMediaItem& item : items)
        if (!seen.contains(item.path)) {
            seen.insert(item.path);
            unique.append(item);
        }
    return firstItems(unique, limit);
}

// Tells whether a folder may serve as the screenshot folder. The comparison is of text alone, so
// links in both paths must be resolved beforehand, as screenshotDirectory does. An empty path,
// which Qt gives for a missing file, is refused along with the root and the home folder itself.
bool isSafeFolder(const QString& canonicalPath, const QString& home)
{
    const QString path = QDir::cleanPath(canonicalPath);
    const QString homePath = QDir::cleanPath(home);
    if (path.isEmpty() || path == QLatin1String("/") || path == homePath) return false;
    static const QStringList systemFolders{
        QStringLiteral("/System"), QStringLiteral("/Library"), QStringLiteral("/Applications"), QStringLiteral("/usr"),
        QStringLiteral("/bin"),    QStringLiteral("/sbin"),    QStringLiteral("/private"),      QStringLiteral("/var"),
        QStringLiteral("/etc"),    QStringLiteral("/opt"),     QStringLiteral("/boot"),         QStringLiteral("/dev"),
        QStringLiteral("/proc"),   QStringLiteral("/sys"),     QStringLiteral("/run"),          QStringLiteral("/lib"),
        QStringLiteral("/lib64"),  QStringLiteral("/lib32"),   QStringLiteral("/libx32"),       QStringLiteral("/srv"),
        QStringLiteral("/snap")};
    QStringList forbidden = systemFolders;
    // The home's settings, data and caches are never a screenshot folder.
    for (const char* inHome : {"/Library", "/Applications", "/.config", "/.local", "/.cache"})
        forbidden << homePath + QLatin1String(inHome);
    // The added slash keeps the match to whole components: /etc and /etc/x are refused, /etcetera
    // is not.
    return std::none_of(forbidden.begin(), forbidden.end(), [&](const QString& folder) {
        return path == folder || path.startsWith(folder + QLatin1Char('/'));
    });
}

QString screenshotDirectory(const RecentFolders& folders)
{
    const QFileInfo screenshots(folders.pictures + QStringLiteral("/Screenshots"));
    // Judged where it really is, so a link into /etc is refused.
    const QString canonical = screenshots.canonicalFilePath();
    // The home is resolved too, or a home reached through a link would never match the resolved
    // folder. When Screenshots is missing, not a folder or refused, the desktop is used; otherwise
    // the resolved path is returned, not the link.
    if (screenshots.isDir() && isSafeFolder(canonical, QFileInfo(folders.home).canonicalFilePath())) return canonical;
    return folders.desktop;
}

} // namespace RecentScreenshotsScanner

namespace RecentImagesScanner {

// Wider than the list for screenshots: gif and avif are accepted here as well.
const QStringList& acceptedExtensions()
{
    static const QStringList extensions{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("gif"),
                                        QStringLiteral("tiff"), QStringLiteral("avif")};
    return extensions;
}

QList<RecentMediaItem> fetch(int limit, const RecentFolders& folders, const RecentFileProvider& files,
                             const RecentScanCancelled& isCancelled)
{
    QList<RecentMediaItem> items;
    const auto accepted = [](const QString& extension) { return acceptedExtensions().contains(extension); };
    // Pictures are listed before downloads, so with equal dates the stable sort puts a picture
    // first. Subfolders are not entered, so files in Pictures/Screenshots do not turn up here.
    const bool finished = visitCandidates({folders.pictures, folders.downloads}, accepted, files, isCancelled,
                                          [&](const QString& path, const QString& name) {
                                              // What the rules call a screenshot is left out
                                              // before its attributes are read.
                                              if (files.isScreenshot(path)) return;
                                              const auto attributes = acceptedAttributes(files, path);
                                              if (!attributes) return;
                                              items.append({path, name, attributes->first, attributes->second,
                                                            FileKind::image, false});
                                          });
    // An empty list can thus mean a cancelled scan as well as no images; a caller that must tell
    // them apart has to ask its own cancel flag.
    if (!finished) return {};
    sortNewestFirst(items);
    return firstItems(items, limit);
}

} // namespace RecentImagesScanner
