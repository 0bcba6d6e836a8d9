/*
 * Keeps the zoom factor and scroll offset of the timeline and finds quiet gaps in loudness levels.
 * Content width is derived from viewport width and zoom, so a zoom or resize has to bring the
 * scroll offset back into its new range. The zoom methods borrow the geometry's conversion between
 * time and x with a content width of their own and ignore the one passed in. The text and gap
 * functions change no state.
 */
#include "media/TrimTimelineModel.h"

#include <algorithm>
#include <cmath>

namespace {

TrimTimelineGeometry withWidth(TrimTimelineGeometry times, double width) {
    times.contentWidth = width;
    return times;
}

} // namespace

void TrimTimelineModel::applyZoom(double newScale, double anchorViewportX, double viewportWidth,
                                  const TrimTimelineGeometry& times) {
    const double before = std::max(viewportWidth * zoomScale, viewportWidth);
    // The time under the anchor must be read with the old width and offset, before both change.
    // Viewport 500, 10 s, anchor 250: at 1x that is 5 s; at 2x 5 s lies at x 500, so the offset
    // becomes 250.
    const double anchorTime = withWidth(times, before).time(anchorViewportX + scrollOffsetX);
    const double scale = std::min(std::max(newScale, 1.0), 12.0);
    zoomScale = scale;
    if (scale <= 1.01) {
        zoomScale = 1;
        scrollOffsetX = 0;
        return;
    }
    const double after = std::max(viewportWidth * scale, viewportWidth);
    const double x1 = withWidth(times, after).x(anchorTime);
    scrollOffsetX = std::min(std::max(x1 - anchorViewportX, 0.0), std::max(after - viewportWidth, 0.0));
}

void TrimTimelineModel::adjustZoom(double factor, const TrimTimelineGeometry& times) {
    const double viewport = std::max(measuredViewportWidth, 240.0);
    const TrimTimelineGeometry geometry = withWidth(times, std::max(viewport, viewport * zoomScale));
    const double playheadX = geometry.x(std::clamp(times.currentTime, 0.0, geometry.effectiveDuration()));
    const double onScreen = playheadX - scrollOffsetX;
    const double anchor = onScreen >= 0 && onScreen <= viewport ? onScreen : viewport / 2;
    applyZoom(factor * zoomScale, anchor, viewport, times);
}

void TrimTimelineModel::resetZoom() {
    zoomScale = 1;
    scrollOffsetX = 0;
}

void TrimTimelineModel::scrollBy(double delta, double viewportWidth) {
    const double range = scrollRange(viewportWidth);
    if (range <= 0) return;
    scrollOffsetX = std::min(std::max(scrollOffsetX + delta, 0.0), range);
}

void TrimTimelineModel::ensureVisible(double x, double viewportWidth, double content) {
    // A 500-point viewport at offset 0 with x at 490 passes the right limit of 472, so the offset
    // becomes 18 if the content is long enough.
    if (content <= viewportWidth + 1) scrollOffsetX = 0;
    else if (x < scrollOffsetX + 28) scrollOffsetX = std::max(x - 28, 0.0);
    else if (x > scrollOffsetX + viewportWidth - 28) scrollOffsetX = std::min(x - viewportWidth + 28, content - viewportWidth);
}

void TrimTimelineModel::viewportResized(double width) {
    const double w = std::max(width, 1.0);
    measuredViewportWidth = w;
    const double range = std::max(std::max(w * zoomScale, w) - w, 0.0);
    if (range < scrollOffsetX) scrollOffsetX = range;
}

QString TrimTimelineModel::zoomLabel() const {
    // The limit is 1.05 because a smaller zoom such as 1.04 would print as 1.0x.
    return zoomScale <= 1.05 ? QStringLiteral("1x") : QString::asprintf("%.1fx", zoomScale);
}

QString TrimTimelineModel::zoomHelp() const {
    return zoomScale > 1.05 ? QStringLiteral("Reset timeline zoom to fit (1x)")
                            : QStringLiteral("Timeline zoom (or pinch / Alt+Scroll)");
}

QString TrimTimelineModel::formatPreciseTime(double seconds) {
    const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // Tenths from the whole time, so binary fractions such as 2.3 (2.2999…)
    // do not read a tenth low.
    const long long tenthsTotal = static_cast<long long>(std::floor(t * 10 + 1e-9));
    const long long whole = tenthsTotal / 10;
    return QString::asprintf("%lld:%02lld.%lld", whole / 60, whole % 60, tenthsTotal % 10);
}

std::vector<double> TrimTimelineModel::detectPauseBoundaries(const std::vector<float>& levels, double duration) {
    std::vector<double> result;
    const std::size_t n = levels.size();
    if (n < 24 || duration <= 0.5) return result;
    bool quiet = false;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float level = levels[i];
        // Two thresholds keep a level wavering between 0.16 and 0.24 from splitting a gap: it
        // opens at 0.16 or below and closes at 0.24 or above. A gap still open after the last
        // level adds nothing.
        if (!quiet) {
            if (level <= 0.16f) {
                quiet = true;
                runStart = i;
            }
        } else if (level >= 0.24f) {
            quiet = false;
            if (i - runStart >= 2) {
                const double s = duration * double(runStart) / double(n);
                const double e = duration * double(i) / double(n);
                // With 100 levels over 10 s, quiet from 20 to 30 gives 2.0 and 3.0. A gap of 0.2 s
                // or less adds at most its start.
                if (s > 0.25 && s < duration - 0.25) result.push_back(s);
                if (e - s > 0.2 && e < duration - 0.25) result.push_back(e);
            }
        }
    }
    return result;
}
