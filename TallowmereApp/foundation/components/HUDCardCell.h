// One result of the panel's card grid, painted: a picture area on top (the
// thumbnail; a video's scrub frame or still, fitted; or the icon of an
// application, folder or code file on a tile with its badge) and two lines below (tag dots and the name; the kind, the
// size and the matched words or the folder). Selected, hovered, marked and
// cardless looks; the privacy shield's masks and blur. The grid lays its
// own mouse handling over the card. GUI thread.
#pragma once

#include "components/PanelPainting.h"
#include "components/PanelRowRules.h"

#include <QImage>
#include <QPainter>

struct HUDCardLook : PanelPainting::CellLook {
    bool cardless = true;
    // The second line names the file's size (the "Show size" setting where
    // the cards follow it).
    bool showsSize = true;
    // The inline player's picture while this video card's result plays in it
    // (null: the card shows its still or scrub frame).
    QImage liveFrame;
};

// The card's surface for its state: the first matching line of selected,
// hovered, cardless, otherwise.
struct CardSurface {
    enum class Fill { selected, hover, clear, tile } fill;
    double borderWidth;
};

namespace HUDCardCell {

// cardSize × 0.62 within 90 … 240.
double heroHeight(double cardSize);
// The smaller of 0.6 × hero height and 76.
double iconSide(double cardSize);
// 2 × cardSize by 2 × hero height.
QSizeF pictureTargetSize(double cardSize);
double cardHeight(double cardSize, bool cardless);
// Whether the picture area is the tile (applications, folders, code).
bool usesTile(const ResultRow& row);
// The tile's badge: the place, else "App", else a video's stored duration.
struct Badge {
    QString text;
    bool monospaced;
};
std::optional<Badge> tileBadge(const ResultRow& row);
CardSurface surface(bool selected, bool hovered, bool cardless);
// The picture area of a card at `rect`.
QRectF pictureArea(const QRectF& rect, double cardSize, bool cardless);

// The second line's runs that fit `width`, in order: the kind (cut only when
// it alone is too wide), then the size and the folder each only whole, and
// the matched words cut at their end only while a readable part of them
// fits; a separator only before a run that follows it. So the line never
// ends in a "·" or in a few letters of a folder.
struct DetailRun {
    enum class Part { kind, separator, size, excerpt, folder } part;
    QString text;
};
std::vector<DetailRun> detailRuns(const DetailParts& detail, double width);

// The card at `rect`; `picture` is its thumbnail, for a video the frame
// to show (null: none yet). A card at rest is kept as a picture.
void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const HUDCardLook& look, double cardSize,
           const QImage& picture);

} // namespace HUDCardCell
