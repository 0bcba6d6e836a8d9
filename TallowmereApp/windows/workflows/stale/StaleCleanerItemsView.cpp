// See StaleCleanerItemsView.h.
#include "workflows/stale/StaleCleanerItemsView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "components/PictureDrawing.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

using StringTable::localized;

namespace {

QColor token(const TokenColor& color, double opacity = 1.0) {
    return ComponentPainter::color(color, opacity);
}

// Cutting in the middle keeps both the start of a file name and its extension. Callers subtract
// badges and columns from the room, so the width can go below zero in a narrow view; it is raised
// to 0 here.
QString elidedMiddle(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideMiddle, std::max(0, width));
}

void paintCheckbox(QPainter& painter, const QRectF& rect, bool checked) {
    ComponentPainter::symbol(painter, checked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), rect, 13,
                             checked ? token(SystemColors::accent()) : token(SystemColors::secondary()));
}

} // namespace

// The view keeps no copy of the items: rows are places in the model's visible list and are looked
// up again at each paint or click. What it does keep, the line positions and the scroll range, is
// derived from that list, so it has to be rebuilt on every change of the model.
StaleCleanerItemsView::StaleCleanerItemsView(StaleCleanerModel& model, Style style, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_style(style) {
    setFrameShape(QFrame::NoFrame);
    // The view takes no keyboard focus of its own; the focused row it draws is the model's record,
    // not Qt's widget focus.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, which is all that starting
    // a drag needs.
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(&m_model, &StaleCleanerModel::changed, this, [this] {
        // The layout goes first: a repaint with the old lines could ask the model for rows that
        // the new list no longer has.
        relayout();
        viewport()->update();
    });
    relayout();
}

StaleCleanerItemsView::~StaleCleanerItemsView() = default;

// The side is held between 64 and 240 before it reaches the layout. It decides the column count
// and the card height, so the layout and scroll range are redone before the repaint.
void StaleCleanerItemsView::setGridSettings(double side, bool studio, bool fill) {
    m_side = std::clamp(side, 64.0, 240.0);
    m_studio = studio;
    m_fill = fill;
    relayout();
    viewport()->update();
}

int StaleCleanerItemsView::gridColumns(double width, double side) {
    // The 28 is the 14-pixel margin on both sides, and the 12 added on both sides of the division
    // stands for the gap that the last column doesn't need. A width of 500 with a side of 100
    // gives (472 + 12) / 112 = 4.3, so 4 columns. Sides below 88 count as 88, and a width of 0
    // still gives 1 column, so later divisions by the count hold.
    return std::max(1, int(std::floor((std::max(width - 28, 120.0) + 12) / (std::max(side, 88.0) + 12))));
}

// Valid rows run from 0 to one less than this. The accessors below do no range check of their own,
// so callers must stay within it.
int StaleCleanerItemsView::itemCount() const {
    return int(m_model.visibleCount());
}

// The download's `url` is used as a plain local path here, as the drag later turns this value into
// a file URL itself.
QString StaleCleanerItemsView::pathOf(int row) const {
    if (isDownloads()) return m_model.visibleDownload(std::size_t(row)).url;
    return m_model.filteredScreenshots()[std::size_t(row)].path;
}

std::int64_t StaleCleanerItemsView::sizeOf(int row) const {
    if (isDownloads()) return m_model.visibleDownload(std::size_t(row)).size;
    return m_model.filteredScreenshots()[std::size_t(row)].size;
}

bool StaleCleanerItemsView::isSelected(int row) const {
    if (isDownloads()) return m_model.selectedDownloadIDs().contains(m_model.visibleDownload(std::size_t(row)).id);
    return m_model.selectedScreenshotIDs().contains(m_model.filteredScreenshots()[std::size_t(row)].id);
}

bool StaleCleanerItemsView::isFocused(int row) const {
    // With no focus recorded the first row is the effective focus; an id
    // that is no longer visible gives none.
    const auto focused = m_model.focusedRow();
    if (focused) return int(*focused) == row;
    // A recorded focus whose item has been filtered out must not move the highlight to the first
    // row, so the fallback asks whether an id is set at all, not whether a row was found.
    const bool unset = isDownloads() ? !m_model.focusedDownloadID() : !m_model.focusedScreenshotID();
    return unset && row == 0;
}

// Computes where everything sits in content coordinates, before scrolling. The grid is regular and
// needs only a column count, so `m_lines` stays empty there. The two list styles record one line
// per header or row, from top to bottom and without overlap; `rowAt` and `paintEvent` search the
// lines by halves and depend on that order.
void StaleCleanerItemsView::relayout() {
    m_lines.clear();
    const int count = itemCount();
    const int width = viewport()->width();
    int y = 0;
    if (m_style == Style::grid) {
        m_columns = gridColumns(width, m_side);
        // Rounds up so that a part-filled last line counts: 9 items in 4 columns give (9 + 3) / 4
        // = 3 lines.
        const int rows = (count + m_columns - 1) / m_columns;
        // The 34 pixels under the picture hold the name and the size. The same cell height is
        // worked out in `rowRect` and `paintEvent`, and `paintCard` places its labels inside it,
        // so a change must be made in all of them together.
        const int cell = int(std::round(cardHeight(m_side))) + 34;
        m_contentHeight = 14 + rows * (cell + 12);
    } else if (isDownloads() && m_style == Style::list) {
        y = 6;
        int row = 0;
        const auto& sections = m_model.downloadSections();
        for (int section = 0; section < int(sections.size()); ++section) {
            // A section without a title gets no header line, so an ungrouped list starts directly
            // with its rows.
            if (!sections[std::size_t(section)].title.isEmpty()) {
                m_lines.push_back({y, sectionHeight, section, -1});
                y += sectionHeight;
            }
            for (std::size_t index = 0; index < sections[std::size_t(section)].indices.size(); ++index) {
                // The row number runs on across sections instead of restarting. It is later used
                // as a place in the visible list, so the sections, read one after another, must
                // give that list in the same order. Header lines carry row -1 to tell them apart.
                m_lines.push_back({y, rowHeight, section, row++});
                y += rowHeight + 2;
            }
        }
        m_contentHeight = y + 6;
    } else {
        y = 8;
        for (int row = 0; row < count; ++row) {
            m_lines.push_back({y, rowHeight, -1, row});
            y += rowHeight + 1;
        }
        m_contentHeight = y + 8;
    }
    const int room = viewport()->height() - contentTop();
    // Only the space below `contentTop()` shows content, so the range is measured against that. Qt
    // pulls the current scroll value back into the new range, so a list that got shorter does not
    // stay scrolled past its end.
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - room));
    verticalScrollBar()->setPageStep(std::max(1, room));
    verticalScrollBar()->setSingleStep(24);
}

void StaleCleanerItemsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both the column count of the grid and the scroll range depend on the viewport size, so a
    // resize needs a full layout.
    relayout();
}

// Gives the row's place in viewport coordinates, with the scroll value already taken off. The list
// styles search the recorded lines and return an empty rectangle for a row that isn't there. The
// grid answers by arithmetic alone, so a row past the end still gets a rectangle.
QRect StaleCleanerItemsView::rowRect(int row) const {
    const int offset = contentTop() - verticalScrollBar()->value();
    if (m_style == Style::grid) {
        const int width = viewport()->width();
        const double cardWidth = (std::max(width - 28, 120) - 12.0 * (m_columns - 1)) / m_columns;
        const int cell = int(std::round(cardHeight(m_side))) + 34;
        const int column = row % m_columns, line = row / m_columns;
        return QRect(int(14 + column * (cardWidth + 12)), offset + 14 + line * (cell + 12), int(cardWidth), cell);
    }
    for (const Line& line : m_lines)
        if (line.row == row) {
            const int inset = isDownloads() ? 8 : 8;
            return QRect(inset, offset + line.y, viewport()->width() - 2 * inset, line.height);
        }
    return {};
}

// Returns -1 for anything that isn't an item: the area above the content, section headers, gaps
// between rows and the empty space below the last one. Callers rely on that to tell a click on an
// item from one on the background.
int StaleCleanerItemsView::rowAt(const QPoint& point) const {
    // Rows scrolled upwards still have rectangles under the header, so points there must be turned
    // away before the search.
    if (point.y() < contentTop()) return -1;
    const int y = point.y() - contentTop() + verticalScrollBar()->value();
    if (m_style == Style::grid) {
        for (int row = 0; row < itemCount(); ++row)
            if (rowRect(row).contains(point)) return row;
        return -1;
    }
    // Finds the first line whose bottom edge lies below the point. If the point is in the gap
    // between two rows, that is the following line, which starts further down; the `found->y > y`
    // test turns that case into no hit.
    const auto found = std::lower_bound(m_lines.begin(), m_lines.end(), y,
                                        [](const Line& line, int value) { return line.y + line.height <= value; });
    if (found == m_lines.end() || found->y > y || found->row < 0) return -1;
    return found->row;
}

// Scrolls by the smallest amount that shows the whole row, plus 6 pixels of air, and leaves the
// position alone if the row is already in view. The scroll bar limits the value, so the first and
// last rows need no special case.
void StaleCleanerItemsView::scrollToRow(int row) {
    const QRect rect = rowRect(row);
    // A row that the list layout doesn't know has an empty rectangle, and there is nothing to
    // scroll to.
    if (rect.isNull()) return;
    const int top = contentTop();
    if (rect.top() < top) verticalScrollBar()->setValue(verticalScrollBar()->value() - (top - rect.top()) - 6);
    else if (rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() - viewport()->height() + 6);
}

