/*
 * Turns pointer events on a trim timeline into edits of the in and out times, seeks, scrolls and
 * zooms, all carried out through callbacks on m_host. A gesture runs press, drag, release: press
 * fixes the zone and records the starting times, drag works from those records, and release closes
 * the gesture and restores hover. Between gestures, move and leave keep hover and cursor current.
 * Hit tests and time conversions use the geometry last given to sync, so that has to match what is
 * drawn before events arrive.
 */
#include "media/TimelinePointer.h"

#include <algorithm>
#include <cmath>

void TimelinePointer::sync(double viewportWidth, double scrollOffsetX, const TrimTimelineGeometry& geometry,
                           bool snapToSpeech, std::vector<double> boundaries) {
    // Gesture fields are left alone here, so a sync in the middle of a drag changes scale and
    // scroll without losing the press.
    m_viewportWidth = viewportWidth;
    m_scrollOffsetX = scrollOffsetX;
    m_geometry = geometry;
    m_snapToSpeech = snapToSpeech;
    m_boundaries = std::move(boundaries);
}

TimelineHitZone TimelinePointer::zoneAt(QPointF point, bool shift) const {
    // Only x is converted to content coordinates; y goes to the hit test as it came.
    return m_geometry.hitZone(QPointF(contentX(point), point.y()), shift);
}

TimelinePointer::Cursor TimelinePointer::hoverCursor(TimelineHitZone zone) {
    switch (zone) {
    case TimelineHitZone::playheadCap:
    case TimelineHitZone::rangeSlide: return Cursor::openHand;
    case TimelineHitZone::ruler: return Cursor::pointingHand;
    case TimelineHitZone::inHandle:
    case TimelineHitZone::outHandle: return Cursor::resizeLeftRight;
    case TimelineHitZone::rangeSelect: return Cursor::crosshair;
    }
    return Cursor::arrow;
}

TimelinePointer::Cursor TimelinePointer::dragCursor(TimelineHitZone zone) {
    switch (zone) {
    case TimelineHitZone::playheadCap:
    case TimelineHitZone::ruler:
    case TimelineHitZone::rangeSlide: return Cursor::closedHand;
    case TimelineHitZone::inHandle:
    case TimelineHitZone::outHandle: return Cursor::resizeLeftRight;
    case TimelineHitZone::rangeSelect: return Cursor::crosshair;
    }
    return Cursor::arrow;
}

// The pull is 6 pixels wide but never more than 0.16 s. At 100 pixels per second it is 0.06 s; at
// 20, 6 / 20 = 0.3 is cut to 0.16. The first branch also keeps a zero scale out of the division.
double TimelinePointer::snapRadius(double pps) { return pps < 1 ? 0.16 : std::min(6 / pps, 0.16); }

double TimelinePointer::snap(double time, bool fine) const {
    // Holding the fine key turns snapping off as well as slowing the drag, so a time close to a
    // boundary can still be reached.
    if (!m_snapToSpeech || fine || m_boundaries.empty()) return time;
    const double radius = snapRadius(m_geometry.pixelsPerSecond());
    std::optional<double> best;
    double bestDistance = 0;
    for (const double boundary : m_boundaries) {
        const double distance = std::fabs(boundary - time);
        if (distance > radius) continue;
        // Among equal distances the later boundary wins.
        if (!best || distance <= bestDistance) {
            best = boundary;
            bestDistance = distance;
        }
    }
    return best.value_or(time);
}

void TimelinePointer::beginScrub() {
    // Drag calls this on every step, so the flag lets the host hear the start once per gesture.
    // Release sends the matching end only if the flag is set.
    if (m_scrubNotified) return;
    m_scrubNotified = true;
    if (m_host.scrubStateChanged) m_host.scrubStateChanged(true);
}

void TimelinePointer::press(QPointF point, bool shift, bool) {
    const TimelineHitZone zone = zoneAt(point, shift);
    m_zone = zone;
    m_down = m_last = point;
    m_exceeded = false;
    m_scrubNotified = false;
    // The raw times follow the pointer without snapping, while the slide times stay as they were
    // at the press.
    m_rawIn = m_slideStart = m_host.readStartTime();
    m_rawOut = m_slideEnd = m_host.readEndTime();
    // Kept from the press because the seeks made during a slide can change the current time that
    // sync brings in.
    m_slidePlayhead = m_geometry.currentTime;
    m_slideDelta = 0;
    m_rawPlayhead = m_anchor = m_geometry.time(contentX(point));
    m_host.activeDragChanged(zone);
    m_host.setCursor(dragCursor(zone));
    switch (zone) {
    case TimelineHitZone::playheadCap:
        beginScrub();
        // Grabbing the cap keeps the playhead's own time, not the time under the pointer, so a
        // press alone does not move it.
        m_rawPlayhead = m_geometry.currentTime;
        m_host.dragTimecodeChanged(m_rawPlayhead);
        break;
    case TimelineHitZone::ruler:
        beginScrub();
        m_rawPlayhead = m_geometry.time(contentX(point));
        m_host.dragTimecodeChanged(m_rawPlayhead);
        m_host.seek(m_rawPlayhead);
        break;
    case TimelineHitZone::inHandle:
        beginScrub();
        m_host.dragTimecodeChanged(m_rawIn);
        break;
    case TimelineHitZone::outHandle:
        beginScrub();
        m_host.dragTimecodeChanged(m_rawOut);
        break;
    // Nothing is reported as a scrub yet: without enough movement this press ends as a click that
    // seeks.
    case TimelineHitZone::rangeSlide:
    case TimelineHitZone::rangeSelect: break;
    }
}

