// Painting and geometry of a result card.
#include "components/HUDCardCell.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/HUDImageThumbnail.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "components/VideoScrubView.h"
#include "tags/FinderTag.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>

using namespace ComponentPainter;

namespace HUDCardCell {

namespace {
// Measures and paints one result card. The public entry gathers the title, detail and tag texts
// once, then either paints directly while a fade runs or goes through a cached layer at rest; both
// ways run the same painting routine. That routine lays down the surface, the picture area or
// tile, the mark and then the text lines. The geometry helpers serve both the card's height and
// its painting, so a changed inset, gap or font moves both together.
QFont titleFont() { return AppTypography::system(12, QFont::Medium); }
QFont detailFont() { return AppTypography::system(11); }
QFont sizeFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }
QFont separatorFont() { return AppTypography::system(10); }
double inset(bool cardless) { return cardless ? 4 : 8; }
double spacing(bool cardless) { return cardless ? 5 : 7; }
// Title line, a gap of 4, detail line and 2 below. paintMetadata places its lines with the same 4
// and 2, so change them together.
double metadataHeight() {
    return QFontMetricsF(titleFont()).height() + 4 + QFontMetricsF(detailFont()).height() + 2;
}
} // namespace

// A card size of 240 gives 148.8; sizes below about 145 stay at 90 and those above about 387 at
// 240.
double heroHeight(double cardSize) { return std::clamp(cardSize * 0.62, 90.0, 240.0); }

// At a card size of 240, 0.6 × 148.8 is 89.28, so the limit of 76 applies; at the smallest hero
// height, 90, the side is 54.
double iconSide(double cardSize) { return std::min(0.6 * heroHeight(cardSize), 76.0); }

QSizeF pictureTargetSize(double cardSize) { return {2 * cardSize, 2 * heroHeight(cardSize)}; }

// Adds up the pieces paintCard stacks: inset, hero, spacing, text, inset. A rect of another height
// changes only the room for the text, as the hero's height comes from cardSize.
double cardHeight(double cardSize, bool cardless) {
    return 2 * inset(cardless) + heroHeight(cardSize) + spacing(cardless) + metadataHeight();
}

bool usesTile(const ResultRow& row) { return row.isApplication() || row.isFolder || row.kind == FileKind::code; }

std::optional<Badge> tileBadge(const ResultRow& row) {
    // The place comes first, so an application that has one shows it instead of "App".
    if (const auto place = row.place())
        return Badge{*place, true};
    if (row.isApplication())
        return Badge{StringTable::localized(QStringLiteral("App")), false};
    if (row.kind == FileKind::video && row.info.contains(QStringLiteral("duration")))
        return Badge{row.info.value(QStringLiteral("duration")), true};
    return std::nullopt;
}

CardSurface surface(bool selected, bool hovered, bool cardless) {
    // Selection is tested before hover, so a card that is both gets the selected fill and the 1.25
    // border.
    if (selected)
        return {CardSurface::Fill::selected, 1.25};
    if (hovered)
        return {CardSurface::Fill::hover, 0.5};
    if (cardless)
        return {CardSurface::Fill::clear, 0.5};
    return {CardSurface::Fill::tile, 0.5};
}

QRectF pictureArea(const QRectF& rect, double cardSize, bool cardless) {
    // The width follows the rect but the height follows cardSize, so stretching a card sideways to
    // fill a column leaves the hero's height alone.
    const double in = inset(cardless);
    return QRectF(rect.left() + in, rect.top() + in, rect.width() - 2 * in, heroHeight(cardSize));
}

