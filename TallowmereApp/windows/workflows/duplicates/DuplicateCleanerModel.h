// Everything the duplicate cleaner screen knows and does, apart from the
// drawing: its filters and sort order, the derived queue (the store's groups
// after privacy cloaking, the kind and media filters, the search and the
// tiny rule, in sort order, with counts and byte totals; memoised on the
// store's revision and the screen's inputs), the selection and focus rules,
// the summary texts, and the actions (trash, clean-all, undo, dismiss,
// keepers) with their toasts.
//
// Nothing is trashed unless it still is what the scan saw at the moment of
// trashing: a copy of an exact group must have the keeper's size and bytes
// and must not be the keeper's own file reached by another path (same device
// and inode); a look-alike copy must keep the size and time the scan saw.
// One file operation runs at a time (`isOperating`); dismissals and keeper
// edits wait for it too, so undo entries stay in order. A toast's "Undo"
// undoes its own entry only while that entry is still the newest. File work
// runs on worker threads through DuplicateFileOps; GUI thread otherwise.
#pragma once

#include "components/ToastManager.h"
#include "workflows/duplicates/DuplicateFileOps.h"
#include "workflows/duplicates/DuplicateScanStore.h"
#include "duplicates/DuplicateTriageHelper.h"

#include <QCollator>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

enum class DuplicateFilter { all, exact, perceptual };
enum class DuplicateMediaFilter { all, images, videos, pdfs, other };
enum class DuplicateSortOrder { largestSavings, mostCopies, name, newest };

class DuplicateCleanerModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t tinyBytes = 10000;

    struct Derived {
        // The groups left after cloaking: the store's own list unless the
        // shield hides some (then a trimmed copy). Valid until the store's
        // groups change, as the whole snapshot is.
        const std::vector<DuplicateGroup>& visibleGroups() const { return storedGroups ? *storedGroups : cloakedGroups; }
        const std::vector<DuplicateGroup>* storedGroups = nullptr;
        std::vector<DuplicateGroup> cloakedGroups;
        int exactGroupsCount = 0;
        int perceptualGroupsCount = 0;
        // What trashing every extra copy of the exact groups in
        // `filteredGroups` frees and moves: the batch actions' reach.
        std::int64_t visibleExactReclaimable = 0;
        int visibleExactFilesToCleanCount = 0;
        // The queue: the groups the filters, the search and the tiny rule
        // leave, in the sort order.
        std::vector<DuplicateGroup> filteredGroups;
        int smallFilesCount = 0;
        std::int64_t filteredReclaimableBytes = 0;
    };

    // What the screen shows in place of the queue (phases of the screen).
    enum class Phase { scanning, failed, emptyOrClean, privacyHidden, onlyTiny, workspace };

    struct Toast {
        QString message;
        QString icon;
        std::optional<QString> actionTitle;
        std::function<void()> action;
        // Set for a result the user waits to see (the files back from the
        // Trash): a styled toast is drawn, not only announced.
        std::optional<ToastStyle> style = std::nullopt;
    };

    struct Environment {
        std::shared_ptr<DuplicateFileOps> files;  // none: the real file system
        DuplicateScanStore::ItemSource engine;    // scans read the index here
        // Whether a path lies in a cloaked folder while the shield hides them;
        // none: nothing is cloaked.
        std::function<bool(const QString&)> isCloaked;
        std::function<bool()> masksTitles;
        // Whether the shield masks folder labels and paths; none: never.
        std::function<bool()> masksPaths;
        // Whether the shield blurs thumbnails and previews; none: never.
        std::function<bool()> blursPreviews;
        std::function<void(const Toast&)> toast;  // none: the shared toasts
        std::function<QStringList()> roots;        // the indexed folders
        std::function<void(const QString&)> log;   // none: the application log
    };

    DuplicateCleanerModel(DuplicateScanStore& store, Environment environment, QObject* parent = nullptr);

    DuplicateScanStore& store() const { return m_store; }

    // --- view state
    DuplicateFilter filter() const { return m_filter; }
    DuplicateMediaFilter mediaFilter() const { return m_mediaFilter; }
    DuplicateSortOrder sortOrder() const { return m_sortOrder; }
    const QString& searchQuery() const { return m_searchQuery; }
    bool showSmallFiles() const { return m_showSmallFiles; }
    void setFilter(DuplicateFilter filter);
    void setMediaFilter(DuplicateMediaFilter filter);
    void setSortOrder(DuplicateSortOrder order);
    void setSearchQuery(const QString& query);
    void setShowSmallFiles(bool show);
    // Sort and filters back to their defaults; the kind filter stays.
    void resetFilters();
    bool hasActiveFilters() const { return activeFilterCount() > 0; }
    int activeFilterCount() const;

    static QString title(DuplicateMediaFilter filter);
    static QString title(DuplicateSortOrder order);

    // --- derived
    const Derived& derived() const;
    Phase phase() const;
    std::optional<DuplicateGroup> selectedGroup() const;
    std::vector<DuplicateItem> orderedFiles(const DuplicateGroup& group) const;
    DuplicateItem focusedFile(const DuplicateGroup& group) const;
    std::optional<DuplicateItem> comparisonCandidate(const std::vector<DuplicateItem>& ordered,
                                                     const std::set<std::int64_t>& keepIDs) const;
    std::optional<QString> duplicatesSummary() const;
    QString folderScopeText() const;
    bool hasIndexedFolders() const { return m_environment.roots && !m_environment.roots().isEmpty(); }

    // --- selection
    const std::optional<QString>& focusedGroupID() const { return m_focusedGroupID; }
    const std::optional<std::int64_t>& focusedFileID() const { return m_focusedFileID; }
    void selectGroup(const QString& groupID);
    void focusFile(std::int64_t itemID);
    // Moves the selection by `step` groups in the queue (stops at the ends).
    void moveSelection(int step);
    void ensureValidSelection();
    // The privacy shield changed what is cloaked.
    void privacyChanged() { touch(); }

    // --- actions
    bool isOperating() const { return m_isOperating; }
    void startScan();
    void trashFiles(const std::vector<DuplicateItem>& items, const DuplicateItem& referenceKeeper,
                    const DuplicateGroup& group);
    // The selected group's copies that are not kept.
    void trashSelected();
    void trashSingleFile(const DuplicateItem& item, const DuplicateGroup& group);
    // Every extra copy of the exact groups in the queue (those of
    // `Derived::visibleExactFilesToCleanCount`); hidden groups stay.
    void cleanAllExactDuplicates();
    // The newest entry of the page's history (the store's).
    void undoLastAction();
    // Undoes the entry `id` only while it is the newest one.
    void undoAction(const QUuid& id);
    void dismissGroup(const DuplicateGroup& group);
    void keepOnlyFile(std::int64_t itemID, const QString& groupID);
    // Whether the shield hides the folder of `path`.
    bool isCloakedPath(const QString& path) const { return m_environment.isCloaked && m_environment.isCloaked(path); }
    // A file name as shown: masked while the shield masks titles.
    QString shownName(const QString& name) const;
    // A folder label as shown: masked while the shield masks paths.
    QString shownFolderLabel(const QString& label) const;
    // The folder of `path` as shown to the user (masked while the shield
    // masks paths).
    QString displayFolderPath(const QString& path) const;
    // Thumbnails and previews are drawn blurred.
    bool shouldBlurPreviews() const { return m_environment.blursPreviews && m_environment.blursPreviews(); }
    // Shows a toast (the environment's, else the shared toasts).
    void show(const Toast& toast);
    void toggleTileKeeper(const DuplicateItem& item, const DuplicateGroup& group);
    // Turns the group's extra copies (or those of every visible identical
    // group) into clones of the keeper that share its disk space.
    void consolidateGroupWithClones(const DuplicateGroup& group);
    // The keeper of every queued group at once, with one save.
    enum class BulkKeeper { oldest, newest, bestRecommended };
    void keepInAllGroups(BulkKeeper rule);
    // Clones for the extra copies of the exact groups in the queue.
    void consolidateExactWithClones();

    // Where a restored file goes when its old place is taken: "a (Restored).jpg",
    // then "a (Restored 2).jpg", ...; `exists` tells whether a name is taken.
    static QString restoreDestination(const QString& original, const std::function<bool(const QString&)>& exists);

