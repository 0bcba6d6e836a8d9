// CodeResultsList: see CodeResultsList.h.
#include "studio/results/CodeResultsList.h"

#include "components/CardFrameMotion.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/FileDragSource.h"
#include "components/PanelPainting.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/menus/StudioCanvasContextMenu.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/results/CodeResultRow.h"
#include "studio/results/WeakerToggle.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QPaintEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The item's position in the list, kept on each model item.
constexpr int itemRole = Qt::UserRole + 1;

// The view's background: the canvas colour of the appearance at hand; a
// paint of the whole viewport tells the rows' frame motion which rows are on
// screen.
class CodeListView : public QListView {
public:
    explicit CodeListView(QWidget* parent) : QListView(parent), m_motion(new CardFrameMotion(viewport())) {}
    CardFrameMotion* motion() const { return m_motion; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QListView opens its own, as a widget can
            // have only one active painter at a time.
            QPainter painter(viewport());
            painter.fillRect(viewport()->rect(), Tokens::finderCanvas().current());
        }
        // A partial repaint visits only some rows, so counting it as a pass would make the others
        // look as if they had left the screen.
        const bool wholeView = event->rect().contains(viewport()->rect());
        if (wholeView) m_motion->beginPass();
        QListView::paintEvent(event);
        if (wholeView) m_motion->endPass();
    }

private:
    CardFrameMotion* m_motion;
};

} // namespace

// Sets up the view, the delegate's hooks and the signals. The list stays empty until reload() is
// called.
CodeResultsList::CodeResultsList(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_view(new CodeListView(this)), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("codeResultsList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    CodeResultsDelegate::Hooks hooks;
    // The pointer leads into m_items and is valid only until the next reload. The range check
    // matters because reload refills m_items before it rebuilds the model, so an old index may lie
    // past the end.
    hooks.item = [this](const QModelIndex& index) -> const CodeResultsDelegate::Item* {
        const int at = index.data(itemRole).toInt();
        return at >= 0 && std::size_t(at) < m_items.size() ? &m_items[std::size_t(at)] : nullptr;
    };
    hooks.isSelected = [this](const ResultRow& row) {
        // Compared by id, so a row still counts as selected when its other contents differ from
        // the selected copy.
        const std::optional<ResultRow> selected = m_context.search.selectedRow();
        return selected && selected->id == row.id;
    };
    hooks.isHovered = [this](const ResultRow& row) { return row.id == m_hoveredID; };
    hooks.width = [this] { return double(m_view->viewport()->width()); };
    hooks.windowActive = [this] { return !window() || window()->isActiveWindow(); };
    // The cast holds because the initializer list creates m_view as a CodeListView.
    m_frameMotion = static_cast<CodeListView*>(m_view)->motion();
    hooks.motion = m_frameMotion;
    m_delegate = new CodeResultsDelegate(std::move(hooks), this);

    m_view->setObjectName(QStringLiteral("codeResultsView"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);  // the model's selection is mirrored, never Qt's own
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A new width changes where excerpts wrap, so the items have to be laid out again on a resize.
    m_view->setResizeMode(QListView::Adjust);
    // Heights differ from item to item, through the excerpt's lines and the margins of the first
    // and last one.
    m_view->setUniformItemSizes(false);
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(200);
    m_view->setAccessibleName(StringTable::localized(QStringLiteral("Code results")));
    m_view->verticalScrollBar()->setSingleStep(24);
    // Without tracking, moves with no button pressed would not arrive and hovering would go
    // unnoticed.
    m_view->viewport()->setMouseTracking(true);
    // Mouse and context menu events of an item view arrive at its viewport, so the filter has to
    // sit there.
    m_view->viewport()->installEventFilter(this);
    // CodeListView paints the canvas colour itself.
    m_view->viewport()->setAutoFillBackground(false);
    PanelPainting::followAppearance(m_view->verticalScrollBar());

    SearchModel& search = context.search;
    // Only a change of the selection itself scrolls; the other two fields just refresh what is
    // drawn. New results are not handled here, so they appear only through reload().
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
        case SearchModel::Field::selection:
            mirrorSelection();
            m_view->viewport()->update();
            scrollToSelection();
            break;
        case SearchModel::Field::selectedIDs:
        case SearchModel::Field::previewOverride:
            mirrorSelection();
            m_view->viewport()->update();
            break;
        default:
            break;
        }
    });
    // Masking changes the texts, and with them possibly the heights, so the items are measured
    // again and not just repainted.
    auto relayout = [this] {
        m_view->doItemsLayout();
        m_view->viewport()->update();
    };
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, relayout);
    connect(&shield, &PrivacyShieldStore::maskTitlesChanged, this, relayout);
    connect(&shield, &PrivacyShieldStore::maskPathsChanged, this, relayout);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, relayout);
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, m_view->viewport(), qOverload<>(&QWidget::update));
}

