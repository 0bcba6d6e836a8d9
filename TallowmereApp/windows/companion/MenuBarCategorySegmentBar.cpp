#include "companion/MenuBarCategorySegmentBar.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double barPadding = 2;
constexpr double segmentButtonGap = 3;
constexpr double iconSize = 9.5;
constexpr double iconGap = 3;

QFont segmentTitleFont(bool selected, double scale = 1.0)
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
    const double label = std::max(QFontMetricsF(segmentTitleFont(true)).height(), iconSize);
    return {322, int(std::ceil(label + 8 + 2 * barPadding))};
}

void MenuBarCategorySegmentBar::setSelected(MenuBarCompanionCategory category)
{
    if (m_selected == category) return;
    m_selected = category;
    update();
}

QList<MenuBarCategorySegmentBar::Tab> MenuBarCategorySegmentBar::tabs() const
{
    const int count = int(m_categories.size());
    QList<Tab> result(count);
    if (count == 0) return result;
    const double available = std::max(0.0, width() - 2 * barPadding - segmentButtonGap * (count - 1));
    // A button's natural width: its padding, symbol and title, measured in
    // the selected weight so that a change of tab moves nothing.
    const auto natural = [&](int i, double scale, bool symbol) {
        const double text = QFontMetricsF(segmentTitleFont(true, scale)).horizontalAdvance(StringTable::localized(title(m_categories[i])));
        return 10 + (symbol ? iconSize + iconGap : 0) + std::ceil(text);
    };
    QList<double> widths(count);
    double scale = 1.0;
    bool symbols = true;
    bool fits = false;
    // Full size first, then stepped down to 80 % (hinted faces do not scale
    // in proportion), then without the symbols.
    for (const bool withSymbols : {true, false}) {
        for (scale = 1.0; scale >= 0.8 - 1e-9; scale -= 0.02) {
            double total = 0;
            for (int i = 0; i < count; ++i) total += widths[i] = natural(i, scale, withSymbols);
            if (total <= available) {
                fits = true;
                break;
            }
        }
        symbols = withSymbols;
        if (fits) break;
    }
    if (!fits) scale = 0.8;
    double total = 0;
    for (double w : std::as_const(widths)) total += w;
    const double widest = *std::max_element(widths.begin(), widths.end());
    if (fits && widest * count <= available) {
        // Equal buttons.
        for (double& w : widths) w = available / count;
    } else if (fits) {
        // Each its own, the room left shared out evenly.
        for (double& w : widths) w += (available - total) / count;
    } else {
        // Out of room: in proportion to the titles, each cut to its share.
        for (double& w : widths) w = total > 0 ? w * available / total : available / count;
    }
    double left = barPadding;
    for (int i = 0; i < count; ++i) {
        result[i] = Tab{QRectF(left, barPadding, widths[i], height() - 2 * barPadding), scale, symbols};
        left += widths[i] + segmentButtonGap;
    }
    return result;
}

QRectF MenuBarCategorySegmentBar::buttonRect(int index) const
{
    const QList<Tab> laid = tabs();
    return index >= 0 && index < laid.size() ? laid[index].rect : QRectF();
}

QString MenuBarCategorySegmentBar::shownTitle(int index) const
{
    const QList<Tab> laid = tabs();
    if (index < 0 || index >= laid.size()) return {};
    const Tab& tab = laid[index];
    const bool selected = m_categories[index] == m_selected;
    const double room = tab.rect.width() - 10 - (tab.symbol ? iconSize + iconGap : 0);
    return QFontMetricsF(segmentTitleFont(selected, tab.scale))
        .elidedText(StringTable::localized(title(m_categories[index])), Qt::ElideRight, room);
}

bool MenuBarCategorySegmentBar::showsSymbol(int index) const
{
    const QList<Tab> laid = tabs();
    return index >= 0 && index < laid.size() && laid[index].symbol;
}

void MenuBarCategorySegmentBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColors::controlBackground().withAlpha(0.4).current());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    const QList<Tab> laid = tabs();
    for (int i = 0; i < m_categories.size(); ++i) {
        const MenuBarCompanionCategory category = m_categories[i];
        const bool selected = category == m_selected;
        const Tab& tab = laid[i];
        const QRectF button = tab.rect;
        painter.setBrush(selected ? SystemColors::accent().withAlpha(0.18).current()
                                  : SystemColors::primary().withAlpha(0.04).current());
        painter.setPen(selected ? QPen(SystemColors::accent().withAlpha(0.3).current(), 0.5) : Qt::NoPen);
        painter.drawRoundedRect(button.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);

        const QFont font = segmentTitleFont(selected, tab.scale);
        const double symbol = tab.symbol ? iconSize + iconGap : 0;
        const double room = button.width() - 10 - symbol;
        const QString shown = shownTitle(i);
        const double textWidth = std::min(QFontMetricsF(font).horizontalAdvance(shown), room);
        const QColor colour = selected ? SystemColors::primary().current() : SystemColors::secondary().current();
        const double left = button.center().x() - (symbol + textWidth) / 2;
        if (tab.symbol)
            painter.drawPixmap(QPointF(left, button.center().y() - iconSize / 2),
                               SymbolIcons::pixmap(icon(category), iconSize, colour, devicePixelRatioF()));
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(left + symbol, button.top(), textWidth + 1, button.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void MenuBarCategorySegmentBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QList<Tab> laid = tabs();
    for (int i = 0; i < laid.size(); ++i)
        if (laid[i].rect.contains(event->position())) {
            if (m_onSelect) m_onSelect(m_categories[i]);
            return;
        }
}
