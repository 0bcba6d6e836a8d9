#include "sidebar/SidebarWorkflowsSection.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the rows come with the section.

SidebarWorkflowsSection::SidebarWorkflowsSection(StudioWindowContext& context, QWidget* parent) : SidebarSectionView(parent), m_context(context) {}
