// The stores that keep paths of the user's files and must follow them when
// the file operations move, rename, restore or trash them: collections,
// pinned files, recently opened files and the staging shelf. The default
// talks to the shared stores; tests record the calls with a subclass.
// Called by FileOperationManager on the GUI thread.
#pragma once

#include <QString>

#include <utility>
#include <vector>

class PathKeepingStores {
public:
    // (from, to) pairs in batch order.
    using MovedPaths = std::vector<std::pair<QString, QString>>;

    virtual ~PathKeepingStores() = default;

    // The order every move, undo of a move and rename keeps: collections,
    // pinned files and recently opened files with the whole list, then the
    // staging shelf pair by pair.
    void follow(const MovedPaths& moves);
    // Moves made outside the application (seen by the index or the folder
    // watcher): the shared stores follow them, then every screen is told
    // (CoreNotifications::filesMovedOutside), as for the application's own.
    static void followOutside(const MovedPaths& moves);

    virtual void updateCollections(const MovedPaths& moves);
    virtual void updatePinned(const MovedPaths& moves);
    virtual void updateRecents(const MovedPaths& moves);
    virtual void updateStaging(const QString& from, const QString& to);
    // An item went to the Trash: it leaves the recently opened files only.
    virtual void removeRecent(const QString& path);
};
