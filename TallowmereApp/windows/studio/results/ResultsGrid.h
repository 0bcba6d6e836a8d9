// The grid view mode of the browsing window's results: the model's ranked
// rows as cards in equal columns from the width and the card size, split
// into titled sections by the grouping mode (a row with two tags in both of
// its tag sections), then the fold of weaker matches and, while open, their
// cards at 85 % opacity. Pinch and Ctrl+wheel zoom, the fast scrubber from
// 24 rows, scrolling to the selection, the card's click, double-click, drag
// and menu, and the background menu, all through the window model (the
// shared CardGridView does the drawing and the mouse). GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/ItemGrouping.h"

#include <QWidget>
#include <vector>

class CardGridView;
class SearchModel;
struct StudioWindowContext;
struct CardGridSection;

class ResultsGrid : public QWidget {
    Q_OBJECT
public:
    explicit ResultsGrid(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the model's results now instead of on the next turn (nothing
    // to do when the rows, their order, grouping and fold are unchanged).
    void reload();
    CardGridView* grid() const { return m_grid; }

    // The sections the grid shows for sorted rows: one untitled
    // section when grouping is off; else one per bucket in the grouping's
    // order (a row in several buckets is listed in each, empty buckets are
    // left out), titles as the bucket gives them.
    static std::vector<CardGridSection> sectionsFor(const SearchModel& search, const std::vector<ResultRow>& rows);
    // The buckets of one row in the model's grouping mode: tags from the
    // facts cache (never the disk on this thread), the rest from the row.
    static std::vector<GroupBucket> bucketsFor(const ResultRow& row, ItemGroupMode mode, double now);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void logCards();

    StudioWindowContext& m_context;
    CardGridView* m_grid;
    QString m_lastLog;
    bool m_stale = true;
};
