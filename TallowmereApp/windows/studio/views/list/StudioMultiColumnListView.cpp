// StudioMultiColumnListView: see StudioMultiColumnListView.h.
#include "studio/views/list/StudioMultiColumnListView.h"

#include "Platform/Calendar.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/RowFactsCache.h"
#include "appcore/DebugLogSwitches.h"
#include "components/FileDragSource.h"
#include "components/PanelPainting.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/results/ResultsGrid.h"
#include "studio/results/WeakerToggle.h"
#include "search/ItemClassifier.h"
#include "appcore/AppLog.h"
#include "studio/views/list/ListCellRules.h"
#include "studio/views/list/ListColumnLayout.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/ListHeaderView.h"
#include "studio/views/list/ListRowDelegate.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The full-width line under the header.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(SystemColors::separator()));
    }
};

// The fold of weaker results, padded 16 across and 8 above and below.
QWidget* foldWidget(int count, bool expanded, std::function<void()> toggle)
{
    // The box starts without a parent; setIndexWidget in placeWidgets hands it to the list, which
    // then owns it together with the toggle inside.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("listWeakerFold"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(new WeakerToggle(count, expanded, std::move(toggle)), 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

} // namespace

StudioMultiColumnListView::StudioMultiColumnListView(StudioWindowContext& context, Rows rows, QWidget* footer,
                                                     QWidget* parent)
    : QWidget(parent), m_context(context), m_rows(std::move(rows)), m_footer(footer),
      m_model(new ListEntryModel(this)), m_header(new ListHeaderView(context.search, nullptr)),
      m_list(new QListView), m_sideways(new QScrollArea(this))
{
    setObjectName(QStringLiteral("studioList"));
    SearchModel& search = context.search;
    // The shield is asked on each call, so a label read after the shield changes follows its new
    // state without a rebuild.
    m_model->accessibleText = [](const ResultRow& row) {
        return ListCellRules::accessibleLabel(row, ShieldState::current(PrivacyShieldStore::shared().isActive()));
    };
    ListRowDelegate::Reader reader;
    reader.isSelected = [&search](const ResultRow& row) { return search.isSelected(row); };
    reader.hoveredID = [this] { return m_hoveredRowID.value_or(QString()); };
    reader.windowInactive = [this] { return windowInactive(); };
    reader.tags = [](const QString& path) { return RowFactsCache::shared().tags(path); };
    reader.weakerToggleHeight = [] {
        // The height comes from a throwaway toggle, because the delegate needs it when no fold
        // widget is at hand. The 16 is the 8 above plus the 8 below set in foldWidget: a toggle 20
        // high needs an entry of 36. Change the margins and this number together.
        WeakerToggle probe(2, false, [] {});
        return probe.sizeHint().height() + 16;
    };
    reader.footerHeight = [this] { return m_footer ? m_footer->sizeHint().height() : 0; };
    // The delegate keeps a reference to the model, and its readers capture this view and the
    // search model, so all of them must exist for as long as rows are painted or measured.
    m_delegate = new ListRowDelegate(*m_model, std::move(reader), this);

    // Header, divider and rows in a table at least 700 wide that scrolls
    // sideways as a whole; the rows scroll up and down under the header.
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("listTable"));
    table->setMinimumWidth(int(ListColumnLayout::minimumTableWidth));
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setParent(table);
    column->addWidget(m_header);
    column->addWidget(new Divider(table));
    m_list->setParent(table);
    column->addWidget(m_list, 1);

    m_list->setObjectName(QStringLiteral("listRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Selection lives in the search model and the delegate asks it through isSelected. The list
    // keeps no selection or keyboard focus of its own, so there is no second state to hold in
    // step.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(12);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Heights differ: sections, the fold and the footer each have their own, beside the 24 of a
    // result row. With uniform sizes Qt would measure one entry and use its height for the rest.
    m_list->setUniformItemSizes(false);
    // Without tracking, Qt sends moves only while a button is held, and moved() could not follow
    // the pointer for the hover highlight.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    // A scroll area gets its mouse and context menu events through its viewport, so the filter
    // sits there and not on the list itself. The positions it passes on are therefore in viewport
    // coordinates, as indexAt expects.
    m_list->viewport()->installEventFilter(this);
    PanelPainting::followAppearance(m_list->verticalScrollBar());
    PanelPainting::followAppearance(m_sideways->horizontalScrollBar());
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleLog(); });

    m_sideways->setObjectName(QStringLiteral("listSideways"));
    m_sideways->setWidget(table);
    // The table follows the scroller's width but stops at its minimum: 900 available gives a table
    // of 900, while 500 leaves it at 700 with 200 to scroll sideways.
    m_sideways->setWidgetResizable(true);
    m_sideways->setFrameShape(QFrame::NoFrame);
    m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideways->viewport()->setAutoFillBackground(false);
    table->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_sideways);
    if (m_footer) {
        m_footer->setParent(this);
        // The footer waits as a hidden child of this view until placeWidgets finds a footer entry
        // to put it in.
        m_footer->hide();
    }

    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        switch (field) {
        case F::results:
        case F::showWeaker:
        case F::sortOrder:
        case F::groupMode:
        case F::collapsedSections:
            // m_stale records that the entries no longer match the model. The rebuild itself is
            // queued, so several fields changing in one go cost one rebuild.
            m_stale = true;
            scheduleReload();
            break;
        case F::allRecentRows:
        case F::recentHits:
        case F::navSection:
        case F::activeKind:
        case F::filter:
        case F::timelineRecentScope:
        case F::recentWindow:
            // A feed's rows follow the section's feed, which arrives after
            // the section changed (a folder's listing, the timeline's window).
            if (m_rows.isResults()) break;
            m_stale = true;
            scheduleReload();
            break;
        case F::selection:
            // The entries stay valid when the selection moves, so m_stale is left alone. The
            // scroll waits for reload() because a rebuild may be queued as well, and the row has
            // to be looked up in the new entries. The repaint is not held back.
            m_scrollPending = true;
            scheduleReload();
            m_list->viewport()->update();
            break;
        case F::selectedIDs:
        case F::previewOverride:
            // These fields change how rows look but not which rows there are, so a repaint is
            // enough.
            m_list->viewport()->update();
            break;
        default:
            break;
        }
    });
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, this, [this] {
        // Grouped by tags, a changed tag can move a row to another section, which takes a rebuild.
        // In the other modes the repaint below refreshes the dots.
        if (m_context.search.groupMode() == ItemGroupMode::tags) {
            m_stale = true;
            scheduleReload();
        }
        m_list->viewport()->update();
    });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged})
        connect(&shield, signal, this, [this] { m_list->viewport()->update(); });
    // The first fill runs directly and not through the timer, so the entries exist when the
    // constructor returns.
    rebuild();
}

