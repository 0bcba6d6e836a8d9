// Layout, painting, scrolling, zoom and mouse of the canvas card grid.
#include "studio/canvas/CardGridView.h"

#include "studio/canvas/CardGridAccessible.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/RowFactsCache.h"
#include "components/SmoothFastScrubber.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/FileDragSource.h"
#include "panel/PanelPainting.h"
#include "components/PictureDrawing.h"
// >>> scrub
#include "panel/VideoScrubView.h"
#include "playback/HoverScrubPreview.h"
#include "playback/PreviewPlayback.h"
// <<< scrub
#include "studio/menus/StudioCanvasContextMenu.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridCellPictures.h"
#include "studio/results/GridDragHitFilter.h"
#include "studio/results/WeakerToggle.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/model/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QApplication>
#include <QGesture>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// How much one Ctrl+wheel notch (120 eighths of a degree) zooms.
constexpr double wheelStepPerNotch = 0.1;

} // namespace

CardGridView::CardGridView(StudioWindowContext& context, QWidget* parent)
    : QAbstractScrollArea(parent), m_context(context), m_scrubber(nullptr),
      m_scrollAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("cardGridView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAccessibleName(StringTable::localized(QStringLiteral("Files")));
    CardGridAccessible::install();
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    viewport()->grabGesture(Qt::PinchGesture);
    verticalScrollBar()->setSingleStep(40);
    PanelPainting::followAppearance(verticalScrollBar());

    m_thumbnails = std::make_unique<GridCellPictures>([this](const QString&) { viewport()->update(); });
    // >>> scrub
    m_hoverScrub = new HoverScrubPreview(this);
    connect(m_hoverScrub, &HoverScrubPreview::changed, this, &CardGridView::updateScrubbedCell);
    connect(&PreviewPlayback::shared(), &PreviewPlayback::isPlayingChanged, this, &CardGridView::updateScrubbedCell);
    // <<< scrub
    m_scrubber = new SmoothFastScrubber({}, [this](const QString& id) { scrollToRow(id, true); }, this);
    m_scrubber->hide();
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(int(std::lround(value.toDouble()))); });

    SearchModel& search = context.search;
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
            case SearchModel::Field::gridCardSize:
            case SearchModel::Field::gridCardStyle:
            case SearchModel::Field::filter:
            case SearchModel::Field::activeKind:
            case SearchModel::Field::navSection:
                relayout();
                break;
            case SearchModel::Field::selection:
                // A new selection is brought into view with the least scroll,
                // once the rows it belongs to are laid out: the model selects
                // in new results before the grid is handed them.
                if (!m_followSelection) {
                    m_followSelection = true;
                    QTimer::singleShot(0, this, [this] {
                        m_followSelection = false;
                        if (const std::optional<QString> id = m_context.search.selection(); id && isVisible())
                            scrollToRow(*id, false);
                    });
                }
                viewport()->update();
                break;
            case SearchModel::Field::selectedIDs:
                viewport()->update();
                break;
            case SearchModel::Field::scrollTargetID:
                serveScrollTarget();
                break;
            default:
                break;
        }
    });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, viewport(), qOverload<>(&QWidget::update));
    relayout();
}

CardGridView::~CardGridView() = default;

void CardGridView::setRows(std::vector<ResultRow> rows)
{
    // A scroll on its way was aimed at where a card sat among the old rows.
    m_scrollAnimation->stop();
    m_sections.clear();
    m_sections.push_back(CardGridSection{QString(), std::move(rows)});
    m_grouped = false;
    refreshScrubberRows();
    relayout();
}

void CardGridView::setSections(std::vector<CardGridSection> sections)
{
    m_scrollAnimation->stop();
    m_sections = std::move(sections);
    m_grouped = true;
    refreshScrubberRows();
    relayout();
}

