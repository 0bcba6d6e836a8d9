// The card grid view's input: the cell under the pointer, clicks (on
// release), drags, double-clicks, context menus, hover, the scrub of video
// cards, pinch and Ctrl+wheel zoom, and the actions assistive technology runs.
#include "studio/canvas/CardGridView.h"
#include "components/FileDragSource.h"
#include "playback/HoverScrubPreview.h"
#include "playback/PreviewPlayback.h"
#include "studio/menus/StudioCanvasContextMenu.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridDragHitFilter.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"
#include <QGesture>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// How much one Ctrl+wheel notch (120 eighths of a degree) zooms.
constexpr double wheelStepPerNotch = 0.1;

} // namespace

// Decides whether a point on the card belongs to the grid, for select, drag and open, or to the
// card's own control. The filter works in card-local coordinates, so the cell's content rect is
// first shifted up by the scroll value and its corner then subtracted from the point.
bool CardGridView::layerTakes(const CardGridCell& cell, const QPoint& point) const
{
    const ResultRow& row = rowOf(cell);
    const std::optional<GridDragHitTest> filter =
        GridDragHitFilter::forRow(row, CardGridLayout::cardHeight(row, m_context.search.gridCardSize()),
                                  GridCellSettings::current());
    // Without a filter for this row the whole card belongs to the grid.
    if (!filter) return true;
    const QRectF rect = cell.rect.translated(0, -verticalScrollBar()->value());
    return (*filter)(QPointF(point) - rect.topLeft(), rect.size());
}

// Takes a viewport point and adds the scroll value to reach the content coordinates of the
// placement. Scrolled down by 300, a point at y 40 is looked up at 340. Gaps, headers and empty
// canvas give -1.
int CardGridView::cellIndexAt(const QPoint& point) const
{
    const QPointF content(point.x(), point.y() + verticalScrollBar()->value());
    // A band half a point high narrows the search to an index range whose end is exclusive; the
    // exact rect test then picks the card.
    const auto [first, last] = m_placement.cellsBetween(content.y(), content.y() + 0.5);
    for (size_t i = first; i < last; ++i)
        if (m_placement.cells[i].rect.contains(content)) return int(i);
    return -1;
}

std::optional<ResultRow> CardGridView::rowAt(const QPoint& point) const
{
    const int at = cellIndexAt(point);
    if (at < 0) return std::nullopt;
    return rowOf(m_placement.cells[size_t(at)]);
}

bool CardGridView::isRowSelected(const ResultRow& row) const
{
    return m_context.search.isSelected(row);
}

void CardGridView::activateCell(int index, bool open)
{
    if (index < 0 || size_t(index) >= m_placement.cells.size()) return;
    // A copy, so the row stays valid while the model call runs, even if that call leads to new
    // rows.
    const ResultRow row = rowOf(m_placement.cells[size_t(index)]);
    if (open)
        m_context.search.open(row);
    else
        m_context.search.select(row);
}

// Steps multiply up in m_gestureScale and apply to the size at the first step, not to the last
// result. From 200, two steps of 0.1 give 200 × 1.21 = 242.
void CardGridView::zoomStep(double delta)
{
    SearchModel& search = m_context.search;
    if (!m_gestureBase) {
        m_gestureBase = search.gridCardSize();
        m_gestureScale = 1;
    }
    // The scale itself is not held to the limits, just the size made from it. From 200, a scale of
    // 3 gives 600, held to 400, and the cards shrink again once the scale falls below 2.
    m_gestureScale *= 1 + delta;
    const double size = std::clamp(*m_gestureBase * m_gestureScale, SearchModel::minimumCardSize,
                                   SearchModel::maximumCardSize);
    search.setGridCardSize(size);
}

void CardGridView::endZoom()
{
    m_gestureBase.reset();
    m_gestureScale = 1;
}

void CardGridView::setHoveredID(const QString& id)
{
    // Moves within one card end here, so they cost no repaint; an empty id means no card is
    // hovered.
    if (id == m_hoveredID) return;
    m_hoveredID = id;
    viewport()->update();
}

