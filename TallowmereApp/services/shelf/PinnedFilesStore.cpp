// The pinned files: pinning, unpinning, following moves, the rows to show
// and the file they are kept in.
#include "shelf/PinnedFilesStore.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "index/IndexStore.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/WriteReplacing.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <cmath>
#include <stdexcept>

namespace {

// Whole seconds, so pins made within one second share a date. The order of the pins comes from
// their place in the list, not from this value.
double now() {
    return double(QDateTime::currentSecsSinceEpoch());
}

QString kindText(const QString& path) {
    return toText(FileKinds::classify(path));
}

const QString failIcon = QStringLiteral("exclamationmark.triangle");

} // namespace

// The values are matched by position. loc, locEnd and focus share one type, so swapping them would
// still compile and give wrong rows.
PinnedRowRecord PinnedFileItem::rowRecord() const {
    return {filePath, fileName, kindRaw, pinnedAt, segmentRaw, segmentID, loc, locEnd, focus, excerpt,
            cachedSize, cachedModified, info, isFolder};
}

PinnedFilesStore& PinnedFilesStore::shared() {
    // Destroyed at exit, which waits for the last save.
    static PinnedFilesStore store;
    return store;
}

PinnedFilesStore::PinnedFilesStore(const std::optional<QString>& directory, RememberedFilesServices services,
                                   QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_storeURL(RememberedFiles::storeFolder(directory) + QLatin1Char('/') + fileName) {
    // Nobody can be connected yet, so the itemsChanged sent while loading reaches no one; clients
    // read items() once they hold the store.
    load();
}

PinnedFilesStore::~PinnedFilesStore() {
    // The save queue is a member and still exists here. A write that fails this late finds the
    // store gone when its report reaches the GUI thread, and shows no toast.
    flushSynchronously();
}

ToastManager& PinnedFilesStore::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

void PinnedFilesStore::log(const QString& line) const {
    if (m_services.log) m_services.log(line);
    else AppLog::shared().write(line);
}

// MARK: the file

nlohmann::json PinnedFilesStore::toJson(const PinnedFileItem& item) {
    nlohmann::json object{{"pinnedAt", RememberedFiles::dateMember("pinnedAt", item.pinnedAt)}};
    RememberedFiles::writeRowMembers(object, item);
    return object;
}

PinnedFileItem PinnedFilesStore::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("an entry is not an object");
    PinnedFileItem item;
    RememberedFiles::readRowMembers(object, item);
    item.pinnedAt = RememberedFiles::requiredDate(object, "pinnedAt");
    return item;
}

void PinnedFilesStore::load() {
    const auto read = RememberedFiles::readItems<PinnedFileItem>(m_storeURL, &PinnedFilesStore::fromJson);
    // With no file, as on a first run, the list just stays empty: nothing is logged and no signal
    // is sent.
    if (read.missing) return;
    if (!read.items) {
        log(QStringLiteral("Pinned files: %1; starting with no pins%2").arg(read.damage, read.copyNote));
        setItems({});
        return;
    }
    std::vector<PinnedFileItem> kept;
    QSet<QString> seen;
    for (PinnedFileItem item : *read.items) {
        // Every lookup compares standardized text, so stored paths are brought to that form again.
        // Two entries that become equal collapse into the first, which is the newer pin. The
        // cleaned list is not written back until the next change.
        item.filePath = PathText::standardized(item.filePath);
        if (seen.contains(item.filePath)) continue;
        seen.insert(item.filePath);
        kept.push_back(std::move(item));
    }
    setItems(std::move(kept));
}

// Encodes the list on the calling thread and hands the queue finished bytes, so the worker never
// touches m_items. Because the queue is serial, saves land in the order of the changes and the
// last one leaves the newest list on disk.
void PinnedFilesStore::persist() {
    QByteArray bytes;
    try {
        nlohmann::json array = nlohmann::json::array();
        for (const PinnedFileItem& item : m_items) array.push_back(toJson(item));
        bytes = RememberedFiles::encode(array);
    } catch (const std::exception& error) {
        // Nothing has been queued at this point, so the file keeps its previous contents while the
        // list in memory keeps the change.
        reportSaveFailure(StringTable::localized(QStringLiteral("Failed to encode pinned files: ")) +
                          QString::fromUtf8(error.what()));
        return;
    }
    QPointer<PinnedFilesStore> self(this);
    // The path is copied into the job for the same reason as the bytes: the worker must not read
    // the store. It only passes `self` along; the pointer is tested on the GUI thread, where the
    // store lives.
    m_saveQueue.async([self, bytes, target = m_storeURL] {
        const QString failure = RememberedFiles::writeFile(bytes, target);
        // A failed write is not retried or undone in memory. The next change writes the whole list
        // again and so includes what was missed.
        if (failure.isEmpty()) return;
        // The toast is shown on the GUI thread, and only while the store lives.
        GuiThread::post([self, failure] {
            if (self)
                self->reportSaveFailure(StringTable::localized(QStringLiteral("Failed to save pinned files: ")) +
                                        failure);
        });
    });
}

