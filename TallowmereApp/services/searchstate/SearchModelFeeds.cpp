// Section feeds of the browsing window model, their cache, the timeline
// window and the home section's related rows.
//
// A feed load runs in steps on the main thread; what touches the disk (the
// folder listing, the tag tests of an index page) runs on the thread pool and
// comes back through the application object. Every load takes a new
// generation; a step whose generation, section or cache key went stale drops
// its result, and only the newest load clears the loading flags.
#include "searchstate/SearchModel.h"

#include "Platform/FileSystem.h"
#include "Platform/UserDefaults.h"
#include "appcore/GuiThread.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "searchstate/FolderEnumerator.h"
#include "searchstate/StudioNavigationRules.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>

namespace {

// The path goes between the two halves, so the first look at the folder and the second look after
// a failed listing give the same message, for example Folder or drive not found at “/a/b”.
const QString folderMissingPrefix = QStringLiteral("Folder or drive not found at \u201c");
const QString folderMissingSuffix = QStringLiteral("\u201d. Check if external drives are connected.");
const QString cannotAccessPrefix = QStringLiteral("Cannot access folder: ");

// The first folder above `path` that exists; off the GUI thread.
std::optional<QString> nearestFolderAbove(const QString& path)
{
    using StudioNavigationRules::parentFolder;
    // The walk starts at the parent, not at the path itself: for /a/b/c with only /a present it
    // tests /a/b, then /a, and returns /a. It ends when a folder has no parent.
    for (std::optional<QString> above = parentFolder(path); above; above = parentFolder(*above))
        if (FileSystem::isDirectory(*above)) return above;
    return std::nullopt;
}

// These limits count what the index hands over. The privacy filter runs afterwards, so a full
// answer of 120 can still show fewer rows.
constexpr int homeFeedLimit = 120;
constexpr int wholeTimelineLimit = 1000;
constexpr int timelineWindowLimit = 500;
constexpr int sectionFeedLimit = 200;
constexpr int tagFirstPage = 150;
constexpr int tagDeepPage = 250;
// Checked after the offset has moved on. Deep pages start at 150 and step by 250, so the page at
// 4900 is still read and the next offset, 5150, ends the scan after 20 deep pages.
constexpr int tagDeepScanEnd = 4999;
// Tested only between full pages, so a scan can end with more than 100 hits but does not break off
// inside a page.
constexpr int tagEnoughHits = 100;
constexpr std::size_t relatedCandidates = 5;
// One more than the rows shown, because the file that was asked about may come back among its own
// matches and is then left out: 13 less 1 still fills 12.
constexpr int relatedLimit = 13;
constexpr double relatedZGate = 1.8;
constexpr std::size_t relatedRows = 12;

// Spaces and tabs only: a line break counts as typed text.
QString trimmedQuery(const QString& text)
{
    // The range is half open. For two blanks start runs up to 2 and meets end, the second loop
    // does nothing, and the result is an empty string.
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// The shield state is read at the time of the call, so an answer is filtered by the state on its
// arrival and not by the one at its request. The order is whatever the store returns.
std::vector<SearchHit> visibleHits(const std::vector<SearchHit>& hits)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const QList<SearchHit> kept = shield.visibleSearchHits(QList<SearchHit>(hits.begin(), hits.end()), shield.isActive());
    return std::vector<SearchHit>(kept.begin(), kept.end());
}

// Gives one row per hit in the same order; renamedFeedHits relies on this to pair rows and hits by
// index.
std::vector<ResultRow> rowsOf(const std::vector<SearchHit>& hits)
{
    std::vector<ResultRow> rows;
    rows.reserve(hits.size());
    for (const SearchHit& hit : hits) rows.emplace_back(hit, QStringList());
    return rows;
}

bool containsID(const std::vector<ResultRow>& rows, const QString& id)
{
    return std::any_of(rows.begin(), rows.end(), [&](const ResultRow& row) { return row.id == id; });
}

// Runs `work` on the thread pool and hands its value to `done` on the main
// thread, unless the model is gone by then.
template <typename Value>
void offMainThread(SearchModel* model, std::function<Value()> work, std::function<void(SearchModel&, Value)> done)
{
    // The guarded pointer is tested only in the posted step, on the thread where the model is
    // used, so the model cannot go away between the test and the call.
    QPointer<SearchModel> self(model);
    QThreadPool::globalInstance()->start([self, work = std::move(work), done = std::move(done)]() mutable {
        // The work runs even when the model is gone, so it may capture copies only and must not
        // reach into the model. Nothing around it catches exceptions: a failure has to come back
        // as part of the value, as the folder listing does with its error text.
        Value value = work();
        GuiThread::post(
            [self, value = std::move(value), done = std::move(done)]() mutable {
                if (self) done(*self, std::move(value));
            });
    });
}

} // namespace

