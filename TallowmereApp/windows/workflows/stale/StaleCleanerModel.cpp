// The stale cleaner's model: its environment, derived lists, scans and
// actions. Its view state, selection and keys are in StaleCleanerModelView,
// StaleCleanerModelSelection and StaleCleanerModelKeys.cpp.
#include "workflows/stale/StaleCleanerModel.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/Error.h"
#include "prefs/PrivacyMasker.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>

namespace {

// Cleans the text of the path only: "a//b/../c" becomes "a/c", and the disk is not read, so
// symbolic links stay unresolved. Both sides of a path comparison must pass through it, or the
// same file in two spellings would not match.
QString standardized(const QString& path) {
    return QDir::cleanPath(path);
}

// The scan used when the environment brings none. It runs on a pool thread; the error thrown for a
// missing folder is caught by the worker in rescanCurrentTab and becomes the scan error shown to
// the user.
DownloadScanReport scanDownloadFolder(const DownloadScanMode& mode, double now, const std::atomic<bool>* cancelled) {
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    if (folders.isEmpty()) throw TallowmereError(QStringLiteral("The file doesn’t exist."));
    StaleAssetsScanner::DownloadScanOptions options;
    options.ignoredStore = &IgnoredDownloadsStore::shared();
    options.cancelled = cancelled;
    return StaleAssetsScanner::scanSmartDownloadsChecked(folders.front(), mode, now, options);
}

// Drops from the set the ids that no item carries any more. An empty item list therefore empties
// the set.
template <typename Set, typename Items, typename IdOf>
void intersectWith(Set& set, const Items& items, IdOf idOf) {
    Set present;
    for (const auto& item : items) present.insert(idOf(item));
    set.intersect(present);
}

} // namespace

