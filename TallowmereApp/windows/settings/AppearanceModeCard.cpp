// AppearanceModeCard: the painted miniature, its frame states and motion.
#include "settings/AppearanceModeCard.h"

#include "Platform/StringTable.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Draws the card from two fractions, m_selection and m_hover, each moved between 0 and 1 by its
// own animation. setSelected() and the enter and leave events start those animations through
// animate(); every new value is stored and requests a repaint, and paintCard() blends the looks
// from look() accordingly. The miniature is painted by paintWindow(), once for a single mode and
// twice for the split one. These measures are used both by cardSize(), which fixes the size at
// construction, and by paintCard(), which lays out the same rows, so the two must change together.
constexpr double padding = 4;
constexpr double rowSpacing = 7;
constexpr double markPixels = 11;
constexpr double markSpacing = 5;
constexpr double cornerRadius = 7;

QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white)); }
QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// Blends each channel in a straight line, alpha included. From transparent to a glow of alpha
// 0.25, t = 0.5 gives alpha 0.125. At or beyond either end the exact input colour is returned, so
// a finished animation leaves no rounding difference.
QColor mix(const QColor& from, const QColor& to, double t)
{
    if (t <= 0) return from;
    if (t >= 1) return to;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// palette() fills this by position. A colour inserted in the middle would silently shift the ones
// after it unless both initialisers are changed too.
struct Palette {
    QColor window, titleBar, sidebar, sidebarFirst, sidebarOther, content, topBar, secondTile;
    bool dark;
};

Palette palette(bool dark)
{
    if (dark)
        return {rgb(0.12, 0.12, 0.14), rgb(0.16, 0.16, 0.18), rgb(0.16, 0.16, 0.18), grey(0.45), grey(0.38),
                rgb(0.1, 0.1, 0.12), grey(0.25), grey(0.22), true};
    return {Qt::white, grey(0.94), grey(0.9), grey(0.72), grey(0.8), Qt::white, grey(0.86), grey(0.88), false};
}

// The title bar's mark, 7 px: a sun with rays, or a crescent moon.
void paintModeSymbol(QPainter& painter, const QRectF& box, bool dark)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QPointF centre = box.center();
    if (dark) {
        QColor yellow(255, 204, 0);
        yellow.setAlphaF(0.9f);
        QPainterPath disc;
        disc.addEllipse(centre, box.width() / 2 - 0.3, box.height() / 2 - 0.3);
        QPainterPath bite;
        // The crescent is a disc with a smaller one cut out of it. In a 7 px box the disc's radius
        // is 3.2 and the bite's is 2.66, moved 1.96 right and 1.54 up, which leaves the moon open
        // at the upper right.
        bite.addEllipse(centre + QPointF(box.width() * 0.28, -box.height() * 0.22), box.width() * 0.38,
                        box.height() * 0.38);
        painter.setBrush(yellow);
        painter.drawPath(disc.subtracted(bite));
    } else {
        const QColor orange(255, 149, 0);
        painter.setBrush(orange);
        painter.drawEllipse(centre, box.width() * 0.22, box.height() * 0.22);
        painter.setPen(QPen(orange, 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int ray = 0; ray < 8; ++ray) {
            const double angle = ray * M_PI / 4;
            const QPointF direction(std::cos(angle), std::sin(angle));
            // In a 7 px box the core's radius is 1.54 and the rays run from 2.38 to 3.36 from the
            // centre, so there is a gap around the core and the lines end within the 3.5 px half
            // width.
            painter.drawLine(centre + direction * box.width() * 0.34, centre + direction * box.width() * 0.48);
        }
    }
    painter.restore();
}

// One miniature window of width `frame.width()` (88, or 44 for each half of Auto).
void paintWindow(QPainter& painter, const QRectF& frame, bool dark, const QColor& accent)
{
    const Palette colours = palette(dark);
    painter.save();
    // Intersecting keeps the rounded clip that paintCard() has already set; replacing it would
    // give the miniature square corners. It also cuts off whatever does not fit a 44 px half.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.fillRect(frame, colours.window);

    // Title bar as Linux window managers draw it: the mode's symbol at the
    // left, then minimise, maximise and close at the right, drawn as plain
    // strokes in the title's ink.
    const QRectF bar(frame.left(), frame.top(), frame.width(), 12);
    painter.fillRect(bar, colours.titleBar);
    paintModeSymbol(painter, QRectF(bar.left() + 5, bar.center().y() - 3.5, 7, 7), dark);
    const QColor ink = dark ? QColor(255, 255, 255, 190) : QColor(0, 0, 0, 160);
    // The nested save brings back the empty pen afterwards. Without it the body's rounded bars and
    // tiles would be outlined in the title's ink.
    painter.save();
    painter.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const double glyph = 3.6, y = bar.center().y();
    // The buttons are placed from the right edge inwards. At a width of 88 they start at 79.4,
    // 72.4 and 65.4; at 44 they start at 35.4, 28.4 and 21.4, still clear of the mode symbol,
    // which ends at 12.
    const double closeX = bar.right() - 5 - glyph, maximizeX = closeX - 7, minimizeX = maximizeX - 7;
    painter.drawLine(QPointF(minimizeX, y + glyph / 2), QPointF(minimizeX + glyph, y + glyph / 2));
    painter.drawRect(QRectF(maximizeX, y - glyph / 2, glyph, glyph));
    painter.drawLine(QPointF(closeX, y - glyph / 2), QPointF(closeX + glyph, y + glyph / 2));
    painter.drawLine(QPointF(closeX, y + glyph / 2), QPointF(closeX + glyph, y - glyph / 2));
    painter.restore();

    // Body: the sidebar with three lines, then the content.
    const QRectF sidebar(frame.left(), bar.bottom(), 24, frame.bottom() - bar.bottom());
    painter.fillRect(sidebar, colours.sidebar);
    const double widths[] = {14, 11, 15};
    for (int line = 0; line < 3; ++line) {
        painter.setBrush(line == 0 ? colours.sidebarFirst : colours.sidebarOther);
        // The longest line ends 19 px into the 24 px sidebar, and the lines begin 5 px apart.
        painter.drawRoundedRect(QRectF(sidebar.left() + 4, sidebar.top() + 4 + line * 5, widths[line], 2), 1, 1);
    }
    const QRectF content(sidebar.right(), bar.bottom(), frame.right() - sidebar.right(), sidebar.height());
    painter.fillRect(content, colours.content);
    const QRectF inner = content.adjusted(4, 4, -4, -4);
    painter.setBrush(colours.topBar);
    painter.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), 5), 1.5, 1.5);
    QColor tint = accent;
    // Half opacity lets the content colour through, so the same accent looks different in the
    // light and the dark window.
    tint.setAlphaF(0.5f);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(inner.left(), inner.top() + 8, 22, 16), 2, 2);
    painter.setBrush(colours.secondTile);
    // Tile sizes are fixed and do not scale with the frame. At a width of 88 the tiles span 28 to
    // 50 and 53 to 75. In a 44 px half the first is cut at 44 and this one falls wholly outside
    // the clip.
    painter.drawRoundedRect(QRectF(inner.left() + 25, inner.top() + 8, 22, 16), 2, 2);
    painter.restore();
}

