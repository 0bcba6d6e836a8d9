#include "studio/canvas/StudioMediaCanvas.h"

#include "studio/canvas/CanvasFill.h"
#include "studio/canvas/CanvasLoadCoordinator.h"
#include "studio/canvas/CardGridLayout.h"
#include "studio/canvas/CardGridView.h"
#include "studio/canvas/CollectionBinCanvas.h"
#include "studio/canvas/EmptyFeedView.h"
#include "studio/canvas/HomeLaunchpadView.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/canvas/TimelineCanvasView.h"
#include "components/ActivitySpinner.h"
#include "origins/OriginsStore.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "components/StudioFadeIn.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studio/views/columns/StudioMillerColumnView.h"
#include "studio/window/StudioWindowContext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget* makeLoadingPage(QWidget* parent)
{
    auto* page = new CanvasFill(parent);
    page->setObjectName(QStringLiteral("canvasLoading"));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* spinner = new ActivitySpinner(ActivitySpinner::Size::regular, page);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* label = new QLabel(StringTable::localized(QStringLiteral("Loading files…")), page);
    label->setObjectName(QStringLiteral("canvasLoadingText"));
    label->setFont(AppTypography::system(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    label->setPalette(palette);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

bool isMainLibrary(const StudioNavSection& section)
{
    return section.kind() == StudioNavSection::Kind::library && !section.libraryKind();
}

} // namespace

template <class Page>
Page* StudioMediaCanvas::stacked(Page* page)
{
    m_stack->addWidget(page);
    return page;
}

StudioMediaCanvas::StudioMediaCanvas(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_stack(new QStackedWidget(this)),
      m_collection([this] { return stacked(new CollectionBinCanvas(m_context, m_stack)); }),
      m_timeline([this] { return stacked(new TimelineCanvasView(m_context, m_stack)); }),
      m_home([this] {
          auto* scroll = new QScrollArea(m_stack);
          scroll->setObjectName(QStringLiteral("canvasHomeScroll"));
          scroll->setFrameShape(QFrame::NoFrame);
          scroll->setWidgetResizable(true);
          scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          scroll->setWidget(new HomeLaunchpadView(m_context, scroll));
          return stacked(scroll);
      }),
      m_preparation([this] { return stacked(new LibraryPreparationView(m_context, m_stack)); }),
      m_loading([this] { return stacked(makeLoadingPage(m_stack)); }),
      m_blank([this] {
          auto* blank = new CanvasFill(m_stack);
          blank->setObjectName(QStringLiteral("canvasBlank"));
          return stacked<QWidget>(blank);
      }),
      m_grid([this] { return stacked(new CardGridView(m_context, m_stack)); }),
      // The list mode lists the rows the grid shows: the section's feed.
      m_otherView([this] {
          return stacked(new StudioMultiColumnListView(
              m_context, StudioMultiColumnListView::Rows::feed([this] { return m_context.search.sortedRecentRows(); }),
              nullptr, m_stack));
      }),
      // The gallery shows the rows the grid shows: the section's feed.
      m_gallery([this] {
          return stacked(new StudioGalleryView(
              m_context, StudioRowSource::feed([this] { return m_context.search.sortedRecentRows(); }), m_stack));
      }),
      m_emptyFeed([this] { return stacked(new EmptyFeedView(m_context, m_stack)); }),
      m_columns([this] { return stacked(new StudioMillerColumnView(m_context, m_stack)); })
{
    setObjectName(QStringLiteral("studioMediaCanvas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    SearchModel& search = context.search;
    AppModel& model = context.model;
    const QPointer<SearchModel> guardedSearch(&search);
    CanvasLoadCoordinator::Actions actions;
    actions.clearFeedCache = [guardedSearch] {
        if (!guardedSearch) return;
        guardedSearch->clearFeedCache();
        guardedSearch->homeRelatedAnchorKey.reset();
    };
    actions.loadRecent = [guardedSearch](bool silent) {
        if (guardedSearch) guardedSearch->loadRecent(silent, false);
    };
    actions.loadHomeRelated = [guardedSearch](qint64 searchable) {
        if (guardedSearch) guardedSearch->loadHomeRelatedIfNeeded(searchable);
    };
    // The origins store finds nothing until a scanner exists, but it is asked
    // as the home asks it, so its record of requests is true.
    actions.originsScanning = [] { return OriginsStore::shared().isScanning(); };
    actions.pruneOrigins = [] { OriginsStore::shared().pruneMissingFiles(); };
    actions.refreshOrigins = [&model] {
        OriginsStore::shared().refreshIfNeeded(model.settings().roots, PrivacyShieldStore::shared().isActive());
    };
    m_loaders = new CanvasLoadCoordinator(
        search.clock(),
        [this, &search, &model] {
            readFeed();
            CanvasLoadCoordinator::State state;
            state.files = model.status().files;
            state.searchable = model.status().searchable;
            state.isHome = isMainLibrary(search.navSection());
            state.shieldActive = PrivacyShieldStore::shared().isActive();
            state.hasFolders = !model.settings().roots.isEmpty();
            state.hasRecentHits = !search.recentHits().empty();
            state.showcaseMode = search.homeShowcaseMode();
            state.firstRowPath = m_firstRowPath;
            return state;
        },
        std::move(actions), this);

    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
            case SearchModel::Field::viewMode:
                m_viewModeChanged = true;
                scheduleRefresh();
                break;
            // What the feed's rows, their order or their grouping read.
            case SearchModel::Field::navSection:
            case SearchModel::Field::allRecentRows:
            case SearchModel::Field::recentHits:
            case SearchModel::Field::groupMode:
            case SearchModel::Field::sortOrder:
            case SearchModel::Field::filter:
            case SearchModel::Field::activeKind:
            case SearchModel::Field::timelineRecentScope:
            case SearchModel::Field::recentWindow:
                feedChanged();
                break;
            case SearchModel::Field::isRecentLoading:
            case SearchModel::Field::isRecentFetching:
            case SearchModel::Field::folderReadError:
            case SearchModel::Field::nearestExistingFolder:
            case SearchModel::Field::homeShowcaseMode:
                scheduleRefresh();
                break;
            default:
                break;
        }
    });
    // The date-grouping setting and the shield change the grid; the engine's
    // counts (ticking many times a second while indexing) only the choice of
    // page and the loaders, never the grid's rows.
    connect(&model, &AppModel::settingsChanged, this, &StudioMediaCanvas::feedChanged);
    connect(&model, &AppModel::statusChanged, this, &StudioMediaCanvas::scheduleRefresh);
    connect(&model, &AppModel::downloadChanged, this, &StudioMediaCanvas::scheduleRefresh);
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this,
            &StudioMediaCanvas::feedChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) m_loaders->applicationActivated();
    });
    refresh();
}