// Hooks that the model calls without a test get a default here. The others, such as
// scanScreenshots, isCloaked, open and reveal, may stay unset and are tested where they are used.
StaleCleanerModel::StaleCleanerModel(Environment environment, StaleCleanerTab initialTab, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_initialTab(initialTab), m_localTab(initialTab) {
    if (!m_env.scanDownloads) m_env.scanDownloads = scanDownloadFolder;
    if (!m_env.trash)
        m_env.trash = [](const std::vector<CleanupCandidate>& candidates) { return CleanupFileOperations::trash(candidates); };
    if (!m_env.restore)
        m_env.restore = [](const std::vector<CleanupRecord>& records) { return CleanupFileOperations::restore(records); };
    // Seconds since the Unix epoch with the milliseconds as a fraction: 1500 ms gives 1.5.
    if (!m_env.now) m_env.now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    if (!m_env.toast)
        m_env.toast = [](const QString& message, const QString& icon, std::optional<ToastStyle> style) {
            ToastManager::shared().show(message, icon, style);
        };
    // Must come after the defaults are filled in, because recompute calls the clock hook.
    recompute();
}

// Asks a running scan to stop but does not wait for it. The worker shares ownership of the flag,
// so it may still read it after the model is gone, and its result is then dropped by the guard in
// offGuiThread.
StaleCleanerModel::~StaleCleanerModel() {
    if (m_scanCancel) m_scanCancel->store(true);
}

double StaleCleanerModel::now() const {
    return m_env.now();
}

IgnoredDownloadsStore& StaleCleanerModel::ignoredStore() const {
    return m_env.ignoredStore ? *m_env.ignoredStore : IgnoredDownloadsStore::shared();
}

void StaleCleanerModel::toast(const QString& message, const QString& icon, std::optional<ToastStyle> style) {
    m_env.toast(message, icon, style);
}

// Runs work on the global pool and hands its result to deliver on the GUI thread. The guard is
// tested just before deliver, so deliver may use the model directly, while work must not touch it
// and gets copies of what it needs. An exception from work is not caught here, which is why the
// download scan turns its own into a value.
template <typename Result>
void StaleCleanerModel::offGuiThread(std::function<Result()> work, std::function<void(Result)> deliver) {
    QPointer<StaleCleanerModel> guard = this;
    QThreadPool::globalInstance()->start([guard, work = std::move(work), deliver = std::move(deliver)]() mutable {
        auto result = std::make_shared<Result>(work());
        GuiThread::post(
            [guard, deliver = std::move(deliver), result] {
                if (guard) deliver(std::move(*result));
            });
    });
}

// --- derived lists

void StaleCleanerModel::recompute() {
    // Rebuilds everything derived from the scanned items, the filter, the sort and the search. The
    // visible downloads are indices into m_downloads, so whoever changes that vector must call
    // this before reading them again. One moment is taken for the whole pass.
    m_referenceDate = now();
    m_filteredScreenshots.clear();
    // The screenshot search: filters only when the trimmed text is not
    // empty, and then matches the text as typed.
    const bool searching = !m_searchQuery.trimmed().isEmpty();
    // The query "cat " finds "cat 1.png" but not "cat.png", because the trailing space counts; a
    // query of spaces alone lists everything.
    const QString needle = m_searchQuery.toLower();
    const bool cloaking = bool(m_env.isCloaked);
    for (const StaleScreenshotItem& item : m_screenshots)
        if ((!searching || item.name().toLower().contains(needle)) && !(cloaking && m_env.isCloaked(item.path)))
            m_filteredScreenshots.push_back(item);
    StaleCleaner::sortScreenshots(m_filteredScreenshots, m_screenshotSort);
    ForgottenDownloadsEngine::Filter filter = m_filter;
    // The query goes into a copy, so m_filter itself never holds the search text.
    filter.searchQuery = m_searchQuery;
    m_visibleDownloads =
        ForgottenDownloadsEngine::filterAndSortIndices(m_downloads, m_ignored, filter, m_referenceDate, &m_nameRanks);
    // Cloaked files must go before the sections are grouped, since the sections are built from the
    // indices left here.
    if (cloaking)
        std::erase_if(m_visibleDownloads, [this](std::size_t index) { return m_env.isCloaked(m_downloads[index].url); });
    m_sections = ForgottenDownloadsEngine::groupedSectionIndices(m_downloads, m_visibleDownloads, m_filter.sortColumn,
                                                                 m_filter.sortAscending);
}

// Masks for display only. The items keep their real names, and the search in recompute matches
// against those.
QString StaleCleanerModel::shownName(const QString& name) const {
    return m_env.masksTitles && m_env.masksTitles() ? PrivacyMasker::mask(name) : name;
}

QString StaleCleanerModel::shownPath(const QString& path) const {
    return m_env.masksPaths && m_env.masksPaths() ? PrivacyMasker::mask(path) : path;
}

// A change of privacy can hide items that are selected. They leave the selection here, so that a
// later action does not reach files the user no longer sees. A hidden screenshot focus is cleared,
// while a hidden download focus moves to the first visible row.
void StaleCleanerModel::privacyChanged() {
    recompute();
    pruneHiddenDownloadSelections();
    QSet<std::int64_t> visible;
    for (const StaleScreenshotItem& item : m_filteredScreenshots) visible.insert(item.id);
    m_selectedScreenshots.intersect(visible);
    if (m_focusedScreenshot && !visible.contains(*m_focusedScreenshot)) m_focusedScreenshot.reset();
    Q_EMIT changed();
}

void StaleCleanerModel::refreshNow() {
    recompute();
    Q_EMIT changed();
}

// Returns copies, not indices, so a caller can keep the old order as a snapshot while it erases
// from m_downloads.
std::vector<StaleDownloadItem> StaleCleanerModel::filteredDownloads() const {
    std::vector<StaleDownloadItem> list;
    list.reserve(m_visibleDownloads.size());
    for (std::size_t index : m_visibleDownloads) list.push_back(m_downloads[index]);
    return list;
}

std::size_t StaleCleanerModel::visibleCount() const {
    return activeTab() == StaleCleanerTab::screenshots ? m_filteredScreenshots.size() : m_visibleDownloads.size();
}

void StaleCleanerModel::pruneHiddenDownloadSelections() {
    QSet<QUuid> visible;
    for (std::size_t index : m_visibleDownloads) visible.insert(m_downloads[index].id);
    m_selectedDownloads.intersect(visible);
    // A focus that was hidden moves to the first visible row, or to none when the list is empty.
    // With no focus set, none is chosen here.
    if (m_focusedDownload && !visible.contains(*m_focusedDownload))
        m_focusedDownload = m_visibleDownloads.empty() ? std::nullopt : std::optional(visibleDownload(0).id);
    if (m_anchor && !visible.contains(*m_anchor)) m_anchor.reset();
}

// --- scans

void StaleCleanerModel::rescanCurrentTab(bool showLoading) {
    // Each call replaces the scan before it: the old flag is raised, and the new scan gets a flag
    // of its own, so that clearing one for the new run cannot revive the old.
    if (m_scanCancel) m_scanCancel->store(true);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_scanCancel = cancelled;
    // Numbers the scans so that late results can be told apart. If scan 3 delivers after scan 4
    // has started, it compares 3 with 4 and leaves the model as it is.
    const int generation = ++m_generation;
    const StaleCleanerTab tab = activeTab();
    // The clock, the horizons and the tab are read here on the GUI thread. The worker then needs
    // nothing from the model, and a change of settings during the scan does not alter it.
    const double moment = now();
    const double cutoff = StaleCleaner::cutoffDate(m_screenshotHorizon, moment);
    const DownloadScanMode mode = StaleCleaner::scanMode(m_downloadHorizon, moment);
    m_scanError.reset();
    // A scan with loading starts afresh and forgets the selection. A quiet one, as after a
    // restore, leaves it in place and later drops only what has disappeared.
    if (showLoading) {
        m_selectedScreenshots.clear();
        m_selectedDownloads.clear();
        m_anchor.reset();
        m_focusIsExplicit = false;
        m_isLoading = true;
    }
    Q_EMIT changed();
    // Reads m_generation through the model, so it may be called only once the model is known to be
    // alive.
    const auto current = [this, generation, cancelled] { return !cancelled->load() && generation == m_generation; };
    if (tab == StaleCleanerTab::screenshots) {
        // Without the hook there is nothing to wait for, so the loading state ends at once. The
        // error stays set and blocks trashing until another scan starts.
        if (!m_env.scanScreenshots) {
            m_scanError = QStringLiteral("The screenshot index is unavailable. Check Sources and try again.");
            if (showLoading) m_isLoading = false;
            Q_EMIT changed();
            return;
        }
        QPointer<StaleCleanerModel> guard = this;
        m_env.scanScreenshots(cutoff, [guard, current, showLoading](std::optional<std::vector<StaleScreenshotItem>> list) {
            // The order matters: current() reads the model, so the guard has to be tested first.
            if (!guard || !current()) return;
            StaleCleanerModel& self = *guard;
            // No value means that the index failed, and the previous screenshots stay listed. An
            // empty list is a valid answer and replaces them.
            if (!list) {
                self.m_scanError = QStringLiteral("The screenshot index is unavailable. Check Sources and try again.");
            } else {
                std::vector<StaleScreenshotItem> kept;
                for (StaleScreenshotItem& item : *list)
                    if (!self.m_excludedScreenshots.contains(standardized(item.path))) kept.push_back(std::move(item));
                self.m_screenshots = std::move(kept);
                const auto has = [&](std::int64_t id) {
                    return std::any_of(self.m_screenshots.begin(), self.m_screenshots.end(),
                                       [id](const StaleScreenshotItem& item) { return item.id == id; });
                };
                if (!self.m_focusedScreenshot || !has(*self.m_focusedScreenshot))
                    self.m_focusedScreenshot = self.m_screenshots.empty() ? std::nullopt
                                                                          : std::optional(self.m_screenshots.front().id);
                if (showLoading) self.m_selectedScreenshots.clear();
                else intersectWith(self.m_selectedScreenshots, self.m_screenshots, [](const auto& item) { return item.id; });
                self.recompute();
            }
            if (showLoading) self.m_isLoading = false;
            Q_EMIT self.changed();
        });
        return;
    }
    // The result of the worker on success. ranks[i] belongs to report.candidates[i]; the ranks are
    // computed on the worker too, to keep that work off the GUI thread.
    struct Scanned {
        DownloadScanReport report;
        std::vector<std::uint32_t> ranks;
    };
    using Outcome = std::variant<Scanned, QString>;
    auto scan = m_env.scanDownloads;
    offGuiThread<Outcome>(
        [scan, mode, moment, cancelled]() -> Outcome {
            // Failures leave the worker as text, the second alternative of Outcome, because
            // nothing further up the pool thread would catch them.
            try {
                Scanned scanned{scan(mode, moment, cancelled.get()), {}};
                scanned.ranks = ForgottenDownloadsEngine::nameRanks(scanned.report.candidates);
                return scanned;
            } catch (const TallowmereError& error) {
                return error.message();
            } catch (const std::exception& error) {
                return QString::fromLocal8Bit(error.what());
            }
        },
        [this, current, showLoading](Outcome outcome) {
            if (!current()) return;
            if (auto* message = std::get_if<QString>(&outcome)) {
                m_scanError = *message;
            } else {
                auto& scanned = std::get<Scanned>(outcome);
                auto& report = scanned.report;
                // The downloads and their ranks are replaced together, as they match by index, and
                // recompute follows before any visible index is used.
                m_downloads = std::move(report.candidates);
                m_nameRanks = std::move(scanned.ranks);
                m_ignored = std::move(report.ignoredItems);
                m_totalDirectoryCount = report.totalDirectoryFilesCount;
                recompute();
                QSet<QUuid> visible;
                for (std::size_t index : m_visibleDownloads) visible.insert(m_downloads[index].id);
                // A focus that survived the scan stays where it is; otherwise the first visible
                // row takes it. Visibility decides here, not mere presence in the folder, so a
                // download that the filter hides loses the focus.
                if (!m_focusedDownload || !visible.contains(*m_focusedDownload))
                    m_focusedDownload = m_visibleDownloads.empty() ? std::nullopt : std::optional(visibleDownload(0).id);
                if (showLoading) m_selectedDownloads.clear();
                else {
                    m_selectedDownloads.intersect(visible);
                    if (m_anchor && !visible.contains(*m_anchor)) m_anchor.reset();
                }
                AppLog::shared().write(QStringLiteral("cleaner: %1 downloads listed of %2 in the folder")
                                           .arg(m_visibleDownloads.size())
                                           .arg(m_totalDirectoryCount));
            }
            if (showLoading) m_isLoading = false;
            Q_EMIT changed();
        });
}

// --- actions

CleanupCandidate StaleCleanerModel::candidateFor(const StaleDownloadItem& item) {
    // Filled by position, so the order must follow the fields of CleanupCandidate. The identity,
    // date and size are those the scan saw, not fresh ones.
    return {item.url, item.fileIdentity, item.modificationDate, item.size, item.cutoffDate, false};
}

void StaleCleanerModel::trashSelectedItems() {
    if (activeTab() == StaleCleanerTab::downloads) {
        requestTrashReview(visibleSelectedDownloads());
        return;
    }
    std::vector<CleanupCandidate> candidates;
    for (const StaleScreenshotItem& item : visibleSelectedScreenshots()) candidates.push_back(item.asCleanupCandidate());
    trashScreenshots(candidates);
}

void StaleCleanerModel::trashScreenshots(const std::vector<CleanupCandidate>& candidates) {
    if (candidates.empty()) return;
    // With no question installed the files go to the trash directly. Otherwise the answer may come
    // later, so the callback holds its own copy of the candidates and a guarded pointer, and
    // trashCandidates tests the busy state again at that time.
    if (!m_trashQuestion) return trashCandidates(candidates);
    QPointer<StaleCleanerModel> self(this);
    m_trashQuestion(qint64(candidates.size()), [self, candidates] {
        if (self) self->trashCandidates(candidates);
    });
}

void StaleCleanerModel::trashSelectedOrFocused() {
    if (activeTab() == StaleCleanerTab::downloads) {
        std::vector<StaleDownloadItem> selected = visibleSelectedDownloads();
        if (!selected.empty()) {
            requestTrashReview(selected);
            return;
        }
        // Downloads pass the review sheet, so the first visible one may stand in.
        if (const auto focused = focusedDownload()) requestTrashReview({*focused});
        return;
    }
    // Visible selected screenshots come first. If the selection holds only screenshots that are
    // not visible, nothing is trashed: the focused one must not be taken in place of files the
    // user picked.
    if (!visibleSelectedScreenshots().empty()) {
        trashSelectedItems();
        return;
    }
    // Screenshots have no review sheet: only a focus the user chose (a
    // click or an arrow key) stands in for an empty selection, and the
    // page's question comes first.
    if (!m_selectedScreenshots.isEmpty() || !m_focusIsExplicit) return;
    if (const auto focused = focusedScreenshot()) trashScreenshots({focused->asCleanupCandidate()});
}

void StaleCleanerModel::requestTrashReview(const std::vector<StaleDownloadItem>& given) {
    if (given.empty()) return;
    const std::vector<StaleDownloadItem> items = given;  // may be the pending request's own
    // No review opens while files are being moved, while a scan with loading runs, or after a
    // failed scan, when the list may no longer match the folder.
    if (m_isOperating || m_isLoading || m_scanError) return;
    // Set before the signals go out, so that a listener finds the request in place.
    m_pendingReview = DownloadTrashReviewRequest{QUuid::createUuid(), items};
    QStringList names;
    for (const StaleDownloadItem& item : items) names << item.name;
    AppLog::shared().write(QStringLiteral("cleaner: review ") + names.join(QStringLiteral(", ")));
    Q_EMIT changed();
    Q_EMIT trashReviewRequested();
}

void StaleCleanerModel::confirmTrashReview(std::vector<StaleDownloadItem> kept, std::vector<StaleDownloadItem> trashed) {
    // Both lists were passed by value, so they survive this reset even if they were copied from
    // the pending request.
    m_pendingReview.reset();
    // Keeping finishes within this call, while trashing only starts a worker. By the time the
    // trash reports back, the kept files have already left the list.
    if (!kept.empty()) keepDownloads(kept);
    std::vector<CleanupCandidate> candidates;
    for (const StaleDownloadItem& item : trashed) candidates.push_back(candidateFor(item));
    if (!candidates.empty()) trashCandidates(candidates);
    Q_EMIT changed();
}

void StaleCleanerModel::trashCandidates(const std::vector<CleanupCandidate>& candidates) {
    if (candidates.empty()) return;
    if (m_isOperating || m_isLoading || m_scanError) return;
    // Raised before the worker starts and lowered when its result arrives, so two file operations
    // never overlap.
    m_isOperating = true;
    Q_EMIT changed();
    auto trash = m_env.trash;
    // The trash is undone on the tab it was done on.
    const StaleCleanerTab tab = activeTab();
    offGuiThread<CleanupFileOperations::TrashResult>(
        [trash, candidates] { return trash(candidates); },
        [this, tab](CleanupFileOperations::TrashResult result) {
            // Only files that really moved can be undone and leave the list. If 2 of 3 move and 1
            // fails, the undo holds 2 records, the third file stays listed, and the message reads
            // "Moved 2 files to Trash; 1 protected, modified, or unavailable file kept".
            if (!result.records.empty()) {
                StaleAssetsUndoAction action;
                action.timestamp = now();
                action.description = QStringLiteral("Cleanup");
                action.records = result.records;
                recordUndo(std::move(action), tab);
                removeTrashedItems(result.records);
            }
            const int moved = int(result.records.size());
            QString message = moved == 1 ? QStringLiteral("Moved 1 file to Trash")
                                         : QStringLiteral("Moved %1 files to Trash").arg(moved);
            if (result.failed >= 1)
                message += QStringLiteral("; ")
                           + (result.failed == 1 ? QStringLiteral("1 protected, modified, or unavailable file kept")
                                                 : QStringLiteral("%1 protected, modified, or unavailable files kept")
                                                       .arg(result.failed));
            // Drawn, not only announced: a warning when files stayed behind.
            toast(message, QStringLiteral("trash"), result.failed >= 1 ? ToastStyle::warning : ToastStyle::success);
            AppLog::shared().write(QStringLiteral("cleaner: ") + message);
            m_isOperating = false;
            Q_EMIT changed();
        });
}

void StaleCleanerModel::removeTrashedItems(const std::vector<CleanupRecord>& records) {
    QSet<QString> paths;
    // The records are matched to items by path, and the ids found that way drive the rest of the
    // method.
    for (const CleanupRecord& record : records) paths.insert(standardized(record.originalURL));
    if (paths.isEmpty()) return;
    // Sent before anything changes, while the old list can still be read.
    Q_EMIT listChangeAhead(ListMotion::list);
    // Taken before the erase, because nextFocusID needs the old order to choose a neighbour of the
    // removed rows.
    const std::vector<StaleDownloadItem> previousDownloads = filteredDownloads();
    const std::vector<StaleScreenshotItem> previousScreenshots = m_filteredScreenshots;
    QSet<QUuid> downloadIDs;
    for (const StaleDownloadItem& item : m_downloads)
        if (paths.contains(standardized(item.url))) downloadIDs.insert(item.id);
    QSet<std::int64_t> screenshotIDs;
    for (const StaleScreenshotItem& item : m_screenshots)
        if (paths.contains(standardized(item.path))) screenshotIDs.insert(item.id);
    if (!downloadIDs.isEmpty()) {
        eraseDownloads([&](const StaleDownloadItem& item) { return downloadIDs.contains(item.id); });
        m_selectedDownloads.subtract(downloadIDs);
        if (m_anchor && downloadIDs.contains(*m_anchor)) m_anchor.reset();
        // The folder total falls with the files, but never below zero.
        m_totalDirectoryCount = std::max(0, m_totalDirectoryCount - int(downloadIDs.size()));
    }
    if (!screenshotIDs.isEmpty()) {
        std::erase_if(m_screenshots, [&](const StaleScreenshotItem& item) { return screenshotIDs.contains(item.id); });
        m_selectedScreenshots.subtract(screenshotIDs);
    }
    // Needed before the focus is chosen: after the erase the visible indices still point at the
    // old positions, and filteredDownloads would read through them.
    recompute();
    const auto downloadID = [](const StaleDownloadItem& item) { return item.id; };
    const auto screenshotID = [](const StaleScreenshotItem& item) { return item.id; };
    if (!downloadIDs.isEmpty())
        m_focusedDownload = ForgottenDownloadsEngine::nextFocusID(m_focusedDownload, downloadIDs, previousDownloads,
                                                                  filteredDownloads(), downloadID);
    if (!screenshotIDs.isEmpty())
        m_focusedScreenshot = ForgottenDownloadsEngine::nextFocusID(m_focusedScreenshot, screenshotIDs,
                                                                    previousScreenshots, m_filteredScreenshots, screenshotID);
}

void StaleCleanerModel::eraseDownloads(const std::function<bool(const StaleDownloadItem&)>& gone) {
    // The places stay in order for the items that remain.
    const bool ranked = m_nameRanks.size() == m_downloads.size();
    // Closes the gaps in both vectors in one pass. With ranks 2, 0, 3, 1 and the second item gone,
    // 2, 3, 1 remain: the gap in the numbers does no harm, since their relative order is
    // unchanged. The visible indices are stale afterwards until recompute runs.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < m_downloads.size(); ++index) {
        if (gone(m_downloads[index])) continue;
        // Until the first removal both positions are equal, and an item must not be moved onto
        // itself.
        if (kept != index) {
            m_downloads[kept] = std::move(m_downloads[index]);
            if (ranked) m_nameRanks[kept] = m_nameRanks[index];
        }
        ++kept;
    }
    m_downloads.resize(kept);
    // Ranks that did not match the items one to one cannot be moved along with them, so they are
    // dropped.
    if (ranked) m_nameRanks.resize(kept);
    else m_nameRanks.clear();
}

