/*
 * Turns the five plain numbers of a timeline into pixel positions, hit rectangles and ruler ticks.
 * The methods build on one another: the track width and effective duration give the scale, x() and
 * time() convert with it, and the handle and slide rectangles start from the clamped in and out
 * points. hitZone() tests a point against those rectangles. Nothing is cached, so a changed field
 * shows in the next call, and out-of-range times are clamped here while the stored fields stay as
 * they are.
 */
#include "media/TrimTimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The platform's containment: left and top edges inside, right and bottom outside.
bool contains(const QRectF& rect, QPointF p) {
    return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
}

QRectF span(double left, double right, double top, double height) {
    return QRectF(left, top, std::max(right - left, 1.0), height);
}

} // namespace

// Never below 54, so the track keeps at least 40 points and the scale stays above zero even for a
// zero content width.
double TrimTimelineGeometry::trackRightEdge() const { return std::max(contentWidth - inset, 54.0); }
double TrimTimelineGeometry::trackWidth() const { return std::max(trackRightEdge() - inset, 1.0); }
double TrimTimelineGeometry::effectiveDuration() const { return std::max({totalDuration, endTime, 1.0}); }
double TrimTimelineGeometry::pixelsPerSecond() const { return trackWidth() / effectiveDuration(); }

// The upper limits are applied first and zero last, so zero wins: in and out both at 5 s of 10
// give 4.9, but both at 0 give 0, and clampedEnd() then answers 0.1.
double TrimTimelineGeometry::clampedStart() const {
    return std::max(0.0, std::min({startTime, endTime - minimumRange, effectiveDuration() - minimumRange}));
}
double TrimTimelineGeometry::clampedEnd() const {
    return std::max(std::min(endTime, effectiveDuration()), clampedStart() + minimumRange);
}
double TrimTimelineGeometry::startX() const { return x(clampedStart()); }
double TrimTimelineGeometry::endX() const { return std::max(x(clampedEnd()), startX()); }
double TrimTimelineGeometry::selectionPixelWidth() const { return std::max(0.0, endX() - startX()); }
// A quarter of the selection each, so the two inner grips leave at least half of it free between
// them: 8 points give 2 each, 16 or more give 4.
double TrimTimelineGeometry::handleInnerWidth() const { return std::min(0.25 * selectionPixelWidth(), 4.0); }

double TrimTimelineGeometry::x(double time) const {
    // std::clamp hands a NaN straight back, hence the separate test below that sends it to the
    // track's start.
    const double fraction = std::clamp(time / effectiveDuration(), 0.0, 1.0);
    return inset + trackWidth() * (std::isnan(fraction) ? 0.0 : fraction);
}

double TrimTimelineGeometry::time(double xValue) const {
    const double fraction = std::clamp((xValue - inset) / trackWidth(), 0.0, 1.0);
    return effectiveDuration() * (std::isnan(fraction) ? 0.0 : fraction);
}

QRectF TrimTimelineGeometry::inHandleRect(double e) const {
    return span(std::max(0.0, startX() - inset - e), startX() + handleInnerWidth(), trackTop, trackHeight);
}

QRectF TrimTimelineGeometry::outHandleRect(double e) const {
    return span(endX() - handleInnerWidth(), std::min(endX() + inset + e, contentWidth), trackTop, trackHeight);
}

QRectF TrimTimelineGeometry::playheadCapRect() const {
    const double playhead = x(std::clamp(currentTime, 0.0, effectiveDuration()));
    return span(std::max(0.0, playhead - 13), std::min(playhead + 13, contentWidth), 0, rulerHeight);
}

std::optional<QRectF> TrimTimelineGeometry::slideRangeRect() const {
    if (clampedStart() <= 0.02 && clampedEnd() >= effectiveDuration() - 0.02) return std::nullopt;
    if (selectionPixelWidth() < 24) return std::nullopt;
    const double a = inHandleRect(handleHitMargin).right();
    const double b = outHandleRect(handleHitMargin).left();
    if (b <= a + 4) return std::nullopt;
    return QRectF(a, trackTop, b - a, trackHeight);
}

// The ruler band is settled before Shift is looked at, so Shift changes the answer in the track
// only. What no rectangle claims, including points below the track, is rangeSelect.
TimelineHitZone TrimTimelineGeometry::hitZone(QPointF p, bool shiftPressed) const {
    if (p.y() < rulerHeight) {
        const QRectF cap = playheadCapRect();
        return contains(QRectF(cap.left(), 0, cap.width(), rulerHeight), p) ? TimelineHitZone::playheadCap
                                                                            : TimelineHitZone::ruler;
    }
    if (shiftPressed) return TimelineHitZone::rangeSelect;
    if (contains(inHandleRect(handleHitMargin), p)) return TimelineHitZone::inHandle;
    if (contains(outHandleRect(handleHitMargin), p)) return TimelineHitZone::outHandle;
    if (const std::optional<QRectF> slide = slideRangeRect(); slide && contains(*slide, p)) return TimelineHitZone::rangeSlide;
    return TimelineHitZone::rangeSelect;
}

TrimTimelineGeometry::RulerStep TrimTimelineGeometry::rulerStep() const {
    const double pps = std::max(pixelsPerSecond(), 0.01);
    double major = 600;
    // The steps ascend, so the first fit is the finest readable one: 560 points for 60 s give 8.87
    // points per second, 5 s takes 44 points and 10 s takes 89, so 10 s is chosen.
    for (const double step : candidateRulerSteps)
        if (pps * step >= 76) {
            major = step;
            break;
        }
    return {major, rulerMinorDivisions(major)};
}

std::pair<double, double> TrimTimelineGeometry::rulerSpan(double scrollOffset, double viewportWidth) const {
    return {std::max(0.0, scrollOffset - 60), std::min(contentWidth, scrollOffset + viewportWidth + 60)};
}

int TrimTimelineGeometry::rulerMinorDivisions(double step) {
    for (const double five : {0.2, 0.5, 1.0, 5.0, 10.0, 60.0})
        if (step == five) return 5;
    if (step == 2) return 4;
    if (step == 15 || step == 30) return 3;
    return 4;
}

QString TrimTimelineGeometry::formatRulerLabel(double seconds, double majorStep) {
    const double value = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    if (majorStep < 1) {
        const long long whole = static_cast<long long>(std::trunc(value));
        const int tenths = int(std::lround((value - double(whole)) * 10)) % 10;
        return QString::asprintf("%lld:%02lld.%d", whole / 60, whole % 60, tenths);
    }
    const long long whole = std::llround(value);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}