StudioMediaCanvas::~StudioMediaCanvas() = default;

StudioMediaCanvas::Content StudioMediaCanvas::contentFor(const StudioNavSection& section, bool hasFolders,
                                                         bool isRecentLoading, bool isRecentFetching, bool feedEmpty,
                                                         StudioViewMode viewMode)
{
    switch (section.kind()) {
        case StudioNavSection::Kind::bin: return Content::collection;
        case StudioNavSection::Kind::timeline:
        case StudioNavSection::Kind::recent: return Content::timeline;
        default: break;
    }
    if (isMainLibrary(section)) return hasFolders ? Content::home : Content::preparation;
    if (isRecentLoading && feedEmpty) return Content::loading;
    if (isRecentFetching && feedEmpty) return Content::blank;
    if (!feedEmpty) return viewMode == StudioViewMode::grid ? Content::grid : Content::otherViewMode;
    return Content::emptyFeed;
}

CardGridView* StudioMediaCanvas::grid() const
{
    return m_grid.get();
}

StudioMultiColumnListView* StudioMediaCanvas::list() const
{
    return m_otherView.get();
}

StudioMillerColumnView* StudioMediaCanvas::columnBrowser() const
{
    return m_columns.get();
}

LibraryPreparationView* StudioMediaCanvas::preparation() const
{
    return m_preparation.get();
}

QWidget* StudioMediaCanvas::currentPage() const { return m_stack->currentWidget(); }

bool StudioMediaCanvas::isAudioRecentGrid() const
{
    const SearchModel& search = m_context.search;
    return CardGridLayout::isAudioGrid(search.filter(), search.activeKind(), search.navSection(),
                                       search.sortedRecentRows());
}

