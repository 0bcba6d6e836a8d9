// The quick actions bar at the foot of the inspector column: open, reveal,
// find similar, copy (with its menu of copy variants and the subject
// cut-out for pictures), split for PDFs and share, with the three copy
// actions (file, picture, path) the inspector's keys also call. Every action
// works on the row shown when it was clicked. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>

class SearchModel;

class StudioInspectorQuickActions : public QWidget {
    Q_OBJECT
public:
    explicit StudioInspectorQuickActions(SearchModel& search, QWidget* parent = nullptr);

    void setRow(const ResultRow& row, bool isPrivacyShieldActive);
    // The hero's page (1-based), which the split button opens at.
    void setActivePage(int page);

    void copyFileAction();
    void copyImageAction();
    void copyPathAction();

private:
    SearchModel& m_search;
    ResultRow m_row;
    bool m_shieldActive = false;
    int m_activePage = 1;
};
