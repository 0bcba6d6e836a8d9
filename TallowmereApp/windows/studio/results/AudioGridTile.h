// The tile of an audio result inside a card: the artwork or a waveform
// placeholder, a play/pause button that plays the result in the window's
// inline player (shown while the card is hovered or the row plays), and a
// corner label with the duration or the matched time. Painted into the box
// the card gives it; its geometry and the button's action are plain
// functions so the grid can hit-test a press. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

namespace AudioGridTile {

// The tile height a card of `cardHeight` gives its audio row: at most 92.
double tileHeight(double cardHeight);
// t × 1.25 within 76 … 140.
double tileWidth(double tileHeight);
// (tile width ÷ 7, truncated) within 12 … 20.
int barCount(double tileHeight);
// The placeholder symbol's size: t × 0.28 within 16 … 24.
double symbolPixels(double tileHeight);
// The bars' height: t × 0.3 within 18 … 28.
double waveHeight(double tileHeight);
// The tile centred in `box`.
QRectF tileRect(const QRectF& box, double tileHeight);
// The 32-point play button, centred on the tile.
QRectF buttonRect(const QRectF& tile);

// How the inline player stands towards the row.
struct PlayState {
    bool current = false;  // the row is loaded in the shared player
    bool playing = false;  // and that player plays
    bool currentAndPlaying() const { return current && playing; }
    static PlayState of(const ResultRow& row);
};
// "waveform.badge.magnifyingglass" while the row plays, else "waveform".
QString placeholderSymbol(const PlayState& play);
// "pause.fill" while the row plays, else "play.fill".
QString buttonSymbol(const PlayState& play);
bool showsButton(bool hovered, const PlayState& play);
// The corner label: the duration as a clock, else the place label, else
// none; nothing while the row plays. `isDuration` tells the two apart.
struct CornerLabel {
    QString text;
    bool isDuration = false;
};
std::optional<CornerLabel> cornerLabel(const ResultRow& row, const PlayState& play);

// The button's action: pause or resume the row when it is loaded in the
// shared player, else play it from its matched moment.
void pressButton(const ResultRow& row);

// Paints the tile into `tile` (from tileRect). `phase` moves the bars
// while the row plays (0 … π, see WaveformBarView).
void paint(QPainter& painter, const QRectF& tile, const ResultRow& row, bool selected, bool hovered,
           const QImage& artwork, const PlayState& play, double phase);

} // namespace AudioGridTile
