#include "sidebar/SidebarCollectionsSection.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the rows come with the section.

SidebarCollectionsSection::SidebarCollectionsSection(StudioWindowContext& context, QWidget* parent) : SidebarSectionView(parent), m_context(context) {}
