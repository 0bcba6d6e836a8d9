// Layout, painting, scrolling and mouse of the panel's card grid.
#include "panel/HUDResultGridView.h"

#include "appcore/GuiThread.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/HUDCardCell.h"
#include "components/HUDImageThumbnail.h"
#include "components/PanelPainting.h"
#include "panel/PanelResultViewSetup.h"
#include "components/VideoScrubView.h"
// >>> scrub
#include "playback/HoverScrubPreview.h"
#include "playback/InlineCardVideo.h"
#include "playback/PreviewPlayback.h"
// <<< scrub
#include "panel/WeakerRow.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

// Lays the model's entries out as rectangles in content coordinates, and paints, hit-tests and
// scrolls from that one list. relayout rebuilds it after a model reset, a grid change or a resize;
// scrolling leaves it alone, so code that meets the viewport adds or subtracts verticalOffset.
// Pointer events enter through viewportEvent, which sets the hovered card and drives the video
// scrub. Thumbnails, scrub frames and inline playback report back by entry ID, and the card is
// looked up again before it is repainted.
HUDResultGridView::HUDResultGridView(PanelViewState& state, QWidget* parent)
    : QAbstractItemView(parent), m_state(state),
      m_model(new PanelEntryModel(state, PanelEntryModel::Source::grid, this)), m_fades(new CellFades(viewport())) {
    m_thumbnails = std::make_unique<ThumbnailSlots>(ThumbnailSlots::Style::card, [this](const QString& id) {
        const int at = m_model->indexOf(id);
        if (at >= 0)
            viewport()->update(visualRect(m_model->index(at)));
    });
    // >>> scrub
    m_scrub = new HoverScrubPreview(this);
    connect(m_scrub, &HoverScrubPreview::changed, this, [this] {
        const int at = m_model->indexOf(m_scrubbedID);
        if (at >= 0)
            viewport()->update(visualRect(m_model->index(at)));
    });
    // A card playing inline hides its scrub controls.
    PreviewPlayback& playback = PreviewPlayback::shared();
    connect(&playback, &PreviewPlayback::isPlayingChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&playback, &PreviewPlayback::currentRowChanged, viewport(), qOverload<>(&QWidget::update));
    m_inlineVideo = new InlineCardVideo(playback, this);
    connect(m_inlineVideo, &InlineCardVideo::changed, this, [this] {
        const int at = m_model->indexOf(m_inlineVideo->shownID());
        if (at >= 0)
            viewport()->update(visualRect(m_model->index(at)));
    });
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, &HUDResultGridView::refreshInlineVideo);
    connect(&playback, &PreviewPlayback::currentRowChanged, this, &HUDResultGridView::refreshInlineVideo);
    connect(&playback, &PreviewPlayback::playingKeyChanged, this, &HUDResultGridView::refreshInlineVideo);
    // <<< scrub
    m_gestures = std::make_unique<PanelGestures>(*m_model, this, [this](const QPoint& point) { return entryAt(point); });
    setModel(m_model);
    PanelResultViewSetup::setUpResultView(this, 24);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(StringTable::localized(QStringLiteral("Results")));
    // Rectangles are stored by entry position, so a reset makes them stale and they are rebuilt at
    // once.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        PanelResultViewSetup::keepLiveThumbnails(*m_thumbnails, *m_model);
        relayout();
    });
    connect(&state, &PanelViewState::gridChanged, this, &HUDResultGridView::relayout);
    connect(&state, &PanelViewState::selectionChanged, this, &HUDResultGridView::followSelection);
    PanelResultViewSetup::repaintOnShieldChanges(viewport(), state);
    // A card's tag dots come from the facts cache; a read landing repaints.
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, viewport(), qOverload<>(&QWidget::update));
    // The cards name sizes as the "Show size" setting says; it may change on
    // any thread, the cards repaint on this one.
    QPointer<QWidget> shownOn(viewport());
    m_subtitleObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::itemSubtitlePreferencesChanged, [shownOn](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post([shownOn] {
                // The guard is tested when the posted call runs on the GUI thread, since the
                // viewport may have been destroyed after the notification was sent.
                if (shownOn) shownOn->update();
            });
        });
    relayout();
}

