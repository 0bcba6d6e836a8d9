// The sidebar's workflows section: one row per file-care page, selected by its exact section. GUI thread.
#pragma once

#include "sidebar/SidebarSectionView.h"

struct StudioWindowContext;

class SidebarWorkflowsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarWorkflowsSection(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
