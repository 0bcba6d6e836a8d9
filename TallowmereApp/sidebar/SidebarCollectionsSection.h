// The sidebar's collections section: pinned and other collections and saved searches, the inline new and rename fields, pinning, deleting and files dropped on a collection. GUI thread.
#pragma once

#include "sidebar/SidebarSectionView.h"

struct StudioWindowContext;

class SidebarCollectionsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarCollectionsSection(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