// Works out which columns fit at the present width. Painting the header, hit-testing its titles
// and measuring the name column all ask here, so they agree on the set without storing it.
std::vector<StaleCleanerItemsView::HeaderColumn> StaleCleanerItemsView::headerColumns() const {
    std::vector<HeaderColumn> columns;
    // The order the columns give way in when the list is narrow (the
    // inspector open at a small window): the name always keeps its room.
    std::vector<int> dropOrder;
    if (isDownloads()) {
        columns = {{localized(QStringLiteral("Type")), DownloadSortColumn::category, 76, false},
                   {localized(QStringLiteral("Added")), DownloadSortColumn::dateAdded, 82, false},
                   {localized(QStringLiteral("Last Opened")), DownloadSortColumn::lastOpened, 88, false},
                   {localized(QStringLiteral("Size")), DownloadSortColumn::size, 74, true}};
        // Each number is a place in the list as it stands after the earlier removals: 2 takes out
        // Last Opened, the first 0 Type, the second 0 Added. Size is not on the list and stays
        // however narrow the view gets.
        dropOrder = {2, 0, 0};
    } else {
        columns = {{localized(QStringLiteral("Date")), std::nullopt, 90, false},
                   {localized(QStringLiteral("Size")), std::nullopt, 70, true}};
        dropOrder = {0};
    }
    const int padding = isDownloads() ? 20 : 16;
    const int leading = padding + 26 + (isDownloads() ? 28 : 0);
    // The width left for the name after both paddings, the checkbox, the icon and the columns with
    // their 10-pixel gaps. For downloads the four columns take 320 + 40 = 360, so a 600-pixel
    // viewport leaves 600 - 20 - 360 - 74 = 146. It reads `columns` by reference, so it sees each
    // removal.
    auto nameRoom = [&] {
        int right = viewport()->width() - padding;
        for (const HeaderColumn& column : columns) right -= column.width + 10;
        return right - leading;
    };
    for (const int index : dropOrder) {
        // Measured again before each removal, so no more columns go than needed. Dropping Last
        // Opened, for example, gives the name back 88 + 10 = 98 pixels.
        if (nameRoom() >= minimumNameWidth) break;
        columns.erase(columns.begin() + index);
    }
    return columns;
}

// The same sum as `nameRoom` in `headerColumns`, taken over the columns that were kept. The
// paddings and offsets have to stay equal in both. The result can be negative in a very narrow
// view.
int StaleCleanerItemsView::nameColumnWidth() const {
    const int padding = isDownloads() ? 20 : 16;
    int right = viewport()->width() - padding;
    for (const HeaderColumn& column : headerColumns()) right -= column.width + 10;
    return right - (padding + 26 + (isDownloads() ? 28 : 0));
}

QStringList StaleCleanerItemsView::columnTitles() const {
    QStringList titles{localized(QStringLiteral("Name"))};
    for (const HeaderColumn& column : headerColumns()) titles << column.title;
    return titles;
}

