// The painted list of a collection's entries.
#include "collections/CollectionItemList.h"

#include "collections/CollectionItemActions.h"
#include "collections/ItemAvailability.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVariantAnimation>
#include <cmath>
#include <utility>

using StringTable::localized;
using Control = CollectionItemRowView::Control;

// Paints a collection's rows straight onto the viewport and works out by arithmetic which row and
// control the mouse is on, with no widget per row. Painting, hit testing and tooltips share
// rowRect and the same missing and hovered state, so what is drawn and what reacts agree. A press
// is remembered until its release, which runs a control or starts a timer that selects the row; a
// double click stops that timer and opens the file. The work itself is left to the host's
// callbacks.
CollectionItemList::CollectionItemList(CollectionItemListHost host, ItemAvailability* availability, QWidget* parent)
    : QAbstractScrollArea(parent), m_host(std::move(host)),
      m_availability(availability ? availability : &ItemAvailability::shared()) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(int(CollectionItemRowView::height / 2));
    m_thumbnails = std::make_unique<ThumbnailSlots>(ThumbnailSlots::Style::list,
                                                    [this](const QString&) { viewport()->update(); });
    // Availability is asked again on each paint, so a repaint is enough to turn a row into a
    // missing one or back.
    connect(m_availability, &ItemAvailability::changed, viewport(), qOverload<>(&QWidget::update));
    m_pendingSelect = new QTimer(this);
    m_pendingSelect->setSingleShot(true);
    connect(m_pendingSelect, &QTimer::timeout, this, [this] {
        // The stored click is emptied before the callback runs, so a callback that changes the
        // list finds no old click waiting.
        const std::optional<CollectionItem> item = std::exchange(m_clicked, std::nullopt);
        if (item && m_host.select) m_host.select(*item);
    });
    // Entering or leaving a row eases its fill over 0.12 s (0.05 s when
    // motion is reduced); the hover buttons come and go at once.
    m_hoverFade = new QVariantAnimation(this);
    m_hoverFade->setStartValue(0.0);
    m_hoverFade->setEndValue(1.0);
    m_hoverFade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hoverAmount = value.toDouble();
        viewport()->update();
    });
}

CollectionItemList::~CollectionItemList() = default;

// Row numbers kept from the old list are dropped once they lie past the new end, and a press in
// progress is forgotten, since its number may now mean another item. A pending selection survives,
// as m_clicked holds a copy of the item and not its row.
void CollectionItemList::setItems(std::vector<CollectionItem> items) {
    m_items = std::move(items);
    if (m_hovered >= int(m_items.size())) m_hovered = -1;
    if (m_leaving >= int(m_items.size())) m_leaving = -1;
    m_pressedRow = -1;
    updateScrollRange();
    viewport()->update();
}

// The result is in viewport coordinates: scrolled down by 40, row 0 starts at padding − 40, which
// may be negative. The width never drops below 0, even in a viewport narrower than both paddings.
QRectF CollectionItemList::rowRect(int row) const {
    const double top = padding + row * (CollectionItemRowView::height + rowSpacing) - verticalScrollBar()->value();
    return QRectF(padding, top, std::max(0.0, viewport()->width() - 2 * padding), CollectionItemRowView::height);
}

int CollectionItemList::rowAt(const QPoint& point) const {
    const double y = point.y() + verticalScrollBar()->value() - padding;
    if (y < 0 || point.x() < padding || point.x() > viewport()->width() - padding) return -1;
    const int row = int(std::floor(y / (CollectionItemRowView::height + rowSpacing)));
    if (row >= int(m_items.size())) return -1;
    // Dividing by height plus spacing also assigns the gap below a row to that row, so the
    // rectangle has the last word and a point in the gap gives -1.
    return rowRect(row).contains(QPointF(point)) ? row : -1;
}

void CollectionItemList::setHoveredRow(int row) {
    if (m_hovered == row) return;
    // Only one row can fade out at a time. Moving on before a fade ends makes the row just left
    // the leaving one, and the row before it loses its fill at once.
    m_leaving = m_hovered;
    m_hovered = row;
    m_hoverFade->stop();
    m_hoverFade->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 120);
    m_hoverAmount = 0;
    m_hoverFade->start();
    viewport()->update();
}

bool CollectionItemList::isMissing(const CollectionItem& item) const {
    return !m_availability->isAvailable(item.filePath);
}

void CollectionItemList::updateScrollRange() {
    // Three rows take two paddings, three heights and two gaps. The empty list is handled apart
    // because size() is unsigned and size() - 1 would wrap to a huge number.
    const double content = 2 * padding + m_items.size() * CollectionItemRowView::height +
                           (m_items.empty() ? 0 : (m_items.size() - 1) * rowSpacing);
    verticalScrollBar()->setPageStep(viewport()->height());
    // Rounding up keeps the last fraction of a pixel reachable. Content shorter than the viewport
    // gives the range 0 to 0, so there is nothing to scroll.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewport()->height()));
}

