// StudioMillerColumnView: see StudioMillerColumnView.h.
#include "studio/views/columns/StudioMillerColumnView.h"

#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "appcore/DebugLogSwitches.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "studio/views/columns/MillerColumn.h"
#include "studio/views/columns/MillerNavigationPath.h"
#include "searchstate/SearchModel.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioWindowContext.h"
#include "files/FileOperationManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QListView>
#include <QResizeEvent>
#include <QShowEvent>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {

// Every column gets this width whatever the view's size. layoutStrip truncates it to an int before
// placing the columns, so a fractional value would lose its fraction there.
constexpr double columnWidth = 250;

// The row of columns: lays nothing out itself, paints the hairlines.
class ColumnStrip : public QWidget {
public:
    using QWidget::QWidget;
    // In the strip's own coordinates. layoutStrip clears and refills the list on every pass, for
    // example 250 and 501 for two folder columns, and then asks for a repaint.
    std::vector<int> dividers;  // left edges of the one-pixel hairlines

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Tokens::tokenBg().current());
        const QColor line = SystemColors::separator().current();
        for (int x : dividers) painter.fillRect(QRect(x, 0, 1, height()), line);
    }
};

// Empty for "/" and for a path that ends in a slash, because QFileInfo takes the name from after
// the last slash. rootColumnTitle relies on this to recognise the top of the file system.
QString lastComponent(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A path from a notification value: a path text, a file URL text or a URL.
std::optional<QString> pathOf(const QVariant& value)
{
    QString text;
    if (value.metaType() == QMetaType::fromType<QUrl>()) {
        text = value.toUrl().toLocalFile();
    } else if (value.metaType() == QMetaType::fromType<QString>()) {
        text = value.toString();
        if (text.startsWith(QLatin1String("file:"))) text = QUrl(text).toLocalFile();
    }
    // Other value types, empty text and URLs that are not local files all end up here as empty
    // text, so the callers have one failure case to test.
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// performScroll asks for this at each scroll instead of keeping it, so a change of the reduced
// motion setting counts from the next scroll on.
MotionSpec viewAnimation()
{
    return PlatformFlags::shared().reduceMotion() ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                                  : StudioAnimation::spring(0.22, 1.0);
}

} // namespace

StudioMillerColumnView::StudioMillerColumnView(StudioWindowContext& context, QWidget* parent,
                                               MillerDirectoryColumn::Lister lister)
    : QWidget(parent), m_context(context), m_search(context.search), m_lister(std::move(lister)),
      m_scroll(new QScrollArea(this)), m_strip(new ColumnStrip), m_root(nullptr),
      m_searchableTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("studioMillerColumns"));
    m_scroll->setWidget(m_strip);
    // layoutStrip alone sizes the strip. A scroll area that resized its widget would compete with
    // the width and height set there.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The root column has to exist before the event filter goes in, because a viewport resize
    // leads to layoutStrip, which places the root column without a null check.
    m_root = makeColumn(0);
    // The columns are as high as the viewport, which the sideways scroll
    // bar shortens when it comes.
    m_scroll->viewport()->installEventFilter(this);
    m_searchable = context.model.status().searchable;
    // The clock must run before the status handler is connected, since that handler measures its
    // elapsed time to decide between reading at once and waiting.
    m_searchableApplied.start();
    m_searchableTimer->setSingleShot(true);
    connect(m_searchableTimer, &QTimer::timeout, this, [this] { searchableChanged(); });
    // The last values seen of the selection, the preview switch and the shield. The change
    // handlers compare against them to ignore announcements that change nothing, so they are
    // filled before observe() connects the handlers. No columns are synchronised here; showEvent
    // does that.
    m_selectedID = m_search.selectedRow() ? std::optional<QString>(m_search.selectedRow()->id) : std::nullopt;
    m_showsPreview = m_search.showsPreview();
    m_shieldActive = PrivacyShieldStore::shared().isActive();
    observe();
}

StudioMillerColumnView::~StudioMillerColumnView()
{
    for (ObserverToken& token : m_tokens) token.reset();
}

// ---- rules ----

std::vector<ResultRow> StudioMillerColumnView::rootRows(const SearchModel& search)
{
    // Recent rows stand in both when no results exist and when results exist but no text, image or
    // similarity search is behind them.
    if (!search.hasResults()) return search.sortedRecentRows();
    if (search.query().isEmpty() && !search.queryImageVector() && !search.queryImageThumbnail() &&
        !search.isSimilaritySearch())
        return search.sortedRecentRows();
    // The two groups are ordered separately and then joined, so a weaker match stays below every
    // ranked one whatever the sort order. Sorting the joined list instead would mix them.
    std::vector<ResultRow> rows = search.displayOrder(search.results().ranked);
    if (search.showWeaker()) {
        std::vector<ResultRow> weaker = search.displayOrder(search.results().weaker);
        rows.insert(rows.end(), weaker.begin(), weaker.end());
    }
    return rows;
}

