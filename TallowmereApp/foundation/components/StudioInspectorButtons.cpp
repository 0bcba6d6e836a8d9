// The toolbar capsules, the view-options label, the action pill and the
// close button.
#include "components/StudioInspectorButtons.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QShortcut>
#include <cmath>

using namespace ComponentPainter;

namespace {
// The toggle, the refresh button and the pill share this pressed feel; the view-options label and
// the close button pass std::nullopt instead.
constexpr TactileButtonStyle tactile{0.96, 0.88};
constexpr QSize capsuleSize{36, 32};
} // namespace

// The base gets an empty painter first because the real one reads m_presented, which is set only
// after the base is built. The painter looks the value up at each paint, so a state change needs
// no new painter, just update().
StudioInspectorToggleButton::StudioInspectorToggleButton(bool isPresented, const QString& tooltip, QWidget* parent)
    : TactileButton(capsuleSize, tactile, {}, parent), m_presented(isPresented) {
    setPainter([this](QPainter& painter, const QRectF& rect, bool) {
        painter.fillPath(capsule(rect), color(m_presented ? Tokens::tokenSegmentActive() : Tokens::tokenCapsule()));
        symbol(painter, QStringLiteral("sidebar.right"), rect, 13,
               color(m_presented ? SystemColors::primary() : Tokens::tokenIconMono()));
    });
    // Shown exactly as given, so the caller passes a finished text; the close button, by contrast,
    // runs its tooltip through StringTable.
    setToolTip(tooltip);
    connect(this, &QAbstractButton::clicked, this, &StudioInspectorToggleButton::toggle);
    // The shortcut calls toggle() directly, so no clicked signal comes from the key. With Qt's
    // default window context, a second enabled shortcut on the same keys in this window makes them
    // ambiguous, and activated is then not emitted.
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P), this);
    connect(shortcut, &QShortcut::activated, this, &StudioInspectorToggleButton::toggle);
}

// Emits nothing, so a host may call it from its own presentedChanged slot without starting a loop.
void StudioInspectorToggleButton::setPresented(bool presented) {
    if (m_presented == presented)
        return;
    m_presented = presented;
    update();
}

// The button flips itself before it tells the host: shown false becomes true, and the signal
// carries true. A host that writes the same value back meets the early return above; one that
// refuses the change has to call setPresented(false) to restore the look.
void StudioInspectorToggleButton::toggle() {
    setPresented(!m_presented);
    Q_EMIT presentedChanged(m_presented);
}

MotionSpec StudioInspectorToggleButton::toggleMotion(bool reduceMotion) {
    return reduceMotion ? MotionSpec{0.05, StudioAnimation::easeOut()} : StudioAnimation::spring(0.22, 1.0);
}

// This painter depends on no member, so it can go straight to the base constructor. The click and
// the shortcut each hold their own copy of `action`, so state kept inside the callable is not
// shared between them. Both test it first, because calling an empty std::function throws.
StudioRefreshButton::StudioRefreshButton(const QString& tooltip, std::function<void()> action, QWidget* parent)
    : TactileButton(capsuleSize, tactile, [](QPainter& painter, const QRectF& rect, bool) {
          painter.fillPath(capsule(rect), color(Tokens::tokenCapsule()));
          symbol(painter, QStringLiteral("arrow.clockwise"), rect, 12, color(Tokens::tokenIconMono()));
      }, parent) {
    setToolTip(tooltip);
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(shortcut, &QShortcut::activated, this, [action] {
        if (action)
            action();
    });
}

namespace {
// Symbol 13, 5 apart, chevron 8, inset 10 each side.
constexpr int viewOptionsWidth = 10 + 16 + 5 + 8 + 10;
} // namespace

