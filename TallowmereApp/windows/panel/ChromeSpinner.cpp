// The turning arc of the panel's waits.
#include "panel/ChromeSpinner.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QPainter>
#include <QVariantAnimation>

// Turns an arc through 360 degrees every 900 ms: the animation's ticks set m_angle and
// paintEvent() draws from it. It runs only between show and hide, and the motion flags are read at
// each show.
ChromeSpinner::ChromeSpinner(int side, QWidget* parent) : QWidget(parent), m_side(side), m_turn(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

void ChromeSpinner::showEvent(QShowEvent*) {
    if (!PlatformFlags::shared().suppressesDecorativeMotion()) m_turn->start();
}

void ChromeSpinner::hideEvent(QHideEvent*) { m_turn->stop(); }

void ChromeSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A side of 16 gives about 1.8 and 32 about 3.6; small sides stop at 1.5.
    const double width = std::max(1.5, m_side / 9.0);
    const QRectF area = QRectF(rect()).adjusted(width, width, -width, -width);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::secondary(), 0.25), width));
    painter.drawEllipse(area);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::secondary()), width, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree counter-clockwise, so the minus turns this 100-degree arc
    // clockwise.
    painter.drawArc(area, int(-m_angle * 16), 100 * 16);
}
