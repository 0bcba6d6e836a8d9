// A plain list of the browsing window's sections for the sidebar pane until
// the real sidebar exists: the library and its kinds, recent files,
// applications, the timeline, the full-page tools and the settings. A click
// browses to the row's section with history; the row of the section shown is
// highlighted (payload included). GUI thread.
#pragma once

#include "studio/StudioNavSection.h"

#include <QWidget>
#include <vector>

class QListWidget;
struct StudioWindowContext;

class StudioSidebarStandIn : public QWidget {
    Q_OBJECT
public:
    StudioSidebarStandIn(StudioWindowContext& context, QWidget* parent = nullptr);

    struct Row {
        QString title;
        StudioNavSection section;
    };
    static std::vector<Row> rows();
    QListWidget* list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void followSection();
    void applyColors();

    StudioWindowContext& m_context;
    QListWidget* m_list;
    std::vector<Row> m_rows;
};
