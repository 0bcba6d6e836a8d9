// ListRowDelegate: see ListRowDelegate.h.
#include "studio/views/list/ListRowDelegate.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/views/list/ListCellRules.h"
#include "studio/views/list/ListColumnLayout.h"
#include "components/TagDotsView.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

using ComponentPainter::color;

namespace {

QFont titleFont(bool selected)
{
    return AppTypography::system(12, selected ? QFont::Medium : QFont::Normal);
}

QFont cellFont(bool digits)
{
    return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, digits);
}

QFont badgeFont()
{
    return AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true);
}

QFont sectionTitleFont()
{
    return AppTypography::system(11.5, QFont::DemiBold);
}

QFont countFont()
{
    // The caption font (11, medium) with monospaced digits.
    return AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double pixels, const QColor& tint,
                double turn = 0)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap picture = SymbolIcons::pixmap(name, pixels, tint, ratio);
    picture.setDevicePixelRatio(ratio);
    const QSizeF size = picture.deviceIndependentSize();
    painter.save();
    painter.translate(box.center());
    if (turn != 0) painter.rotate(turn);
    painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), picture);
    painter.restore();
}

} // namespace

ListRowDelegate::ListRowDelegate(const ListEntryModel& model, Reader reader, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_reader(std::move(reader))
{
}

double ListRowDelegate::sectionHeight()
{
    const double line = std::max(QFontMetricsF(sectionTitleFont()).height(), QFontMetricsF(countFont()).height());
    return std::ceil(line) + 10;
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = std::max(option.rect.width(), int(ListColumnLayout::minimumTableWidth));
    if (!index.isValid()) return {width, int(rowHeight)};
    switch (m_model.entry(index.row()).kind) {
    case ListEntry::Kind::section: return {width, int(sectionHeight())};
    case ListEntry::Kind::weakerToggle:
        return {width, m_reader.weakerToggleHeight ? m_reader.weakerToggleHeight() : 40};
    case ListEntry::Kind::footer: return {width, m_reader.footerHeight ? m_reader.footerHeight() : 0};
    case ListEntry::Kind::row:
    case ListEntry::Kind::weakerRow: break;
    }
    return {width, int(rowHeight)};
}

ListRowDelegate::RowParts ListRowDelegate::rowParts(const ResultRow& row, const QRectF& rect, bool selected) const
{
    RowParts parts;
    parts.highlight = rect.adjusted(4, 0, -4, 0);
    const ListColumnLayout columns = ListColumnLayout::forWidth(rect.width(), rect.height());
    auto place = [&rect](const QRectF& box) { return box.translated(rect.topLeft()); };
    const QRectF name = place(columns.name);
    parts.kind = place(columns.kind);
    parts.modified = place(columns.modified);
    parts.size = place(columns.size);
    const double middle = rect.center().y();
    parts.icon = QRectF(name.left(), middle - 8, 16, 16);

    // The name gives way to the dots and the badge, then a spacer of 8.
    double trailing = 8;
    const QList<FileTag> tags = m_reader.tags ? m_reader.tags(row.url) : QList<FileTag>{};
    const double dots = TagDotsView::width(int(tags.size()), 7, 3);
    if (!tags.isEmpty()) trailing += 8 + dots;
    const std::optional<QString> badge = row.place();
    double badgeWidth = 0;
    if (badge) {
        badgeWidth = QFontMetricsF(badgeFont()).horizontalAdvance(*badge) + 10;
        trailing += 8 + badgeWidth;
    }
    const double titleLeft = parts.icon.right() + 8;
    const QString title = PanelRowRules::title(row, ShieldState::current(PrivacyShieldStore::shared().isActive()));
    const double wanted = QFontMetricsF(titleFont(selected)).horizontalAdvance(title);
    const double room = std::max(0.0, name.right() - trailing - titleLeft);
    parts.title = QRectF(titleLeft, rect.top(), std::min(wanted, room), rect.height());
    double x = parts.title.right();
    if (!tags.isEmpty()) {
        parts.dots = QRectF(x + 8, middle - 3.5, dots, 7);
        x = parts.dots.right();
    }
    if (badge) {
        const double height = QFontMetricsF(badgeFont()).height() + 2;
        parts.badge = QRectF(x + 8, middle - height / 2, badgeWidth, height);
    }
    return parts;
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) return;
    const ListEntry& entry = m_model.entry(index.row());
    const QRectF rect = option.rect;
    switch (entry.kind) {
    case ListEntry::Kind::section: paintSection(*painter, rect, entry); break;
    case ListEntry::Kind::row:
    case ListEntry::Kind::weakerRow: paintRow(*painter, rect, entry); break;
    case ListEntry::Kind::weakerToggle:
    case ListEntry::Kind::footer: break;  // widgets of their own
    }
}