// The first case that applies wins: the base folder, a search, the section's folder, the section's
// kind, then the general title. The base folder comes first because refresh then fills the root
// column from that folder's listing and not from the window's rows.
QString StudioMillerColumnView::rootColumnTitle(const SearchModel& search,
                                                const std::optional<QString>& baseRootFolder)
{
    const auto say = [](const char* key) { return StringTable::localized(QString::fromUtf8(key)); };
    if (baseRootFolder) {
        const QString name = lastComponent(*baseRootFolder);
        // The name is empty for "/", which has no last component, so the column gets a fixed title
        // in place of a blank one.
        return name.isEmpty() ? say("Macintosh HD") : name;
    }
    if (search.hasResults() &&
        (!search.query().isEmpty() || search.queryImageVector() || search.queryImageThumbnail()))
        return search.queryImageThumbnail() ? say("Similar Items") : say("Search Results");
    const StudioNavSection& section = search.navSection();
    if (const std::optional<QString> folder = section.folderPath()) return lastComponent(*folder);
    if (section.kind() == StudioNavSection::Kind::library) {
        if (const std::optional<ResultGroupKind> kind = section.libraryKind()) return StudioHeaderRules::kindTitle(*kind);
    }
    return say("Files");
}

// The root column and each folder column take their width, with a hairline between neighbours and
// one more before the inspector. With two folders the columns take 750 plus two hairlines, and the
// inspector gets the rest less its own hairline. When too little is left it keeps its minimum,
// which is itself capped at the view's width, and the strip then scrolls.
double StudioMillerColumnView::inspectorWidth(double viewWidth, int folders)
{
    const double taken = (folders + 1) * columnWidth + folders * dividerWidth;
    return std::max(viewWidth - taken - dividerWidth, std::min(minimumInspectorWidth, viewWidth));
}

// One number for the loaders that moves when either part moves. With 400 searchable items applied
// and two manual refreshes it adds 402 to the picture, and a third refresh makes it 403. The count
// is the throttled copy in m_searchable, not the live one, so indexing does not change the
// revision at every step.
qint64 StudioMillerColumnView::folderRevision() const
{
    return m_searchable + m_state.directoryRevision;
}

// ---- watching the window ----

