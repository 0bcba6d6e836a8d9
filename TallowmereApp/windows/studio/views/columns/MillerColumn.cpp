// MillerColumn: see MillerColumn.h.
#include "studio/views/columns/MillerColumn.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "studio/views/columns/MillerColumnDelegate.h"
#include "studio/views/columns/MillerColumnModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString symbolName(const QString& wanted, const QString& fallback)
{
    // Only `wanted` is looked up; `fallback` is returned unchecked.
    return SymbolIcons::has(wanted) ? wanted : fallback;
}

QToolButton* symbolButton(const QString& symbol, double pixels, const QColor& colour, const QString& help,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    const double ratio = parent->devicePixelRatioF();
    QPixmap pixmap = SymbolIcons::pixmap(symbol, pixels, colour, ratio);
    pixmap.setDevicePixelRatio(ratio);
    button->setIcon(QIcon(pixmap));
    // The icon size takes whole pixels, so a 9.5 symbol gets a 10 by 10 box.
    button->setIconSize(QSize(qRound(pixels), qRound(pixels)));
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
    return button;
}

void tint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

MillerColumn::MillerColumn(int columnIndex, QWidget* parent)
    : QWidget(parent), m_columnIndex(columnIndex), m_header(new QWidget(this)), m_separator(new QWidget(this)),
      m_home(symbolButton(symbolName(QStringLiteral("house"), QStringLiteral("house.fill")), 10,
                          SystemColors::secondary().current(), StringTable::localized(QStringLiteral("Home")), this)),
      m_title(new QLabel(this)), m_count(new QLabel(QStringLiteral("0"), this)),
      m_refresh(symbolButton(QStringLiteral("arrow.clockwise"), 9.5, Tokens::tokenIconMono().current(),
                             StringTable::localized(QStringLiteral("Refresh Feed")), this)),
      m_list(new QListView(this)), m_model(new MillerColumnModel(this)),
      m_spinner(new ActivitySpinner(ActivitySpinner::Size::small, this))
{
    setObjectName(QStringLiteral("millerColumn"));
    setFixedWidth(width);
    setAutoFillBackground(true);

    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(10, 7, 10, 7);
    header->setSpacing(6);
    m_title->setFont(AppTypography::system(11, QFont::DemiBold));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMinimumWidth(0);
    // Ignored lets the layout make the title narrower than its text, so a long title can't push
    // the count and the buttons out of the fixed width.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true));
    header->addWidget(m_home);
    header->addWidget(m_title, 1);
    header->addWidget(m_count);
    header->addWidget(m_refresh);

    m_separator->setFixedHeight(1);
    m_separator->setAutoFillBackground(true);

    m_list->setModel(m_model);
    // The view does not take ownership of a delegate; the list as its parent is what deletes it.
    m_list->setItemDelegate(new MillerColumnDelegate(m_list));
    // Qt may then measure one item and use its size for the rest, so the delegate must give every
    // item the same size, those without a row included.
    m_list->setUniformItemSizes(true);
    // The view keeps no selection of its own: the marked row comes from setSelectedURL() through
    // the model. Clicks are still reported.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll values are therefore pixels, which is what setRows() saves and puts back.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; padding: 6px; }"));
    m_list->setAccessibleName(QStringLiteral("millerColumnList"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_separator);
    layout->addWidget(m_list, 1);
    // The list and the spinner have the same stretch, but setLoading() shows only one of them at a
    // time, so that one gets the whole space under the header.
    layout->addWidget(m_spinner, 1, Qt::AlignCenter);
    m_spinner->hide();
    updateHeaderButtons();
    applyLook();

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const ResultRow* row = m_model->rowAt(index)) {
            // `row` points to a row the model holds, and a slot may answer the click with
            // setRows(). The row and its list are copied first, so both stay valid through the
            // whole emit. The two handlers below copy their row for the same reason.
            const ResultRow clicked = *row;
            const std::vector<ResultRow> rows = m_model->rows();
            Q_EMIT rowClicked(clicked, rows, m_columnIndex);
        }
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const ResultRow* row = m_model->rowAt(index)) Q_EMIT rowDoubleClicked(ResultRow(*row));
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        // The requested point is in viewport coordinates, which both indexAt() and mapToGlobal()
        // on the viewport expect. A point with no row under it opens no menu.
        if (const ResultRow* row = m_model->rowAt(m_list->indexAt(at)))
            Q_EMIT contextMenuRequested(ResultRow(*row), m_list->viewport()->mapToGlobal(at));
    });
    connect(m_home, &QToolButton::clicked, this, &MillerColumn::homeClicked);
    connect(m_refresh, &QToolButton::clicked, this, &MillerColumn::refreshClicked);
    // Tags arrive from a pool thread after the first paint.
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, m_list->viewport(),
            [viewport = m_list->viewport()] { viewport->update(); });
}