HUDResultGridView::~HUDResultGridView() = default;

// Example with cards of 200: a viewport of 700 leaves 668, which holds 3 columns of 212 starting
// at 16. A viewport of 400 leaves 368 for one column; its width stops at 1.35 × 200 = 270, and the
// spare 98 is split so that it starts at 65.
HUDResultGridView::Columns HUDResultGridView::columns(double viewportWidth, double cardSize) {
    const double available = std::max(0.0, viewportWidth - 2 * inset);
    Columns result;
    // A row of n cards has only n - 1 gaps, so one extra spacing is added to make the division
    // exact. At least one column remains however narrow the view is.
    result.count = std::max(1, int(std::floor((available + spacing) / (cardSize + spacing))));
    const double share = (available - spacing * (result.count - 1)) / result.count;
    result.width = std::max(0.0, std::min(share, 1.35 * cardSize));
    const double used = result.count * result.width + spacing * (result.count - 1);
    result.left = inset + (available - used) / 2;
    return result;
}

// Places the entries in model order, with y as the top of the current row. A fold toggle takes a
// full-width row of its own and the cards after it start again at the first column.
void HUDResultGridView::relayout() {
    const double cardSize = m_state.gridCardSize();
    const Columns previous = m_columns;
    m_columns = columns(viewport()->width(), cardSize);
    const double cardHeight = HUDCardCell::cardHeight(cardSize, m_state.isCardlessGrid());
    m_rects.assign(size_t(m_model->count()), QRectF());
    double y = inset;
    int column = 0;
    // True while the current row holds cards but y has not yet moved past it. A full row moves y
    // at once and clears this, so a fold after it adds no second gap. With 3 columns and 4 cards
    // before the fold, the fourth card leaves the row open and the fold steps over it first.
    bool rowOpen = false;
    for (int i = 0; i < m_model->count(); ++i) {
        if (m_model->entry(i).kind == PanelEntryKind::weakerFold) {
            if (rowOpen)
                y += cardHeight + spacing;
            m_rects[size_t(i)] = QRectF(inset, y, std::max(0.0, viewport()->width() - 2 * inset), WeakerRow::gridToggleHeight);
            y += WeakerRow::gridToggleHeight + spacing;
            column = 0;
            rowOpen = false;
            continue;
        }
        m_rects[size_t(i)] = QRectF(m_columns.left + column * (m_columns.width + spacing), y, m_columns.width, cardHeight);
        rowOpen = true;
        if (++column == m_columns.count) {
            column = 0;
            y += cardHeight + spacing;
            rowOpen = false;
        }
    }
    if (rowOpen)
        y += cardHeight + spacing;
    // The last row's spacing becomes the bottom inset.
    m_contentHeight = m_model->count() == 0 ? 0 : y - spacing + inset;
    // The scroll range comes before the search for the inline video, because a shorter range can
    // pull the scroll position back and change which cards are on screen.
    updateGeometries();
    viewport()->update();
    refreshInlineVideo();
    // Sent last, so that a receiver asking for columns or rectangles finds the finished layout.
    if (previous.count != m_columns.count)
        Q_EMIT columnCountChanged(m_columns.count);
}

QRectF HUDResultGridView::entryRect(int entry) const {
    // A position outside the list gives an empty rectangle, which also covers an entry that has
    // not been laid out yet.
    return entry >= 0 && size_t(entry) < m_rects.size() ? m_rects[size_t(entry)] : QRectF();
}

int HUDResultGridView::verticalOffset() const { return verticalScrollBar()->value(); }

void HUDResultGridView::updateGeometries() {
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    // The content height is rounded up so that a fraction of a pixel at the bottom can still be
    // reached. Content shorter than the view gives the range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentHeight)) - page));
    QAbstractItemView::updateGeometries();
}

