// GridCell: the card's looks, sizes, tooltip and accessible text.
#include "studio/results/GridCell.h"

#include "prefs/GeneralPreferences.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/WaveformBarView.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "components/VideoScrubView.h"
#include "studio/results/AudioGridTile.h"
#include "studio/results/GridCellPictures.h"
#include "studio/results/GridCellRules.h"
#include "studio/results/MomentThumbnail.h"

#include <QFontMetricsF>
#include <algorithm>

using namespace ComponentPainter;

// The symbols only the cards use, bundled with them. The macro declares its
// function in the enclosing namespace, so this stays global.
static void registerResultSymbols() { Q_INIT_RESOURCE(resultsymbols); }

namespace {

void ensureSymbols()
{
    static const bool done = [] {
        registerResultSymbols();
        return true;
    }();
    (void)done;
}

QFont titleFont(bool medium) { return AppTypography::system(12, medium ? QFont::Medium : QFont::Normal); }
QFont subtitleFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }
QFont folderFont() { return AppTypography::system(11); }

// Studio card: 6 around, the picture, a 15-point gap, title, 2.5, subtitle, 2 below.
constexpr double studioInset = 6;
constexpr double studioGap = 15;
// File-manager icon: 4 around, the picture, 4, the title pill, 2, the info line.
constexpr double finderInset = 4;

QColor primary(double opacity) { return color(SystemColors::primary(), opacity); }

double ratioOf(const QPainter& painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

struct Card {
    const ResultRow& row;
    const GridCellState& state;
    const GridCellSettings& settings;
    double cardHeight;
    GridCellPictures& pictures;
    ShieldState shield;
    bool blur;
};

// The icon of an application or folder, with the file-manager style's pad,
// and a folder's place label beneath.
void paintIconStack(QPainter& painter, const QRectF& box, const Card& card)
{
    const double side = GridCellRules::iconSide(card.cardHeight);
    const std::optional<QString> place = card.row.isFolder ? card.row.place() : std::nullopt;
    const QFont placeFont = AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true);
    const double placeHeight = place ? lineHeight(placeFont) + 3 + 6 : 0;
    const bool finder = !card.settings.studio;
    const double padX = finder ? 8 : 0;
    const double padY = finder ? 6 : 0;
    // The stack fits the box: a tall icon shrinks rather than spill over.
    const double fitted = std::max(1.0, std::min({side, box.height() - 2 * padY - placeHeight, box.width() - 2 * padX}));
    const double stackHeight = fitted + 2 * padY + placeHeight;
    const double top = finder ? box.bottom() - stackHeight : box.center().y() - stackHeight / 2;
    const QRectF padded(box.center().x() - fitted / 2 - padX, top, fitted + 2 * padX, fitted + 2 * padY);
    if (finder && (card.state.selected || card.state.hovered))
        PictureDrawing::roundedBox(painter, padded, 10, primary(card.state.selected ? 0.13 : 0.04), Qt::transparent, 0);
    const QRectF iconRect = padded.adjusted(padX, padY, -padX, -padY);
    const QIcon icon = card.pictures.icon(card.row);
    if (!icon.isNull())
        icon.paint(&painter, iconRect.toAlignedRect());
    else
        PictureDrawing::drawFileIcon(painter, iconRect, card.row.url, card.row.isFolder);
    if (place) {
        const double width = textWidth(*place, placeFont) + 12;
        const QRectF pill(box.center().x() - width / 2, padded.bottom() + 6, width, lineHeight(placeFont) + 3);
        fillAndStroke(painter, capsule(pill), primary(0.06), Qt::transparent, 0);
        text(painter, pill, *place, placeFont, color(SystemColors::secondary()), Qt::AlignCenter, Qt::ElideNone);
    }
}

void paintVideo(QPainter& painter, const QRectF& box, const Card& card)
{
    if (!card.state.liveFrame.isNull()) {
        VideoScrubView::paintPlaying(painter, box, card.state.liveFrame, card.state.selected, !card.settings.studio);
        return;
    }
    const QImage still = card.pictures.still(card.row, card.cardHeight, ratioOf(painter)).image;
    if (!card.settings.studio) {
        VideoScrubView::paint(painter, box, card.row.url, still, card.state.selected);
        return;
    }
    // The studio card fills its rounded box with the frame.
    if (still.isNull()) {
        VideoScrubView::paint(painter, box, card.row.url, still, false);
        return;
    }
    PictureDrawing::drawRounded(painter, box, still, 8, true);
}

