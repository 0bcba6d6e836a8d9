// The duplicate cleaner's queue column.
#include "workflows/duplicates/DuplicateQueueColumn.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "duplicates/DuplicateTriageHelper.h"
#include "files/AppWorkspace.h"
#include "components/FileManagerReveal.h"
#include "previews/QuickLookCoordinator.h"
#include "components/ThumbnailSlots.h"
#include "components/ThumbnailView.h"
#include "components/Surfaces.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using ComponentPainter::color;

// Painted rows: only the rows in the exposed area are drawn, and only
// their keepers' thumbnails are asked for; the loads of rows scrolled away
// are cancelled.
class DuplicateQueueColumn::Rows : public QWidget {
public:
    // One widget as tall as the whole queue draws the rows straight from the model, so there is no
    // child widget per row to keep in step. Its own state is the hovered row and the thumbnail
    // bookkeeping. The callback given to the thumbnail slots repaints the list, and the repaint
    // asks for the pictures again.
    Rows(DuplicateCleanerModel& model, DuplicateQueueColumn& column)
        : m_model(model), m_column(column),
          m_thumbnails(ThumbnailSlots::Style::list, [this](const QString&) { update(); }) {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_Hover);
        // Without tracking, move events arrive only while a button is held and the hover tint
        // would not follow the pointer.
        setMouseTracking(true);
    }
    static constexpr double listPadding = 8;
    static constexpr double rowSpacing = 2;
    static constexpr double rowStep = rowHeight;  // a 52-high row and the gap under it
    // With a step of 54, row 3 starts at 8 + 3 × 54 = 170. Painting, hit testing and the list's
    // height all rest on this sum.
    static double rowTop(int row) { return listPadding + row * rowStep; }
    static QRectF rowRectIn(double width, int row) {
        return {listPadding, rowTop(row), width - 2 * listPadding, rowStep - rowSpacing};
    }
    QRectF rowRect(int row) const { return rowRectIn(width(), row); }
    int count() const { return int(m_model.derived().filteredGroups.size()); }
    void resync() {
        // Screen readers get the selected row as one text.
        const std::optional<DuplicateGroup> selected = m_model.selectedGroup();
        setAccessibleName(selected ? DuplicateQueueColumn::shownRow(m_model, *selected).accessibleText : QString());
        // The last row has no gap under it but the list's padding: 3 rows give 170 - 2 + 8 = 176.
        // An empty queue is given the height of one row.
        setFixedHeight(int(std::ceil(rowTop(std::max(1, count())) - rowSpacing + listPadding)));
        update();
    }
    int rowAt(double y) const {
        const double offset = y - listPadding;
        // Has to come before the cast, which rounds toward zero and would turn a point in the top
        // padding into row 0.
        if (offset < 0) return -1;
        // For y = 70 the offset is 62, which is row 1 and 8 into it. For y = 61 the offset is 53,
        // which is row 0 but past its 52, so no row is hit.
        const int row = int(offset / rowStep);
        // The 2-pt gap under a row belongs to none.
        if (offset - row * rowStep >= rowHeight - rowSpacing) return -1;
        return row < count() ? row : -1;
    }
    int thumbnailLoads() const { return m_thumbnails.loadsStarted(); }
    QSet<QString> thumbnailRows() const { return m_asked; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& queue = m_model.derived().filteredGroups;
        const std::optional<DuplicateGroup> selected = m_model.selectedGroup();
        const bool blur = m_model.shouldBlurPreviews();
        const bool active = isActiveWindow();
        // The rows in view (not just the exposed strip) keep their thumbnails.
        const QRect visible = visibleRegion().boundingRect();
        QSet<QString> live;
        // Starts at the row that holds the top of the exposed area: a top of 200 gives 192 / 54,
        // so row 3. The cast rounds down, so a row exposed only in part is drawn too.
        const int first = std::max(0, int((event->rect().top() - listPadding) / rowStep));
        for (int row = first; row < int(queue.size()); ++row) {
            const QRectF area = rowRect(row);
            // Rows run downward, so nothing after this one can be exposed.
            if (area.top() > event->rect().bottom()) break;
            const DuplicateGroup& group = queue[std::size_t(row)];
            const bool isSelected = selected && selected->id == group.id;
            const ShownRow shown = DuplicateQueueColumn::shownRow(m_model, group);
            const auto path = ComponentPainter::rounded(area, 8);
            if (isSelected)
                painter.fillPath(path, active ? color(Tokens::tokenItemSelected())
                                              : color(SystemColors::unemphasizedSelectedContentBackground(), 0.5));
            else if (row == m_hovered)
                painter.fillPath(path, color(SystemColors::primary(), 0.04));
            // The keeper's thumbnail, 36 square on the card colour, corners of 8.
            const QRectF thumb(area.left() + 10, area.top() + 8, 36, 36);
            QImage picture;
            // The visible region is empty when the widget is painted while hidden; each painted
            // row then counts as in view.
            if (area.intersects(visible) || visible.isEmpty()) {
                // The slot goes by the group's id, the same id that is collected for keepOnly()
                // below.
                picture = m_thumbnails.picture(group.id, {shown.keeperPath, 36, devicePixelRatioF(), false, std::nullopt});
                live.insert(group.id);
            }
            paintThumbnail(painter, thumb, shown.keeperPath, picture, blur);
            const double textLeft = thumb.right() + 10;
            const double textRight = area.right() - 10;
            ComponentPainter::text(painter, QRectF(textLeft, area.top() + 8, textRight - textLeft, 18), shown.title,
                                   AppTypography::system(13, isSelected ? QFont::DemiBold : QFont::Medium),
                                   color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
            const QFont bytesFont = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
            // The savings are measured first and keep their full width, with 1 to spare for
            // rounding; the kind line gets what is left, less a gap of 4.
            const double bytesWidth = ComponentPainter::textWidth(shown.savings, bytesFont) + 1;
            const QRectF second(textLeft, area.top() + 28, textRight - textLeft, 15);
            ComponentPainter::text(painter, QRectF(second.right() - bytesWidth, second.top(), bytesWidth, second.height()),
                                   shown.savings, bytesFont,
                                   color(isSelected ? SystemColors::primary() : SystemColors::secondary()),
                                   Qt::AlignRight | Qt::AlignVCenter);
            ComponentPainter::text(painter,
                                   QRectF(second.left(), second.top(), std::max(0.0, second.width() - bytesWidth - 4), second.height()),
                                   shown.kindLine, AppTypography::system(11), color(SystemColors::secondary()),
                                   Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Whole repaints tell which rows are in view: the others' loads stop.
        if (event->rect().contains(visible)) {
            // A repaint of only a part has collected only some of the rows, and acting on it would
            // stop the loads of others still in view.
            m_thumbnails.keepOnly(live);
            m_asked = live;
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The button is not checked, so a right press also selects the row before its menu opens.
        const int row = rowAt(event->position().y());
        const auto& queue = m_model.derived().filteredGroups;
        if (row < 0 || row >= int(queue.size())) return;
        // A click selects without moving the list under the pointer.
        m_column.m_suppressScroll = true;
        m_model.selectGroup(queue[std::size_t(row)].id);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int row = rowAt(event->position().y());
        // Repaints only when the pointer enters another row or a gap, not on each movement.
        if (row != m_hovered) {
            m_hovered = row;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        m_hovered = -1;
        update();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        m_column.fillRowMenu(menu, rowAt(event->pos().y()));
        // fillRowMenu() adds nothing for a gap or an empty group, and then no menu opens.
        if (!menu.isEmpty()) menu.exec(event->globalPos());
    }

private:
    static void paintThumbnail(QPainter& painter, const QRectF& frame, const QString& path, const QImage& picture,
                               bool blur) {
        const auto shape = ComponentPainter::rounded(frame, 8);
        painter.fillPath(shape, color(Tokens::finderCardBackground()));
        painter.save();
        // Keeps the picture inside the rounded corners; the restore below lifts the clip before
        // the outline is drawn.
        painter.setClipPath(shape);
        if (blur) {
            // Drawn into an image first so the picture or icon blurs as one.
            const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            // Sized in device pixels: 36 at a ratio of 1.5 gives a square of 54.
            QImage square((frame.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            // Lets the inner painter go on in the same logical units as the frame.
            square.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, which would show through wherever the thumbnail
            // leaves gaps.
            square.fill(Qt::transparent);
            {
                // This painter has to end before the image is read, which is why it has a block of
                // its own.
                QPainter inner(&square);
                inner.setRenderHint(QPainter::Antialiasing);
                ThumbnailView::paint(inner, QRectF(QPointF(0, 0), frame.size()), path, false, picture);
            }
            // The radius grows with the ratio, so the blur looks equally strong on each screen: 10
            // becomes 20 pixels at a ratio of 2.
            painter.drawImage(frame, VisualEffectBlur::blurred(square, 10 * ratio));
        } else {
            ThumbnailView::paint(painter, frame, path, false, picture);
        }
        painter.restore();
        // A 0.5 line inside the shape.
        ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(frame.adjusted(0.25, 0.25, -0.25, -0.25), 8),
                                        Qt::transparent, color(Tokens::tokenSeparator()), 0.5);
    }

    DuplicateCleanerModel& m_model;
    DuplicateQueueColumn& m_column;
    ThumbnailSlots m_thumbnails;
    // The ids of the groups in view at the last repaint that covered the whole visible part.
    QSet<QString> m_asked;
    // -1 while the pointer is on no row.
    int m_hovered = -1;
};

// Uses the same sum as the painting, so the result is in the coordinates of the scrolled list, not
// of the viewport.
QRectF DuplicateQueueColumn::rowRect(int row) const {
    return Rows::rowRectIn(m_rows->width(), row);
}

// Gathers all the texts of a row in one place, for the painting and for the accessible name alike.
// For a group without files the path and the title stay empty, while the kind line and the savings
// are still filled in.
DuplicateQueueColumn::ShownRow DuplicateQueueColumn::shownRow(const DuplicateCleanerModel& model, const DuplicateGroup& group) {
    ShownRow out;
    const DuplicateScanStore& store = model.store();
    // The store's active keeper comes first, then the group's first file, then none. fillRowMenu()
    // follows the same order, so the menu acts on the file the row shows.
    const std::optional<DuplicateItem> keeper =
        store.activeKeeper(group) ? store.activeKeeper(group) : group.files.empty() ? std::nullopt : std::optional(group.files.front());
    if (keeper) {
        out.keeperPath = keeper->path;
        out.title = model.shownName(keeper->name());
    }
    out.kindLine = kindLine(group);
    out.savings = Formatters::byteCount(store.reclaimable(group));
    // Built last, because it joins the texts set above: in English, "a.jpg", "Identical" and "2
    // MB" read "a.jpg, Identical, saves 2 MB".
    out.accessibleText = StringTable::formatted(QStringLiteral("%@, %@, saves %@"), {out.title, out.kindLine, out.savings});
    return out;
}

QString DuplicateQueueColumn::kindLine(const DuplicateGroup& group) {
    const bool exact = group.kind == DuplicateGroup::MatchKind::exact;
    const qint64 files = qint64(group.files.size());
    // A pair goes without a number, since two files are the least a match can have; three exact
    // copies read "3 identical".
    if (files < 3) return StringTable::localized(exact ? QStringLiteral("Identical") : QStringLiteral("Look-alike"));
    return StringTable::formatted(exact ? QStringLiteral("%lld identical") : QStringLiteral("%lld look-alikes"), {files});
}

// Stacks the list, the empty notice and the footer. The list and the notice have the same stretch
// and resyncFooter() shows one of them at a time, so either fills the space above the footer.
// reload() comes last because it writes to the widgets made before it, and after the range
// connection so that the first change of range is heard.
DuplicateQueueColumn::DuplicateQueueColumn(DuplicateCleanerModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // A click on a row selects it and leaves the keyboard with the page,
    // whose arrows walk the queue.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport; its height is the fixed one set by resync().
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_rows = new Rows(model, *this);
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll, 1);
    // In place of an empty list: "0 matches", and a way back while filters
    // narrow the queue.
    m_empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(16, 16, 16, 16);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch(1);
    m_emptyText = new QLabel(StringTable::localized(QStringLiteral("0 matches")), m_empty);
    m_emptyText->setFont(AppTypography::system(12, QFont::Medium));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    m_reset = new QPushButton(StringTable::localized(QStringLiteral("Reset Filters")), m_empty);
    m_reset->setFont(AppTypography::system(11));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.resetFilters(); });
    emptyColumn->addWidget(m_reset, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    column->addWidget(m_empty, 1);
    // The footer: a hairline over the tiny-groups button and the freshness.
    m_footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    auto* hairline = new QWidget(m_footer);
    hairline->setFixedHeight(1);
    hairline->setAttribute(Qt::WA_StyledBackground);
    hairline->setObjectName(QStringLiteral("queueFooterHairline"));
    footerColumn->addWidget(hairline);
    auto* footerRow = new QHBoxLayout;
    // Kept so that fitFooter() can turn the row into a column.
    m_footerRow = footerRow;
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->setSpacing(8);
    m_tiny = new QToolButton(m_footer);
    m_tiny->setAutoRaise(true);
    m_tiny->setFocusPolicy(Qt::NoFocus);
    m_tiny->setCursor(Qt::PointingHandCursor);
    m_tiny->setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true));
    // Only switches the tiny groups on; resyncFooter() hides the button while they are shown.
    connect(m_tiny, &QToolButton::clicked, this, [this] { m_model.setShowSmallFiles(true); });
    footerRow->addWidget(m_tiny);
    footerRow->addStretch(1);
    footerRow->addSpacing(4);
    m_freshness = new QLabel(m_footer);
    m_freshness->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    footerRow->addWidget(m_freshness);
    auto* footerBody = new QWidget(m_footer);
    m_footerBody = footerBody;
    footerBody->setFixedHeight(30);
    footerBody->setLayout(footerRow);
    footerColumn->addWidget(footerBody);
    column->addWidget(m_footer);
    // A carried-over place is applied as soon as the list's range allows it.
    // After a click in the list the new column takes the old one's place as
    // soon as its range allows; otherwise it follows the selection.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // The range changes when the list's height or the viewport's does, and the selected row is
        // then brought back into view.
        if (!m_pendingScroll) return scrollToSelection();
        // With a place of 500 and a maximum of 300 the list goes to 300 and the place is kept;
        // once the maximum is 800 it goes to 500 and the place is forgotten.
        m_scroll->verticalScrollBar()->setValue(std::min(*m_pendingScroll, maximum));
        if (maximum >= *m_pendingScroll) m_pendingScroll.reset();
    });
    // The freshness text ages with the clock.
    auto* minute = new QTimer(this);
    minute->setInterval(60'000);
    connect(minute, &QTimer::timeout, this, [this] { resyncFooter(); });
    minute->start();
    reload();
}