// The tag feed's progress over the index pages.
struct SearchModel::TagScan {
    QString tag;
    // Fixed when the scan begins. Each page is asked for with the same filters, since an offset
    // means something only within one and the same query.
    FeedParameters parameters;
    std::vector<SearchHit> hits;
    // Paths already taken. The index can shift between two page requests, and a file that then
    // turns up on a second page must not be listed twice.
    QSet<QString> seen;
    // Also tells the first page apart: it is 0 only until that page has been merged.
    int offset = 0;
    // Set when the scan stops at one of its own bounds and not at the end of the index, so further
    // tagged files may exist.
    bool limited = false;
};

// ---- field setters ----

void SearchModel::setRecentHits(const std::vector<SearchHit>& value)
{
    // The hits go in first because the rows on the next line are built from the member.
    store(m_recentHits, value, Field::recentHits);
    setAllRecentRows(rowsOf(m_recentHits));
}

// Does not stop on an unchanged value: picking the same window again also loads afresh, past the
// cache. While a query is active the search runs again instead, because loadRecent gives up when
// there is typed text.
void SearchModel::setRecentWindow(const StudioTimelineFilter& value)
{
    store(m_recentWindow, value, Field::recentWindow);
    m_defaults.setText(recentTimelineFilterKey, StudioTimelineFilters::rawValue(m_recentWindow));
    // A timeline section carries its own window, and both the cache key and the load parameters
    // prefer that one. It has to follow before the load below, or the old window would be loaded
    // again.
    if (navSection().kind() == StudioNavSection::Kind::timeline) setNavSection(StudioNavSection::timeline(m_recentWindow));
    if (hasActiveQuery())
        runShownSearch();
    else
        loadRecent(false, true);
}

void SearchModel::setTimelineRecentScope(const TimelineRecentScope& value)
{
    // An unchanged scope ends here, so preview, scroll target and focus are not reset for nothing.
    if (store(m_timelineRecentScope, value, Field::timelineRecentScope)) handleTimelineScopeChange();
}

void SearchModel::storeHomeShowcaseMode(HomeShowcaseMode mode)
{
    // Writes the field alone. The shield rule and the related load belong to setHomeShowcaseMode,
    // which calls this.
    store(m_homeShowcaseMode, mode, Field::homeShowcaseMode);
}

// Sets the member directly and not through setRecentWindow, so restoring neither starts a load nor
// writes the setting back. Both a missing setting and a text that names no known window give the
// past 90 days.
bool SearchModel::restoreRecentWindow()
{
    const std::optional<QString> raw = m_defaults.text(recentTimelineFilterKey);
    m_recentWindow = raw ? StudioTimelineFilters::fromRaw(*raw).value_or(StudioTimelineFilter::past90Days)
                         : StudioTimelineFilter::past90Days;
    return true;
}

// ---- feed cache ----

std::optional<QSet<FileKind>> SearchModel::feedKinds() const
{
    // The active kind wins over the filter. No value means no restriction by kind.
    const std::optional<ResultGroupKind> group = activeKind() ? activeKind() : filter();
    if (!group) return std::nullopt;
    return ResultGroupKinds::kinds(*group);
}

// Whatever changes the content of a feed has to be part of this key. It finds cached feeds, and
// completeFeed builds it again to see whether an answer still fits, so a filter left out here
// would let an old list appear under new settings. The tag is covered by the section.
FeedCacheKey SearchModel::feedCacheKey(const StudioNavSection& section) const
{
    FeedCacheKey key;
    key.section = section;
    if (const auto path = section.folderPath())
        key.effectiveFolder = *path;
    else if (section.kind() == StudioNavSection::Kind::applications)
        key.effectiveFolder = StudioNavigationRules::applicationsFolder;
    else
        key.effectiveFolder = effectiveSearchFolder();
    // A library section with a kind of its own is keyed by that kind, the other sections by the
    // kind filter.
    std::optional<QSet<FileKind>> kinds;
    if (section.kind() == StudioNavSection::Kind::library && section.libraryKind())
        kinds = ResultGroupKinds::kinds(*section.libraryKind());
    else
        kinds = feedKinds();
    if (kinds) {
        // A set has no fixed order. Without the sort the same two kinds could give two different
        // keys, and the cached feed would be missed.
        for (FileKind kind : *kinds) key.kindsRaw.append(toText(kind));
        key.kindsRaw.sort();
    }
    key.activeDate = activeDate();
    key.activeSize = activeSize();
    // The plain library section is keyed with the whole timeline because its feed is fetched
    // without a start date. Changing the recent window therefore leaves its cached feed usable.
    if (const auto window = section.timelineWindow())
        key.recentWindow = *window;
    else if (section == StudioNavSection::library())
        key.recentWindow = StudioTimelineFilter::all;
    else
        key.recentWindow = m_recentWindow;
    // Cached hits are already filtered by the shield, so a list stored with the shield off must
    // not be found while it is on.
    key.isPrivacyShieldActive = PrivacyShieldStore::shared().isActive();
    return key;
}

