// CompanionProgressBar: track and fill as two capsules.
#include "companion/CompanionProgressBar.h"

#include "components/ComponentPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

CompanionProgressBar::CompanionProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CompanionProgressBar::setFraction(double fraction) {
    // The finite test comes first because clamp lets a NaN through. So 1.7 becomes 1 and -0.2
    // becomes 0, but infinity becomes 0, not 1.
    const double next = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (next == m_fraction) return;
    m_fraction = next;
    update();
}

QSize CompanionProgressBar::sizeHint() const {
    // The width of 100 is only a preference; the expanding policy lets the bar take more.
    return {100, barHeight};
}

void CompanionProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    painter.fillPath(ComponentPainter::capsule(track), ComponentPainter::color(SystemColors::primary(), 0.1));
    // Zero must leave before the minimum width applies, or an empty bar would show a dot. In a bar
    // 200 wide and 4 high, 0.01 gives 2, raised to 4.
    if (m_fraction <= 0) return;
    // A sliver narrower than the bar is high still shows as a round dot.
    const double width = std::max(track.height(), track.width() * m_fraction);
    painter.fillPath(ComponentPainter::capsule(QRectF(track.topLeft(), QSizeF(width, track.height()))),
                     ComponentPainter::color(SystemColors::accent()));
}
