// What the search panel does for its whole life, open or hidden: the
// just-landed list of the newest indexed files, and its answers to renames and
// moves, tag changes and requests to search by a staged picture, which reach
// it through the default notification centre. Main thread; notifications
// posted on other threads hop to it.
#include "panel/SearchPanelController.h"

#include "index/IndexStore.h"
#include "prefs/CoreNotifications.h"
#include "previews/QuickLookCoordinator.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/StudioNotifications.h"
#include "tags/FinderTag.h"

#include <QPointer>
#include <QThread>

namespace {
constexpr int landedLimit = 10;
// A day in seconds, taken off the wall clock to get the oldest time accepted: at 1,000,000 the
// cut-off is 913,600.
constexpr double landedWindowSeconds = 86'400;
using StudioNotifications::fileWasRenamed;
const QString& searchStagedImageName = StudioNotifications::searchStagedImage;
const QString& toggleQuickLookName = StudioNotifications::toggleQuickLook;
} // namespace

// True only when nothing is being searched for and there is something to jump to. A query of
// blanks counts as empty.
bool SearchPanelController::showsZeroQueryQuickJump() const
{
    if (isSlashCommandActive() || !m_query.trimmed().isEmpty()) return false;
    // The state is tested as well as the thumbnail, because a picture that is preparing or has
    // failed may have no thumbnail and still occupies the query.
    if (!m_queryImageThumbnail.isNull() || m_imageQueryState != ImageQueryState::idle) return false;
    const QStringList roots = m_host.roots();
    if (roots.isEmpty()) return false;
    // One reachable root is enough, and so is one searchable file when no root is reachable. With
    // 2 roots, both unavailable, and 0 files, 2 < 2 and 0 > 0 both fail and the answer is false;
    // with 1 unavailable, 1 < 2 makes it true.
    return m_host.unavailableRootCount() < roots.size() || m_host.searchableFiles() > 0;
}

// The landed rows give way to search results: one ranked or weaker row hides them.
bool SearchPanelController::showsJustLandedList() const
{
    return m_showsZeroQueryDrawer && !m_recentLandedRows.isEmpty() && m_results.ranked.empty() &&
           m_results.weaker.empty() && showsZeroQueryQuickJump();
}

// Asks the engine for the last day's files and, if there are none, asks again without a cut-off.
// The rows change only when an answer arrives, so the old list stays up until then.
void SearchPanelController::loadRecentLanded()
{
    auto alive = m_alive;
    // Shared by both requests. It checks the alive flag itself, since the second request hands it
    // to the engine directly as the callback.
    auto publish = [this, alive](const std::vector<SearchHit>& hits) {
        if (!*alive) return;
        const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        QList<ResultRow> rows;
        // Cloaked files are filtered here, before the rows are stored, so the list may hold fewer
        // than landedLimit entries.
        for (const SearchHit& hit : hits)
            if (!shield.isPathCloaked(hit.path)) rows.append(ResultRow(hit, {}));
        setRecentLandedRows(rows);
        // An empty drawer has nothing to select, so it closes. m_navigated goes with the selection
        // because commandDeleteTrashes and copyGoesToField read it as a row picked by hand.
        if (m_recentLandedRows.isEmpty() && m_showsZeroQueryDrawer) {
            setShowsZeroQueryDrawer(false);
            setSelection(std::nullopt);
            m_navigated = false;
        }
        resizeWindow(true);
    };
    m_engine.recentFiles(m_clock.wallTime() - landedWindowSeconds, landedLimit,
                         [this, alive, publish](std::vector<SearchHit> hits) {
                             if (!*alive) return;
                             // Nothing new today: the newest files whatever their age.
                             if (!hits.empty()) {
                                 publish(hits);
                                 return;
                             }
                             m_engine.recentFiles(std::nullopt, landedLimit, publish);
                         });
}

// Rewrites the paths the panel holds without searching again. remappedPath gives a value only for
// a path the rename affects; the others stay as they are. Lists are edited as copies and handed
// back through their setters.
void SearchPanelController::handleFileRenamed(const QString& from, const QString& to)
{
    auto remap = [&](const QString& path) { return IndexStore::remappedPath(path, from, to); };
    QList<ResultRow> landed = m_recentLandedRows;
    for (ResultRow& row : landed)
        if (auto moved = remap(row.url)) row = row.renaming(*moved);
    setRecentLandedRows(landed);

    ResultSet results = m_results;
    results.remapRenamedPath(from, to);
    setResults(results);

    // The selection is a row id, remapped as a path like the rows themselves, so it keeps pointing
    // at the same row after the rename.
    if (m_selection)
        if (auto moved = remap(*m_selection)) setSelection(*moved);
    if (m_smartRenameTarget)
        if (auto moved = remap(m_smartRenameTarget->url)) setSmartRenameTarget(m_smartRenameTarget->renaming(*moved));
    // Only the path changes. The generation stays the same, so a preparation under way can still
    // publish its vector.
    if (m_queryImageURL)
        if (auto moved = remap(*m_queryImageURL)) setQueryImageURL(*moved);
}

// A text query is run again. Without one, the landed rows are reloaded, but only if some were
// loaded before.
void SearchPanelController::tagsDidChange()
{
    if (!m_query.isEmpty())
        queryChanged(false);
    else if (!m_recentLandedRows.isEmpty())
        loadRecentLanded();
}

void SearchPanelController::searchStagedImage(const ResultRow& row)
{
    // The browsing window answers the same request itself.
    if (m_host.isSearchWindowVisible()) return;
    show(true);
    // Passing the path rather than an image lets the vector held by the index be tried first.
    setQueryImage(row.url);
}

