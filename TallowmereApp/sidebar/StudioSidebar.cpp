/*
 * Builds the sidebar column: five sections, each under a plain label, inside a scroll area, with
 * the indexing card below it so that scrolling does not move the card. The sections and the card
 * share the one context passed in, which is held by reference and must outlive the sidebar.
 */
#include "sidebar/StudioSidebar.h"

#include "sidebar/SidebarCollectionsSection.h"
#include "sidebar/SidebarIndexingCard.h"
#include "sidebar/SidebarLibrarySection.h"
#include "sidebar/SidebarLocationsSection.h"
#include "sidebar/SidebarTagsSection.h"
#include "sidebar/SidebarWorkflowsSection.h"
#include "studiowindow/StudioWindowContext.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Outline: the headers, order, folds and footer come with the frame.

StudioSidebar::StudioSidebar(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("studioSidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* sections = new QVBoxLayout(column);
    m_library = new SidebarLibrarySection(context, column);
    m_collections = new SidebarCollectionsSection(context, column);
    m_workflows = new SidebarWorkflowsSection(context, column);
    m_locations = new SidebarLocationsSection(context, column);
    m_tags = new SidebarTagsSection(context, column);
    // The order on screen comes from this table, not from the order of creation above.
    const std::pair<const char*, QWidget*> order[] = {{"Library", m_library},
                                                      {"Collections", m_collections},
                                                      {"Workflows", m_workflows},
                                                      {"Locations", m_locations},
                                                      {"Tags", m_tags}};
    for (const auto& [title, section] : order) {
        sections->addWidget(new QLabel(QString::fromUtf8(title), column));
        sections->addWidget(section);
    }
    // Takes the spare height, so a few short sections stay at the top instead of spreading out.
    sections->addStretch(1);
    scroll->setWidget(column);
    column->setAutoFillBackground(false);  // setWidget turns it on
    // The viewport paints a background of its own too; either fill left on would cover what lies
    // behind the sections.
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    // The card hides itself in its constructor and takes no room in the layout until it is shown.
    m_card = new SidebarIndexingCard(context, this);
    layout->addWidget(m_card);
}