void HUDResultGridView::showEvent(QShowEvent* event) {
    QAbstractItemView::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Only the first showing fades in; hiding and showing the same grid again does not.
        PanelResultViewSetup::fadeInAfterSwitch(this, m_state, PanelResultViewSetup::ResultViewKind::grid);
    }
}

void HUDResultGridView::hideEvent(QHideEvent* event) {
    QAbstractItemView::hideEvent(event);
    refreshInlineVideo();
}

void HUDResultGridView::scrollContentsBy(int dx, int dy) {
    QAbstractItemView::scrollContentsBy(dx, dy);
    // The rectangles stay put, but other cards are now on screen, and the one showing the player
    // may have left or come in.
    refreshInlineVideo();
}

void HUDResultGridView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    relayout();
}

QRect HUDResultGridView::visualRect(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    // Rounds outward, so a repaint of this rectangle covers the fractional edges of the card.
    return entryRect(index.row()).translated(0, -verticalOffset()).toAlignedRect();
}

// Without a position hint it moves only if the card is partly outside the view. For a card from
// 500 to 680 in a view 400 high, position 0 becomes 688 - 400 = 288, position 600 becomes 492, and
// position 290 stays. The scroll bar clamps results outside its range.
void HUDResultGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const QRectF rect = entryRect(index.row());
    // The card with its share of the grid's spacing around it.
    const double top = rect.top() - spacing / 2;
    const double bottom = rect.bottom() + spacing / 2;
    QScrollBar* bar = verticalScrollBar();
    const double view = viewport()->height();
    int value = bar->value();
    if (hint == PositionAtTop)
        value = int(std::floor(rect.top() - inset));
    else if (hint == PositionAtBottom)
        value = int(std::ceil(bottom - view));
    else if (hint == PositionAtCenter)
        value = int(rect.center().y() - view / 2);
    else if (top < value)
        value = int(std::floor(top));
    else if (bottom > value + view)
        value = int(std::ceil(bottom - view));
    bar->setValue(value);
    viewport()->update();
}

void HUDResultGridView::followSelection() {
    const auto& selection = m_state.selection();
    if (!selection || selection->isEmpty())
        return;
    // The selected ID may be absent from the model, and the fold toggle is no card; in both cases
    // the view stays where it is.
    const int at = m_model->indexOf(*selection);
    if (at < 0 || m_model->entry(at).kind != PanelEntryKind::file)
        return;
    scrollTo(m_model->index(at), m_state.navigated() ? EnsureVisible : PositionAtTop);
}

// Binary search for where painting and hit testing begin, so entries scrolled off the top cost
// next to nothing. With bottoms 196, 196 and 392, a y of 200 gives 2; a y below all of them gives
// the number of entries, which ends the callers' loops at once.
size_t HUDResultGridView::firstEntryEndingBelow(double y) const {
    // Entries are laid out top to bottom, so their bottoms never decrease.
    return size_t(std::partition_point(m_rects.begin(), m_rects.end(),
                                       [y](const QRectF& rect) { return rect.bottom() < y; }) -
                  m_rects.begin());
}

QModelIndex HUDResultGridView::indexAt(const QPoint& point) const {
    const QPointF content(point.x(), point.y() + verticalOffset());
    // Cards of one row share their top, so several may have to be tried; the loop stops at the
    // first entry starting below the point. A point in the gaps between cards matches none.
    for (size_t i = firstEntryEndingBelow(content.y()); i < m_rects.size() && m_rects[i].top() <= content.y(); ++i)
        if (m_rects[i].contains(content))
            return m_model->index(int(i));
    return {};
}

// The hit test given to the gestures. It is stricter than indexAt, which takes the whole width of
// the fold's row: a press beside the capsule counts as a press on nothing.
int HUDResultGridView::entryAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return -1;
    const PanelEntry& item = m_model->entry(index.row());
    if (item.kind == PanelEntryKind::weakerFold) {
        // Only the capsule is the toggle's button.
        const QRectF button = WeakerRow::gridToggleButton(entryRect(index.row()),
                                                          qint64(m_state.results().weaker.size()), m_state.showWeaker());
        if (!button.contains(QPointF(point.x(), point.y() + verticalOffset())))
            return -1;
    }
    return index.row();
}

void HUDResultGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const double offset = verticalOffset();
    const QRectF visible = QRectF(event->rect()).translated(0, offset);
    painter.translate(0, -offset);
    // The exposed area is widened by 8 above and below, so an entry ending just outside it is
    // painted as well.
    paintEntries(painter, visible.adjusted(0, -8, 0, 8));
    painter.end();
    // After the frame is shown, once per turn of the event loop.
    if (!m_warmPending) {
        m_warmPending = true;
        // With the view as its context, the timer's call is dropped if the view is destroyed
        // first. The flag is cleared before the work, so a later paint can ask for another round.
        QTimer::singleShot(0, this, [this] {
            m_warmPending = false;
            warmNeighbours();
        });
    }
}

void HUDResultGridView::warmNeighbours() {
    if (!isVisible() || m_rects.empty())
        return;
    // One card row with its spacing, the height of each band painted ahead.
    const double step = HUDCardCell::cardHeight(m_state.gridCardSize(), m_state.isCardlessGrid()) + spacing;
    const double top = verticalOffset();
    const double bottom = top + viewport()->height();
    const double ratio = devicePixelRatioF();
    // Never smaller than one pixel each way, since an empty image cannot be painted on.
    const QSize pixels = (QSizeF(viewport()->width(), step) * ratio).toSize().expandedTo(QSize(1, 1));
    // The image is kept between rounds and made anew only when its pixel size or the screen's
    // scale changes.
    if (m_warmScratch.size() != pixels || m_warmScratch.devicePixelRatio() != ratio) {
        m_warmScratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_warmScratch.setDevicePixelRatio(ratio);
        m_warmScratch.fill(Qt::transparent);
    }
    // With the view from 600 to 1000 and a step of 200, the bands are 1000 to 1200 and 400 to 600.
    // A band wholly outside the content is skipped.
    for (const double bandTop : {bottom, top - step}) {
        if (bandTop + step < 0 || bandTop > m_contentHeight)
            continue;
        QPainter painter(&m_warmScratch);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the band's top to the image's origin, so paintEntries can work in content
        // coordinates as it does on screen.
        painter.translate(0, -bandTop);
        paintEntries(painter, QRectF(0, bandTop, viewport()->width(), step));
    }
}

