// The collections store: loading, every change, following moved files and
// the queued writes.
#include "collections/CollectionsStore.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "index/IndexStore.h"
#include "index/Model.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/StoreFile.h"
#include "Platform/WriteReplacing.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "extract/libraries/PdfFacts.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace {

// Seconds since 1970 with milliseconds as the fraction, the unit used for the dates stored in
// entries, collections and bins.
double now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString trimmedName(const QString& name) {
    return name.trimmed();
}

// Lower case, without the dot. The list only decides which children of an added folder are taken;
// a file added by itself isn't checked against it.
const QStringList& folderMediaExtensions() {
    static const QStringList extensions{"png", "jpg", "jpeg", "heic", "webp", "gif", "mp4", "mov",
                                        "m4v", "mkv", "mp3", "m4a", "wav",  "aac",  "flac", "pdf"};
    return extensions;
}

// Two entries are the same when file, moment and page all agree, so one video saved at 12 s and at
// 30 s makes two entries. This is the rule matches() applies to a search row, here between two
// stored entries.
bool samePlace(const CollectionItem& a, const CollectionItem& b) {
    return a.filePath == b.filePath && a.moment == b.moment && a.page == b.page;
}

// "<stem>.corrupted.<seconds>.json" beside the damaged file; empty when no
// copy could be made.
QString copyAside(const QString& path) {
    const QFileInfo info(path);
    // A link is set aside as itself, its target neither read nor copied.
    if (info.isSymLink()) return RememberedFiles::keepDamagedCopy(path);
    const QString copy = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".corrupted.") +
                         QString::number(QDateTime::currentSecsSinceEpoch()) + QStringLiteral(".json");
    // QFile::copy never overwrites, so an earlier copy with the same name makes this fail instead
    // of being lost.
    if (QFile::copy(path, copy)) return copy;
    // The name is taken (two damaged loads in one second) or the folder is
    // read-only: the shared "<name>.damaged" form tries once more.
    return RememberedFiles::keepDamagedCopy(path);
}

// The untranslated key; it is looked up when the toast is shown.
const QString saveFailureText = QStringLiteral("Couldn't save collections. Check available disk space and folder permissions.");

} // namespace

CollectionsStore& CollectionsStore::shared() {
    // Destroyed at exit, which waits for the last write.
    static CollectionsStore store;
    return store;
}

CollectionsStore::CollectionsStore(const std::optional<QString>& directory, RememberedFilesServices services,
                                   QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    const QString folder = RememberedFiles::storeFolder(directory);
    m_storageURL = folder + u'/' + collectionsFileName;
    m_smartBinsURL = folder + u'/' + smartBinsFileName;
    // Loading is done before the constructor returns and emits no signal, so whoever creates the
    // store reads the lists directly.
    load();
}

CollectionsStore::~CollectionsStore() {
    // Waits for the queued writes, so a change made just before the store goes away still reaches
    // the disk.
    flushSynchronously();
}

void CollectionsStore::log(const QString& line) const {
    if (m_services.log) m_services.log(line);
    else AppLog::shared().write(line);
}

// MARK: the files

