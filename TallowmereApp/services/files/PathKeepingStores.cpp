// The shared stores behind PathKeepingStores.
#include "files/PathKeepingStores.h"

#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"

#include "collections/CollectionsStore.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"

#include <QStringList>

void PathKeepingStores::follow(const MovedPaths& moves) {
    if (moves.empty()) return;
    updateCollections(moves);
    updatePinned(moves);
    updateRecents(moves);
    for (const auto& [from, to] : moves) updateStaging(from, to);
}

void PathKeepingStores::updateCollections(const MovedPaths& moves) { CollectionsStore::shared().updatePaths(moves); }

void PathKeepingStores::updatePinned(const MovedPaths& moves) { PinnedFilesStore::shared().updatePaths(moves); }

void PathKeepingStores::updateRecents(const MovedPaths& moves) { RecentlyOpenedStore::shared().updatePaths(moves); }

void PathKeepingStores::updateStaging(const QString& from, const QString& to) {
    StagingShelfStore::shared().updatePath(from, to);
}

void PathKeepingStores::removeRecent(const QString& path) { RecentlyOpenedStore::shared().removePath(path); }

void PathKeepingStores::followOutside(const MovedPaths& moves) {
    PathKeepingStores().follow(moves);
    QStringList from, to;
    for (const auto& [old, now] : moves) {
        from << old;
        to << now;
    }
    NotificationCenter::defaultCenter().post(CoreNotifications::filesMovedOutside,
                                             {{CoreNotifications::oldPathKey, from}, {CoreNotifications::newPathKey, to}});
}
