// The timeline canvas: files modified within the chosen window, or the files
// recently opened in the application, under a header with the count, the
// added/opened picker and the window menu (or Clear History), showing
// loading, blank, the rows (the cards grouped by date as the section feeds
// are) or the empty state. Everything it shows lives on
// the window model and the recently-opened store; the page is redrawn once
// per turn however many fields one change touched. GUI thread.
#pragma once

#include "studio/canvas/TimelineCanvasRules.h"
#include "studio/results/StudioTimeRangeMenu.h"

#include <QWidget>
#include <optional>

class CanvasPlaceholderView;
class CardGridView;
class QAbstractButton;
class QMenu;
class QStackedLayout;
class QToolButton;
class SegmentedPicker;
class StudioMillerColumnView;
class StudioMultiColumnListView;
class StudioGalleryView;
class TimelineHeaderBar;
struct StudioWindowContext;

class TimelineCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineCanvasView(StudioWindowContext& context, QWidget* parent = nullptr);

    // Brings the page up to date now instead of on the next turn.
    void refresh();

    // What the page shows, for the canvas and the tests.
    StudioTimelineFilter filter() const;
    TimelineCanvasRules::Content content() const { return m_content; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    SegmentedPicker* scopePicker() const { return m_picker; }
    QAbstractButton* clearHistoryButton() const { return m_clearHistory; }
    QToolButton* rangeButton() const { return m_range; }
    QMenu* rangeMenu() const;
    // The empty state while it shows, else none.
    CanvasPlaceholderView* emptyView() const;
    CardGridView* grid() const { return m_grid; }
    // The list mode's view (null until the list mode was first shown, but
    // always made by the media canvas).
    StudioMultiColumnListView* list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void rebuildEmpty(const TimelineCanvasRules::EmptyContent& empty);
    void chooseWindow(StudioTimelineFilter window);
    void clearHistory();

    StudioWindowContext& m_context;
    TimelineHeaderBar* m_header = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QAbstractButton* m_clearHistory = nullptr;
    StudioTimeRangeMenu* m_range = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_fetching = nullptr;
    QWidget* m_rows = nullptr;
    QStackedLayout* m_rowsStack = nullptr;
    CardGridView* m_grid = nullptr;
    StudioMultiColumnListView* m_list = nullptr;
    StudioMillerColumnView* m_columns = nullptr;
    StudioGalleryView* m_gallery = nullptr;  // made when the gallery mode first shows
    QWidget* m_emptyHost = nullptr;
    CanvasPlaceholderView* m_empty = nullptr;

    TimelineCanvasRules::Content m_content = TimelineCanvasRules::Content::empty;
    QString m_title;
    QString m_subtitle;
    QStringList m_gridIDs;  // the rows the grid was last given
    std::optional<std::pair<TimelineRecentScope, StudioTimelineFilter>> m_emptyFor;
    bool m_refreshPending = false;
    bool m_stale = false;  // a change came while hidden
};