void CollectionsStore::load() {
    // Returns the reason when the file is damaged, otherwise an empty text; the callers test that
    // text to decide whether to decode.
    const auto readWhole = [](const QString& path, QByteArray& bytes) -> QString {
        StoreFile::Bytes read = StoreFile::readBytes(path);
        if (const auto* damaged = std::get_if<StoreFile::Damaged>(&read)) return damaged->reason;
        if (auto* whole = std::get_if<QByteArray>(&read)) bytes = std::move(*whole);
        return {};
    };
    // Sets `held` when no copy could be made. That flag makes enqueueSave refuse the file for as
    // long as this store lives, as a save would otherwise replace the only remaining data.
    const auto keepDamaged = [this](const QString& path, const QString& reason, bool& held) {
        const QString copy = copyAside(path);
        held = copy.isEmpty();
        log(QStringLiteral("collections: failed to load ") + path + QStringLiteral(": ") + reason +
            (held ? QStringLiteral(" (no copy could be made, so the file is left as it is and not written over)")
                  : QStringLiteral(" (kept as ") + copy + u')'));
    };

    // A file that doesn't exist is no error: the list stays empty and later saves are allowed.
    if (QFileInfo::exists(m_storageURL)) {
        QByteArray bytes;
        QString problem = readWhole(m_storageURL, bytes);
        if (problem.isEmpty()) {
            try {
                // Decoding and upgrading work on a local list that is moved into place last, so an
                // exception from either leaves m_collections empty rather than half loaded.
                std::vector<ProjectCollection> loaded = CollectionFiles::decodeCollections(bytes);
                CollectionFiles::upgradeLoaded(loaded);
                m_collections = std::move(loaded);
            } catch (const std::exception& error) {
                // A decoding error ends up in the same text as a read error, so both go through
                // keepDamaged.
                problem = QString::fromUtf8(error.what());
            }
        }
        if (!problem.isEmpty()) keepDamaged(m_storageURL, problem, m_collectionsFileHeld);
    }
    // Handled apart from the collections, with its own held flag, so damage to one file neither
    // empties the other's list nor stops its saves.
    if (QFileInfo::exists(m_smartBinsURL)) {
        QByteArray bytes;
        QString problem = readWhole(m_smartBinsURL, bytes);
        if (problem.isEmpty()) {
            try {
                std::vector<SmartBin> loaded = CollectionFiles::decodeSmartBins(bytes);
                CollectionFiles::dropRepeatedBins(loaded);
                m_smartBins = std::move(loaded);
            } catch (const std::exception& error) {
                problem = QString::fromUtf8(error.what());
            }
        }
        // The bins' file is kept like the collections' one, so the next save
        // of the bins loses nothing of it.
        if (!problem.isEmpty()) keepDamaged(m_smartBinsURL, problem, m_smartBinsFileHeld);
    }
}

void CollectionsStore::enqueueSave(Which which) {
    const bool held = which == Which::collections ? m_collectionsFileHeld : m_smartBinsFileHeld;
    const QString target = which == Which::collections ? m_storageURL : m_smartBinsURL;
    // The change stays in memory and the user sees the failure toast at each attempt; nothing is
    // put on the queue.
    if (held) {
        reportSaveFailure(target + QStringLiteral(" is damaged and could not be copied aside, so it is left as it is"));
        return;
    }
    // The job may finish after the store has begun to go away. The worker only carries this
    // pointer along; it is tested and used on the GUI thread.
    QPointer<CollectionsStore> self(this);
    // Takes the encoder as a function so that encoding also happens on the queue and inside the
    // try block. An exception while encoding is then reported like a failed write.
    const auto write = [self, target](const std::function<QByteArray()>& encode) {
        QString failure;
        try {
            const QString folder = QFileInfo(target).absolutePath();
            // Done before each write, so a folder removed while the app is running is made again.
            FileSystem::createPrivateFolder(folder);
            // Mode 0600 lets only the owner read or write the file.
            writeReplacing(encode(), target, 0600);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure.isEmpty()) return;
        // Logging through the store and showing a toast belong on the GUI thread, so the worker
        // only posts the reason. If the store is gone by then, the report is dropped.
        GuiThread::post([self, failure] { if (self) self->reportSaveFailure(failure); });
    };
    // The list is copied here, on the GUI thread; encoding and writing run on
    // the queue in the order the changes happened.
    if (which == Which::collections)
        m_saveQueue.async([write, list = m_collections] { write([&list] { return CollectionFiles::encodeCollections(list); }); });
    else
        m_saveQueue.async([write, list = m_smartBins] { write([&list] { return CollectionFiles::encodeSmartBins(list); }); });
}

void CollectionsStore::reportSaveFailure(const QString& reason) {
    log(QStringLiteral("collections: couldn't save: ") + reason);
    ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
    toasts.show(StringTable::localized(saveFailureText), QStringLiteral("exclamationmark.triangle"));
}

void CollectionsStore::flushSynchronously() {
    // An empty job run synchronously: since the queue keeps its order, it returns only when the
    // writes queued earlier are done.
    m_saveQueue.sync([] {});
}

void CollectionsStore::changed(Which which) {
    // Listeners run before the list is copied for saving. If one of them changes the list again,
    // that nested change queues its own save first and this one then copies the same newest list.
    // Callers shouldn't use pointers into the list after this call, as a listener may have altered
    // it.
    if (which == Which::collections) Q_EMIT collectionsChanged();
    else Q_EMIT smartBinsChanged();
    enqueueSave(which);
}

