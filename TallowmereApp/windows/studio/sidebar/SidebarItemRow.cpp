// SidebarItemRow: see SidebarItemRow.h.
#include "studio/sidebar/SidebarItemRow.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/SidebarRowMotion.h"
#include "components/StringTable.h"
#include "studio/sidebar/SidebarButtonStyle.h"
#include "studio/sidebar/SidebarRowAccessible.h"

#include <QAccessible>
#include <QPainter>

// The sidebar's own symbols join the shared symbol resource under the same
// prefix; registered before the first row is drawn.
static void registerSidebarSymbols()
{
    // A function-local static runs its initialiser once, so the first row built registers the
    // resource and later rows pass straight through.
    static const bool done = [] {
        Q_INIT_RESOURCE(sidebarsymbols);
        return true;
    }();
    (void)done;
}

SidebarItemRow::SidebarItemRow(QWidget* parent) : QAbstractButton(parent), m_motion(new SidebarRowMotion(this))
{
    registerSidebarSymbols();
    SidebarRowAccessible::install();
    // Neither a click nor Tab moves keyboard focus to the row, so choosing a section leaves focus
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // m_action is read at click time, so setAction() can replace it without a new connection;
        // with no action set the click does nothing.
        if (m_action) m_action();
    });
}

void SidebarItemRow::setTitle(const QString& title)
{
    // The title is stored and compared as its string table key; shownTitle() looks it up each time
    // it is measured, drawn or announced.
    if (m_title == title) return;
    m_title = title;
    setText(title);
    updateGeometry();
    update();
    refreshAccessibility();
}

void SidebarItemRow::setIcon(const QString& symbol)
{
    if (m_icon == symbol) return;
    m_icon = symbol;
    update();
}

void SidebarItemRow::setCount(std::optional<long long> count)
{
    // The library section sets the count again at every refresh, so an unchanged value must stop
    // here to avoid a new layout, repaint and accessibility event each time. No count and a count
    // of 0 compare as different, though neither is drawn.
    if (m_count == count) return;
    m_count = count;
    updateGeometry();
    update();
    refreshAccessibility();
}

void SidebarItemRow::setIconColor(const QColor& color)
{
    m_iconColor = color;
    // A fixed colour and a token exclude each other. shownIconColor() tries the token first, so
    // one left behind would hide the new colour.
    m_iconToken.reset();
    update();
}

void SidebarItemRow::setIconToken(const TokenColor& token)
{
    m_iconToken = token;
    m_iconColor = QColor();
    update();
}

// The first match wins: selection, then hover, then the token, then the fixed colour, then the
// monochrome token. A selected row therefore ignores hover, and setting an invalid QColor through
// setIconColor() brings back the monochrome default.
QColor SidebarItemRow::shownIconColor() const
{
    if (m_selected) return ComponentPainter::color(SystemColors::primary());
    if (m_hovered) return ComponentPainter::color(SystemColors::primary(), 0.92);
    if (m_iconToken) return ComponentPainter::color(*m_iconToken);
    if (m_iconColor.isValid()) return m_iconColor;
    return ComponentPainter::color(Tokens::tokenIconMono());
}

void SidebarItemRow::setShowCount(bool show)
{
    if (m_showCount == show) return;
    m_showCount = show;
    updateGeometry();
    update();
    refreshAccessibility();
}

void SidebarItemRow::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    m_motion->setState(m_selected, m_hovered, false);
    update();
    refreshAccessibility();
}

void SidebarItemRow::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

// The one test for measuring, drawing and announcing the count, so that these agree. No count, 0
// and negative numbers all hide it, and callers may dereference the count once this returns true.
bool SidebarItemRow::countShown(bool showCount, std::optional<long long> count)
{
    return showCount && count && *count >= 1;
}

QString SidebarItemRow::accessibilityValue(bool showCount, std::optional<long long> count)
{
    if (!countShown(showCount, count)) return {};
    if (*count == 1) return StringTable::localized(QStringLiteral("1 item"));
    return StringTable::formatted(QStringLiteral("%lld items"), {*count});
}

QString SidebarItemRow::shownTitle() const
{
    return StringTable::localized(m_title);
}

