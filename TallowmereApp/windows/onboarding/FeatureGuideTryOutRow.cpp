// FeatureGuideTryOutRow: see FeatureGuideTryOutRow.h.
#include "onboarding/FeatureGuideTryOutRow.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

using StringTable::localized;
using ComponentPainter::color;
using ComponentPainter::lineHeight;

namespace {

constexpr double insetX = 14;
constexpr double insetY = 10;

QFont queryFont() { return AppTypography::system(13, QFont::DemiBold); }
QFont titleFont() { return AppTypography::system(11.5); }
QFont capsuleFont() { return AppTypography::system(11, QFont::Medium); }

double contentHeight()
{
    return std::max({lineHeight(queryFont()) + 2 + lineHeight(titleFont()), lineHeight(capsuleFont()) + 6, 16.0, 14.0});
}

} // namespace

FeatureGuideTryOutRow::FeatureGuideTryOutRow(FeatureGuideContent::SampleQuery sample, QWidget* parent)
    : FeatureGuideSurface(10, parent), m_sample(std::move(sample))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(contentHeight() + 2 * insetY)));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(QLatin1Char('"') + m_sample.query + QLatin1Char('"'));
}

void FeatureGuideTryOutRow::setHovered(bool hovered)
{
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    if (m_animation) m_animation->stop();
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(hoverProgress());
    animation->setEndValue(hovered ? 1.0 : 0.0);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setHoverProgress(value.toDouble()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QColor FeatureGuideTryOutRow::arrowColor() const
{
    return blend(color(SystemColors::tertiary()), color(SystemColors::accent()), hoverProgress());
}

QSize FeatureGuideTryOutRow::sizeHint() const { return {600, height()}; }

QSize FeatureGuideTryOutRow::minimumSizeHint() const { return {200, height()}; }

void FeatureGuideTryOutRow::paintEvent(QPaintEvent* event)
{
    FeatureGuideSurface::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(rect()).adjusted(insetX, insetY, -insetX, -insetY);
    const double middle = inner.center().y();
    ComponentPainter::symbol(painter, m_sample.icon, QRectF(inner.left(), middle - 8, 24, 16), 14,
                             color(Tokens::tokenIconMono()));

    // Trailing end first: arrow, then the capsule before it.
    const QRectF arrow(inner.right() - 16, middle - 8, 16, 16);
    ComponentPainter::symbol(painter, QStringLiteral("arrow.right.circle.fill"), arrow, 16, arrowColor());
    const QString media = localized(m_sample.mediaType);
    const double capsuleWidth = ComponentPainter::textWidth(media, capsuleFont()) + 16;
    const double capsuleHeight = lineHeight(capsuleFont()) + 6;
    const QRectF capsule(arrow.left() - 14 - capsuleWidth, middle - capsuleHeight / 2, capsuleWidth, capsuleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(SystemColors::primary(), 0.05));
    painter.drawPath(ComponentPainter::capsule(capsule));
    ComponentPainter::text(painter, capsule, media, capsuleFont(), color(SystemColors::secondary()), Qt::AlignCenter);

    const double textLeft = inner.left() + 24 + 14;
    const double textWidth = std::max(0.0, capsule.left() - 14 - textLeft);
    const double block = lineHeight(queryFont()) + 2 + lineHeight(titleFont());
    const double top = middle - block / 2;
    ComponentPainter::text(painter, QRectF(textLeft, top, textWidth, lineHeight(queryFont())),
                           QLatin1Char('"') + m_sample.query + QLatin1Char('"'), queryFont(),
                           color(SystemColors::primary()));
    ComponentPainter::text(painter, QRectF(textLeft, top + lineHeight(queryFont()) + 2, textWidth, lineHeight(titleFont())),
                           localized(m_sample.title), titleFont(), color(SystemColors::secondary()));
}

void FeatureGuideTryOutRow::enterEvent(QEnterEvent*) { Q_EMIT pointerEntered(); }

void FeatureGuideTryOutRow::leaveEvent(QEvent*) { Q_EMIT pointerLeft(); }

void FeatureGuideTryOutRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}
