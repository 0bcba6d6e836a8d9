// Filling an empty list of recently opened files from the desktop's own list
// of recently used files ("recently-used.xbel"): which of the files it
// shows as used in the last 30 days to take (in the list's order, up to a
// limit, leaving out system and hidden places, cloaked folders, files that
// are gone, plain folders and files already remembered), how each is dated
// (last visited, else last modified as listed, else the file's own time),
// and how they join the remembered list (by date, newest first, at most
// 100). RecentlyOpenedStore runs `collect` on a worker and `merged` back on
// the GUI thread; both are pure over their inputs apart from the file reads.
#pragma once

#include "shelf/RecentlyOpenedStore.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace SystemRecentFiles {

// How far back the import looks: 30 days.
inline constexpr double window = 2'592'000;

// The system and volatile folders whose files are never imported.
QStringList systemPlaces();

struct Request {
    QString listFile;             // the desktop's list (RecentlyUsedList's form)
    double now = 0;               // seconds since 1970
    int limit = 40;
    QSet<QString> known;          // paths remembered already, skipped
    QStringList volumeRoots;      // drives below these stay importable
    QString home;                 // so do the user's own files, wherever the home folder lies
                                  // (below /var on some systems, below /tmp in a scratch session)
    QStringList skippedPlaces = systemPlaces();  // files below these are never taken
    std::function<bool(const QString&)> isVisible;  // the privacy shield's filter
};

// True when a listed path is never imported: below one of `skippedPlaces`
// (plain text prefixes, so "/usrdata" counts for "/usr" too; the user's own
// drives and home folder, given in `volumeRoots`, are the exception), or
// hidden ("/." anywhere).
bool isSkippedPlace(const QString& path, const QStringList& volumeRoots,
                    const QStringList& skippedPlaces = systemPlaces());

// The files to import, in the list's order, at most `limit`; none when the
// list cannot be read (missing, unreadable, malformed).
std::optional<std::vector<RecentlyOpenedItem>> collect(const Request& request);

// `current` with the found files it lacks appended, then sorted by
// `openedAt`, newest first, equal dates keeping their order, and cut to
// `limit`; none when no found file was new.
std::optional<std::vector<RecentlyOpenedItem>> merged(const std::vector<RecentlyOpenedItem>& current,
                                                      const std::vector<RecentlyOpenedItem>& found, int limit);

} // namespace SystemRecentFiles
