// Turns the mouse over a panel result view into the view state's gesture
// signals, the same for the lists and the card grid: a click reported at
// the press (at the release for a plain press on one of two or more marked
// files, so that a drag can still carry them all; a tap on the fold at the
// release), a double
// click that opens, a press moved beyond 3 pt that drags, a secondary click
// for the context menu, and taps on the weaker fold. The view answers which
// entry lies under a point. GUI thread.
#pragma once

#include "panel/PanelEntryModel.h"

#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;

class PanelGestures {
public:
    // `entryAt` gives the entry index under a viewport point, or -1; for the
    // fold it answers only where the fold takes clicks.
    PanelGestures(PanelEntryModel& model, QWidget* view, std::function<int(const QPoint&)> entryAt);

    void press(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release(const QMouseEvent& event);
    void doubleClick(const QMouseEvent& event);
    void contextMenu(const QPoint& point, const QPoint& globalPoint);
    // The entry pressed and not yet released, or -1.
    int pressedEntry() const { return m_pressed; }

    static constexpr int dragDistance = 3;

private:
    PanelEntryModel& m_model;
    QWidget* m_view;
    std::function<int(const QPoint&)> m_entryAt;
    QPoint m_pressPoint;
    int m_pressed = -1;
    bool m_dragged = false;
    bool m_doubleClicked = false;
    bool m_reported = false;  // the press already reported its click
};
