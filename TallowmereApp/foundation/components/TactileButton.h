// The one button widget behind the shared capsule, circle and symbol
// buttons: the host gives a paint function for the label and, optionally, a
// `TactileButtonStyle` for the pressed feel (none: a plain button with no
// press effect). The button hit-tests as its shape (capsule, circle or
// rectangle), never takes keyboard focus, and tracks hover for the paint
// function. GUI thread.
#pragma once

#include "components/TactileButtonStyle.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

class QVariantAnimation;

class TactileButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { capsule, circle, rectangle };
    // Draws the label into `rect` (the whole button); `hovered` is the
    // pointer's state.
    using Painter = std::function<void(QPainter& painter, const QRectF& rect, bool hovered)>;

    TactileButton(QSize size, std::optional<TactileButtonStyle> style, Painter paint, QWidget* parent = nullptr);
    void setShape(Shape shape) { m_shape = shape; }
    void setPainter(Painter paint);
    // A new fixed size (a label whose text changed).
    void setButtonSize(QSize size);
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void animatePress(bool pressed);

    QSize m_size;
    std::optional<TactileButtonStyle> m_style;
    Painter m_paint;
    Shape m_shape = Shape::capsule;
    bool m_hovered = false;
    double m_pressProgress = 0;  // 0 released … 1 pressed
    QVariantAnimation* m_press = nullptr;
};