QFont captionFont(bool semibold)
{
    return AppTypography::system(AppearanceModeCard::captionPixels, semibold ? QFont::DemiBold : QFont::Normal);
}

// The caption keeps one line at its full width, so the card grows with it.
QSize cardSize(const QString& title)
{
    const QString shown = StringTable::localized(title);
    // Measured in the semibold face although an unselected caption is drawn in the normal one. The
    // size is set once, so the card must already have room for its selected state.
    const double caption = markPixels + markSpacing + ComponentPainter::textWidth(shown, captionFont(true));
    // A caption text 50 px wide needs 66 with its mark, less than the miniature, so the card is 88
    // + 8 = 96 wide. Only a longer caption widens it.
    const double width = std::max(AppearanceModeCard::miniatureWidth, std::ceil(caption)) + 2 * padding;
    // This comes to 4 + 56 + 7 + 15.5 + 4 = 86.5, rounded up to 87 below.
    const double height = padding + AppearanceModeCard::miniatureHeight + rowSpacing +
                          std::max(markPixels, AppearanceModeCard::captionPixels + 4) + padding;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

} // namespace

AppearanceModeCard::AppearanceModeCard(AppearanceMode mode, const QString& title, QWidget* parent)
    : TactileButton(cardSize(title), TactileButtonStyle{0.95, 0.9}, {}, parent), m_mode(mode), m_title(title),
      m_selectionMotion(new QVariantAnimation(this)), m_hoverMotion(new QVariantAnimation(this))
{
    setShape(Shape::rectangle);
    // Checkable so that the state can be exposed, but a click does not toggle it: nextCheckState()
    // is empty, and the selection changes when the owner calls setSelected().
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tooltipText(mode));
    setAccessibleName(StringTable::formatted(QStringLiteral("%@ appearance mode"), {StringTable::localized(title)}));
    setPainter([this](QPainter& painter, const QRectF& bounds, bool) { paintCard(painter, bounds); });
    connect(m_selectionMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_selection = value.toDouble();
        update();
    });
    connect(m_hoverMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hover = value.toDouble();
        update();
    });
}

