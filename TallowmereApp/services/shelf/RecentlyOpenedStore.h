// The files the user opened from the application, newest first, at most 100
// after any new entry, kept across runs in "recently_opened.json" (the form
// of RememberedFiles). An open already in the list moves to the front with
// its count raised. Every change saves the whole list on the store's serial
// queue; a damaged file is reported in the log, kept beside as
// "recently_opened.json.damaged", and the store starts empty. Entries follow
// their files through moves and renames; files that are gone stay stored and
// are only left out of `visibleRows`. The user-defaults flag
// "recentlyOpenedUserCleared" notes that the user emptied the list. When
// nothing can be shown (and the user did not clear the list), the list is
// filled from the desktop's recently used files (SystemRecentFiles).
//
// GUI thread; only the file write runs on the save queue, and the import
// reads the desktop's list on a worker of the global pool.
#pragma once

#include "components/ResultRow.h"
#include "Platform/SerialQueue.h"
#include "shelf/RememberedFiles.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct RecentlyOpenedItem {
    QString filePath;  // standardized
    QString fileName;
    QString kindRaw;
    double openedAt = 0;  // seconds since 1970, whole seconds once stored
    qint64 openCount = 1;
    std::optional<QString> segmentRaw;
    std::optional<qint64> segmentID;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<double> focus;
    std::optional<QString> excerpt;
    std::optional<qint64> cachedSize;
    std::optional<double> cachedModified;
    QMap<QString, QString> info;
    bool isFolder = false;

    bool operator==(const RecentlyOpenedItem&) const = default;
    const QString& id() const { return filePath; }
    RecentRowRecord rowRecord() const;
};

class RecentlyOpenedStore : public QObject {
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("recently_opened.json");
    static inline const QString userClearedKey = QStringLiteral("recentlyOpenedUserCleared");
    static constexpr int limit = 100;
    // How many files one import of the desktop's recently used files adds at most.
    static constexpr int importLimit = 40;

    static RecentlyOpenedStore& shared();
    // The store over `directory` (none: the application's folder, see
    // RememberedFiles::storeFolder); loads the file once.
    explicit RecentlyOpenedStore(const std::optional<QString>& directory = std::nullopt,
                                 RememberedFilesServices services = {}, QObject* parent = nullptr);
    ~RecentlyOpenedStore() override;

    const std::vector<RecentlyOpenedItem>& items() const { return m_items; }
    const QString& storeURL() const { return m_storeURL; }

    // An opened result row; recorded also when its file is missing, never
    // for a plain folder.
    void recordOpen(const ResultRow& row);
    // An opened file on disk; a missing path or a plain folder is not recorded.
    void recordOpen(const QString& url);
    void removePath(const QString& url);
    void updatePaths(const std::vector<std::pair<QString, QString>>& moves);
    // The entries that may be shown now, newest first. When none may, and
    // the user did not clear the list, an import of the desktop's recently
    // used files starts (it fills the list later).
    std::vector<ResultRow> visibleRows(bool isPrivacyShieldActive);
    void clearAll();
    void flushSynchronously();

    // Imports up to `limit` files of the desktop's recently used files of
    // the last 30 days on a worker and merges them in on the GUI thread;
    // returns at once. Nothing happens while an import runs.
    void syncSystemRecentFiles(int limit);
    bool isSyncingSystemRecent() const { return m_syncingSystemRecent; }

    static nlohmann::json toJson(const RecentlyOpenedItem& item);
    // Throws std::exception naming the bad member.
    static RecentlyOpenedItem fromJson(const nlohmann::json& object);

Q_SIGNALS:
    void itemsChanged();
    // An import of the desktop's recently used files started or ended.
    void syncingSystemRecentChanged(bool syncing);

private:
    void load();
    void persist();
    void setItems(std::vector<RecentlyOpenedItem> items);
    // Takes the item of `path` out of the list, if there is one.
    std::optional<RecentlyOpenedItem> takeItem(const QString& path);
    void insertFront(RecentlyOpenedItem item, bool trim);
    void mergeSystemRecent(const std::vector<RecentlyOpenedItem>& found);
    void setSyncingSystemRecent(bool syncing);
    UserDefaults& defaults() const;
    void log(const QString& line) const;

    RememberedFilesServices m_services;
    QString m_storeURL;
    std::vector<RecentlyOpenedItem> m_items;
    QSet<QString> m_openedPathSet;
    bool m_syncingSystemRecent = false;
    SerialQueue m_saveQueue{QStringLiteral("com.tallowmere.recentlyopened.save")};
};
