// A transparent area that moves its window when dragged and reports the
// clicks that did not move it: a press and release without movement runs
// `onSingleClick`, a double click runs `onDoubleClick` (never a drag). A
// press within 6 points of the window's edge resizes the window instead.
// It takes the first click even while its window is inactive. GUI thread.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class WindowDragTouchArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragTouchArea(QWidget* parent = nullptr);

    std::function<void()> onSingleClick;
    std::function<void()> onDoubleClick;

    // The window edges a press at `point` (in this widget) resizes; none
    // away from them.
    Qt::Edges edgesAt(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> m_pressGlobal;
    QPoint m_windowStart;
    bool m_moved = false;
    bool m_systemMove = false;
};