void CardGridView::setFold(std::vector<ResultRow> weaker, bool expanded, std::function<void()> toggle)
{
    m_weaker = std::move(weaker);
    m_weakerShown = expanded && !m_weaker.empty();
    m_foldAction = std::move(toggle);
    if (m_weaker.empty()) {
        if (m_toggle) m_toggle->hide();
    } else if (!m_toggle) {
        m_toggle = new WeakerToggle(int(m_weaker.size()), expanded, [this] {
            if (m_foldAction) m_foldAction();
        }, viewport());
    } else {
        m_toggle->setState(int(m_weaker.size()), expanded);
    }
    relayout();
}

void CardGridView::setAlwaysReserveTrailing(bool always)
{
    if (always == m_alwaysReserve) return;
    m_alwaysReserve = always;
    relayout();
}

void CardGridView::setDragStarter(std::function<void(const QStringList& files)> starter)
{
    m_dragStarter = std::move(starter);
}

void CardGridView::placeFoldToggle()
{
    if (!m_toggle) return;
    if (!m_placement.fold) {
        m_toggle->hide();
        return;
    }
    const QRectF fold = m_placement.fold->translated(0, -verticalScrollBar()->value());
    m_toggle->setGeometry(fold.toAlignedRect());
    m_toggle->show();
}

void CardGridView::setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender)
{
    m_menuExtender = std::move(extender);
}

int CardGridView::rowCount() const
{
    int count = 0;
    for (const CardGridSection& section : m_sections) count += int(section.rows.size());
    return count;
}

void CardGridView::setScrollIdentity(const QString& identity)
{
    if (identity == m_identity) return;
    m_identity = identity;
    m_scrollAnimation->stop();
    verticalScrollBar()->setValue(0);
}

void CardGridView::refreshScrubberRows()
{
    // The pictures of cards no longer shown go. Only the painted cards have
    // pictures, so the rows are looked up among those few, not gathered
    // into a set of their own.
    if (!m_thumbnails->isEmpty()) {
        const QSet<QString> held = m_thumbnails->heldIDs();
        QSet<QString> live;
        for (const CardGridSection& section : m_sections)
            for (const ResultRow& row : section.rows)
                if (held.contains(row.id)) live.insert(row.id);
        m_thumbnails->keepOnly(live);
    }
    // The scrubber walks the rows in display order; a flat grid hands its own list.
    const bool scrubbed = rowCount() >= CardGridLayout::scrubberRows;
    // The scrubber keeps ids and times only: the rows are not copied for it.
    std::vector<const std::vector<ResultRow>*> lists;
    if (scrubbed)
        for (const CardGridSection& section : m_sections) lists.push_back(&section.rows);
    m_scrubber->setRows(lists);
    m_scrubber->setVisible(scrubbed);
    placeScrubber();
}

void CardGridView::relayout()
{
    const SearchModel& search = m_context.search;
    bool any = false;
    bool allAudio = true;
    for (const CardGridSection& section : m_sections)
        for (const ResultRow& row : section.rows) {
            any = true;
            allAudio = allAudio && row.kind == FileKind::audio;
        }
    m_audio = CardGridLayout::isAudioGrid(search.filter(), search.activeKind(), search.navSection(), any && allAudio);
    const GridCellSettings settings = GridCellSettings::read(m_context.defaults);
    const auto cellHeight = [settings](double cardHeight) { return GridCell::cellHeight(cardHeight, settings); };
    const int before = m_placement.columns.count;
    ++m_layoutPasses;
    m_placement = CardGridLayout::place(m_sections, m_grouped, viewport()->width(), search.gridCardSize(), m_audio,
                                        cellHeight, m_weaker, m_weakerShown, m_alwaysReserve);
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_placement.contentHeight)) - page));
    placeFoldToggle();
    viewport()->update();
    publishColumns();
    if (before != m_placement.columns.count) Q_EMIT columnCountChanged(m_placement.columns.count);
}

void CardGridView::publishColumns()
{
    // Only the grid on screen speaks for the window, and only a change is written.
    if (!isVisible()) return;
    SearchModel& search = m_context.search;
    if (search.columns() != m_placement.columns.count) search.setColumns(m_placement.columns.count);
}

void CardGridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
    serveScrollTarget();
}

void CardGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeScrubber();
    relayout();
}