void StudioMediaCanvas::updateColumns(double width)
{
    SearchModel& search = m_context.search;
    const int rows = int(search.sortedRecentRows().size());
    const int count = CardGridLayout::columns(width, CardGridLayout::insetsFor(rows),
                                              CardGridLayout::baseWidth(search.gridCardSize(), isAudioRecentGrid()))
                          .count;
    if (search.columns() != count) search.setColumns(count);
}

QString StudioMediaCanvas::gridIdentity() const
{
    const SearchModel& search = m_context.search;
    return QStringLiteral("recent-grid-") + search.navSection().pageID() + u'-' +
           TimelineRecentScopes::rawValue(search.timelineRecentScope());
}

void StudioMediaCanvas::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // A hidden canvas catches up when it is shown (the centre view refreshes it).
        if (m_refreshPending && isVisible()) refresh();
        m_refreshPending = false;
    });
}

void StudioMediaCanvas::feedChanged()
{
    m_feedDirty = true;
    scheduleRefresh();
}

void StudioMediaCanvas::readFeed()
{
    if (!m_feedDirty) return;
    m_feedDirty = false;
    m_gridStale = true;
    const std::vector<ResultRow> rows = m_context.search.recentRows();
    m_feedEmpty = rows.empty();
    m_firstRowPath = rows.empty() ? std::nullopt : std::optional<QString>(rows.front().url);
}

void StudioMediaCanvas::refresh()
{
    m_refreshPending = false;
    SearchModel& search = m_context.search;
    const AppModel& model = m_context.model;
    const StudioNavSection section = search.navSection();
    readFeed();
    m_content = contentFor(section, !model.settings().roots.isEmpty(), search.isRecentLoading(),
                           search.isRecentFetching(), m_feedEmpty, search.viewMode());
    switch (m_content) {
        case Content::collection:
            m_collection.get()->showCollection(*section.binID());
            m_stack->setCurrentWidget(m_collection.get());
            break;
        case Content::timeline: m_stack->setCurrentWidget(m_timeline.get()); break;
        case Content::home: m_stack->setCurrentWidget(m_home.get()); break;
        case Content::preparation: m_stack->setCurrentWidget(m_preparation.get()); break;
        case Content::loading: m_stack->setCurrentWidget(m_loading.get()); break;
        case Content::blank: m_stack->setCurrentWidget(m_blank.get()); break;
        case Content::grid:
            if (m_gridStale) showGrid();
            m_gridStale = false;
            m_stack->setCurrentWidget(m_grid.get());
            break;
        case Content::otherViewMode:
            if (search.viewMode() == StudioViewMode::gallery) {
                m_gallery.get()->reload();
                m_stack->setCurrentWidget(m_gallery.get());
                break;
            }
            if (search.viewMode() == StudioViewMode::columns) {
                m_stack->setCurrentWidget(m_columns.get());
                break;
            }
            m_otherView.get()->reload();
            m_stack->setCurrentWidget(m_otherView.get());
            break;
        case Content::emptyFeed:
            m_emptyFeed.get()->refresh();
            m_stack->setCurrentWidget(m_emptyFeed.get());
            break;
    }
    if (m_content != Content::grid && m_grid.built() && m_grid.built()->rowCount() > 0) {
        m_grid.built()->setRows({});
        m_gridStale = true;
    }
    // A new view mode fades in: 0.15 s ease-in-out, 0.05 s ease-out with reduced motion.
    if (m_viewModeChanged && isVisible())
        StudioFadeIn::run(m_stack->currentWidget(),
                          StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
    m_viewModeChanged = false;
    m_loaders->reevaluate();
}

void StudioMediaCanvas::showGrid()
{
    SearchModel& search = m_context.search;
    const AppSettings& settings = m_context.model.settings();
    CardGridView* grid = m_grid.get();
    grid->setScrollIdentity(gridIdentity());
    // Grouping: the user's mode; without one, by date when the setting asks.
    grid->setFeedRows(search.sortedRecentRows(), search.groupMode(), settings.groupRecentByDate,
                        search.clock().wallTime());
}

void StudioMediaCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) m_loaders->appear();
}

void StudioMediaCanvas::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising the window is not leaving the screen for the loaders.
    if (!event->spontaneous()) m_loaders->disappear();
}