// The palettes and pixmaps hold the colours as they were when this ran, so it must run again after
// a change of appearance. The constructor calls it once the child widgets are set up.
void MillerColumn::applyLook()
{
    tint(this, QPalette::Window, Tokens::tokenBg().current());
    tint(m_title, QPalette::WindowText, SystemColors::primary().current());
    tint(m_count, QPalette::WindowText, Tokens::tokenTextPlaceholder().current());
    tint(m_separator, QPalette::Window, Tokens::tokenSeparator().current());
    const auto paint = [this](QToolButton* button, const QString& symbol, double pixels, const QColor& colour) {
        // The ratio is read afresh, as the column may now be on a screen with another scale than
        // the one its icons were made for.
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(symbol, pixels, colour, ratio);
        pixmap.setDevicePixelRatio(ratio);
        button->setIcon(QIcon(pixmap));
    };
    paint(m_home, symbolName(QStringLiteral("house"), QStringLiteral("house.fill")), 10,
          SystemColors::secondary().current());
    paint(m_refresh, QStringLiteral("arrow.clockwise"), 9.5, Tokens::tokenIconMono().current());
    m_list->viewport()->update();
}

void MillerColumn::setColumnIndex(int columnIndex)
{
    m_columnIndex = columnIndex;
    // Home and refresh belong to column 0 alone, so a new index can show or hide them.
    updateHeaderButtons();
}

void MillerColumn::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString MillerColumn::title() const
{
    return m_title->text();
}

// The rows are in the model when this returns, but a long grouped list first appears ungrouped and
// gets its groups later from a worker thread. It does not end the loading state; setLoading(false)
// does.
void MillerColumn::setRows(std::vector<ResultRow> rows, ItemGroupMode groupMode, double now, const QString& key)
{
    m_rowsKey = key;
    // Read before the model changes, since new items can move the scroll.
    const int scrolled = m_list->verticalScrollBar()->value();
    // Counted up on every call, ungrouped ones too, so that any newer rows outdate a grouping
    // still at work: if call 7 is grouping when call 8 comes, its answer finds 7 against 8 and is
    // dropped.
    const std::uint64_t grouping = ++m_grouping;
    // A list of exactly the limit is still grouped in place; one row more goes to the worker.
    const bool later = groupMode != ItemGroupMode::none && int(rows.size()) > groupedInPlaceLimit;
    m_model->setRows(std::move(rows), later ? ItemGroupMode::none : groupMode, now);
    m_list->verticalScrollBar()->setValue(scrolled);
    // `rows` has been moved from, so the count is read from the model. It counts rows, not the
    // items that grouping makes.
    m_count->setText(QString::number(m_model->rows().size()));
    if (!later) return;
    // The worker gets its own copy of the rows and nothing of this widget, so later changes here
    // can't reach it. The same `now` is passed on, so the groups fit the moment the caller gave
    // and not the moment the work runs.
    std::function<std::vector<MillerColumnModel::Item>()> work =
        [rows = m_model->rows(), groupMode, now] { return MillerColumnModel::itemsFor(rows, groupMode, now); };
    OffGuiThread::run<std::vector<MillerColumnModel::Item>>(
        this, std::move(work), [this, grouping](std::vector<MillerColumnModel::Item> items) {
            if (grouping != m_grouping) return;  // newer rows meanwhile
            // The user may have scrolled while the worker ran, so the position is read again;
            // `scrolled` would take them back. What is kept is the pixel offset, not the row at
            // the top.
            const int at = m_list->verticalScrollBar()->value();
            m_model->setItems(std::move(items));
            m_list->verticalScrollBar()->setValue(at);
        });
}

const std::vector<ResultRow>& MillerColumn::rows() const
{
    return m_model->rows();
}

QString MillerColumn::countText() const
{
    return m_count->text();
}

void MillerColumn::setSelectedURL(const std::optional<QString>& url)
{
    m_model->setSelectedURL(url);
}

void MillerColumn::setHomeShown(bool shown)
{
    m_homeShown = shown;
    updateHeaderButtons();
}

void MillerColumn::setLoading(bool loading)
{
    if (loading == m_loading) return;
    m_loading = loading;
    // The header is hidden as a whole, so its buttons keep their own visibility for when it
    // returns.
    m_header->setVisible(!loading);
    m_separator->setVisible(!loading);
    m_list->setVisible(!loading);
    m_spinner->setVisible(loading);
}

void MillerColumn::updateHeaderButtons()
{
    m_home->setVisible(m_columnIndex == 0 && m_homeShown);
    m_refresh->setVisible(m_columnIndex == 0);
}

// Gives the name and centre of the rows in view, top to bottom, in the coordinates of `to`, which
// must be an ancestor of the viewport for mapTo() to work.
std::vector<std::pair<QString, QPoint>> MillerColumn::rowPositions(const QWidget* to, int limit) const
{
    std::vector<std::pair<QString, QPoint>> positions;
    // While the spinner stands in for the list, or the list is not on screen, no row has a
    // position to give.
    if (m_loading || !m_list->isVisible()) return positions;
    const QRect visible = m_list->viewport()->rect();
    // `limit` bounds the rows collected, not the items looked at: those without a row or out of
    // view are passed over and do not count. A limit of 0 gives an empty answer.
    for (int i = 0; i < m_model->rowCount() && int(positions.size()) < limit; ++i) {
        const QModelIndex index = m_model->index(i);
        const ResultRow* row = m_model->rowAt(index);
        if (!row) continue;
        const QRect rect = m_list->visualRect(index);
        // A row partly in view is kept, so its centre can lie outside: one 20 high with its top at
        // -15 still shows its last pixels, while its centre is above the edge.
        if (!rect.intersects(visible)) continue;
        positions.emplace_back(row->name, m_list->viewport()->mapTo(to, rect.center()));
    }
    return positions;
}
