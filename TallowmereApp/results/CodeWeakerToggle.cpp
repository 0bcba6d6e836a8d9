// CodeWeakerToggle: see CodeWeakerToggle.h.
#include "results/CodeWeakerToggle.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Draws a flat button made of a chevron, a title and a caption for folding the weaker matches. A
// click only calls the toggle callback; the shown state changes when the owner calls setState(),
// which turns the chevron and refreshes the texts and size. sizeHint() and paintEvent() use the
// same fonts and gaps, so a change to one must be made in the other.
constexpr double chevronSide = 10;
constexpr double gap = 6;

QFont titleFont()
{
    return AppTypography::system(12, QFont::Medium);
}
QFont captionFont()
{
    return AppTypography::system(11);
}

} // namespace

// The angle and the expanded flag already hold their final values when setState() runs at the end,
// so that call fills in the texts without starting a turn.
CodeWeakerToggle::CodeWeakerToggle(int count, bool expanded, std::function<void()> toggle, QWidget* parent)
    : QAbstractButton(parent), m_count(count), m_expanded(expanded), m_angle(expanded ? 90 : 0),
      m_turn(new QVariantAnimation(this))
{
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
    setObjectName(QStringLiteral("weakerToggle"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
        if (toggle) toggle();
    });
    setState(count, expanded);
}

QString CodeWeakerToggle::title(int count, bool expanded)
{
    // The count appears only while folded: 12 gives "12 weaker matches", while the expanded title
    // has no number.
    if (expanded) return StringTable::localized(QStringLiteral("Weaker matches"));
    return StringTable::formatted(QStringLiteral("%lld weaker matches"), {qint64(count)});
}

QString CodeWeakerToggle::caption()
{
    return StringTable::localized(QStringLiteral("· below 50% relative score"));
}

QString CodeWeakerToggle::tooltip(bool expanded)
{
    return StringTable::localized(
        expanded ? QStringLiteral("Results scoring below 50% of the top match's score are folded here to reduce "
                                  "noise. Click to collapse.")
                 : QStringLiteral("Results scoring below 50% of the top match's score are folded here to reduce "
                                  "noise. Click to view."));
}

void CodeWeakerToggle::setState(int count, bool expanded)
{
    const double target = expanded ? 90 : 0;
    // Turns gradually only when the state flips on a visible button.
    if (expanded != m_expanded && isVisible()) {
        const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
        m_turn->stop();
        // Starts from the angle on screen, so a flip at 40 degrees turns back from 40 instead of
        // jumping to 90 first.
        m_turn->setStartValue(m_angle);
        m_turn->setEndValue(target);
        m_turn->setDuration(motion.milliseconds());
        m_turn->setEasingCurve(motion.curve);
        m_turn->start();
    } else if (m_turn->state() != QAbstractAnimation::Running) {
        // Without a running turn the angle snaps to its target; a mere count update during a turn
        // lets the animation finish.
        m_angle = target;
    }
    m_count = count;
    m_expanded = expanded;
    // Set before the accessible name, which is built from text().
    setText(title(count, expanded));
    setAccessibleName(text() + u' ' + caption());
    setToolTip(tooltip(expanded));
    updateGeometry();
    update();
}

QSize CodeWeakerToggle::sizeHint() const
{
    const double width = chevronSide + gap + ComponentPainter::textWidth(text(), titleFont()) + gap +
                         ComponentPainter::textWidth(caption(), captionFont());
    // With a title 95.3 wide and a caption 150.2 wide the sum is 10 + 6 + 95.3 + 6 + 150.2 =
    // 267.5, rounded up to 268 and widened to 270.
    return {int(std::ceil(width)) + 2, int(std::ceil(QFontMetricsF(titleFont()).height())) + 2};
}

void CodeWeakerToggle::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    const QColor secondary = color(SystemColors::secondary(), isDown() ? 0.7 : 1.0);
    painter.save();
    // The origin moves to the chevron's centre so that it spins in place: 0 degrees points
    // forward, 90 points down.
    painter.translate(chevronSide / 2, middle);
    painter.rotate(m_angle);
    symbol(painter, QStringLiteral("chevron.forward"), QRectF(-chevronSide / 2, -chevronSide / 2, chevronSide, chevronSide),
           chevronSide * 0.8, secondary);
    // Undoes the shift and rotation, which would otherwise apply to the texts too.
    painter.restore();
    double x = chevronSide + gap;
    const double titleWidth = textWidth(this->text(), titleFont());
    ComponentPainter::text(painter, QRectF(x, 0, titleWidth + 1, height()), this->text(), titleFont(), secondary);
    x += titleWidth + gap;
    ComponentPainter::text(painter, QRectF(x, 0, width() - x, height()), caption(), captionFont(), color(SystemColors::tertiary()));
}