// Rebuilds the list in three steps: the search results become m_items, m_items become model rows,
// and the fold header gets its widget. Model row n stands for m_items[n] throughout, which the
// lookups by id rely on.
void CodeResultsList::reload()
{
    SearchModel& search = m_context.search;
    std::vector<ResultRow> ranked = search.displayOrder(search.results().ranked);
    std::vector<ResultRow> weaker = search.displayOrder(search.results().weaker);
    const bool showWeaker = search.showWeaker();
    // Nothing to rebuild, so the model, the header's widget and the scroll position stay
    // untouched. m_loaded tells the first call apart, where empty results would equal the still
    // empty members.
    if (m_loaded && ranked == m_ranked && weaker == m_weaker && showWeaker == m_shownWeaker) {
        mirrorSelection();
        m_view->viewport()->update();
        return;
    }
    // Decided before the vectors are moved into the members. If it holds here, only the fold has
    // changed.
    const bool sameRows = m_loaded && ranked == m_ranked && weaker == m_weaker;
    // Taken before the model is cleared, which loses the position.
    const int scrolled = m_view->verticalScrollBar()->value();
    m_loaded = true;
    m_ranked = std::move(ranked);
    m_weaker = std::move(weaker);
    m_shownWeaker = showWeaker;

    m_items.clear();
    for (const ResultRow& row : m_ranked) m_items.push_back({row, false, false, false, {}});
    if (!m_weaker.empty()) {
        // The fold header, then the weaker rows while unfolded; with no
        // weaker rows there is neither, whatever `showWeaker` holds.
        if (!m_toggle)
            m_toggle = new WeakerToggle(0, false, [this] {
                SearchModel& model = m_context.search;
                model.setShowWeaker(!model.showWeaker());
                // Rebuilt on the next turn: the click is still running in the toggle.
                QMetaObject::invokeMethod(this, &CodeResultsList::reload, Qt::QueuedConnection);
            });
        // Set before the size hint is read below, so that the hint belongs to the new count and
        // fold state.
        m_toggle->setState(int(m_weaker.size()), showWeaker);
        m_items.push_back({std::nullopt, false, false, false, m_toggle->sizeHint()});
        if (showWeaker)
            for (const ResultRow& row : m_weaker) m_items.push_back({row, true, false, false, {}});
    }
    // Marked only when the list is complete. A single item is both first and last and gets both
    // margins.
    if (!m_items.empty()) {
        m_items.front().first = true;
        m_items.back().last = true;
    }

    // The toggle lives on as long as the list; the model must not delete it
    // with the index it sat on.
    if (m_toggle) {
        m_toggle->hide();
        m_toggle->setParent(this);
    }
    m_model->clear();
    const ShieldState shield = ShieldState::current(PrivacyShieldStore::shared().isActive());
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        auto* item = new QStandardItem;
        item->setEditable(false);
        // Ties the model row back to its entry in m_items; the delegate's hook and itemAt read it.
        item->setData(int(index), itemRole);
        const CodeResultsDelegate::Item& entry = m_items[index];
        // An entry without a row exists only when there are weaker rows, and in that case the
        // toggle was created above.
        const QString label = entry.row ? CodeResultRow::accessibleLabel(*entry.row, shield) : m_toggle->accessibleName();
        item->setData(label, Qt::DisplayRole);
        item->setData(label, Qt::AccessibleTextRole);
        m_model->appendRow(item);
    }
    // At most one entry has no row, so the single toggle is placed at most once.
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].row) continue;
        // The header's widget sits over its cell, at the cell's left, padded.
        auto* holder = new QWidget;
        holder->setAttribute(Qt::WA_TranslucentBackground);
        auto* row = new QHBoxLayout(holder);
        // These figures repeat the delegate's margin, gap and header padding and have to change
        // with them. The top is 8, or 20 when no ranked row comes before the header; the bottom is
        // 10, or 20 when the header is last, as it is while folded.
        row->setContentsMargins(int(CodeResultsDelegate::margin) + 10, m_items[index].first ? 12 + 8 : 8, 10,
                                (m_items[index].last ? 12 : 2) + 8);
        row->addWidget(m_toggle, 0, Qt::AlignLeft | Qt::AlignVCenter);
        row->addStretch(1);
        m_toggle->show();
        // The view takes ownership of the holder, and the toggle is by now the holder's child.
        // That is why the next reload takes the toggle back before clearing the model.
        m_view->setIndexWidget(m_model->index(int(index), 0), holder);
    }
    // Clearing the model also dropped Qt's selection, so it is set anew.
    mirrorSelection();
    // Folding or unfolding keeps the reader's place; for different rows the old offset would have
    // no meaning.
    if (sameRows) m_view->verticalScrollBar()->setValue(scrolled);
    m_view->viewport()->update();
}