void StudioMillerColumnView::observe()
{
    connect(&m_search, &SearchModel::changed, this, [this](SearchModel::Field field) { onModelChanged(int(field)); });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this, [this] {
        const bool active = PrivacyShieldStore::shared().isActive();
        if (active == m_shieldActive) return;
        // Recorded even off screen, so that a later announcement is compared with the true last
        // state. The work can be left out there because showEvent synchronises the path anyway.
        m_shieldActive = active;
        if (!m_onScreen) return;
        syncNavigationPath();
        scheduleRefresh();
    });
    connect(&m_context.model, &AppModel::statusChanged, this, [this] {
        // A running timer needs no restart: when it fires, searchableChanged reads the count of
        // that moment, so increases that arrive during the wait are covered by the same pass.
        if (m_context.model.status().searchable == m_searchable || m_searchableTimer->isActive()) return;
        // At most one re-read of every folder per interval while indexing
        // raises the count several times a second.
        const qint64 waited = m_searchableApplied.elapsed();
        if (waited >= searchableRelistInterval) searchableChanged();
        else m_searchableTimer->start(int(searchableRelistInterval - waited));
    });
    connect(&m_context.model, &AppModel::settingsChanged, this, [this] { scheduleRefresh(); });
    connect(&FileOperationManager::shared(), &FileOperationManager::foldersChanged, this,
            &StudioMillerColumnView::foldersChanged);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        // The bound is inclusive because index 0 is the root column and the folder columns follow
        // from 1.
        for (int k = 0; k <= int(m_folderColumns.size()); ++k) column(k)->applyLook();
        m_strip->update();
    });

    // Posts may come from any thread; the view acts on its own.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The observers hold the view weakly, since work queued from another thread may come up after
    // the view is gone.
    QPointer<StudioMillerColumnView> self(this);
    // Only the browser on screen acts: the window may hold one in its
    // result area and one on its media canvas.
    const auto onMain = [self](std::function<void(StudioMillerColumnView&)> work) {
        // On the view's own thread the work runs before the post returns; from another thread it
        // is queued. In both cases m_onScreen is read on the view's thread and at the moment the
        // work runs, so a view hidden while the work was queued ignores it. The work has to
        // capture its data by value, as the payload reference need not outlive the post.
        if (!self) return;
        if (QThread::currentThread() == self->thread()) {
            if (self->m_onScreen) work(*self);
            return;
        }
        QMetaObject::invokeMethod(self.data(), [self, work] {
            if (self && self->m_onScreen) work(*self);
        }, Qt::QueuedConnection);
    };
    const auto objectOf = [](const NotificationCenter::Payload& payload) {
        return payload.value(CoreNotifications::objectKey);
    };
    m_tokens.push_back(center.addObserver(StudioNotifications::millerColumnGoLeft,
                                          [onMain](const QString&, const NotificationCenter::Payload&) {
                                              onMain([](StudioMillerColumnView& view) { view.goLeft(); });
                                          }));
    m_tokens.push_back(center.addObserver(
        StudioNotifications::millerColumnEnterFolder, [onMain, objectOf](const QString&, const NotificationCenter::Payload& p) {
            const QVariant object = objectOf(p);
            onMain([object](StudioMillerColumnView& view) { view.enterFolder(object); });
        }));
    m_tokens.push_back(center.addObserver(
        StudioNotifications::fileWasRenamed, [onMain, objectOf](const QString&, const NotificationCenter::Payload& p) {
            const QVariant object = objectOf(p);
            // Only a map holding both the old and the new location counts. Both are turned into
            // plain paths here, before the work is handed to the view's thread.
            if (object.metaType() != QMetaType::fromType<QVariantMap>()) return;
            const QVariantMap urls = object.toMap();
            if (!urls.contains(StudioNotifications::oldURLKey) || !urls.contains(StudioNotifications::newURLKey)) return;
            const std::optional<QString> from = pathOf(urls.value(StudioNotifications::oldURLKey));
            const std::optional<QString> to = pathOf(urls.value(StudioNotifications::newURLKey));
            if (!from || !to) return;
            onMain([from, to](StudioMillerColumnView& view) { view.applyRenamedPath(*from, *to); });
        }));
    m_tokens.push_back(center.addObserver(
        CoreNotifications::didMoveOrRenameFile, [onMain, objectOf](const QString&, const NotificationCenter::Payload& p) {
            // A pair of path texts or of URLs as the object; the file
            // operations post the two paths under their own keys instead.
            std::optional<QString> from;
            std::optional<QString> to;
            const QVariant object = objectOf(p);
            if (object.isValid()) {
                QVariantList pair;
                if (object.metaType() == QMetaType::fromType<QStringList>())
                    for (const QString& text : object.toStringList()) pair.append(text);
                else if (object.metaType() == QMetaType::fromType<QVariantList>())
                    pair = object.toList();
                // The order is old path, then new path. A list of another length, or a valid
                // object of another type, leaves both empty and the post is dropped; the separate
                // keys are consulted only when there is no object.
                if (pair.size() == 2) {
                    from = pathOf(pair[0]);
                    to = pathOf(pair[1]);
                }
            } else {
                from = pathOf(p.value(CoreNotifications::oldPathKey));
                to = pathOf(p.value(CoreNotifications::newPathKey));
            }
            if (!from || !to) return;
            onMain([from, to](StudioMillerColumnView& view) { view.applyRenamedPath(*from, *to); });
        }));
    // Files and folders moved outside the application, once the index found
    // them: the columns follow them as they follow the application's moves.
    m_tokens.push_back(center.addObserver(
        CoreNotifications::filesMovedOutside, [onMain](const QString&, const NotificationCenter::Payload& p) {
            const QStringList from = p.value(CoreNotifications::oldPathKey).toStringList();
            const QStringList to = p.value(CoreNotifications::newPathKey).toStringList();
            // The lists are matched by position, so with different lengths no pair could be relied
            // on and the whole post is ignored. An empty path further down drops just its own
            // pair.
            if (from.size() != to.size()) return;
            std::vector<std::pair<QString, QString>> moves;
            for (qsizetype i = 0; i < from.size(); ++i)
                if (!from[i].isEmpty() && !to[i].isEmpty()) moves.emplace_back(from[i], to[i]);
            // A folder moved outside comes as one pair per file in it: one refresh for all.
            onMain([moves](StudioMillerColumnView& view) { view.applyRenamedPaths(moves); });
        }));
}

void StudioMillerColumnView::onModelChanged(int changed)
{
    using F = SearchModel::Field;
    const auto field = F(changed);
    // Off screen the browser waits: coming on screen re-synchronises it.
    if (!m_onScreen) return;
    switch (field) {
    case F::navSection:
    case F::query:
        // A changed section or query resets the open columns, also when the user had walked deeper
        // by clicking. The scheduleRefresh at the end then adds nothing, because the
        // synchronisation has already asked for one.
        syncNavigationPath();
        break;
    case F::showsPreview:
        if (m_search.showsPreview() != m_showsPreview) {
            m_showsPreview = m_search.showsPreview();
            scheduleHorizontalScroll();
        }
        break;
    case F::selection:
    case F::selectedIDs: {
        const std::optional<ResultRow> row = m_search.selectedRow();
        const std::optional<QString> id = row ? std::optional<QString>(row->id) : std::nullopt;
        // Both fields lead here, so the id comparison keeps a selection announced under both from
        // asking for two scrolls. Without the preview no inspector can appear at the end of the
        // row, and the scroll position stays as it is.
        if (id != m_selectedID) {
            m_selectedID = id;
            if (m_search.showsPreview()) scheduleHorizontalScroll();
        }
        break;
    }
    default:
        break;
    }
    scheduleRefresh();
}

