// Geometry, painting and the play button of the audio tile.
#include "studio/results/AudioGridTile.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/WaveformBarView.h"
#include "components/PictureDrawing.h"
#include "playback/PreviewPlayback.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace ComponentPainter;

namespace AudioGridTile {

// Lays out and paints an audio result as a centred tile, and handles its play button. Sizes all
// derive from the tile height, so layout and painting agree as long as callers pass the same
// height. Playback state is read from the shared player into a PlayState, which then decides the
// symbols, the button's visibility, the corner label and whether the bars move. Painting works
// from that snapshot, whereas a button press asks the player again.
double tileHeight(double cardHeight) { return std::min(cardHeight, 92.0); }

// A full 92-point tile is 115 wide. The lower limit takes over below a height of about 61.
double tileWidth(double tileHeight) { return std::clamp(tileHeight * 1.25, 76.0, 140.0); }

// Roughly one bar per 7 points of width: 115 / 7 is cut to 16. At the narrowest width, 76, the
// division gives 10 and the minimum lifts it to 12.
int barCount(double tileHeight) { return std::clamp(int(std::trunc(tileWidth(tileHeight) / 7)), 12, 20); }

double symbolPixels(double tileHeight) { return std::clamp(tileHeight * 0.28, 16.0, 24.0); }

double waveHeight(double tileHeight) { return std::clamp(tileHeight * 0.3, 18.0, 28.0); }

// Centred on the box without being clipped to it, so a box narrower than the computed width is
// overhung equally on both sides.
QRectF tileRect(const QRectF& box, double tileHeight)
{
    const double width = tileWidth(tileHeight);
    return QRectF(box.center().x() - width / 2, box.center().y() - tileHeight / 2, width, tileHeight);
}

QRectF buttonRect(const QRectF& tile) { return QRectF(tile.center() - QPointF(16, 16), QSizeF(32, 32)); }

PlayState PlayState::of(const ResultRow& row)
{
    const PreviewPlayback& playback = PreviewPlayback::shared();
    PlayState state;
    state.current = playback.isCurrent(row);
    // Another row's playback must not mark this one as playing, hence the dependence on current.
    state.playing = state.current && playback.isPlaying();
    return state;
}

QString placeholderSymbol(const PlayState& play)
{
    return play.currentAndPlaying() ? QStringLiteral("waveform.badge.magnifyingglass") : QStringLiteral("waveform");
}

QString buttonSymbol(const PlayState& play)
{
    return play.currentAndPlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

bool showsButton(bool hovered, const PlayState& play) { return hovered || play.currentAndPlaying(); }

// At most one label is chosen: none during playback, then the duration, then the place. A missing
// or zero duration falls through to the place instead of showing an empty clock.
std::optional<CornerLabel> cornerLabel(const ResultRow& row, const PlayState& play)
{
    if (play.currentAndPlaying()) return std::nullopt;
    if (const auto length = row.duration(); length && *length > 0) return CornerLabel{ResultRow::clock(*length), true};
    if (const auto place = row.place()) return CornerLabel{*place, false};
    return std::nullopt;
}

void pressButton(const ResultRow& row)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    // Being the current row is not enough to toggle; without a player there is nothing to pause or
    // resume, so the press starts playback from the row.
    if (playback.isCurrent(row) && playback.hasPlayer()) {
        if (playback.isPlaying())
            playback.pause();
        else
            playback.resume(PlaybackOwner::studio);
        return;
    }
    playback.play(row, PlaybackOwner::studio);
}

namespace {

void paintPlaceholder(QPainter& painter, const QRectF& tile, bool selected, const PlayState& play, double phase)
{
    const double t = tile.height();
    const double symbolSide = symbolPixels(t);
    const double wave = waveHeight(t);
    const double spacing = 5;
    // Centres symbol, gap and bars as one block. At height 92 they take 24 + 5 + 27.6 = 56.6, so
    // the block starts 17.7 below the tile's top.
    const double top = tile.center().y() - (symbolSide + spacing + wave) / 2;
    const QColor symbolInk = color(selected ? SystemColors::accent() : SystemColors::secondary());
    symbol(painter, placeholderSymbol(play), QRectF(tile.center().x() - symbolSide / 2, top, symbolSide, symbolSide),
           symbolSide, symbolInk);
    const int bars = barCount(t);
    QColor barInk = color(selected || play.currentAndPlaying() ? SystemColors::accent() : Tokens::tokenIconMono());
    // Scales the colour's own alpha instead of replacing it, so an ink that is already translucent
    // stays proportionally lighter.
    barInk.setAlphaF(barInk.alphaF() * 0.85f);
    // The bars of the shared waveform, scaled to this tile's height and kept
    // 10 points clear of the sides.
    const double rowWidth = std::min(WaveformBarView::rowWidth(bars), tile.width() - 20);
    // Each bar is 2 wide, so the left edges span rowWidth - 2 and the last bar ends exactly at the
    // row's right edge. With 16 bars in a 95-point row the step is 93 / 15 = 6.2. The guard avoids
    // dividing by zero for a single bar.
    const double step = bars > 1 ? (rowWidth - 2) / (bars - 1) : 0;
    const double left = tile.center().x() - rowWidth / 2;
    const double middle = top + symbolSide + spacing + wave / 2;
    // A fixed phase keeps the bars still unless this row is playing, whatever phase the caller
    // passes.
    const double usedPhase = play.currentAndPlaying() ? phase : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < bars; ++i) {
        // Bar heights are taken on a 20-point scale: a value of 10 fills half of the wave height.
        // Each bar grows evenly above and below the middle line.
        const double h = WaveformBarView::barHeight(i, usedPhase) / 20.0 * wave;
        painter.fillPath(rounded(QRectF(left + i * step, middle - h / 2, 2, h), 1), barInk);
    }
    painter.restore();
}

void paintButton(QPainter& painter, const QRectF& tile, const PlayState& play)
{
    const QRectF face = buttonRect(tile);
    const QPainterPath circle = capsule(face);
    shadow(painter, circle, QColor(0, 0, 0, int(255 * 0.20)), 4, QPointF(0, 1));
    // The frosted material: a translucent surface in the window's look.
    fillAndStroke(painter, circle, color(Tokens::hudSurface(), 0.85), Qt::transparent, 0);
    const QString name = buttonSymbol(play);
    // The play triangle moves one point right so that it looks centred in the circle; the pause
    // symbol needs no shift.
    const QPointF nudge(name == QLatin1String("play.fill") ? 1 : 0, 0);
    symbol(painter, name, QRectF(face.center() + nudge - QPointF(7, 7), QSizeF(14, 14)), 13,
           color(SystemColors::accent()));
}

void paintCorner(QPainter& painter, const QRectF& tile, const CornerLabel& label, bool selected)
{
    if (label.isDuration) {
        const QFont font = AppTypography::system(9.5, QFont::DemiBold, AppTypography::Design::monospaced, true);
        // The padding leaves 5 points on each side of the text. The pill is anchored to the bottom
        // right corner, so longer durations grow leftwards.
        const double width = textWidth(label.text, font) + 10;
        const double height = QFontMetricsF(font).height() + 4;
        const QRectF pill(tile.right() - 5 - width, tile.bottom() - 5 - height, width, height);
        fillAndStroke(painter, capsule(pill), QColor(0, 0, 0, int(255 * 0.65)), Qt::transparent, 0);
        text(painter, pill, label.text, font, Qt::white, Qt::AlignCenter, Qt::ElideNone);
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The key holds the text and the selected flag, the two values the badge is built from, so
    // differing badges get different keys.
    const QPixmap badge =
        PictureDrawing::widgetPicture(QStringLiteral("timecode:") + label.text + u':' + QString::number(int(selected)),
                                     ratio, [&] { return new TimecodeBadge(label.text, selected); });
    // The pixmap's size is in device pixels; dividing by its ratio gives painter units. An
    // 80-pixel-wide badge at ratio 2 takes 40 units, and using 80 would push it too far left.
    const QSizeF size = QSizeF(badge.size()) / badge.devicePixelRatio();
    painter.drawPixmap(QPointF(tile.right() - 4 - size.width(), tile.bottom() - 4 - size.height()), badge);
}

} // namespace

void paint(QPainter& painter, const QRectF& tile, const ResultRow& row, bool selected, bool hovered,
           const QImage& artwork, const PlayState& play, double phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = rounded(tile, 10);
    const QColor fill = selected ? color(SystemColors::accent(), 0.14)
                                 : color(SystemColors::primary(), hovered ? 0.08 : 0.045);
    const QColor edge = selected ? color(SystemColors::accent(), 0.35)
                                 : color(SystemColors::primary(), hovered ? 0.12 : 0.07);
    fillAndStroke(painter, shape, fill, edge, 0.5);
    if (!artwork.isNull()) {
        PictureDrawing::drawRounded(painter, tile, artwork, 10, true);
        // The artwork covers the edge drawn above, so an outline is stroked again over it.
        fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::primary(), 0.10), 0.5);
    } else {
        paintPlaceholder(painter, tile, selected, play, phase);
    }
    // Button and corner label come after the artwork or placeholder, since anything painted
    // earlier would be hidden beneath the picture.
    if (showsButton(hovered, play)) paintButton(painter, tile, play);
    if (const auto label = cornerLabel(row, play)) paintCorner(painter, tile, *label, selected);
    painter.restore();
}

} // namespace AudioGridTile
