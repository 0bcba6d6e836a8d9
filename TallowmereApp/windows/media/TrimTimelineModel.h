// The trim timeline's view state that is not the pointer's: zoom (1 … 12,
// snapping to 1 at or below 1.01) and scrolling with the time under an
// anchor kept in place, keeping a dragged x visible with a 28-point margin,
// the zoom pill's texts, the precise time readout and the quiet-gap
// boundaries found in a file's loudness levels. Pure; GUI thread.
#pragma once

#include "media/TrimTimelineGeometry.h"

#include <QString>
#include <vector>

class TrimTimelineModel {
public:
    double zoomScale = 1;
    double scrollOffsetX = 0;
    double measuredViewportWidth = 560;

    double contentWidth(double viewportWidth) const { return std::max(viewportWidth * zoomScale, viewportWidth); }
    double scrollRange(double viewportWidth) const { return std::max(contentWidth(viewportWidth) - viewportWidth, 0.0); }

    // Sets the zoom, keeping the time under `anchorViewportX` where it is.
    void applyZoom(double newScale, double anchorViewportX, double viewportWidth, const TrimTimelineGeometry& times);
    // The zoom pill's step: around the playhead when it is visible, else the viewport's middle.
    void adjustZoom(double factor, const TrimTimelineGeometry& times);
    void resetZoom();
    void scrollBy(double delta, double viewportWidth);
    void ensureVisible(double contentX, double viewportWidth, double contentWidth);
    // A new viewport width: the scroll offset is brought into the new range.
    void viewportResized(double width);

    bool canZoomOut() const { return zoomScale > 1.01; }
    bool canZoomIn() const { return zoomScale < 11.99; }
    QString zoomLabel() const;
    QString zoomHelp() const;

    // "%d:%02d.%d", the tenth cut down: ⌊t × 10⌋ (2.3 reads 0:02.3; 61.05 reads 1:01.0).
    static QString formatPreciseTime(double seconds);
    // Where quiet gaps of `levels` (n equal slices of the file) begin and end.
    static std::vector<double> detectPauseBoundaries(const std::vector<float>& levels, double totalDuration);
};