namespace {

void paintSurface(QPainter& painter, const QRectF& rect, const HUDCardLook& look) {
    // The table's states as layers weighted by the fades: selected over
    // hovered over the resting look (clear when cardless, else the tile).
    const auto weights = PanelPainting::lookWeights(look.selected, look.selectedFade, look.hovered, look.hoverFade);
    // A cardless card has no resting look, so with neither hover nor selection weight nothing is
    // painted here.
    if (weights.resting > 0 && !look.cardless)
        PictureDrawing::roundedBox(painter, rect, 12, color(Tokens::hudTileSurface(), weights.resting),
                                  color(Tokens::hudTileBorder(), weights.resting), 0.5);
    if (weights.hovered > 0)
        PictureDrawing::roundedBox(painter, rect, 12, color(SystemColors::primary(), 0.05 * weights.hovered),
                                  color(SystemColors::primary(), 0.08 * weights.hovered), 0.5);
    if (weights.selected > 0)
        PictureDrawing::roundedBox(painter, rect, 12, color(Tokens::hudCardSelectedFill(), weights.selected),
                                  color(Tokens::hudCardSelectedBorder(), weights.selected), 1.25);
}

void paintHero(QPainter& painter, const QRectF& hero, const ResultRow& row, const HUDCardLook& look, double cardSize,
               const QImage& picture) {
    // Decided once for the whole hero from the shield, hover and selection; each branch below
    // turns it into its own radius.
    const bool blur = PanelRowRules::shouldBlurThumbnail(row, look.shield, look.hovered, look.selected);
    if (row.isApplication() || row.isFolder) {
        PictureDrawing::roundedBox(painter, hero, 12, color(SystemColors::primary(), 0.02), Qt::transparent, 0);
        const double side = iconSide(cardSize);
        const QRectF icon(hero.center().x() - side / 2, hero.center().y() - side / 2, side, side);
        // The icon of a folder that is not an application gets radius 0 whatever the blur rule
        // answered.
        PictureDrawing::blurred(
            painter, icon, row.isApplication() && blur ? 8 : 0,
            [&](QPainter& p, const QRectF& r) { PictureDrawing::drawFileIcon(p, r, row.url, row.isFolder); },
            QStringLiteral("appicon:") + row.url);
        return;
    }
    if (row.kind == FileKind::code) {
        PictureDrawing::roundedBox(painter, hero, 12, color(SystemColors::primary(), 0.02), Qt::transparent, 0);
        const QFont font = AppTypography::system(10, QFont::Bold, AppTypography::Design::monospaced);
        const double textHeight = QFontMetricsF(font).height();
        // Centres icon, gap and suffix as one block: with a text height of 12 the block is 56 high
        // and starts 28 above the centre. The suffix then starts 44 below the top, past the 40 of
        // the icon and the gap of 4.
        const double top = hero.center().y() - (40 + 4 + textHeight) / 2;
        PictureDrawing::drawFileIcon(painter, QRectF(hero.center().x() - 20, top, 40, 40), row.url, false);
        text(painter, QRectF(hero.left(), top + 44, hero.width(), textHeight), QFileInfo(row.url).suffix().toUpper(),
             font, color(SystemColors::secondary()), Qt::AlignCenter);
        return;
    }
    // Videos show their scrub frame (or their still) fitted inside the area;
    // the image kinds their thumbnail with the place badge.
    if (row.kind == FileKind::video && !look.liveFrame.isNull()) {
        // A new frame comes many times a second: nothing to cache.
        PictureDrawing::blurred(painter, hero, blur ? 8 : 0, [&](QPainter& p, const QRectF& r) {
            VideoScrubView::paintPlaying(p, r, look.liveFrame, look.selected, true);
        });
        return;
    }
    if (row.kind == FileKind::video) {
        // The key names what the closure draws from: file, picture and selection. A null QImage
        // has cache key 0, so the empty state and a loaded still get different keys.
        PictureDrawing::blurred(
            painter, hero, blur ? 8 : 0,
            [&](QPainter& p, const QRectF& r) { VideoScrubView::paint(p, r, row.url, picture, look.selected); },
            QStringLiteral("video:") + row.url + u':' + QString::number(picture.cacheKey()) + u':' +
                QString::number(int(look.selected)));
        return;
    }
    // Here the place badge is drawn with the picture; tiles get theirs from paintTile instead.
    HUDImageThumbnail::paint(painter, hero, row.url, picture, blur, look.selected, row.place());
}

void paintTile(QPainter& painter, const QRectF& area, const ResultRow& row, const HUDCardLook& look, double cardSize,
               const QImage& picture) {
    if (look.selected)
        PictureDrawing::roundedShadow(painter, area, 12, QColor(0, 0, 0, int(255 * 0.16)), 5, QPointF(0, 2));
    else
        PictureDrawing::roundedShadow(painter, area, 12, QColor(0, 0, 0, int(255 * 0.07)), 2.5, QPointF(0, 1));
    // The hero's contents stay clear of the tile's rounded corners, so the
    // tile needs no clip.
    PictureDrawing::roundedBox(painter, area, 12, color(Tokens::hudTileSurface()), Qt::transparent, 0);
    // The order matters: the hero goes over the opaque tile fill, the border after the hero so
    // that the contents cannot cover it, and the badge last, on top of both.
    paintHero(painter, area, row, look, cardSize, picture);
    PictureDrawing::roundedBox(painter, area, 12, Qt::transparent,
                              color(look.selected ? Tokens::hudCardSelectedBorder() : Tokens::hudTileBorder()),
                              look.selected ? 1.5 : 0.5);
    if (const auto badge = tileBadge(row))
        HUDImageThumbnail::glassBadgePill(painter, QPointF(area.right() - 6, area.top() + 6), badge->text,
                                          badge->monospaced);
}

using Lines = PanelPainting::CellContent;

// detailRuns measures with this gap and paintMetadata advances by it; if the two differed, runs
// that were found to fit could overrun the line.
constexpr double runGap = 4;

// Used for measuring in detailRuns and for drawing in paintMetadata, so a run takes up the width
// it was admitted with.
QFont runFont(HUDCardCell::DetailRun::Part part) {
    using Part = HUDCardCell::DetailRun::Part;
    switch (part) {
    case Part::separator: return separatorFont();
    case Part::size: return sizeFont();
    default: return detailFont();
    }
}

void paintMetadata(QPainter& painter, const QRectF& rect, const Lines& lines) {
    // The 2 taken off the bottom is the one metadataHeight adds.
    const QRectF box = rect.adjusted(4, 0, -4, -2);
    const double titleHeight = QFontMetricsF(titleFont()).height();
    const double detailHeight = QFontMetricsF(detailFont()).height();
    double x = box.left();
    const double titleY = box.top() + titleHeight / 2;
    // Tag dots push the title to the right, and the title is then fitted to what is left of the
    // line; the detail line starts again at the left edge.
    if (!lines.tags.isEmpty())
        x += PanelPainting::tagDots(painter, QPointF(x, titleY), lines.tags, 6, 3) + 4;
    PanelPainting::textRun(painter, x, box.right(), titleY,
                           PanelPainting::cardTitle(lines.title, lines.wholeTitle, titleFont(), box.right() - x),
                           titleFont(), color(SystemColors::primary()), Qt::ElideMiddle);

    const double detailY = box.top() + titleHeight + 4 + detailHeight / 2;
    const QColor secondary = color(SystemColors::secondary());
    const QColor separator = color(Tokens::tokenTextSection());
    x = box.left();
    for (const HUDCardCell::DetailRun& run : HUDCardCell::detailRuns(lines.detail, box.width())) {
        using Part = HUDCardCell::DetailRun::Part;
        const QFont font = runFont(run.part);
        // Only these two may arrive wider than their room. The others were admitted whole, so they
        // are drawn without an ellipsis.
        const bool cut = run.part == Part::excerpt || run.part == Part::kind;
        x += PanelPainting::textRun(painter, x, box.right(), detailY, run.text, font,
                                    run.part == Part::separator ? separator : secondary,
                                    cut ? Qt::ElideRight : Qt::ElideNone) + runGap;
    }
}

void paintCard(QPainter& painter, const QRectF& rect, const ResultRow& row, const HUDCardLook& look, double cardSize,
               const QImage& picture, const Lines& lines) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintSurface(painter, rect, look);
    const QRectF area = pictureArea(rect, cardSize, look.cardless);
    if (usesTile(row))
        paintTile(painter, area, row, look, cardSize, picture);
    else
        paintHero(painter, area, row, look, cardSize, picture);
    // Painted after the picture so that it stays visible, and in the left corner because badges
    // sit in the right one. The disc behind the symbol separates it from the picture.
    if (look.marked) {
        const QRectF check(area.left() + 6, area.top() + 6, 17, 17);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(Tokens::hudSurface()));
        painter.drawEllipse(check);
        symbol(painter, QStringLiteral("checkmark.circle.fill"), check.adjusted(1, 1, -1, -1), 15,
               color(SystemColors::accent()));
    }
    // What remains below the picture goes to the text; for a rect of cardHeight that is exactly
    // metadataHeight.
    const double top = area.bottom() + spacing(look.cardless);
    paintMetadata(painter, QRectF(rect.left() + inset(look.cardless), top, rect.width() - 2 * inset(look.cardless),
                                  rect.bottom() - inset(look.cardless) - top),
                  lines);
}

} // namespace