// Returning true ends an event here, while a break passes it on to the scroll area, which still
// has to scroll on a plain wheel turn.
bool CardGridView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressed(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            mouseMoved(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleased(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            mouseDoubleClicked(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Leave:
            setHoveredID({});
            // >>> scrub
            scrubMoved(std::nullopt);
            // <<< scrub
            break;
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            showContextMenu(menu->pos(), menu->globalPos());
            return true;
        }
        case QEvent::Gesture: {
            // Touch screens: the pinch's step factor goes the same way.
            auto* gestures = static_cast<QGestureEvent*>(event);
            if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
                // scaleFactor is a ratio around 1 and zoomStep takes a change around 0, so 1.1
                // becomes 0.1. The last step is applied before endZoom forgets the base size.
                if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) zoomStep(pinch->scaleFactor() - 1);
                if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled) endZoom();
                gestures->accept(pinch);
                return true;
            }
            break;
        }
        case QEvent::NativeGesture: {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The value is already a relative change, so nothing is subtracted. The start of
                // the gesture needs no case, as the first zoomStep remembers the size.
                zoomStep(gesture->value());
                return true;
            }
            if (gesture->gestureType() == Qt::EndNativeGesture) {
                endZoom();
                return true;
            }
            break;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // angleDelta counts 120 to a notch: 120 gives a step of 0.1, so a size of 200
                // becomes 220, and -120 gives 180. Finer wheels send fractions of a notch.
                const double notches = wheel->angleDelta().y() / 120.0;
                if (notches != 0) {
                    zoomStep(notches * wheelStepPerNotch);
                    // Each wheel event is a whole pinch, so the next one starts from the size then
                    // current.
                    endZoom();
                }
                // Taken even without vertical movement, so a wheel turn with Ctrl held does not
                // scroll.
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CardGridView::mousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // >>> scrub
    if (pressScrubPlay(point)) {
        // With the press forgotten, the release selects nothing and a move starts no drag.
        m_pressedCell = -1;
        m_pressPoint.reset();
        return;
    }
    // <<< scrub
    m_pressedCell = cellIndexAt(point);
    m_pressPoint = point;
    if (m_pressedCell < 0) return;
    const CardGridCell& cell = m_placement.cells[size_t(m_pressedCell)];
    if (!layerTakes(cell, point)) {
        // The card's own control (a play button) takes the press.
        const ResultRow row = rowOf(cell);
        const QRectF rect = cell.rect.translated(0, -verticalScrollBar()->value());
        // Cleared before the control acts, so the same press cannot also select or drag the card.
        m_pressedCell = -1;
        m_pressPoint.reset();
        if (GridCell::pressControl(row, QPointF(point) - rect.topLeft(), rect.size(),
                                   CardGridLayout::cardHeight(row, m_context.search.gridCardSize()),
                                   GridCellSettings::current()))
            viewport()->update();
        return;
    }
    // The click is delivered on release, so a drag from one of several
    // selected cards leaves the selection as it was.
    m_pressModifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier);
}

void CardGridView::mouseMoved(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        const int at = cellIndexAt(point);
        setHoveredID(at >= 0 ? rowOf(m_placement.cells[size_t(at)]).id : QString());
        // >>> scrub
        scrubMoved(point);
        // <<< scrub
        return;
    }
    // Nothing to drag: the press hit no card, went to a control, or has already become a drag.
    if (m_pressedCell < 0 || !m_pressPoint) return;
    // A drag starts past 3 points from the press.
    const QPoint moved = point - *m_pressPoint;
    // Compares squared lengths, which saves a root: a move of (3, 0) gives 9 and is still a click,
    // (3, 1) gives 10 and drags.
    if (QPoint::dotProduct(moved, moved) <= 9) return;
    const ResultRow row = rowOf(m_placement.cells[size_t(m_pressedCell)]);
    // Forgotten before the drag starts, so further moves do not start another and the release does
    // not change the selection.
    m_pressedCell = -1;
    m_pressPoint.reset();
    const QStringList files = FileDragSource::draggedFiles(row.url, m_context.search.selectedURLs());
    if (m_dragStarter)
        m_dragStarter(files);
    else
        FileDragSource::start(this, files);
}

