// What the search panel's controller reads and asks of the rest of the
// application: the chosen folders, the engine's counts, the browsing window,
// the screens, the application list, the stores a file opening records to,
// and the log. A set of callables so that tests give plain values; `live`
// fills them from the application model and the shared services.
#pragma once

#include "components/ResultRow.h"
#include "search/QueryFilters.h"
#include "search/SearchHit.h"
#include "shelf/StagingShelfStore.h"

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>

class AppModel;

struct PanelHost {
    // Chosen folders, their skipped folders and the code folders.
    std::function<QStringList()> roots = [] { return QStringList(); };
    std::function<QStringList()> excludedFolders = [] { return QStringList(); };
    std::function<QStringList()> codeRoots = [] { return QStringList(); };
    // Chosen folders that are not reachable now, and the searchable files the
    // engine counts.
    std::function<int()> unavailableRootCount = [] { return 0; };
    std::function<qint64()> searchableFiles = [] { return qint64(0); };
    // The application model has a results caveat or an activity badge.
    std::function<bool()> hasStatusText = [] { return false; };
    // The browsing window is on screen (it answers staged-picture requests).
    std::function<bool()> isSearchWindowVisible = [] { return false; };
    // Opens two rows in the browsing window's visual compare.
    std::function<void(const ResultRow&, const ResultRow&)> compare = [](const ResultRow&, const ResultRow&) {};
    // The visible frame of the screen the panel opens on; none without screens.
    std::function<std::optional<QRectF>()> targetScreenFrame = [] { return std::optional<QRectF>(); };
    // Up to `limit` applications matching a query, as search hits.
    std::function<QList<SearchHit>(const QString&, const QueryFilters&, const std::optional<QString>&, int)>
        applications = [](const QString&, const QueryFilters&, const std::optional<QString>&, int) {
            return QList<SearchHit>();
        };
    std::function<bool(const QString&)> fileExists = [](const QString&) { return true; };
    // Opens a row: an application is launched, any other file opened in the
    // application that suits its kind.
    std::function<void(const ResultRow&)> open = [](const ResultRow&) {};
    std::function<void(const ResultRow&)> recordOpen = [](const ResultRow&) {};
    // The staging shelf the stage command fills.
    std::function<StagingShelfStore&()> stagingShelf = []() -> StagingShelfStore& { return StagingShelfStore::shared(); };
    std::function<void(const QString&)> addRecentSearch = [](const QString&) {};
    std::function<QString()> downloadsFolder = [] { return QString(); };
    // Pictures for a search by picture: the thumbnail already in memory (64
    // points at scale 2), a thumbnail load, the file's icon, and the
    // representative still of a video (null when there is none). Loads answer
    // later on the main thread.
    std::function<QImage(const QString&)> cachedThumbnail = [](const QString&) { return QImage(); };
    std::function<void(const QString&, std::function<void(QImage)>)> loadThumbnail =
        [](const QString&, std::function<void(QImage)> done) { done(QImage()); };
    std::function<QImage(const QString&)> fileIcon = [](const QString&) { return QImage(); };
    std::function<void(const QString&, std::function<void(QImage)>)> videoStill =
        [](const QString&, std::function<void(QImage)> done) { done(QImage()); };
    // The panel is placed and reset but never put on screen (automation).
    bool offscreen = false;
    std::function<void(const QString&)> log = [](const QString&) {};

    // The running application's values and services.
    static PanelHost live(AppModel& model, std::function<void(const ResultRow&)> open);
};
