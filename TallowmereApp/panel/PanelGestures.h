// Turns the mouse over a panel result view into the view state's gesture
// signals, the same for the lists and the card grid: a click reported at
// release (so a press on marked files can still become a drag), a double
// click that opens, a press moved beyond 3 pt that drags, a secondary click
// for the context menu, and taps on the weaker fold. The view answers which
// entry lies under a point. GUI thread.
#pragma once

#include "panel/PanelEntryModel.h"

#include <QPoint>
#include <functional>

class QMouseEvent;

class PanelGestures {
public:
    // `entryAt` gives the entry index under a viewport point, or -1; for the
    // fold it answers only where the fold takes clicks.
    PanelGestures(PanelEntryModel& model, std::function<int(const QPoint&)> entryAt);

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
    std::function<int(const QPoint&)> m_entryAt;
    QPoint m_pressPoint;
    int m_pressed = -1;
    bool m_dragged = false;
    bool m_doubleClicked = false;
};
