// Outline: keeps the row until the buttons exist.
#include "studio/StudioInspectorQuickActions.h"

// Keeps a copy of the row, the shield state and the page for the bar. The search model is held by
// reference and must outlive it; until the setters are called, the row is default-constructed and
// the page is 1.
StudioInspectorQuickActions::StudioInspectorQuickActions(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search)
{
}

void StudioInspectorQuickActions::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
}

void StudioInspectorQuickActions::setActivePage(int page)
{
    m_activePage = page;
}

void StudioInspectorQuickActions::copyFileAction() {}
void StudioInspectorQuickActions::copyImageAction() {}
void StudioInspectorQuickActions::copyPathAction() {}