void CardGridView::mouseReleased(QMouseEvent* event)
{
    const int pressed = m_pressedCell;
    // The press ends whichever button was released; the local copy serves the click below.
    m_pressedCell = -1;
    m_pressPoint.reset();
    // The index dates from the press, so it is checked against the present placement.
    if (event->button() != Qt::LeftButton || pressed < 0 || size_t(pressed) >= m_placement.cells.size()) return;
    m_context.search.select(rowOf(m_placement.cells[size_t(pressed)]), m_pressModifiers);
}

// Qt sends this event in place of the second press, so m_pressedCell stays -1 and the release that
// follows does not select again.
void CardGridView::mouseDoubleClicked(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const int at = cellIndexAt(point);
    if (at < 0) return;
    const CardGridCell& cell = m_placement.cells[size_t(at)];
    // A double click on a play button stays with the card's control.
    if (!layerTakes(cell, point)) return;
    m_context.search.open(rowOf(cell));
}

QMenu* CardGridView::contextMenuFor(const ResultRow& row)
{
    QMenu* menu = StudioResultContextMenu::build(row, m_context, this);
    if (m_menuExtender) {
        // The extender fills a scratch menu, which shows whether it added anything. Inserting
        // actions does not move their ownership, so the scratch menu is a child of the real one
        // and lives as long.
        auto* extra = new QMenu(menu);
        m_menuExtender(*extra, row);
        const QList<QAction*> added = extra->actions();
        if (!added.isEmpty()) {
            // Without shared items this is null: the added actions are then appended and no
            // separator is needed.
            QAction* firstShared = menu->actions().isEmpty() ? nullptr : menu->actions().front();
            menu->insertActions(firstShared, added);
            if (firstShared) menu->insertSeparator(firstShared);
        }
    }
    return menu;
}

void CardGridView::showContextMenu(const QPoint& point, const QPoint& global)
{
    const int at = cellIndexAt(point);
    QMenu* menu = at < 0 ? StudioCanvasContextMenu::build(m_context, this)
                         : contextMenuFor(rowOf(m_placement.cells[size_t(at)]));
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void CardGridView::scrubMoved(std::optional<QPoint> point)
{
    const int at = point ? cellIndexAt(*point) : -1;
    const ResultRow* row = at >= 0 ? &rowOf(m_placement.cells[size_t(at)]) : nullptr;
    const QPointF content = point ? QPointF(point->x(), point->y() + verticalScrollBar()->value()) : QPointF();
    // Stays empty for no point, no card or a card that is not a video. An empty rect contains no
    // point, so those cases all end the hover below.
    const QRectF picture = row && row->kind == FileKind::video ? scrubPicture(at) : QRectF();
    if (!picture.contains(content)) {
        if (m_hoverScrub->isHovering()) m_hoverScrub->endHover();
        return;
    }
    // Must run before m_scrubCellRect is replaced: it repaints the card scrubbed until now, which
    // would otherwise keep its old frame.
    if (m_hoverScrub->hoveredKey() != row->previewKey()) updateScrubbedCell();
    m_scrubCellRect = m_placement.cells[size_t(at)].rect;
    m_hoverScrub->hover(*row, HoverScrubPreview::fraction(content.x() - picture.left(), picture.width()));
}

// Asked before the grid handles a press. True means playback was started and the press is used up;
// in the other cases the press goes on as a normal one, also when the card already plays here.
bool CardGridView::pressScrubPlay(const QPoint& point)
{
    if (!m_hoverScrub->isHovering()) return false;
    const int at = cellIndexAt(point);
    if (at < 0) return false;
    const ResultRow row = rowOf(m_placement.cells[size_t(at)]);
    if (row.previewKey() != m_hoverScrub->hoveredKey() || HoverScrubPreview::playsHere(row, PreviewPlayback::shared()))
        return false;
    const QPointF content(point.x(), point.y() + verticalScrollBar()->value());
    if (!HoverScrubPreview::playButtonRect(scrubPicture(at)).contains(content)) return false;
    HoverScrubPreview::activate(row, PreviewPlayback::shared());
    return true;
}