QFont SidebarItemRow::titleFont() const
{
    return AppTypography::system(13, m_selected ? QFont::Medium : QFont::Normal);
}

// Must use the same margins and count font as paintEvent(), or the title is cut at the wrong
// place. At width 200 with a count 13 wide: 200 - 10 = 190, less 13 + 10 gives 167, less 10 + 22 +
// 10 leaves 125. Without a count 148 remain, and a very narrow row gives 0, not a negative width.
double SidebarItemRow::titleRoom() const
{
    double right = width() - horizontalMargin;
    if (countShown(m_showCount, m_count)) {
        const QFont countFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
        right -= std::ceil(ComponentPainter::textWidth(QString::number(*m_count), countFont)) + spacing;
    }
    return std::max(0.0, right - (horizontalMargin + iconBoxWidth + spacing));
}

QString SidebarItemRow::paintedTitle() const
{
    return QFontMetricsF(titleFont()).elidedText(shownTitle(), Qt::ElideRight, titleRoom());
}

// The width at which nothing is cut: a title 60 wide asks for 10 + 22 + 10 + 60 + 10 = 112, and a
// count 13 wide raises that to 135.
QSize SidebarItemRow::sizeHint() const
{
    const QFont titleFont = this->titleFont();
    double width = horizontalMargin + iconBoxWidth + spacing + ComponentPainter::textWidth(shownTitle(), titleFont) +
                   horizontalMargin;
    if (countShown(m_showCount, m_count))
        width += spacing + ComponentPainter::textWidth(QString::number(*m_count),
                                                       AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    return {int(std::ceil(width)), minimumHeight};
}

// Leaves out title and count, giving 10 * 2 + 22 = 42, so a long folder name cannot force the
// sidebar wider; the title is elided instead.
QSize SidebarItemRow::minimumSizeHint() const
{
    return {horizontalMargin * 2 + iconBoxWidth, minimumHeight};
}

void SidebarItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    SidebarButtonStyle::apply(painter, bounds, isDown(), PlatformFlags::shared().reduceMotion());
    m_motion->paint(painter, bounds, 10);

    const QRectF inner = bounds.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    const QRectF iconBox(inner.left(), inner.top(), iconBoxWidth, inner.height());
    const double iconSide = 15;
    // The symbol is centred in its box: the box spans x 10 to 32, so a side of 15 runs from 13.5
    // to 28.5.
    ComponentPainter::symbol(painter, m_icon,
                             QRectF(iconBox.center().x() - iconSide / 2, iconBox.center().y() - iconSide / 2,
                                    iconSide, iconSide),
                             iconSide, shownIconColor());

    double titleRight = inner.right();
    if (countShown(m_showCount, m_count)) {
        // The count keeps its natural width; the title gives way.
        const QFont countFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
        const QString number = QString::number(*m_count);
        const double countWidth = std::ceil(ComponentPainter::textWidth(number, countFont));
        const QColor countColor = m_selected ? ComponentPainter::color(SystemColors::secondary())
                                             : ComponentPainter::color(Tokens::tokenTextSection());
        painter.setFont(countFont);
        painter.setPen(countColor);
        painter.drawText(QRectF(inner.right() - countWidth, inner.top(), countWidth, inner.height()),
                         Qt::AlignVCenter | Qt::AlignRight, number);
        titleRight = inner.right() - countWidth - spacing;
    }
    const double titleLeft = iconBox.right() + spacing;
    const QRectF titleRect(titleLeft, inner.top(), std::max(0.0, titleRight - titleLeft), inner.height());
    painter.setFont(titleFont());
    painter.setPen(ComponentPainter::color(SystemColors::primary()));
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, paintedTitle());
}

void SidebarItemRow::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void SidebarItemRow::leaveEvent(QEvent*)
{
    setHovered(false);
}

// Hovering repaints this row only; nothing around it is laid out again.
void SidebarItemRow::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    m_motion->setState(m_selected, m_hovered, false);
    update();
}

void SidebarItemRow::refreshAccessibility()
{
    // Set even while no accessibility client is active, so that one started later finds the
    // current name.
    setAccessibleName(shownTitle());
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ValueChanged);
        QAccessible::updateAccessibility(&event);
    }
}
