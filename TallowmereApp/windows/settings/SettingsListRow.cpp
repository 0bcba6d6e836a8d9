// SettingsListRow: a tab or search result row of the settings sidebar.
#include "settings/SettingsListRow.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Surfaces.h"

#include <QPainter>
#include <cmath>

using namespace ComponentPainter;

namespace {
// Draws one sidebar row with a symbol, a title, an optional second line and an optional badge, and
// reports clicks through a callback. The constructor localizes the texts once; after that
// setSelected() and setBadge() change the state, refresh the accessible texts and ask for a
// repaint. sizeHint() and paintEvent() share these measures and the two fonts below, so a change
// here moves both.
constexpr double iconFrame = 18;
constexpr double spacing = 8;
constexpr double inset = 8;
QFont titleFont() { return AppTypography::system(13); }
QFont detailFont() { return AppTypography::system(11); }
} // namespace

SettingsListRow::SettingsListRow(const QString& symbol, const QString& title, const std::optional<QString>& detail,
                                 std::optional<SettingsListBadge> badge, bool isSelected, std::function<void()> action,
                                 QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_title(StringTable::localized(title)),
      m_detail(detail ? std::optional<QString>(StringTable::localized(*detail)) : std::nullopt), m_badge(badge),
      m_selected(isSelected)
{
    setText(m_title);
    // This comes before setChecked(), which has no effect on a button that is not checkable.
    setCheckable(true);
    setChecked(isSelected);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click runs the action; the row's checked state follows the page, not the click.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // The button has already toggled itself when clicked() arrives, so an unselected row is
        // checked by now and is set back here. The action runs afterwards, so a setSelected() call
        // made by it is not undone.
        setChecked(m_selected);
        // Calling an empty std::function would throw, so a row may be given no action.
        if (action) action();
    });
    updateAccessibility();
}

void SettingsListRow::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
    updateAccessibility();
    update();
}

void SettingsListRow::setBadge(std::optional<SettingsListBadge> badge)
{
    if (badge == m_badge) return;
    m_badge = badge;
    updateAccessibility();
    // A badge adds 10 to the width in sizeHint(), so the layout has to measure again.
    updateGeometry();
    update();
}

QString SettingsListRow::accessibleValue() const
{
    return m_badge ? SettingsListBadges::accessibilityText(*m_badge) : QString();
}

void SettingsListRow::updateAccessibility()
{
    // The two-argument arg() fills both places in one pass, so a title that itself contains "%2"
    // is left as it is.
    setAccessibleName(m_detail ? StringTable::localized(QStringLiteral("%1, in %2")).arg(m_title, *m_detail) : m_title);
    setAccessibleDescription(accessibleValue());
}

QSize SettingsListRow::sizeHint() const
{
    const double text = std::max(textWidth(m_title, titleFont()), m_detail ? textWidth(*m_detail, detailFont()) : 0.0);
    // With a text 100 wide and a badge this is 8 + 18 + 8 + 100 + 8 + 10 + 8 = 160, and 150
    // without the badge.
    const double width = inset + iconFrame + spacing + text + spacing + (m_badge ? 10 : 0) + inset;
    return {int(std::ceil(width)), m_detail ? minHeightWithDetail : minHeight};
}

// A minimum width of 0 lets the sidebar become narrower than the text.
QSize SettingsListRow::minimumSizeHint() const { return {0, m_detail ? minHeightWithDetail : minHeight}; }

void SettingsListRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsListRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SettingsListRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sidebar's row background: hover and selection layers.
    const SidebarRowLook look = StudioSidebarRowBackground::look(m_selected, m_hovered, false, false);
    const QPainterPath shape = rounded(QRectF(rect()), 8);
    fillAndStroke(painter, shape, color(look.baseFill),
                  look.hoverBorder ? color(*look.hoverBorder) : QColor(Qt::transparent));
    if (look.selectionLayer)
        fillAndStroke(painter, shape, color(SystemColors::primary(), 0.13), color(SystemColors::primary(), 0.06));
    const QRectF bounds = QRectF(rect()).adjusted(inset, 0, -inset, 0);
    const QColor primary = color(SystemColors::primary());
    const QRectF icon(bounds.left(), bounds.top(), iconFrame, bounds.height());
    ComponentPainter::symbol(painter, m_symbol, icon, 12, m_selected ? primary : color(Tokens::tokenIconMono()));
    double right = bounds.right();
    if (m_badge) {
        const QSizeF mark = SettingsListBadges::size(*m_badge);
        SettingsListBadges::paint(painter, QRectF(right - 10, bounds.top(), 10, bounds.height()), *m_badge);
        // The dot takes max(4, 4) + 6 = 10 and the shield max(4, 0) + 10 = 14, so the shield,
        // which fills its cell, still has a gap of 4 before it.
        right -= std::max(4.0, 10.0 - mark.width()) + mark.width();
    }
    const double left = icon.right() + spacing;
    // In a very narrow row the right edge can fall left of the text's start; the width is then 0
    // instead of negative.
    const QRectF textArea(left, bounds.top(), std::max(0.0, right - 4 - left), bounds.height());
    if (!m_detail) {
        ComponentPainter::text(painter, textArea, m_title, titleFont(), primary);
        return;
    }
    const double titleHeight = QFontMetricsF(titleFont()).height();
    const double detailHeight = QFontMetricsF(detailFont()).height();
    // Centres the two lines as one block: with a height of 40 and lines of 16 and 14, the title
    // starts 5 below the top.
    const double top = textArea.top() + (textArea.height() - titleHeight - detailHeight) / 2;
    ComponentPainter::text(painter, QRectF(textArea.left(), top, textArea.width(), titleHeight), m_title, titleFont(), primary);
    ComponentPainter::text(painter, QRectF(textArea.left(), top + titleHeight, textArea.width(), detailHeight), *m_detail, detailFont(),
         color(SystemColors::secondary()));
}
