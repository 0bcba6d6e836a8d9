// The recently opened files: recording opens, following moves, the rows to
// show and the file they are kept in.
#include "shelf/RecentlyOpenedStore.h"

#include "appcore/GuiThread.h"
#include "index/IndexStore.h"
#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/UserDefaults.h"
#include "Platform/WriteReplacing.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "appcore/AppLog.h"
#include "shelf/SystemRecentFiles.h"
#include "Platform/RecentlyUsedList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace {

// Whole seconds, which is also the precision the saved file keeps, so a freshly recorded time
// equals the one read back at the next start.
double now() {
    return double(QDateTime::currentSecsSinceEpoch());
}

// An existing directory that is not an application or package.
bool isPlainFolder(const QString& path) {
    // `isDir` is false for a missing path, so `load` keeps entries whose files are gone or whose
    // drive is not mounted.
    const QFileInfo info(path);
    return info.isDir() && !RememberedFiles::isPackageOrApp(path);
}

} // namespace

// The values are passed by position, so their order has to match the members of `RecentRowRecord`.
// The open count, the cached modification time and the folder flag are not handed on.
RecentRowRecord RecentlyOpenedItem::rowRecord() const {
    return {filePath, fileName, kindRaw, openedAt, segmentRaw, segmentID, loc, locEnd, focus, excerpt, cachedSize,
            info};
}

RecentlyOpenedStore& RecentlyOpenedStore::shared() {
    // Destroyed at exit, which waits for the last save.
    static RecentlyOpenedStore store;
    return store;
}

RecentlyOpenedStore::RecentlyOpenedStore(const std::optional<QString>& directory, RememberedFilesServices services,
                                         QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_storeURL(RememberedFiles::storeFolder(directory) + QLatin1Char('/') + fileName) {
    // Nothing can be connected to the store yet, so the `itemsChanged` of this first load reaches
    // no listener; whoever needs the loaded list reads `items()` after construction.
    load();
}

RecentlyOpenedStore::~RecentlyOpenedStore() {
    // A queued write may still hold the newest list; waiting here keeps the last change from being
    // lost at exit.
    flushSynchronously();
}

UserDefaults& RecentlyOpenedStore::defaults() const {
    return m_services.defaults ? *m_services.defaults : UserDefaults::standard();
}

void RecentlyOpenedStore::log(const QString& line) const {
    if (m_services.log) m_services.log(line);
    else AppLog::shared().write(line);
}

// MARK: the file

nlohmann::json RecentlyOpenedStore::toJson(const RecentlyOpenedItem& item) {
    nlohmann::json object{{"openedAt", RememberedFiles::dateMember("openedAt", item.openedAt)},
                          {"openCount", item.openCount}};
    RememberedFiles::writeRowMembers(object, item);
    return object;
}

RecentlyOpenedItem RecentlyOpenedStore::fromJson(const nlohmann::json& object) {
    // Checked first so that a stray number or string in the list gives a clear reason instead of a
    // complaint about its first member.
    if (!object.is_object()) throw std::runtime_error("an entry is not an object");
    RecentlyOpenedItem item;
    RememberedFiles::readRowMembers(object, item);
    item.openedAt = RememberedFiles::requiredDate(object, "openedAt");
    item.openCount = RememberedFiles::requiredInt(object, "openCount");
    return item;
}

// Filters what the file holds without saving the result: dropped entries stay in the file until
// the next change writes the list again. A missing file is the normal first start and is not
// logged.
void RecentlyOpenedStore::load() {
    const auto read = RememberedFiles::readItems<RecentlyOpenedItem>(m_storeURL, &RecentlyOpenedStore::fromJson);
    if (read.missing) return;
    if (!read.items) {
        log(QStringLiteral("Recently opened files: %1; starting with an empty list%2").arg(read.damage, read.copyNote));
        setItems({});
        return;
    }
    std::vector<RecentlyOpenedItem> kept;
    QSet<QString> seen;
    for (RecentlyOpenedItem item : *read.items) {
        // Folder entries stand only for applications.
        if (item.isFolder && !RememberedFiles::isPackageOrApp(item.filePath)) continue;
        // The duplicate test below compares these strings, so two spellings of one path have to
        // become equal first.
        item.filePath = PathText::standardized(item.filePath);
        if (isPlainFolder(item.filePath)) continue;
        // The file is written newest first, so the entry that survives a duplicate is the more
        // recently opened one.
        if (seen.contains(item.filePath)) continue;
        seen.insert(item.filePath);
        kept.push_back(std::move(item));
    }
    setItems(std::move(kept));
}

// Encodes on the calling thread and hands only finished bytes to the queue, so the write never
// touches `m_items`. One entry that cannot be encoded stops the whole save before anything is
// queued, and the file keeps its former content.
void RecentlyOpenedStore::persist() {
    QByteArray bytes;
    try {
        nlohmann::json array = nlohmann::json::array();
        for (const RecentlyOpenedItem& item : m_items) array.push_back(toJson(item));
        bytes = RememberedFiles::encode(array);
    } catch (const std::exception& error) {
        log(QStringLiteral("Recently opened files: not saved, ") + QString::fromUtf8(error.what()));
        return;
    }
    // The log function is copied because the job runs on another thread and captures nothing of
    // the store itself.
    const auto report = m_services.log;
    m_saveQueue.async([bytes, target = m_storeURL, report] {
        const QString failure = RememberedFiles::writeFile(bytes, target);
        if (failure.isEmpty()) return;
        // The list in memory stays; the next change writes it whole again.
        const QString line = QStringLiteral("Recently opened files: not saved to %1: %2").arg(target, failure);
        if (report) report(line);
        else AppLog::shared().write(line);
    });
}

void RecentlyOpenedStore::flushSynchronously() {
    // The queue is serial, so this empty job runs only after every write queued before it; when it
    // returns, they have all finished, successfully or not.
    m_saveQueue.sync([] {});
}

// The one place that replaces the list. It rebuilds the path set along with it, since `takeItem`
// and the import trust the set to mirror the list, and signals only once both agree. An equal list
// causes no signal.
void RecentlyOpenedStore::setItems(std::vector<RecentlyOpenedItem> items) {
    if (items == m_items) return;
    m_items = std::move(items);
    m_openedPathSet.clear();
    for (const RecentlyOpenedItem& item : m_items) m_openedPathSet.insert(item.filePath);
    Q_EMIT itemsChanged();
}

// Returns a copy and leaves the list as it is; the old entry disappears when `insertFront` builds
// the next list without that path. A caller that stopped in between would therefore lose nothing.
std::optional<RecentlyOpenedItem> RecentlyOpenedStore::takeItem(const QString& path) {
    if (!m_openedPathSet.contains(path)) return std::nullopt;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->filePath != path) continue;
        RecentlyOpenedItem item = *it;
        return item;
    }
    return std::nullopt;
}

