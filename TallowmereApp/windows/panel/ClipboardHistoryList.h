// The clipboard history shown in place of results: one of three state
// screens (shield on, history off, nothing matching) or the list of copies,
// newest first, with the controller's index highlighted (limited to the
// list) and kept in view by the least scrolling. A click restores the copy
// through the host. The rows' relative times update while the list shows.
// GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"

#include <QWidget>

class QScrollArea;
class QTimer;

class ClipboardHistoryList : public QWidget {
    Q_OBJECT
public:
    ClipboardHistoryList(const PanelChromeState& state, PanelChromeActions actions, QWidget* parent = nullptr);
    // Moves the highlight; scrolls only when the index lies within the list.
    void setSelectedIndex(int index);
    std::optional<int> highlightedRow() const;
    // "now", "42 sec. ago", "5 min. ago", "3 hr. ago", "1 day ago", "2 days ago".
    static QString relativeTime(double copiedAt, double now);

private:
    QList<PanelChromeState::ClipboardEntry> m_items;
    int m_selected = 0;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_rows;
    QTimer* m_clock = nullptr;
};
