// The slash-command list shown while a "/" command is typed: the hint line
// when nothing matches, otherwise one row per matching command with its
// symbol tile, title, trigger capsule and detail; the row at the
// controller's index (exactly; no limiting) is highlighted and shows the
// Return key cap. A click runs the command. The list never takes the
// keyboard: the search field keeps it, so the panel's keys go on moving the
// highlight. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"

#include <QWidget>

class QScrollArea;

class SlashCommandList : public QWidget {
    Q_OBJECT
public:
    SlashCommandList(const PanelChromeState& state, PanelChromeActions actions, QWidget* parent = nullptr);
    // The highlighted row, none when the index lies outside the list.
    std::optional<int> highlightedRow() const { return m_highlighted; }
    // Moves the highlight in place and keeps the highlighted row in view.
    void setSelectedIndex(int index);

private:
    std::optional<int> m_highlighted;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_rows;
};
