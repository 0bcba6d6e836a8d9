// The first-run hairline.
#include "onboarding/OnboardingHairline.h"

#include "components/ComponentPainter.h"

#include <QPainter>

// Fills a strip half a pixel high; the inset shortens it in both layout directions but moves its
// start only left to right, so in a right-to-left layout the gap falls at the right end.
OnboardingHairline::OnboardingHairline(int leadingInset, QWidget* parent) : QWidget(parent), m_inset(leadingInset) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnboardingHairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double start = layoutDirection() == Qt::RightToLeft ? 0 : m_inset;
    painter.fillRect(QRectF(start, 0, width() - m_inset, thickness),
                     ComponentPainter::color(SystemColors::separator(), 0.5));
}
