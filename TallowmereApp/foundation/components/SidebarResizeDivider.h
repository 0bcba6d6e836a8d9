// The draggable line between a side pane and the centre: a hairline in the
// toolbar divider colour (the primary colour at 20 % while the pointer is
// over it, the accent while dragging) with a 9-wide invisible strip centred
// on it that takes the pointer, shows the left-right resize cursor and drags.
// A drag moves the pane's width with the pointer, bounded and in whole
// points: `currentWidth` and `widthChanged` follow every pointer move, and the
// width is written through its binding once, when the drag ends (the stored
// setting is a file written with fsync: once per pointer move would stall the
// drag on a slow disk). `invert` is for a pane to the divider's right, which a
// drag to the left widens. The widget is the strip: its host centres it on
// the pane's edge and lays the pane out at `currentWidth`. GUI thread.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class UserDefaults;

class SidebarResizeDivider : public QWidget {
    Q_OBJECT
public:
    // A two-way binding to the resized width.
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };
    // The width stored under `key` in `defaults` (`fallback` while none is
    // stored or it is not a number); writes store it there.
    static Binding storedWidth(UserDefaults& defaults, const QString& key, double fallback);
    static double readStoredWidth(const UserDefaults& defaults, const QString& key, double fallback);

    SidebarResizeDivider(Binding width, double minWidth, double maxWidth, bool invert, QWidget* parent = nullptr);

    static constexpr int stripWidth = 9;
    static constexpr double lineWidth = 0.5;

    // The width during a drag, else the bound one.
    double currentWidth() const;
    bool isDragging() const { return m_isDragging; }
    bool isHovered() const { return m_isHovered; }
    double startWidth() const { return m_startWidth; }
    // The hairline's colour in the current state and appearance.
    QColor lineColor() const;
    QSize sizeHint() const override { return {stripWidth, 0}; }

Q_SIGNALS:
    void draggingChanged(bool dragging);
    // The width moved during a drag (and once more when it is stored).
    void widthChanged(double width);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setDragging(bool dragging);
    // Ends a drag: stores the width it reached.
    void finishDrag();

    Binding m_width;
    double m_minWidth;
    double m_maxWidth;
    bool m_invert;
    bool m_isDragging = false;
    bool m_isHovered = false;
    double m_startWidth = 230;
    std::optional<double> m_liveWidth;
    bool m_pressed = false;
    QPointF m_pressGlobal;
};