void TimelinePointer::drag(QPointF point, bool fineHeld) {
    if (!m_zone) return;
    const double previousX = m_last.x();
    m_last = point;
    // Once 3 pixels of horizontal travel are reached the flag stays set, so dragging back to the
    // start does not turn the gesture into a click again.
    if (!m_exceeded && std::fabs(point.x() - m_down.x()) >= 3) m_exceeded = true;
    const double fine = fineHeld ? 0.25 : 1.0;
    const double limit = m_geometry.effectiveDuration();
    // The floor of 1 keeps the division below finite when the scale is zero.
    const double rate = std::max(m_geometry.pixelsPerSecond(), 1.0);
    const double delta = (point.x() - previousX) / rate;
    // The trim is reported before the seek: a host that redraws the range
    // from its own state on every seek would otherwise put back the old one.
    const auto trimmed = [this] {
        if (m_host.trimChanged) m_host.trimChanged();
    };
    switch (*m_zone) {
    case TimelineHitZone::playheadCap:
    case TimelineHitZone::ruler: {
        beginScrub();
        // Fine mode adds a quarter of each step to the last time; normal mode takes the time under
        // the pointer, so letting go of the fine key brings the playhead back to it.
        const double t = fineHeld ? std::clamp(m_rawPlayhead + delta * 0.25, 0.0, limit) : m_geometry.time(contentX(point));
        m_rawPlayhead = t;
        m_host.dragTimecodeChanged(t);
        m_host.seek(t);
        m_host.ensureVisibleX(m_geometry.x(t));
        break;
    }
    case TimelineHitZone::inHandle: {
        beginScrub();
        const double ceiling = m_host.readEndTime() - TrimTimelineGeometry::minimumRange;
        // Steps add up in the unsnapped time. Were the snapped value carried on, small steps could
        // never leave a boundary. With one at 10.0 and a radius of 0.06, raw 9.95 writes 10.0 and
        // raw 10.07 writes 10.07.
        m_rawIn = std::max(std::min(m_rawIn + delta * fine, ceiling), 0.0);
        // Limited again because snapping may land beyond the ceiling. The upper bound is kept at
        // zero or more since std::clamp needs its bounds in order.
        const double value = std::clamp(snap(m_rawIn, fineHeld), 0.0, std::max(ceiling, 0.0));
        m_host.writeStartTime(value);
        m_host.dragTimecodeChanged(value);
        trimmed();
        m_host.seek(value);
        m_host.ensureVisibleX(m_geometry.x(value));
        break;
    }
    case TimelineHitZone::outHandle: {
        beginScrub();
        const double floor = m_host.readStartTime() + TrimTimelineGeometry::minimumRange;
        m_rawOut = std::min(std::max(m_rawOut + delta * fine, floor), limit);
        const double value = std::max(std::min(snap(m_rawOut, fineHeld), limit), floor);
        m_host.writeEndTime(value);
        m_host.dragTimecodeChanged(value);
        trimmed();
        m_host.seek(value);
        m_host.ensureVisibleX(m_geometry.x(value));
        break;
    }
    case TimelineHitZone::rangeSlide: {
        // Travel before the threshold is dropped, as m_last has already moved on, so the range
        // starts without a jump.
        if (!m_exceeded) return;
        beginScrub();
        // Limiting the shift rather than each end keeps the range's length. With a limit of 60 and
        // a range of 10 to 20, the shift stays between -10 and 40.
        m_slideDelta = std::max(std::min(m_slideDelta + delta * fine, limit - m_slideEnd), -m_slideStart);
        const double start = m_slideStart + m_slideDelta;
        const double end = std::min(m_slideEnd + m_slideDelta, limit);
        m_host.writeStartTime(start);
        m_host.writeEndTime(end);
        m_host.dragTimecodeChanged(start);
        const bool inside = m_slidePlayhead >= m_slideStart && m_slidePlayhead <= m_slideEnd;
        trimmed();
        // A playhead inside the range at the press travels with it: range 10 to 20, playhead 14,
        // shift 3 gives 17. One outside is sent to the new start, 13.
        m_host.seek(inside ? std::max(std::min(m_slidePlayhead + m_slideDelta, end), start) : start);
        // Scrolls to the edge that leads in the direction of movement.
        m_host.ensureVisibleX(m_geometry.x(point.x() >= previousX ? end : start));
        break;
    }
    case TimelineHitZone::rangeSelect: {
        if (!m_exceeded) return;
        beginScrub();
        const double v = snap(m_geometry.time(contentX(point)), fineHeld);
        const double a = m_anchor;
        double lo = std::min(v, a);
        double hi = std::max(v, a);
        // A selection that is too short grows from the anchor towards the pointer's side. If the
        // media's edge stops it, the other end moves back past the anchor to make up the length.
        if (hi - lo < TrimTimelineGeometry::minimumRange) {
            if (v >= a) {
                hi = std::min(a + TrimTimelineGeometry::minimumRange, limit);
                lo = std::max(hi - TrimTimelineGeometry::minimumRange, 0.0);
            } else {
                lo = std::max(a - TrimTimelineGeometry::minimumRange, 0.0);
                hi = std::min(lo + TrimTimelineGeometry::minimumRange, limit);
            }
        }
        m_host.writeStartTime(lo);
        m_host.writeEndTime(hi);
        m_host.dragTimecodeChanged(v);
        trimmed();
        m_host.seek(v);
        m_host.ensureVisibleX(m_geometry.x(v));
        break;
    }
    }
}