std::vector<DetailRun> detailRuns(const DetailParts& detail, double width) {
    using Part = DetailRun::Part;
    const auto widthOf = [](Part part, const QString& text) { return QFontMetricsF(runFont(part)).horizontalAdvance(text); };
    // The kind is admitted without measuring it against the width, so the list is never empty; the
    // painter cuts it if it is too wide.
    std::vector<DetailRun> runs{{Part::kind, detail.kind}};
    double used = widthOf(Part::kind, detail.kind) + runGap;
    const QString dot(QChar(0x00B7));
    const double dotWidth = widthOf(Part::separator, dot) + runGap;
    // A run after a separator, whole (or, for the matched words, cut at
    // their end while at least a few words' worth of it shows).
    const auto follow = [&](Part part, const QString& text) {
        if (text.isEmpty()) return false;
        // Room is what remains after the separator too. With a width of 200, a kind of 30 and a
        // dot of 3, used is 34 and the dot costs 7, leaving 159. A size of 40 raises used to 85,
        // leaving 108: a folder of 100 fits, one of 120 is dropped.
        const double room = width - used - dotWidth;
        const double whole = widthOf(part, text);
        const double readable = QFontMetricsF(runFont(part)).averageCharWidth() * 8;
        // Refusal comes before either push, so a run that does not fit leaves no separator behind.
        // An excerpt is refused only if it is too long and the room is under eight average
        // characters.
        if (whole > room && (part != Part::excerpt || room < readable)) return false;
        runs.push_back({Part::separator, dot});
        runs.push_back({part, text});
        // A cut excerpt takes only the room it was given, not its full width.
        used += dotWidth + std::min(whole, room) + runGap;
        return true;
    };
    // A size that is refused ends the line, so a shorter folder or excerpt never takes its place.
    if (detail.size && !follow(Part::size, *detail.size)) return runs;
    // simplified() folds line breaks and runs of spaces into single spaces, keeping the excerpt on
    // one line. A refused excerpt is not replaced by the folder.
    if (detail.excerpt) follow(Part::excerpt, detail.excerpt->simplified());
    else if (detail.folder) follow(Part::folder, *detail.folder);
    return runs;
}

