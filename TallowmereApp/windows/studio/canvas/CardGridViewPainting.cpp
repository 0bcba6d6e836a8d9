// The card grid view's painting: the visible cards and headers, and the
// frames of the video card scrubbed under the pointer.
#include "studio/canvas/CardGridView.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/PictureDrawing.h"
#include "components/VideoScrubView.h"
#include "playback/HoverScrubPreview.h"
#include "playback/InlineCardVideo.h"
#include "playback/PreviewPlayback.h"
#include "components/CardFrameMotion.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridCellRules.h"
#include "studio/results/GridCellPictures.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

void CardGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), Tokens::finderCanvas().current());
    // Painting runs in content coordinates. With the view scrolled by 300, a dirty rect from 0 to
    // 200 reaches the content from 300 to 500, and the painter is shifted up by 300 to match.
    const double offset = verticalScrollBar()->value();
    const QRectF reach = QRectF(event->rect()).translated(0, offset);
    painter.translate(0, -offset);

    const auto [headerFirst, headerLast] = m_placement.headersBetween(reach.top(), reach.bottom());
    for (size_t i = headerFirst; i < headerLast; ++i) paintHeader(painter, m_placement.headers[i]);

    const SearchModel& search = m_context.search;
    // Shield, settings and window state are read once, so the cards of one pass agree with each
    // other.
    const bool shield = PrivacyShieldStore::shared().isActive();
    const GridCellSettings settings = GridCellSettings::current();
    const bool active = isActiveWindow();
    const auto [first, last] = m_placement.cellsBetween(reach.top(), reach.bottom());
    m_paintedCells = 0;
    // A pass over the whole viewport tells which cards are on screen.
    const bool wholeView = event->rect().contains(viewport()->rect());
    // Shares its condition with endPass below, so the two stay paired. A partial repaint skips
    // both, since it may visit just some of the cards on screen.
    if (wholeView) m_frameMotion->beginPass();
    for (size_t i = first; i < last; ++i) {
        const CardGridCell& cell = m_placement.cells[i];
        // The index range comes from the vertical reach; this also drops cards beside the dirty
        // rect.
        if (!cell.rect.intersects(reach)) continue;
        const ResultRow& row = rowOf(cell);
        GridCellState state;
        state.selected = search.isSelected(row);
        state.hovered = m_hoveredID == row.id;
        state.windowActive = active;
        state.shieldActive = shield;
        if (settings.studio) {
            const CardFrameMotion::Frame frame = m_frameMotion->frame(
                row.id,
                {ComponentPainter::color(GridCellRules::itemFill(state.selected, state.hovered, active)),
                 ComponentPainter::color(GridCellRules::itemBorder(state.selected, state.hovered, active))},
                state.selected, state.hovered);
            state.frameFill = frame.fill;
            state.frameBorder = frame.border;
        }
        // >>> scrub
        if (row.kind == FileKind::video) state.liveFrame = m_inlineVideo->frameFor(row);
        // <<< scrub
        const bool weaker = size_t(cell.section) == m_sections.size();
        // Weaker cards carry the section index one past the last real section. Half way through
        // the fold they paint at 0.85 × 0.5 = 0.425; the opacity is set back after the scrub
        // overlay, so that fades too.
        if (weaker) painter.setOpacity(weakerOpacity * m_foldProgress);
        GridCell::paint(painter, cell.rect, row, state, settings, CardGridLayout::cardHeight(row, search.gridCardSize()),
                        *m_thumbnails);
        // >>> scrub
        if (row.kind == FileKind::video && m_hoverScrub->isHovering() && m_hoverScrub->hoveredKey() == row.previewKey())
            paintScrub(painter, int(i), state.selected);
        // <<< scrub
        if (weaker) painter.setOpacity(1);
        ++m_paintedCells;
    }
    if (wholeView) m_frameMotion->endPass();
    // New rows have painted: the pictures of the old ones go on the next turn.
    if (m_picturesToPrune) m_pruneTimer->start();
}

QString CardGridView::headerCountText(int count)
{
    // The count is widened because %lld takes a 64-bit integer.
    return StringTable::formatted(QStringLiteral("(%lld)"), {qint64(count)});
}