StudioMultiColumnListView::~StudioMultiColumnListView() = default;

void StudioMultiColumnListView::scheduleReload()
{
    // One queued reload serves all requests made before it runs: five changes in a row start one
    // timer.
    if (m_reloadPending) return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // A view hidden by its host catches up when it is shown again.
        if (m_reloadPending && !isHidden()) reload();
    });
}

void StudioMultiColumnListView::reload()
{
    m_reloadPending = false;
    // The rebuild comes before the scroll, because scrollToSelection looks the row up in the
    // current entries and an index from the old ones could point at another row.
    if (m_stale) rebuild();
    if (m_scrollPending) {
        m_scrollPending = false;
        scrollToSelection();
    }
}

void StudioMultiColumnListView::setRows(Rows rows)
{
    m_rows = std::move(rows);
    m_stale = true;
    scheduleReload();
}

void StudioMultiColumnListView::rebuild()
{
    m_stale = false;
    SearchModel& search = m_context.search;
    const ItemGroupMode mode = search.groupMode();
    // The clock is read once, so all rows are sorted into date groups against the same moment,
    // even if midnight passes during the rebuild.
    const double now = search.clock().wallTime();
    ListEntryModel::Inputs inputs;
    if (!m_rows.isResults()) {
        inputs.rows = m_rows.read();
    } else {
        // The model's display order of a grouped list is already flattened
        // by group; the sections are made from the sorted rows instead, so a
        // row of two groups is listed once in each.
        inputs.rows = search.applySort(search.results().ranked);
        inputs.weaker = search.displayOrder(search.results().weaker);
    }
    inputs.grouped = mode != ItemGroupMode::none;
    inputs.collapsedSections = search.collapsedSections();
    inputs.showWeaker = search.showWeaker();
    inputs.hasFooter = m_footer != nullptr;
    // One calendar serves the whole rebuild. The shared pointer lets copies of the bucketsFor
    // function use it without copying the calendar.
    const auto calendar = std::make_shared<Calendar>(Calendar::current());
    // Returns the sections a row belongs to. A date gives exactly one bucket; the other modes may
    // give several, and the row is then listed under each.
    inputs.bucketsFor = [mode, now, calendar](const ResultRow& row) -> std::vector<GroupBucket> {
        if (mode == ItemGroupMode::dateModified) return {ItemClassifier::dateBucket(row.modified, now, *calendar)};
        return ResultsGrid::bucketsFor(row, mode, now);
    };
    // The footer outlives the index widget that holds it.
    if (m_footer) {
        m_footer->hide();
        m_footer->setParent(this);
    }
    // The footer has to be out of its holder by now, since deleting a widget deletes its children
    // too. Index widgets are tied to the indexes of one set of entries, so placeWidgets must run
    // after each setEntries.
    m_model->setEntries(ListEntryModel::entriesFor(inputs));
    placeWidgets();
    scheduleLog();
}