void CodeResultsList::mirrorSelection()
{
    // Qt's own selection carries the selected state to accessibility; the
    // model's selected row is the only source of it.
    QItemSelectionModel* selection = m_view->selectionModel();
    if (!selection) return;
    const std::optional<QString> id = drawnSelectedID();
    QModelIndex target;
    if (id)
        for (std::size_t index = 0; index < m_items.size(); ++index)
            if (m_items[index].row && m_items[index].row->id == *id) {
                target = m_model->index(int(index), 0);
                break;
            }
    // NoSelection only stops the view from selecting on input; the selection model can still be
    // set directly.
    if (target.isValid()) selection->select(target, QItemSelectionModel::ClearAndSelect);
    else selection->clearSelection();
}

// Gives the selected id only if its row is in the list. A selected weaker row that is folded away
// gives none, and mirrorSelection then clears Qt's selection.
std::optional<QString> CodeResultsList::drawnSelectedID() const
{
    const std::optional<ResultRow> selected = m_context.search.selectedRow();
    if (!selected) return std::nullopt;
    for (const CodeResultsDelegate::Item& item : m_items)
        if (item.row && item.row->id == selected->id) return selected->id;
    return std::nullopt;
}

// The rectangle is in viewport coordinates, without the margins and gaps, rounded outward to whole
// pixels. An id that is not listed gives an empty one.
QRect CodeResultsList::rowRect(const QString& id) const
{
    for (std::size_t index = 0; index < m_items.size(); ++index)
        if (m_items[index].row && m_items[index].row->id == id)
            return CodeResultsDelegate::contentRect(QRectF(m_view->visualRect(m_model->index(int(index), 0))),
                                                    m_items[index])
                .toAlignedRect();
    return {};
}

void CodeResultsList::scrollToSelection()
{
    const std::optional<QString>& id = m_context.search.selection();
    if (!id) return;  // clearing the selection leaves the scroll position
    for (std::size_t index = 0; index < m_items.size(); ++index)
        if (m_items[index].row && m_items[index].row->id == *id) {
            // EnsureVisible moves the view only as far as needed, so a row already in full view
            // does not jump.
            m_view->scrollTo(m_model->index(int(index), 0), QAbstractItemView::EnsureVisible);
            return;
        }
}

