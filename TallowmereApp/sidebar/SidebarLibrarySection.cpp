#include "sidebar/SidebarLibrarySection.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the rows come with the section.

SidebarLibrarySection::SidebarLibrarySection(StudioWindowContext& context, QWidget* parent) : SidebarSectionView(parent), m_context(context) {}