// Sets everything around the rows from the model: list or notice, tiny button, freshness and
// colours. The minute timer calls it without reload(), so the ageing text never moves the list.
void DuplicateQueueColumn::resyncFooter() {
    const auto& derived = m_model.derived();
    const bool empty = derived.filteredGroups.empty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    // An empty queue without active filters gets no button, as there would be nothing to reset.
    m_reset->setVisible(empty && m_model.hasActiveFilters());
    {
        QPalette palette = m_emptyText->palette();
        palette.setColor(QPalette::WindowText, color(SystemColors::secondary()));
        m_emptyText->setPalette(palette);
    }
    const qint64 tiny = derived.smallFilesCount;
    // Offered only while tiny groups exist, are not shown yet and the list has rows. With an empty
    // list the notice stands alone.
    const bool showTiny = tiny >= 1 && !m_model.showSmallFiles() && !derived.filteredGroups.empty();
    m_tiny->setVisible(showTiny);
    if (showTiny) {
        m_tiny->setText(StringTable::formatted(QStringLiteral("Show %lld tiny"), {tiny}));
        m_tiny->setToolTip(tiny == 1 ? StringTable::localized(QStringLiteral("Show 1 tiny duplicate group smaller than 10 KB"))
                                     : StringTable::formatted(QStringLiteral("Show %lld tiny duplicate groups smaller than 10 KB"),
                                                              {tiny}));
    }
    const std::optional<QString> freshness =
        m_model.store().scanFreshnessLabel(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    m_freshness->setVisible(freshness.has_value());
    m_freshness->setText(freshness.value_or(QString()));
    m_footer->setVisible(showTiny || freshness.has_value());
    // Comes after the texts and the visibility are set, because it measures both.
    fitFooter();
    // Colours of the current appearance.
    m_footer->findChild<QWidget*>(QStringLiteral("queueFooterHairline"))
        ->setStyleSheet(QStringLiteral("background: %1;").arg(color(SystemColors::separator()).name(QColor::HexArgb)));
    QPalette palette = m_tiny->palette();
    palette.setColor(QPalette::ButtonText, color(SystemColors::secondary()));
    m_tiny->setPalette(palette);
    palette = m_freshness->palette();
    palette.setColor(QPalette::WindowText, color(Tokens::tokenTextSection()));
    m_freshness->setPalette(palette);
}

void DuplicateQueueColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can make one line too narrow for both parts, or wide enough again.
    fitFooter();
}

