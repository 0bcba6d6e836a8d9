// SettingsSwitch: a painted on/off capsule.
#include "components/SettingsSwitch.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace ComponentPainter;

// Shows the button's checked state as a knob position from 0 to 1, which also drives the fill
// colour. A flip by the user runs through nextCheckState, whose animation feeds m_knob step by
// step; a state set from code goes through checkStateSet and moves the knob at once. Painting
// reads m_knob for the position and the blend, so the two stay together during a slide.
SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    // Tab gives it the focus but a click does not, so clicking alone does not bring up the focus
    // ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toDouble();
        update();
    });
}

QSize SettingsSwitch::sizeHint() const { return {trackWidth, trackHeight}; }

// Set from code (a reload): the knob jumps, nothing slides.
void SettingsSwitch::checkStateSet()
{
    // A slide still running would go on writing m_knob and carry the knob away from the state just
    // set.
    m_slide->stop();
    m_knob = isChecked() ? 1 : 0;
    update();
}

void SettingsSwitch::nextCheckState()
{
    // The base class flips the state first, so isChecked below already gives the new one.
    QAbstractButton::nextCheckState();
    const MotionSpec motion = StudioAnimation::easeOutFor(0.15, 0.05, PlatformFlags::shared().reduceMotion());
    m_slide->stop();
    // Starting from where the knob stands lets a second flip during a slide turn back without a
    // jump.
    m_slide->setStartValue(m_knob);
    m_slide->setEndValue(isChecked() ? 1.0 : 0.0);
    m_slide->setDuration(motion.milliseconds());
    m_slide->setEasingCurve(motion.curve);
    m_slide->start();
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = QRectF(0, 0, trackWidth, trackHeight)
                             .translated((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0);
    // The fill blends from the faint off colour to the accent as the knob moves.
    const QColor off = color(SystemColors::primary(), PlatformFlags::shared().isDark() ? 0.18 : 0.1);
    const QColor on = color(SystemColors::accent());
    // Alpha is blended like the other channels; a channel going from 20 to 220 is 120 with the
    // knob halfway.
    const auto mix = [&](int a, int b) { return int(a + (b - a) * m_knob); };
    const QColor fill(mix(off.red(), on.red()), mix(off.green(), on.green()), mix(off.blue(), on.blue()),
                      mix(off.alpha(), on.alpha()));
    fillAndStroke(painter, capsule(track), fill, color(SystemColors::primary(), 0.06), 0.5);
    const double knob = trackHeight - 4;
    // The knob is 18 - 4 = 14 wide and travels 32 - 14 - 4 = 14, from 2 to 16, which leaves a gap
    // of 2 at either end.
    const QRectF knobRect(track.left() + 2 + m_knob * (track.width() - knob - 4), track.top() + 2, knob, knob);
    shadow(painter, capsule(knobRect), QColor(0, 0, 0, 60), 1.5, QPointF(0, 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    if (hasFocus()) {
        QPen ring(color(SystemColors::accent(), 0.5), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(capsule(track.adjusted(-1, -1, 1, 1)));
    }
}