void StaleCleanerModel::keepDownloads(const std::vector<StaleDownloadItem>& items) {
    if (items.empty()) return;
    Q_EMIT listChangeAhead(ListMotion::list);
    const std::vector<StaleDownloadItem> previous = filteredDownloads();
    ignoredStore().ignore(items);
    QSet<QUuid> ids;
    for (const StaleDownloadItem& item : items) ids.insert(item.id);
    // Unlike after trashing, the folder total is left alone, because kept files are still on disk.
    eraseDownloads([&](const StaleDownloadItem& item) { return ids.contains(item.id); });
    QSet<QString> ignoredPaths;
    for (const StaleDownloadItem& item : m_ignored) ignoredPaths.insert(standardized(item.url));
    // The set grows along with the list, so two items with the same path add only one ignored
    // entry.
    for (const StaleDownloadItem& item : items)
        if (!ignoredPaths.contains(standardized(item.url))) {
            ignoredPaths.insert(standardized(item.url));
            m_ignored.push_back(item);
        }
    m_selectedDownloads.subtract(ids);
    if (m_anchor && ids.contains(*m_anchor)) m_anchor.reset();
    recompute();
    m_focusedDownload = ForgottenDownloadsEngine::nextFocusID(m_focusedDownload, ids, previous, filteredDownloads(),
                                                              [](const StaleDownloadItem& item) { return item.id; });
    // A single file is named through shownName, so with masking on, the toast and the log line
    // carry the masked name.
    const QString message =
        items.size() == 1
            ? QStringLiteral("Kept \"%1\" · excluded from future suggestions").arg(shownName(items.front().name))
            : QStringLiteral("Kept %1 files · excluded from future suggestions").arg(qsizetype(items.size()));
    toast(message, QStringLiteral("checkmark.shield"), ToastStyle::success);
    AppLog::shared().write(QStringLiteral("cleaner: ") + message);
    Q_EMIT changed();
}