// Builds the new list beside the old one and swaps it in through `setItems`, so listeners get one
// signal and never see the entry missing or doubled.
void RecentlyOpenedStore::insertFront(RecentlyOpenedItem item, bool trim) {
    std::vector<RecentlyOpenedItem> next;
    next.reserve(m_items.size() + 1);
    next.push_back(item);
    for (const RecentlyOpenedItem& each : m_items)
        if (each.filePath != item.filePath) next.push_back(each);
    // Cuts from the back, where the oldest entries are: 100 entries and a new one make 101, and
    // the last is dropped. Reopening passes `trim` as false because it adds nothing; a loaded list
    // of 120 stays at 120 until a new file is recorded, which cuts it to 100.
    if (trim && next.size() > size_t(limit)) next.resize(limit);
    setItems(std::move(next));
    persist();
}

// MARK: recording

void RecentlyOpenedStore::recordOpen(const ResultRow& row) {
    const QString path = PathText::standardized(row.url);
    const QFileInfo info(path);
    if (info.isDir()) {
        // The address is tested as well as the standardized path, so an application is still
        // recognised when only its original spelling ends in "app".
        if (!RememberedFiles::isPackageOrApp(path, row.url)) return;
    } else if (row.isFolder && !row.isApplication()) {
        // The path is no directory on disk now, perhaps because it is gone; then the row's own
        // word decides, and a folder that is not an application is refused.
        return;
    }
    // A recorded open ends the effect of `clearAll`, so `visibleRows` may import again. It comes
    // after the checks above so that a refused folder leaves the flag alone.
    defaults().remove(userClearedKey);
    const double date = now();
    if (auto item = takeItem(path)) {
        item->openedAt = date;
        item->openCount += 1;
        item->cachedSize = row.size;
        item->cachedModified = row.modified;
        // A row without an excerpt keeps the earlier one. Name, kind, segment and position also
        // stay as they were first recorded.
        if (row.excerpt) item->excerpt = row.excerpt;
        insertFront(std::move(*item), false);
        return;
    }
    RecentlyOpenedItem item;
    item.filePath = path;
    item.fileName = row.name;
    item.kindRaw = toText(row.kind);
    item.openedAt = date;
    item.openCount = 1;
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
    insertFront(std::move(item), true);
}

