// DuplicateScanStore: its state, the keeper rules, signatures, the freshness
// label and the cache file. Scanning is in DuplicateScanStoreScan.cpp, the
// dismiss, removal and restore operations in DuplicateScanStoreRecords.cpp.
#include "workflows/duplicates/DuplicateScanStore.h"

#include "components/StringTable.h"
#include "shelf/RememberedFiles.h"
#include "appcore/AppLog.h"
#include "appcore/BackgroundJobs.h"
#include "workflows/duplicates/DuplicateCacheFile.h"

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"
#include "Platform/StoreFile.h"
#include "Platform/SerialQueue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// Keeps the last scan's groups and the user's choice of copies to keep, answers which files would
// go to the trash, and writes the result to a cache file. Setters announce their change through
// assign() or notify(), and the keeper choices end in save(), which hands a copy of the state to a
// serial queue. Custom and multi keepers are two maps by group id that must agree: the multi set
// decides what is kept, the custom entry names the active keeper. Construction ends in load(), and
// finishLoad() releases the scan starts that waited for it.
DuplicateScanStore& DuplicateScanStore::shared() {
    // Made on first use and never released: the undo history lives as long
    // as the application.
    static DuplicateScanStore* store = [] {
        Options options;
        options.loadInBackground = true;
        auto* made = new DuplicateScanStore(options);
        // A scan still matching as the application quits is cancelled, so
        // the quit's wait for its thread is short; its result is dropped.
        BackgroundJobs::shared().atQuit(QStringLiteral("duplicate scan"), [](BackgroundJobs::Clock::time_point) {
            // Runs at quit, long after the static is set; calling shared() while its own
            // initialiser is still running would re-enter it.
            DuplicateScanStore::shared().stopMatchingAtQuit();
        });
        return made;
    }();
    return *store;
}

DuplicateScanStore::DuplicateScanStore() : DuplicateScanStore(Options{}) {}