// No pressed feel here. The painter receives the hover state at each paint and leaves the choice
// of colours to look().
StudioViewOptionsMenuLabel::StudioViewOptionsMenuLabel(bool isActive, QWidget* parent)
    : TactileButton({viewOptionsWidth, 32}, std::nullopt, {}, parent), m_active(isActive) {
    setPainter([this](QPainter& painter, const QRectF& rect, bool hovered) {
        const Look l = look(m_active, hovered);
        painter.fillPath(capsule(rect), color(l.fill));
        // In the 49 px wide capsule, inner runs from 10 to 39. The symbol's box takes 10 to 26 and
        // the chevron 31 to 39, which leaves the gap of 5. These numbers must change together with
        // viewOptionsWidth.
        const QRectF inner = rect.adjusted(10, 0, -10, 0);
        symbol(painter, QStringLiteral("square.grid.3x1.below.line.grid.1x2"), QRectF(inner.left(), inner.top(), 16, inner.height()),
               13, color(l.grid));
        symbol(painter, QStringLiteral("chevron.down"), QRectF(inner.right() - 8, inner.top(), 8, inner.height()), 8,
               color(l.chevron));
    });
}

void StudioViewOptionsMenuLabel::setActive(bool active) {
    m_active = active;
    update();
}

// Depends on its two arguments alone. Active wins over hover for the chevron and the fill: active
// and hovered gives a chevron of 0.85 on the active fill, hover alone gives 0.8 on a 0.1 fill. The
// grid symbol is the same for both.
StudioViewOptionsMenuLabel::Look StudioViewOptionsMenuLabel::look(bool isActive, bool isHovered) {
    const TokenColor& primary = SystemColors::primary();
    Look l;
    l.grid = isActive || isHovered ? primary : Tokens::tokenIconMono();
    l.chevron = isActive ? primary.withAlpha(0.85) : isHovered ? primary.withAlpha(0.8) : Tokens::tokenIconMono().withAlpha(0.7);
    l.fill = isActive ? Tokens::tokenSegmentActive() : isHovered ? primary.withAlpha(0.1) : Tokens::tokenCapsule();
    return l;
}

// Takes the unlocalized title and measures the localized one in the font the painter uses; if the
// two fonts differed, the text would no longer fit its pill. A text 60.3 wide with an icon gives
// 12 + 60.3 + 12 + 16 = 100.3, rounded up to 101 so that the fraction is not cut off.
int StudioPrimaryActionPill::widthFor(const QString& title, const std::optional<QString>& icon) {
    double width = 12 + textWidth(StringTable::localized(title), AppTypography::system(12, QFont::DemiBold)) + 12;
    if (icon)
        width += 11 + 5;
    return int(std::ceil(width));
}

StudioPrimaryActionPill::StudioPrimaryActionPill(const QString& title, std::optional<QString> icon, bool disabled,
                                                 std::function<void()> action, QWidget* parent)
    : TactileButton({widthFor(title, icon), 32}, tactile, {}, parent) {
    const QString shown = StringTable::localized(title);
    // Title, icon and `disabled` are captured by value, so the look is fixed at construction. A
    // later setEnabled() changes whether the pill can be clicked, but not the colours chosen here.
    setPainter([shown, icon, disabled](QPainter& painter, const QRectF& rect, bool) {
        const QPainterPath shape = capsule(rect);
        fillAndStroke(painter, shape, disabled ? color(Tokens::tokenCapsule(), 0.6) : color(Tokens::tokenSegmentActive()),
                      color(SystemColors::primary(), disabled ? 0.04 : 0.12));
        const QColor ink = color(disabled ? SystemColors::secondary() : SystemColors::primary());
        QRectF inner = rect.adjusted(12, 0, -12, 0);
        if (icon) {
            symbol(painter, *icon, QRectF(inner.left(), inner.top(), 11, inner.height()), 11, ink);
            // Icon width 11 plus gap 5, the same 16 that widthFor() adds for an icon.
            inner.adjust(16, 0, 0, 0);
        }
        ComponentPainter::text(painter, inner, shown, AppTypography::system(12, QFont::DemiBold), ink);
    });
    setEnabled(!disabled);
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
}

StudioInspectorCloseButton::StudioInspectorCloseButton(const QString& tooltip, std::function<void()> action,
                                                       QWidget* parent)
    : TactileButton({22, 22}, std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
          QPainterPath circle;
          circle.addEllipse(rect);
          painter.fillPath(circle, color(SystemColors::primary(), 0.06));
          symbol(painter, QStringLiteral("xmark"), rect, 10, color(SystemColors::secondary()));
      }, parent) {
    setShape(Shape::circle);
    setToolTip(StringTable::localized(tooltip));
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
}
