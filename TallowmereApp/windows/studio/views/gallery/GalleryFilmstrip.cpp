// GalleryFilmstrip: the gallery's lazy strip of thumbnails.
#include "studio/views/gallery/GalleryFilmstrip.h"

#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/FileDragSource.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/views/gallery/GalleryFilmstripModel.h"
#include "studio/views/gallery/GalleryRules.h"
#include "studio/views/gallery/GalleryThumbnailDelegate.h"
#include "studio/views/gallery/GalleryThumbnails.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace {

// The list view puts its spacing on both sides of every cell: half the gap
// between two cells. The strip's 12-point ends and 10-point top and bottom
// are that half gap and these margins.
constexpr int halfGap = GalleryFilmstrip::cellSpacing / 2;
constexpr int endMargin = 12 - halfGap;
constexpr int edgeMargin = 10 - halfGap;

} // namespace

GalleryFilmstrip::GalleryFilmstrip(StudioWindowContext& context, QWidget* parent)
    : QListView(parent), m_context(context), m_model(new GalleryFilmstripModel(this)),
      m_glide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("galleryFilmstrip"));
    m_thumbnails = std::make_unique<GalleryThumbnails>(GalleryThumbnails::sharedSource(), [this](const QString& id) {
        const int at = m_model->indexOf(id);
        if (at >= 0) update(m_model->index(at));
    });
    setModel(m_model);
    setItemDelegate(new GalleryThumbnailDelegate(*m_thumbnails, this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setSpacing(halfGap);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(false);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(endMargin, edgeMargin, endMargin, edgeMargin);
    setFixedHeight(stripHeight);
    // The window's keys move the selection; the strip only follows it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setAccessibleName(StringTable::localized(QStringLiteral("Gallery thumbnails")));
    m_dragStarter = [this](const QStringList& files) { FileDragSource::start(this, files); };
    connect(m_glide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { horizontalScrollBar()->setValue(value.toInt()); });
}

GalleryFilmstrip::~GalleryFilmstrip() = default;

void GalleryFilmstrip::setDragStarter(std::function<void(const QStringList&)> starter)
{
    m_dragStarter = std::move(starter);
}

void GalleryFilmstrip::setRows(std::vector<ResultRow> rows, std::optional<QString> currentID,
                               QSet<QString> selectedIDs, const ShieldState& shield)
{
    m_model->setRows(std::move(rows), currentID, std::move(selectedIDs), shield);
    executeDelayedItemsLayout();
    mirrorSelection();
    if (!m_built) {
        // The first build: the stage's cell is centred as the strip shows.
        m_built = true;
        m_centredID = currentID;
        if (isVisible()) centreWhenPlaced();
    } else if (currentID != m_centredID) {
        m_centredID = currentID;
        // A strip emptied or without a stage row stays where it is.
        if (currentID) centre(*currentID, true);
    }
    keepPicturesInView();
    Q_EMIT cellsMoved();
}

void GalleryFilmstrip::mirrorSelection()
{
    // Assistive technology reads a cell's selected state from the view's
    // selection: it follows the highlight, never the other way round.
    QItemSelection selection;
    const int count = m_model->rowCount();
    const QSet<QString> ids = m_context.search.selectedIDs();
    auto add = [&](int at) {
        if (at >= 0 && at < count && m_model->isHighlighted(at)) selection.select(m_model->index(at), m_model->index(at));
    };
    if (ids.size() >= 2)
        for (const QString& id : ids) add(m_model->indexOf(id));
    else if (m_model->currentID())
        add(m_model->indexOf(*m_model->currentID()));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::vector<int> GalleryFilmstrip::visibleIndexes() const
{
    std::vector<int> shown;
    const int count = m_model->rowCount();
    if (count == 0) return shown;
    // Cells are equal and evenly spaced: the first cell's place gives all.
    const int left = visualRect(m_model->index(0)).left();
    const int pitch = GalleryThumbnailDelegate::cellSide + cellSpacing;
    const int width = viewport()->width();
    const int first = std::max(0, int(std::ceil(double(-left - GalleryThumbnailDelegate::cellSide + 1) / pitch)));
    const int last = std::min(count - 1, int(std::floor(double(width - 1 - left) / pitch)));
    for (int i = first; i <= last; ++i) shown.push_back(i);
    return shown;
}

int GalleryFilmstrip::scrollTarget() const
{
    if (m_glide->state() == QAbstractAnimation::Running) return m_glide->endValue().toInt();
    return horizontalScrollBar()->value();
}

void GalleryFilmstrip::centre(const QString& id, bool animated)
{
    const int at = m_model->indexOf(id);
    if (at < 0) return;
    executeDelayedItemsLayout();
    ++m_scrollRequests;
    QScrollBar* bar = horizontalScrollBar();
    const QRect cell = visualRect(m_model->index(at));
    const int target = GalleryRules::centredScroll(bar->value() + cell.center().x(), viewport()->width(), bar->maximum());
    m_glide->stop();
    if (!animated || target == bar->value()) {
        bar->setValue(target);
        return;
    }
    const bool reduceMotion = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion =
        reduceMotion ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.28, 0.86);
    m_glide->setDuration(std::max(1, motion.milliseconds()));
    m_glide->setEasingCurve(motion.curve);
    m_glide->setStartValue(bar->value());
    m_glide->setEndValue(target);
    m_glide->start();
}

void GalleryFilmstrip::keepPicturesInView()
{
    QSet<QString> ids;
    for (int at : visibleIndexes()) ids.insert(m_model->rowAt(at).id);
    m_thumbnails->keepOnly(ids);
}

std::optional<ResultRow> GalleryFilmstrip::rowAtPoint(const QPoint& point) const
{
    const QModelIndex at = indexAt(point);
    if (!at.isValid()) return std::nullopt;
    return m_model->rowAt(at.row());
}

void GalleryFilmstrip::act(const FileDragGesture::Answer& answer, const ResultRow& row)
{
    SearchModel& search = m_context.search;
    switch (answer.reaction) {
    case FileDragGesture::Reaction::none: break;
    case FileDragGesture::Reaction::click: search.select(row, answer.modifiers); break;
    case FileDragGesture::Reaction::open: search.open(row); break;
    case FileDragGesture::Reaction::drag:
        if (m_dragStarter) m_dragStarter(answer.files);
        break;
    }
}

void GalleryFilmstrip::mousePressEvent(QMouseEvent* event)
{
    m_pressedRow.reset();
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint point = event->position().toPoint();
    m_pressedRow = rowAtPoint(point);
    if (!m_pressedRow) return;
    m_gesture.setFiles(m_pressedRow->url, m_context.search.selectedURLs());
    const ResultRow row = *m_pressedRow;
    act(m_gesture.press(point, 1, event->modifiers()), row);
}

void GalleryFilmstrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const std::optional<ResultRow> row = rowAtPoint(event->position().toPoint());
    if (!row) return;
    act(m_gesture.press(event->position().toPoint(), 2, event->modifiers()), *row);
}

void GalleryFilmstrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedRow || !(event->buttons() & Qt::LeftButton)) return;
    const ResultRow row = *m_pressedRow;
    const FileDragGesture::Answer answer = m_gesture.move(event->position().toPoint());
    if (answer.reaction == FileDragGesture::Reaction::drag) m_pressedRow.reset();
    act(answer, row);
}

void GalleryFilmstrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedRow) return;
    const ResultRow row = *m_pressedRow;
    m_pressedRow.reset();
    act(m_gesture.release(event->modifiers()), row);
}

void GalleryFilmstrip::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<ResultRow> row = rowAtPoint(event->pos());
    if (!row) return;
    QMenu* menu = StudioResultContextMenu::build(*row, m_context, this);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void GalleryFilmstrip::wheelEvent(QWheelEvent* event)
{
    // One line of cells: a vertical wheel or swipe moves it sideways too.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = 0;
    if (!pixels.isNull())
        delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 120 *
                (GalleryThumbnailDelegate::cellSide + cellSpacing);
    if (delta == 0) return QListView::wheelEvent(event);
    m_glide->stop();
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - delta);
    event->accept();
}

void GalleryFilmstrip::keyPressEvent(QKeyEvent* event)
{
    // Keys belong to the window: the strip moves only with the model.
    event->ignore();
}

void GalleryFilmstrip::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    keepPicturesInView();
    Q_EMIT cellsMoved();
}

void GalleryFilmstrip::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    keepPicturesInView();
    Q_EMIT cellsMoved();
}

void GalleryFilmstrip::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // Each time the strip comes on screen it starts at the stage's cell.
    if (m_built) centreWhenPlaced();
}

void GalleryFilmstrip::centreWhenPlaced()
{
    if (!m_centredID || m_pendingCentre) return;
    m_pendingCentre = true;
    // Centred once the strip has its width: after this turn's layout.
    QTimer::singleShot(0, this, [this] {
        m_pendingCentre = false;
        if (isVisible() && m_centredID) centre(*m_centredID, false);
    });
}
