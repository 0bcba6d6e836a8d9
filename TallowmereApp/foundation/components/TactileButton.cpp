// A painted button with the tactile press.
#include "components/TactileButton.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVariantAnimation>

TactileButton::TactileButton(QSize size, std::optional<TactileButtonStyle> style, Painter paint, QWidget* parent)
    : QAbstractButton(parent), m_size(size.expandedTo(QSize(0, 0))), m_style(style), m_paint(std::move(paint)) {
    setFocusPolicy(Qt::NoFocus);
    // An empty QSize() would be a fixed size of -1 × -1, which Qt refuses
    // with a warning; a host that sizes the button later passes nothing.
    setFixedSize(m_size);
    setAttribute(Qt::WA_Hover);
    if (m_style) {
        m_press = new QVariantAnimation(this);
        connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_pressProgress = value.toDouble();
            update();
        });
        connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
        connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
    }
}

void TactileButton::setPainter(Painter paint) {
    m_paint = std::move(paint);
    update();
}

void TactileButton::setButtonSize(QSize size) {
    size = size.expandedTo(QSize(0, 0));
    if (size == m_size) return;
    m_size = size;
    setFixedSize(size);
    updateGeometry();
}

void TactileButton::animatePress(bool pressed) {
    // Read reduce motion now, as every animated change does.
    const MotionSpec motion = TactileButtonStyle::pressMotion(PlatformFlags::shared().reduceMotion());
    m_press->stop();
    m_press->setStartValue(m_pressProgress);
    m_press->setEndValue(pressed ? 1.0 : 0.0);
    m_press->setDuration(motion.milliseconds());
    m_press->setEasingCurve(motion.curve);
    m_press->start();
}

void TactileButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    if (m_style) {
        const TactileButtonStyle::Look pressed = m_style->look(true, PlatformFlags::shared().reduceMotion());
        const double scale = 1.0 + (pressed.scale - 1.0) * m_pressProgress;
        const double opacity = 1.0 + (pressed.opacity - 1.0) * m_pressProgress;
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        painter.setOpacity(opacity);
    }
    if (m_paint)
        m_paint(painter, bounds, m_hovered);
}

bool TactileButton::hitButton(const QPoint& position) const {
    const QRectF bounds = QRectF(rect());
    switch (m_shape) {
    case Shape::capsule: return ComponentPainter::capsule(bounds).contains(QPointF(position) + QPointF(0.5, 0.5));
    case Shape::circle: {
        QPainterPath circle;
        circle.addEllipse(bounds);
        return circle.contains(QPointF(position) + QPointF(0.5, 0.5));
    }
    case Shape::rectangle: return rect().contains(position);
    }
    return false;
}

void TactileButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TactileButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