void RecentlyOpenedStore::recordOpen(const QString& url) {
    const QString path = PathText::standardized(url);
    const QFileInfo info(path);
    // `exists` follows links, so a link whose target is gone is not recorded either.
    if (!info.exists()) return;
    if (info.isDir() && !RememberedFiles::isPackageOrApp(path, url)) return;
    defaults().remove(userClearedKey);
    const double date = now();
    if (auto item = takeItem(path)) {
        // Only the time and the count change here; the cached size and modification time keep
        // their earlier values.
        item->openedAt = date;
        item->openCount += 1;
        insertFront(std::move(*item), false);
        return;
    }
    RecentlyOpenedItem item;
    item.filePath = path;
    item.fileName = PathText::lastComponent(path);
    item.kindRaw = toText(FileKinds::classify(path));
    item.openedAt = date;
    item.openCount = 1;
    // An application folder gets no cached size, as the size of a directory entry says nothing
    // about its content.
    if (!info.isDir()) item.cachedSize = info.size();
    const QDateTime modified = info.lastModified();
    if (modified.isValid()) item.cachedModified = double(modified.toSecsSinceEpoch());
    insertFront(std::move(item), true);
}

// MARK: following files

void RecentlyOpenedStore::removePath(const QString& url) {
    const QString path = PathText::standardized(url);
    // The slash limits the match to real descendants: removing "/a/b" also drops "/a/b/c" but
    // keeps "/a/bc".
    const QString prefix = path + QLatin1Char('/');
    std::vector<RecentlyOpenedItem> kept;
    for (const RecentlyOpenedItem& item : m_items)
        if (item.filePath != path && !item.filePath.startsWith(prefix)) kept.push_back(item);
    // Entries are only ever left out above, so an equal count means nothing matched and no save is
    // needed.
    if (kept.size() == m_items.size()) return;
    setItems(std::move(kept));
    persist();
}

