// StudioRightDrawer: see StudioRightDrawer.h.
#include "studio/window/StudioRightDrawer.h"

#include "collections/CollectionsStore.h"
#include "components/AppTypography.h"
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "fileinfo/FileInfoDrawer.h"
#include "studio/window/StudioShellRules.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/MoreActionsMenu.h"
#include "previews/PreviewActions.h"
#include "previews/PreviewHostPlayback.h"
#include "previews/PreviewPane.h"
#include "components/ColorPaletteBar.h"
#include "previews/QuickLookCoordinator.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioBinsDrawer.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// The half-point rule between the actions and the information card.
class DrawerRule : public QWidget {
public:
    explicit DrawerRule(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};

// A symbol in a token colour, drawn at paint time so it follows the appearance.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& name, double pixels, QWidget* parent = nullptr)
        : QWidget(parent), m_name(name), m_pixels(pixels)
    {
        setFixedSize(int(pixels) + 4, int(pixels) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ComponentPainter::symbol(painter, m_name, QRectF(rect()), m_pixels,
                                 ComponentPainter::color(SystemColors::secondary()));
    }

private:
    QString m_name;
    double m_pixels;
};

} // namespace

StudioRightDrawer::StudioRightDrawer(StudioWindowContext& context, QWidget* parent)
    : StudioRightDrawer(context, Services{}, parent)
{
}

StudioRightDrawer::StudioRightDrawer(StudioWindowContext& context, Services services, QWidget* parent)
    : QWidget(parent), m_context(context), m_services(std::move(services)),
      // The information tab: the file information drawer of the focused row;
      // its close button leaves the tab.
      m_info([this] {
          auto* info = new FileInfoDrawer(std::nullopt, PrivacyShieldStore::shared().isActive(), [this] { close(); },
                                          false, m_services.specsLoader.metadata, m_stack);
          // The drawer may be narrower than the sheet's column; the column
          // keeps to the drawer's width instead of running past the window's edge.
          info->setMinimumWidth(int(StudioShellRules::minRightDrawerWidth));
          m_stack->addWidget(info);
          return info;
      })
{
    setObjectName(QStringLiteral("rightDrawer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_emptyPage = new QWidget(m_stack);
    m_stack->addWidget(m_emptyPage);

    m_placeholderPage = makePlaceholder(m_stack);
    m_stack->addWidget(m_placeholderPage);

    m_previewPage = new QScrollArea(m_stack);
    m_previewPage->setObjectName(QStringLiteral("drawerPreview"));
    m_previewPage->setFrameShape(QFrame::NoFrame);
    m_previewPage->setWidgetResizable(true);
    m_previewPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewPage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewPage->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_previewPage);

    connect(&m_context.state, &StudioWindowState::openRightDrawerTabChanged, this, [this] { scheduleRefresh(); });
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field) { scheduleRefresh(); });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this, [this] { scheduleRefresh(); });
    // The preview's views take their colours when they are made.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this](Appearance) {
        m_previewKey.reset();
        scheduleRefresh();
    });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::maskPathsChanged, this, [this] {
        if (m_previewSpecs) m_previewSpecs->setRow(m_previewSpecs->row());
    });
    refresh();
}

// MARK: content

void StudioRightDrawer::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QPointer<StudioRightDrawer> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            self->m_refreshPending = false;
            self->refresh();
        },
        Qt::QueuedConnection);
}

void StudioRightDrawer::refresh()
{
    const std::optional<StudioRightDrawerTab> before = m_shownTab;
    m_shownTab = m_context.state.openRightDrawerTab();
    // The collections drawer starts afresh each time its tab opens.
    if (m_bins && m_shownTab == StudioRightDrawerTab::bins && before != StudioRightDrawerTab::bins) {
        if (m_fadedTab == StudioRightDrawerTab::bins) m_fadedTab.reset();
        m_stack->removeWidget(m_bins);
        m_bins->deleteLater();
        m_bins = nullptr;
    }
    if (!m_shownTab) {
        m_stack->setCurrentWidget(m_emptyPage);
        m_fadedTab.reset();
        return;
    }
    switch (*m_shownTab) {
    case StudioRightDrawerTab::preview: showPreview(m_context.search.selectedRow()); break;
    case StudioRightDrawerTab::bins:
        ensureBins();
        showPage(m_bins);
        break;
    case StudioRightDrawerTab::info: showInfo(m_context.search.selectedRow()); break;
    }
}