void CardGridView::placeScrubber()
{
    const QRect area = viewport()->geometry();
    const int width = int(ScrubberGeometry::width);
    m_scrubber->setGeometry(area.right() + 1 - 2 - width, area.top() + 4, width, std::max(0, area.height() - 8));
    m_scrubber->raise();
}

void CardGridView::scrollContentsBy(int, int)
{
    placeFoldToggle();
    viewport()->update();
}

const ResultRow& CardGridView::rowOf(const CardGridCell& cell) const
{
    // The cells past the last section are the fold's weaker matches.
    if (size_t(cell.section) == m_sections.size()) return m_weaker[size_t(cell.row)];
    return m_sections[size_t(cell.section)].rows[size_t(cell.row)];
}

bool CardGridView::layerTakes(const CardGridCell& cell, const QPoint& point) const
{
    const ResultRow& row = rowOf(cell);
    const std::optional<GridDragHitTest> filter =
        GridDragHitFilter::forRow(row, CardGridLayout::cardHeight(row, m_context.search.gridCardSize()),
                                  GridCellSettings::read(m_context.defaults));
    if (!filter) return true;
    const QRectF rect = cell.rect.translated(0, -verticalScrollBar()->value());
    return (*filter)(QPointF(point) - rect.topLeft(), rect.size());
}

int CardGridView::cellIndexAt(const QPoint& point) const
{
    const QPointF content(point.x(), point.y() + verticalScrollBar()->value());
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

QRectF CardGridView::cellRectInViewport(int index) const
{
    return m_placement.cells[size_t(index)].rect.translated(0, -verticalScrollBar()->value());
}

bool CardGridView::isRowSelected(const ResultRow& row) const
{
    return m_context.search.isSelected(row);
}

void CardGridView::activateCell(int index, bool open)
{
    if (index < 0 || size_t(index) >= m_placement.cells.size()) return;
    const ResultRow row = rowOf(m_placement.cells[size_t(index)]);
    if (open)
        m_context.search.open(row);
    else
        m_context.search.select(row);
}

QRectF CardGridView::cardRect(const QString& id) const
{
    // The rows are searched, not the cards: a card's rect is computed only
    // for the one found.
    const auto rectOf = [&](int section, const std::vector<ResultRow>& rows) -> std::optional<QRectF> {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id != id) continue;
            const std::optional<size_t> index = m_placement.cells.indexOf(section, int(i));
            if (!index) return std::nullopt;
            return m_placement.cells[*index].rect.translated(0, -verticalScrollBar()->value());
        }
        return std::nullopt;
    };
    for (size_t s = 0; s < m_sections.size(); ++s)
        if (const std::optional<QRectF> rect = rectOf(int(s), m_sections[s].rows)) return *rect;
    if (m_weakerShown)
        if (const std::optional<QRectF> rect = rectOf(int(m_sections.size()), m_weaker)) return *rect;
    return {};
}

bool CardGridView::scrollToRow(const QString& id, bool toTop)
{
    const QRectF rect = cardRect(id).translated(0, verticalScrollBar()->value());
    if (rect.isNull()) return false;
    QScrollBar* bar = verticalScrollBar();
    const double view = viewport()->height();
    double target = bar->value();
    if (toTop)
        target = rect.top() - CardGridLayout::margin;
    else if (rect.top() < bar->value())
        target = rect.top() - CardGridLayout::spacing / 2;
    else if (rect.bottom() > bar->value() + view)
        target = rect.bottom() + CardGridLayout::spacing / 2 - view;
    target = std::clamp(target, double(bar->minimum()), double(bar->maximum()));
    m_scrollAnimation->stop();
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                     : StudioAnimation::spring(0.28, 0.86);
    if (motion.milliseconds() <= 0 || !isVisible()) {
        bar->setValue(int(std::lround(target)));
        return true;
    }
    m_scrollAnimation->setStartValue(double(bar->value()));
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->setDuration(motion.milliseconds());
    m_scrollAnimation->setEasingCurve(motion.curve);
    m_scrollAnimation->start();
    return true;
}

