// The sidebar's library section: Home, the kinds with their counts, recent files, the capture and Recent menus. GUI thread.
#pragma once

#include "sidebar/SidebarSectionView.h"

struct StudioWindowContext;

class SidebarLibrarySection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarLibrarySection(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
