#include "sidebar/SidebarIndexingCard.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the card's rules and painting come with the card.

SidebarIndexingCard::SidebarIndexingCard(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    hide();
}

bool SidebarIndexingCard::shouldShow(const StudioNavSection&, const SearchModel&, const AppModel&)
{
    return false;
}
