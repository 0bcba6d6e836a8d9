// The picture geometry of re-encoded exports: the output frame of a framing,
// the cover-and-centre placement of the upright picture in it, the output
// frame rate, and the burned-in caption (its measured box, and the overlay
// drawn once per export and blended into every frame). Pure apart from the
// font lookup; any thread (QPainter on a QImage is thread-safe).
#pragma once

#include "media/ExportTypes.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QFont;

namespace ExportFraming {

// Even(max(floor(x), 16)) of each side, per framing, for a displayed
// (upright) size w × h; see the framing table of the exporter.
QSize targetRenderSize(double width, double height, AspectCropMode mode);

// The displayed size of a stored picture turned `quarterTurns` clockwise.
QSize displayedSize(QSize stored, int quarterTurns);

// Where the upright picture of `displayed` size lands in a frame of
// `render` size: scaled by the larger of the two side ratios (it covers the
// frame) and centred. The rectangle's origin is negative where the picture is cut.
struct Placement {
    double scale = 1;
    QRectF picture;  // in frame coordinates
};
Placement aspectFill(QSize displayed, QSize render);

// The output rate: the nominal rate rounded (30 when unknown or not above 0), within 24 … 60.
int frameRate(std::optional<double> nominal);
// A reel's rate: the largest of max(rate, 24) over its clips (30 with none), rounded, within 24 … 60.
int reelFrameRate(const std::vector<double>& nominalRates);

// The caption's box in a frame of `render` size, in top-left-origin pixel
// coordinates, with the font size and paddings it was measured with.
struct CaptionLayout {
    int fontSize = 16;
    int padX = 0;
    int padY = 0;
    QRectF box;       // the rounded box
    QRectF textRect;  // the text inside it
    double cornerRadius = 0;
    QString text;     // the caption, elided where it did not fit
};
CaptionLayout captionLayout(const QString& caption, QSize render);
// The font a caption of `pixelSize` is measured and drawn with.
QFont captionFont(int pixelSize);

// The caption drawn on a transparent premultiplied ARGB picture of `render`
// size (white text at 0.96, box of grey 0.06 at 0.74 with a border of white
// at 0.16), ready to be blended over each frame.
QImage captionOverlay(const QString& caption, QSize render);

// The caption rule: trimmed of white space and line breaks; none when nothing is left.
std::optional<QString> trimmedCaption(const std::optional<QString>& caption);

} // namespace ExportFraming