QSize AppearanceModeCard::sizeHint() const { return size(); }

void AppearanceModeCard::setSelected(bool selected)
{
    // Repeating the current state neither restarts nor cuts short a running animation.
    if (selected == m_selected) return;
    m_selected = selected;
    {
        // setChecked() would emit toggled(), and a selection made by code should not reach
        // listeners as if the user had acted.
        const QSignalBlocker quiet(this);
        setChecked(selected);
    }
    if (isVisible())
        animate(m_selectionMotion, selected ? 1.0 : 0.0, clickMotion(PlatformFlags::shared().reduceMotion()));
    else {
        // A hidden card jumps straight to its end state. The animation is stopped first, since a
        // later tick would overwrite the value set here.
        m_selectionMotion->stop();
        m_selection = selected ? 1.0 : 0.0;
        update();
    }
}

// Selection takes precedence over hovering, so a selected card has one look whether or not the
// pointer is over it. The result depends on the arguments and the system colours, not on any card.
AppearanceModeCard::Look AppearanceModeCard::look(bool selected, bool hovered, Appearance appearance)
{
    const QColor accent = SystemColors::accent().resolve(appearance);
    const QColor primary = SystemColors::primary().resolve(appearance);
    const QColor secondary = SystemColors::secondary().resolve(appearance);
    if (selected) {
        QColor glow = accent;
        glow.setAlphaF(0.25f);
        return {accent, 2, glow, 4, primary, true};
    }
    if (hovered) return {secondary, 1, QColor::fromRgbF(0, 0, 0, 0.1f), 2, primary, false};
    QColor faint = primary;
    faint.setAlphaF(0.12f);
    return {faint, 1, Qt::transparent, 2, secondary, false};
}

QString AppearanceModeCard::tooltipText(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return StringTable::localized(QStringLiteral("Match macOS System Appearance"));
    case AppearanceMode::light: return StringTable::localized(QStringLiteral("Switch to Light Mode"));
    case AppearanceMode::dark: return StringTable::localized(QStringLiteral("Switch to Dark Mode"));
    }
    return {};
}

MotionSpec AppearanceModeCard::clickMotion(bool reduceMotion)
{
    return StudioAnimation::easeOutFor(0.08, 0.04, reduceMotion);
}

MotionSpec AppearanceModeCard::hoverMotion(bool reduceMotion)
{
    return StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion);
}

void AppearanceModeCard::paintMiniature(QPainter& painter, const QRectF& frame, AppearanceMode mode,
                                        const QColor& accent)
{
    switch (mode) {
    case AppearanceMode::light: paintWindow(painter, frame, false, accent); break;
    case AppearanceMode::dark: paintWindow(painter, frame, true, accent); break;
    case AppearanceMode::system: {
        // Each half is a complete narrow window with its own title bar and sidebar, light on the
        // left and dark on the right, and not one window recoloured halfway.
        const double half = frame.width() / 2;
        paintWindow(painter, QRectF(frame.left(), frame.top(), half, frame.height()), false, accent);
        paintWindow(painter, QRectF(frame.left() + half, frame.top(), half, frame.height()), true, accent);
        break;
    }
    }
}

void AppearanceModeCard::enterEvent(QEnterEvent* event)
{
    TactileButton::enterEvent(event);
    // The reduced-motion setting is read at each event, so a change applies from the next movement
    // of the pointer in or out.
    animate(m_hoverMotion, 1.0, hoverMotion(PlatformFlags::shared().reduceMotion()));
}