DuplicateScanStore::DuplicateScanStore(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_saveQueue(std::make_unique<SerialQueue>(QStringLiteral("com.tallowmere.duplicates.save"))) {
    // The path has to be set before load(), which reads from it and may do so within this
    // constructor.
    m_cachePath = RememberedFiles::storeFolder(m_options.directory) + QLatin1Char('/') +
                  QLatin1String(cacheFileName);
    load();
}

DuplicateScanStore::~DuplicateScanStore() {
    cancelScan();
    // The queue's destructor runs the saves already asked for.
}

bool DuplicateScanStore::isImage(const DuplicateItem& item) {
    // Goes by the name alone, without opening the file: the part after the last dot, lower-cased,
    // so "a.b.PNG" is looked up as "png".
    return imageExtensions.contains(QFileInfo(item.path).suffix().toLower());
}

double DuplicateScanStore::now() const {
    if (m_options.now) return m_options.now();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool DuplicateScanStore::exists(const QString& path) const {
    if (m_options.exists) return m_options.exists(path);
    return QFileInfo::exists(path);
}

void DuplicateScanStore::notify(void (DuplicateScanStore::*signal)()) {
    // Raised before the signals, so a slot that compares revisions already sees the new number.
    // The specific signal comes before the general changed().
    ++m_revision;
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

void DuplicateScanStore::setDuplicateGroups(std::vector<DuplicateGroup> groups) {
    assign(m_duplicateGroups, std::move(groups), &DuplicateScanStore::duplicateGroupsChanged);
}

void DuplicateScanStore::pushUndoAction(DuplicateUndoAction action) {
    // The keeper choices of the groups concerned travel with the action, since the maps may have
    // changed by the time it is undone. emplace() leaves a choice the caller has already put into
    // the action as it is.
    for (const DuplicateGroup& group : action.snapshotGroups) {
        if (const auto custom = m_customKeepers.find(group.id); custom != m_customKeepers.end())
            action.customKeepers.emplace(group.id, custom->second);
        if (const auto multi = m_multiKeepers.find(group.id); multi != m_multiKeepers.end())
            action.multiKeepers.emplace(group.id, multi->second);
    }
    // Copied out now, because the action itself is moved into the stack below while the closures
    // still need its id.
    const QUuid id = action.id;
    PageUndoHistory::Entry entry;
    entry.action = StringTable::localized(action.actionKind == DuplicateUndoAction::ActionKind::dismissedGroup
                                              ? QStringLiteral("Keep All Copies")
                                              : QStringLiteral("Move to Trash"));
    const QPointer<DuplicateScanStore> self(this);
    // The history entry holds only the id and a guarded pointer, and looks the action up each time
    // it is asked. An empty text means the action is still on the stack and can be undone.
    entry.obstacle = [self, id] {
        const bool held = self && std::any_of(self->m_undoStack.begin(), self->m_undoStack.end(),
                                              [&](const DuplicateUndoAction& each) { return each.id == id; });
        return held ? QString() : StringTable::localized(QStringLiteral("the cleaner no longer holds it"));
    };
    entry.undo = [self, id] {
        if (self && self->m_undoPerformerOwner && self->m_undoPerformer) self->m_undoPerformer(id);
    };
    // The entry's number is stored before the notification, so a slot of undoStackChanged can
    // already get it from undoEntryOf().
    m_undoEntries[id] = m_undoHistory->push(std::move(entry));
    m_undoStack.push_back(std::move(action));
    notify(&DuplicateScanStore::undoStackChanged);
}

quint64 DuplicateScanStore::undoEntryOf(const QUuid& id) const {
    const auto found = m_undoEntries.find(id);
    return found == m_undoEntries.end() ? 0 : found->second;
}

void DuplicateScanStore::setUndoPerformer(QObject* owner, std::function<void(const QUuid&)> perform) {
    m_undoPerformerOwner = owner;
    m_undoPerformer = std::move(perform);
}

// Takes the action off the stack but does not touch the history's own entry, whose obstacle then
// no longer finds the id. False means the id was not on the stack, and nothing is announced.
bool DuplicateScanStore::removeUndoAction(const QUuid& id) {
    const auto found = std::find_if(m_undoStack.begin(), m_undoStack.end(),
                                    [&](const DuplicateUndoAction& action) { return action.id == id; });
    if (found == m_undoStack.end()) return false;
    m_undoStack.erase(found);
    m_undoEntries.erase(id);
    notify(&DuplicateScanStore::undoStackChanged);
    return true;
}

// Does not save: the caller does so once its own changes are complete.
void DuplicateScanStore::eraseKeeperEntries(const QString& groupID) {
    m_customKeepers.erase(groupID);
    notify(&DuplicateScanStore::customKeepersChanged);
    m_multiKeepers.erase(groupID);
    notify(&DuplicateScanStore::multiKeepersChanged);
}

void DuplicateScanStore::setScanning(bool scanning) {
    assign(m_isScanning, scanning, &DuplicateScanStore::isScanningChanged);
}

void DuplicateScanStore::setProgressText(const QString& text) {
    assign(m_scanProgressText, text, &DuplicateScanStore::scanProgressTextChanged);
}

void DuplicateScanStore::setScanFailed(bool failed) {
    assign(m_scanFailed, failed, &DuplicateScanStore::scanFailedChanged);
}

// --- keepers

std::optional<DuplicateItem> DuplicateScanStore::activeKeeper(const DuplicateGroup& group) const {
    if (const DuplicateItem* keeper = activeKeeperIn(group)) return *keeper;
    return std::nullopt;
}

// The first source that names a file of this group wins: the custom keeper, then the first
// multi-keeper in file order, then the group's chosen keeper, then the rule. An id that matches no
// file, say of a copy that has left the group, falls through to the next source. The result can be
// null, and a file found by the loops points into group.files, so it must not outlive the group
// passed in.
const DuplicateItem* DuplicateScanStore::activeKeeperIn(const DuplicateGroup& group) const {
    if (const auto custom = m_customKeepers.find(group.id); custom != m_customKeepers.end())
        for (const DuplicateItem& file : group.files)
            if (file.id == custom->second) return &file;
    if (const auto multi = m_multiKeepers.find(group.id); multi != m_multiKeepers.end())
        for (const DuplicateItem& file : group.files)
            if (multi->second.count(file.id)) return &file;
    if (group.chosenKeeperID)
        for (const DuplicateItem& file : group.files)
            if (file.id == *group.chosenKeeperID) return &file;
    return group.ruleKeeper();
}

// Look-alikes are not the same bytes, so a group of them loses nothing until somebody has chosen.
// An entry in either map counts as a choice even if its ids match no file here.
bool DuplicateScanStore::keepsEveryCopy(const DuplicateGroup& group) const {
    return group.kind == DuplicateGroup::MatchKind::perceptual && !group.chosenKeeperID
           && !m_customKeepers.count(group.id) && !m_multiKeepers.count(group.id);
}

std::set<std::int64_t> DuplicateScanStore::keepers(const DuplicateGroup& group) const {
    // Only multi-keepers that are still members count. With files 1, 2 and 3, a set of {2, 9}
    // keeps 2, while {9} keeps nothing and falls through; as that entry still counts as a choice,
    // the group is then left with its active keeper alone.
    if (const auto multi = m_multiKeepers.find(group.id); multi != m_multiKeepers.end()) {
        std::set<std::int64_t> kept;
        for (const DuplicateItem& file : group.files)
            if (multi->second.count(file.id)) kept.insert(file.id);
        if (!kept.empty()) return kept;
    }
    if (keepsEveryCopy(group)) {
        std::set<std::int64_t> kept;
        for (const DuplicateItem& file : group.files) kept.insert(file.id);
        return kept;
    }
    if (const auto keeper = activeKeeper(group)) return {keeper->id};
    return {};
}

std::vector<DuplicateItem> DuplicateScanStore::filesToTrash(const DuplicateGroup& group) const {
    const std::set<std::int64_t> kept = keepers(group);
    std::vector<DuplicateItem> files;
    for (const DuplicateItem& file : group.files)
        if (!kept.count(file.id)) files.push_back(file);
    return files;
}

std::int64_t DuplicateScanStore::reclaimable(const DuplicateGroup& group) const {
    // A group of fewer than two files has no extra copy, so it frees nothing whatever its keeper
    // entries say.
    if (group.files.size() < 2) return 0;
    return trashTotals(group).bytes;
}

DuplicateScanStore::TrashTotals DuplicateScanStore::trashTotals(const DuplicateGroup& group) const {
    // The same kept set as `keepers`: the multi-keepers that are members,
    // else the active keeper alone.
    TrashTotals out;
    if (keepsEveryCopy(group)) return out;
    // Counts without building the set that keepers() returns. With sizes 10, 20 and 30 and only
    // the first kept, the totals are 2 files and 50 bytes. A change to the rule in keepers() has
    // to be made here too, or the figures shown will differ from what filesToTrash() lists.
    if (const auto multi = m_multiKeepers.find(group.id); multi != m_multiKeepers.end()) {
        int kept = 0;
        for (const DuplicateItem& file : group.files) {
            if (multi->second.count(file.id)) {
                ++kept;
            } else {
                ++out.count;
                out.bytes += file.size;
            }
        }
        if (kept > 0) return out;
        // No multi-keeper was a member, so the loop has counted every file; without the reset the
        // loop below would add them a second time.
        out = {};
    }
    std::optional<std::int64_t> keeperID;
    if (const DuplicateItem* keeper = activeKeeperIn(group)) keeperID = keeper->id;
    for (const DuplicateItem& file : group.files)
        if (!keeperID || file.id != *keeperID) {
            ++out.count;
            out.bytes += file.size;
        }
    return out;
}

void DuplicateScanStore::setCustomKeeper(const QString& groupID, std::int64_t keeperID) {
    // The multi set has to go, since keepers() asks it first and the new single keeper would
    // otherwise not decide.
    m_multiKeepers.erase(groupID);
    notify(&DuplicateScanStore::multiKeepersChanged);
    m_customKeepers[groupID] = keeperID;
    notify(&DuplicateScanStore::customKeepersChanged);
    save();
}

bool DuplicateScanStore::toggleKeeper(std::int64_t itemID, const DuplicateGroup& group) {
    const bool member = std::any_of(group.files.begin(), group.files.end(),
                                    [&](const DuplicateItem& file) { return file.id == itemID; });
    if (!member) return false;
    // Starts from the set in force rather than from the maps, so the first toggle in an unchosen
    // look-alike group takes one copy out of all of them. With files 1, 2 and 3, toggling 2 leaves
    // {1, 3}.
    std::set<std::int64_t> kept = keepers(group);
    if (kept.count(itemID)) {
        // The last kept copy cannot be switched off, or the whole group would be marked for the
        // trash.
        if (kept.size() < 2) return false;
        kept.erase(itemID);
    } else {
        kept.insert(itemID);
    }
    // A single keeper is held as a custom entry without a multi set. Toggling 3 off in {1, 3}
    // drops the set and makes 1 the custom keeper.
    if (kept.size() == 1) {
        m_multiKeepers.erase(group.id);
        notify(&DuplicateScanStore::multiKeepersChanged);
        m_customKeepers[group.id] = *kept.begin();
        notify(&DuplicateScanStore::customKeepersChanged);
        save();
        return true;
    }
    m_multiKeepers[group.id] = kept;
    notify(&DuplicateScanStore::multiKeepersChanged);
    const auto custom = m_customKeepers.find(group.id);
    // activeKeeperIn() asks the custom entry first, so it must be one of the kept files, or the
    // active keeper would be a copy about to be trashed. A custom keeper that is still kept stays;
    // otherwise the first kept file in group order takes its place.
    if (custom == m_customKeepers.end() || !kept.count(custom->second)) {
        for (const DuplicateItem& file : group.files)
            if (kept.count(file.id)) {
                m_customKeepers[group.id] = file.id;
                break;
            }
        notify(&DuplicateScanStore::customKeepersChanged);
    }
    save();
    return true;
}

void DuplicateScanStore::resetToBestSingleKeeper(const DuplicateGroup& group) {
    eraseKeeperEntries(group.id);
    // Asked for: the look-alike copies but the best are marked, which an
    // unchosen look-alike group never is.
    if (group.kind == DuplicateGroup::MatchKind::perceptual)
        if (const DuplicateItem* best = group.ruleKeeper()) {
            m_customKeepers[group.id] = best->id;
            notify(&DuplicateScanStore::customKeepersChanged);
        }
    save();
}

// Changes many groups with one pair of signals and one save. A choice without a keeper removes
// both entries, which puts the group back to its default: the chosen or rule keeper, or every copy
// for an unchosen look-alike group.
void DuplicateScanStore::setSingleKeepers(
    const std::vector<std::pair<QString, std::optional<std::int64_t>>>& choices) {
    if (choices.empty()) return;
    for (const auto& [groupID, keeperID] : choices) {
        m_multiKeepers.erase(groupID);
        if (keeperID) m_customKeepers[groupID] = *keeperID;
        else m_customKeepers.erase(groupID);
    }
    notify(&DuplicateScanStore::multiKeepersChanged);
    notify(&DuplicateScanStore::customKeepersChanged);
    save();
}

// --- dismissals

QString DuplicateScanStore::signature(const DuplicateGroup& group) {
    QStringList paths;
    paths.reserve(qsizetype(group.files.size()));
    for (const DuplicateItem& file : group.files) {
        // Standardised as a file URL's path: "." and ".." components go.
        QString path = QDir::cleanPath(file.path);
        paths.push_back(path);
    }
    // Sorted so that the same files give the same text in whatever order the scan found them. The
    // comparison is by character code and heeds case, so it does not vary with the language of the
    // system.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a < b; });
    // A null character cannot occur in a path, so two different lists of paths cannot join to the
    // same text. The kind in front keeps an identical group and a look-alike group of the same
    // files apart.
    return DuplicateGroup::kindText(group.kind) + QLatin1Char('|') + paths.join(QChar(u'\0'));
}

void DuplicateScanStore::resetIgnoredGroups() {
    // With nothing ignored there is no signal and no write. Otherwise only the keys are cleared;
    // the groups in memory stay as they are.
    if (m_ignoredGroupKeys.empty()) return;
    m_ignoredGroupKeys.clear();
    notify(&DuplicateScanStore::ignoredGroupKeysChanged);
    save();
}

std::optional<QString> DuplicateScanStore::scanFreshnessLabel(double nowSeconds) const {
    if (!m_lastScanDate) return std::nullopt;
    // Comes before the day test, so a scan at 23:59:30 still reads "just now" at 00:00:30. At
    // exactly 120 s the label changes to the time of day, or to the date if midnight has passed.
    if (nowSeconds - *m_lastScanDate < 120) return StringTable::localized(QStringLiteral("Checked just now"));
    const Calendar calendar = m_options.calendar ? *m_options.calendar : Calendar::current();
    if (calendar.isSameDay(nowSeconds, *m_lastScanDate))
        return StringTable::formatted(QStringLiteral("Checked today, %@"),
                                      {DateTimeText::shortTime(*m_lastScanDate, calendar)});
    return StringTable::formatted(QStringLiteral("Checked %@"),
                                  {calendar.mediumDate(*m_lastScanDate, calendar.localeName())});
}

// --- the cache file

namespace {
// A missing file is the ordinary first start: no payload and no damage. Only a file that is there
// but cannot be read or decoded sets the damage text, which is what finishLoad() goes by.
std::optional<DuplicateCacheFile::Payload> readCache(const QString& path, QString* damage) {
    const StoreFile::Bytes read = StoreFile::readBytes(path);
    if (std::holds_alternative<StoreFile::Missing>(read)) return std::nullopt;
    if (const auto* damaged = std::get_if<StoreFile::Damaged>(&read)) {
        *damage = damaged->reason;
        return std::nullopt;
    }
    QString why;
    auto payload = DuplicateCacheFile::decode(std::get<QByteArray>(read), &why);
    if (!payload) *damage = QStringLiteral("is damaged (") + why + QLatin1Char(')');
    return payload;
}
} // namespace

struct DuplicateCachePayloadHolder {
    DuplicateCacheFile::Payload payload;
};

// What reading the file found: its payload, or why it could not be used and
// where its copy is kept (empty: none could be made).
struct DuplicateCacheRead {
    std::optional<DuplicateCacheFile::Payload> payload;
    QString damage;
    QString copy;
};

namespace {
// Works on the path alone and touches nothing of the store, so it can run on a background thread.
DuplicateCacheRead readAndKeepDamaged(const QString& path) {
    DuplicateCacheRead read;
    read.payload = readCache(path, &read.damage);
    // The copy is made before anything can save over the file.
    if (!read.damage.isEmpty()) read.copy = RememberedFiles::keepDamagedCopy(path);
    return read;
}
} // namespace

void DuplicateScanStore::log(const QString& line) const {
    if (m_options.log) m_options.log(line);
    else AppLog::shared().write(line);
}

void DuplicateScanStore::load() {
    // Here loading finishes inside the constructor, before anyone can have connected to loaded();
    // such a caller has to ask isLoaded() instead.
    if (!m_options.loadInBackground) {
        finishLoad(readAndKeepDamaged(m_cachePath));
        return;
    }
    BackgroundJobs::startThen<std::shared_ptr<DuplicateCacheRead>>(
        QStringLiteral("duplicate cache read"), this,
        [path = m_cachePath] { return std::make_shared<DuplicateCacheRead>(readAndKeepDamaged(path)); },
        [this](std::shared_ptr<DuplicateCacheRead> read) { finishLoad(*read); });
}

void DuplicateScanStore::finishLoad(const DuplicateCacheRead& read) {
    // Nothing that would replace the file's contents has run yet: scans wait
    // for this, and there are no groups to act on before it.
    if (read.payload) apply(DuplicateCachePayloadHolder{*read.payload});
    if (!read.damage.isEmpty()) {
        // Without a copy the damaged file is the only one left, so save() writes nothing for as
        // long as this store lives.
        m_cacheHeld = read.copy.isEmpty();
        log(QStringLiteral("Duplicates: %1 %2; starting with no scan result%3")
                .arg(m_cachePath, read.damage,
                     m_cacheHeld ? QStringLiteral(" (no copy of the damaged file could be made, so it is left as it is "
                                                  "and nothing is saved over it)")
                                 : QStringLiteral(" (the damaged file is kept as %1)").arg(read.copy)));
    }
    // Set before the signal, because slots ask isLoaded(): the scheduler's check would otherwise
    // find the scan not due.
    m_loaded = true;
    Q_EMIT loaded();
    // Taken into a local list first, so a start added to the member meanwhile cannot upset the
    // loop.
    std::vector<PendingStart> pending = std::move(m_pendingStarts);
    m_pendingStarts.clear();
    for (PendingStart& start : pending) startScan(std::move(start.source), start.isScheduled, std::move(start.done));
}

// Does not save, as the values have just come from the file. They are set one after another, so a
// slot of an early signal may find the later fields still at their old values.
void DuplicateScanStore::apply(const DuplicateCachePayloadHolder& holder) {
    const DuplicateCacheFile::Payload* payload = &holder.payload;
    assign(m_lastScanDate, std::optional<double>(payload->lastScanDate), &DuplicateScanStore::lastScanDateChanged);
    assign(m_scannedFilesCount, payload->scannedFilesCount, &DuplicateScanStore::scannedFilesCountChanged);
    assign(m_visualImageCount, payload->visualImageCount, &DuplicateScanStore::visualImageCountChanged);
    assign(m_duplicateGroups, payload->groups, &DuplicateScanStore::duplicateGroupsChanged);
    assign(m_customKeepers, payload->customKeepers, &DuplicateScanStore::customKeepersChanged);
    assign(m_multiKeepers, payload->multiKeepers, &DuplicateScanStore::multiKeepersChanged);
    assign(m_ignoredGroupKeys, payload->ignoredGroupKeys, &DuplicateScanStore::ignoredGroupKeysChanged);
}

void DuplicateScanStore::save() {
    // Until a scan has finished there is no date and nothing is written, not even a keeper choice.
    if (!m_lastScanDate || m_cacheHeld) return;
    DuplicateCacheFile::Payload payload{*m_lastScanDate, m_scannedFilesCount, m_visualImageCount, m_duplicateGroups,
                                        m_customKeepers, m_multiKeepers, m_ignoredGroupKeys};
    // The payload is a copy taken on the calling thread, so the queue never reads the store's live
    // state. The queue runs one save at a time in the order asked, so the newest state is the one
    // that stays in the file.
    m_saveQueue->async([payload = std::move(payload), path = m_cachePath] {
        // Failures are silent: the store in memory is what counts, and the
        // next save writes it again.
        try {
            RememberedFiles::writeFile(DuplicateCacheFile::encode(payload), path);
        } catch (const std::exception&) {
        }
    });
}

void DuplicateScanStore::flushSaves() {
    // An empty job that is waited for: when it returns, the saves queued before it have run,
    // though a failed one has still left no sign.
    m_saveQueue->sync([] {});
}