void StaleCleanerItemsView::paintHeader(QPainter& painter) {
    const QRect band(0, 0, viewport()->width(), headerHeight);
    painter.fillRect(band, token(SystemColors::primary(), 0.02));
    painter.fillRect(QRect(0, headerHeight - 1, band.width(), 1), token(SystemColors::separator()));
    const int padding = isDownloads() ? 20 : 16;
    const int count = itemCount();
    // An empty list shows an unticked box, although no row in it is unselected. The loop stops at
    // the first unselected row.
    bool all = count > 0;
    for (int row = 0; row < count && all; ++row) all = isSelected(row);
    paintCheckbox(painter, QRectF(padding, 0, 16, headerHeight), all);
    int right = band.width() - padding;
    const auto columns = headerColumns();
    std::vector<QRect> rects(columns.size());
    // Columns are placed from the right edge inwards, so they hold their place there while the
    // name takes whatever remains. After the loop `right` is the end of the name's room, one gap
    // before the first column. `clickHeader` repeats this walk and must match it.
    for (int index = int(columns.size()) - 1; index >= 0; --index) {
        rects[std::size_t(index)] = QRect(right - columns[std::size_t(index)].width, 0, columns[std::size_t(index)].width, headerHeight);
        right -= columns[std::size_t(index)].width + 10;
    }
    int left = padding + 26 + (isDownloads() ? 28 : 0);
    const auto drawTitle = [&](const QString& title, std::optional<DownloadSortColumn> column, const QRect& rect, bool trailing) {
        // The Name title passes a sort column for screenshots too, so the check for downloads is
        // what keeps a sort arrow off the screenshot header.
        const bool current = column && isDownloads() && m_model.sortColumn() == *column;
        QFont font = AppTypography::system(11, current ? QFont::Bold : QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(current ? token(SystemColors::primary()) : token(SystemColors::secondary()));
        const int textWidth = QFontMetrics(font).horizontalAdvance(title);
        // The arrow needs 4 pixels of space and 10 of its own. A right-aligned title moves left by
        // those 14, so that the arrow still ends inside the column.
        const int chevron = current ? 14 : 0;
        const int x = trailing ? rect.right() - textWidth - chevron : rect.left();
        painter.drawText(QRect(x, rect.top(), textWidth + 2, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        if (current)
            ComponentPainter::symbol(painter, m_model.sortAscending() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                     QRectF(x + textWidth + 4, rect.top(), 10, rect.height()), 10, token(SystemColors::accent()));
    };
    drawTitle(localized(QStringLiteral("Name")), DownloadSortColumn::name, QRect(left, 0, right - left, headerHeight), false);
    for (std::size_t index = 0; index < columns.size(); ++index)
        drawTitle(columns[index].title, columns[index].column, rects[index], columns[index].trailing);
}

void StaleCleanerItemsView::paintSection(QPainter& painter, int section, const QRect& rect) {
    const auto& data = m_model.downloadSections()[std::size_t(section)];
    std::int64_t bytes = 0;
    // Section indices are places in the model's `downloads()`, not visible rows, so they must not
    // be passed to `visibleDownload`.
    for (std::size_t index : data.indices) bytes += m_model.downloads()[index].size;
    QFont title = AppTypography::system(13, QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(token(SystemColors::primary()));
    const int titleWidth = QFontMetrics(title).horizontalAdvance(data.title);
    const QRect text(rect.left() + 12, rect.top() + 8, rect.width() - 24, rect.height() - 8);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, data.title);
    painter.setFont(AppTypography::system(12));
    painter.setPen(token(Tokens::tokenTextSection()));
    // The count and total start 8 pixels after the measured title, on the same line. The width was
    // taken with the title's font, which has to be the one the title is drawn in.
    painter.drawText(text.adjusted(titleWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 · %2").arg(qsizetype(data.indices.size())).arg(Formatters::byteCount(bytes)));
}

void StaleCleanerItemsView::paintListRow(QPainter& painter, int row, const QRect& rect) {
    const bool focused = isFocused(row), selected = isSelected(row);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), 8, 8);
    // Focus wins over selection for the background; a row that is both still shows its selection
    // in the ticked checkbox.
    if (focused) painter.fillPath(shape, token(Tokens::tokenItemSelected()));
    else if (selected) painter.fillPath(shape, token(SystemColors::primary(), 0.08));
    if (focused && isDownloads()) {
        painter.setPen(QPen(token(SystemColors::primary(), 0.18), 0.5));
        painter.drawPath(shape);
    }
    const int padding = isDownloads() ? 10 : 12;
    paintCheckbox(painter, QRectF(rect.left() + padding - 2, rect.top(), 16, rect.height()), selected);
    int left = rect.left() + padding + 24;
    // The narrow column style has only a checkbox, an icon and a name, so it returns before any
    // column is laid out.
    if (m_style == Style::columnList) {
        // The themed icon, else the kit's drawn sheet: never an empty slot.
        PictureDrawing::drawFileIcon(painter, QRectF(left, rect.top() + (rect.height() - 16) / 2, 16, 16), pathOf(row), false);
        left += 24;
        QFont font = AppTypography::system(12, focused ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(token(SystemColors::primary()));
        const QString name = m_model.shownName(QFileInfo(pathOf(row)).fileName());
        painter.drawText(QRect(left, rect.top(), rect.right() - left - 8, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         elidedMiddle(font, name, rect.right() - left - 8));
        return;
    }
    const auto columns = headerColumns();
    int right = rect.right() - (isDownloads() ? 10 : 4);
    std::vector<QRect> cells(columns.size());
    for (int index = int(columns.size()) - 1; index >= 0; --index) {
        cells[std::size_t(index)] = QRect(right - columns[std::size_t(index)].width, rect.top(), columns[std::size_t(index)].width, rect.height());
        right -= columns[std::size_t(index)].width + 10;
    }
    QFont nameFont = AppTypography::system(12, focused ? QFont::DemiBold : QFont::Normal);
    QFont mono = AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced);
    if (isDownloads()) {
        const StaleDownloadItem& item = m_model.visibleDownload(std::size_t(row));
        PictureDrawing::drawFileIcon(painter, QRectF(left, rect.top() + (rect.height() - 18) / 2, 18, 18), item.url, false);
        left += 28;
        painter.setFont(nameFont);
        painter.setPen(token(SystemColors::primary()));
        painter.drawText(QRect(left, rect.top(), right - left, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         elidedMiddle(nameFont, m_model.shownName(item.name), right - left));
        painter.setFont(AppTypography::metadata());
        painter.setPen(token(SystemColors::secondary()));
        painter.drawText(cells[0], Qt::AlignVCenter | Qt::AlignLeft, DownloadClassification::shortTitle(item.category));
        painter.drawText(cells[1], Qt::AlignVCenter | Qt::AlignLeft, Formatters::abbreviatedDate(item.dateAdded));
        painter.setPen(item.isNeverOpened() ? token(Tokens::tokenTextSection()) : token(SystemColors::primary()));
        painter.drawText(cells[2], Qt::AlignVCenter | Qt::AlignLeft, localized(item.formattedLastOpened()));
        painter.setFont(mono);
        painter.setPen(token(SystemColors::primary()));
        painter.drawText(cells[3], Qt::AlignVCenter | Qt::AlignRight, item.formattedSize());
        return;
    }
    const StaleScreenshotItem& item = m_model.filteredScreenshots()[std::size_t(row)];
    ComponentPainter::symbol(painter, QStringLiteral("photo"), QRectF(left, rect.top(), 16, rect.height()), 13,
                             token(SystemColors::secondary()));
    left += 26;
    int nameRight = right;
    // The badge sits at the right end of the name's room and moves `nameRight` to 10 pixels before
    // itself, so a long name is shortened instead of running under it.
    if (item.hasFinancialText) {
        QFont badgeFont = AppTypography::system(11, QFont::DemiBold);
        const QString badge = localized(QStringLiteral("Receipt"));
        const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 12;
        const QRect badgeRect(right - badgeWidth, rect.top() + (rect.height() - 18) / 2, badgeWidth, 18);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(badgeRect), 9, 9);
        painter.fillPath(capsule, token(SystemColors::primary(), 0.06));
        painter.setFont(badgeFont);
        painter.setPen(token(SystemColors::secondary()));
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
        nameRight = badgeRect.left() - 10;
    }
    painter.setFont(nameFont);
    painter.setPen(token(SystemColors::primary()));
    painter.drawText(QRect(left, rect.top(), nameRight - left, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     elidedMiddle(nameFont, m_model.shownName(item.name()), nameRight - left));
    painter.setFont(AppTypography::system(11));
    painter.setPen(token(SystemColors::secondary()));
    painter.drawText(cells[0], Qt::AlignVCenter | Qt::AlignLeft, Formatters::abbreviatedDate(item.modified));
    painter.setFont(mono);
    painter.setPen(token(SystemColors::primary()));
    painter.drawText(cells[1], Qt::AlignVCenter | Qt::AlignRight, item.formattedSize());
}

// Returns what is in the cache at once and a null image otherwise, so painting does not wait for a
// file to be read. The first miss starts a load, and `m_loads` keeps later paints from starting
// another for the same path. Callers must handle a null image.
QImage StaleCleanerItemsView::thumbnail(const QString& path) {
    Thumbnails& thumbnails = Thumbnails::shared();
    const QImage cached = thumbnails.cached(path, 240, 2);
    if (!cached.isNull() || m_loads.contains(path)) return cached;
    // The load can finish after this view is gone. The callback therefore holds only a guarded
    // pointer to the viewport, which turns null when the viewport is destroyed, and does not
    // capture the view itself.
    QPointer<QWidget> port = viewport();
    m_loads.insert(path, thumbnails.load(path, 240, 2, [port](const QImage&) {
        if (port) port->update();
    }));
    return cached;
}

// The picture as it may be shown, blurred if the model asks for it. Cards and drag images both
// come through here; drawing from `thumbnail` directly would skip the blur. The setting is read on
// each call, so switching it takes effect at the next paint.
QImage StaleCleanerItemsView::shownThumbnail(const QString& path) {
    const QImage image = thumbnail(path);
    if (image.isNull() || !m_model.shouldBlurPreviews()) return image;
    // Keeping the blurred image also keeps its cache key stable. A newly made image has a new key
    // at every paint, and `paintCard`, which stores its scaled pictures under that key, would then
    // find none of them again.
    auto found = m_blurred.constFind(image.cacheKey());
    if (found != m_blurred.constEnd()) return *found;
    // Shrunk to some 24 pixels across and drawn back up smoothly: only the
    // colours stay, no text or shape can be read.
    const QImage small = image.scaled(QSize(24, 24), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Drawn back to the original size so that callers fit it exactly like the sharp picture: 480
    // by 300 shrinks to 24 by 15 and returns to 480 by 300.
    QImage blurred = small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The whole cache is dropped once it passes 512 entries, which bounds the memory without
    // tracking use; the visible pictures are simply made again.
    if (m_blurred.size() > 512) m_blurred.clear();
    m_blurred.insert(image.cacheKey(), blurred);
    return blurred;
}

QPixmap StaleCleanerItemsView::placeholder(const QString& path, qreal ratio) {
    // Made once per kind of file and appearance: the themed icon, else a
    // plain document symbol (painting either is too slow for every frame).
    const QColor tint = token(SystemColors::secondary(), 0.7);
    // Two files ending in .PDF and .pdf share one entry, and all files without a suffix share
    // another. The tint changes with the appearance and the ratio with the screen, so each of
    // those gets its own picture.
    const QString key = QFileInfo(path).suffix().toLower() + QLatin1Char('|') + tint.name(QColor::HexArgb)
                        + QLatin1Char('|') + QString::number(ratio);
    auto found = m_placeholders.constFind(key);
    if (found != m_placeholders.constEnd()) return *found;
    // Sized in device pixels and then given the ratio, so the drawing below works in 48 logical
    // units: at a ratio of 2 the pixmap is 96 pixels wide and stays sharp.
    QPixmap made(QSize(48, 48) * ratio);
    made.setDevicePixelRatio(ratio);
    made.fill(Qt::transparent);
    QPainter painter(&made);
    painter.setRenderHint(QPainter::Antialiasing);
    const QIcon icon = PictureDrawing::fileIcon(path, false);
    // An icon may list no sizes and still be able to draw itself, so it counts as missing only if
    // it yields no pixmap either.
    if (icon.availableSizes().isEmpty() && icon.pixmap(48, 48).isNull())
        ComponentPainter::symbol(painter, QStringLiteral("doc"), QRectF(0, 0, 48, 48), 40, tint);
    else icon.paint(&painter, QRect(0, 0, 48, 48));
    // The painter has to let go of the pixmap before it is copied into the cache and returned.
    painter.end();
    return *m_placeholders.insert(key, made);
}

QPixmap StaleCleanerItemsView::dragImage(int row) {
    const QString path = pathOf(row);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(44, 44) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Taken through `shownThumbnail`, so a blurred preview stays blurred under the pointer as
    // well. With no thumbnail loaded yet, the file's icon stands in.
    const QImage image = shownThumbnail(path);
    if (image.isNull()) {
        PictureDrawing::drawFileIcon(painter, QRectF(0, 0, 44, 44), path, false);
        return pixmap;
    }
    QSizeF size = image.size();
    size.scale(QSizeF(44, 44), Qt::KeepAspectRatio);
    painter.drawImage(QRectF((44 - size.width()) / 2, (44 - size.height()) / 2, size.width(), size.height()), image);
    return pixmap;
}

void StaleCleanerItemsView::paintCard(QPainter& painter, int row, const QRect& rect) {
    const bool focused = isFocused(row), selected = isSelected(row);
    const QString path = pathOf(row);
    const int imageHeight = int(std::round(cardHeight(m_side)));
    const QRect tile(rect.left(), rect.top(), rect.width(), imageHeight);
    QPainterPath tileShape;
    tileShape.addRoundedRect(QRectF(tile), m_studio ? 10 : 6, m_studio ? 10 : 6);
    painter.fillPath(tileShape, token(m_studio ? Tokens::finderCardBackground() : SystemColors::primary(), m_studio ? 1.0 : 0.04));
    const QImage image = shownThumbnail(path);
    painter.save();
    painter.setClipPath(tileShape);
    if (!image.isNull()) {
        QSizeF size = image.size();
        const QRectF frame = QRectF(tile).adjusted(4, 4, -4, -4);
        // Filling covers the frame and lets one side stick out; fitting stays inside it. For a 100
        // by 60 frame, a 480 by 320 picture becomes 100 by 66.7 when filling and 90 by 60 when
        // fitting. The overhang is cut by the tile's clip, not by the frame.
        size.scale(frame.size(), m_fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                            size.height());
        // Scaled once per picture and card size; a scroll only copies it.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (target.size() * ratio).toSize();
        // The key joins the picture's identity with its size in device pixels, so a new card size
        // or a switch between the sharp and the blurred picture leads to a different entry.
        const QString key = QStringLiteral("%1-%2x%3").arg(image.cacheKey()).arg(pixels.width()).arg(pixels.height());
        auto found = m_scaled.constFind(key);
        if (found == m_scaled.constEnd()) {
            if (m_scaled.size() > 400) m_scaled.clear();
            QPixmap scaled = QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled.setDevicePixelRatio(ratio);
            // The iterator is taken anew from the insertion, as the earlier one marked the end of
            // the cache and can't be drawn from.
            found = m_scaled.insert(key, scaled);
        }
        painter.drawPixmap(target.topLeft(), *found);
    } else {
        const QRect square(tile.center().x() - 24, tile.center().y() - 24, 48, 48);
        painter.drawPixmap(square.topLeft(), placeholder(path, painter.device() ? painter.device()->devicePixelRatioF() : 1.0));
    }
    // The clip is lifted before the outline is drawn; otherwise the outer half of its pen, which
    // runs along the tile's edge, would be cut off.
    painter.restore();
    if (focused || selected) {
        painter.setPen(QPen(token(SystemColors::accent()), focused ? 2.5 : 1.5));
        painter.drawPath(tileShape);
    }
    // The checkbox badge in the top-left corner.
    const QRectF box(tile.left() + 6, tile.top() + 6, 20, 20);
    // The box is drawn only on selected or focused cards, but a click in that corner toggles the
    // selection on any card, as `mousePressEvent` tests the place and not the drawing.
    if (selected || focused) {
        QPainterPath disc;
        disc.addEllipse(box);
        painter.fillPath(disc, token(Tokens::finderCardBackground(), 0.9));
        paintCheckbox(painter, box, selected);
    }
    if (!isDownloads() && m_model.filteredScreenshots()[std::size_t(row)].hasFinancialText) {
        QFont badgeFont = AppTypography::system(10, QFont::DemiBold);
        const QString badge = localized(QStringLiteral("Receipt"));
        const int width = QFontMetrics(badgeFont).horizontalAdvance(badge) + 10;
        const QRect badgeRect(tile.right() - width - 6, tile.top() + 6, width, 16);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(badgeRect), 8, 8);
        painter.fillPath(capsule, token(SystemColors::orange(), 0.9));
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
    const QString name = m_model.shownName(QFileInfo(path).fileName());
    QFont nameFont = AppTypography::system(11.5, QFont::Medium);
    // With a picture height of h, the name covers h + 3 to h + 18 and the size h + 19 to h + 32,
    // counted from the top of the card. Both fit the 34 pixels that the layout adds to each cell.
    const QRect nameRect(rect.left(), tile.bottom() + 4, rect.width(), 16);
    if (focused && !m_studio) {
        const int width = std::min(rect.width(), QFontMetrics(nameFont).horizontalAdvance(name) + 12);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(nameRect.center().x() - width / 2.0, nameRect.top(), width, nameRect.height()), 4, 4);
        painter.fillPath(pill, token(Tokens::tokenLabelPill()));
    }
    painter.setFont(nameFont);
    painter.setPen(token(Tokens::tokenTextLabel()));
    painter.drawText(nameRect.adjusted(4, 0, -4, 0), Qt::AlignCenter, elidedMiddle(nameFont, name, rect.width() - 8));
    painter.setFont(AppTypography::metadata());
    painter.setPen(token(Tokens::tokenTextSection()));
    painter.drawText(QRect(rect.left(), nameRect.bottom() + 1, rect.width(), 14), Qt::AlignCenter,
                     Formatters::byteCount(sizeOf(row)));
}

// Draws only the lines in view, so the cost follows the window's size and not the length of the
// list. The content is clipped to the area below the header.
void StaleCleanerItemsView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = itemCount();
    const int top = contentTop();
    painter.save();
    painter.setClipRect(QRect(0, top, viewport()->width(), viewport()->height() - top));
    if (m_style == Style::grid) {
        const int cell = int(std::round(cardHeight(m_side))) + 34;
        const int scrolled = verticalScrollBar()->value();
        const int firstLine = std::max(0, (scrolled - 14) / (cell + 12));
        const int lastLine = (scrolled + viewport()->height()) / (cell + 12) + 1;
        for (int row = firstLine * m_columns; row < std::min(count, (lastLine + 1) * m_columns); ++row)
            paintCard(painter, row, rowRect(row));
    } else {
        const int offset = top - verticalScrollBar()->value();
        const int from = verticalScrollBar()->value(), to = from + viewport()->height();
        auto line = std::lower_bound(m_lines.begin(), m_lines.end(), from,
                                     [](const Line& each, int value) { return each.y + each.height <= value; });
        for (; line != m_lines.end() && line->y < to; ++line) {
            // Built from the line in hand because `rowRect` would search the list again for each
            // row. Its inset of 8 and its offset must stay equal to those in `rowRect`, or clicks
            // would miss what is drawn.
            const QRect rect(8, offset + line->y, viewport()->width() - 16, line->height);
            if (line->row < 0) paintSection(painter, line->section, rect);
            else paintListRow(painter, line->row, rect);
        }
    }
    painter.restore();
    if (m_style == Style::list) paintHeader(painter);
}

void StaleCleanerItemsView::clickHeader(const QPoint& point) {
    const int padding = isDownloads() ? 20 : 16;
    const auto columns = headerColumns();
    if (point.x() <= padding + 20) {
        const int count = itemCount();
        bool all = count > 0;
        // The same test as in `paintHeader`, so a click undoes the tick that is shown or sets the
        // one that is missing. A partly selected list becomes fully selected.
        for (int row = 0; row < count && all; ++row) all = isSelected(row);
        if (all) m_model.deselectAllVisible();
        else m_model.selectAllVisible();
        return;
    }
    // Screenshot columns carry no sort column, so this return must come before the loop, which
    // reads that value without checking it.
    if (!isDownloads()) return;
    int right = viewport()->width() - padding;
    for (int index = int(columns.size()) - 1; index >= 0; --index) {
        const QRect rect(right - columns[std::size_t(index)].width, 0, columns[std::size_t(index)].width, headerHeight);
        if (rect.contains(point)) {
            m_model.clickSortHeader(*columns[std::size_t(index)].column);
            return;
        }
        right -= columns[std::size_t(index)].width + 10;
    }
    // What lies left of the first column belongs to the name. A click in a 10-pixel gap between
    // two columns matches neither a rectangle nor this test and does nothing.
    if (point.x() < right) m_model.clickSortHeader(DownloadSortColumn::name);
}

void StaleCleanerItemsView::toggleRow(int row) {
    if (isDownloads()) m_model.toggleDownloadSelection(m_model.visibleDownload(std::size_t(row)).id);
    else m_model.toggleScreenshotSelection(m_model.filteredScreenshots()[std::size_t(row)].id);
}

// Expects a valid row. The signal goes out before the model changes, for checkbox clicks as well.
// A checkbox click ignores the modifiers and toggles just this row, while a click elsewhere leaves
// their meaning to the model.
void StaleCleanerItemsView::clickRow(int row, Qt::KeyboardModifiers modifiers, bool onCheckbox) {
    Q_EMIT surfaceClicked();
    if (onCheckbox) {
        toggleRow(row);
        return;
    }
    if (isDownloads()) {
        m_model.handleDownloadRowClick(m_model.visibleDownload(std::size_t(row)), modifiers);
    } else {
        m_model.handleScreenshotClick(m_model.filteredScreenshots()[std::size_t(row)], modifiers);
    }
}

void StaleCleanerItemsView::quickLook(int row) {
    m_model.quickLookPath(pathOf(row));
}

// Selection happens on the press, not on the release. The pressed row and point are kept as well,
// since the same press may turn into a drag in `mouseMoveEvent`. Header clicks return before that,
// so they start no drag.
void StaleCleanerItemsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    if (m_style == Style::list && point.y() < headerHeight) {
        clickHeader(point);
        return;
    }
    const int row = rowAt(point);
    m_pressRow = row;
    m_pressPoint = point;
    m_dragStarted = false;
    if (row < 0) {
        Q_EMIT surfaceClicked();
        return;
    }
    const QRect rect = rowRect(row);
    // The 32-pixel corner of a card is larger than the drawn box, which spans 6 to 26, to make it
    // easier to hit. In the lists the whole left edge counts, at the full height of the row.
    const bool onCheckbox = m_style == Style::grid ? QRect(rect.left(), rect.top(), 32, 32).contains(point)
                                                   : point.x() - rect.left() <= checkboxWidth;
    clickRow(row, event->modifiers(), onCheckbox);
}

void StaleCleanerItemsView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressRow < 0 || m_dragStarted || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint delta = event->position().toPoint() - m_pressPoint;
    // Compares squared distances, so the pointer has to move more than 3 pixels: (3, 0) gives 9
    // and is still a click, (3, 1) gives 10 and starts the drag.
    if (delta.x() * delta.x() + delta.y() * delta.y() <= 9) return;
    // Set before `exec`, which runs its own event loop; a move delivered during it must not start
    // a second drag.
    m_dragStarted = true;
    // Qt deletes the drag object after use, and the drag owns its mime data, so neither is deleted
    // here.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(pathOf(m_pressRow))});
    drag->setMimeData(mime);
    drag->setPixmap(dragImage(m_pressRow));
    drag->setHotSpot(QPoint(22, 22));
    // Offers only a copy to the receiver. The call returns when the drag ends, and the button's
    // release may have gone to the drag and not to this view, which is why the pressed row is
    // cleared right after it.
    drag->exec(Qt::CopyAction);
    m_pressRow = -1;
}

void StaleCleanerItemsView::mouseReleaseEvent(QMouseEvent*) {
    m_pressRow = -1;
}

// Qt sends the second press of a double click here instead of to `mousePressEvent`. The first
// press has already selected the row, so this only opens the preview and doesn't toggle anything
// back.
void StaleCleanerItemsView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0) quickLook(row);
}