// Finds the result row under a viewport point; the fold header counts as none. The pointer is
// valid only until the next reload.
const CodeResultsDelegate::Item* CodeResultsList::itemAt(const QPoint& point) const
{
    const QModelIndex index = m_view->indexAt(point);
    if (!index.isValid()) return nullptr;
    const int at = index.data(itemRole).toInt();
    if (at < 0 || std::size_t(at) >= m_items.size()) return nullptr;
    const CodeResultsDelegate::Item& item = m_items[std::size_t(at)];
    // The margins and gaps around a row belong to the background.
    if (!item.row || !CodeResultsDelegate::contentRect(QRectF(m_view->visualRect(index)), item).contains(point))
        return nullptr;
    return &item;
}

void CodeResultsList::setHoveredID(const QString& id)
{
    // Mouse moves arrive constantly, so the viewport is repainted only when the hovered row
    // changes.
    if (id == m_hoveredID) return;
    m_hoveredID = id;
    m_view->viewport()->update();
}

void CodeResultsList::showMenu(const QPoint& point, const QPoint& global)
{
    const CodeResultsDelegate::Item* item = itemAt(point);
    QMenu* menu = item ? StudioResultContextMenu::build(*item->row, m_context, this)
                       : StudioCanvasContextMenu::build(m_context, this);
    if (!menu) return;
    // An empty menu is deleted by hand: it is never shown, so it would never be closed and
    // WA_DeleteOnClose would not take effect.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

bool CodeResultsList::eventFilter(QObject* watched, QEvent* event)
{
    // Handles the viewport's input in place of QListView: returning true keeps an event from the
    // view, so its own press, drag and selection handling does not run.
    if (watched != m_view->viewport()) return QWidget::eventFilter(watched, event);
    SearchModel& search = m_context.search;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return true;
        const QPoint point = mouse->position().toPoint();
        const CodeResultsDelegate::Item* item = itemAt(point);
        m_pressPoint = point;
        // The row is copied, so a drag can still use it if m_items is rebuilt between press and
        // move. A press outside a row stores none, and no drag can follow.
        m_pressedRow = item ? item->row : std::nullopt;
        // Modifier keys change nothing: every click selects this row alone.
        if (item) search.select(*item->row, Qt::NoModifier);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        // Hovering is tracked only while the left button is up; with it down, the move can only
        // become a drag.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            const CodeResultsDelegate::Item* item = itemAt(point);
            setHoveredID(item ? item->row->id : QString());
            return true;
        }
        if (!m_pressedRow || !m_pressPoint) return true;
        const QPoint moved = point - *m_pressPoint;
        // A drag needs more than 3 pixels of distance: a move of (3, 0) gives 9 and is ignored,
        // while (3, 1) gives 10 and starts it.
        if (moved.x() * moved.x() + moved.y() * moved.y() <= 9) return true;
        // The url is copied out and the press forgotten before the drag starts, so one press
        // starts one drag even if its release never arrives here.
        const QString url = m_pressedRow->url;
        m_pressedRow.reset();
        m_pressPoint.reset();
        // The row's own file only, whatever else is selected.
        FileDragSource::start(this, FileDragSource::draggedFiles(url, {}));
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressedRow.reset();
        m_pressPoint.reset();
        return true;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return true;
        // The first press of the double click has already selected the row, so it only has to be
        // opened.
        if (const CodeResultsDelegate::Item* item = itemAt(mouse->position().toPoint())) search.open(*item->row);
        return true;
    }
    case QEvent::Leave:
        // Unlike the mouse cases, this goes on to the base filter, so the view receives the event
        // too.
        setHoveredID(QString());
        break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        showMenu(menu->pos(), menu->globalPos());
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CodeResultsList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model treats the list as one column (keyboard moves go row by row).
    if (m_context.search.columns() != 1) m_context.search.setColumns(1);
}

void CodeResultsList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The selected row's colours depend on whether the window is active, which the delegate asks
    // only while painting.
    if (event->type() == QEvent::ActivationChange) m_view->viewport()->update();
}