// Serves both the visible paint and the off-screen one. The shield state, sizes and settings are
// read once before the loop, so the cards of one pass agree with each other.
void HUDResultGridView::paintEntries(QPainter& painter, const QRectF& reach) {
    const ShieldState shield = ShieldState::current(m_state.isPrivacyShieldActive());
    const double cardSize = m_state.gridCardSize();
    const double ratio = devicePixelRatioF();
    const QSizeF target = HUDCardCell::pictureTargetSize(cardSize);
    const double side = HUDImageThumbnail::requestedSide(target.width(), target.height());
    const bool showsSize = GeneralPreferences::showItemSize();
    for (size_t i = firstEntryEndingBelow(reach.top()); i < m_rects.size() && m_rects[i].top() <= reach.bottom(); ++i) {
        const QRectF& rect = m_rects[i];
        // The loop bounds only the vertical range; this drops the cards to the left or right of a
        // narrow exposed area.
        if (!rect.intersects(reach))
            continue;
        const PanelEntry& item = m_model->entry(int(i));
        if (item.kind == PanelEntryKind::weakerFold) {
            const bool pressed = m_gestures->pressedEntry() == int(i);
            WeakerRow::paintGridToggle(painter, rect.adjusted(0, 8, 0, -8), qint64(m_state.results().weaker.size()),
                                       m_state.showWeaker(), pressed, m_fades->chevron(m_state.showWeaker()));
            continue;
        }
        HUDCardLook look;
        look.selected = m_state.selection() == item.id;
        look.marked = m_state.markedIDs().contains(item.id);
        look.hovered = m_hoveredID == item.id;
        look.cardless = m_state.isCardlessGrid();
        look.opacity = item.weaker ? 0.85 : 1.0;
        look.shield = shield;
        look.showsSize = showsSize;
        look.selectedFade = m_fades->selection(item.id, look.selected);
        look.hoverFade = m_fades->hover(item.id, look.hovered);
        QImage picture;
        // A card drawn as a tile requests no thumbnail and is painted with an empty picture.
        if (!HUDCardCell::usesTile(item.row))
            picture = m_thumbnails->picture(item.id, ThumbnailRequest{item.row.url, side, ratio, false, std::nullopt});
        // >>> scrub
        const bool scrubbed = item.row.kind == FileKind::video && m_scrub->isHovering() && item.id == m_scrubbedID;
        if (scrubbed && !m_scrub->scrubbedImage().isNull())
            picture = m_scrub->scrubbedImage();  // the frame under the pointer, else the still
        // The choice of picture runs from weakest to strongest: the still, then the scrubbed
        // frame, then the live frame of a video playing inline. Keep this order, as each later one
        // overwrites the earlier.
        if (item.row.kind == FileKind::video) {
            look.liveFrame = m_inlineVideo->frameFor(item.row);
            if (!look.liveFrame.isNull()) picture = look.liveFrame;
        }
        HUDCardCell::paint(painter, rect, item.row, look, cardSize, picture);
        if (scrubbed) {
            const QRectF area = HUDCardCell::pictureArea(rect, cardSize, m_state.isCardlessGrid());
            const QRectF shown = picture.isNull() ? area : VideoScrubView::fittedRect(area, picture.deviceIndependentSize());
            // Keeps where the picture was really drawn, so that scrubPicture can test the pointer
            // against it. Content coordinates keep it valid after a scroll.
            m_scrubShownID = item.id;
            m_scrubShown = shown;
            m_scrub->paintOverlay(painter, shown, item.row,
                                  HoverScrubPreview::playsHere(item.row, PreviewPlayback::shared()), false);
        }
        // <<< scrub
    }
}

// >>> scrub
void HUDResultGridView::refreshInlineVideo() {
    // The pointer is null until the constructor has set it, and before that there is no player
    // card to look for.
    if (!m_inlineVideo)
        return;
    // Only the cards on screen are looked at: one that scrolled away, or a
    // hidden grid, lets the player's pictures go.
    const PreviewPlayback& playback = PreviewPlayback::shared();
    std::optional<ResultRow> shown;
    if (isVisible() && playback.isPlaying() && playback.currentRow()) {
        const double top = verticalOffset();
        const double bottom = top + viewport()->height();
        // Stops at the first match, so at most one card shows the player. With no match, or while
        // the grid is hidden or nothing plays, an empty value is passed on.
        for (size_t i = firstEntryEndingBelow(top); i < m_rects.size() && m_rects[i].top() <= bottom && !shown; ++i) {
            const PanelEntry& item = m_model->entry(int(i));
            if (item.kind != PanelEntryKind::weakerFold && InlineCardVideo::showsPlayer(item.row, playback))
                shown = item.row;
        }
    }
    // Read before show() replaces it; afterwards the card that lost the player could no longer be
    // found.
    const QString before = m_inlineVideo->shownID();
    m_inlineVideo->show(shown);
    // The card that showed the player shows its still again.
    if (before != m_inlineVideo->shownID())
        if (const int at = m_model->indexOf(before); at >= 0)
            viewport()->update(visualRect(m_model->index(at)));
}

// Uses the rectangle of the last paint if it belongs to this entry. Until the card has been
// painted with its scrub controls, the whole picture area stands in for it.
QRectF HUDResultGridView::scrubPicture(int entry) const {
    const QRectF area = HUDCardCell::pictureArea(entryRect(entry).translated(0, -verticalOffset()),
                                                 m_state.gridCardSize(), m_state.isCardlessGrid());
    if (m_model->entry(entry).id == m_scrubShownID)
        return m_scrubShown.translated(0, -verticalOffset());
    return area;
}