Q_SIGNALS:
    void changed();
    // An action or an undo finished its file work (tests, the screen).
    void operationFinished();

private:
    struct TrashOutcome;
    struct CleanOutcome;
    struct RestoreOutcome;

    void touch();
    void setOperating(bool operating);
    std::function<void()> undoFor(const QUuid& id);
    void undoEntry(DuplicateUndoAction entry);

    DuplicateScanStore& m_store;
    Environment m_environment;
    std::shared_ptr<DuplicateFileOps> m_files;
    DuplicateFilter m_filter = DuplicateFilter::all;
    DuplicateMediaFilter m_mediaFilter = DuplicateMediaFilter::all;
    DuplicateSortOrder m_sortOrder = DuplicateSortOrder::largestSavings;
    QString m_searchQuery;
    bool m_showSmallFiles = false;
    std::optional<QString> m_focusedGroupID;
    std::optional<std::int64_t> m_focusedFileID;
    bool m_isOperating = false;
    std::uint64_t m_inputs = 0;
    mutable std::optional<std::pair<std::uint64_t, std::uint64_t>> m_cacheKey;
    mutable Derived m_cache;
    // Collation keys of keeper names by item id (with the path they were
    // made from), kept between queues: names rarely change while the user
    // re-sorts and filters.
    mutable std::unordered_map<std::int64_t, std::pair<QString, QCollatorSortKey>> m_nameKeys;
    // Each visible group's place in the name order, for a store revision.
    mutable std::vector<std::size_t> m_nameRanks;
    mutable std::optional<std::uint64_t> m_nameRankRevision;
    const std::vector<std::size_t>& nameRanks(const std::vector<DuplicateGroup>& visible, bool isStoreList) const;
};
