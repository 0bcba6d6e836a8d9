// StudioSidebar: see StudioSidebar.h.
#include "studio/sidebar/StudioSidebar.h"

#include "collections/CollectionsStore.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Surfaces.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarCollectionsSection.h"
#include "studio/sidebar/SidebarIndexingCard.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarLibrarySection.h"
#include "studio/sidebar/SidebarLocationsSection.h"
#include "studio/sidebar/SidebarTagsSection.h"
#include "studio/sidebar/SidebarWorkflowsSection.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Order = SidebarSectionOrder;

namespace {

// A thin rule across the sidebar in the divider colour.
class SidebarRule : public QWidget {
public:
    SidebarRule(double opacity, QWidget* parent) : QWidget(parent), m_opacity(opacity) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::toolbarDivider(), m_opacity));
    }

private:
    double m_opacity;
};

} // namespace

StudioSidebar::StudioSidebar(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_background(new FinderSidebarBackground(this))
{
    setObjectName(QStringLiteral("studioSidebar"));
    m_background->lower();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // 1. The clear strip under the title bar.
    auto* strip = new QWidget(this);
    strip->setFixedHeight(topStripHeight);
    layout->addWidget(strip);

    // 2. The sections, in a scroll area without scroll bars.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A column for the pointer and the wheel: with no scroll bars and no
    // focus on its rows, a keyboard focus here would only scroll it unseen.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    ScrollerSuppression::install(m_scroll);
    auto* column = new QWidget(m_scroll);
    m_sections = new QVBoxLayout(column);
    m_sections->setContentsMargins(10, 10, 10, 10);
    m_sections->setSpacing(12);
    m_library = new SidebarLibrarySection(context, column);
    m_collections = new SidebarCollectionsSection(context, column);
    m_workflows = new SidebarWorkflowsSection(context, column);
    m_locations = new SidebarLocationsSection(context, column);
    m_tags = new SidebarTagsSection(context, column);
    buildBlock(SidebarSection::library, m_library);
    buildBlock(SidebarSection::collections, m_collections);
    buildBlock(SidebarSection::workflows, m_workflows);
    buildBlock(SidebarSection::locations, m_locations);
    buildBlock(SidebarSection::tags, m_tags);
    m_sections->addStretch(1);
    m_scroll->setWidget(column);
    column->setAutoFillBackground(false);  // setWidget turns it on
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &StudioSidebar::refreshHoverAfterScroll);
    m_scroll->viewport()->installEventFilter(this);

    // 3. The indexing card under a half-strength rule, while it is needed.
    m_cardSlot = new QWidget(this);
    auto* slot = new QVBoxLayout(m_cardSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(0);
    slot->addWidget(new SidebarRule(0.5, m_cardSlot));
    m_card = new SidebarIndexingCard(context, m_cardSlot);
    slot->addWidget(m_card);
    m_cardSlot->hide();
    layout->addWidget(m_cardSlot);

    // 4. A rule; 5. the footer with the settings button at its ideal size.
    layout->addWidget(new SidebarRule(1.0, this));
    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(10, 8, 10, 8);
    footerRow->setSpacing(8);
    m_settingsButton = new SidebarItemRow(footer);
    m_settingsButton->setObjectName(QStringLiteral("sidebarSettingsButton"));
    m_settingsButton->setTitle(QStringLiteral("Settings"));
    m_settingsButton->setIcon(QStringLiteral("gearshape"));
    m_settingsButton->setIconToken(Tokens::tokenIconMono());
    m_settingsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_settingsButton->setAction(
        [this] { m_context.search.browse(StudioNavSection::settings(SettingsTab::general), true); });
    footerRow->addWidget(m_settingsButton);
    footerRow->addStretch(1);
    layout->addWidget(footer);

    // What the frame follows.
    m_defaultsObserver = m_context.defaults.addObserver([this](const QString& key) {
        if (key == Order::orderKey) applyLayout();
        for (SidebarSection section : Order::allSections())
            if (key == Order::expansionKey(section)) applyFolds();
    });
    connect(&m_context.model, &AppModel::settingsChanged, this, [this] {
        applyLayout();
        updateIndexingCard();
    });
    connect(&m_context.model, &AppModel::statusChanged, this, &StudioSidebar::updateIndexingCard);
    connect(&m_context.model, &AppModel::downloadChanged, this, &StudioSidebar::updateIndexingCard);
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field != SearchModel::Field::navSection) return;
        updateIndexingCard();
        updateSettingsButton();
        // After the sections have marked their rows and laid out.
        QMetaObject::invokeMethod(this, &StudioSidebar::revealSelectedRow, Qt::QueuedConnection);
    });
    CollectionsStore& store = CollectionsStore::shared();
    connect(&store, &CollectionsStore::collectionsChanged, this, &StudioSidebar::applyLayout);
    connect(&store, &CollectionsStore::smartBinsChanged, this, &StudioSidebar::applyLayout);

    applyFolds();
    applyLayout();
    updateIndexingCard();
    updateSettingsButton();
}

