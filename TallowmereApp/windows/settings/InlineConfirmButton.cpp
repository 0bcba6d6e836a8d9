// InlineConfirmButton: action, then the confirmation for 1.5 s.
#include "settings/InlineConfirmButton.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/ToastAnnouncer.h"
#include "components/ToastManager.h"

#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

using namespace ComponentPainter;

namespace {
// Keeps two layers, title and confirmation, and blends them by one number, m_progress. A click
// goes through run(), which calls the action, fades towards 1 and starts the single-shot timer;
// its timeout fades back to 0. fadeTo() drives the animation, whose value changes write m_progress
// and request a repaint, and paintEvent() turns that number into opacities. sizeHint() and
// paintEvent() measure the check mark and gap in the same way and must stay in step.
constexpr double checkGap = 4;
QString checkSymbol() { return QStringLiteral("checkmark"); }
} // namespace

InlineConfirmButton::InlineConfirmButton(const QString& title, const QString& confirmation, bool isProminent,
                                         std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_title(StringTable::localized(title)),
      m_confirmation(StringTable::localized(confirmation)), m_style{isProminent}, m_action(std::move(action)),
      m_reset(new QTimer(this)), m_fade(new QVariantAnimation(this))
{
    setText(m_title);
    setAccessibleName(m_title);
    setFont(AppTypography::system(SmoothActionButtonStyle::fontPixels, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_reset->setSingleShot(true);
    // m_confirmed drops as the fade back begins, so isConfirmed() is already false while the
    // confirmation is still partly visible.
    connect(m_reset, &QTimer::timeout, this, [this] {
        m_confirmed = false;
        fadeTo(0, StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
    });
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &InlineConfirmButton::run);
}

QSize InlineConfirmButton::sizeHint() const
{
    const QFont& f = font();
    // The mark is 0.8 of the font height, as in paintEvent(). With a height of 15, a 50 wide title
    // and a 60 wide confirmation, the second layer needs 60 + 12 + 4 = 76, and that sets the
    // width.
    const double confirmation = textWidth(m_confirmation, f) + QFontMetricsF(f).height() * 0.8 + checkGap;
    const double label = std::max(textWidth(m_title, f), confirmation);
    return QSizeF(std::ceil(label) + 2 * SmoothActionButtonStyle::horizontalMargin,
                  QFontMetricsF(f).height() + 2 * SmoothActionButtonStyle::verticalMargin)
        .toSize();
}

// Every click runs the action again and restarts the wait, so the
// confirmation stays until 1.5 s after the last one.
void InlineConfirmButton::run()
{
    // The action runs synchronously before the confirmation begins, so a slow action delays it. An
    // empty function is skipped, yet the confirmation still appears. No result is looked at.
    if (m_action) m_action();
    m_confirmed = true;
    // The same spring with or without reduce motion.
    fadeTo(1, StudioAnimation::spring(0.32, 0.86));
    ToastManager::shared().announcer().announce(m_confirmation);
    // Starting a running QTimer restarts it, which is what pushes the reset back on repeated
    // clicks.
    m_reset->start(confirmMs);
}

void InlineConfirmButton::fadeTo(double target, const MotionSpec& motion)
{
    m_fade->stop();
    // Starting from the current progress lets a fade be turned round midway without a jump: a
    // click at 0.4 on the way out climbs again from 0.4.
    m_fade->setStartValue(m_progress);
    m_fade->setEndValue(target);
    // The duration is kept to at least 1 ms, so a motion of zero length still runs as an animation
    // and delivers its end value.
    m_fade->setDuration(std::max(1, motion.milliseconds()));
    m_fade->setEasingCurve(motion.curve);
    m_fade->start();
}

void InlineConfirmButton::hideEvent(QHideEvent* event)
{
    // Both sources of later changes are stopped before the state is cleared; otherwise a pending
    // timeout or a running fade could alter it after the button is hidden. Progress is set
    // directly, so the button comes back showing its title.
    m_reset->stop();
    m_fade->stop();
    m_confirmed = false;
    m_progress = 0;
    QAbstractButton::hideEvent(event);
}

void InlineConfirmButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void InlineConfirmButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void InlineConfirmButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    const bool pressed = isDown();
    if (pressed) {
        // Moving the origin to the centre and back makes the button shrink around its middle
        // instead of its top left corner.
        painter.translate(bounds.center());
        painter.scale(SmoothActionButtonStyle::pressedScale, SmoothActionButtonStyle::pressedScale);
        painter.translate(-bounds.center());
        painter.setOpacity(SmoothActionButtonStyle::pressedOpacity);
    }
    // Comes after the pressed opacity and replaces it, so the two do not multiply.
    if (!isEnabled()) painter.setOpacity(0.5);
    const SmoothActionButtonStyle::Look look = m_style.look(m_hovered);
    fillAndStroke(painter, rounded(bounds, SmoothActionButtonStyle::cornerRadius), color(look.fill),
                  color(look.border), 1);
    const QColor foreground = color(look.foreground);
    // The layers scale whatever opacity is already in force. Disabled at 0.5 with a progress of
    // 0.25, the title is drawn at 0.375 and the confirmation at 0.125.
    const double base = painter.opacity();
    // Both layers are centred; they cross-fade.
    painter.setOpacity(base * (1 - m_progress));
    ComponentPainter::text(painter, bounds, m_title, font(), foreground, Qt::AlignCenter);
    painter.setOpacity(base * m_progress);
    const double mark = QFontMetricsF(font()).height() * 0.8;
    const double width = mark + checkGap + textWidth(m_confirmation, font());
    // Mark, gap and text are centred as one group, so the text alone sits right of the middle. Its
    // rectangle below is one unit wider than measured, which leaves room for rounding.
    const double left = bounds.center().x() - width / 2;
    symbol(painter, checkSymbol(), QRectF(left, bounds.center().y() - mark / 2, mark, mark), mark * 0.85, foreground);
    ComponentPainter::text(painter, QRectF(left + mark + checkGap, bounds.top(), width - mark - checkGap + 1, bounds.height()),
         m_confirmation, font(), foreground, Qt::AlignLeft | Qt::AlignVCenter);
}