void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const HUDCardLook& look, double cardSize,
           const QImage& picture) {
    Lines lines;
    // Both the title limited by 24 and the whole one are kept, because cardTitle receives the two
    // along with the width left after the tags.
    lines.title = PanelRowRules::title(row, look.shield, 24);
    lines.wholeTitle = PanelRowRules::title(row, look.shield);
    lines.detail = PanelRowRules::detail(row, look.shield);
    // Dropped before the runs are measured, so its separator goes too and the folder or excerpt
    // gains the room.
    if (!look.showsSize) lines.detail.size.reset();
    // Painting never touches the file: the tags as last read, the grid
    // repaints when a read lands.
    lines.tags = RowFactsCache::shared().tags(row.url);
    const auto draw = [&](QPainter& p, const QRectF& r) { paintCard(p, r, row, look, cardSize, picture, lines); };
    // During a fade the weights change from frame to frame, so a cached layer would seldom be used
    // again. The opacity is multiplied into the painter's own, and save and restore keep it from
    // reaching the next card.
    if (!PanelPainting::fadesSettled(look.selectedFade, look.hoverFade)) {
        painter.save();
        painter.setOpacity(painter.opacity() * look.opacity);
        draw(painter, rect);
        painter.restore();
        return;
    }
    // The surface follows the fades, which may lag the flags.
    const auto weights = PanelPainting::lookWeights(look.selected, look.selectedFade, look.hovered, look.hoverFade);
    // The card size is part of the key because the hero's height and the icon's side depend on it,
    // even where the rect stays the same.
    QString flags = QStringLiteral("card:") + QString::number(cardSize) + u':';
    for (bool flag : {look.selected, look.marked, look.hovered, look.cardless})
        flags += flag ? u'1' : u'0';
    flags += u':' + QString::number(weights.selected) + u',' + QString::number(weights.hovered);
    // The tile's shadow reaches beyond the card's edge.
    PictureDrawing::cachedLayer(painter, rect, 16, look.opacity,
                               PanelPainting::cellKey(row, look.shield, lines, picture, flags), draw);
}

} // namespace HUDCardCell
