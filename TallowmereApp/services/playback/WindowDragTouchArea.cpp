// WindowDragTouchArea: see WindowDragTouchArea.h.
#include "playback/WindowDragTouchArea.h"

#include <QMouseEvent>
#include <QWindow>

namespace {
// Sorts left presses on a widget into window resizes, window moves and clicks. The press decides
// first: at a window edge the system takes over the resize, otherwise the start is kept in
// m_pressGlobal. That optional marks a press in progress; the move and release handlers act on it,
// and without it a move only picks the cursor.
constexpr int edgeBand = 6;
constexpr double dragThreshold = 3;
} // namespace

WindowDragTouchArea::WindowDragTouchArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowDragArea"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

Qt::Edges WindowDragTouchArea::edgesAt(const QPoint& point) const
{
    QWidget* top = window();
    if (!top) return {};
    // >>> floating
    // A window of fixed size (the floating panel's pill) has no edge to pull.
    if (top->minimumSize() == top->maximumSize()) return {};
    // <<< floating
    const QPoint p = mapTo(top, point);
    // Tested in the window's coordinates, so only the parts of this area that lie at the window's
    // rim count. In a window 400 wide, x from 0 to 5 is left and from 394 is right; a corner sets
    // two edges.
    Qt::Edges edges;
    if (p.x() < edgeBand) edges |= Qt::LeftEdge;
    if (p.x() >= top->width() - edgeBand) edges |= Qt::RightEdge;
    if (p.y() < edgeBand) edges |= Qt::TopEdge;
    if (p.y() >= top->height() - edgeBand) edges |= Qt::BottomEdge;
    return edges;
}

void WindowDragTouchArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    if (const Qt::Edges edges = edgesAt(event->position().toPoint()); edges && window()->windowHandle()) {
        window()->windowHandle()->startSystemResize(edges);
        // With no press remembered, the release after a resize cannot count as a click.
        m_pressGlobal.reset();
        return;
    }
    m_pressGlobal = event->globalPosition();
    m_windowStart = window()->pos();
    m_moved = false;
    m_systemMove = false;
}

void WindowDragTouchArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressGlobal) {
        const Qt::Edges edges = edgesAt(event->position().toPoint());
        if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge)))
            setCursor((edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                          ? Qt::SizeFDiagCursor
                          : Qt::SizeBDiagCursor);
        else if (edges & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else if (edges)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    const QPointF delta = event->globalPosition() - *m_pressGlobal;
    // The sum of both distances counts: 1 + 1 still waits, 2 + 1 starts the drag. Once started,
    // coming back near the press point does not stop it.
    if (!m_moved && std::abs(delta.x()) + std::abs(delta.y()) < dragThreshold) return;
    if (!m_moved) {
        m_moved = true;
        // The window manager moves the window where it can; elsewhere the
        // window follows the pointer.
        if (QWindow* handle = window()->windowHandle()) m_systemMove = handle->startSystemMove();
    }
    // Measured from the press rather than the last event, so rounding does not add up.
    if (!m_systemMove) window()->move(m_windowStart + delta.toPoint());
}

void WindowDragTouchArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressGlobal) return QWidget::mouseReleaseEvent(event);
    m_pressGlobal.reset();
    const bool moved = m_moved || window()->pos() != m_windowStart;
    m_moved = false;
    if (!moved && onSingleClick) onSingleClick();
}

void WindowDragTouchArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // The second release then finds no press and runs no further single click; the first click has
    // already run onSingleClick by now.
    m_pressGlobal.reset();
    if (onDoubleClick) onDoubleClick();
}