void CollectionsStore::setCollections(std::vector<ProjectCollection> collections) {
    // An equal list is dropped without a signal, so setting the same value again causes no redraw.
    // A different one is announced but not queued for writing here, unlike the changes that go
    // through changed().
    if (collections == m_collections) return;
    m_collections = std::move(collections);
    Q_EMIT collectionsChanged();
}

void CollectionsStore::setSmartBins(std::vector<SmartBin> bins) {
    if (bins == m_smartBins) return;
    m_smartBins = std::move(bins);
    Q_EMIT smartBinsChanged();
}

// MARK: reading

std::vector<ProjectCollection> CollectionsStore::pinnedCollections() const {
    // Returns copies in store order; pinning doesn't reorder m_collections, so the grouping exists
    // only in these filtered lists.
    std::vector<ProjectCollection> pinned;
    std::copy_if(m_collections.begin(), m_collections.end(), std::back_inserter(pinned),
                 [](const ProjectCollection& c) { return c.isPinned; });
    return pinned;
}

std::vector<ProjectCollection> CollectionsStore::unpinnedCollections() const {
    std::vector<ProjectCollection> unpinned;
    std::copy_if(m_collections.begin(), m_collections.end(), std::back_inserter(unpinned),
                 [](const ProjectCollection& c) { return !c.isPinned; });
    return unpinned;
}

// The pointer leads into the vector and holds only until a collection is added, removed or the
// list replaced. Null when the id is unknown.
const ProjectCollection* CollectionsStore::collection(const QUuid& id) const {
    const auto found = std::find_if(m_collections.begin(), m_collections.end(),
                                    [&id](const ProjectCollection& c) { return c.id == id; });
    return found == m_collections.end() ? nullptr : &*found;
}

ProjectCollection* CollectionsStore::findCollection(const QUuid& id) {
    // The cast is sound because this method isn't const, so m_collections itself may be changed.
    // It saves writing the search twice.
    return const_cast<ProjectCollection*>(collection(id));
}

bool CollectionsStore::matches(const CollectionItem& item, const ResultRow& row) {
    // Brings the row's page to the stored type so that the optionals compare directly; no page
    // matches only no page.
    const std::optional<qint64> page = row.page() ? std::optional<qint64>(*row.page()) : std::nullopt;
    return item.filePath == row.url && item.moment == row.moment() && item.page == page;
}

bool CollectionsStore::isSaved(const ResultRow& row, const QUuid& collectionID) const {
    const ProjectCollection* found = collection(collectionID);
    // An unknown collection answers false, the same as a row that isn't saved.
    return found && std::any_of(found->items.begin(), found->items.end(),
                                [&row](const CollectionItem& item) { return matches(item, row); });
}

std::vector<CollectionItem> CollectionsStore::visibleItems(const std::vector<CollectionItem>& items, bool active) const {
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    // `active` governs only the cloaked folders. Items in the vault are checked against its lock
    // below whatever this value is.
    const bool hideCloaked = active && shield.hideGhostFolders();
    // By the paths' text, touching no file: this runs on the GUI thread for
    // every entry at every redraw, where resolving links would cost a few
    // system calls per entry (and hang on a dead network mount).
    const QString vaultFolder = PathText::standardized(vault.vaultDirectory());
    // The closing slash keeps a neighbour out: with the vault at /a/Vault, /a/Vault/x.png lies
    // inside but /a/Vault2/x.png does not. The folder itself is covered by the equality test.
    const QString vaultPrefix = vaultFolder + u'/';
    std::optional<bool> unlocked;  // asked once, and only when an item lies in the vault
    std::vector<CollectionItem> visible;
    for (const CollectionItem& item : items) {
        if (hideCloaked && shield.isPathCloaked(item.filePath)) continue;
        const QString path = PathText::standardized(item.filePath);
        if (path == vaultFolder || path.startsWith(vaultPrefix)) {
            if (!unlocked) unlocked = vault.isUnlocked();
            if (!*unlocked) continue;
        }
        visible.push_back(item);
    }
    return visible;
}