void ListRowDelegate::paintSection(QPainter& painter, const QRectF& rect, const ListEntry& entry) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, color(SystemColors::primary(), 0.02));
    const QRectF inner = rect.adjusted(14, 5, -14, -5);
    double x = inner.left();
    const QColor secondary = color(SystemColors::secondary());
    // Down while open, right while collapsed.
    drawSymbol(painter, QStringLiteral("chevron.down"), QRectF(x, inner.top(), 12, inner.height()), 8.5, secondary,
               entry.collapsed ? -90 : 0);
    x += 12 + 6;
    if (entry.bucket.icon && !entry.bucket.icon->isEmpty()) {
        const QColor tint = entry.bucket.systemColorName ? ListCellRules::sectionIconColor(*entry.bucket.systemColorName)
                                                         : secondary;
        drawSymbol(painter, *entry.bucket.icon, QRectF(x, inner.top(), 10, inner.height()), 9, tint);
        x += 10 + 6;
    }
    x += PanelPainting::textRun(painter, x, inner.right(), inner.center().y(), entry.bucket.title, sectionTitleFont(),
                                secondary, Qt::ElideRight);
    x += 6;
    PanelPainting::textRun(painter, x, inner.right(), inner.center().y(),
                           QStringLiteral("(%1)").arg(QLocale().toString(entry.count)), countFont(),
                           color(SystemColors::tertiary()));
    painter.restore();
}

void ListRowDelegate::paintRow(QPainter& painter, const QRectF& rect, const ListEntry& entry) const
{
    const ResultRow& row = entry.row;
    const bool selected = m_reader.isSelected && m_reader.isSelected(row);
    const bool hovered = !selected && m_reader.hoveredID && m_reader.hoveredID() == row.id;
    const bool inactive = m_reader.windowInactive && m_reader.windowInactive();
    const RowParts parts = rowParts(row, rect, selected);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (entry.kind == ListEntry::Kind::weakerRow) painter.setOpacity(0.85);
    QColor fill(Qt::transparent);
    if (selected)
        fill = inactive ? color(SystemColors::unemphasizedSelectedContentBackground(), 0.5)
                        : color(Tokens::tokenItemSelected());
    else if (hovered)
        fill = color(SystemColors::primary(), 0.04);
    if (fill.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(parts.highlight, 4, 4);
        painter.fillPath(shape, fill);
    }

    if (row.isFolder)
        drawSymbol(painter, QStringLiteral("folder.fill"), parts.icon, 13, color(SystemColors::accent()));
    else
        PictureDrawing::drawFileIcon(painter, parts.icon, row.url, false);

    const ShieldState shield = ShieldState::current(PrivacyShieldStore::shared().isActive());
    const double middle = rect.center().y();
    PanelPainting::textRun(painter, parts.title.left(), parts.title.right() + 0.5, middle,
                           PanelRowRules::title(row, shield), titleFont(selected), color(SystemColors::primary()),
                           Qt::ElideMiddle);
    if (!parts.dots.isNull()) {
        const QList<FileTag> tags = m_reader.tags(row.url);
        TagDotsView(tags, 7, 3).paint(painter, QPointF(parts.dots.left(), middle));
    }
    if (!parts.badge.isNull()) {
        QPainterPath capsule;
        capsule.addRoundedRect(parts.badge, parts.badge.height() / 2, parts.badge.height() / 2);
        painter.fillPath(capsule, color(SystemColors::primary(), 0.08));
        ComponentPainter::text(painter, parts.badge, *row.place(), badgeFont(), color(SystemColors::secondary()),
                               Qt::AlignCenter, Qt::ElideNone);
    }
    const QColor secondary = color(SystemColors::secondary());
    ComponentPainter::text(painter, parts.kind, ListCellRules::kindString(row), cellFont(false), secondary,
                           Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideRight);
    ComponentPainter::text(painter, parts.modified, ListCellRules::modifiedText(row), cellFont(true), secondary,
                           Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideRight);
    ComponentPainter::text(painter, parts.size, ListCellRules::sizeText(row), cellFont(true), secondary,
                           Qt::AlignVCenter | Qt::AlignRight, Qt::ElideNone);
    painter.restore();
}

bool ListRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event && index.isValid() && m_model.entry(index.row()).isRow()) {
        const ResultRow& row = m_model.entry(index.row()).row;
        const bool selected = m_reader.isSelected && m_reader.isSelected(row);
        const RowParts parts = rowParts(row, option.rect, selected);
        if (!parts.dots.isNull() && parts.dots.adjusted(-2, -4, 2, 4).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), TagDotsView(m_reader.tags(row.url), 7, 3).toolTip(), view);
            return true;
        }
    }
    QToolTip::hideText();
    return event != nullptr;
}