void CardGridView::serveScrollTarget()
{
    SearchModel& search = m_context.search;
    const std::optional<QString> target = search.scrollTargetID();
    if (!target || !isVisible()) return;
    scrollToRow(*target, false);
    search.setScrollTargetID(std::nullopt);
}

void CardGridView::zoomStep(double delta)
{
    SearchModel& search = m_context.search;
    if (!m_gestureBase) {
        m_gestureBase = search.gridCardSize();
        m_gestureScale = 1;
    }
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

void CardGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), Tokens::finderCanvas().current());
    const double offset = verticalScrollBar()->value();
    const QRectF reach = QRectF(event->rect()).translated(0, offset);
    painter.translate(0, -offset);

    const auto [headerFirst, headerLast] = m_placement.headersBetween(reach.top(), reach.bottom());
    for (size_t i = headerFirst; i < headerLast; ++i) paintHeader(painter, m_placement.headers[i]);

    const SearchModel& search = m_context.search;
    const bool shield = PrivacyShieldStore::shared().isActive();
    const GridCellSettings settings = GridCellSettings::read(m_context.defaults);
    const bool active = isActiveWindow();
    const auto [first, last] = m_placement.cellsBetween(reach.top(), reach.bottom());
    m_paintedCells = 0;
    for (size_t i = first; i < last; ++i) {
        const CardGridCell& cell = m_placement.cells[i];
        if (!cell.rect.intersects(reach)) continue;
        const ResultRow& row = rowOf(cell);
        GridCellState state;
        state.selected = search.isSelected(row);
        state.hovered = m_hoveredID == row.id;
        state.windowActive = active;
        state.shieldActive = shield;
        const bool weaker = size_t(cell.section) == m_sections.size();
        if (weaker) painter.setOpacity(weakerOpacity);
        GridCell::paint(painter, cell.rect, row, state, settings, CardGridLayout::cardHeight(row, search.gridCardSize()),
                        *m_thumbnails);
        // >>> scrub
        if (row.kind == FileKind::video && m_hoverScrub->isHovering() && m_hoverScrub->hoveredKey() == row.previewKey())
            paintScrub(painter, int(i), state.selected);
        // <<< scrub
        if (weaker) painter.setOpacity(1);
        ++m_paintedCells;
    }
}

QString CardGridView::headerCountText(int count)
{
    return StringTable::formatted(QStringLiteral("(%lld)"), {qint64(count)});
}

void CardGridView::paintHeader(QPainter& painter, const CardGridHeader& header)
{
    // "Title (count)": the title in 13 semibold secondary, the count in the
    // caption face with even digits, 6 apart, padded 2 aside and 4 on top.
    const CardGridSection& section = m_sections[size_t(header.section)];
    const QFont title = AppTypography::system(13, QFont::DemiBold);
    const QFont count = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
    const QString titleText = StringTable::localized(section.title);
    const QRectF line = header.rect.adjusted(2, 4, -2, 0);
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(titleText);
    ComponentPainter::text(painter, line, titleText, title, ComponentPainter::color(SystemColors::secondary()),
                           Qt::AlignLeft | Qt::AlignVCenter);
    ComponentPainter::text(painter, line.adjusted(titleWidth + 6, 0, 0, 0), headerCountText(int(section.rows.size())),
                           count, ComponentPainter::color(Tokens::tokenTextSection()), Qt::AlignLeft | Qt::AlignVCenter);
}