void DuplicateQueueColumn::fitFooter() {
    // A date cut at the column's edge tells nothing: it goes under the
    // button instead, the footer a line taller.
    m_footerRow->setDirection(QBoxLayout::LeftToRight);
    m_footerRow->setAlignment(m_freshness, {});
    // The direction is set back and the cached sizes are dropped first, so that the width measured
    // below is that of a single line even when the footer was stacked before.
    m_footerRow->invalidate();
    // isHidden() tells only whether the part itself was hidden; isVisible() would also be false
    // while the column is not on screen yet.
    const bool both = !m_tiny->isHidden() && !m_freshness->isHidden();
    // If the two parts and the margins need 230 and the column is 210 wide, the footer stacks.
    const bool stacked = both && m_footerRow->minimumSize().width() > width();
    if (stacked) {
        m_footerRow->setDirection(QBoxLayout::TopToBottom);
        m_footerRow->setAlignment(m_freshness, Qt::AlignLeft);
        m_footerRow->setAlignment(m_tiny, Qt::AlignLeft);
        m_footerRow->setContentsMargins(12, 4, 12, 6);
    } else {
        m_footerRow->setContentsMargins(12, 0, 12, 0);
    }
    m_footerRow->invalidate();
    // A stacked footer is as tall as its two lines need; a single line has a fixed height of 30.
    m_footerBody->setFixedHeight(stacked ? m_footerRow->minimumSize().height() : 30);
}