std::optional<FeedCacheEntry> SearchModel::cachedFeedEntry(const FeedCacheKey& key)
{
    return m_feedCache.entry(key);
}

void SearchModel::storeFeedCacheEntry(const FeedCacheEntry& entry, const FeedCacheKey& key)
{
    m_feedCache.store(entry, key);
}

void SearchModel::clearFeedCache()
{
    m_feedCache.clear();
}

void SearchModel::resetHomeRelatedAnchor()
{
    // Without the key, loadHomeRelatedIfNeeded no longer takes the shown rows as current, and its
    // next call builds them again even for the same candidates.
    homeRelatedAnchorKey.reset();
}

// ---- derived rows and the timeline scope ----

std::vector<ResultRow> SearchModel::recentRows() const
{
    // Filters the loaded rows in memory and leaves the full list untouched. An empty set of kinds
    // counts as no filter, not as a filter that lets nothing through.
    const std::optional<QSet<FileKind>> kinds = feedKinds();
    if (!kinds || kinds->isEmpty()) return m_allRecentRows;
    std::vector<ResultRow> rows;
    for (const ResultRow& row : m_allRecentRows)
        if (kinds->contains(row.kind)) rows.push_back(row);
    return rows;
}

void SearchModel::handleTimelineScopeChange()
{
    setPreviewOverride(std::nullopt);
    setNavigated(false);
    setScrollTargetID(std::nullopt);
    // The opened list is read from its store at once, without an engine call, so the focus can go
    // straight to its first row; an empty list clears the focus.
    if (m_timelineRecentScope == TimelineRecentScope::opened) {
        const std::vector<ResultRow> rows =
            RecentlyOpenedStore::shared().visibleRows(PrivacyShieldStore::shared().isActive());
        setAllRecentRows(rows);
        focusByItself(rows.empty() ? std::nullopt : std::optional<QString>(rows.front().id));
    } else {
        if (const auto entry = cachedFeedEntry(feedCacheKey(navSection())))
            setRecentHits(entry->hits);
        else
            loadRecent(false, false);
        const std::vector<ResultRow> rows = recentRows();
        focusByItself(rows.empty() ? std::nullopt : std::optional<QString>(rows.front().id));
    }
}

// ---- loading ----

SearchModel::FeedParameters SearchModel::feedParameters() const
{
    FeedParameters parameters;
    const StudioNavSection& section = navSection();
    // Has to choose the folder in the same order as feedCacheKey: the section's own, the
    // applications folder, then the search scope. If the two differed, the files of one folder
    // would be cached under the key of another.
    if (const auto path = section.folderPath())
        parameters.folder = *path;
    else if (section.kind() == StudioNavSection::Kind::applications)
        parameters.folder = StudioNavigationRules::applicationsFolder;
    else
        parameters.folder = effectiveSearchFolder();
    parameters.kinds = feedKinds();
    // The clock counts seconds and Qt wants milliseconds: 1.5 becomes 1500. The start date below
    // goes back to seconds.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(m_clock.wallTime() * 1000));
    // A chosen date filter replaces the timeline's window and is not combined with it. The window
    // is looked at only when the filter is set to any time.
    if (activeDate() != SearchDateFilter::anytime)
        parameters.since = SearchDateFilters::sinceTimestamp(activeDate(), now);
    else if (const auto window = section.timelineWindow())
        if (const auto since = StudioTimelineFilters::sinceDate(*window, now))
            parameters.since = since->toMSecsSinceEpoch() / 1000.0;
    parameters.minSize = SearchSizeFilters::minimumBytes(activeSize());
    parameters.maxSize = SearchSizeFilters::maximumBytes(activeSize());
    parameters.tag = section.tagName();
    return parameters;
}