void CardGridView::paintHeader(QPainter& painter, const CardGridHeader& header)
{
    // "Title (count)": the title in 13 semibold secondary, the count in the
    // caption face with even digits, 6 apart, padded 2 aside and 4 on top.
    const CardGridSection& section = m_sections[size_t(header.section)];
    // The section index is used on m_sections unchecked, so a header must belong to a real
    // section, not to the weaker cards.
    const QFont title = AppTypography::system(13, QFont::DemiBold);
    const QFont count = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
    const QString titleText = StringTable::localized(section.title);
    const QRectF line = header.rect.adjusted(2, 4, -2, 0);
    // Measured on the localized text in the font it is drawn with, as the count is placed from it.
    // For a header at x 0 and a title 80 wide, the title starts at 2 and the count at 2 + 80 + 6 =
    // 88.
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(titleText);
    ComponentPainter::text(painter, line, titleText, title, ComponentPainter::color(SystemColors::secondary()),
                           Qt::AlignLeft | Qt::AlignVCenter);
    ComponentPainter::text(painter, line.adjusted(titleWidth + 6, 0, 0, 0), headerCountText(int(section.rows.size())),
                           count, ComponentPainter::color(Tokens::tokenTextSection()), Qt::AlignLeft | Qt::AlignVCenter);
}

// The picture's rect in content coordinates. Hover, the press on the play button and the overlay
// all take it from here, so what is drawn and what is hit stay in step. The index must be a valid
// cell.
QRectF CardGridView::scrubPicture(int index) const
{
    const CardGridCell& cell = m_placement.cells[size_t(index)];
    const ResultRow& row = rowOf(cell);
    const GridCellSettings settings = GridCellSettings::current();
    const double cardHeight = CardGridLayout::cardHeight(row, m_context.search.gridCardSize());
    const QRectF box = GridCell::thumbnailBox(cell.rect, row, cardHeight, settings);
    // The studio card fills its box; the other fits the frame inside it.
    if (settings.studio) return box;
    // A card that plays inline shows the player's picture in the frame's box.
    QImage frame = m_inlineVideo->frameFor(row);
    // The frames are tried in the order they cover each other on screen: inline player, scrubbed
    // frame, still. The key check keeps another card's scrubbed frame from shaping this one.
    if (frame.isNull() && m_hoverScrub->isHovering() && m_hoverScrub->hoveredKey() == row.previewKey())
        frame = m_hoverScrub->scrubbedImage();
    if (frame.isNull()) frame = m_thumbnails->still(row, cardHeight, devicePixelRatioF()).image;
    // Fits by the size in points, not pixels: a 640 × 360 image at pixel ratio 2 counts as 320 ×
    // 180. With no picture at all the whole box serves.
    return frame.isNull() ? box : VideoScrubView::fittedRect(box, frame.deviceIndependentSize());
}

void CardGridView::updateScrubbedCell()
{
    // Empty until a first card has been scrubbed.
    if (m_scrubCellRect.isEmpty()) return;
    // From content to viewport coordinates, rounded outward to whole pixels and widened by 4. A
    // card at (10.5, 500.5), 100 square, scrolled by 400, repaints from (6, 96) at 109 square.
    viewport()->update(m_scrubCellRect.translated(0, -verticalScrollBar()->value()).toAlignedRect().adjusted(-4, -4, 4, 4));
}

// Runs right after GridCell::paint for the same card, so the scrubbed frame covers the picture
// painted there.
void CardGridView::paintScrub(QPainter& painter, int index, bool selected)
{
    const CardGridCell& cell = m_placement.cells[size_t(index)];
    const ResultRow& row = rowOf(cell);
    const GridCellSettings settings = GridCellSettings::current();
    const QRectF box =
        GridCell::thumbnailBox(cell.rect, row, CardGridLayout::cardHeight(row, m_context.search.gridCardSize()), settings);
    const QImage& frame = m_hoverScrub->scrubbedImage();
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // An active shield alone does not blur; one of the two settings must be on as well.
    const bool blurred = shield.isActive() && (shield.blurThumbnails() || shield.hideVisualSearchPreviews());
    const bool playing = HoverScrubPreview::playsHere(row, PreviewPlayback::shared());
    // A card that blurs its picture keeps its blurred still under the pointer.
    if (!frame.isNull() && !blurred && !playing) {
        // Both branches match scrubPicture: the studio card fills the box, the other is given the
        // box and fits the frame inside it.
        if (settings.studio)
            PictureDrawing::drawRounded(painter, box, frame, 8, true);
        else
            VideoScrubView::paint(painter, box, row.url, frame, selected);
    }
    // Painted even when no frame was drawn above, because it is blurred, missing or playing. It
    // gets the same rect from which pressScrubPlay works out the play button.
    m_hoverScrub->paintOverlay(painter, scrubPicture(index), row, playing, false);
}