// Reached from the timer or directly from the status handler. Stopping the timer and restarting
// the clock together starts a new interval in both cases. Off screen the new count is still
// stored, and the refresh in showEvent passes it to the loaders.
void StudioMillerColumnView::searchableChanged()
{
    m_searchableTimer->stop();
    m_searchable = m_context.model.status().searchable;
    m_searchableApplied.restart();
    if (m_onScreen) refresh();
}

// ---- state changes ----

void StudioMillerColumnView::syncNavigationPath()
{
    std::optional<MillerNavigationPath> path;
    if (!m_search.isSearching() && m_search.navSection().kind() == StudioNavSection::Kind::folder)
        path = MillerNavigationPath::resolve(m_search.navSection(), m_context.model.settings().roots);
    m_state.baseRootFolder = path ? std::optional<QString>(path->baseRoot) : std::nullopt;
    const QStringList columns = path ? path->columnPath : QStringList{};
    const bool pathChanged = columns != m_state.columnPath;
    m_state.columnPath = columns;
    // Stored rows and selections go by column number, and a new base or path can give the same
    // number to another folder. They are dropped even when the path is equal; refresh fills the
    // rows again from loaders that are not loading.
    m_state.columnRows.clear();
    m_state.columnSelections.clear();
    if (m_search.columnNavigationRows()) m_search.setColumnNavigationRows(std::nullopt);
    if (pathChanged) columnPathChanged();
    scheduleRefresh();
}

// An equal path returns early, so clicking a file in the last column causes no scroll through
// here. Callers that need a redraw regardless call refresh themselves.
void StudioMillerColumnView::setColumnPath(const QStringList& path)
{
    if (path == m_state.columnPath) return;
    m_state.columnPath = path;
    columnPathChanged();
}

void StudioMillerColumnView::columnPathChanged()
{
    m_state.trim();
    scheduleHorizontalScroll();
    scheduleRefresh();
}

// Column k lists path entry k-1, and the folder opened from it is entry k. Cutting the path to
// columnIndex entries therefore closes everything to the right of the clicked column. With the
// path A, B, C, a click on folder D in column 1 gives A, D, and a click on a file there gives just
// A.
void StudioMillerColumnView::handleRowClick(const ResultRow& row, const std::vector<ResultRow>& rows, int columnIndex)
{
    m_state.columnRows[columnIndex] = rows;
    m_state.columnSelections[columnIndex] = row;
    QStringList path = m_state.columnPath;
    if (columnIndex < path.size()) path = path.mid(0, columnIndex);
    if (row.isFolder) path.append(row.url);
    setColumnPath(path);
    m_search.setPreviewOverride(std::nullopt);
    // The clicked column's rows become the model's navigation rows. They are set before the row is
    // selected, so code reacting to the selection finds the list the row belongs to.
    m_search.setColumnNavigationRows(rows);
    // Every click makes the row the single selection, whatever keys are held.
    m_search.select(row, Qt::NoModifier);
    if (!row.isFolder && !m_search.showsPreview() &&
        StudioDrawerRules::autoReveals(GeneralPreferences::previewAutoRevealMode(), row))
        m_search.setShowsPreview(true);
    // Runs at once instead of waiting for the queued refresh. It clears the pending flag, so a
    // refresh queued by the calls above finds nothing to do.
    refresh();
}

void StudioMillerColumnView::applyRenamedPath(const QString& from, const QString& to)
{
    applyRenamedPaths({{from, to}});
}

void StudioMillerColumnView::applyRenamedPaths(const std::vector<std::pair<QString, QString>>& moves)
{
    const QStringList before = m_state.columnPath;
    // Every move is applied to the state first, and the loaders are compared with the path as it
    // was before. A loader is redirected only if it showed the old folder of its position. Without
    // the redirect, refresh would find no loader for the new path and would replace the column and
    // its rows.
    for (const auto& [from, to] : moves) m_state.applyRenamedPath(from, to);
    // The open columns move with their folders and keep their rows on
    // screen while they read the new place.
    for (int k = 0; k < int(m_folderColumns.size()) && k < m_state.columnPath.size(); ++k)
        if (m_folderColumns[k].loader->folder() == before.value(k))
            m_folderColumns[k].loader->setFolder(m_state.columnPath[k]);
    if (m_state.columnPath != before) scheduleHorizontalScroll();
    refresh();
}

