// ListHeaderView: see ListHeaderView.h.
#include "studio/views/list/ListHeaderView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "studio/views/list/ListColumnLayout.h"
#include "searchstate/SearchModel.h"

#include <QAbstractButton>
#include <QPainter>

using ComponentPainter::color;

namespace {

using ListSortRules::SortCategory;

QFont headerFont()
{
    return AppTypography::system(11, QFont::Medium);
}

// One sortable column's title with the chevron of the sorted column, the
// whole cell clickable.
class HeaderCell : public QAbstractButton {
public:
    HeaderCell(const QString& title, SortCategory category, SearchModel& search, Qt::Alignment alignment,
               QWidget* parent)
        : QAbstractButton(parent), m_category(category), m_search(search), m_alignment(alignment)
    {
        setText(title);
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(title);
    }
    bool active() const { return ListSortRules::isSortActive(m_category, m_search.sortOrder()); }
    bool ascending() const { return ListSortRules::sortAscending(m_category, m_search.sortOrder()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = headerFont();
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        const double chevron = active() ? 8 + 4 : 0;
        const double total = textWidth + chevron;
        double x = m_alignment & Qt::AlignRight ? width() - total : 0;
        ComponentPainter::text(painter, QRectF(x, 0, textWidth + 1, height()), text(), font,
                               color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
        if (!active()) return;
        x += textWidth + 4;
        const double ratio = devicePixelRatioF();
        QPixmap picture = SymbolIcons::pixmap(QStringLiteral("chevron.down"), 8, color(SystemColors::accent()), ratio);
        picture.setDevicePixelRatio(ratio);
        const QSizeF size = picture.deviceIndependentSize();
        painter.translate(x + 4, height() / 2.0);
        if (ascending()) painter.rotate(180);
        painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), picture);
    }

private:
    SortCategory m_category;
    SearchModel& m_search;
    Qt::Alignment m_alignment;
};

} // namespace

ListHeaderView::ListHeaderView(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search),
      m_name(new HeaderCell(QStringLiteral("Name"), SortCategory::name, search, Qt::AlignLeft, this)),
      m_modified(new HeaderCell(QStringLiteral("Modified"), SortCategory::date, search, Qt::AlignLeft, this)),
      m_size(new HeaderCell(QStringLiteral("Size"), SortCategory::size, search, Qt::AlignRight, this))
{
    setObjectName(QStringLiteral("listHeader"));
    m_name->setObjectName(QStringLiteral("listHeaderName"));
    m_modified->setObjectName(QStringLiteral("listHeaderModified"));
    m_size->setObjectName(QStringLiteral("listHeaderSize"));
    setFixedHeight(headerHeight);
    for (auto [button, category] : {std::pair{m_name, SortCategory::name}, std::pair{m_modified, SortCategory::date},
                                    std::pair{m_size, SortCategory::size}})
        connect(button, &QAbstractButton::clicked, this, [this, category = category] {
            m_search.setSortOrder(ListSortRules::cycledOrder(category, m_search.sortOrder()));
        });
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::sortOrder) {
            m_name->update();
            m_modified->update();
            m_size->update();
        }
    });
    placeCells();
}

QAbstractButton* ListHeaderView::cell(ListSortRules::SortCategory category) const
{
    switch (category) {
    case SortCategory::name: return m_name;
    case SortCategory::size: return m_size;
    case SortCategory::date: return m_modified;
    }
    return nullptr;
}

bool ListHeaderView::showsChevron(ListSortRules::SortCategory category) const
{
    return ListSortRules::isSortActive(category, m_search.sortOrder());
}

bool ListHeaderView::chevronUp(ListSortRules::SortCategory category) const
{
    return showsChevron(category) && ListSortRules::sortAscending(category, m_search.sortOrder());
}

QRect ListHeaderView::kindRect() const
{
    return ListColumnLayout::forWidth(width(), height()).kind.toAlignedRect();
}

QSize ListHeaderView::sizeHint() const
{
    return {int(ListColumnLayout::minimumTableWidth), headerHeight};
}

void ListHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void ListHeaderView::placeCells()
{
    const ListColumnLayout columns = ListColumnLayout::forWidth(width(), height());
    m_name->setGeometry(columns.name.toAlignedRect());
    m_modified->setGeometry(columns.modified.toAlignedRect());
    m_size->setGeometry(columns.size.toAlignedRect());
}

void ListHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color(SystemColors::controlBackground(), 0.5));
    const ListColumnLayout columns = ListColumnLayout::forWidth(width(), height());
    ComponentPainter::text(painter, columns.kind, StringTable::localized(QStringLiteral("Kind")), headerFont(),
                           color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideRight);
    const QColor divider = color(SystemColors::separator());
    const double top = (height() - 12) / 2.0;
    for (double x : {columns.nameEnd, columns.kindEnd, columns.modifiedEnd})
        painter.fillRect(QRectF(x - 0.5, top, 1, 12), divider);
}
