// The eased changes of one sidebar row's background: its hover, drop-target
// and selection layers fade toward their new state (ease-out 0.12 s, 0.05 s
// under reduce motion, read when the change starts) instead of switching at
// once. At rest the layers are 0 or 1 and the drawing is exactly the row
// look of StudioSidebarRowBackground. One per row, owned by it; GUI thread.
#pragma once

#include <QObject>
#include <QRectF>

class QPainter;
struct MotionSpec;
class QVariantAnimation;
class QWidget;

class SidebarRowMotion : public QObject {
    Q_OBJECT
public:
    // `owner` is repainted at every step.
    explicit SidebarRowMotion(QWidget* owner);

    // The row's new state; a row that is not on screen changes at once.
    void setState(bool isSelected, bool isHovered, bool isDropTarget);
    // The background as it stands now, in `bounds` with `cornerRadius`.
    void paint(QPainter& painter, const QRectF& bounds, double cornerRadius) const;

    // How much of each layer shows now, 0 to 1: the hover fill and border
    // (hovered and not selected), the drop target's accent fill, and the
    // selection layer (selected and not a drop target).
    double hoverAmount() const { return m_hover.value; }
    double dropAmount() const { return m_drop.value; }
    double selectionAmount() const { return m_selection.value; }

private:
    struct Layer {
        double value = 0;
        double target = 0;
        QVariantAnimation* motion = nullptr;
    };
    void makeLayer(Layer& layer);
    void moveTo(Layer& layer, double target, bool animate, const MotionSpec& motion);

    QWidget* m_owner;
    Layer m_hover, m_drop, m_selection;
};