// Closes the last column and moves the selection to the column before it. With the path A, B,
// folder B closes, m becomes 1, and the row for B in column 1 is selected. With no column open
// beyond the root it does nothing.
void StudioMillerColumnView::goLeft()
{
    if (m_state.columnPath.isEmpty()) return;
    QStringList path = m_state.columnPath;
    const QString closed = path.takeLast();
    setColumnPath(path);
    const int m = int(path.size());
    std::vector<ResultRow> rows;
    // Only the root column has a second source for its rows. For other columns without stored rows
    // the list stays empty and the target can only come from the remembered selection.
    if (const auto stored = m_state.columnRows.find(m); stored != m_state.columnRows.end()) rows = stored->second;
    else if (m == 0) rows = rootRows(m_search);
    std::optional<ResultRow> target;
    for (const ResultRow& row : rows)
        if (row.url == closed) {
            target = row;
            break;
        }
    // The closed folder may be absent from the listing, for instance after a rename or while rows
    // are missing. The row last chosen in that column is next in line, then the first row; with
    // none of these the selection is left alone.
    if (!target) {
        if (const auto chosen = m_state.columnSelections.find(m); chosen != m_state.columnSelections.end())
            target = chosen->second;
        else if (!rows.empty())
            target = rows.front();
    }
    if (!target) {
        if (m == 0 && m_search.columnNavigationRows()) m_search.setColumnNavigationRows(std::nullopt);
    } else if (m > 0 || m_state.baseRootFolder) {
        // A column that lists a folder gives its rows to the model for navigation. The branch
        // below covers the root column showing the window's own rows, where such a list is removed
        // instead.
        m_search.setPreviewOverride(std::nullopt);
        m_search.setColumnNavigationRows(rows);
        m_search.select(*target, Qt::NoModifier);
    } else {
        if (m_search.columnNavigationRows()) m_search.setColumnNavigationRows(std::nullopt);
        m_search.select(*target, Qt::NoModifier);
    }
    refresh();
}

void StudioMillerColumnView::enterFolder(const QVariant& object)
{
    if (object.metaType() != QMetaType::fromType<ResultRow>()) return;
    const ResultRow row = object.value<ResultRow>();
    // A folder already on the path is refused, so a repeated request cannot open the same folder
    // twice. An accepted one is added after the last column without cutting the path, unlike a
    // click.
    if (!row.isFolder || m_state.columnPath.contains(row.url)) return;
    m_state.columnSelections[int(m_state.columnPath.size())] = row;
    setColumnPath(m_state.columnPath + QStringList{row.url});
    m_search.select(row, Qt::NoModifier);
    refresh();
}

void StudioMillerColumnView::refreshFeed()
{
    // Raising the revision is what reaches the folder loaders, through setRevision in the refresh
    // below; loadRecent covers the window's own rows.
    ++m_state.directoryRevision;
    m_search.loadRecent(false, false);
    refresh();
}

// The loader's folder is cleaned before the comparison, so /data/pics/ matches /data/pics. The
// incoming paths are compared as they are and must already be in clean form. This also runs off
// screen, so hidden columns reload as well.
void StudioMillerColumnView::foldersChanged(const QStringList& folders)
{
    const auto affected = [&](const MillerDirectoryColumn* loader) {
        return loader && folders.contains(QDir::cleanPath(loader->folder()));
    };
    if (affected(m_rootLoader)) m_rootLoader->reload();
    for (const FolderColumn& entry : m_folderColumns)
        if (affected(entry.loader)) entry.loader->reload();
}

// ---- scrolling ----

void StudioMillerColumnView::scheduleHorizontalScroll()
{
    // The previous request is cancelled and only the newest may scroll, so
    // a burst of requests ends in one scroll, aimed from the state at the
    // moment it runs.
    const std::uint64_t task = ++m_scrollTasksMade;
    m_scrollTask = task;
    const int generation = ++m_scrollGeneration;
    QTimer::singleShot(0, this, [this, task, generation] {
        if (m_scrollTask != task || m_scrollGeneration != generation) return;
        performScroll();
    });
}