void StaleCleanerModel::whitelistScreenshot(const StaleScreenshotItem& item) {
    Q_EMIT listChangeAhead(ListMotion::spring);
    std::erase_if(m_screenshots, [&](const StaleScreenshotItem& each) { return each.id == item.id; });
    m_selectedScreenshots.remove(item.id);
    if (m_focusedScreenshot == item.id)
        m_focusedScreenshot = m_screenshots.empty() ? std::nullopt : std::optional(m_screenshots.front().id);
    // Remembered for this session, so the next scan does not bring it back.
    m_excludedScreenshots.insert(standardized(item.path));
    recompute();
    toast(QStringLiteral("Excluded \"%1\" from cleanups").arg(shownName(item.name())), QStringLiteral("shield.fill"),
          ToastStyle::success);
    Q_EMIT changed();
}

void StaleCleanerModel::recordUndo(StaleAssetsUndoAction action, StaleCleanerTab tab) {
    // Copied first, because the action is moved from on the next line.
    const QUuid id = action.id;
    m_undoStack.push_back(std::move(action));
    QPointer<StaleCleanerModel> self(this);
    PageUndoHistory::Entry entry;
    entry.action = StringTable::localized(QStringLiteral("Move to Trash"));
    // The history entry holds only the id, and the records stay in m_undoStack. If the action is
    // gone by then, undoAction finds nothing and returns.
    entry.undo = [self, id] {
        if (self) self->undoAction(id);
    };
    undoHistory(tab).push(std::move(entry));
}

