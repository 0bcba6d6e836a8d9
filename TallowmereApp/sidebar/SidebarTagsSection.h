// The sidebar's tags section: the standard and other tags, All Tags, and files dropped on a tag to tag them. GUI thread.
#pragma once

#include "sidebar/SidebarSectionView.h"

struct StudioWindowContext;

class SidebarTagsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarTagsSection(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