// Leaves the menu empty for row -1, for a row past the end and for a group without files.
void DuplicateQueueColumn::fillRowMenu(QMenu& menu, int row) {
    const auto& queue = m_model.derived().filteredGroups;
    if (row < 0 || row >= int(queue.size())) return;
    // A copy, as is the keeper: the queue may be rebuilt while the menu is open, and a reference
    // into it would then dangle.
    const DuplicateGroup group = queue[std::size_t(row)];
    if (group.files.empty()) return;
    const DuplicateItem keeper = m_model.store().activeKeeper(group).value_or(group.files.front());
    using StringTable::localized;
    menu.addAction(localized(QStringLiteral("Quick Look")), this, [keeper] {
        QuickLookCoordinator::shared().setCurrent(keeper.path, std::nullopt);
        QuickLookCoordinator::shared().showPanel(std::nullopt);
    });
    menu.addAction(localized(QStringLiteral("Open Kept File")), this, [keeper] {
        // Runs on the pool, so that a slow start of the other program does not hold up the GUI
        // thread.
        QThreadPool::globalInstance()->start([path = keeper.path] { AppWorkspace::system().openPlainly(path); });
    });
    menu.addAction(localized(QStringLiteral("Reveal in Finder")), this, [keeper] { FileManagerReveal::show({keeper.path}); });
    menu.addSeparator();
    menu.addAction(localized(QStringLiteral("Keep All Copies in Group")), this,
                   [this, group] { m_model.dismissGroup(group); });
    menu.addAction(localized(QStringLiteral("Move Extra Copies to Trash")), this, [this, group, keeper] {
        // The store is asked for the extra copies when the action fires, not when the menu is
        // built.
        m_model.trashFiles(m_model.store().filesToTrash(group), keeper, group);
    });
}