void PinnedFilesStore::reportSaveFailure(const QString& text) {
    log(QStringLiteral("Pinned files: ") + text);
    toasts().show(text, failIcon);
}

void PinnedFilesStore::flushSynchronously() {
    // An empty job on a serial queue can run only after the jobs queued before it, so waiting for
    // it waits for them.
    m_saveQueue.sync([] {});
}

// The one place that replaces the list. It rebuilds the path set before the signal, so listeners
// find items() and areAllPinned in agreement. It does not save: load must not, and the other
// callers call persist afterwards.
void PinnedFilesStore::setItems(std::vector<PinnedFileItem> items) {
    m_items = std::move(items);
    m_pinnedPathSet.clear();
    for (const PinnedFileItem& item : m_items) m_pinnedPathSet.insert(item.filePath);
    Q_EMIT itemsChanged();
}

// MARK: pinning

int PinnedFilesStore::pin(const QList<ResultRow>& rows) {
    // One date for the whole batch, however long the loop takes.
    const double date = now();
    std::vector<PinnedFileItem> items;
    for (const ResultRow& row : rows) {
        PinnedFileItem item;
        item.filePath = PathText::standardized(row.url);
        item.fileName = row.name;
        item.kindRaw = toText(row.kind);
        item.pinnedAt = date;
        item.segmentRaw = toText(row.segment);
        item.segmentID = row.segmentID;
        item.loc = row.loc;
        item.locEnd = row.locEnd;
        item.focus = row.focus;
        item.excerpt = row.excerpt;
        item.cachedSize = row.size;
        item.cachedModified = row.modified;
        item.info = row.info;
        item.isFolder = row.isFolder;
        items.push_back(std::move(item));
    }
    return insertUnique(std::move(items));
}

int PinnedFilesStore::pin(const QStringList& urls) {
    const double date = now();
    std::vector<PinnedFileItem> items;
    for (const QString& url : urls) {
        PinnedFileItem item;
        item.filePath = PathText::standardized(url);
        const QFileInfo info(item.filePath);
        // A path that does not exist is pinned all the same, without size or date and marked as a
        // file; visibleRows leaves it out until something is there.
        if (info.exists()) {
            item.isFolder = info.isDir();
            // A folder gets no size.
            if (!item.isFolder) item.cachedSize = info.size();
            const QDateTime modified = info.lastModified();
            if (modified.isValid()) item.cachedModified = double(modified.toSecsSinceEpoch());
        }
        item.kindRaw = kindText(item.filePath);
        item.fileName = PathText::lastComponent(item.filePath);
        item.pinnedAt = date;
        items.push_back(std::move(item));
    }
    return insertUnique(std::move(items));
}

// Puts new pins ahead of the old ones, in the order given, and returns how many were new. With A
// pinned, adding B, A, B, C gives the list B, C, A and returns 2: A keeps its place and date, and
// the second B is dropped because each accepted path joins the set at once.
int PinnedFilesStore::insertUnique(std::vector<PinnedFileItem> items) {
    if (items.empty()) return 0;
    QSet<QString> paths = m_pinnedPathSet;
    std::vector<PinnedFileItem> kept;
    for (PinnedFileItem& item : items) {
        if (paths.contains(item.filePath)) continue;
        paths.insert(item.filePath);
        kept.push_back(std::move(item));
    }
    // With nothing new there is no signal and no save.
    if (kept.empty()) return 0;
    const int added = int(kept.size());
    kept.insert(kept.end(), m_items.begin(), m_items.end());
    setItems(std::move(kept));
    persist();
    return added;
}

int PinnedFilesStore::unpin(const QList<ResultRow>& rows) {
    QStringList paths;
    for (const ResultRow& row : rows) paths << row.url;
    return unpinPaths(paths);
}

int PinnedFilesStore::unpin(const QStringList& urls) {
    return unpinPaths(urls);
}

// Removes exact matches only: unpinning a folder leaves pins on files inside it, unlike
// removePath.
int PinnedFilesStore::unpinPaths(const QStringList& paths) {
    if (paths.isEmpty()) return 0;
    QSet<QString> gone;
    for (const QString& path : paths) gone.insert(PathText::standardized(path));
    std::vector<PinnedFileItem> kept;
    for (const PinnedFileItem& item : m_items)
        if (!gone.contains(item.filePath)) kept.push_back(item);
    // Counted from the list, so a path named twice in the request counts once and one that was not
    // pinned counts as nothing.
    const int removed = int(m_items.size() - kept.size());
    if (removed == 0) return 0;
    setItems(std::move(kept));
    persist();
    return removed;
}

void PinnedFilesStore::togglePin(const QList<ResultRow>& rows) {
    if (rows.isEmpty()) return;
    // A mixed selection is pinned, not unpinned. With three rows of which one is pinned already,
    // pin returns 2 and the toast speaks of two items.
    if (areAllPinned(rows)) showPinToast(false, unpin(rows), toasts());
    else showPinToast(true, pin(rows), toasts());
}

