// The trim timeline's pointer machine: presses, drags, releases, hovering,
// wheel and pinch, hit-tested with TrimTimelineGeometry and reported through
// callbacks (seek, trim writes, scrub state, scrolling and zooming). It owns
// no media state: it reads the in and out points through its host and
// writes them back. The overlay widget feeds it Qt's mouse, wheel and
// gesture events; tests feed it synthetic ones. Points are viewport
// coordinates (content x = x + scrollOffsetX). The "fine" modifier is Alt,
// or Ctrl for desktops whose window manager takes Alt-drags. GUI thread.
#pragma once

#include "media/TrimTimelineGeometry.h"

#include <QPointF>
#include <functional>
#include <optional>
#include <vector>

class TimelinePointer {
public:
    enum class Cursor { arrow, openHand, closedHand, pointingHand, resizeLeftRight, crosshair };

    struct Host {
        std::function<double()> readStartTime = [] { return 0.0; };
        std::function<double()> readEndTime = [] { return 0.0; };
        std::function<void(double)> writeStartTime = [](double) {};
        std::function<void(double)> writeEndTime = [](double) {};
        std::function<void(std::optional<TimelineHitZone>)> activeDragChanged = [](auto) {};
        std::function<void(std::optional<TimelineHitZone>, std::optional<double>, std::optional<double>)> hoverChanged =
            [](auto, auto, auto) {};
        std::function<void(std::optional<double>)> dragTimecodeChanged = [](auto) {};
        std::function<void(double)> seek = [](double) {};
        std::function<void()> trimChanged;               // optional
        std::function<void(bool)> scrubStateChanged;     // optional
        std::function<void(double)> scrollBy = [](double) {};
        std::function<void(double)> ensureVisibleX = [](double) {};
        std::function<void(double, double)> zoomAroundViewportX = [](double, double) {};
        std::function<void(Cursor)> setCursor = [](Cursor) {};
    };

    explicit TimelinePointer(Host host) : m_host(std::move(host)) {}

    // The configuration of the latest update. The playhead is read from the geometry given here.
    void sync(double viewportWidth, double scrollOffsetX, const TrimTimelineGeometry& geometry, bool snapToSpeech,
              std::vector<double> boundaries);

    void press(QPointF point, bool shift, bool fine);
    void drag(QPointF point, bool fine);
    void release(QPointF point, bool inside, bool shift);
    void move(QPointF point, bool inside, bool shift);
    void leave();
    // True when the wheel event was used; false passes it on (vertical scrolling of an enclosing view).
    bool wheel(QPointF point, double horizontalDelta, double verticalDelta, bool zoomModifier);
    void pinch(QPointF point, double magnification);

    std::optional<TimelineHitZone> currentDragZone() const { return m_zone; }
    bool hasExceededDragThreshold() const { return m_exceeded; }

    static Cursor hoverCursor(TimelineHitZone zone);
    static Cursor dragCursor(TimelineHitZone zone);
    // The radius within which a dragged time snaps to a boundary.
    static double snapRadius(double pixelsPerSecond);

private:
    double contentX(QPointF point) const { return point.x() + m_scrollOffsetX; }
    TimelineHitZone zoneAt(QPointF point, bool shift) const;
    double snap(double time, bool fine) const;
    void beginScrub();

    Host m_host;
    double m_viewportWidth = 1;
    double m_scrollOffsetX = 0;
    TrimTimelineGeometry m_geometry{1, 1, 0, 1, 0};
    bool m_snapToSpeech = false;
    std::vector<double> m_boundaries;

    std::optional<TimelineHitZone> m_zone;
    QPointF m_down;
    QPointF m_last;
    bool m_exceeded = false;
    bool m_scrubNotified = false;
    double m_rawIn = 0;
    double m_rawOut = 0;
    double m_slideStart = 0;
    double m_slideEnd = 0;
    double m_slidePlayhead = 0;
    double m_slideDelta = 0;
    double m_anchor = 0;
    double m_rawPlayhead = 0;
};