void DuplicateQueueColumn::paintEvent(QPaintEvent*) {
    // The column's own surface, full height, with a hairline to the stage.
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::finderSidebar()));
    painter.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), color(SystemColors::separator()));
}

int DuplicateQueueColumn::rowCount() const {
    return m_rows->count();
}

// The rows are brought up to date first, because scrolling to the selection needs their number and
// size.
void DuplicateQueueColumn::reload() {
    m_rows->resync();
    resyncFooter();
    // Read and cleared in one step, so a click holds back the scrolling of one reload and later
    // ones follow the selection again.
    const bool suppress = std::exchange(m_suppressScroll, false);
    if (suppress) return;
    scrollToSelection();
}

// For a column that replaces another. A flag still raised in the old one means that a click was
// made there and no reload() has used it up, so the user's place is worth keeping. Otherwise
// nothing is carried over and the new column goes to the selection.
void DuplicateQueueColumn::carryOver(const DuplicateQueueColumn& previous) {
    // Applied when the new list gets its range (a list shorter than the
    // column never scrolls, so it needs nothing).
    if (previous.m_suppressScroll) m_pendingScroll = previous.scrollValue();
}

int DuplicateQueueColumn::scrollValue() const {
    return m_scroll->verticalScrollBar()->value();
}

void DuplicateQueueColumn::scrollToSelection() {
    const auto& queue = m_model.derived().filteredGroups;
    const auto selected = m_model.selectedGroup();
    for (int row = 0; row < int(queue.size()); ++row)
        if (selected && queue[std::size_t(row)].id == selected->id) {
            // A margin of half the viewport centres the row: with a viewport of 400 and a row
            // centre at 1000 the list scrolls to 800. Near either end the scroll bar's range stops
            // it earlier. A selection that the filters hide matches no row, and the list stays
            // where it is.
            m_scroll->ensureVisible(width() / 2, int(rowRect(row).center().y()), 0, m_scroll->viewport()->height() / 2);
            break;
        }
}

int DuplicateQueueColumn::thumbnailLoads() const {
    return m_rows->thumbnailLoads();
}

// The ids from the last repaint that covered the visible part, so scrolling shows here only after
// the list has painted again.
QSet<QString> DuplicateQueueColumn::thumbnailRows() const {
    return m_rows->thumbnailRows();
}
