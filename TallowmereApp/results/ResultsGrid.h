// The grid view mode of the browsing window's results: the model's ranked
// rows as cards in equal columns from the width and the card size, split
// into titled sections by the grouping mode, then the fold of weaker matches
// and, while open, their cards at 85 % opacity. Pinch and Ctrl+wheel zoom,
// the fast scrubber from 24 rows, scrolling to the selection, the card's
// click, double-click, drag and menu, and the background menu, all through
// the window model. GUI thread.
#pragma once

#include <QWidget>

class CardGridView;
struct StudioWindowContext;

class ResultsGrid : public QWidget {
    Q_OBJECT
public:
    explicit ResultsGrid(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the model's results now instead of on the next turn.
    void reload();
    CardGridView* grid() const { return m_grid; }

private:
    StudioWindowContext& m_context;
    CardGridView* m_grid;
};