StudioSidebar::~StudioSidebar()
{
    m_context.defaults.removeObserver(m_defaultsObserver);
}

void StudioSidebar::buildBlock(SidebarSection section, SidebarSectionView* view)
{
    Block block;
    block.view = view;
    block.frame = new QWidget(view->parentWidget());
    auto* stack = new QVBoxLayout(block.frame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    SidebarCollapsibleSectionHeader::Actions actions;
    actions.canMoveUp = [this, section] { return Order::canMoveUp(storedOrder(), section); };
    actions.canMoveDown = [this, section] { return Order::canMoveDown(storedOrder(), section); };
    actions.onMoveUp = [this, section] { moveSection(section, -1); };
    actions.onMoveDown = [this, section] { moveSection(section, 1); };
    actions.onResetOrder = [this] { resetSectionOrder(); };
    if (Order::hideSettingKey(section)) actions.onHideSection = [this, section] { hideSection(section); };
    actions.addSectionItems = [view](QMenu& menu) { view->addHeaderMenuItems(menu); };
    block.header = new SidebarCollapsibleSectionHeader(Order::title(section), std::move(actions), block.frame);
    block.header->setTrailing(view->makeHeaderTrailing(block.header));
    connect(block.header, &SidebarCollapsibleSectionHeader::toggleRequested, this,
            [this, section] { setExpanded(section, !isExpanded(section)); });
    view->setParent(block.frame);
    stack->addWidget(block.header);
    stack->addWidget(view);
    // The collections section may ask to be shown while a name is typed.
    connect(view, &SidebarSectionView::contentChanged, this, &StudioSidebar::applyLayout);
    m_blocks[section] = block;
}

QString StudioSidebar::storedOrder() const
{
    return m_context.defaults.text(Order::orderKey).value_or(Order::defaultOrderText);
}

std::vector<SidebarSection> StudioSidebar::orderedSections() const
{
    return Order::ordered(storedOrder());
}

std::vector<SidebarSection> StudioSidebar::shownSections() const
{
    std::vector<SidebarSection> shown;
    for (SidebarSection section : orderedSections())
        if (isShown(section)) shown.push_back(section);
    return shown;
}

bool StudioSidebar::isShown(SidebarSection section) const
{
    return m_blocks.at(section).frame->isVisibleTo(m_scroll->widget());
}

void StudioSidebar::moveSection(SidebarSection section, int offset)
{
    if (const std::optional<QString> text = Order::moved(storedOrder(), section, offset))
        m_context.defaults.setText(Order::orderKey, *text);
    applyLayout();
}

void StudioSidebar::resetSectionOrder()
{
    m_context.defaults.setText(Order::orderKey, Order::resetOrderText);
    applyLayout();
}

// The setting changes in the application model (observed), then the same
// value goes to the settings' defaults store, as the settings pane does.
void StudioSidebar::hideSection(SidebarSection section)
{
    const std::optional<QString> key = Order::hideSettingKey(section);
    if (!key) return;
    m_context.model.editSettings([section](AppSettings& settings) {
        if (section == SidebarSection::workflows) settings.showSidebarWorkflows = false;
        if (section == SidebarSection::tags) settings.showSidebarTags = false;
    });
    AppSettings::defaults().setBool(*key, false);
    applyLayout();
}

bool StudioSidebar::isExpanded(SidebarSection section) const
{
    return m_context.defaults.boolValue(Order::expansionKey(section)).value_or(true);
}

void StudioSidebar::setExpanded(SidebarSection section, bool expanded)
{
    m_context.defaults.setBool(Order::expansionKey(section), expanded);
    applyFolds();
}

SidebarCollapsibleSectionHeader* StudioSidebar::header(SidebarSection section) const
{
    return m_blocks.at(section).header;
}

SidebarSectionView* StudioSidebar::sectionView(SidebarSection section) const
{
    return m_blocks.at(section).view;
}

bool StudioSidebar::shouldShow(SidebarSection section) const
{
    const AppSettings& settings = m_context.model.settings();
    switch (section) {
    case SidebarSection::library:
    case SidebarSection::locations: return true;
    case SidebarSection::collections: {
        const CollectionsStore& store = CollectionsStore::shared();
        return !store.collections().empty() || !store.smartBins().empty() || m_collections->isShownWhileEmpty();
    }
    case SidebarSection::workflows: return settings.showSidebarWorkflows;
    case SidebarSection::tags: return settings.showSidebarTags;
    }
    return true;
}

void StudioSidebar::applyLayout()
{
    const std::vector<SidebarSection> order = orderedSections();
    std::vector<bool> shown;
    for (SidebarSection section : order) shown.push_back(shouldShow(section));
    if (order == m_laidOut && shown == m_laidOutShown) return;
    ++m_layoutPasses;
    if (order != m_laidOut) {
        for (SidebarSection section : order) m_sections->removeWidget(m_blocks[section].frame);
        for (size_t i = 0; i < order.size(); ++i) m_sections->insertWidget(int(i), m_blocks[order[i]].frame);
    }
    for (size_t i = 0; i < order.size(); ++i) m_blocks[order[i]].frame->setVisible(shown[i]);
    m_laidOut = order;
    m_laidOutShown = shown;
}

void StudioSidebar::applyFolds()
{
    for (auto& [section, block] : m_blocks) {
        const bool expanded = isExpanded(section);
        block.header->setExpanded(expanded);
        block.view->setVisible(expanded);
    }
}

void StudioSidebar::refreshHoverAfterScroll()
{
    // A wheel scroll moves the rows under a pointer that stays still, and no
    // enter or leave comes until it moves: each row the pointer is no longer
    // over is told it left, and the one now under it that it entered.
    const QPoint global = QCursor::pos();
    QWidget* column = m_scroll->widget();
    for (QWidget* widget : column->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->rect().contains(widget->mapFromGlobal(global))) continue;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
    QWidget* under = QApplication::widgetAt(global);
    if (!under || !column->isAncestorOf(under)) return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QEnterEvent enter(local, local, QPointF(global));
    QCoreApplication::sendEvent(under, &enter);
}

void StudioSidebar::revealSelectedRow()
{
    // A page opened from the menu bar or a key may be marked on a row below
    // the sidebar's fold: the column scrolls just far enough to show it.
    // Before the window is on screen its sizes are not yet the ones it will
    // show: a page opened at start is revealed once the sidebar shows.
    m_revealPending = !isVisible();
    m_revealedAt = -1;
    if (m_revealPending) return;
    QWidget* column = m_scroll->widget();
    for (SidebarItemRow* row : column->findChildren<SidebarItemRow*>()) {
        if (!row->isSelected() || !row->isVisibleTo(column)) continue;
        m_scroll->ensureWidgetVisible(row, 0, m_sections->contentsMargins().bottom());
        // Only a reveal that scrolled is looked at again (below).
        const int value = m_scroll->verticalScrollBar()->value();
        m_revealedAt = value > 0 ? value : -1;
        return;
    }
}

void StudioSidebar::revealAgainFromTheTop()
{
    // The scroll a reveal made fits the height the sidebar had then (a
    // window shows before it has its size): for the new height the column
    // scrolls only as far as the row needs from the top. A scroll the user
    // made since is theirs.
    if (!m_revealAgain) return;
    m_revealAgain = false;
    m_scroll->verticalScrollBar()->setValue(0);
    revealSelectedRow();
}

bool StudioSidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the scroll area fits its range to the new height (which
    // may move the scroll), while the scroll still shows whether the user
    // moved it since the reveal.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_revealedAt >= 0
        && m_scroll->verticalScrollBar()->value() == m_revealedAt && !m_revealAgain) {
        m_revealAgain = true;
        QMetaObject::invokeMethod(this, &StudioSidebar::revealAgainFromTheTop, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void StudioSidebar::updateIndexingCard()
{
    const bool show = SidebarIndexingCard::shouldShow(m_context.search.navSection(), m_context.search, m_context.model);
    if (show == m_cardShown) return;
    m_cardShown = show;
    m_cardSlot->setVisible(show);
}

void StudioSidebar::updateSettingsButton()
{
    m_settingsButton->setSelected(m_context.search.navSection().kind() == StudioNavSection::Kind::settings);
}

void StudioSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_revealPending)
        QMetaObject::invokeMethod(this, &StudioSidebar::revealSelectedRow, Qt::QueuedConnection);
}

void StudioSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
}