// A refresh leaves the selection alone while its row is still listed. Otherwise the first row gets
// the focus, or nothing when the list is empty.
void SearchModel::keepOrFirstFocus(const std::vector<ResultRow>& rows)
{
    if (selection() && containsID(rows, *selection())) return;
    focusByItself(rows.empty() ? std::nullopt : std::optional<QString>(rows.front().id));
}

// A silent load leaves the error, nearest folder and limit notes standing until the answer
// arrives. A forced one skips the cache, and for sections other than home it also writes the
// answer when it equals what is shown.
void SearchModel::loadRecent(bool silent, bool forceRefresh)
{
    // Two signals are needed: the task flag is read by the steps on the main thread, while the
    // stop source reaches into a folder listing that is already running on the pool.
    if (m_recentTask) m_recentTask->cancel();
    if (m_recentStop) m_recentStop->request_stop();
    if (m_recentLoadingDelayTask) {
        m_recentLoadingDelayTask->cancel();
        m_recentLoadingDelayTask.reset();
    }
    // Raised before any early return, so a load that ends at once, through typed text or a cached
    // feed, still makes older answers stale.
    const std::int64_t generationNow = ++recentGeneration;

    // Typed text puts search results in place of the feed. The flags are cleared here because the
    // load that raised them is now outdated and will leave them alone.
    if (!trimmedQuery(query()).isEmpty()) {
        setIsRecentFetching(false);
        setIsRecentLoading(false);
        return;
    }

    const FeedCacheKey key = feedCacheKey(navSection());
    if (!forceRefresh) {
        const std::optional<FeedCacheEntry> entry = cachedFeedEntry(key);
        // A cached feed counts only when it has hits or an error to show. An empty one is loaded
        // again, as files may have been added since.
        if (entry && (!entry->hits.empty() || entry->folderReadError)) {
            showCachedFeed(*entry);
            setIsRecentFetching(false);
            setIsRecentLoading(false);
            keepOrFirstFocus(currentRows());
            return;
        }
    }

    // Section and key are copied as they are now, so that completeFeed can compare them with those
    // in force when the answer comes.
    FeedLoad load;
    load.generation = generationNow;
    load.section = navSection();
    load.key = key;
    load.silent = silent;
    load.forceRefresh = forceRefresh;
    load.task = std::make_shared<PanelTask>();
    m_recentTask = load.task;
    // Each load that gets this far needs its own source, since a stop request cannot be taken
    // back.
    m_recentStop = std::make_shared<std::stop_source>();

    const StudioNavSection& section = navSection();
    if (section == StudioNavSection::library()) {
        load.home = true;
        if (!silent) {
            setFolderReadError(std::nullopt);
            setNearestExistingFolder(std::nullopt);
            setTagSearchWasLimited(false);
            // Home counts as fetching only when it has no hits to show; otherwise they stay up and
            // no indicator is started.
            setIsRecentFetching(m_recentHits.empty());
            setIsRecentLoading(false);
            if (m_isRecentFetching) startLoadingIndicator(generationNow);
        }
        startHomeFeed(load);
        return;
    }

    // The opened files are complete as soon as they are read, both in their own section and in the
    // timeline's opened scope. No answer follows through completeFeed, so the flags are cleared
    // and the focus is set right here.
    const bool opened = section.kind() == StudioNavSection::Kind::recent ||
                        (section.kind() == StudioNavSection::Kind::timeline &&
                         m_timelineRecentScope == TimelineRecentScope::opened);
    if (opened) {
        if (!silent) {
            setFolderReadError(std::nullopt);
            setNearestExistingFolder(std::nullopt);
            setTagSearchWasLimited(false);
        }
        setIsRecentFetching(false);
        setIsRecentLoading(false);
        const std::vector<ResultRow> rows =
            RecentlyOpenedStore::shared().visibleRows(PrivacyShieldStore::shared().isActive());
        setAllRecentRows(rows);
        keepOrFirstFocus(rows);
        return;
    }

    const FeedParameters parameters = feedParameters();
    // Rows on screen stay until the answer replaces them, without an indicator. Only an empty list
    // announces that it is loading.
    if (!recentRows().empty()) {
        setIsRecentFetching(false);
        setIsRecentLoading(false);
    } else {
        if (!silent) {
            setFolderReadError(std::nullopt);
            setNearestExistingFolder(std::nullopt);
            setTagSearchWasLimited(false);
        }
        setIsRecentFetching(true);
        setIsRecentLoading(false);
        startLoadingIndicator(generationNow);
    }
    startSectionFeed(load, parameters);
}

