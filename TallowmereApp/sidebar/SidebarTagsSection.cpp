#include "sidebar/SidebarTagsSection.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the rows come with the section.

SidebarTagsSection::SidebarTagsSection(StudioWindowContext& context, QWidget* parent) : SidebarSectionView(parent), m_context(context) {}