// Fills a menu that is not shown and reads its entries back, so the texts come from the same code
// as the real menu. Separators appear as "-".
QStringList StaleCleanerItemsView::menuTexts(int row) {
    QMenu menu;
    fillMenu(menu, row);
    QStringList texts;
    // As the menu draws them: mnemonic markers taken out, "&&" shown as "&".
    for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->iconText());
    return texts;
}

// The actions hold copies of the path and the item, not the row number. The model can change while
// the menu is open, and the row might then belong to another item.
void StaleCleanerItemsView::fillMenu(QMenu& menu, int row) {
    const QString path = pathOf(row);
    StaleCleanerModel* model = &m_model;
    menu.addAction(localized(QStringLiteral("Quick Look")), this, [model, path] { model->quickLookPath(path); });
    menu.addAction(localized(QStringLiteral("Open")), this, [model, path] { model->openPath(path); });
    menu.addAction(localized(QStringLiteral("Reveal in Finder")), this, [model, path] { model->revealPath(path); });
    menu.addSeparator();
    if (isDownloads()) {
        const StaleDownloadItem item = m_model.visibleDownload(std::size_t(row));
        const bool selected = m_model.selectedDownloadIDs().contains(item.id);
        menu.addAction(selected ? localized(QStringLiteral("Deselect")) : localized(QStringLiteral("Select")), this,
                       [model, id = item.id] { model->toggleDownloadSelection(id); });
        menu.addAction(StringTable::asMenuText(localized(QStringLiteral("Keep & Ignore in Future"))), this, [model, item] { model->keepDownloads({item}); });
        menu.addSeparator();
        // The scope is decided when the entry is chosen, not when the menu opens. With three
        // downloads selected, choosing it on one of them reviews the visible part of that
        // selection; on an unselected download it reviews that one alone and leaves the selection
        // as it is.
        menu.addAction(StringTable::asMenuText(localized(QStringLiteral("Review & Move to Trash…"))), this, [model, item] {
            if (model->selectedDownloadIDs().contains(item.id) && model->selectedDownloadIDs().size() > 1)
                model->requestTrashReview(model->visibleSelectedDownloads());
            else
                model->requestTrashReview({item});
        });
        return;
    }
    const StaleScreenshotItem item = m_model.filteredScreenshots()[std::size_t(row)];
    if (m_style == Style::grid)
        menu.addAction(localized(QStringLiteral("Exclude from Cleanup")), this, [model, item] { model->whitelistScreenshot(item); });
    menu.addAction(localized(QStringLiteral("Move to Trash")), this,
                   [model, item] { model->trashScreenshots({item.asCleanupCandidate()}); });
}

void StaleCleanerItemsView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos());
    if (row < 0) return;
    QMenu menu(this);
    fillMenu(menu, row);
    menu.exec(event->globalPos());
}

// Ignoring the event passes it on to the parent widget. The base class would otherwise use arrow
// and page keys to scroll.
void StaleCleanerItemsView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}