TimelineSequence CollectionsStore::timelineSequence(const ProjectCollection& collection, double frameRate,
                                                    bool respectingPrivacyShield) const {
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    QList<TimelineClip> clips;
    // Without respectingPrivacyShield the cloaked entries are kept, but visibleItems still leaves
    // out the entries of a locked vault.
    for (const CollectionItem& item : visibleItems(collection.items, respectingPrivacyShield && shield.isActive())) {
        const auto kind = FileKinds::fromTitleOrRaw(item.kind);
        if (kind != FileKind::audio && kind != FileKind::video) continue;
        const double m = item.moment.value_or(0);
        const double start = m >= 0 ? m : 0;  // also 0 for a value that is not a number
        // Without an end the clip runs 5 s from the moment: 12 gives 12 to 17, and no moment gives
        // 0 to 5. An end that isn't after the start is replaced below, so a clip marked 30 to 30
        // becomes 30 to 30.1 and none has zero or negative length.
        const double end = item.momentEnd.value_or(m + 5);
        clips.append(TimelineClip(item.id, QUrl::fromLocalFile(item.filePath), item.fileName, start,
                                  start < end ? end : start + 0.1, item.excerpt.value_or(item.fileName)));
    }
    return TimelineSequence(collection.name, frameRate, 1920, 1080, clips);
}

// MARK: adding and removing entries

CollectionItem CollectionsStore::itemForRow(const ResultRow& row, double date) const {
    CollectionItem item;
    // A new id for every entry, so the same row saved in two collections can be removed or moved
    // in one without touching the other.
    item.id = QUuid::createUuid();
    item.filePath = row.url;
    item.fileName = row.name;
    item.kind = toText(row.kind);
    item.moment = row.moment();
    item.momentEnd = row.locEnd;
    if (const auto page = row.page()) item.page = *page;
    // The search's marks around matched words belong to its results, not
    // to the passage a collection keeps.
    if (row.excerpt) item.excerpt = QString(*row.excerpt).remove(QChar(0x00AB)).remove(QChar(0x00BB));
    item.addedAt = date;
    item.cachedSize = row.size;
    item.cachedModified = row.modified;
    return item;
}

bool CollectionsStore::add(const ResultRow& row, const QUuid& collectionID) {
    ProjectCollection* target = findCollection(collectionID);
    if (!target || isSaved(row, collectionID)) return false;
    // New entries go to the front, so the latest addition comes first.
    target->items.insert(target->items.begin(), itemForRow(row, now()));
    changed(Which::collections);
    return true;
}

int CollectionsStore::add(const QList<ResultRow>& rows, const QUuid& collectionID) {
    ProjectCollection* target = findCollection(collectionID);
    if (!target) return 0;
    // One date for the whole batch, so its entries don't differ by the time spent adding them.
    const double date = now();
    std::vector<CollectionItem> made;
    for (const ResultRow& row : rows) {
        const auto same = [&row](const CollectionItem& item) { return matches(item, row); };
        // Checked against the stored entries and against those already made in this call, so a row
        // given twice is added once.
        if (std::any_of(target->items.begin(), target->items.end(), same) ||
            std::any_of(made.begin(), made.end(), same))
            continue;
        made.push_back(itemForRow(row, date));
    }
    if (made.empty()) return 0;
    // The batch goes in front as a block in its own order: A and B added to C give A, B, C,
    // whereas adding them one by one would give B, A, C. There is one signal and one save for all
    // of them.
    target->items.insert(target->items.begin(), made.begin(), made.end());
    changed(Which::collections);
    return int(made.size());
}

// Builds the row a search would have given, so that files added directly go through the same
// duplicate check and entry building as search results.
ResultRow CollectionsStore::rowForFile(const QString& url) {
    ResultRow row;
    row.url = url;
    row.id = url;
    row.name = QFileInfo(url).fileName();
    row.folder = ResultRow::tildeFolder(url);
    row.kind = FileKinds::classify(url);
    row.segment = SegmentKind::name;
    row.matchedMeaning = true;
    const QFileInfo info(url);
    // A missing file isn't refused: it gets size 0 and, having no valid modification time, the
    // current time.
    row.size = info.exists() ? info.size() : 0;
    const QDateTime modified = info.lastModified();
    row.modified = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000.0 : now();
    return row;
}