void TimelinePointer::release(QPointF point, bool inside, bool shift) {
    if (!m_zone) return;
    switch (*m_zone) {
    case TimelineHitZone::inHandle:
    case TimelineHitZone::outHandle:
        // Sent even when the handle was pressed and not moved.
        if (m_host.trimChanged) m_host.trimChanged();
        break;
    case TimelineHitZone::rangeSlide:
    case TimelineHitZone::rangeSelect:
        if (!m_exceeded) m_host.seek(m_geometry.time(contentX(point)));
        else if (m_host.trimChanged) m_host.trimChanged();
        break;
    case TimelineHitZone::playheadCap:
    case TimelineHitZone::ruler: break;
    }
    if (m_scrubNotified) {
        m_scrubNotified = false;
        if (m_host.scrubStateChanged) m_host.scrubStateChanged(false);
    }
    // Cleared before hover is worked out, since move and leave do nothing while a zone is set.
    m_zone.reset();
    m_exceeded = false;
    m_host.activeDragChanged(std::nullopt);
    m_host.dragTimecodeChanged(std::nullopt);
    if (inside) {
        // The pointer may now be over another zone than the one pressed, so the zone is tested
        // afresh.
        const TimelineHitZone zone = zoneAt(point, shift);
        m_host.hoverChanged(zone, contentX(point), m_geometry.time(contentX(point)));
        m_host.setCursor(hoverCursor(zone));
    } else {
        m_host.hoverChanged(std::nullopt, std::nullopt, std::nullopt);
        m_host.setCursor(Cursor::arrow);
    }
}

void TimelinePointer::move(QPointF point, bool inside, bool shift) {
    // During a drag the pressed zone keeps its cursor, whatever lies under the pointer.
    if (m_zone) return;
    if (!inside) {
        m_host.hoverChanged(std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    const TimelineHitZone zone = zoneAt(point, shift);
    m_host.hoverChanged(zone, contentX(point), m_geometry.time(contentX(point)));
    m_host.setCursor(hoverCursor(zone));
}

void TimelinePointer::leave() {
    if (m_zone) return;
    m_host.hoverChanged(std::nullopt, std::nullopt, std::nullopt);
    m_host.setCursor(Cursor::arrow);
}

bool TimelinePointer::wheel(QPointF point, double horizontalDelta, double verticalDelta, bool zoomModifier) {
    if (zoomModifier && std::fabs(verticalDelta) > 0.05) {
        // The factor is exponential, so equal and opposite turns cancel: a delta of 10 gives about
        // 1.16 and -10 about 0.86. The centre is held within the viewport.
        m_host.zoomAroundViewportX(std::pow(1.015, verticalDelta), std::clamp(point.x(), 0.0, m_viewportWidth));
        return true;
    }
    // Scrolling needs content more than a pixel wider than the viewport; otherwise false tells the
    // caller the event was not used.
    if (m_geometry.contentWidth > m_viewportWidth + 1 && std::fabs(horizontalDelta) > 0.1) {
        m_host.scrollBy(-horizontalDelta);
        return true;
    }
    return false;
}

void TimelinePointer::pinch(QPointF point, double magnification) {
    // One event can at most halve or double the scale: 0.2 gives 1.2, while -0.8 gives 0.5 instead
    // of 0.2.
    m_host.zoomAroundViewportX(std::clamp(1 + magnification, 0.5, 2.0), std::clamp(point.x(), 0.0, m_viewportWidth));
}