// Applies a batch of moves to each entry, then drops entries that ended up on the same path.
// Times, counts and cached values travel along unchanged.
void RecentlyOpenedStore::updatePaths(const std::vector<std::pair<QString, QString>>& moves) {
    if (moves.empty() || m_items.empty()) return;
    std::vector<std::pair<QString, QString>> standardized;
    for (const auto& [from, to] : moves)
        standardized.emplace_back(PathText::standardized(from), PathText::standardized(to));
    bool changed = false;
    std::vector<RecentlyOpenedItem> kept;
    QSet<QString> seen;
    for (RecentlyOpenedItem item : m_items) {
        for (const auto& [from, to] : standardized) {
            const auto moved = IndexStore::remappedPath(item.filePath, from, to);
            if (!moved) continue;
            const QString path = PathText::standardized(*moved);
            if (path != item.filePath) {
                item.filePath = path;
                item.fileName = PathText::lastComponent(path);
                item.kindRaw = toText(FileKinds::classify(path));
                changed = true;
            }
            // The first move that matches decides and its result is not fed into the others: with
            // the moves A to B and B to C in one batch, an entry at A ends at B.
            break;
        }
        // A file moved onto the path of another entry leaves two with one path; the one nearer the
        // front stays.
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

std::vector<ResultRow> RecentlyOpenedStore::visibleRows(bool isPrivacyShieldActive) {
    // Besides filtering, this may start an import, so a call that returns an empty list can be
    // followed by `itemsChanged` when files were found.
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    const bool unlocked = vault.isUnlocked();
    const QStringList volumes = m_services.volumeRoots.value_or(RememberedFiles::defaultVolumeRoots());
    std::vector<ResultRow> rows;
    for (const RecentlyOpenedItem& item : m_items) {
        if (item.isFolder && !RememberedFiles::isPackageOrApp(item.filePath)) continue;
        // A file on a drive that is not mounted, a deleted file: hidden, still stored.
        if (RememberedFiles::isOnUnmountedVolume(item.filePath, volumes)) continue;
        if (!QFileInfo::exists(item.filePath)) continue;
        if (!shield.isItemVisible(item.filePath, isPrivacyShieldActive)) continue;
        // The vault is asked only while it is locked; once unlocked, its files are listed like the
        // others.
        if (!unlocked && vault.isVaulted(item.filePath)) continue;
        rows.push_back(ResultRow::fromRecentlyOpened(item.rowRecord()));
    }
    // Tests the rows, not the stored list, so entries that are all hidden or gone start an import
    // too. An absent flag counts as not cleared.
    if (rows.empty() && !defaults().boolValue(userClearedKey).value_or(false)) syncSystemRecentFiles(importLimit);
    return rows;
}

// MARK: the desktop's recently used files

void RecentlyOpenedStore::setSyncingSystemRecent(bool syncing) {
    if (m_syncingSystemRecent == syncing) return;
    m_syncingSystemRecent = syncing;
    Q_EMIT syncingSystemRecentChanged(syncing);
}

// The parameter `limit` hides the class constant here: it bounds what one import collects, 40 when
// called from `visibleRows`, while `mergeSystemRecent` uses the constant 100 for the whole list.
void RecentlyOpenedStore::syncSystemRecentFiles(int limit) {
    if (m_syncingSystemRecent) return;
    setSyncingSystemRecent(true);
    PrivacyShieldStore* shield = m_services.shield ? m_services.shield : &PrivacyShieldStore::shared();
    // Everything the worker needs is copied into the request here, so it reads no member of the
    // store while the GUI thread may be changing them.
    SystemRecentFiles::Request request;
    request.listFile = m_services.recentlyUsedFile.value_or(RecentlyUsedList::defaultFile());
    request.now = now();
    request.limit = limit;
    request.known = m_openedPathSet;
    request.volumeRoots = m_services.volumeRoots.value_or(RememberedFiles::defaultVolumeRoots());
    request.home = AppPaths::home();
    if (m_services.recentSkippedPlaces) request.skippedPlaces = *m_services.recentSkippedPlaces;
    // The shield's state at the start decides; its folder test may run on any thread.
    request.isVisible = [shield, active = shield->isActive()](const QString& path) {
        return shield->isItemVisible(path, active);
    };
    // The worker only passes this pointer along; it is tested and used on the GUI thread.
    QPointer<RecentlyOpenedStore> self(this);
    QThreadPool::globalInstance()->start([self, request = std::move(request)] {
        // Background work: the pool's thread runs lower for the while.
        QThread* thread = QThread::currentThread();
        const QThread::Priority before = thread->priority();
        thread->setPriority(QThread::LowPriority);
        const auto found = SystemRecentFiles::collect(request);
        // `priority` may report `InheritPriority`, which `setPriority` does not accept, so normal
        // priority stands in for it. The thread belongs to the shared pool and would otherwise
        // stay slow for later work.
        thread->setPriority(before == QThread::InheritPriority ? QThread::NormalPriority : before);
        // Back on the GUI thread: merge what was found, then end the import
        // whatever happened; nothing when the store is gone.
        GuiThread::post([self, found] {
            if (!self) return;
            if (found && !found->empty()) self->mergeSystemRecent(*found);
            self->setSyncingSystemRecent(false);
        });
    });
}

void RecentlyOpenedStore::mergeSystemRecent(const std::vector<RecentlyOpenedItem>& found) {
    // Merges with the list as it is now, not the one the import started from, because files may
    // have been opened or removed meanwhile. No result means nothing to store.
    auto list = SystemRecentFiles::merged(m_items, found, limit);
    if (!list) return;
    setItems(std::move(*list));
    persist();
}

void RecentlyOpenedStore::clearAll() {
    // Set before the list is emptied and even when it already is: a listener that calls
    // `visibleRows` on `itemsChanged` would otherwise start an import and refill what was just
    // cleared.
    defaults().setBool(userClearedKey, true);
    if (m_items.empty()) return;
    setItems({});
    persist();
}
