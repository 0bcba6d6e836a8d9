// Layout, painting and pointer handling of the quick-action list.
#include "quickactions/QuickActionList.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/FinderTagColor.h"
#include "tags/FinderTag.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>
#include <utility>

using namespace ComponentPainter;

namespace {

// Sizes in points.
constexpr double sidePadding = 6;
constexpr double endPadding = 4;
constexpr double spacing = 4;
constexpr double rowHeight = 25;      // 4.5 + the 16-point label + 4.5
constexpr double headingHeight = 19;  // 5 + an 11-point line + 1
constexpr double dividerHeight = 5;   // 2 + the line + 2
constexpr double tagsHeight = 22;     // 4 + the 14-point dots + 4
constexpr double dotSize = 14;

QFont headingFont() { return AppTypography::system(11, QFont::DemiBold); }
QFont titleFont() { return AppTypography::system(12, QFont::Medium); }
QFont badgeFont() { return AppTypography::system(11, QFont::DemiBold, AppTypography::Design::rounded); }
QFont tagsLabelFont() { return AppTypography::system(11.5, QFont::Medium); }

} // namespace

QuickActionList::QuickActionList(QuickActionMenu& menu, QWidget* parent) : QWidget(parent), m_menu(menu)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    refresh();
}

void QuickActionList::refresh()
{
    m_entries.clear();
    double y = endPadding;
    bool first = true;
    auto place = [&](Kind kind, double height, QString text = {}, QuickActionItem item = {}) {
        if (!first) y += spacing;
        first = false;
        m_entries.push_back({kind, QRectF(sidePadding, y, menuWidth - 2 * sidePadding, height), std::move(text), std::move(item)});
        y += height;
    };
    for (const QuickActionSection& section : m_menu.sections()) {
        if (section.hasTopDivider) place(Kind::divider, dividerHeight);
        if (section.title) place(Kind::heading, headingHeight, *section.title);
        for (const QuickActionItem& item : section.items) place(Kind::row, rowHeight, {}, item);
        if (section.id == QLatin1String("tags")) place(Kind::tags, tagsHeight);
    }
    m_height = int(std::ceil(y + endPadding));
    setFixedSize(menuWidth, m_height);
    update();
}

QSize QuickActionList::sizeHint() const { return QSize(menuWidth, m_height); }

QRect QuickActionList::rowRect(const QString& id) const
{
    for (const Entry& entry : m_entries)
        if (entry.kind == Kind::row && entry.item.id == id) return entry.rect.toAlignedRect();
    return {};
}

std::optional<QString> QuickActionList::rowAt(const QPointF& point) const
{
    for (const Entry& entry : m_entries)
        if (entry.kind == Kind::row && entry.rect.contains(point)) return entry.item.id;
    return std::nullopt;
}

QRectF QuickActionList::dotRect(const QRectF& tagsRow, int index) const
{
    // "Tags:" with 8 of leading padding, then the dots 8 apart.
    const double labelEnd = tagsRow.left() + 4 + 8 + textWidth(StringTable::localized(QStringLiteral("Tags:")), tagsLabelFont());
    const double x = labelEnd + 8 + index * (dotSize + 8);
    return QRectF(x, tagsRow.center().y() - dotSize / 2, dotSize, dotSize);
}

std::optional<int> QuickActionList::tagAt(const QPointF& point) const
{
    for (const Entry& entry : m_entries) {
        if (entry.kind != Kind::tags) continue;
        for (int i = 0; i < int(FinderTag::allCases().size()); ++i)
            if (dotRect(entry.rect, i).contains(point)) return i;
    }
    return std::nullopt;
}