bool CollectionsStore::add(const QString& url, const QUuid& collectionID) {
    const QFileInfo info(url);
    // A folder stands for the media directly inside it, in name order; subfolders aren't searched.
    // A folder holding a.jpg and notes.txt adds only a.jpg.
    if (info.isDir()) {
        QStringList media;
        const QFileInfoList children =
            QDir(url).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& child : children)
            if (folderMediaExtensions().contains(child.suffix().toLower())) media << child.absoluteFilePath();
        // Once the folder has media the answer is final: if all of it is saved already the result
        // is false, and the folder itself isn't added. Only a folder without media falls through
        // and becomes an entry of its own.
        if (!media.isEmpty()) return add(media, collectionID) > 0;
    }
    return add(rowForFile(url), collectionID);
}

int CollectionsStore::add(const QStringList& urls, const QUuid& collectionID) {
    QList<ResultRow> rows;
    // Each path becomes one row as it stands. A folder isn't opened here, which also means the
    // call from the single-path add can't recurse.
    for (const QString& url : urls) rows.append(rowForFile(url));
    return add(rows, collectionID);
}

void CollectionsStore::removeItem(const QUuid& itemID, const QUuid& collectionID) {
    ProjectCollection* target = findCollection(collectionID);
    if (!target) return;
    // Removal goes by entry id, not by file, so other moments or pages of the same file stay.
    std::erase_if(target->items, [&itemID](const CollectionItem& item) { return item.id == itemID; });
    changed(Which::collections);
}

bool CollectionsStore::moveItem(const QUuid& itemID, const QUuid& from, const QUuid& to) {
    // Checked first, because the entry would otherwise be taken out and put back at the front of
    // the same collection.
    if (from == to) return false;
    ProjectCollection* source = findCollection(from);
    ProjectCollection* destination = findCollection(to);
    // Both ends and the entry are checked before anything changes, so a failed move loses nothing.
    // The two pointers stay valid below because only the item lists change, not the list of
    // collections.
    if (!source || !destination) return false;
    const auto found = std::find_if(source->items.begin(), source->items.end(),
                                    [&itemID](const CollectionItem& item) { return item.id == itemID; });
    if (found == source->items.end()) return false;
    // Copied before the erase, which invalidates the iterator.
    const CollectionItem moved = *found;
    source->items.erase(found);
    const bool merged = std::any_of(destination->items.begin(), destination->items.end(),
                                    [&moved](const CollectionItem& item) { return samePlace(item, moved); });
    // When the destination already has this place its own entry is kept and the moved one is
    // dropped. The move still counts as done, since the entry has left the source.
    if (!merged) destination->items.insert(destination->items.begin(), moved);
    changed(Which::collections);
    return true;
}

namespace {

// The relink's own table: picture, video, sound and PDF names; anything
// else is a document.
QString relinkKind(const QString& path) {
    static const QStringList images{"jpg", "jpeg", "png", "heic", "webp", "gif", "tiff"};
    static const QStringList videos{"mp4", "mov", "m4v", "mkv", "avi", "webm"};
    static const QStringList sounds{"mp3", "m4a", "wav", "aac", "flac"};
    // Lower-cased, so "IMG.JPG" counts as an image too. The returned words are compared as text
    // with the kind stored in the entry, so they must keep the same spelling.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (images.contains(extension)) return QStringLiteral("image");
    if (videos.contains(extension)) return QStringLiteral("video");
    if (sounds.contains(extension)) return QStringLiteral("audio");
    if (extension == QLatin1String("pdf")) return QStringLiteral("pdf");
    return QStringLiteral("doc");
}

} // namespace