void StudioRightDrawer::showPage(QWidget* page)
{
    const std::optional<StudioRightDrawerTab> previous = m_fadedTab;
    m_fadedTab = m_shownTab;
    m_stack->setCurrentWidget(page);
    // Opening the drawer is the layout's motion; only a switch between tabs fades here.
    if (!previous || previous == m_shownTab || !isVisible()) return;
    const MotionSpec motion = StudioDrawerRules::tabMotion(PlatformFlags::shared().reduceMotion());
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(motion.milliseconds());
    fade->setEasingCurve(motion.curve);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QPointer<QWidget> shown(page);
    connect(fade, &QPropertyAnimation::finished, page, [shown] {
        if (shown) shown->setGraphicsEffect(nullptr);
    });
    fade->start();
}

bool StudioRightDrawer::showsPlaceholder() const { return m_stack->currentWidget() == m_placeholderPage; }

QSizeF StudioRightDrawer::pictureSize() const
{
    return StudioDrawerRules::pictureSize(StudioDrawerRules::storedDrawerWidth(m_context.defaults));
}

void StudioRightDrawer::showPreview(const std::optional<ResultRow>& row)
{
    PreviewHostPlayback::moved(m_shownRow, row);
    m_shownRow = row;
    if (!row) {
        showPage(m_placeholderPage);
        return;
    }
    const PreviewKey key{*row, m_context.search.viewMode() == StudioViewMode::gallery,
                         PrivacyShieldStore::shared().isActive(), pictureSize().toSize()};
    const bool same = m_previewKey && m_previewKey->row.fieldsEqual(key.row) && m_previewKey->gallery == key.gallery &&
                      m_previewKey->shield == key.shield && m_previewKey->picture == key.picture;
    if (!same) {
        m_previewKey = key;
        buildPreview(*row);
    }
    showPage(m_previewPage);
}

