// The spoked spinner.
#include "components/ActivitySpinner.h"

#include "components/ComponentPainter.h"
#include "Platform/TempFolder.h"

#include <QPainter>
#include <QTimerEvent>
#include <cmath>

ActivitySpinner::ActivitySpinner(Size size, QWidget* parent) : QWidget(parent) {
    const int side = size == Size::regular ? 32 : 16;
    setFixedSize(side, side);
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = width();
    painter.translate(side / 2, side / 2);
    const QColor base = ComponentPainter::color(SystemColors::secondary());
    for (int i = 0; i < 12; ++i) {
        QColor spoke = base;
        // The spoke at the current step is darkest; those behind it fade.
        const int age = (m_step - i + 12) % 12;
        spoke.setAlphaF(float(base.alphaF() * (1.0 - age / 13.0)));
        painter.save();
        painter.rotate(i * 30.0);
        painter.setPen(QPen(spoke, side / 12.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.24), QPointF(0, -side * 0.44));
        painter.restore();
    }
}

void ActivitySpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % 12;
    update();
}

// While pictures are taken (TALLOWMERE_SHOTS names their folder) the
// spinner holds its first step, so a picture of a loading state does not
// depend on how long the state lasted.
void ActivitySpinner::showEvent(QShowEvent*) {
    static const bool still = TempFolder::takingPictures();
    if (!still) m_timer.start(1000 / 12, this);
}

void ActivitySpinner::hideEvent(QHideEvent*) { m_timer.stop(); }
