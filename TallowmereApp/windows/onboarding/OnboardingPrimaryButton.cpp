// The first-run forward button.
#include "onboarding/OnboardingPrimaryButton.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

// Paints a button whose press is a number, m_pressProgress, moved between 0 and 1 by a single
// animation. The pressed and released signals call animatePress(), the animation's ticks store the
// number and repaint, and paintEvent() blends the resting and the pressed look() by it. Hover is a
// plain flag kept by enterEvent() and leaveEvent() and changes the fill without animation.
OnboardingPrimaryButton::OnboardingPrimaryButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_press(new QVariantAnimation(this)) {
    setText(title);
    setFont(AppTypography::system(13, QFont::DemiBold));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pressProgress = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
}

QSize OnboardingPrimaryButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up so that a fractional width is not cut: 61.3 + 2 * 16 = 93.3 becomes 94.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalInset)), int(buttonHeight));
}

OnboardingPrimaryButton::Look OnboardingPrimaryButton::look(bool enabled, bool hovered, bool pressed) {
    using ComponentPainter::color;
    // Decided before hover and press are looked at, so both looks of a disabled button are equal
    // and paintEvent() has nothing to blend. The border has alpha 0 and does not show.
    if (!enabled)
        return {color(SystemColors::tertiary()), color(SystemColors::primary(), 0.08), QColor(255, 255, 255, 0), 1.0, 1.0};
    QColor white(Qt::white);
    white.setAlphaF(0.14);
    return {QColor(Qt::white), color(Tokens::finderBlue(), hovered ? 0.88 : 1.0), white, pressed ? 0.98 : 1.0,
            pressed ? 0.92 : 1.0};
}

void OnboardingPrimaryButton::animatePress(bool pressed) {
    // While the button is disabled, either signal leads back to 0.
    if (!isEnabled()) pressed = false;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    m_press->stop();
    // Starts from the progress reached, so a quick click released at 0.6 returns from 0.6, not
    // from 1.
    m_press->setStartValue(m_pressProgress);
    m_press->setEndValue(pressed ? 1.0 : 0.0);
    m_press->setDuration(motion.milliseconds());
    m_press->setEasingCurve(motion.curve);
    m_press->start();
}

void OnboardingPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // Text, fill and border do not depend on the press, so only scale and opacity are blended: at
    // progress 0.5 an enabled button has scale 0.99 and opacity 0.96.
    const Look rest = look(enabled, m_hovered, false);
    const Look down = look(enabled, m_hovered, true);
    // A button disabled in mid-press is drawn at rest at once, whatever progress is stored.
    const double progress = enabled ? m_pressProgress : 0.0;
    const double scale = rest.scale + (down.scale - rest.scale) * progress;
    const QRectF bounds = QRectF(rect());
    // Moving the centre to the origin and back makes the button shrink towards its middle, not its
    // top left corner.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.setOpacity(rest.opacity + (down.opacity - rest.opacity) * progress);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(bounds, cornerRadius), rest.fill, rest.border, 0.5);
    if (hasFocus()) {
        QColor ring = ComponentPainter::color(Tokens::finderBlue(), 0.5);
        // The ring is 2 wide and its path lies 1 inside the edge, so it fits exactly; the radius
        // is 1 less to keep the curves parallel.
        painter.setPen(QPen(ring, 2));
        painter.drawPath(ComponentPainter::rounded(bounds.adjusted(1, 1, -1, -1), cornerRadius - 1));
    }
    ComponentPainter::text(painter, bounds.adjusted(horizontalInset, 0, -horizontalInset, 0), text(), font(), rest.text,
                           Qt::AlignCenter);
}

bool OnboardingPrimaryButton::hitButton(const QPoint& position) const {
    // Tests the unscaled shape, so the shrinking of a pressed button does not move its edge away
    // from the pointer. The corners outside the curve do not count.
    return ComponentPainter::rounded(QRectF(rect()), cornerRadius).contains(QPointF(position));
}

void OnboardingPrimaryButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OnboardingPrimaryButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void OnboardingPrimaryButton::changeEvent(QEvent* event) {
    // sizeHint() measures with the current font, so the layout must hear of a font change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) updateGeometry();
    QAbstractButton::changeEvent(event);
}
