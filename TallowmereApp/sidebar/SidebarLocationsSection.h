// The sidebar's locations section: the chosen folders with their status, icons, menus and cloaking, and folders dropped on the section to add them. GUI thread.
#pragma once

#include "sidebar/SidebarSectionView.h"

struct StudioWindowContext;

class SidebarLocationsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarLocationsSection(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