// The picture area's content, before the blur and the decorations.
void paintPicture(QPainter& painter, const QRectF& box, const Card& card)
{
    switch (GridCellRules::picture(card.row)) {
        case GridCellRules::Picture::applicationIcon:
        case GridCellRules::Picture::folderIcon: paintIconStack(painter, box, card); return;
        case GridCellRules::Picture::audio: {
            const double tile = AudioGridTile::tileHeight(card.cardHeight);
            const AudioGridTile::PlayState play = AudioGridTile::PlayState::of(card.row);
            AudioGridTile::paint(painter, AudioGridTile::tileRect(box, tile), card.row, card.state.selected,
                                 card.state.hovered, card.pictures.artwork(card.row, tile, ratioOf(painter)), play,
                                 card.pictures.wavePhase());
            return;
        }
        case GridCellRules::Picture::video: paintVideo(painter, box, card); return;
        case GridCellRules::Picture::document:
        case GridCellRules::Picture::still: break;
    }
    const bool document = GridCellRules::picture(card.row) == GridCellRules::Picture::document;
    const MomentStillLoader::Still still = card.pictures.still(card.row, card.cardHeight, ratioOf(painter));
    MomentThumbnail::Body body;
    body.isDocument = document;
    body.fill = card.settings.fill;
    body.studio = card.settings.studio;
    body.selected = card.state.selected;
    body.image = still.image;
    body.transparent = still.transparent;
    if (document) body.snippet = card.pictures.snippet(card.row);
    MomentThumbnail::paint(painter, box, card.row, body);
}

