// The smooth action pill.
#include "components/SmoothActionButton.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace ComponentPainter;

// Paints a text pill whose press effect is eased while its hover look switches at once. The
// button's pressed and released signals start one shared animation toward 1 or 0, its steps land
// in m_pressProgress, and paintEvent derives both scale and opacity from that. Hover is a separate
// flag that only selects the colours.
SmoothActionButton::SmoothActionButton(const QString& title, bool isProminent, QWidget* parent)
    : QAbstractButton(parent), m_style{isProminent}, m_press(new QVariantAnimation(this)) {
    setText(title);
    setFont(AppTypography::system(SmoothActionButtonStyle::fontPixels, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pressProgress = value.toDouble();
        update();
    });
    auto animate = [this](bool pressed) {
        const MotionSpec motion = SmoothActionButtonStyle::pressMotion(PlatformFlags::shared().reduceMotion());
        m_press->stop();
        // A release during the press animation turns back from the progress reached instead of
        // jumping to full press first.
        m_press->setStartValue(m_pressProgress);
        m_press->setEndValue(pressed ? 1.0 : 0.0);
        m_press->setDuration(motion.milliseconds());
        m_press->setEasingCurve(motion.curve);
        m_press->start();
    };
    // The lambda is copied into each connection, since the local one is gone when the constructor
    // returns.
    connect(this, &QAbstractButton::pressed, this, [animate] { animate(true); });
    connect(this, &QAbstractButton::released, this, [animate] { animate(false); });
}

QSize SmoothActionButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Measured at full size; the press scale is applied only in painting, so pressing does not
    // disturb the layout around the button.
    return QSizeF(metrics.horizontalAdvance(text()) + 2 * SmoothActionButtonStyle::horizontalMargin,
                  metrics.height() + 2 * SmoothActionButtonStyle::verticalMargin)
        .toSize();
}

void SmoothActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    // Progress 0 gives a scale of 1 and progress 1 gives pressedScale, with a straight line
    // between; the opacity below follows the same formula.
    const double scale = 1.0 + (SmoothActionButtonStyle::pressedScale - 1.0) * m_pressProgress;
    // Moving the centre to the origin, scaling and moving back makes the pill shrink about its
    // middle rather than toward its top left corner.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.setOpacity(1.0 + (SmoothActionButtonStyle::pressedOpacity - 1.0) * m_pressProgress);
    const SmoothActionButtonStyle::Look look = m_style.look(m_hovered);
    fillAndStroke(painter, rounded(bounds, SmoothActionButtonStyle::cornerRadius), color(look.fill), color(look.border), 1);
    // Drawn under the same transform and opacity as the pill, so the title shrinks and fades with
    // it.
    ComponentPainter::text(painter, bounds, text(), font(), color(look.foreground), Qt::AlignCenter);
}

void SmoothActionButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;  // the hover change itself is not animated
    update();
    QAbstractButton::enterEvent(event);
}

void SmoothActionButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
