#include "companion/MenuBarCategorySegmentBar.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double barPadding = 2;
constexpr double buttonGap = 3;
constexpr double iconSize = 9.5;
constexpr double iconGap = 3;

QFont titleFont(bool selected, double scale = 1.0)
{
    return AppTypography::system(10.5 * scale, selected ? QFont::DemiBold : QFont::Normal);
}

} // namespace

MenuBarCategorySegmentBar::MenuBarCategorySegmentBar(QList<MenuBarCompanionCategory> categories,
                                                     MenuBarCompanionCategory selected,
                                                     std::function<void(MenuBarCompanionCategory)> onSelect,
                                                     QWidget* parent)
    : QWidget(parent), m_categories(std::move(categories)), m_selected(selected), m_onSelect(std::move(onSelect))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setCursor(Qt::PointingHandCursor);
}

QSize MenuBarCategorySegmentBar::sizeHint() const
{
    const double label = std::max(QFontMetricsF(titleFont(true)).height(), iconSize);
    return {322, int(std::ceil(label + 8 + 2 * barPadding))};
}

void MenuBarCategorySegmentBar::setSelected(MenuBarCompanionCategory category)
{
    if (m_selected == category) return;
    m_selected = category;
    update();
}

QRectF MenuBarCategorySegmentBar::buttonRect(int index) const
{
    const int count = std::max<int>(1, m_categories.size());
    const double width = (this->width() - 2 * barPadding - buttonGap * (count - 1)) / count;
    return {barPadding + index * (width + buttonGap), barPadding, width, height() - 2 * barPadding};
}

void MenuBarCategorySegmentBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColors::controlBackground().withAlpha(0.4).current());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    for (int i = 0; i < m_categories.size(); ++i) {
        const MenuBarCompanionCategory category = m_categories[i];
        const bool selected = category == m_selected;
        const QRectF button = buttonRect(i);
        painter.setBrush(selected ? SystemColors::accent().withAlpha(0.18).current()
                                  : SystemColors::primary().withAlpha(0.04).current());
        painter.setPen(selected ? QPen(SystemColors::accent().withAlpha(0.3).current(), 0.5) : Qt::NoPen);
        painter.drawRoundedRect(button.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);

        // The title shrinks to 80 % before it is truncated.
        const QString text = StringTable::localized(title(category));
        const double room = button.width() - 10 - iconSize - iconGap;
        // Stepped, as hinted faces do not scale in proportion.
        QFont font = titleFont(selected);
        for (double scale = 0.98; QFontMetricsF(font).horizontalAdvance(text) > room && scale >= 0.8; scale -= 0.02)
            font = titleFont(selected, scale);
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
        const double textWidth = std::min(QFontMetricsF(font).horizontalAdvance(shown), room);
        const QColor colour = selected ? SystemColors::primary().current() : SystemColors::secondary().current();
        const double left = button.center().x() - (iconSize + iconGap + textWidth) / 2;
        painter.drawPixmap(QPointF(left, button.center().y() - iconSize / 2),
                           SymbolIcons::pixmap(icon(category), iconSize, colour, devicePixelRatioF()));
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(left + iconSize + iconGap, button.top(), textWidth + 1, button.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void MenuBarCategorySegmentBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < m_categories.size(); ++i)
        if (buttonRect(i).contains(event->position())) {
            if (m_onSelect) m_onSelect(m_categories[i]);
            return;
        }
}