void StudioMultiColumnListView::placeWidgets()
{
    SearchModel& search = m_context.search;
    const std::vector<ListEntry>& entries = m_model->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const QModelIndex index = m_model->index(int(i));
        if (entries[i].kind == ListEntry::Kind::weakerToggle) {
            // A click on the fold changes the search model, whose signal queues a reload. Because
            // that reload waits for the event loop, the toggle is not replaced while its own click
            // is still being handled.
            m_list->setIndexWidget(index, foldWidget(entries[i].count, entries[i].collapsed, [&search] {
                                       search.setShowWeaker(!search.showWeaker());
                                   }));
        } else if (entries[i].kind == ListEntry::Kind::footer && m_footer) {
            // The list owns the holder and not the footer directly, so rebuild() can take the
            // footer back and use it again in the next holder.
            auto* holder = new QWidget;
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_footer);
            // rebuild() hid the footer explicitly, and a widget hidden that way stays hidden in a
            // new parent until it is shown.
            m_footer->show();
            m_list->setIndexWidget(index, holder);
        }
    }
}

void StudioMultiColumnListView::scrollToSelection()
{
    const std::optional<QString>& selection = m_context.search.selection();
    if (!selection) return;
    // A row listed in two sections has two entries with the same id; the list scrolls to the
    // first. An id without an entry leaves the scroll position as it is.
    const int at = m_model->firstIndexOf(*selection);
    if (at < 0) return;
    m_list->scrollTo(m_model->index(at), QAbstractItemView::EnsureVisible);
    scheduleLog();
}

QRect StudioMultiColumnListView::rowRect(const QString& id) const
{
    const int at = m_model->firstIndexOf(id);
    // The rectangle is in the coordinates of the list's viewport, not of this view, and is empty
    // for an id without an entry.
    return at < 0 ? QRect() : m_list->visualRect(m_model->index(at));
}

bool StudioMultiColumnListView::windowInactive() const
{
    // An override, when set, wins over the real window state.
    if (m_inactiveOverride) return *m_inactiveOverride;
    return !window()->isActiveWindow();
}

void StudioMultiColumnListView::setHoveredRowID(const std::optional<QString>& id)
{
    // Setting the same row again stops here, which spares the list a repaint.
    if (m_hoveredRowID == id) return;
    m_hoveredRowID = id;
    m_list->viewport()->update();
}

void StudioMultiColumnListView::rowHoverEntered(const QString& id)
{
    setHoveredRowID(id);
}

