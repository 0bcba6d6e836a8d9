// The duplicate cleaner's queue column.
#include "workflows/duplicates/DuplicateQueueColumn.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "workflows/duplicates/DuplicateTriageHelper.h"
#include "files/AppWorkspace.h"
#include "panel/FileManagerReveal.h"
#include "previews/QuickLookCoordinator.h"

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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using ComponentPainter::color;

// The painted list inside the scroll area. Rows are not child widgets: a row is an index into
// filteredGroups with its top edge at row * rowHeight. Painting, clicks, hover and the menu all
// rely on that arithmetic, so a change to the row layout has to reach all of them.
class DuplicateQueueColumn::Rows : public QWidget {
public:
    Rows(DuplicateCleanerModel& model, DuplicateQueueColumn& column) : m_model(model), m_column(column) {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
    }
    int count() const { return int(m_model.derived().filteredGroups.size()); }
    // The fixed height gives the scroll area its range, so this has to run after a change of the
    // queue. Three groups make 3 * 54 = 162; an empty queue still gets one row's height, not zero.
    void resync() {
        setFixedHeight(std::max(1, count()) * rowHeight);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& queue = m_model.derived().filteredGroups;
        const std::optional<DuplicateGroup> selected = m_model.selectedGroup();
        const QFont nameFont = AppTypography::system(13, QFont::Medium);
        const QFont detailFont = AppTypography::system(11);
        for (int row = 0; row < int(queue.size()); ++row) {
            const QRectF area(0, row * rowHeight, width(), rowHeight);
            // Rows outside the exposed area are skipped before their keeper and sizes are looked
            // up.
            if (!area.intersects(event->rect())) continue;
            const DuplicateGroup& group = queue[std::size_t(row)];
            // Compared by id, not by index, so the fill stays with its group when the rows shift.
            const bool isSelected = selected && selected->id == group.id;
            const QRectF card = area.adjusted(8, 3, -8, -3);
            if (isSelected)
                painter.fillPath(ComponentPainter::rounded(card, 8), color(Tokens::tokenItemSelected()));
            else if (row == m_hovered)
                painter.fillPath(ComponentPainter::rounded(card, 8), color(SystemColors::primary(), 0.05));
            // A group may have no active keeper; its name then stays blank while the verdict and
            // bytes are still drawn.
            const auto keeper = m_model.store().activeKeeper(group);
            const QString name = keeper ? m_model.shownName(keeper->name()) : QString();
            const QString symbol = group.kind == DuplicateGroup::MatchKind::exact ? QStringLiteral("doc.on.doc")
                                                                                  : QStringLiteral("photo");
            ComponentPainter::symbol(painter, symbol, QRectF(card.left() + 8, card.top(), 18, card.height()), 15,
                                     color(Tokens::tokenIconMono()));
            // 8 of padding, the 18-wide symbol and a gap of 8 make 34.
            const double textLeft = card.left() + 34;
            const double bytesWidth = 70;
            ComponentPainter::text(painter, QRectF(textLeft, card.top() + 8, card.right() - textLeft - bytesWidth, 18),
                                   name, nameFont, color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter,
                                   Qt::ElideMiddle);
            ComponentPainter::text(painter, QRectF(textLeft, card.top() + 26, card.right() - textLeft - 8, 16),
                                   DuplicateTriageHelper::groupVerdictHeadline(group), detailFont,
                                   color(SystemColors::secondary()));
            ComponentPainter::text(painter, QRectF(card.right() - bytesWidth - 8, card.top() + 8, bytesWidth, 18),
                                   Formatters::byteCount(m_model.store().reclaimable(group)),
                                   AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
                                   color(SystemColors::secondary()), Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Integer division turns the position into a row: y = 120 gives 120 / 54 = 2, the third row.
    // The range check is needed because the widget keeps one row's height even without groups. The
    // button isn't tested, so a right press selects too.
    void mousePressEvent(QMouseEvent* event) override {
        const int row = int(event->position().y()) / rowHeight;
        const auto& queue = m_model.derived().filteredGroups;
        if (row < 0 || row >= int(queue.size())) return;
        // A click selects without moving the list under the pointer.
        m_column.m_suppressScroll = true;
        // The flag above has to be set before this call, so that a reload set off by the selection
        // already finds it.
        m_model.selectGroup(queue[std::size_t(row)].id);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int row = int(event->position().y()) / rowHeight;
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
        m_column.fillRowMenu(menu, event->pos().y() / rowHeight);
        // The menu stays empty for a row outside the queue or a group without files, and then no
        // popup opens. exec blocks until the menu closes, so the menu can live on the stack.
        if (!menu.isEmpty()) menu.exec(event->globalPos());
    }

private:
    DuplicateCleanerModel& m_model;
    DuplicateQueueColumn& m_column;
    // Row under the pointer, or -1, which equals no painted index. It is a position, not a group
    // id, so when the queue changes the hover fill stays in place until the pointer moves.
    int m_hovered = -1;
};

DuplicateQueueColumn::DuplicateQueueColumn(DuplicateCleanerModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_rows = new Rows(model, *this);
    // The scroll area owns Rows from here on; m_rows is a plain pointer to it.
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
    // Same stretch as the list. resyncFooter shows exactly one of the two, and that one fills the
    // space above the footer.
    column->addWidget(m_empty, 1);
    // The footer: a hairline over the tiny-groups button and the freshness.
    m_footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    auto* hairline = new QWidget(m_footer);
    hairline->setFixedHeight(1);
    hairline->setAttribute(Qt::WA_StyledBackground);
    // resyncFooter finds the line by this name and uses the result at once, so both spellings must
    // match.
    hairline->setObjectName(QStringLiteral("queueFooterHairline"));
    footerColumn->addWidget(hairline);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->setSpacing(8);
    m_tiny = new QToolButton(m_footer);
    m_tiny->setAutoRaise(true);
    m_tiny->setFocusPolicy(Qt::NoFocus);
    m_tiny->setCursor(Qt::PointingHandCursor);
    m_tiny->setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true));
    connect(m_tiny, &QToolButton::clicked, this, [this] { m_model.setShowSmallFiles(true); });
    footerRow->addWidget(m_tiny);
    footerRow->addStretch(1);
    footerRow->addSpacing(4);
    m_freshness = new QLabel(m_footer);
    m_freshness->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    footerRow->addWidget(m_freshness);
    auto* footerBody = new QWidget(m_footer);
    footerBody->setFixedHeight(30);
    footerBody->setLayout(footerRow);
    footerColumn->addWidget(footerBody);
    column->addWidget(m_footer);
    // The freshness text ages with the clock.
    auto* minute = new QTimer(this);
    minute->setInterval(60'000);
    // Calls resyncFooter and not reload, so the minute tick doesn't scroll the list back to the
    // selection.
    connect(minute, &QTimer::timeout, this, [this] { resyncFooter(); });
    minute->start();
    reload();
}

// Brings all but the rows in line with the model: list or empty page, buttons, freshness and
// colours. It runs from reload and from the minute timer, so it must stay repeatable. Setting the
// colours here and not in the constructor lets the next run pick up a changed appearance.
void DuplicateQueueColumn::resyncFooter() {
    const auto& derived = m_model.derived();
    const bool empty = derived.filteredGroups.empty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    m_reset->setVisible(empty && m_model.hasActiveFilters());
    {
        QPalette palette = m_emptyText->palette();
        palette.setColor(QPalette::WindowText, color(SystemColors::secondary()));
        m_emptyText->setPalette(palette);
    }
    const qint64 tiny = derived.smallFilesCount;
    // With 3 tiny groups, showSmallFiles() off and rows in the list, the button reads "Show 3
    // tiny". An empty queue hides it whatever the count.
    const bool showTiny = tiny >= 1 && !m_model.showSmallFiles() && !derived.filteredGroups.empty();
    m_tiny->setVisible(showTiny);
    if (showTiny) {
        m_tiny->setText(StringTable::formatted(QStringLiteral("Show %lld tiny"), {tiny}));
        m_tiny->setToolTip(tiny == 1 ? StringTable::localized(QStringLiteral("Show 1 tiny duplicate group smaller than 10 KB"))
                                     : StringTable::formatted(QStringLiteral("Show %lld tiny duplicate groups smaller than 10 KB"),
                                                              {tiny}));
    }
    // Milliseconds divided by 1000.0 give the current time in seconds with its fraction. No value
    // back means no label.
    const std::optional<QString> freshness =
        m_model.store().scanFreshnessLabel(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    m_freshness->setVisible(freshness.has_value());
    m_freshness->setText(freshness.value_or(QString()));
    // With neither part to show, the whole footer goes, hairline included, and the space above
    // grows by its height.
    m_footer->setVisible(showTiny || freshness.has_value());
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

// Leaves the menu empty when the row has nothing to act on. The actions run later, when picked, so
// they capture copies of group and keeper; a reference into filteredGroups could dangle if the
// queue were rebuilt while the menu is open.
void DuplicateQueueColumn::fillRowMenu(QMenu& menu, int row) {
    const auto& queue = m_model.derived().filteredGroups;
    if (row < 0 || row >= int(queue.size())) return;
    const DuplicateGroup group = queue[std::size_t(row)];
    // Must come before the keeper is chosen: front() is evaluated there even when an active keeper
    // exists, and on an empty list that is undefined.
    if (group.files.empty()) return;
    const DuplicateItem keeper = m_model.store().activeKeeper(group).value_or(group.files.front());
    using StringTable::localized;
    menu.addAction(localized(QStringLiteral("Quick Look")), this, [keeper] {
        QuickLookCoordinator::shared().setCurrent(keeper.path, std::nullopt);
        QuickLookCoordinator::shared().showPanel(std::nullopt);
    });
    menu.addAction(localized(QStringLiteral("Open Kept File")), this, [keeper] {
        // Opening runs on the thread pool so a slow call doesn't block the GUI thread. The job
        // captures the path alone, by value, so it can outlive the menu and the column.
        QThreadPool::globalInstance()->start([path = keeper.path] { AppWorkspace::system().openPlainly(path); });
    });
    menu.addAction(localized(QStringLiteral("Reveal in Finder")), this, [keeper] { FileManagerReveal::show({keeper.path}); });
    menu.addSeparator();
    menu.addAction(localized(QStringLiteral("Keep All Copies in Group")), this,
                   [this, group] { m_model.dismissGroup(group); });
    // The files to trash are asked of the store when the action is picked; group and keeper are
    // those from when the menu was filled.
    menu.addAction(localized(QStringLiteral("Move Extra Copies to Trash")), this, [this, group, keeper] {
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

// The order matters: resync sets the new height first, because scrolling to a row needs the
// current range, and the scroll comes last.
void DuplicateQueueColumn::reload() {
    m_rows->resync();
    resyncFooter();
    // Read and cleared in one step, so the flag suppresses a single scroll and the next reload
    // follows the selection again.
    const bool suppress = std::exchange(m_suppressScroll, false);
    if (suppress) return;
    const auto& queue = m_model.derived().filteredGroups;
    const auto selected = m_model.selectedGroup();
    for (int row = 0; row < int(queue.size()); ++row)
        if (selected && queue[std::size_t(row)].id == selected->id) {
            // Aims at the row's centre with one row height of vertical margin. Row 4 gives y = 4 *
            // 54 + 27 = 243 and asks for 189 to 297: the row itself (216 to 270) plus half a row
            // on either side.
            m_scroll->ensureVisible(width() / 2, row * rowHeight + rowHeight / 2, 0, rowHeight);
            break;
        }
}
