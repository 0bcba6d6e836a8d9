#include "sidebar/SidebarLocationsSection.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the rows come with the section.

SidebarLocationsSection::SidebarLocationsSection(StudioWindowContext& context, QWidget* parent) : SidebarSectionView(parent), m_context(context) {}
