// WeakerToggle: see WeakerToggle.h.
#include "studio/results/WeakerToggle.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr double chevronPixels = 10;
constexpr double gap = 6;

QFont titleFont() { return AppTypography::system(12, QFont::Medium); }
QFont captionFont() { return AppTypography::system(11); }

} // namespace

WeakerToggle::WeakerToggle(int count, bool expanded, std::function<void()> toggle, QWidget* parent)
    : QAbstractButton(parent), m_count(count), m_expanded(expanded), m_angle(expanded ? 90 : 0),
      m_toggle(std::move(toggle)), m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("weakerToggle"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setText(title(count, expanded));
    setToolTip(toolTipText(expanded));
    setAccessibleName(text());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_toggle) m_toggle();
    });
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

QString WeakerToggle::title(int count, bool expanded)
{
    if (expanded) return StringTable::localized(QStringLiteral("Weaker matches"));
    if (count == 1) return StringTable::localized(QStringLiteral("1 weaker match"));
    return StringTable::formatted(QStringLiteral("%lld weaker matches"), {qint64(count)});
}

QString WeakerToggle::caption()
{
    return StringTable::localized(QStringLiteral("\u00B7 below 50% relative score"));
}

QString WeakerToggle::toolTipText(bool expanded)
{
    return StringTable::localized(
        expanded ? QStringLiteral("Results scoring below 50% of the top match's score are folded here to reduce "
                                  "noise. Click to collapse.")
                 : QStringLiteral("Results scoring below 50% of the top match's score are folded here to reduce "
                                  "noise. Click to view."));
}

void WeakerToggle::setState(int count, bool expanded)
{
    if (count == m_count && expanded == m_expanded) return;
    const bool turned = expanded != m_expanded;
    m_count = count;
    m_expanded = expanded;
    setText(title(count, expanded));
    setToolTip(toolTipText(expanded));
    setAccessibleName(text());
    if (turned) {
        const bool reduce = PlatformFlags::shared().reduceMotion();
        const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, reduce);
        m_turn->stop();
        const double target = expanded ? 90 : 0;
        if (motion.milliseconds() <= 0 || !isVisible()) {
            m_angle = target;
        } else {
            m_turn->setStartValue(m_angle);
            m_turn->setEndValue(target);
            m_turn->setDuration(motion.milliseconds());
            m_turn->setEasingCurve(motion.curve);
            m_turn->start();
        }
    }
    updateGeometry();
    update();
}

QSize WeakerToggle::sizeHint() const
{
    const double width = chevronPixels + gap + QFontMetricsF(titleFont()).horizontalAdvance(text()) + gap +
                         QFontMetricsF(captionFont()).horizontalAdvance(caption());
    return {int(std::ceil(width)) + 4, int(std::ceil(QFontMetricsF(titleFont()).height())) + 6};
}

void WeakerToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = ComponentPainter::color(SystemColors::secondary());
    const QColor tertiary = ComponentPainter::color(SystemColors::tertiary());
    const double middle = height() / 2.0;
    double x = 0;

    const double ratio = devicePixelRatioF();
    QPixmap chevron = SymbolIcons::pixmap(QStringLiteral("chevron.right"), chevronPixels, secondary, ratio);
    chevron.setDevicePixelRatio(ratio);
    painter.save();
    painter.translate(x + chevronPixels / 2, middle);
    painter.rotate(m_angle);
    painter.drawPixmap(QPointF(-chevronPixels / 2, -chevronPixels / 2), chevron);
    painter.restore();
    x += chevronPixels + gap;

    const QFont titleFace = titleFont();
    const double titleWidth = QFontMetricsF(titleFace).horizontalAdvance(text());
    ComponentPainter::text(painter, QRectF(x, 0, titleWidth + 1, height()), text(), titleFace, secondary,
                           Qt::AlignLeft | Qt::AlignVCenter);
    x += titleWidth + gap;
    ComponentPainter::text(painter, QRectF(x, 0, std::max(0.0, width() - x), height()), caption(), captionFont(),
                           tertiary, Qt::AlignLeft | Qt::AlignVCenter);
    if (hasFocus()) {
        painter.setPen(QPen(ComponentPainter::color(SystemColors::accent()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
