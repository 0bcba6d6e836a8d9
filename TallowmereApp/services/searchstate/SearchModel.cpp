// Construction of the browsing window model, its view options and the outside
// events it follows (index updates, tag changes, the privacy shield).
#include "searchstate/SearchModel.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "files/FileOperationManager.h"
#include "files/PathKeepingStores.h"
#include "Platform/FileSystem.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/StudioNavigationRules.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

struct SearchModel::CoreState {
    std::vector<ObserverToken> observers;
    std::shared_ptr<PanelTask> indexRefreshTask;
};

namespace {
const QString viewModeKey = QStringLiteral("studioViewMode");
const QString debugViewModeKey = QStringLiteral("debugViewMode");
const QString groupModeKey = QStringLiteral("studioGroupMode");
const QString recentWindowKey = QStringLiteral("recentTimelineFilter");
const QString debugNavSectionKey = QStringLiteral("debugNavSection");
constexpr double defaultCardSize = 240;
constexpr double zoomStep = 20;
constexpr double refreshAfterFinishedSeconds = 0.3;
constexpr double refreshWhileIndexingSeconds = 1.5;

StudioViewMode viewModeFrom(const std::optional<QString>& debug, const std::optional<QString>& stored)
{
    if (debug) {
        const QString word = debug->toLower();
        if (word == QLatin1String("list")) return StudioViewMode::list;
        if (word == QLatin1String("columns")) return StudioViewMode::columns;
        if (word == QLatin1String("gallery")) return StudioViewMode::gallery;
        return StudioViewMode::grid;
    }
    if (stored == QLatin1String("list")) return StudioViewMode::list;
    if (stored == QLatin1String("columns")) return StudioViewMode::columns;
    if (stored == QLatin1String("gallery")) return StudioViewMode::gallery;
    return StudioViewMode::grid;
}

ItemGroupMode groupModeFrom(const std::optional<QString>& stored)
{
    if (!stored) return ItemGroupMode::dateModified;
    if (*stored == QLatin1String("none") || *stored == QLatin1String("None")) return ItemGroupMode::none;
    if (*stored == QLatin1String("date") || *stored == QLatin1String("Date")) return ItemGroupMode::dateModified;
    return fromText<ItemGroupMode>(*stored).value_or(ItemGroupMode::dateModified);
}

} // namespace