void CardGridView::setHoveredID(const QString& id)
{
    if (id == m_hoveredID) return;
    m_hoveredID = id;
    viewport()->update();
}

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
                const double notches = wheel->angleDelta().y() / 120.0;
                if (notches != 0) {
                    zoomStep(notches * wheelStepPerNotch);
                    endZoom();
                }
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
        m_pressedCell = -1;
        m_pressPoint.reset();
        if (GridCell::pressControl(row, QPointF(point) - rect.topLeft(), rect.size(),
                                   CardGridLayout::cardHeight(row, m_context.search.gridCardSize()),
                                   GridCellSettings::read(m_context.defaults)))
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
    if (m_pressedCell < 0 || !m_pressPoint) return;
    // A drag starts past 3 points from the press.
    const QPoint moved = point - *m_pressPoint;
    if (QPoint::dotProduct(moved, moved) <= 9) return;
    const ResultRow row = rowOf(m_placement.cells[size_t(m_pressedCell)]);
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
    m_pressedCell = -1;
    m_pressPoint.reset();
    if (event->button() != Qt::LeftButton || pressed < 0 || size_t(pressed) >= m_placement.cells.size()) return;
    m_context.search.select(rowOf(m_placement.cells[size_t(pressed)]), m_pressModifiers);
}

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
        auto* extra = new QMenu(menu);
        m_menuExtender(*extra, row);
        const QList<QAction*> added = extra->actions();
        if (!added.isEmpty()) {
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

// >>> scrub
QRectF CardGridView::scrubPicture(int index) const
{
    const CardGridCell& cell = m_placement.cells[size_t(index)];
    const ResultRow& row = rowOf(cell);
    const GridCellSettings settings = GridCellSettings::read(m_context.defaults);
    const double cardHeight = CardGridLayout::cardHeight(row, m_context.search.gridCardSize());
    const QRectF box = GridCell::thumbnailBox(cell.rect, row, cardHeight, settings);
    // The studio card fills its box; the other fits the frame inside it.
    if (settings.studio) return box;
    QImage frame = m_hoverScrub->isHovering() && m_hoverScrub->hoveredKey() == row.previewKey()
                       ? m_hoverScrub->scrubbedImage()
                       : QImage();
    if (frame.isNull()) frame = m_thumbnails->still(row, cardHeight, devicePixelRatioF()).image;
    return frame.isNull() ? box : VideoScrubView::fittedRect(box, frame.deviceIndependentSize());
}

void CardGridView::scrubMoved(std::optional<QPoint> point)
{
    const int at = point ? cellIndexAt(*point) : -1;
    const ResultRow* row = at >= 0 ? &rowOf(m_placement.cells[size_t(at)]) : nullptr;
    const QPointF content = point ? QPointF(point->x(), point->y() + verticalScrollBar()->value()) : QPointF();
    const QRectF picture = row && row->kind == FileKind::video ? scrubPicture(at) : QRectF();
    if (!picture.contains(content)) {
        if (m_hoverScrub->isHovering()) m_hoverScrub->endHover();
        return;
    }
    if (m_hoverScrub->hoveredKey() != row->previewKey()) updateScrubbedCell();
    m_scrubCellRect = m_placement.cells[size_t(at)].rect;
    m_hoverScrub->hover(*row, HoverScrubPreview::fraction(content.x() - picture.left(), picture.width()));
}

void CardGridView::updateScrubbedCell()
{
    if (m_scrubCellRect.isEmpty()) return;
    viewport()->update(m_scrubCellRect.translated(0, -verticalScrollBar()->value()).toAlignedRect().adjusted(-4, -4, 4, 4));
}

void CardGridView::paintScrub(QPainter& painter, int index, bool selected)
{
    const CardGridCell& cell = m_placement.cells[size_t(index)];
    const ResultRow& row = rowOf(cell);
    const GridCellSettings settings = GridCellSettings::read(m_context.defaults);
    const QRectF box =
        GridCell::thumbnailBox(cell.rect, row, CardGridLayout::cardHeight(row, m_context.search.gridCardSize()), settings);
    const QImage& frame = m_hoverScrub->scrubbedImage();
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const bool blurred = shield.isActive() && (shield.blurThumbnails() || shield.hideVisualSearchPreviews());
    const bool playing = HoverScrubPreview::playsHere(row, PreviewPlayback::shared());
    // A card that blurs its picture keeps its blurred still under the pointer.
    if (!frame.isNull() && !blurred && !playing) {
        if (settings.studio)
            PictureDrawing::drawRounded(painter, box, frame, 8, true);
        else
            VideoScrubView::paint(painter, box, row.url, frame, selected);
    }
    m_hoverScrub->paintOverlay(painter, scrubPicture(index), row, playing, false);
}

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
// <<< scrub
