// FeatureGuideSurface: see FeatureGuideSurface.h.
#include "onboarding/FeatureGuideSurface.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"

#include <QPainter>
#include <algorithm>

QColor FeatureGuideSurface::blend(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(lerp(from.redF(), to.redF())), float(lerp(from.greenF(), to.greenF())),
                            float(lerp(from.blueF(), to.blueF())), float(lerp(from.alphaF(), to.alphaF())));
}

FeatureGuideSurface::FeatureGuideSurface(double cornerRadius, QWidget* parent) : QWidget(parent), m_radius(cornerRadius)
{
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void FeatureGuideSurface::setHoverProgress(double progress)
{
    m_hover = std::clamp(progress, 0.0, 1.0);
    update();
}

QColor FeatureGuideSurface::fill(double hover)
{
    return blend(ComponentPainter::color(Studio::controlSurface()), ComponentPainter::color(SystemColors::primary(), 0.06),
               hover);
}

QColor FeatureGuideSurface::border(double hover)
{
    return blend(ComponentPainter::color(Studio::subtleBorder()), ComponentPainter::color(SystemColors::primary(), 0.14),
               hover);
}

void FeatureGuideSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(QRectF(rect()), m_radius), fill(m_hover),
                                    border(m_hover));
}