void StudioRightDrawer::buildPreview(const ResultRow& row)
{
    SearchModel& search = m_context.search;
    const bool shield = PrivacyShieldStore::shared().isActive();
    QPointer<SearchModel> model(&search);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("drawerPreviewContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);

    auto open = [model, row] {
        if (model) model->open(row);
    };
    m_pane = nullptr;
    // The gallery shows the large picture itself.
    if (search.viewMode() != StudioViewMode::gallery) {
        m_pane = new PreviewPane(row, pictureSize().toSize(), shield, open, content);
        column->addWidget(m_pane);
    }
    // A picture's main colours, read on a worker; a bar left behind by a
    // quick move to another row drops its late result.
    // The pane shows the palette under its header; the gallery has no pane.
    if (!m_pane && (row.kind == FileKind::image || row.kind == FileKind::screenshot))
        column->addWidget(new ColorPaletteBar(row.url, content));

    PreviewActions::Callbacks callbacks;
    callbacks.open = open;
    callbacks.reveal = [model, row] {
        if (!model) return;
        if (model->desktop.reveal) model->desktop.reveal({row.url});
        else FileManagerReveal::show({row.url});
    };
    callbacks.findSimilar = [model, row] {
        if (model) model->findSimilar(row, std::nullopt, true);
    };
    // A file just cloaked or uncloaked leaves or enters the results.
    callbacks.onPrivacyCloakChanged = [model] {
        if (model) model->run();
    };
    m_actions = new PreviewActions(row, callbacks, false, PreviewActions::ControlSize::regular, std::nullopt, content);
    column->addWidget(m_actions);
    MoreActionsMenu::logPlaces(*m_actions);  // where the window checks click
    column->addWidget(new DrawerRule(content));

    // The card keeps its place (and its loaded state) across rows.
    if (!m_previewSpecs) m_previewSpecs = makeSpecs(row);
    else m_previewSpecs->setRow(row);
    m_previewSpecs->setPrivacyShieldActive(shield);
    m_previewSpecs->setParent(content);
    column->addWidget(m_previewSpecs);
    column->addStretch(1);

    QWidget* old = m_previewPage->takeWidget();
    m_previewPage->setWidget(content);
    m_previewContent = content;
    if (old) old->deleteLater();
}

FileInfoDrawer* StudioRightDrawer::infoDrawer() const
{
    return m_info.get();
}

void StudioRightDrawer::showInfo(const std::optional<ResultRow>& row)
{
    FileInfoDrawer* info = m_info.get();
    info->setPrivacyShieldActive(PrivacyShieldStore::shared().isActive());
    info->setRow(row);
    showPage(info);
}

void StudioRightDrawer::ensureBins()
{
    if (m_bins) return;
    m_bins = new StudioBinsDrawer(
        collections(), [this] { close(); }, [this](const CollectionItem& item) { selectCollectionItem(item); },
        m_stack);
    m_stack->addWidget(m_bins);
}

QWidget* StudioRightDrawer::makePlaceholder(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("drawerPlaceholder"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(new SymbolView(QStringLiteral("sidebar.right"), 28, page), 0, Qt::AlignHCenter);
    auto* text = new QLabel(localized(QStringLiteral("Select a file to preview")), page);
    text->setFont(AppTypography::body());
    text->setAlignment(Qt::AlignCenter);
    ApplicationAppearance::tint(text, SystemColors::secondary(), {QPalette::WindowText});
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QuickFileSpecsCard* StudioRightDrawer::makeSpecs(const ResultRow& row)
{
    return new QuickFileSpecsCard(
        row, PrivacyShieldStore::shared().isActive(), [this](const DiscoveredSource& source) { showOrigin(source); },
        nullptr, m_services.specsLoader);
}

void StudioRightDrawer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The divider stores a new width while it is dragged; the picture follows it.
    if (m_shownTab == StudioRightDrawerTab::preview && m_previewKey &&
        m_previewKey->picture != pictureSize().toSize())
        scheduleRefresh();
}

CollectionsStore& StudioRightDrawer::collections() const
{
    return m_services.collections ? *m_services.collections : CollectionsStore::shared();
}

QuickLookCoordinator& StudioRightDrawer::quickLook() const
{
    return m_services.quickLook ? *m_services.quickLook : QuickLookCoordinator::shared();
}

// MARK: actions

void StudioRightDrawer::close()
{
    const StudioWindowState& state = m_context.state;
    const std::optional<StudioRightDrawerTab> open = state.openRightDrawerTab();
    const std::optional<StudioRightDrawerTab> before = state.previousRightDrawerTab();
    m_context.state.setOpenRightDrawerTab(StudioDrawerRules::tabAfterLeaving(
        m_context.search.viewMode(), m_context.search.showsPreview(), before == open ? std::nullopt : before));
}

void StudioRightDrawer::selectCollectionItem(const CollectionItem& item)
{
    const ResultRow built = ResultRow::fromCollection(item.rowRecord());
    if (StudioDrawerRules::isHomeLaunchpad(m_context)) {
        QuickLookCoordinator& coordinator = quickLook();
        coordinator.setCurrent(built.url, built);
        coordinator.showPanel(built);
        return;
    }
    if (const std::optional<ResultRow> match = StudioDrawerRules::firstMatch(m_context.search.currentRows(), item))
        m_context.search.select(*match);
    else
        m_context.search.selectPreviewOverride(built);
    m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
}

void StudioRightDrawer::showOrigin(const DiscoveredSource& source)
{
    SearchModel& search = m_context.search;
    const QList<DiscoveredSourceCluster> clusters =
        m_services.originClusters ? m_services.originClusters() : QList<DiscoveredSourceCluster>{};
    for (const DiscoveredSourceCluster& cluster : clusters) {
        if (cluster.source.id != source.id) continue;
        search.browse(StudioNavSection::sources(source.id), true);
        return;
    }
    // Browsing to the library starts it over and empties the query, so the
    // query comes after the move; setting a new query runs the search.
    search.browse(StudioNavSection::library(), true);
    const QString query = StudioDrawerRules::originQuery(source);
    const bool runs = search.query() != query;
    search.setQuery(query);
    if (!runs) search.run();
}
