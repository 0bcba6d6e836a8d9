// The list view of results: one row per result under a header with Name,
// Kind, Modified and Size, where Name, Modified and Size cycle the window
// model's sort order. The rows are the caller's (fixed or a feed's, in the
// caller's order, no weaker fold) or the window's ranked results in the
// model's sort order;
// under a grouping mode they fall into collapsible sections (a row of two
// tags in both), followed by the fold of weaker results and their rows
// while it is open, then the caller's footer. The table is never narrower
// than 700 points: below that header and rows scroll sideways together,
// above it only the Name column grows.
//
// Clicks select through the model (Ctrl adds or removes, Shift extends, a
// plain press on one of several selected rows waits for the release so a
// drag carries them all), a double click opens, a drag past 3 points
// carries the row's file or the whole selection, a right click shows the
// result menu. The view keeps no state but the hovered row: order,
// grouping, collapsed sections, fold and selection live in the model, so
// switching views keeps them. It scrolls a newly selected row into view by
// the least movement. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/FileDragGesture.h"
#include "studio/views/StudioRowSource.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ListEntryModel;
class ListHeaderView;
class ListRowDelegate;
class QListView;
class QScrollArea;
struct StudioWindowContext;

class StudioMultiColumnListView : public QWidget {
    Q_OBJECT
public:
    // What the list shows: the window's results, fixed rows or a feed's.
    using Rows = StudioRowSource;

    // `footer` (may be null) is shown after the last row and is owned by the
    // view.
    StudioMultiColumnListView(StudioWindowContext& context, Rows rows, QWidget* footer = nullptr,
                              QWidget* parent = nullptr);
    ~StudioMultiColumnListView() override;

    // Shows the model's state now instead of on the next turn (nothing to
    // do when nothing it lists changed).
    void reload();
    // Other rows to show.
    void setRows(Rows rows);

    ListHeaderView* header() const { return m_header; }
    QListView* list() const { return m_list; }
    const ListEntryModel& entries() const { return *m_model; }
    QScrollArea* sideways() const { return m_sideways; }
    const ListRowDelegate& delegate() const { return *m_delegate; }

    // The row under the pointer. Entering a row claims it; leaving clears it
    // only while it still names that row (a later row may have claimed it).
    std::optional<QString> hoveredRowID() const { return m_hoveredRowID; }
    void rowHoverEntered(const QString& id);
    void rowHoverExited(const QString& id);

    // The first rectangle showing row `id`, in the list's viewport; empty when not laid out.
    QRect rowRect(const QString& id) const;
    // Whether the window counts as inactive (unemphasised selection); a
    // test may fix the answer.
    bool windowInactive() const;
    void setWindowInactiveOverride(std::optional<bool> inactive) { m_inactiveOverride = inactive; }
    // Runs instead of the real drag (tests; the real one cannot run offscreen).
    void setDragStarter(std::function<void(const QStringList&)> starter) { m_dragStarter = std::move(starter); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleReload();
    void rebuild();
    void placeWidgets();
    void scrollToSelection();
    void setHoveredRowID(const std::optional<QString>& id);
    void pressed(QMouseEvent* event, int clickCount);
    void released(QMouseEvent* event);
    void moved(QMouseEvent* event);
    void act(const FileDragGesture::Answer& answer, const ResultRow& row);
    void showMenu(const QPoint& point, const QPoint& global);
    void logRows();
    void scheduleLog();

    StudioWindowContext& m_context;
    Rows m_rows;
    QPointer<QWidget> m_footer;
    ListEntryModel* m_model;
    ListHeaderView* m_header;
    QListView* m_list;
    QScrollArea* m_sideways;
    ListRowDelegate* m_delegate;
    std::optional<QString> m_hoveredRowID;
    std::optional<QString> m_pointerRowID;  // the row the pointer was last over
    std::optional<bool> m_inactiveOverride;
    std::function<void(const QStringList&)> m_dragStarter;
    FileDragGesture m_gesture;
    std::optional<ResultRow> m_pressedRow;
    int m_pressedSection = -1;
    bool m_stale = true;
    bool m_reloadPending = false;
    bool m_scrollPending = false;
    bool m_logPending = false;
    QString m_lastLog;
};