void CollectionsStore::relinkItem(const QUuid& itemID, const QUuid& collectionID, const QString& newURL) {
    ProjectCollection* target = findCollection(collectionID);
    if (!target) return;
    const auto found = std::find_if(target->items.begin(), target->items.end(),
                                    [&itemID](const CollectionItem& item) { return item.id == itemID; });
    if (found == target->items.end()) return;
    // The edits are made on a copy and stored in one assignment once the new place is settled.
    CollectionItem item = *found;
    item.filePath = newURL;
    item.fileName = QFileInfo(newURL).fileName();
    const QString kind = relinkKind(newURL);
    bool checkDuration = false;
    // A moment, page or passage of the old file means nothing in a file of another kind, so a
    // video entry at 30 s relinked to a picture keeps none of them.
    if (kind != item.kind) {
        item.kind = kind;
        item.moment.reset();
        item.momentEnd.reset();
        item.page.reset();
        item.excerpt.reset();
    } else if (kind == QLatin1String("pdf") && item.page) {
        // Page 12 relinked to a PDF of 8 pages falls back to page 1 and loses its passage; page 5
        // would be kept. A PDF without pages clears the page, and one whose facts can't be read
        // leaves it as it was.
        if (const auto facts = PdfFactsReader::read(newURL); facts && facts->pageCount < *item.page) {
            if (facts->pageCount >= 1) item.page = 1;
            else item.page.reset();
            item.excerpt.reset();
        }
    } else if (kind == QLatin1String("video") || kind == QLatin1String("audio")) {
        // The relink is shown and saved at once with the old times, which are corrected later if
        // the new file turns out to be too short.
        checkDuration = true;
    }
    *found = item;
    changed(Which::collections);
    if (checkDuration) checkRelinkedDuration(itemID, collectionID, newURL);
}

void CollectionsStore::checkRelinkedDuration(const QUuid& itemID, const QUuid& collectionID, const QString& path) {
    // The length is read on a worker; the answer finds the entry again by id,
    // since the user may have changed or removed it meanwhile.
    QPointer<CollectionsStore> self(this);
    // Static data only: the closure copies the ids and the path, because no pointer to the entry
    // would survive changes made while the file is being read.
    QThreadPool::globalInstance()->start([self, itemID, collectionID, path] {
        const std::optional<double> length = MediaStreamProbe::duration(path, 10);
        // An unknown, zero or non-finite length proves nothing about the times, so they are left
        // alone.
        if (!length || !std::isfinite(*length) || *length <= 0) return;
        GuiThread::post(
            [self, itemID, collectionID, d = *length] {
                if (!self) return;
                ProjectCollection* target = self->findCollection(collectionID);
                if (!target) return;
                for (CollectionItem& item : target->items) {
                    if (item.id != itemID) continue;
                    // Take an entry from 90 to 95 s. In a file of 60 s the moment doesn't exist,
                    // so times and passage are cleared; at 92 s only the end is cut to 92; at 120
                    // s both fit and nothing is saved.
                    if (item.moment && d <= *item.moment) {
                        item.moment.reset();
                        item.momentEnd.reset();
                        item.excerpt.reset();
                    } else if (item.momentEnd && d < *item.momentEnd) {
                        item.momentEnd = d;
                    } else {
                        return;
                    }
                    self->changed(Which::collections);
                    // Ids are unique, so the search ends here. It must also not go on looping,
                    // since listeners to the change may have altered the list being walked.
                    return;
                }
            });
    });
}

// MARK: collections

ProjectCollection CollectionsStore::createCollection(const QString& name) {
    ProjectCollection collection;
    collection.id = QUuid::createUuid();
    collection.name = trimmedName(name);
    // "  Trip  " becomes "Trip", and a name of blanks only gets the localized default. Names
    // needn't be unique, as collections are told apart by id.
    if (collection.name.isEmpty()) collection.name = StringTable::localized(QStringLiteral("Project Collection"));
    collection.createdAt = now();
    m_collections.push_back(collection);
    changed(Which::collections);
    // Hands back the local copy, not a reference into the list, which listeners may have changed
    // by now.
    return collection;
}

void CollectionsStore::renameCollection(const QUuid& id, const QString& newName) {
    ProjectCollection* target = findCollection(id);
    const QString name = trimmedName(newName);
    // A blank name leaves the old one in place, where creating a collection would use the default.
    if (!target || name.isEmpty()) return;
    target->name = name;
    changed(Which::collections);
}

void CollectionsStore::deleteCollection(const QUuid& id) {
    // Nothing is kept of the record here. A caller that wants to undo must copy the collection and
    // its index beforehand and pass them to restoreCollection.
    std::erase_if(m_collections, [&id](const ProjectCollection& c) { return c.id == id; });
    changed(Which::collections);
}

bool CollectionsStore::restoreCollection(const ProjectCollection& record, std::size_t index) {
    // Refuses an id that is already present, so restoring twice can't make a duplicate.
    if (findCollection(record.id)) return false;
    // The index is limited to the current size, because the list may have shrunk since the
    // deletion: index 9 in a list of 3 puts the record at the end.
    m_collections.insert(m_collections.begin() + std::ptrdiff_t(std::min(index, m_collections.size())), record);
    changed(Which::collections);
    return true;
}