void QuickActionList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QString> highlighted = m_menu.highlightedActionID();
    const QColor red = color(SystemColors::red());
    for (const Entry& entry : m_entries) {
        const QRectF& r = entry.rect;
        switch (entry.kind) {
        case Kind::divider:
            painter.fillRect(QRectF(r.left(), r.center().y() - 0.25, r.width(), 0.5), color(SystemColors::separator()));
            break;
        case Kind::heading:
            text(painter, r.adjusted(8, 5, -8, -1), entry.text, headingFont(), color(SystemColors::tertiary()));
            break;
        case Kind::row: {
            const QuickActionItem& item = entry.item;
            const bool lit = highlighted == item.id;
            if (lit) painter.fillPath(rounded(r, 6), color(SystemColors::primary(), 0.08));
            const QRectF label = r.adjusted(8, 4.5, -8, -4.5);
            const QColor iconColour = item.isDestructive ? red : lit ? color(SystemColors::accent()) : color(SystemColors::secondary());
            symbol(painter, item.icon, QRectF(label.left(), label.top(), 18, label.height()), 12, iconColour);
            double right = label.right();
            if (!item.shortcut.isEmpty()) {
                const double width = textWidth(item.shortcut, badgeFont()) + 10;
                const QRectF badge(right - width, label.center().y() - 8, width, 16);
                painter.fillPath(rounded(badge, 4), color(SystemColors::primary(), 0.06));
                text(painter, badge, item.shortcut, badgeFont(), color(SystemColors::secondary()), Qt::AlignCenter, Qt::ElideNone);
                right = badge.left() - 8;
            }
            const QRectF title(label.left() + 18 + 8, label.top(), right - label.left() - 26, label.height());
            text(painter, title, item.title, titleFont(), item.isDestructive ? red : color(SystemColors::primary()));
            break;
        }
        case Kind::tags: {
            const QString label = StringTable::localized(QStringLiteral("Tags:"));
            const QRectF inner = r.adjusted(4, 4, -4, -4);
            text(painter, QRectF(inner.left() + 8, inner.top(), textWidth(label, tagsLabelFont()) + 2, inner.height()),
                 label, tagsLabelFont(), color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
            const auto& tags = FinderTag::allCases();
            for (int i = 0; i < int(tags.size()); ++i) {
                const QRectF dot = dotRect(r, i);
                painter.setPen(Qt::NoPen);
                painter.setBrush(tagLabelColor(tags[std::size_t(i)].colorIndex()));
                painter.drawEllipse(dot);
                if (m_menu.carriesTag(tags[std::size_t(i)])) symbol(painter, QStringLiteral("checkmark"), dot, 8, Qt::white);
            }
            break;
        }
        }
    }
}

void QuickActionList::pointerAt(const std::optional<QPointF>& point)
{
    const std::optional<QString> now = point ? rowAt(*point) : std::nullopt;
    if (now == m_pointerRow) return;
    if (m_pointerRow) m_menu.pointerLeft(*m_pointerRow);
    m_pointerRow = now;
    if (now) m_menu.pointerEntered(*now);
    update();
    Q_EMIT highlightChanged();
}

void QuickActionList::mouseMoveEvent(QMouseEvent* event) { pointerAt(event->position()); }

void QuickActionList::leaveEvent(QEvent*) { pointerAt(std::nullopt); }

void QuickActionList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressedRow = rowAt(event->position());
    m_pressedTag = tagAt(event->position());
}

void QuickActionList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const auto row = rowAt(event->position());
    const auto tag = tagAt(event->position());
    const auto pressedRow = std::exchange(m_pressedRow, std::nullopt);
    const auto pressedTag = std::exchange(m_pressedTag, std::nullopt);
    if (row && row == pressedRow) {
        for (const Entry& entry : m_entries)
            if (entry.kind == Kind::row && entry.item.id == *row && entry.item.action) {
                // The action may close the menu and so end this widget.
                const auto action = entry.item.action;
                action();
                return;
            }
    }
    if (tag && tag == pressedTag) m_menu.toggleTag(FinderTag::allCases().at(std::size_t(*tag)));
}

bool QuickActionList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto tag = tagAt(help->pos())) {
            const QString name = StringTable::localized(FinderTag::allCases().at(std::size_t(*tag)).rawValue());
            QToolTip::showText(help->globalPos(), StringTable::formatted(QStringLiteral("Toggle %@ Tag"), {name}), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}