void CollectionItemList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

CollectionItemRowView::State CollectionItemList::stateOf(int row) const {
    const CollectionItem& item = m_items[std::size_t(row)];
    CollectionItemRowView::State state;
    state.shownName = m_host.shownName ? m_host.shownName(item) : item.fileName;
    state.kindLabel = CollectionItemActions::kindLabel(item.kind);
    state.timeLabel = item.timeLabel();
    state.sizeText = CollectionItemActions::sizeText(item.cachedSize);
    state.missing = isMissing(item);
    state.hovered = row == m_hovered;
    // One animated value serves both rows: at 0.25 the entered row is filled to 0.25 and the row
    // being left to 0.75.
    if (state.hovered) state.hoverAmount = m_hoverAmount;
    else if (row == m_leaving) state.hoverAmount = 1 - m_hoverAmount;
    state.pressed = row == m_pressedRow ? m_pressedControl : Control::none;
    return state;
}

void CollectionItemList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (m_items.empty()) return;
    const double stride = CollectionItemRowView::height + rowSpacing;
    // Painting starts at the row under the top edge and stops below the bottom one, so the cost
    // follows the visible rows and not the list's length. While the scroll value is still within
    // the padding the quotient is negative, and the row stays 0.
    const int first = std::max(0, int((verticalScrollBar()->value() - padding) / stride));
    QSet<QString> live;
    for (int row = first; row < int(m_items.size()); ++row) {
        const QRectF rect = rowRect(row);
        if (rect.top() > viewport()->height()) break;
        const CollectionItem& item = m_items[std::size_t(row)];
        const CollectionItemRowView::State state = stateOf(row);
        QImage picture;
        // A missing file asks for no picture, and its id stays out of the live set.
        if (!state.missing) {
            const QString id = item.id.toString(QUuid::WithoutBraces);
            live.insert(id);
            ThumbnailRequest request;
            request.url = item.filePath;
            request.side = 36;
            request.scale = devicePixelRatioF();
            picture = m_thumbnails->picture(id, request);
        }
        CollectionItemRowView::paint(painter, rect, state, item.filePath, picture);
    }
    // The slots are told which ids this pass has drawn, so the set has to be complete before this
    // call.
    m_thumbnails->keepOnly(live);
}

void CollectionItemList::runControl(Control control, const CollectionItem& item) {
    const auto call = [&item](const std::function<void(const CollectionItem&)>& action) {
        if (action) action(item);
    };
    switch (control) {
    case Control::relink: call(m_host.relink); break;
    case Control::reveal: call(m_host.reveal); break;
    case Control::open: call(m_host.open); break;
    case Control::remove: call(m_host.remove); break;
    case Control::none: break;
    }
}

void CollectionItemList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A drag needs a press on the row's body, not on a control, and more than 3 pixels across and
    // down together: 2 and 2 start one, 2 and 1 do not.
    if (m_pressedRow >= 0 && m_pressedControl == Control::none && !m_dragStarted &&
        (point - m_pressPoint).manhattanLength() > 3 && m_pressedRow < int(m_items.size())) {
        // The file leaves as a file URL for the file manager or any other program.
        m_dragStarted = true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_items[std::size_t(m_pressedRow)].filePath)});
        drag->setMimeData(data);
        // Cleared before exec, which processes events until the drop. The list may change
        // meanwhile, and a release arriving afterwards finds no pressed row, so a drag never ends
        // as a click.
        m_pressedRow = -1;
        // Only copy and link are offered, so the drop target is not invited to move the file out
        // of its place.
        drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        return;
    }
    setHoveredRow(rowAt(point));
}

void CollectionItemList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    m_pressedRow = rowAt(point);
    m_pressPoint = point;
    m_dragStarted = false;
    m_pressedControl = Control::none;
    if (m_pressedRow >= 0) {
        const CollectionItem& item = m_items[std::size_t(m_pressedRow)];
        m_pressedControl = CollectionItemRowView::controlAt(rowRect(m_pressedRow), isMissing(item),
                                                            m_pressedRow == m_hovered, QPointF(point));
    }
    viewport()->update();
}

