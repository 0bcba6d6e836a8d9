// The sidebar's workflows section: one row per cleanup and tool page of the
// window (organizer, duplicates, private collection, moment studio, old
// screenshots, forgotten downloads). A click browses there with history; a
// row is marked only while the window shows exactly its section, tab
// included. Rows never count. GUI thread.
#pragma once

#include "studio/sidebar/SidebarSectionView.h"
#include "searchstate/StudioNavSection.h"

#include <vector>

class SidebarItemRow;
struct StudioWindowContext;

class SidebarWorkflowsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarWorkflowsSection(StudioWindowContext& context, QWidget* parent = nullptr);

    struct Entry {
        QString title;
        QString icon;
        StudioNavSection section;
    };
    // The six rows in order.
    static const std::vector<Entry>& entries();
    const std::vector<SidebarItemRow*>& rows() const { return m_rows; }
    SidebarItemRow* row(const QString& title) const;

private:
    void refresh();

    StudioWindowContext& m_context;
    std::vector<SidebarItemRow*> m_rows;
};