void StaleCleanerModel::undoLastAction() {
    // undoAction refuses while the model is busy and cannot tell the history so; the test
    // therefore comes before the history is asked.
    if (m_isOperating) return;
    undoHistory(activeTab()).undoNewest();
}

void StaleCleanerModel::undoAction(const QUuid& id) {
    const auto found = std::find_if(m_undoStack.begin(), m_undoStack.end(),
                                    [&](const StaleAssetsUndoAction& each) { return each.id == id; });
    if (m_isOperating || found == m_undoStack.end()) return;
    // A copy, since the stack may change while the restore runs.
    const StaleAssetsUndoAction action = *found;
    const StaleCleanerTab tab = activeTab();
    m_isOperating = true;
    Q_EMIT changed();
    auto restore = m_env.restore;
    offGuiThread<CleanupFileOperations::RestoreResult>(
        [restore, records = action.records] { return restore(records); },
        [this, id, tab, timestamp = action.timestamp](CleanupFileOperations::RestoreResult result) {
            // The action leaves the stack whatever the outcome, and files that failed return as a
            // new one. If 2 of 5 records fail and 3 are restored, the retry holds those 2 and
            // keeps the first timestamp, and a further undo tries only them.
            std::erase_if(m_undoStack, [&](const StaleAssetsUndoAction& each) { return each.id == id; });
            if (!result.failed.empty()) {
                StaleAssetsUndoAction retry;
                retry.timestamp = timestamp;
                retry.description = QStringLiteral("Retry restore");
                retry.records = result.failed;
                recordUndo(std::move(retry), tab);
            }
            QString message = result.restored == 1 ? QStringLiteral("Restored 1 file")
                                                   : QStringLiteral("Restored %1 files").arg(result.restored);
            if (!result.failed.empty())
                message += QStringLiteral("; %1 could not be restored. Undo to retry.").arg(qsizetype(result.failed.size()));
            toast(message, QStringLiteral("arrow.uturn.backward"), result.failed.empty() ? std::optional(ToastStyle::success)
                                                                                          : std::nullopt);
            AppLog::shared().write(QStringLiteral("cleaner: ") + message);
            // Cleared before the rescan, whose changed signal would otherwise still show the model
            // as busy. The rescan is quiet, so the selection survives while the list is read anew.
            m_isOperating = false;
            rescanCurrentTab(false);
        });
}

// Gives the real path, never the masked one, because it is passed on to open, reveal or preview
// the file.
std::optional<QString> StaleCleanerModel::focusedPath() const {
    if (activeTab() == StaleCleanerTab::screenshots) {
        if (const auto item = focusedScreenshot()) return item->path;
        return std::nullopt;
    }
    if (const auto item = focusedDownload()) return item->url;
    return std::nullopt;
}

void StaleCleanerModel::openFocused() {
    // Does nothing when no item has the focus or the hook is not set; reveal and Quick Look follow
    // the same rule.
    if (const auto path = focusedPath(); path && m_env.open) m_env.open(*path);
}

void StaleCleanerModel::revealFocused() {
    if (const auto path = focusedPath(); path && m_env.reveal) m_env.reveal(*path);
}

void StaleCleanerModel::quickLookFocused() {
    if (const auto path = focusedPath(); path && m_env.quickLookToggle) m_env.quickLookToggle(*path);
}