// Restores everything completeFeed stored with the hits, so that an error or limit note of the
// section left behind does not stay above these rows.
void SearchModel::showCachedFeed(const FeedCacheEntry& entry)
{
    m_listedFolder = entry.listedFolder;
    setRecentHits(entry.hits);
    setFolderReadError(entry.folderReadError);
    setNearestExistingFolder(entry.nearestExistingFolder);
    setTagSearchWasLimited(entry.tagSearchWasLimited);
}

void SearchModel::startLoadingIndicator(std::int64_t generationNow)
{
    auto task = std::make_shared<PanelTask>();
    m_recentLoadingDelayTask = task;
    QPointer<SearchModel> self(this);
    // The indicator appears only if this load is still the newest and still fetching once the
    // delay is over, so a quick answer does not make it flash. The task is kept in a member so
    // that the next load or the finished feed can cancel it.
    m_clock.after(recentLoadingDelay, task, [self, task, generationNow] {
        if (!self || task->isCancelled() || self->recentGeneration != generationNow) return;
        if (self->isRecentFetching()) self->setIsRecentLoading(true);
    });
}

void SearchModel::startHomeFeed(const FeedLoad& load)
{
    QPointer<SearchModel> self(this);
    // The four empty values stand for kinds, start date, smallest and largest size: the home feed
    // ignores the filters.
    m_engine.recentFilesPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, homeFeedLimit, 0,
                             [self, load](std::vector<SearchHit> hits) {
                                 if (self) self->completeFeed(load, FeedOutcome{std::move(hits), std::nullopt, false});
                             });
}

// The folder is tested before the tag because a folder listing filters by tag itself. Only a tag
// without a folder has to walk the index pages.
void SearchModel::startSectionFeed(const FeedLoad& load, const FeedParameters& parameters)
{
    if (parameters.folder) {
        startFolderListing(load, parameters);
        return;
    }
    if (parameters.tag) {
        auto scan = std::make_shared<TagScan>();
        scan->tag = *parameters.tag;
        scan->parameters = parameters;
        // No system-wide tag search exists here: the index pages are the
        // only source, starting with the first page of 150.
        continueTagScan(load, scan);
        return;
    }
    // A section without a window of its own gets 200 hits, the whole timeline 1000 and a bounded
    // window 500.
    int limit = sectionFeedLimit;
    if (const auto window = load.section.timelineWindow())
        limit = *window == StudioTimelineFilter::all ? wholeTimelineLimit : timelineWindowLimit;
    QPointer<SearchModel> self(this);
    m_engine.recentFilesPage(parameters.kinds, parameters.since, parameters.minSize, parameters.maxSize, limit, 0,
                             [self, load](std::vector<SearchHit> hits) {
                                 if (self) self->completeFeed(load, FeedOutcome{std::move(hits), std::nullopt, false});
                             });
}

void SearchModel::startFolderListing(const FeedLoad& load, const FeedParameters& parameters)
{
    // Taken here on the main thread, because the next load puts another source into the member.
    // The pool works with this token and with copies of folder and filters.
    const std::stop_token stop = m_recentStop->get_token();
    const QString folder = *parameters.folder;
    FolderListingFilters filters{parameters.kinds, parameters.since, parameters.minSize, parameters.maxSize,
                                 parameters.tag};
    offMainThread<FeedOutcome>(
        this,
        [folder, filters, stop] {
            FeedOutcome outcome;
            const bool applications = folder == StudioNavigationRules::applicationsFolder;
            // The applications folder skips this test, so a failure to list it is reported as no
            // access and not as a missing folder.
            if (!applications && !FileSystem::exists(folder)) {
                outcome.error = folderMissingPrefix + folder + folderMissingSuffix;
                outcome.nearestExistingFolder = nearestFolderAbove(folder);
                return outcome;
            }
            // Device and inode record which folder was really read, since another one may later
            // stand at the same path. If they cannot be read, the listing is still tried and the
            // outcome names no listed folder.
            if (const std::optional<FileInfo> info = FileSystem::info(folder))
                outcome.listedFolder = ListedFolder{QDir::cleanPath(folder), info->device, info->inode};
            try {
                outcome.hits = FolderEnumerator::list(folder, filters, stop).hits;
            } catch (const FolderListingError& error) {
                // Gone between the two looks: a missing folder, said as one,
                // not a question of permissions.
                if (!applications && !FileSystem::exists(folder)) {
                    outcome.error = folderMissingPrefix + folder + folderMissingSuffix;
                    outcome.nearestExistingFolder = nearestFolderAbove(folder);
                } else {
                    outcome.error = cannotAccessPrefix + error.message();
                }
            }
            return outcome;
        },
        [load](SearchModel& model, FeedOutcome outcome) { model.completeFeed(load, std::move(outcome)); });
}