bool HUDResultGridView::pressesPlayButton(const QPoint& point) const {
    if (!m_scrub->isHovering() || m_scrubbedID.isEmpty())
        return false;
    const int entry = m_model->indexOf(m_scrubbedID);
    // The card may have left the model since the hover began. One already playing here shows no
    // play button, so a press on it goes on to the ordinary handling.
    if (entry < 0 || HoverScrubPreview::playsHere(m_model->entry(entry).row, PreviewPlayback::shared()))
        return false;
    return HoverScrubPreview::playButtonRect(scrubPicture(entry)).contains(point);
}

// An entry of -1, a card that is no video and a missing point all give an empty ID, which ends the
// current scrub. The same ID again just moves the scrub along.
void HUDResultGridView::scrubAt(int entry, std::optional<QPoint> point) {
    const ResultRow* row = entry >= 0 ? &m_model->entry(entry).row : nullptr;
    const bool video = row && row->kind == FileKind::video;
    const QString id = video && point ? m_model->entry(entry).id : QString();
    // The card being left is ended and repainted while its ID is still stored, because that ID is
    // how it is found.
    if (id != m_scrubbedID && !m_scrubbedID.isEmpty()) {
        m_scrub->endHover();
        const int before = m_model->indexOf(m_scrubbedID);
        if (before >= 0)
            viewport()->update(visualRect(m_model->index(before)));
    }
    // Stored before hover() is called, so that a change reported by the scrub repaints the new
    // card.
    m_scrubbedID = id;
    // A non-empty ID implies a video row, so the row pointer is not null here or below.
    m_scrubbedURL = id.isEmpty() ? QString() : row->url;
    if (id.isEmpty())
        return;
    const QRectF picture = scrubPicture(entry);
    // Only the picture itself scrubs; the card's texts below it do not.
    if (!picture.contains(*point)) {
        // The ID stays set while the pointer is over the texts, so moving back onto the picture
        // resumes on the same card.
        m_scrub->endHover();
        return;
    }
    // The position is measured from the picture's left edge: a picture 200 wide starting at 40
    // with the pointer at 90 passes 50 and 200.
    m_scrub->hover(*row, HoverScrubPreview::fraction(point->x() - picture.left(), picture.width()));
}
// <<< scrub

void HUDResultGridView::setHoveredID(const QString& id) {
    // Mouse moves within one card end here, without a repaint. A real change repaints the whole
    // viewport, which covers both the card left and the card entered.
    if (m_hoveredID == id)
        return;
    m_hoveredID = id;
    viewport()->update();
}

bool HUDResultGridView::viewportEvent(QEvent* event) {
    if (!m_gestures)  // events of the view's own construction
        return QAbstractItemView::viewportEvent(event);
    // >>> scrub
    // The play button of a scrubbed video plays it; the press and its
    // release go no further.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            pressesPlayButton(mouse->position().toPoint())) {
            m_playPressed = true;
            const int entry = m_model->indexOf(m_scrubbedID);
            HoverScrubPreview::activate(m_model->entry(entry).row, PreviewPlayback::shared());
            event->accept();
            return true;
        }
        // The release is swallowed wherever the pointer is by then, because the gestures never saw
        // the press that belongs to it.
        if (event->type() == QEvent::MouseButtonRelease && m_playPressed) {
            m_playPressed = false;
            event->accept();
            return true;
        }
    }
    // <<< scrub
    const bool taken = PanelResultViewSetup::routePointer(event, *m_gestures, [this](std::optional<QPoint> point) {
        // No point means no card under the pointer, which clears both the hover and the scrub. The
        // fold toggle is treated the same way, as only file entries can be hovered.
        const QModelIndex under = point ? indexAt(*point) : QModelIndex();
        const bool onCard = under.isValid() && m_model->entry(under.row()).kind == PanelEntryKind::file;
        setHoveredID(onCard ? m_model->entry(under.row()).id : QString());
        scrubAt(onCard ? under.row() : -1, point);
    });
    // A press or release changes the pressed look of the weaker toggle.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        viewport()->update();
    // The base class sees only events that the gestures did not take.
    return taken || QAbstractItemView::viewportEvent(event);
}
