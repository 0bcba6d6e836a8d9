// The first-run card: control surface, subtle border.
#include "onboarding/OnboardingCard.h"

#include "components/ComponentPainter.h"

#include <QPainter>
#include <QVBoxLayout>

OnboardingCard::OnboardingCard(QWidget* parent) : QWidget(parent), m_content(new QVBoxLayout(this)) {
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
}

void OnboardingCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The border is centred on the outline: half of it lies outside the fill.
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, ComponentPainter::color(Studio::controlSurface()));
    painter.strokePath(shape, QPen(ComponentPainter::color(Studio::subtleBorder()), 0.5));
}