void PinnedFilesStore::togglePin(const QStringList& urls) {
    if (urls.isEmpty()) return;
    if (areAllPinned(urls)) showPinToast(false, unpin(urls), toasts());
    else showPinToast(true, pin(urls), toasts());
}

void PinnedFilesStore::showPinToast(bool pinned, int count, ToastManager& toasts) {
    if (count <= 0) return;
    const qint64 n = count;
    if (pinned)
        toasts.show(n == 1 ? StringTable::localized(QStringLiteral("Pinned to Home"))
                           : StringTable::formatted(QStringLiteral("Pinned %lld items to Home"), {n}),
                    QStringLiteral("pin.fill"));
    else
        toasts.show(n == 1 ? StringTable::localized(QStringLiteral("Unpinned from Home"))
                           : StringTable::formatted(QStringLiteral("Unpinned %lld items from Home"), {n}),
                    QStringLiteral("pin.slash"));
}

// An empty selection counts as not pinned, though a bare loop would call it pinned.
bool PinnedFilesStore::areAllPinned(const QList<ResultRow>& rows) const {
    if (rows.isEmpty()) return false;
    for (const ResultRow& row : rows)
        if (!m_pinnedPathSet.contains(PathText::standardized(row.url))) return false;
    return true;
}

bool PinnedFilesStore::areAllPinned(const QStringList& urls) const {
    if (urls.isEmpty()) return false;
    for (const QString& url : urls)
        if (!m_pinnedPathSet.contains(PathText::standardized(url))) return false;
    return true;
}

// MARK: following files

void PinnedFilesStore::removePath(const QString& url) {
    const QString path = PathText::standardized(url);
    // The slash keeps the match to whole path components: removing /a/b also drops /a/b/c but
    // leaves /a/bc.
    const QString prefix = path + QLatin1Char('/');
    std::vector<PinnedFileItem> kept;
    for (const PinnedFileItem& item : m_items)
        if (item.filePath != path && !item.filePath.startsWith(prefix)) kept.push_back(item);
    if (kept.size() == m_items.size()) return;
    setItems(std::move(kept));
    persist();
}

// Rewrites the pins that the moves touch, keeping their order and dates. Both ends of each move
// are standardized first, since the stored paths are in that form.
void PinnedFilesStore::updatePaths(const std::vector<std::pair<QString, QString>>& moves) {
    if (moves.empty() || m_items.empty()) return;
    std::vector<std::pair<QString, QString>> standardized;
    for (const auto& [from, to] : moves)
        standardized.emplace_back(PathText::standardized(from), PathText::standardized(to));
    bool changed = false;
    std::vector<PinnedFileItem> kept;
    QSet<QString> seen;
    for (PinnedFileItem item : m_items) {
        for (const auto& [from, to] : standardized) {
            const auto moved = IndexStore::remappedPath(item.filePath, from, to);
            // The search goes on until a move applies to the item, and the break below then ends
            // it. A later move in the same call is therefore not applied to the new path.
            if (!moved) continue;
            const QString path = PathText::standardized(*moved);
            if (path != item.filePath) {
                item.filePath = path;
                item.fileName = PathText::lastComponent(path);
                // A rename can change the extension, so a file's kind is worked out anew; a folder
                // keeps the one it had.
                if (!item.isFolder) item.kindRaw = kindText(path);
                changed = true;
            }
            break;
        }
        // A move can bring two pins to the same path. The earlier in the list, the newer pin,
        // stays, and the dropped one counts as a change so that the shorter list is saved.
        if (seen.contains(item.filePath)) {
            changed = true;
            continue;
        }
        seen.insert(item.filePath);
        kept.push_back(std::move(item));
    }
    if (!changed) return;
    setItems(std::move(kept));
    persist();
}

// MARK: rows

std::vector<ResultRow> PinnedFilesStore::visibleRows(bool isPrivacyShieldActive) const {
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    // Asked once, so all rows of this pass are judged by the same lock state.
    const bool unlocked = vault.isUnlocked();
    const QStringList volumes = m_services.volumeRoots.value_or(RememberedFiles::defaultVolumeRoots());
    std::vector<ResultRow> rows;
    for (const PinnedFileItem& item : m_items) {
        // A file on a drive that is not mounted, a deleted file: hidden, still pinned.
        if (RememberedFiles::isOnUnmountedVolume(item.filePath, volumes)) continue;
        if (!QFileInfo::exists(item.filePath)) continue;
        if (!shield.isItemVisible(item.filePath, isPrivacyShieldActive)) continue;
        // Whether a file is vaulted matters only while the vault is locked, so an unlocked vault
        // is not asked about each file.
        if (!unlocked && vault.isVaulted(item.filePath)) continue;
        // The row is built from the values stored with the pin; the file itself is not read again
        // for its size or date.
        rows.push_back(ResultRow::fromPinned(item.rowRecord()));
    }
    return rows;
}