SearchModel::SearchModel(PanelEngine& engine, PanelClock& clock, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_defaults(defaults), m_core(std::make_shared<CoreState>())
{
    readViewOptions();
    loadRecent(false, false);
    observeNotifications();
}

SearchModel::~SearchModel()
{
    cancelIndexRefresh();
    cancelSearchTasks();
}

void SearchModel::readViewOptions()
{
    const double size = m_defaults.doubleValue(GeneralPreferences::gridCardSizeKey).value_or(0);
    m_gridCardSize = size >= minimumCardSize && size <= maximumCardSize ? size : defaultCardSize;
    m_gridImageAspectMode = GeneralPreferences::gridImageAspectMode();
    m_gridCardStyle = GeneralPreferences::gridCardStyle();
    m_viewMode = viewModeFrom(m_defaults.text(debugViewModeKey), m_defaults.text(viewModeKey));
    m_groupMode = groupModeFrom(m_defaults.text(groupModeKey));
    m_navSection = StudioNavigationRules::initialSection(m_defaults.text(debugNavSectionKey).value_or(QString()));
    if (const std::optional<QString> window = m_defaults.text(recentWindowKey))
        m_recentWindow = StudioTimelineFilters::fromRaw(*window).value_or(StudioTimelineFilter::past90Days);
}

void SearchModel::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QPointer<SearchModel> self(this);
    // Posts from other threads reach the model on its own thread.
    auto onMain = [self](std::function<void()> work) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(), [self, work] {
                if (self) work();
            },
            Qt::QueuedConnection);
    };
    m_core->observers.push_back(center.addObserver(
        CoreNotifications::privacyShieldDidChange, [onMain, self](const QString&, const NotificationCenter::Payload& payload) {
            const QVariant object = payload.value(CoreNotifications::objectKey);
            const bool isActive = object.typeId() == QMetaType::Bool ? object.toBool()
                                                                      : PrivacyShieldStore::shared().isActive();
            onMain([self, isActive] { self->applyPrivacyShieldEffects(isActive); });
        }));
    m_core->observers.push_back(center.addObserver(
        QString::fromLatin1(FinderTag::tagsDidChangeNotification),
        [onMain, self, pending = std::make_shared<std::atomic<bool>>(false)](const QString&,
                                                                             const NotificationCenter::Payload&) {
            auto react = [self] {
                self->clearFeedCache();
                self->resetHomeRelatedAnchor();
                self->refreshActiveResults();
            };
            // Delivered at once when posted on the model's thread. Posts from
            // a worker (tagging a drop of many files posts once per file)
            // wait for the model's thread as one reaction.
            if (self && QThread::currentThread() == self->thread()) {
                react();
            } else if (!pending->exchange(true)) {
                onMain([react, pending] {
                    pending->store(false);
                    react();
                });
            }
        }));
    // The application's own file operations: a folder feed on screen reads
    // its folder again at once (it lists the disk, so it need not wait for
    // the index), and every cached feed may hold the old entries.
    connect(&FileOperationManager::shared(), &FileOperationManager::foldersChanged, this,
            &SearchModel::foldersChanged);
    // The application's own moves and renames (a sheet, an undo, another
    // window): the rows on screen take the new paths at once, before the
    // index has read the change, so the next command finds the file.
    m_core->observers.push_back(center.addObserver(
        CoreNotifications::didMoveOrRenameFile, [onMain, self](const QString&, const NotificationCenter::Payload& payload) {
            const QString from = payload.value(CoreNotifications::oldPathKey).toString();
            const QString to = payload.value(CoreNotifications::newPathKey).toString();
            if (from.isEmpty() || to.isEmpty() || from == to) return;
            onMain([self, from, to] { self->followRowsOnScreen(from, to); });
        }));
    // Files moved outside the application change no count of the index, so
    // nothing else tells the window: the rows on screen take the new paths
    // as they do after the application's own moves, and the folders the
    // files left and reached are read again like the above.
    m_core->observers.push_back(center.addObserver(
        CoreNotifications::filesMovedOutside, [onMain, self](const QString&, const NotificationCenter::Payload& payload) {
            const QStringList from = payload.value(CoreNotifications::oldPathKey).toStringList();
            const QStringList to = payload.value(CoreNotifications::newPathKey).toStringList();
            if (from.size() != to.size()) return;
            onMain([self, from, to] {
                QStringList folders;
                for (qsizetype i = 0; i < from.size(); ++i) {
                    if (from[i].isEmpty() || to[i].isEmpty()) continue;
                    self->followRowsOnScreen(from[i], to[i]);
                    folders << from[i] << QFileInfo(from[i]).absolutePath() << to[i] << QFileInfo(to[i]).absolutePath();
                }
                self->foldersChanged(folders);
            });
        }));
    // Paths below the chosen folders changed before the index read them: a
    // folder on screen that went away is followed or said to be gone.
    m_core->observers.push_back(center.addObserver(
        CoreNotifications::watchedPathsChanged, [onMain, self](const QString&, const NotificationCenter::Payload& payload) {
            const QStringList paths = payload.value(CoreNotifications::objectKey).toStringList();
            if (!paths.isEmpty()) onMain([self, paths] { self->watchedPathsChanged(paths); });
        }));
}

void SearchModel::watchedPathsChanged(const QStringList& paths)
{
    const std::optional<QString> shown = currentBrowsingFolder();
    if (!shown || !m_query.trimmed().isEmpty()) return;
    const QString folder = QDir::cleanPath(*shown);
    if (*shown == StudioNavigationRules::applicationsFolder || FileSystem::exists(folder)) return;
    // Already said to be gone: later changes elsewhere leave the page as it is.
    if (folderReadError() && nearestExistingFolder()) return;
    // The folder itself or one above it moved: one of the changed paths,
    // with the rest of the shown folder's path below it, is the same folder.
    if (m_listedFolder && m_listedFolder->path == folder) {
        for (const QString& left : paths) {
            const QString gone = QDir::cleanPath(left);
            if (gone != folder && !folder.startsWith(gone + u'/')) continue;
            const QString below = folder.mid(gone.size());
            for (const QString& arrived : paths) {
                const QString now = QDir::cleanPath(arrived);
                if (now == gone) continue;
                const std::optional<FileInfo> info = FileSystem::info(now + below);
                if (!info || info->isFile || info->device != m_listedFolder->device || info->inode != m_listedFolder->inode ||
                    FileSystem::entryType(now + below) != FileSystem::EntryType::folder)
                    continue;
                // Followed as the index's moves are: the stores, then every
                // screen with the folder's pair.
                PathKeepingStores::followOutside({{gone, now}});
                return;
            }
        }
    }
    // Gone for good, or somewhere no changed path names: the listing says so.
    loadRecent(false, true);
}

