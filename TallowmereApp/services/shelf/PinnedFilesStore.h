// The files and folders the user pinned to Home, each with the moment or
// passage its result row showed, newest first, kept across runs in
// "pinned_files.json" (the form of RememberedFiles). Every change saves the
// whole list on the store's serial queue; a damaged file is reported in the
// log, kept beside as "pinned_files.json.damaged", and the store starts
// empty. Pins follow their files through moves and renames (`updatePaths`);
// files that are gone, on a drive that is not mounted (below /media/$USER
// or /run/media/$USER) or hidden by the privacy shield or the locked private
// collection stay pinned and are only left out of `visibleRows`. At quit the
// application waits for the last save (`flushSynchronously`).
//
// GUI thread; only the file write runs on the save queue.
#pragma once

#include "components/ResultRow.h"
#include "Platform/SerialQueue.h"
#include "shelf/RememberedFiles.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

struct PinnedFileItem {
    QString filePath;  // standardized
    QString fileName;
    QString kindRaw;
    double pinnedAt = 0;  // seconds since 1970, whole seconds once stored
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

    bool operator==(const PinnedFileItem&) const = default;
    const QString& id() const { return filePath; }
    PinnedRowRecord rowRecord() const;
};

class PinnedFilesStore : public QObject {
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("pinned_files.json");

    static PinnedFilesStore& shared();
    // The store over `directory` (none: the application's folder, see
    // RememberedFiles::storeFolder); loads the file once.
    explicit PinnedFilesStore(const std::optional<QString>& directory = std::nullopt,
                              RememberedFilesServices services = {}, QObject* parent = nullptr);
    ~PinnedFilesStore() override;

    const std::vector<PinnedFileItem>& items() const { return m_items; }
    const QString& storeURL() const { return m_storeURL; }

    // Each returns how many items were added or removed.
    int pin(const QList<ResultRow>& rows);
    int pin(const QStringList& urls);
    int unpin(const QList<ResultRow>& rows);
    int unpin(const QStringList& urls);
    // Unpins all when all are pinned, else pins the rest; then the pin toast.
    void togglePin(const QList<ResultRow>& rows);
    void togglePin(const QStringList& urls);
    bool areAllPinned(const QList<ResultRow>& rows) const;
    bool areAllPinned(const QStringList& urls) const;
    // Forgets the path and everything below it.
    void removePath(const QString& url);
    void updatePaths(const std::vector<std::pair<QString, QString>>& moves);
    std::vector<ResultRow> visibleRows(bool isPrivacyShieldActive) const;
    // Returns once every save queued before the call has been written.
    void flushSynchronously();

    // "Pinned to Home" / "Pinned {n} items to Home" (icon "pin.fill"),
    // "Unpinned from Home" / "Unpinned {n} items from Home" ("pin.slash");
    // nothing for a count of 0.
    static void showPinToast(bool pinned, int count, ToastManager& toasts);

    static nlohmann::json toJson(const PinnedFileItem& item);
    // Throws std::exception naming the bad member.
    static PinnedFileItem fromJson(const nlohmann::json& object);

Q_SIGNALS:
    void itemsChanged();

private:
    void load();
    void persist();
    void setItems(std::vector<PinnedFileItem> items);
    int insertUnique(std::vector<PinnedFileItem> items);
    int unpinPaths(const QStringList& paths);
    void reportSaveFailure(const QString& text);
    ToastManager& toasts() const;
    void log(const QString& line) const;

    RememberedFilesServices m_services;
    QString m_storeURL;
    std::vector<PinnedFileItem> m_items;
    QSet<QString> m_pinnedPathSet;
    SerialQueue m_saveQueue{QStringLiteral("com.tallowmere.pinnedfiles.save")};
};