const QString& SearchPanelController::toggleQuickLookNotification() { return toggleQuickLookName; }

// The key under which a poster puts the row id; the observer in registerObservers reads it through
// this same function.
const QString& SearchPanelController::toggleQuickLookRowKey()
{
    static const QString key = QStringLiteral("rowID");
    return key;
}

// Tries the most specific request first: the row id, then the path, then a plain toggle. An id
// that is no longer among the rows falls through to the path, and with an empty path to the
// toggle.
void SearchPanelController::handleToggleQuickLook(const QString& rowID, const QString& path)
{
    QuickLookCoordinator& coordinator = quickLook();
    if (!rowID.isEmpty()) {
        for (const ResultRow& row : rows()) {
            if (row.id != rowID) continue;
            // The row is selected and shown, even when the preview shows it already.
            setSelection(row.id);
            coordinator.setCurrent(row.url, row);
            coordinator.showPanel(row);
            return;
        }
    }
    if (!path.isEmpty()) {
        // No row goes with the path, so the file is previewed on its own and the panel's selection
        // stays where it is.
        coordinator.setCurrent(path, std::nullopt);
        coordinator.showPanel(std::nullopt);
        return;
    }
    toggleQuickLook();
}

// Call once, as each call adds another set of observers. Each handler copies what it needs out of
// the payload on the posting thread, and touches the panel's state only in the work it gives to
// onMain.
void SearchPanelController::registerObservers()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto onMain = [this](std::function<void()> work) {
        // The work captures a plain `this`, so it runs only while this pointer is still set, which
        // matters for a queued call that comes after the panel is gone.
        QPointer<SearchPanelController> self(this);
        auto run = [self, work] {
            if (self) work();
        };
        // On the panel's own thread the work runs at once, inside the handler; from another thread
        // it waits for the event loop.
        if (QThread::currentThread() == thread())
            run();
        else
            QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
    };
    m_observers.push_back(center.addObserver(searchStagedImageName, [this, onMain](const QString&, const NotificationCenter::Payload& payload) {
        // The staged row itself (the shelf's chips post it), or its path.
        const QVariant object = payload.value(CoreNotifications::objectKey);
        // The stored type must be exactly ResultRow; any other object is read as a path string,
        // and one that gives an empty string is ignored.
        if (object.metaType() == QMetaType::fromType<ResultRow>()) {
            const ResultRow row = object.value<ResultRow>();
            onMain([this, row] { searchStagedImage(row); });
            return;
        }
        const QString path = object.toString();
        if (path.isEmpty()) return;
        onMain([this, path] { searchStagedImage(ResultRow::fromFile(path, FileKind::image)); });
    }));
    m_observers.push_back(center.addObserver(fileWasRenamed, [onMain, this](const QString&, const NotificationCenter::Payload& payload) {
        const QString from = payload.value(StudioNotifications::oldURLKey).toString();
        const QString to = payload.value(StudioNotifications::newURLKey).toString();
        if (from.isEmpty() || to.isEmpty()) return;
        onMain([this, from, to] { handleFileRenamed(from, to); });
    }));
    m_observers.push_back(center.addObserver(QString::fromLatin1(FinderTag::tagsDidChangeNotification),
                                             [onMain, this](const QString&, const NotificationCenter::Payload&) {
                                                 onMain([this] { tagsDidChange(); });
                                             }));
    // A request to preview: a row of the panel (by its id under "rowID"),
    // a file (its path as the object), or neither (the preview toggles).
    m_observers.push_back(center.addObserver(toggleQuickLookName, [onMain, this](const QString&, const NotificationCenter::Payload& payload) {
        // Missing entries read as empty strings, so a notification with no payload ends in the
        // plain toggle.
        const QString rowID = payload.value(toggleQuickLookRowKey()).toString();
        const QString path = payload.value(CoreNotifications::objectKey).toString();
        onMain([this, rowID, path] { handleToggleQuickLook(rowID, path); });
    }));
    // A second source of renames, with its own keys, that shares the handler used for
    // fileWasRenamed.
    m_observers.push_back(center.addObserver(CoreNotifications::didMoveOrRenameFile, [onMain, this](const QString&, const NotificationCenter::Payload& payload) {
        const QString from = payload.value(CoreNotifications::oldPathKey).toString();
        const QString to = payload.value(CoreNotifications::newPathKey).toString();
        if (from.isEmpty() || to.isEmpty()) return;
        onMain([this, from, to] { handleFileRenamed(from, to); });
    }));
    // Files moved outside the application, once the index found them moved:
    // the rows on screen follow them as they follow the panel's own moves.
    m_observers.push_back(center.addObserver(CoreNotifications::filesMovedOutside, [onMain, this](const QString&, const NotificationCenter::Payload& payload) {
        const QStringList from = payload.value(CoreNotifications::oldPathKey).toStringList();
        const QStringList to = payload.value(CoreNotifications::newPathKey).toStringList();
        // The lists are paired by index, so with unequal lengths no pair can be relied on and the
        // whole notification is dropped.
        if (from.size() != to.size()) return;
        onMain([this, from, to] {
            // One piece of work applies the pairs in list order, each to the result of the one
            // before. A pair with an empty side is skipped and the rest still apply.
            for (qsizetype i = 0; i < from.size(); ++i)
                if (!from[i].isEmpty() && !to[i].isEmpty()) handleFileRenamed(from[i], to[i]);
        });
    }));
}