void SearchModel::foldersChanged(const QStringList& folders)
{
    resetFeedsAfterFileChange();
    const std::optional<QString> shown = currentBrowsingFolder();
    if (!shown || !m_query.trimmed().isEmpty()) return;
    const QString folder = QDir::cleanPath(*shown);
    const bool affected = std::any_of(folders.begin(), folders.end(), [&](const QString& changed) {
        return changed == folder || changed.startsWith(folder + u'/');
    });
    if (affected) loadRecent(true, false);
}

void SearchModel::setCompareTarget(const std::optional<ComparePair>& value)
{
    m_compareTarget = value;
    Q_EMIT changed(Field::compareTarget);
}

void SearchModel::setGridCardSize(const double& value)
{
    store(m_gridCardSize, value, Field::gridCardSize);
    // Bounded only by the zoom steps and the read at creation.
    m_defaults.setDouble(GeneralPreferences::gridCardSizeKey, value);
}

void SearchModel::setGridImageAspectMode(const GridImageAspectMode& value)
{
    store(m_gridImageAspectMode, value, Field::gridImageAspectMode);
    GeneralPreferences::setGridImageAspectMode(value);
}

void SearchModel::setGridCardStyle(const GridCardStyle& value)
{
    store(m_gridCardStyle, value, Field::gridCardStyle);
    GeneralPreferences::setGridCardStyle(value);
}

void SearchModel::setViewMode(const StudioViewMode& value)
{
    store(m_viewMode, value, Field::viewMode);
    m_defaults.setText(viewModeKey, StudioViewModes::rawValue(value).toLower());
    if (value == StudioViewMode::list && m_columns != 1) setColumns(1);
}

void SearchModel::setGroupMode(const ItemGroupMode& value)
{
    store(m_groupMode, value, Field::groupMode);
    m_defaults.setText(groupModeKey, toText(value));
}

void SearchModel::zoomIn()
{
    setGridCardSize(std::min(m_gridCardSize + zoomStep, maximumCardSize));
}

void SearchModel::zoomOut()
{
    setGridCardSize(std::max(m_gridCardSize - zoomStep, minimumCardSize));
}

void SearchModel::cancelIndexRefresh()
{
    if (m_core->indexRefreshTask) m_core->indexRefreshTask->cancel();
    m_core->indexRefreshTask.reset();
}

void SearchModel::handleIndexUpdated(bool mainChanged, bool codeChanged, bool finished)
{
    // Feeds are not refreshed here; only a search on screen is.
    if (!hasActiveQuery()) return;
    if (!(isCode() ? codeChanged : mainChanged)) return;
    // A picture query being prepared (or failed) owns the results: its
    // search starts once the picture is ready, and a refresh asks nothing.
    if (m_imageQueryState != ImageQueryState::idle) return;
    const bool alreadyScheduled = m_core->indexRefreshTask != nullptr;
    cancelIndexRefresh();
    auto task = std::make_shared<PanelTask>();
    m_core->indexRefreshTask = task;
    QPointer<SearchModel> self(this);
    // A likeness search is asked again as one; a plain run would drop its
    // answer in flight and search the picture's vector (or an empty text).
    const double delay = finished ? refreshAfterFinishedSeconds : refreshWhileIndexingSeconds;
    m_clock.after(delay, task, [self, task] {
        if (!self || task->isCancelled()) return;
        self->m_core->indexRefreshTask.reset();
        if (self->hasActiveQuery()) self->refreshActiveResults();
    });
    // The answer on screen is not the last one until the refresh has come.
    // Said once per refresh: a later update only moves the pending one.
    if (!alreadyScheduled)
        writeSearchLog(QStringLiteral("window: the index changed; searching again in %1 ms").arg(int(delay * 1000)));
}

void SearchModel::refreshActiveResults()
{
    if (hasActiveQuery()) {
        runShownSearch();
        return;
    }
    loadRecent(false, true);
}