void CollectionsStore::togglePin(const QUuid& collectionID) {
    ProjectCollection* target = findCollection(collectionID);
    if (!target) return;
    // Only the flag changes. The collection keeps its place in the list, so unpinning puts it back
    // where it was among the others.
    target->isPinned = !target->isPinned;
    changed(Which::collections);
}

// MARK: smart bins

SmartBin CollectionsStore::saveSmartBin(const QString& name, const QString& query,
                                        const std::optional<QString>& kindFilter,
                                        const std::optional<QString>& dateFilter,
                                        const std::optional<QString>& folderScope,
                                        const std::optional<QString>& sourceFilter,
                                        const std::optional<QString>& sizeFilter) {
    QString binName = trimmedName(name);
    // A blank name falls back to the query, and an empty query to the localized default.
    if (binName.isEmpty()) binName = query.isEmpty() ? StringTable::localized(QStringLiteral("All Assets")) : query;
    // Saving the same search under the same name returns the existing bin with its id and writes
    // nothing. One difference, in the name or in a single filter, makes a new bin.
    for (const SmartBin& bin : m_smartBins)
        if (bin.name == binName && bin.query == query && bin.kindFilter == kindFilter && bin.dateFilter == dateFilter &&
            bin.folderScope == folderScope && bin.sourceFilter == sourceFilter && bin.sizeFilter == sizeFilter)
            return bin;
    // The values are given by position, so they must follow the order in which SmartBin declares
    // its fields.
    SmartBin bin{QUuid::createUuid(), binName,      query,      kindFilter, dateFilter,
                 folderScope,         sourceFilter, sizeFilter, now(),      false};
    m_smartBins.push_back(bin);
    changed(Which::smartBins);
    return bin;
}

void CollectionsStore::renameSmartBin(const QUuid& id, const QString& newName) {
    const auto found =
        std::find_if(m_smartBins.begin(), m_smartBins.end(), [&id](const SmartBin& bin) { return bin.id == id; });
    const QString name = trimmedName(newName);
    // An unknown id or a blank name changes nothing and saves nothing.
    if (found == m_smartBins.end() || name.isEmpty()) return;
    found->name = name;
    changed(Which::smartBins);
}

void CollectionsStore::deleteSmartBin(const QUuid& id) {
    // As with collections, undoing needs the caller's own copy and index for restoreSmartBin.
    std::erase_if(m_smartBins, [&id](const SmartBin& bin) { return bin.id == id; });
    changed(Which::smartBins);
}

bool CollectionsStore::restoreSmartBin(const SmartBin& record, std::size_t index) {
    // The same rules as for restoring a collection: a known id is refused, and the index is
    // limited to the list's size.
    if (std::any_of(m_smartBins.begin(), m_smartBins.end(), [&record](const SmartBin& bin) { return bin.id == record.id; }))
        return false;
    m_smartBins.insert(m_smartBins.begin() + std::ptrdiff_t(std::min(index, m_smartBins.size())), record);
    changed(Which::smartBins);
    return true;
}

// MARK: following files

void CollectionsStore::updatePaths(const std::vector<std::pair<QString, QString>>& moves) {
    if (moves.empty() || m_collections.empty()) return;
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    bool any = false;
    for (ProjectCollection& collection : m_collections) {
        for (CollectionItem& item : collection.items) {
            // The first pair that applies wins and the rest are skipped, so moves in one batch
            // aren't chained: with /a to /b and then /b to /c, an entry in /a ends in /b. The
            // order of the pairs therefore matters.
            for (const auto& [from, to] : moves) {
                const std::optional<QString> moved = IndexStore::remappedPath(item.filePath, from, to);
                // No value means that this pair doesn't concern the entry's path.
                if (!moved) continue;
                item.filePath = *moved;
                // An entry moved into the private collection goes on showing
                // the name the user knew.
                if (!vault.isVaulted(*moved) && !moved->contains(QLatin1String("/SecretVault/")))
                    item.fileName = QFileInfo(*moved).fileName();
                any = true;
                break;
            }
        }
    }
    // One signal and one save for the whole batch, and none when no entry was affected.
    if (any) changed(Which::collections);
}
