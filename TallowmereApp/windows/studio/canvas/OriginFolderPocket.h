// The small picture that stands for one origin of files on an origin card: a
// folder in the origin's own colours (back panel with its tab, the front
// pocket), with up to three thumbnails of its newest pictures, movies or
// PDFs sticking out of the pocket (one blank card and the origin's symbol
// when it has none), fanning out a little further while the card is
// hovered. Decoration only: the host card owns hover, clicks, accessibility
// and the thumbnail loads; this only places and paints. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "tags/DiscoveredSource.h"

#include <QImage>
#include <QRectF>
#include <optional>
#include <vector>

class QPainter;

// An origin's three colours, one hue in both appearances.
struct OriginTint {
    TokenColor back;   // back panel and its tab
    TokenColor front;  // front pocket
    TokenColor glyph;  // the origin's symbol on the pocket

    // Violet for screenshots and the camera, else by category (web blue,
    // messaging green, local orange); none (greys) for all and other.
    static std::optional<double> hue(const DiscoveredSource& source);
    static OriginTint of(const DiscoveredSource& source);
    // Saturation 0.34 in dark and 0.26 in light at the given brightness; a
    // grey of that white level without a hue.
    static TokenColor adaptive(std::optional<double> hue, double darkBrightness, double lightBrightness);
};

namespace OriginFolderPocket {

constexpr double width = 120;
constexpr double height = 108;
constexpr double cardSide = 50;
constexpr int maximumCards = 3;

// Where one card stands: moved right by `sideways`, up by `lift`, turned
// clockwise by `turn` degrees about its own centre, from its resting place
// centred on the frame's bottom edge.
struct Placement {
    double sideways = 0;
    double lift = 0;
    double turn = 0;
    bool operator==(const Placement&) const = default;
};

// The cards for `previewCount` previews (only the first three count; none
// gives the one blank card). `spread` runs from 0 (resting) to 1 (the hover
// spread: turns × 1.25, sideways × 1.15, 6 higher); the host passes 0 while
// reduce motion is on, so hovering then moves nothing.
std::vector<Placement> placements(int previewCount, double spread);

// Paints the pocket into `frame` (120 × 108): back panel, the cards with
// `thumbnails[i]` where loaded (a blank base otherwise) at `opacities[i]`
// (1 when not given: the fade of a thumbnail that just arrived), the front
// pocket, and the symbol only when there are no previews at all.
void paint(QPainter& painter, const QRectF& frame, const DiscoveredSource& source, int previewCount,
           const std::vector<QImage>& thumbnails, double spread, const std::vector<double>& opacities = {});

} // namespace OriginFolderPocket