// Handles one page per call: the engine delivers it, the pool tests the tags, the main thread
// merges the hits and calls this again if more is needed. The shared scan is touched on the main
// thread only, so it needs no lock.
void SearchModel::continueTagScan(const FeedLoad& load, std::shared_ptr<TagScan> scan)
{
    // A cancelled scan still ends in completeFeed. The empty outcome is dropped there because of
    // the cancelled task, and the loading flags are lowered if no newer load has taken over.
    if (load.task->isCancelled()) {
        completeFeed(load, FeedOutcome{});
        return;
    }
    const bool firstPage = scan->offset == 0;
    const int limit = firstPage ? tagFirstPage : tagDeepPage;
    QPointer<SearchModel> self(this);
    const FeedParameters& p = scan->parameters;
    m_engine.recentFilesPage(p.kinds, p.since, p.minSize, p.maxSize, limit, scan->offset, [self, load, scan, firstPage,
                                                                                            limit](std::vector<SearchHit> page) {
        if (!self) return;
        if (load.task->isCancelled()) {
            self->completeFeed(load, FeedOutcome{});
            return;
        }
        // Reading each file's tags touches the disk: off the main thread.
        const QSet<QString> seen = scan->seen;
        // The pool gets copies of the tag and of the paths seen, never the scan itself.
        const QString tag = scan->tag;
        offMainThread<std::vector<SearchHit>>(
            self,
            [page, seen, tag] {
                std::vector<SearchHit> tagged;
                QSet<QString> taken = seen;
                for (const SearchHit& hit : page) {
                    // The set is asked first, so a path already taken costs no disk access.
                    if (taken.contains(hit.path) || !FinderTag::hasTag(tag, hit.path)) continue;
                    taken.insert(hit.path);
                    tagged.push_back(hit);
                }
                return tagged;
            },
            [load, scan, firstPage, limit, pageSize = int(page.size())](SearchModel& model,
                                                                          std::vector<SearchHit> tagged) {
                for (SearchHit& hit : tagged) {
                    scan->seen.insert(hit.path);
                    scan->hits.push_back(std::move(hit));
                }
                // Whether the index is at its end shows in the size of the raw page, not in the
                // number of tagged files: 180 entries for a request of 250 end the scan, even if
                // only three carry the tag.
                bool done = false;
                if (firstPage) {
                    // The deep scan runs only when the first page found nothing.
                    scan->offset = tagFirstPage;
                    // The offset moves to 150 even after a shorter first page. With 40 entries and
                    // no match, one more request at 150 comes back short and ends the scan.
                    done = !scan->hits.empty();
                } else if (pageSize < limit) {
                    done = true;  // the end of the index
                } else {
                    scan->offset += pageSize;
                    // Both bounds are tested only after a full page, when more entries may follow.
                    // That is why each of them marks the result as limited, while a short page
                    // does not.
                    if (scan->offset > tagDeepScanEnd) {
                        scan->limited = true;
                        done = true;
                    } else if (int(scan->hits.size()) >= tagEnoughHits) {
                        scan->limited = true;
                        done = true;
                    }
                }
                if (!done) {
                    model.continueTagScan(load, scan);
                    return;
                }
                // Sorted once at the end, over the hits of all pages together.
                FolderEnumerator::sortNewestFirst(scan->hits);
                model.completeFeed(load, FeedOutcome{scan->hits, std::nullopt, scan->limited});
            });
    });
}

