// Paints the list view's entries: a section header (chevron, optional
// coloured icon, title and count on a faint band) or a result row (icon,
// display name, tag dots, place badge, kind, modified date and size under
// the header's columns, on its selection or hover highlight; weaker rows at
// 85 %). It answers the tag dots' tooltip and where a row's parts lie.
// Nothing is read from disk here: tags come from the row facts cache and
// icons from the theme. GUI thread.
#pragma once

#include "studio/views/list/ListEntryModel.h"
#include "components/PanelRowRules.h"
#include "tags/FileTag.h"

#include <QStyledItemDelegate>
#include <functional>

class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double rowHeight = 24;

    // What a paint reads from its view.
    struct Reader {
        std::function<bool(const ResultRow&)> isSelected;
        std::function<QString()> hoveredID;
        std::function<bool()> windowInactive;
        std::function<QList<FileTag>(const QString& path)> tags;
        std::function<int()> weakerToggleHeight;
        std::function<int()> footerHeight;
    };

    // Where the parts of one row lie inside its rectangle.
    struct RowParts {
        QRectF highlight;
        QRectF icon;
        QRectF title;
        QRectF dots;
        QRectF badge;
        QRectF kind;
        QRectF modified;
        QRectF size;
    };

    ListRowDelegate(const ListEntryModel& model, Reader reader, QObject* parent = nullptr);

    RowParts rowParts(const ResultRow& row, const QRectF& rect, bool selected) const;
    static double sectionHeight();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintSection(QPainter& painter, const QRectF& rect, const ListEntry& entry) const;
    void paintRow(QPainter& painter, const QRectF& rect, const ListEntry& entry) const;

    const ListEntryModel& m_model;
    Reader m_reader;
};