void paintMaskedLabel(QPainter& painter, const QRectF& box)
{
    const QFont symbolFont = AppTypography::system(11, QFont::DemiBold);
    const QFont font = AppTypography::system(11, QFont::Medium);
    const QString words = StringTable::localized(QStringLiteral("Masked"));
    const double symbolSide = 11;
    const double contentWidth = symbolSide + 5 + textWidth(words, font);
    const double height = std::max(lineHeight(font), lineHeight(symbolFont)) + 9;
    const QRectF pill(box.center().x() - contentWidth / 2 - 9, box.center().y() - height / 2, contentWidth + 18, height);
    const QPainterPath shape = capsule(pill);
    shadow(painter, shape, QColor(0, 0, 0, int(255 * 0.15)), 4, QPointF(0, 1));
    // The frosted capsule: a translucent surface in the window's look.
    fillAndStroke(painter, shape, color(Tokens::hudSurface(), 0.8), primary(0.12), 0.5);
    const QColor ink = color(SystemColors::secondary());
    const double left = pill.left() + 9;
    symbol(painter, QStringLiteral("eye.slash.fill"), QRectF(left, pill.center().y() - symbolSide / 2, symbolSide, symbolSide),
           symbolSide, ink);
    text(painter, QRectF(left + symbolSide + 5, pill.top(), pill.width() - symbolSide - 5 - 18, pill.height()), words, font,
         ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
}

void paintPlaceBadge(QPainter& painter, const QRectF& box, const QString& place)
{
    const QPixmap badge = PictureDrawing::widgetPicture(QStringLiteral("timecode:") + place + QStringLiteral(":0"),
                                                       ratioOf(painter), [&] { return new TimecodeBadge(place, false); });
    const QSizeF size = QSizeF(badge.size()) / badge.devicePixelRatio();
    painter.drawPixmap(QPointF(box.right() - 6 - size.width(), box.bottom() - 6 - size.height()), badge);
}

// The picture area with its blur, "Masked" label and place badge.
void paintThumbnail(QPainter& painter, const QRectF& box, const Card& card)
{
    painter.save();
    painter.setClipRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
    if (card.blur) {
        // Whatever the area shows goes through the blur: drawn each time,
        // since a blurred card is rare and its content may still arrive.
        PictureDrawing::blurred(painter, box, 14, [&](QPainter& p, const QRectF& r) { paintPicture(p, r, card); });
        paintMaskedLabel(painter, box);
    } else {
        paintPicture(painter, box, card);
    }
    if (GridCellRules::showsPlaceBadge(card.row)) paintPlaceBadge(painter, box, *card.row.place());
    painter.restore();
}

QList<FileTag> tagsOf(const ResultRow& row) { return RowFactsCache::shared().tags(row.url); }

void paintStudio(QPainter& painter, const QRectF& rect, const Card& card, const std::optional<QString>& override)
{
    const GridCellState& state = card.state;
    PictureDrawing::roundedBox(
        painter, rect, 12,
        state.frameFill.value_or(color(GridCellRules::itemFill(state.selected, state.hovered, state.windowActive))),
        state.frameBorder.value_or(color(GridCellRules::itemBorder(state.selected, state.hovered, state.windowActive))),
        0.5);
    const QRectF box = GridCell::thumbnailBox(rect, card.row, card.cardHeight, card.settings);
    painter.save();
    painter.setClipPath(rounded(box, 8), Qt::IntersectClip);
    paintThumbnail(painter, box, card);
    painter.restore();

    const double left = rect.left() + studioInset + 4;
    const double right = rect.right() - studioInset - 4;
    const QFont title = titleFont(state.selected);
    const double titleTop = box.bottom() + studioGap;
    const double titleMiddle = titleTop + lineHeight(title) / 2;
    double x = left;
    const QList<FileTag> tags = tagsOf(card.row);
    if (!tags.isEmpty()) x += PanelPainting::tagDots(painter, QPointF(x, titleMiddle), tags, 6, 3) + 5;
    const QColor titleInk = state.selected ? color(SystemColors::primary()) : color(Tokens::tokenTextLabel());
    const QString name = PanelPainting::cardTitle(GridCellRules::title(card.row, card.shield),
                                                  PanelRowRules::title(card.row, card.shield), title, right - x);
    PanelPainting::textRun(painter, x, right, titleMiddle, name, title, titleInk, Qt::ElideMiddle);

    const double subTop = titleTop + lineHeight(title) + 2.5;
    if (state.hovered) {
        const QFont font = folderFont();
        const double middle = subTop + lineHeight(font) / 2;
        symbol(painter, QStringLiteral("folder"), QRectF(left, middle - 5, 10, 10), 10, color(SystemColors::accent()));
        PanelPainting::textRun(painter, left + 14, right, middle, GridCellRules::displayFolder(card.row, card.shield),
                               font, primary(0.85), Qt::ElideLeft);
        return;
    }
    const QString subtitle = GridCellRules::subtitle(card.row, card.settings, override);
    if (subtitle.isEmpty()) return;
    const QFont font = subtitleFont();
    PanelPainting::textRun(painter, left, right, subTop + lineHeight(font) / 2,
                           PanelPainting::wholeFacts(subtitle, font, right - left), font, color(SystemColors::secondary()),
                           Qt::ElideRight);
}

void paintFinder(QPainter& painter, const QRectF& rect, const Card& card, const std::optional<QString>& override)
{
    const GridCellState& state = card.state;
    const QRectF box = GridCell::thumbnailBox(rect, card.row, card.cardHeight, card.settings);
    paintThumbnail(painter, box, card);

    const double labelWidth = std::min(GridCellRules::finderLabelWidth(card.cardHeight), rect.width() - 2 * finderInset);
    const QFont title = titleFont(false);
    const QList<FileTag> tags = tagsOf(card.row);
    const double dots = tags.isEmpty() ? 0 : PanelPainting::tagDotsWidth(int(tags.size()), 6, 3) + 3;
    const double textSpace = std::max(0.0, labelWidth - dots - 12);
    const QString name = PanelPainting::cardTitle(GridCellRules::title(card.row, card.shield),
                                                  PanelRowRules::title(card.row, card.shield), title, textSpace);
    const double nameWidth = std::min(textWidth(name, title) + 1, textSpace);
    const double pillHeight = lineHeight(title) + 4;
    const double pillTop = box.bottom() + 4 + 1;
    const double rowWidth = dots + nameWidth + 12;
    const double rowLeft = rect.center().x() - rowWidth / 2;
    const QRectF pill(rowLeft + dots, pillTop, nameWidth + 12, pillHeight);
    if (!tags.isEmpty()) PanelPainting::tagDots(painter, QPointF(rowLeft, pill.center().y()), tags, 6, 3);
    QColor ink = color(Tokens::tokenTextLabel());
    if (state.selected) {
        const TokenColor fill =
            state.windowActive ? Tokens::tokenLabelPill() : SystemColors::unemphasizedSelectedContentBackground();
        PictureDrawing::roundedBox(painter, pill, 5, color(fill), Qt::transparent, 0);
        ink = state.windowActive ? QColor(Qt::white) : color(SystemColors::primary());
    }
    text(painter, pill.adjusted(6, 0, -6, 0), name, title, ink, Qt::AlignCenter, Qt::ElideMiddle);

    const QString info = GridCellRules::infoLine(card.row, card.settings, override);
    if (info.isEmpty()) return;
    const QFont font = subtitleFont();
    const QRectF line(rect.center().x() - labelWidth / 2, pill.bottom() + 1 + 2, labelWidth, lineHeight(font));
    text(painter, line, PanelPainting::wholeFacts(info, font, line.width()), font, color(SystemColors::secondary()),
         Qt::AlignCenter, Qt::ElideRight);
}

} // namespace