void SearchModel::completeFeed(const FeedLoad& load, FeedOutcome outcome)
{
    // The key is compared as well as the generation because a filter or the shield can change
    // without a new load having begun. A home answer is still accepted after text was typed; that
    // of another section is not.
    const bool drop = load.task->isCancelled() || recentGeneration != load.generation ||
                      (!load.home && !trimmedQuery(query()).isEmpty()) || navSection() != load.section ||
                      feedCacheKey(navSection()) != load.key;
    if (!drop) {
        // Filtered before it is stored, so the cache holds only what may be shown under the shield
        // state in its key.
        std::vector<SearchHit> hits = visibleHits(outcome.hits);
        // An empty answer from an index that is not open yet is not the feed.
        if (!hits.empty() || outcome.error || m_engine.isSearcherReady())
            storeFeedCacheEntry(FeedCacheEntry{hits, outcome.error, outcome.limited, outcome.nearestExistingFolder,
                                               outcome.listedFolder},
                                load.key);
        // The folder on screen is the one this answer read (none for a feed
        // that lists no folder), also when the rows are the same as before.
        m_listedFolder = outcome.listedFolder;

        if (load.home) {
            // A silent refresh of home that brings the same hits leaves the rows untouched.
            if (!(load.silent && hitsMatch(m_recentHits, hits))) setRecentHits(renamedFeedHits(hits));
        } else {
            // Equal hits are not enough: an empty folder and an unreadable one both have none and
            // differ only in the error. A forced load counts as different in any case.
            const bool same = !load.forceRefresh && hitsMatch(m_recentHits, hits) &&
                              m_folderReadError == outcome.error &&
                              m_nearestExistingFolder == outcome.nearestExistingFolder &&
                              m_tagSearchWasLimited == outcome.limited;
            if (!same) {
                setRecentHits(renamedFeedHits(hits));
                setFolderReadError(outcome.error);
                setNearestExistingFolder(outcome.nearestExistingFolder);
                setTagSearchWasLimited(outcome.limited);
            }
        }

        // Read after the hits were set, since the focus has to be chosen among the new rows.
        const std::vector<ResultRow> rows = currentRows();
        if (!load.home && load.section.kind() == StudioNavSection::Kind::timeline) {
            keepOrFirstFocus(rows);
        } else if (selection() && containsID(rows, *selection())) {
            // The focused row is still there and keeps the focus. It is also entered as the
            // selection when nothing is selected, but not by a silent or a home load.
            if (!load.home && !load.silent && selectedIDs().isEmpty()) setSelectedIDs({*selection()});
        } else {
            // Coming back to a feed restores the row last selected under the same key. If that row
            // is gone the first one is taken, and an empty feed clears the focus.
            std::optional<QString> focus;
            const auto remembered = lastSelectionBySection.find(load.key);
            if (remembered != lastSelectionBySection.end() && containsID(rows, remembered->second))
                focus = remembered->second;
            else if (!rows.empty())
                focus = rows.front().id;
            focusByItself(focus);
        }
    }
    // Stands outside the drop test on purpose: a dropped answer of the newest load must still end
    // the loading state, or it would stay up. An older load leaves the flags to its successor.
    if (recentGeneration == load.generation) {
        if (m_recentLoadingDelayTask) {
            m_recentLoadingDelayTask->cancel();
            m_recentLoadingDelayTask.reset();
        }
        setIsRecentFetching(false);
        setIsRecentLoading(false);
    }
}

// Lists on the calling thread and blocks it until done. A FolderListingError is not caught here
// and reaches the caller.
std::vector<SearchHit> SearchModel::enumerateFolder(const QString& folder, const std::optional<QSet<FileKind>>& kinds,
                                                    std::optional<double> since, std::optional<std::int64_t> minSize,
                                                    std::optional<std::int64_t> maxSize,
                                                    const std::optional<QString>& tag, std::stop_token stop)
{
    return FolderEnumerator::list(folder, FolderListingFilters{kinds, since, minSize, maxSize, tag}, stop).hits;
}

// ---- renames ----

// Renames of the last moments follow into the feed through the rename
// tracking of the privacy and renames code, which rewrites rows.
std::vector<ResultRow> SearchModel::renamedFeedRows(const std::vector<ResultRow>& rows) const
{
    // The rename code works on a whole result set, so the rows are wrapped as its ranked list and
    // taken out again.
    ResultSet set;
    set.ranked = rows;
    return applyingRecentRenames(set).ranked;
}

// Hits are rewritten through their rows, one to one, keeping every field of
// the hit but the path.
std::vector<SearchHit> SearchModel::renamedFeedHits(const std::vector<SearchHit>& hits) const
{
    const std::vector<ResultRow> renamed = renamedFeedRows(rowsOf(hits));
    // Pairing by index holds only while both lists have the same length. Otherwise the hits are
    // returned as they came.
    if (renamed.size() != hits.size()) return hits;
    std::vector<SearchHit> result = hits;
    for (std::size_t i = 0; i < result.size(); ++i) result[i].path = renamed[i].url;
    return result;
}

// ---- home section ----

