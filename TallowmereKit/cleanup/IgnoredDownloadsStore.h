// The downloads the user chose to keep, so the smart Downloads scan never
// suggests them again: a map by standardized path in memory, mirrored whole
// to "ignored_downloads.json" in the application-support folder. An entry
// matches a file by its path or by its device and inode, so a kept download
// stays kept after a move or rename within its volume. One shared instance;
// every operation may be called from any thread. Saves run on a serial queue
// in the order of the changes, each from its own snapshot; a save that fails
// is logged and kept as `lastSaveError()`. Every change posts
// "tallowmere_ignored_downloads_changed" after the store's lock is released,
// so observers may read the store: through the main thread's event loop when
// the process runs one, else at once.
#pragma once

#include "cleanup/FileIdentity.h"
#include "cleanup/StaleDownloadItem.h"
#include "Platform/SerialQueue.h"

#include <QHash>
#include <QString>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

struct IgnoredDownloadEntry {
    QString standardizedPath;
    QString name;
    std::int64_t size = 0;
    std::optional<std::uint64_t> device;
    std::optional<std::uint64_t> inode;
    double ignoredAt = 0;  // seconds since 1970

    bool operator==(const IgnoredDownloadEntry&) const = default;
    const QString& id() const { return standardizedPath; }
    const QString& url() const { return standardizedPath; }
    QString formattedSize() const;

    nlohmann::json toJson() const;
    // Throws TallowmereError for a missing key, a wrong type or a date that
    // is not ISO 8601 date-time text.
    static IgnoredDownloadEntry fromJson(const nlohmann::json& object);
};

class IgnoredDownloadsStore {
public:
    // The store over `directory`; none means the default folder (chosen once:
    // a development run's own folder when the standard defaults name a
    // "defaultsSuite", else the application-support folder). Loads the file.
    explicit IgnoredDownloadsStore(const std::optional<QString>& directory = std::nullopt);
    ~IgnoredDownloadsStore();
    IgnoredDownloadsStore(const IgnoredDownloadsStore&) = delete;
    IgnoredDownloadsStore& operator=(const IgnoredDownloadsStore&) = delete;

    static IgnoredDownloadsStore& shared();
    static QString defaultDirectory();

    const QString& storageURL() const { return m_storageURL; }

    void ignore(const std::vector<StaleDownloadItem>& items);
    void ignore(const StaleDownloadItem& item) { ignore(std::vector<StaleDownloadItem>{item}); }
    void ignore(const QString& url, const std::optional<QString>& name = std::nullopt,
                std::optional<std::int64_t> size = std::nullopt,
                std::optional<FileIdentity> fileIdentity = std::nullopt);
    void unignore(const QString& path);
    void unignore(const StaleDownloadItem& item);
    void clearAll();
    void pruneMissing();

    std::vector<IgnoredDownloadEntry> allEntries() const;
    int count() const;
    bool isIgnored(const QString& url, std::optional<FileIdentity> fileIdentity = std::nullopt) const;
    bool isIgnored(const StaleDownloadItem& item) const { return isIgnored(item.url, item.fileIdentity); }

    struct Lookup {
        std::unordered_set<QString> paths;
        std::unordered_set<FileIdentity> identities;
    };
    Lookup snapshotLookup() const;

    // Waits for every save queued so far. Not from work on the save queue.
    void flushSynchronously();
    // Why the last save failed; none when it succeeded (or none ran yet).
    std::optional<QString> lastSaveError() const;

private:
    void load();
    // Applies `apply` (which says whether it changed anything) under m_lock
    // and queues the save there, so saves reach the queue in the order of the
    // changes; posts the change notification once the lock is released.
    template <typename Change>
    void change(Change apply);
    // Called with m_lock held: queues the save of the current entries.
    void queueSaveLocked();
    std::vector<IgnoredDownloadEntry> snapshotLocked() const;

    QString m_storageURL;
    mutable std::mutex m_lock;
    QHash<QString, IgnoredDownloadEntry> m_entries;  // guarded by m_lock
    mutable std::mutex m_errorLock;
    std::optional<QString> m_lastSaveError;  // guarded by m_errorLock
    SerialQueue m_saveQueue{QStringLiteral("com.tallowmere.ignored_downloads.save")};
};
