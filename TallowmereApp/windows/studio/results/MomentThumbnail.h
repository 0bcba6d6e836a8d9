// The picture area of a picture or document card: a document's face (the
// rendered page stacked like paper, a code card, or the icon), the
// "Transparent image" stand-in for a still without visible pixels, the still
// filled or fitted in the card's style, or the file's icon while there is
// no still. Painted into the box the card gives it. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

namespace MomentThumbnail {

// What one picture area shows.
struct Body {
    bool isDocument = false;
    bool fill = false;    // the grid's image aspect mode is "fill"
    bool studio = false;  // the studio card, else the file-manager icon
    bool selected = false;
    bool transparent = false;
    QImage image;
    // The opening lines of a text document without an excerpt, once read.
    std::optional<QString> snippet;
};

// Which of the drawings a body gets, first match wins.
enum class Drawing { document, transparent, filled, fittedFinder, fittedStudio, icon };
Drawing drawing(const Body& body);
// The icon's side without a still: min(w, h) × 0.88 within 44 … 128.
double iconSide(double width, double height);

// The accessible text of the "Transparent image" stand-in.
QString transparentLabel();

// Paints the body into `box` (each side at least 1).
void paint(QPainter& painter, const QRectF& box, const ResultRow& row, const Body& body);

} // namespace MomentThumbnail
