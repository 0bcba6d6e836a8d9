// The import of the desktop's recently used files: choosing, dating, merging.
#include "shelf/SystemRecentFiles.h"

#include "index/IndexStore.h"
#include "Platform/PathText.h"
#include "Platform/RecentlyUsedList.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace SystemRecentFiles {

// Turns the desktop's list of recently used files into items for the application's own list.
// collect filters the listed entries by place, visibility and existence and gives each a date;
// merged adds the result to the current items, newest first and cut to a limit. Both return no
// value when there is nothing to apply, which for collect is different from an empty result.
QStringList systemPlaces() {
    static const QStringList places{QStringLiteral("/System/Library"), QStringLiteral("/usr"),
                                    QStringLiteral("/private"),        QStringLiteral("/Library/Caches"),
                                    QStringLiteral("/proc"),           QStringLiteral("/sys"),
                                    QStringLiteral("/run"),            QStringLiteral("/tmp"),
                                    QStringLiteral("/var")};
    return places;
}

// A path under a volume root is judged before the skipped places and is refused only for a hidden
// component. With root /run/media/disk and skipped place /run, /run/media/disk/a.txt is kept,
// while /run/a.txt is skipped.
bool isSkippedPlace(const QString& path, const QStringList& volumeRoots, const QStringList& skippedPlaces) {
    for (const QString& root : volumeRoots)
        if (!root.isEmpty() && path.startsWith(root + QLatin1Char('/'))) return path.contains(QLatin1String("/."));
    for (const QString& prefix : skippedPlaces)
        if (!prefix.isEmpty() && path.startsWith(prefix)) return true;
    return path.contains(QLatin1String("/."));
}

std::optional<std::vector<RecentlyOpenedItem>> collect(const Request& request) {
    const auto listed = RecentlyUsedList::usedSince(request.now - window, request.listFile);
    if (!listed) return std::nullopt;
    std::vector<RecentlyOpenedItem> found;
    QSet<QString> taken;
    QStringList ownPlaces = request.volumeRoots;
    // Home joins the roots, so a home such as /var/home/name is not lost to a skipped /var.
    if (const QString home = PathText::standardized(request.home); !home.isEmpty() && home != QLatin1String("/"))
        ownPlaces << home;
    for (const RecentlyUsedList::Entry& entry : *listed) {
        // Earlier entries win, and once the limit is reached no further file is looked up on disk.
        if (int(found.size()) >= request.limit) break;
        const QString path = PathText::standardized(entry.path);
        if (request.known.contains(path) || taken.contains(path)) continue;
        if (isSkippedPlace(path, ownPlaces, request.skippedPlaces)) continue;
        if (request.isVisible && !request.isVisible(path)) continue;
        const QFileInfo info(path);
        if (!info.exists()) continue;
        if (info.isDir() && !RememberedFiles::isPackageOrApp(path, path)) continue;
        const QDateTime modified = info.lastModified();
        // The entry's visit time comes first, then its modification time, then the file's own. An
        // entry with none of them is dropped.
        std::optional<double> openedAt = entry.visited ? entry.visited : entry.modified;
        if (!openedAt && modified.isValid()) openedAt = double(modified.toSecsSinceEpoch());
        if (!openedAt) continue;
        RecentlyOpenedItem item;
        item.filePath = path;
        item.fileName = PathText::lastComponent(path);
        item.kindRaw = toText(FileKinds::classify(path));
        item.openedAt = *openedAt;
        item.openCount = 1;
        if (!info.isDir()) item.cachedSize = info.size();
        if (modified.isValid()) item.cachedModified = double(modified.toSecsSinceEpoch());
        taken.insert(path);
        found.push_back(std::move(item));
    }
    return found;
}

// Items already present win over found ones with the same path and keep their date and count.
std::optional<std::vector<RecentlyOpenedItem>> merged(const std::vector<RecentlyOpenedItem>& current,
                                                      const std::vector<RecentlyOpenedItem>& found, int limit) {
    std::vector<RecentlyOpenedItem> list = current;
    QSet<QString> paths;
    for (const RecentlyOpenedItem& item : list) paths.insert(item.filePath);
    bool appended = false;
    for (const RecentlyOpenedItem& item : found) {
        if (paths.contains(item.filePath)) continue;
        paths.insert(item.filePath);
        list.push_back(item);
        appended = true;
    }
    if (!appended) return std::nullopt;
    // Stable, so on equal times the current items stay ahead of the added ones.
    std::stable_sort(list.begin(), list.end(),
                     [](const RecentlyOpenedItem& a, const RecentlyOpenedItem& b) { return a.openedAt > b.openedAt; });
    // Cut after sorting, so the oldest go: 10, 8, 6 plus a found 9 at limit 3 gives 10, 9, 8.
    if (list.size() > size_t(limit)) list.resize(size_t(limit));
    return list;
}

} // namespace SystemRecentFiles