void AppearanceModeCard::leaveEvent(QEvent* event)
{
    TactileButton::leaveEvent(event);
    animate(m_hoverMotion, 0.0, hoverMotion(PlatformFlags::shared().reduceMotion()));
}

void AppearanceModeCard::animate(QVariantAnimation* animation, double target, const MotionSpec& motion)
{
    // Starting from the present fraction avoids a jump when the direction reverses: leaving at 0.4
    // runs from 0.4 to 0. Any animation other than m_selectionMotion is taken for the hover one,
    // so a third would need its own case.
    const double from = animation == m_selectionMotion ? m_selection : m_hover;
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(target);
    // Holds the duration at 1 ms or more, so a motion of zero length still goes through the same
    // animated path to its target.
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    animation->start();
}

void AppearanceModeCard::paintCard(QPainter& painter, const QRectF& bounds)
{
    const Appearance appearance = ComponentPainter::appearance();
    // Between the resting look and the hovered one, then towards the selected one.
    const Look resting = look(false, false, appearance);
    const Look hovered = look(false, true, appearance);
    const Look selected = look(true, false, appearance);
    auto blend = [&](auto field) {
        // Hover is mixed in first and selection on top. At m_selection = 1 the selected colour
        // comes back unchanged, whatever m_hover is, so hovering does not show on a selected card.
        return mix(mix(resting.*field, hovered.*field, m_hover), selected.*field, m_selection);
    };
    const QColor border = blend(&Look::border);
    const QColor shadow = blend(&Look::shadow);
    const QColor caption = blend(&Look::caption);
    // Resting and hovered looks share a border of 1 and a shadow radius of 2, so only the
    // selection moves these. Halfway they are 1.5 and 3. The literals repeat look()'s values and
    // must follow them.
    const double borderWidth = 1 + (selected.borderWidth - 1) * m_selection;
    const double shadowRadius = 2 + (selected.shadowRadius - 2) * m_selection;

    const QRectF frame(bounds.center().x() - miniatureWidth / 2, bounds.top() + padding, miniatureWidth,
                       miniatureHeight);
    const QPainterPath shape = ComponentPainter::rounded(frame, cornerRadius);
    // The resting look's shadow is fully transparent and is skipped. The shadow has to come before
    // the miniature, which then covers the part inside the frame.
    if (shadow.alpha() > 0) ComponentPainter::shadow(painter, shape, shadow, shadowRadius, QPointF(0, 1));
    const QColor accent = SystemColors::accent().resolve(appearance);
    painter.save();
    painter.setClipPath(shape);
    paintMiniature(painter, frame, m_mode, accent);
    // The clip ends here, before the border is stroked, so it does not trim the edge of that
    // stroke.
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, borderWidth));
    // A pen straddles its path, so the path moves in by half the pen's width to keep the stroke
    // within the frame. At width 2 the inset is 1 and the radius 6, which leaves the outer edge at
    // radius 7.
    painter.drawPath(ComponentPainter::rounded(frame.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2,
                                                              -borderWidth / 2),
                                               cornerRadius - borderWidth / 2));
    painter.restore();

    // Caption: the radio mark and the title, centred under the miniature.
    const bool semibold = m_selected;
    const QFont font = captionFont(semibold);
    const QString shown = StringTable::localized(m_title);
    const double textWidth = ComponentPainter::textWidth(shown, font);
    const double rowWidth = markPixels + markSpacing + textWidth;
    const double rowTop = frame.bottom() + rowSpacing;
    // The row takes what is left above the bottom padding. In a card 87 high it starts at 67 and
    // is 16 high, which puts the 11 px mark at 69.5.
    const double rowHeight = bounds.bottom() - padding - rowTop;
    const QRectF mark(bounds.center().x() - rowWidth / 2, rowTop + (rowHeight - markPixels) / 2, markPixels,
                      markPixels);
    if (m_selected) {
        ComponentPainter::symbol(painter, QStringLiteral("checkmark.circle.fill"), mark, markPixels, accent);
    } else {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(SystemColors::tertiary().resolve(appearance), 1));
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        painter.restore();
    }
    // The 2 px of slack guards against rounding in the measured width. Eliding is off because
    // cardSize() has already made room for the whole caption.
    ComponentPainter::text(painter, QRectF(mark.right() + markSpacing, rowTop, textWidth + 2, rowHeight), shown, font,
                           caption, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
}