void SearchModel::setHomeShowcaseMode(HomeShowcaseMode mode, std::int64_t searchableCount)
{
    // While the shield is active, recently added is the only mode that can be stored. Asking for
    // another one falls back to it and starts no related search.
    if (PrivacyShieldStore::shared().isActive() && mode != HomeShowcaseMode::recentlyAdded) {
        storeHomeShowcaseMode(HomeShowcaseMode::recentlyAdded);
        return;
    }
    storeHomeShowcaseMode(mode);
    if (mode == HomeShowcaseMode::related) loadHomeRelatedIfNeeded(searchableCount);
}

void SearchModel::loadHomeRelatedIfNeeded(std::int64_t searchableCount)
{
    if (PrivacyShieldStore::shared().isActive()) {
        setHomeRelatedRows({});
        setHomeRelatedAnchor(std::nullopt);
        return;
    }
    // These rows already follow the kind filter, so the related files start from what the user
    // sees.
    const std::vector<ResultRow> recent = recentRows();
    std::vector<ResultRow> candidates;
    // Folders use up a place and are not replaced: two folders among the first five rows leave
    // three candidates, and the sixth row is not tried.
    for (std::size_t i = 0; i < std::min(relatedCandidates, recent.size()); ++i)
        if (!recent[i].isFolder) candidates.push_back(recent[i]);
    if (candidates.empty()) {
        setHomeRelatedRows({});
        setHomeRelatedAnchor(std::nullopt);
        setIsHomeRelatedLoading(false);
        return;
    }
    // The key is the candidates' paths in order and then the count, such as /a.png|/b.png|1200. A
    // new recent file or a changed count therefore leads to a new build.
    QStringList parts;
    for (const ResultRow& candidate : candidates) parts.append(candidate.url);
    parts.append(QString::number(searchableCount));
    const QString key = parts.join(QLatin1Char('|'));
    // The key is written only when a build publishes, so one that was cancelled is not mistaken
    // for a finished one.
    if (homeRelatedAnchorKey == key) return;

    if (m_homeShowcaseTask) m_homeShowcaseTask->cancel();
    setIsHomeRelatedLoading(true);
    auto task = std::make_shared<PanelTask>();
    m_homeShowcaseTask = task;
    runRelatedBuild(task, std::move(candidates), key, 0);
}

// Asks the engine about one candidate at a time and goes on to the next only when the answer
// leaves no rows. The first candidate with related files becomes the anchor.
void SearchModel::runRelatedBuild(std::shared_ptr<PanelTask> task, std::vector<ResultRow> candidates, QString key,
                                  std::size_t index)
{
    if (task->isCancelled()) return;
    // No candidate had related files. The empty result is published with its key, so the same
    // unsuccessful requests are not repeated on every call.
    if (index >= candidates.size()) {
        publishRelated(std::nullopt, {}, key);
        return;
    }
    SimilarSearchRequest request;
    request.segmentID = 0;
    request.path = candidates[index].url;
    request.kinds = std::nullopt;
    request.isCode = false;
    request.limit = relatedLimit;
    request.zGate = relatedZGate;
    request.allowOnDemandEmbed = false;
    QPointer<SearchModel> self(this);
    m_engine.findSimilar(request, QueryFilters(), ResultTicket(),
                         [self, task, candidates, key, index](std::vector<SearchHit> hits) {
                             if (!self || task->isCancelled()) return;
                             const ResultRow& candidate = candidates[index];
                             std::vector<ResultRow> rows;
                             for (const SearchHit& hit : visibleHits(hits)) {
                                 if (hit.path == candidate.url) continue;
                                 // Tested after the file itself was skipped. If it was not among
                                 // the 13 hits, the thirteenth is dropped here.
                                 if (rows.size() == relatedRows) break;
                                 rows.emplace_back(hit, QStringList());
                             }
                             if (rows.empty()) {
                                 self->runRelatedBuild(task, candidates, key, index + 1);
                                 return;
                             }
                             self->publishRelated(candidate, std::move(rows), key);
                         });
}

// Each build that is not cancelled ends here, with or without an anchor. Recording the key is what
// lets the next call with the same candidates return early.
void SearchModel::publishRelated(const std::optional<ResultRow>& anchor, std::vector<ResultRow> rows,
                                 const QString& key)
{
    setHomeRelatedAnchor(anchor);
    setHomeRelatedRows(renamedFeedRows(rows));
    homeRelatedAnchorKey = key;
    setIsHomeRelatedLoading(false);
}
