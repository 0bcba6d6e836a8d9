// The one owner of the user's collections and smart bins. It reads
// "collections.json" and "smart_bins.json" once when it is made, offers every
// change to them, and after each change writes the changed file whole on its
// serial save queue (write-then-replace, so a failed write leaves the old
// file). A file that cannot be read is logged and copied aside as
// "<name>.corrupted.<seconds since 1970>.json" before the store starts
// empty; when no copy can be made the store refuses to write over that file
// and says so, so a damaged file is never replaced unseen. Screens that move
// or rename files report the moves through `updatePaths`.
//
// GUI thread; only the file writes run on the save queue.
#pragma once

#include "collections/CollectionRecords.h"
#include "components/ResultRow.h"
#include "Platform/SerialQueue.h"
#include "shelf/RememberedFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <utility>
#include <vector>

class CollectionsStore : public QObject {
    Q_OBJECT
public:
    static inline const QString collectionsFileName = QStringLiteral("collections.json");
    static inline const QString smartBinsFileName = QStringLiteral("smart_bins.json");

    static CollectionsStore& shared();
    // The store over `directory` (none: the application's folder, as for the
    // other remembered-file stores); loads both files at once.
    explicit CollectionsStore(const std::optional<QString>& directory = std::nullopt,
                              RememberedFilesServices services = {}, QObject* parent = nullptr);
    ~CollectionsStore() override;

    const std::vector<ProjectCollection>& collections() const { return m_collections; }
    const std::vector<SmartBin>& smartBins() const { return m_smartBins; }
    // Replacing a list does not save it.
    void setCollections(std::vector<ProjectCollection> collections);
    void setSmartBins(std::vector<SmartBin> bins);
    std::vector<ProjectCollection> pinnedCollections() const;
    std::vector<ProjectCollection> unpinnedCollections() const;
    const ProjectCollection* collection(const QUuid& id) const;
    const QString& storageURL() const { return m_storageURL; }
    const QString& smartBinsURL() const { return m_smartBinsURL; }

    // An entry stands for a row when path, moment and page all agree.
    static bool matches(const CollectionItem& item, const ResultRow& row);
    bool isSaved(const ResultRow& row, const QUuid& collectionID) const;
    bool add(const ResultRow& row, const QUuid& collectionID);
    int add(const QList<ResultRow>& rows, const QUuid& collectionID);
    // A folder adds its media files (one level, hidden ones skipped), or
    // itself when it holds none.
    bool add(const QString& url, const QUuid& collectionID);
    int add(const QStringList& urls, const QUuid& collectionID);
    void removeItem(const QUuid& itemID, const QUuid& collectionID);
    bool moveItem(const QUuid& itemID, const QUuid& from, const QUuid& to);
    // Points an entry at another file: path and name at once, the kind from
    // the new name (losing moment, page and excerpt when it changes), a page
    // beyond a shorter PDF reset; for media of the same kind, the new file's
    // length is read on a worker and then trims a moment it no longer holds.
    void relinkItem(const QUuid& itemID, const QUuid& collectionID, const QString& newURL);

    ProjectCollection createCollection(const QString& name);
    void renameCollection(const QUuid& id, const QString& newName);
    void deleteCollection(const QUuid& id);
    // Puts a deleted collection back at `index` (or last) and saves; false
    // when one with its id is still there (a second undo).
    bool restoreCollection(const ProjectCollection& record, std::size_t index);
    void togglePin(const QUuid& collectionID);

    SmartBin saveSmartBin(const QString& name, const QString& query, const std::optional<QString>& kindFilter,
                          const std::optional<QString>& dateFilter, const std::optional<QString>& folderScope,
                          const std::optional<QString>& sourceFilter, const std::optional<QString>& sizeFilter);
    void renameSmartBin(const QUuid& id, const QString& newName);
    void deleteSmartBin(const QUuid& id);
    // Puts a deleted saved search back at `index` (or last) and saves.
    bool restoreSmartBin(const SmartBin& record, std::size_t index);

    void updatePaths(const std::vector<std::pair<QString, QString>>& moves);
    // Returns once every write queued before the call has finished.
    void flushSynchronously();

    // The entries a screen may show: while `active` and the shield hides
    // cloaked folders, none in them; never those inside the locked private
    // collection. Order kept.
    std::vector<CollectionItem> visibleItems(const std::vector<CollectionItem>& items, bool active) const;
    // The audio and video entries as an edit timeline of 1920 × 1080.
    TimelineSequence timelineSequence(const ProjectCollection& collection, double frameRate,
                                      bool respectingPrivacyShield) const;

    // A row for a plain file: its name, kind by name, size and date.
    static ResultRow rowForFile(const QString& url);

Q_SIGNALS:
    void collectionsChanged();
    void smartBinsChanged();

private:
    enum class Which { collections, smartBins };
    void load();
    void enqueueSave(Which which);
    void reportSaveFailure(const QString& reason);
    void log(const QString& line) const;
    ProjectCollection* findCollection(const QUuid& id);
    CollectionItem itemForRow(const ResultRow& row, double now) const;
    void changed(Which which);
    void checkRelinkedDuration(const QUuid& itemID, const QUuid& collectionID, const QString& path);

    RememberedFilesServices m_services;
    QString m_storageURL;
    QString m_smartBinsURL;
    std::vector<ProjectCollection> m_collections;
    std::vector<SmartBin> m_smartBins;
    // A damaged file that could not be copied aside stays untouched.
    bool m_collectionsFileHeld = false;
    bool m_smartBinsFileHeld = false;
    SerialQueue m_saveQueue{QStringLiteral("com.tallowmere.collections.save")};
};
