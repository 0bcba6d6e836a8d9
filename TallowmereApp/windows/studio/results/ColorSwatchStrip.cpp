// ColorSwatchStrip: see ColorSwatchStrip.h.
#include "studio/results/ColorSwatchStrip.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/HexColor.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

constexpr double framePadding = 2;  // room for the chosen swatch's accent ring
constexpr double hoverScale = 1.14;

QColor gray() { return QColor(Qt::gray); }

} // namespace

ColorSwatchStrip::Swatch::Swatch(ColorSwatchStrip& strip, DominantColorName colour)
    : QAbstractButton(&strip), m_strip(strip), m_colour(colour)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("swatch.") + DominantColorNames::shortTitle(colour));
    setToolTip(StringTable::formatted(QStringLiteral("Filter visual files by %@"),
                                      {StringTable::localized(DominantColorNames::rawValue(colour))}));
    setAccessibleName(StringTable::formatted(QStringLiteral("Color %@"),
                                             {StringTable::localized(DominantColorNames::shortTitle(colour))}));
    connect(this, &QAbstractButton::clicked, &strip, [this] { Q_EMIT m_strip.colourChosen(m_colour); });
}

QSize ColorSwatchStrip::Swatch::sizeHint() const
{
    const int side = int(std::ceil(m_strip.m_dotSize + 2 * framePadding));
    return {side, side};
}

ColorSwatchStrip::Swatch::Look ColorSwatchStrip::Swatch::look() const
{
    const bool selected = m_strip.m_selected == m_colour;
    const bool hovered = m_strip.m_hovered == m_colour;
    Look look;
    look.fill = HexColor::parseOr(DominantColorNames::hex(m_colour), gray());
    look.accentRing = selected;
    if (selected) {
        look.ringWidth = 1.75;
        look.ringOpacity = 1.0;
    } else {
        look.ringWidth = 0.75;
        // The near-black and near-white swatches need their ring to be seen.
        const bool extreme = m_colour == DominantColorName::dark || m_colour == DominantColorName::light;
        look.ringOpacity = extreme ? 0.28 : hovered ? 0.45 : 0.16;
    }
    look.scale = hovered && !selected ? hoverScale : 1.0;
    return look;
}

void ColorSwatchStrip::Swatch::paintEvent(QPaintEvent*)
{
    const Look now = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_shownScale, m_shownScale);
    const double dot = m_strip.m_dotSize;
    const QRectF circle(-dot / 2, -dot / 2, dot, dot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(now.fill);
    painter.drawEllipse(circle);
    // Rings are drawn inside the edge of their shape.
    const double inset = now.ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), now.ringOpacity), now.ringWidth));
    painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    if (now.accentRing) {
        const double accentWidth = 1.5;
        const QRectF padded = circle.adjusted(-framePadding, -framePadding, framePadding, framePadding);
        const double half = accentWidth / 2;
        painter.setPen(QPen(ComponentPainter::color(SystemColors::accent()), accentWidth));
        painter.drawEllipse(padded.adjusted(half, half, -half, -half));
    }
}

void ColorSwatchStrip::Swatch::retarget()
{
    const double target = look().scale;
    if (m_motion) m_motion->stop();
    if (target == m_shownScale) {
        update();
        return;
    }
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    if (!m_motion) {
        m_motion = new QVariantAnimation(this);
        connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shownScale = value.toDouble();
            update();
        });
    }
    m_motion->setStartValue(m_shownScale);
    m_motion->setEndValue(target);
    m_motion->setDuration(std::max(1, motion.milliseconds()));
    m_motion->setEasingCurve(motion.curve);
    m_motion->start();
}

bool ColorSwatchStrip::Swatch::hitButton(const QPoint& pos) const
{
    // The clickable shape is the circle of the frame.
    const QRectF frame = QRectF(rect());
    const QPointF offset = QPointF(pos) - frame.center();
    const double radius = frame.width() / 2;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

void ColorSwatchStrip::Swatch::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_strip.setHovered(m_colour);
}

void ColorSwatchStrip::Swatch::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    // The pointer may already have entered the neighbour, which then owns
    // the hover.
    if (m_strip.m_hovered == m_colour) m_strip.setHovered(std::nullopt);
}

ColorSwatchStrip::ColorSwatchStrip(double dotSize, double spacing, QWidget* parent)
    : QWidget(parent), m_dotSize(dotSize), m_spacing(spacing)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(StringTable::localized(QStringLiteral("Color")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::lround(spacing)));
    // Always exactly as wide as its swatches, wherever it sits.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (const DominantColorName colour : DominantColorNames::allCases()) {
        auto* button = new Swatch(*this, colour);
        m_swatches.push_back(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

void ColorSwatchStrip::setSelected(std::optional<DominantColorName> colour)
{
    if (m_selected == colour) return;
    m_selected = colour;
    for (Swatch* button : m_swatches) button->retarget();
}

void ColorSwatchStrip::setHovered(std::optional<DominantColorName> colour)
{
    if (m_hovered == colour) return;
    m_hovered = colour;
    for (Swatch* button : m_swatches) button->retarget();
}

ColorSwatchStrip::Swatch* ColorSwatchStrip::swatch(DominantColorName colour) const
{
    for (Swatch* button : m_swatches)
        if (button->colour() == colour) return button;
    return nullptr;
}

QRectF ColorSwatchStrip::dotRect(DominantColorName colour) const
{
    const Swatch* button = swatch(colour);
    if (!button) return {};
    // Lay the strip out first when it has not been shown yet.
    if (layout()) layout()->activate();
    const QRectF frame = QRectF(button->geometry());
    return {frame.center().x() - m_dotSize / 2, frame.center().y() - m_dotSize / 2, m_dotSize, m_dotSize};
}