void StudioMillerColumnView::performScroll(bool slide)
{
    // The target is computed from widget geometry, which is only current after a refresh.
    // columnPathChanged queues the scroll before the refresh, so without this line a newly opened
    // column would not exist yet and the aim would be at the old last one.
    if (m_refreshPending) refresh();
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    const int viewport = m_scroll->viewport()->width();
    const int n = int(m_state.columnPath.size());
    int value = 0;
    if (inspectorShown() && m_inspector) {
        m_lastScrollTarget = QStringLiteral("miller-column-inspector trailing");
        // QRect::right() is the last pixel inside, hence the added one. For a second folder column
        // ending at pixel 751 in a viewport 600 wide, the same formula gives 752 - 600 = 152,
        // which puts the column's right edge on the viewport's.
        value = m_inspector->geometry().right() + 1 - viewport;
    } else if (n > 0) {
        m_lastScrollTarget = QStringLiteral("miller-column-%1 trailing").arg(n);
        value = m_folderColumns.empty() ? 0 : m_folderColumns.back().column->geometry().right() + 1 - viewport;
    } else {
        m_lastScrollTarget = QStringLiteral("miller-column-0 leading");
        value = 0;
    }
    ++m_scrollsPerformed;
    // When everything fits, the value is negative: a right edge at 501 in a viewport of 900 gives
    // -399, which becomes the bar's minimum.
    value = std::clamp(value, bar->minimum(), bar->maximum());
    const MotionSpec motion = viewAnimation();
    // A new aim replaces a slide still on its way to an old one.
    if (m_slide) static_cast<QPropertyAnimation*>(m_slide.data())->stop();
    // Setting the value directly covers a resize, a hidden view, a motion without duration and a
    // bar already in place, where an animation would have nothing to show.
    if (!slide || !isVisible() || motion.milliseconds() <= 0 || bar->value() == value) {
        bar->setValue(value);
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    animation->setStartValue(bar->value());
    animation->setEndValue(value);
    m_slide = animation;
    // The animation deletes itself both when it finishes and when a newer scroll stops it, so
    // nobody else may delete it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- building the columns ----

MillerColumn* StudioMillerColumnView::column(int index) const
{
    if (index == 0) return m_root;
    return index >= 1 && index <= int(m_folderColumns.size()) ? m_folderColumns[index - 1].column : nullptr;
}

MillerDirectoryColumn* StudioMillerColumnView::loader(int index) const
{
    if (index == 0) return m_rootLoader;
    return index >= 1 && index <= int(m_folderColumns.size()) ? m_folderColumns[index - 1].loader : nullptr;
}

StudioColumnInspectorView* StudioMillerColumnView::inspector() const
{
    // isVisibleTo asks whether the inspector would show if this view did, so the answer is right
    // even while the whole window is hidden. A hidden inspector is kept for reuse and counts as
    // none here.
    return m_inspector && m_inspector->isVisibleTo(const_cast<StudioMillerColumnView*>(this)) ? m_inspector : nullptr;
}

// The index is only the starting one; refresh renumbers the folder columns. The click handler uses
// the index sent with the signal and not this argument, which could be out of date by then.
MillerColumn* StudioMillerColumnView::makeColumn(int index)
{
    auto* made = new MillerColumn(index, m_strip);
    connect(made, &MillerColumn::rowClicked, this,
            [this](const ResultRow& row, const std::vector<ResultRow>& rows, int columnIndex) {
                handleRowClick(row, rows, columnIndex);
            });
    connect(made, &MillerColumn::rowDoubleClicked, this, [this](const ResultRow& row) {
        // A folder's first click already opened it as the next column.
        if (!row.isFolder) m_search.open(row);
    });
    connect(made, &MillerColumn::contextMenuRequested, this, [this](const ResultRow& row, const QPoint& at) {
        QMenu* menu = StudioResultContextMenu::build(row, m_context, this);
        if (!menu) return;
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(made, &MillerColumn::homeClicked, this,
            [this] { m_search.browse(StudioNavSection::library(), true); });
    connect(made, &MillerColumn::refreshClicked, this, [this] { refreshFeed(); });
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    made->show();
    return made;
}

MillerDirectoryColumn* StudioMillerColumnView::makeLoader(const QString& folder)
{
    auto* made = new MillerDirectoryColumn(folder, int(folderRevision()), m_search, m_lister, this);
    connect(made, &MillerDirectoryColumn::loaded, this, [this, made](const std::vector<ResultRow>& rows) {
        // The column number is where the loader sits at the moment it reports.
        if (made == m_rootLoader) m_state.columnRows[0] = rows;
        for (int k = 0; k < int(m_folderColumns.size()); ++k)
            if (m_folderColumns[k].loader == made) m_state.columnRows[k + 1] = rows;
        scheduleRefresh();
    });
    return made;
}

// A column with an open folder to its right marks that folder, whatever is selected elsewhere.
// Only a column past the end of the path marks the selected row. With the path A, B, column 0
// marks A, column 1 marks B and column 2 marks the selection.
std::optional<QString> StudioMillerColumnView::selectedURL(int column) const
{
    if (column < m_state.columnPath.size()) return m_state.columnPath[column];
    const std::optional<ResultRow> row = m_search.selectedRow();
    return row ? std::optional<QString>(row->url) : std::nullopt;
}

// This is the rule, not the widget's state: it can be true before refresh has created the
// inspector, which is why performScroll tests the pointer too.
bool StudioMillerColumnView::inspectorShown() const
{
    if (!m_search.showsPreview()) return false;
    const std::optional<ResultRow> row = m_search.selectedRow();
    return row && !row->isFolder;
}

// Requests within one turn of the event loop are merged into one refresh. Off screen they are
// dropped and not remembered, since showEvent refreshes unconditionally.
void StudioMillerColumnView::scheduleRefresh()
{
    if (m_refreshPending || !m_onScreen) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

// Brings the widgets in line with the state in a fixed order: root column, folder columns,
// inspector, layout. Rows are handed to a column only when its key differs, so frequent calls do
// not rebuild unchanged lists.
void StudioMillerColumnView::refresh()
{
    m_refreshPending = false;
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const ItemGroupMode grouping = m_search.groupMode();
    const int revision = int(folderRevision());

    // The root column: the window's rows, or the base folder's listing.
    if (m_state.baseRootFolder) {
        if (!m_rootLoader) m_rootLoader = makeLoader(*m_state.baseRootFolder);
        // The root loader is reused when the base folder changes. The key below names the loader
        // and its finished loads but not the folder, so the column is given new rows once another
        // load has finished.
        m_rootLoader->setFolder(*m_state.baseRootFolder);
        m_rootLoader->setRevision(revision);
        m_root->setLoading(m_rootLoader->isLoading());
        // What the column shows counts as its rows until a listing reports.
        if (!m_rootLoader->isLoading() && !m_state.columnRows.contains(0)) m_state.columnRows[0] = m_rootLoader->rows();
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(quintptr(m_rootLoader))
                                .arg(m_rootLoader->completedLoads())
                                .arg(int(grouping))
                                .arg(int(m_search.sortOrder()));
        if (m_root->rowsKey() != key) m_root->setRows(m_search.displayOrder(m_rootLoader->rows()), grouping, now, key);
    } else {
        if (m_rootLoader) {
            // From here on the root column shows the window's rows. The pointer is cleared at
            // once, so reports from the old loader no longer count as the root's.
            m_rootLoader->deleteLater();
            m_rootLoader = nullptr;
        }
        std::vector<ResultRow> rows = rootRows(m_search);
        m_root->setLoading(false);
        size_t hash = qHash(int(grouping));
        // Each row is hashed with the previous result as the seed, so a changed order gives a new
        // key as well as a changed id, path or name. The "rows|" prefix keeps these keys apart
        // from those built from a loader.
        for (const ResultRow& row : rows) hash = qHashMulti(hash, row.id, row.url, row.name);
        const QString key = QStringLiteral("rows|%1|%2").arg(hash).arg(rows.size());
        m_state.columnRows[0] = rows;
        if (m_root->rowsKey() != key) m_root->setRows(std::move(rows), grouping, now, key);
    }
    m_root->setTitle(rootColumnTitle(m_search, m_state.baseRootFolder));
    // The library section without a kind is the one case that hides the home button.
    m_root->setHomeShown(!(m_search.navSection().kind() == StudioNavSection::Kind::library &&
                           !m_search.navSection().libraryKind()));
    m_root->setSelectedURL(selectedURL(0));
    m_root->list()->viewport()->update();

    // Folder columns, one per folder of the path; a column whose folder
    // stays on the path keeps its loader and rows.
    std::vector<FolderColumn> kept;
    std::vector<FolderColumn> old = std::move(m_folderColumns);
    m_folderColumns.clear();
    for (int k = 0; k < m_state.columnPath.size(); ++k) {
        const QString& folder = m_state.columnPath[k];
        // Columns are matched by folder, not by position. Going from the path A, B to A, C keeps
        // A's column and loader, makes a pair for C and discards B's. A taken entry is blanked in
        // the old list, so the clean-up below does not delete it and a second search does not find
        // it.
        auto found = std::find_if(old.begin(), old.end(),
                                  [&](const FolderColumn& c) { return c.loader && c.loader->folder() == folder; });
        FolderColumn entry;
        if (found != old.end()) {
            entry = *found;
            *found = FolderColumn{};
        } else {
            entry.column = makeColumn(k + 1);
            entry.loader = makeLoader(folder);
        }
        m_folderColumns.push_back(entry);
    }
    for (FolderColumn& gone : old) {
        // Deletion is deferred because a refresh can run inside a signal sent by one of these
        // columns, as after a click, and the sender must outlive its own handler. Hiding takes the
        // column off the screen until then.
        if (gone.column) gone.column->deleteLater();
        if (gone.loader) gone.loader->deleteLater();
        if (gone.column) gone.column->hide();
    }
    for (int k = 0; k < int(m_folderColumns.size()); ++k) {
        FolderColumn& entry = m_folderColumns[k];
        entry.loader->setRevision(revision);
        // syncNavigationPath clears the stored rows while a kept loader may have nothing new to
        // report, so they are taken from the loader again. goLeft needs them to find the closed
        // folder's row.
        if (!entry.loader->isLoading() && !m_state.columnRows.contains(k + 1))
            m_state.columnRows[k + 1] = entry.loader->rows();
        entry.column->setColumnIndex(k + 1);
        entry.column->setTitle(lastComponent(entry.loader->folder()));
        entry.column->setLoading(entry.loader->isLoading());
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(quintptr(entry.loader))
                                .arg(entry.loader->completedLoads())
                                .arg(int(grouping))
                                .arg(int(m_search.sortOrder()));
        if (entry.column->rowsKey() != key)
            entry.column->setRows(m_search.displayOrder(entry.loader->rows()), grouping, now, key);
        entry.column->list()->viewport()->update();
        entry.column->setSelectedURL(selectedURL(k + 1));
    }

    // The inspector ends the row for a selected file while the preview is on.
    if (inspectorShown()) {
        const ResultRow row = *m_search.selectedRow();
        const bool shield = PrivacyShieldStore::shared().isActive();
        if (!m_inspector) {
            m_inspector = new StudioColumnInspectorView(row, shield, m_search, true, m_strip);
            m_inspector->setObjectName(QStringLiteral("miller-column-inspector"));
        } else if (m_inspector->row().id != row.id || m_inspector->isPrivacyShieldActive() != shield) {
            m_inspector->setRow(row, shield);
        }
        m_inspector->show();
    } else if (m_inspector) {
        m_inspector->hide();
    }
    // Comes last because the layout depends on the number of columns and on whether the inspector
    // is showing.
    layoutStrip();
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPositions(); });
}

void StudioMillerColumnView::layoutStrip()
{
    // Whole pixels: a hairline takes one device pixel before each column
    // after the root, and the inspector fills what the columns leave (at
    // least its minimum width), which is the width rule above rounded to
    // the pixels the hairlines really take.
    const int n = int(m_folderColumns.size());
    const int height = m_scroll->viewport()->height();
    // One column plus its hairline, 251 pixels. Folder column 1 starts at 251 with its line at
    // 250, and column 2 starts at 502 with its line at 501.
    const int step = int(columnWidth) + 1;
    auto* strip = static_cast<ColumnStrip*>(m_strip);
    strip->dividers.clear();
    m_root->setGeometry(0, 0, int(columnWidth), height);
    for (int k = 1; k <= n; ++k) {
        strip->dividers.push_back(k * step - 1);
        m_folderColumns[k - 1].column->setGeometry(k * step, 0, int(columnWidth), height);
    }
    // The first pixel after the last column, which is where the inspector's hairline goes. With
    // two folder columns it is 752 and the inspector starts at 753; in a view 1200 wide it gets
    // 447 pixels, or its minimum if that is more.
    int right = n * step + int(columnWidth);
    if (m_inspector && m_inspector->isVisibleTo(this)) {
        strip->dividers.push_back(right);
        const int left = right + 1;
        const int wide = std::max(width() - left, std::min(int(minimumInspectorWidth), width()));
        m_inspector->setGeometry(left, 0, wide, height);
        right = left + wide;
    }
    // Never narrower than the view, so the strip's background reaches the right edge when the
    // columns do not. A wider strip is what makes the sideways scroll bar appear.
    strip->resize(std::max(width(), right), height);
    strip->update();
}

// ---- on screen ----

void StudioMillerColumnView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window returns,
    // and leave the open columns as they are.
    if (event->spontaneous() || m_onScreen) return;
    // Has to be set before the calls below, because scheduleRefresh drops requests while the view
    // counts as off screen.
    m_onScreen = true;
    syncNavigationPath();
    refresh();
    scheduleHorizontalScroll();
}

void StudioMillerColumnView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_onScreen) return;
    m_onScreen = false;
    // A scroll still queued finds a different task number and returns without moving anything.
    m_scrollTask = 0;
    // Gives up the list of the clicked column, so a hidden browser no longer decides which rows
    // the model steps through.
    if (m_search.columnNavigationRows()) m_search.setColumnNavigationRows(std::nullopt);
}