GridCellSettings GridCellSettings::current()
{
    GridCellSettings settings;
    settings.showType = GeneralPreferences::showItemType();
    settings.showSize = GeneralPreferences::showItemSize();
    settings.showDimensions = GeneralPreferences::showItemDimensions();
    settings.fill = GeneralPreferences::gridImageAspectMode() == GridImageAspectMode::fill;
    settings.studio = GeneralPreferences::gridCardStyle() == GridCardStyle::studio;
    return settings;
}

double GridCell::cellHeight(double cardHeight, const GridCellSettings& settings)
{
    const double title = lineHeight(titleFont(true));
    const double subtitle = std::max(lineHeight(subtitleFont()), lineHeight(folderFont()));
    if (settings.studio) return studioInset + cardHeight + studioGap + title + 2.5 + subtitle + 2 + studioInset;
    return finderInset + cardHeight + 4 + (title + 4 + 2) + 2 + subtitle + finderInset;
}

QRectF GridCell::thumbnailBox(const QRectF& rect, const ResultRow& row, double cardHeight,
                              const GridCellSettings& settings)
{
    if (settings.studio)
        return QRectF(rect.left() + studioInset, rect.top() + studioInset, std::max(1.0, rect.width() - 2 * studioInset),
                      cardHeight);
    const double full = std::max(1.0, rect.width() - 2 * finderInset);
    const double width = GridCellRules::usesSquareThumbnailBox(row) ? std::min(cardHeight, full) : full;
    return QRectF(rect.center().x() - width / 2, rect.top() + finderInset, width, cardHeight);
}

QRectF GridCell::playButtonRect(const QRectF& rect, const ResultRow& row, double cardHeight,
                                const GridCellSettings& settings)
{
    if (GridCellRules::picture(row) != GridCellRules::Picture::audio) return {};
    const QRectF box = thumbnailBox(rect, row, cardHeight, settings);
    return AudioGridTile::buttonRect(AudioGridTile::tileRect(box, AudioGridTile::tileHeight(cardHeight)));
}

void GridCell::paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const GridCellState& state,
                     const GridCellSettings& settings, double cardHeight, GridCellPictures& pictures,
                     const QString& subtitleOverride)
{
    ensureSymbols();
    const ShieldState shield = ShieldState::current(state.shieldActive);
    const Card card{row, state, settings, cardHeight, pictures, shield,
                    GridCellRules::shouldBlurThumbnail(row, shield, state.hovered, state.selected)};
    // The grids give no override; an empty text from a caller counts as none.
    const std::optional<QString> override =
        subtitleOverride.isNull() ? std::nullopt : std::optional<QString>(subtitleOverride);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (settings.studio)
        paintStudio(painter, rect, card, override);
    else
        paintFinder(painter, rect, card, override);
    painter.restore();
}

QString GridCell::toolTip(const ResultRow& row, bool shieldActive)
{
    return GridCellRules::toolTip(row, ShieldState::current(shieldActive));
}

QString GridCell::accessibleText(const ResultRow& row, bool shieldActive)
{
    return GridCellRules::accessibleText(row, ShieldState::current(shieldActive));
}

bool GridCell::pressControl(const ResultRow& row, const QPointF& point, const QSizeF& size, double cardHeight,
                            const GridCellSettings& settings)
{
    const QRectF button = playButtonRect(QRectF(QPointF(0, 0), size), row, cardHeight, settings);
    if (button.isEmpty() || !button.contains(point)) return false;
    AudioGridTile::pressButton(row);
    return true;
}