void StudioMultiColumnListView::rowHoverExited(const QString& id)
{
    // An exit counts only for the row that is still highlighted. If B was entered before A's exit
    // arrives, A's exit leaves B's highlight in place.
    if (m_hoveredRowID == id) setHoveredRowID(std::nullopt);
}

bool StudioMultiColumnListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed(static_cast<QMouseEvent*>(event), 1);
        // Returning true keeps the event from QListView, so its own press handling never runs
        // beside the gesture's.
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt delivers the second press of a double click as this event in place of a plain press,
        // hence the count of 2.
        pressed(static_cast<QMouseEvent*>(event), 2);
        return true;
    case QEvent::MouseButtonRelease:
        released(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        moved(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Leave:
        if (m_pointerRowID) rowHoverExited(*m_pointerRowID);
        m_pointerRowID.reset();
        // Returning false lets the viewport handle the leave as well.
        return false;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        showMenu(menu->pos(), menu->globalPos());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void StudioMultiColumnListView::pressed(QMouseEvent* event, int clickCount)
{
    // Any new press, also with another button, drops what an earlier press left behind, so a later
    // release cannot complete it.
    m_pressedRow.reset();
    m_pressedSection = -1;
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = m_list->indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const ListEntry& entry = m_model->entry(index.row());
    if (entry.kind == ListEntry::Kind::section) {
        m_pressedSection = index.row();
        return;
    }
    if (!entry.isRow()) return;
    // act() gets this local copy because it empties m_pressedRow before opening a row; a reference
    // into m_pressedRow would be dead by then.
    const ResultRow row = entry.row;
    // The selected files are read before act() can change the selection with this very press.
    m_gesture.setFiles(row.url, m_context.search.selectedURLs());
    // The mask drops flags such as the keypad's, so the gesture sees nothing but the four keys
    // named here.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier);
    // Stored before act() runs, since an open or a drag clears it again. Set afterwards, it would
    // survive a double click's open, and the release would be passed to the gesture as well.
    m_pressedRow = row;
    act(m_gesture.press(event->position().toPoint(), clickCount, modifiers), row);
}

void StudioMultiColumnListView::released(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (m_pressedSection >= 0) {
        const QModelIndex index = m_list->indexAt(event->position().toPoint());
        const int pressedSection = m_pressedSection;
        m_pressedSection = -1;
        // The section toggles only if the button comes up over the same entry; sliding off the
        // header cancels. A double click is two full presses and releases, so it toggles twice and
        // ends where it began.
        if (index.isValid() && index.row() == pressedSection) {
            // The header button's action: open a collapsed section, else collapse it.
            const GroupBucket bucket = m_model->entry(pressedSection).bucket;
            QSet<QString> collapsed = m_context.search.collapsedSections();
            if (collapsed.contains(bucket.id))
                collapsed.remove(bucket.id);
            else
                collapsed.insert(bucket.id);
            // The changed set goes to the search model and not to the list. The sections fold when
            // the model's signal brings the reload.
            m_context.search.setCollapsedSections(collapsed);
        }
        return;
    }
    if (!m_pressedRow) return;
    const ResultRow row = *m_pressedRow;
    // Cleared before act(), which works on the copy above, so the press is finished whatever the
    // answer is.
    m_pressedRow.reset();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier);
    act(m_gesture.release(modifiers), row);
}

void StudioMultiColumnListView::moved(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = m_list->indexAt(point);
    std::optional<QString> over;
    if (index.isValid() && m_model->entry(index.row()).isRow()) over = m_model->entry(index.row()).row.id;
    // Work is done only when the pointer crosses into another row. Over a section or empty space
    // `over` is unset, so the old row is left and none is entered.
    if (over != m_pointerRowID) {
        // Leaving one row and entering the next.
        if (m_pointerRowID) rowHoverExited(*m_pointerRowID);
        if (over) rowHoverEntered(*over);
        m_pointerRowID = over;
    }
    if ((event->buttons() & Qt::LeftButton) && m_pressedRow) act(m_gesture.move(point), *m_pressedRow);
}

void StudioMultiColumnListView::act(const FileDragGesture::Answer& answer, const ResultRow& row)
{
    switch (answer.reaction) {
    case FileDragGesture::Reaction::none:
        return;
    case FileDragGesture::Reaction::click:
        m_context.search.select(row, answer.modifiers);
        // A text field being edited gives up the keyboard.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        return;
    case FileDragGesture::Reaction::open:
        m_pressedRow.reset();
        m_context.search.open(row);
        return;
    case FileDragGesture::Reaction::drag:
        // The press ends before the drag starts, so a further move or the release finds no pressed
        // row and cannot act on it again.
        m_pressedRow.reset();
        // A starter that has been set takes the files in place of the system drag.
        if (m_dragStarter)
            m_dragStarter(answer.files);
        else
            FileDragSource::start(this, answer.files);
        return;
    }
}

void StudioMultiColumnListView::showMenu(const QPoint& point, const QPoint& global)
{
    const QModelIndex index = m_list->indexAt(point);
    if (!index.isValid() || !m_model->entry(index.row()).isRow()) return;
    QMenu* menu = StudioResultContextMenu::build(m_model->entry(index.row()).row, m_context, this);
    if (!menu) return;
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void StudioMultiColumnListView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The delegate paints by windowInactive(), whose answer changes with the window's activation,
    // so the visible rows are painted again.
    if (event->type() == QEvent::ActivationChange) m_list->viewport()->update();
}

void StudioMultiColumnListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up directly on what was held back while hidden, so the view is not first painted
    // with old rows and corrected a moment later.
    if (m_stale || m_reloadPending) reload();
    // Shown again (another view was on screen): says where its rows are
    // even when they haven't moved.
    m_lastLog.clear();
    scheduleLog();
}

void StudioMultiColumnListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleLog();
}

void StudioMultiColumnListView::scheduleLog()
{
    // Scrolling and resizing can ask many times in a row; the flag joins those requests into one
    // line, written after the layout has had its turn.
    if (!DebugLogSwitches::studioRows() || m_logPending) return;
    m_logPending = true;
    QTimer::singleShot(0, this, [this] {
        m_logPending = false;
        logRows();
    });
}

void StudioMultiColumnListView::logRows()
{
    // Where the first visible rows' names sit in the window, for the window
    // checks that drive the list with the pointer. Written only when it changes.
    if (!isVisible()) return;
    QStringList rows;
    const QRect visible = m_list->viewport()->rect();
    const QRect shown = m_sideways->viewport()->rect();
    // Stops after eight visible rows. Sections, the fold and the footer are passed over and don't
    // count towards the eight.
    for (int i = 0; i < m_model->rowCount() && rows.size() < 8; ++i) {
        const ListEntry& entry = m_model->entry(i);
        if (!entry.isRow()) continue;
        const QRect rect = m_list->visualRect(m_model->index(i));
        if (!rect.intersects(visible)) continue;
        const ListRowDelegate::RowParts parts =
            m_delegate->rowParts(entry.row, rect, m_context.search.isSelected(entry.row));
        // A row without room for its title is reported by the centre of its icon.
        QPoint point = parts.title.isEmpty() ? parts.icon.center().toPoint() : parts.title.center().toPoint();
        // Keep the point inside what the sideways scroller shows.
        const QPoint inScroller = m_list->viewport()->mapTo(m_sideways->viewport(), point);
        // A wide table can put the title's centre outside the scroller. With 500 shown and the
        // centre at 620, the point moves to 40 from the left edge at the same height, which still
        // lies on the same row.
        if (!shown.contains(inScroller)) point = m_list->viewport()->mapFrom(m_sideways->viewport(),
                                                                          QPoint(shown.left() + 40, inScroller.y()));
        const QPoint inWindow = m_list->viewport()->mapTo(window(), point);
        rows << QStringLiteral("%1@%2,%3").arg(entry.row.name).arg(inWindow.x()).arg(inWindow.y());
    }
    const QString line = QStringLiteral("debug: studio list: ") + rows.join(QStringLiteral("; "));
    if (line == m_lastLog) return;
    m_lastLog = line;
    AppLog::shared().write(line);
}