void StudioMillerColumnView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scroll area goes first, because layoutStrip takes the column height from its viewport.
    m_scroll->setGeometry(rect());
    layoutStrip();
    // A narrower view (the drawer sliding open, the window made smaller)
    // keeps its target in sight, the inspector's buttons with it, rather
    // than running it under the drawer; it follows the edge without a slide.
    if (m_onScreen && event->size().width() != event->oldSize().width()) performScroll(false);
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPositions(); });
}

bool StudioMillerColumnView::eventFilter(QObject* watched, QEvent* event)
{
    // The height test lets width-only changes pass and also ends the cycle: after layoutStrip the
    // strip has the viewport's height, so a further resize event of the same height does nothing.
    // The event itself is passed on, not consumed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_strip->height() != m_scroll->viewport()->height())
        layoutStrip();
    return QWidget::eventFilter(watched, event);
}

// Entries run from the root column to the right, each as name@x,y in window coordinates, such as
// "a.png@12,40; b.png@12,62".
QString StudioMillerColumnView::positionsLine() const
{
    QStringList items;
    for (int k = 0; k <= int(m_folderColumns.size()); ++k)
        for (const auto& [name, at] : column(k)->rowPositions(window(), 8))
            items << QStringLiteral("%1@%2,%3").arg(name).arg(at.x()).arg(at.y());
    return QStringLiteral("debug: studio columns: ") + items.join(QStringLiteral("; "));
}

void StudioMillerColumnView::logPositions()
{
    // Where the first rows of every column sit in the window, for the window
    // checks that drive the columns with the pointer. Written on change.
    if (!isVisible()) return;
    const QString line = positionsLine();
    if (line == m_lastLog) return;
    m_lastLog = line;
    AppLog::shared().write(line);
}
