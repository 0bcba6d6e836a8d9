/*
 * Holds what one sidebar row shows and draws it as a button without a frame, at present the title
 * alone. The setters for its look store a value and ask for a repaint, and a click runs the stored
 * action. Whether a count shows is settled by one static rule, which the accessibility text
 * follows too.
 */
#include "sidebar/SidebarItemRow.h"

#include <QPainter>

// Outline: the painting and accessibility are completed with the sidebar.

SidebarItemRow::SidebarItemRow(QWidget* parent) : QAbstractButton(parent)
{
    // A click on the row leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action is looked up at the click, so it can be set or replaced at any time after
        // construction.
        if (m_action) m_action();
    });
}

void SidebarItemRow::setTitle(const QString& title)
{
    m_title = title;
    setText(title);
    update();
}

void SidebarItemRow::setIcon(const QString& symbol)
{
    m_icon = symbol;
    update();
}

void SidebarItemRow::setCount(std::optional<long long> count)
{
    m_count = count;
    update();
}

void SidebarItemRow::setIconColor(const QColor& color)
{
    m_iconColor = color;
    update();
}

void SidebarItemRow::setShowCount(bool show)
{
    m_showCount = show;
    update();
}

void SidebarItemRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SidebarItemRow::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

bool SidebarItemRow::countShown(bool showCount, std::optional<long long> count)
{
    // A missing count and a count of 0 both show nothing.
    return showCount && count && *count >= 1;
}

QString SidebarItemRow::accessibilityValue(bool showCount, std::optional<long long> count)
{
    if (!countShown(showCount, count)) return {};
    // 1 gives "1 item" and 3 gives "3 items"; 0 has already returned an empty string.
    return *count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(*count);
}

QSize SidebarItemRow::sizeHint() const
{
    return {200, 32};
}

void SidebarItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // At the hinted width of 200 this leaves 200 - 42 - 10 = 148 for the title.
    painter.drawText(rect().adjusted(42, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

void SidebarItemRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void SidebarItemRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void SidebarItemRow::refreshAccessibility() {}
