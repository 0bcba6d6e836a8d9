// StudioSidebarStandIn: see StudioSidebarStandIn.h.
#include "studiowindow/StudioSidebarStandIn.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "studio/SearchModel.h"
#include "studiowindow/StudioWindowContext.h"

#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

using StringTable::localized;

// Offers a fixed table of destinations and keeps the highlight on the section the model shows. A
// click asks the model to browse to the row's section; the model's navSection change then brings
// followSection(), which sets the highlight, so navigation started elsewhere is followed in the
// same way. List row i always stands for m_rows[i], so both must keep the same order. The context
// is held by reference and must outlive the sidebar.
StudioSidebarStandIn::StudioSidebarStandIn(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_list(new QListWidget(this)), m_rows(rows())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->addWidget(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    // Clicking a row leaves the keyboard focus where it was.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFont(AppTypography::system(13));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Row& row : m_rows) m_list->addItem(localized(row.title));
    // itemClicked fires for the user's clicks only. A signal of the current row would also fire
    // for setCurrentRow() in followSection() and start another browse.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = m_list->row(item);
        if (index >= 0 && index < int(m_rows.size())) m_context.search.browse(m_rows[size_t(index)].section, true);
    });
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) followSection();
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
    applyColors();
    followSection();
}

std::vector<StudioSidebarStandIn::Row> StudioSidebarStandIn::rows()
{
    using S = StudioNavSection;
    // The order here is the order on screen. A new entry needs nothing else: the list, the click
    // and the highlight all work from this table. Titles are translated when the list is filled.
    return {
        {QStringLiteral("All Files"), S::library()},
        {QStringLiteral("Images"), S::library(ResultGroupKind::images)},
        {QStringLiteral("Screenshots"), S::library(ResultGroupKind::screenshots)},
        {QStringLiteral("Documents"), S::library(ResultGroupKind::documents)},
        {QStringLiteral("Videos"), S::library(ResultGroupKind::video)},
        {QStringLiteral("Audio"), S::library(ResultGroupKind::audio)},
        {QStringLiteral("Code"), S::library(ResultGroupKind::code)},
        {QStringLiteral("Recent"), S::recent()},
        {QStringLiteral("Applications"), S::applications()},
        {QStringLiteral("Timeline"), S::timeline(StudioTimelineFilter::past90Days)},
        {QStringLiteral("Smart Organizer"), S::smartOrganizer()},
        {QStringLiteral("Duplicate Cleaner"), S::findDuplicates()},
        {QStringLiteral("Private Collection"), S::secretVault()},
        {QStringLiteral("Moment Studio"), S::momentStudio()},
        {QStringLiteral("Old Screenshots"), S::staleAssets(StaleCleanerTab::screenshots)},
        {QStringLiteral("Forgotten Downloads"), S::staleAssets(StaleCleanerTab::downloads)},
        {QStringLiteral("Origins"), S::sources()},
        {QStringLiteral("Feature Guide"), S::featureGuide()},
        {QStringLiteral("Settings"), S::settings(SettingsTab::general)},
    };
}

void StudioSidebarStandIn::followSection()
{
    const StudioNavSection& shown = m_context.search.navSection();
    // Cleared first, so that a section without a row leaves nothing highlighted instead of the
    // previous row. For the settings page the kind alone decides: its row holds the general tab,
    // yet it lights up for another tab too. Other rows need an equal section.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    // The one Settings row stands for every tab of the settings page.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].section == shown ||
            (shown.kind() == StudioNavSection::Kind::settings && m_rows[i].section.kind() == shown.kind()))
            m_list->setCurrentRow(int(i));
}

void StudioSidebarStandIn::applyColors()
{
    QPalette palette = m_list->palette();
    // With a transparent base and no fill of the viewport, the colour drawn by paintEvent() shows
    // through the list.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, ComponentPainter::color(SystemColors::primary()));
    palette.setColor(QPalette::Highlight, ComponentPainter::color(Tokens::tokenItemSelected()));
    // The same colour as normal text, so only the background marks the chosen row.
    palette.setColor(QPalette::HighlightedText, ComponentPainter::color(SystemColors::primary()));
    m_list->setPalette(palette);
    m_list->viewport()->setAutoFillBackground(false);
    // The list's palette holds fixed colours and is set anew at each appearance change, while
    // paintEvent() looks its colour up each time and needs only a repaint.
    update();
}

void StudioSidebarStandIn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderSidebar()));
}