void CollectionItemList::mouseReleaseEvent(QMouseEvent* event) {
    // The press is copied and then cleared first, so each early return below leaves no row drawn
    // as pressed.
    const int row = m_pressedRow;
    const Control control = m_pressedControl;
    m_pressedRow = -1;
    m_pressedControl = Control::none;
    viewport()->update();
    if (event->button() != Qt::LeftButton || row < 0 || m_dragStarted || row >= int(m_items.size())) return;
    const QPoint point = event->position().toPoint();
    if (rowAt(point) != row) return;
    const CollectionItem item = m_items[std::size_t(row)];  // the action may replace the list
    if (control != Control::none) {
        // The release must hit the control that was pressed; sliding off it cancels the action,
        // and the return below keeps this from counting as a click on the row.
        if (CollectionItemRowView::controlAt(rowRect(row), isMissing(item), row == m_hovered, QPointF(point)) == control)
            runControl(control, item);
        return;
    }
    m_clicked = item;
    // Selecting waits for the double-click interval, so that a second click can still take over
    // and settle the order of select and open itself.
    m_pendingSelect->start(QApplication::doubleClickInterval());
}

// This handler records no press, so the release that follows a double click finds row -1 and
// starts no second selection.
void CollectionItemList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    const CollectionItem& item = m_items[std::size_t(row)];
    if (CollectionItemRowView::controlAt(rowRect(row), isMissing(item), row == m_hovered, event->position()) !=
        Control::none)
        return;
    // A copy, because the selection may replace m_items and leave the reference dangling before
    // the open runs.
    const CollectionItem copy = item;
    // The click's selection is made now, then the open; the selection may
    // take the drawer off screen, so the open is held first.
    const std::function<void(const CollectionItem&)> open = m_host.open;
    // True only while the first click's selection is still waiting and belongs to this item. If
    // the timer has already fired, the selection was made then and is not repeated.
    const bool selects = m_pendingSelect->isActive() && m_clicked && m_clicked->id == copy.id;
    m_pendingSelect->stop();
    m_clicked.reset();
    if (selects && m_host.select) m_host.select(copy);
    if (open) open(copy);
}

void CollectionItemList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QAbstractScrollArea::leaveEvent(event);
}

bool CollectionItemList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0) {
            // The hover state goes into the hit test, as it does for clicks, so a tip matches the
            // control that a press at this point would find.
            const Control control = CollectionItemRowView::controlAt(
                rowRect(row), isMissing(m_items[std::size_t(row)]), row == m_hovered, QPointF(help->pos()));
            const QString tip = CollectionItemRowView::tooltip(control);
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    // The viewport and the surrounding area each have their own leave event; whichever comes
    // second changes nothing, as setHoveredRow returns early for the same row.
    if (event->type() == QEvent::Leave) setHoveredRow(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

// The entries hold copies of the item, so the menu stays correct if the list is replaced while it
// is open. The caller decides how long the menu lives.
QMenu* CollectionItemList::makeMenu(const CollectionItem& item, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto add = [&](const QString& title, const std::function<void(const CollectionItem&)>& action) {
        QAction* entry = menu->addAction(localized(title));
        QObject::connect(entry, &QAction::triggered, menu, [action, item] { if (action) action(item); });
        return entry;
    };
    add(QStringLiteral("Open File (↩)"), m_host.open);
    add(QStringLiteral("Reveal in Finder (⌘↩)"), m_host.reveal);
    menu->addSeparator();
    add(QStringLiteral("Find Similar"), m_host.findSimilar);
    menu->addSeparator();
    add(QStringLiteral("Copy File Path"), m_host.copyPath);
    menu->addSeparator();
    // The targets are fetched when the menu is built, and the submenu is left out when there are
    // none.
    const std::vector<ProjectCollection> others = m_host.otherCollections ? m_host.otherCollections()
                                                                          : std::vector<ProjectCollection>{};
    if (!others.empty()) {
        QMenu* move = menu->addMenu(localized(QStringLiteral("Move to Collection")));
        for (const ProjectCollection& other : others) {
            QAction* entry = move->addAction(other.name);
            const QUuid target = other.id;
            // Unlike the other entries, this one reads the host's callback when it is triggered,
            // so the list must outlive the menu.
            QObject::connect(entry, &QAction::triggered, menu, [this, item, target] {
                if (m_host.move) m_host.move(item, target);
            });
        }
        menu->addSeparator();
    }
    if (isMissing(item)) {
        add(QStringLiteral("Relink Missing File…"), m_host.relink);
        menu->addSeparator();
    }
    QAction* remove = add(QStringLiteral("Remove from Collection"), m_host.remove);
    remove->setProperty("destructive", true);
    return menu;
}

void CollectionItemList::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(viewport()->mapFrom(this, event->pos()));
    if (row < 0) return;
    QMenu* menu = makeMenu(m_items[std::size_t(row)], this);
    // popup returns while the menu is still open, so the menu cannot be a local object. It deletes
    // itself on closing; otherwise each right click would leave one behind as a child of the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
