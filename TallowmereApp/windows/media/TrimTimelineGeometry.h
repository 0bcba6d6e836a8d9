// The trim timeline's geometry: seconds to content x and back, the
// sanitised in and out points (at least 0.1 s apart), the handles', the
// playhead cap's and the slide area's hit rectangles, the zone under a
// point, and the ruler's steps and labels. Content x runs over the whole
// (zoomed) strip; the ruler band is y 0–30, the track band y 30–90, the
// track inset 14 points on each side. A plain value; pure; any thread.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

enum class TimelineHitZone { playheadCap, ruler, inHandle, outHandle, rangeSlide, rangeSelect };

struct TrimTimelineGeometry {
    double contentWidth = 0;
    double totalDuration = 0;
    double startTime = 0;
    double endTime = 0;
    double currentTime = 0;

    static constexpr double inset = 14;
    static constexpr double rulerHeight = 30;
    static constexpr double trackTop = 30;
    static constexpr double trackHeight = 60;
    static constexpr double minimumRange = 0.1;
    static constexpr double handleHitMargin = 8;  // the extra outer reach the pointer layer uses
    static constexpr std::array<double, 12> candidateRulerSteps{0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600};

    bool operator==(const TrimTimelineGeometry&) const = default;

    double trackRightEdge() const;
    double trackWidth() const;
    // The largest of the duration, the out point and 1 s.
    double effectiveDuration() const;
    double pixelsPerSecond() const;
    double clampedStart() const;
    double clampedEnd() const;
    double startX() const;
    double endX() const;
    double selectionPixelWidth() const;
    double handleInnerWidth() const;

    double x(double time) const;
    double time(double x) const;

    QRectF inHandleRect(double extraOuterHit = handleHitMargin) const;
    QRectF outHandleRect(double extraOuterHit = handleHitMargin) const;
    QRectF playheadCapRect() const;
    // Absent when the selection covers the whole media or is too narrow to slide.
    std::optional<QRectF> slideRangeRect() const;
    TimelineHitZone hitZone(QPointF point, bool shiftPressed) const;

    struct RulerStep {
        double major = 600;
        int divisions = 4;
        double minor() const { return major / divisions; }
    };
    // The first candidate whose ticks lie at least 76 points apart (600 s when none does).
    RulerStep rulerStep() const;
    // The content x range the ruler draws for a viewport at `scrollOffset`: the visible part ±60 points.
    std::pair<double, double> rulerSpan(double scrollOffset, double viewportWidth) const;

    static int rulerMinorDivisions(double majorStep);
    // "%d:%02d.%d" for steps below 1 s, else "%d:%02d"; minutes are not wrapped into hours.
    static QString formatRulerLabel(double seconds, double majorStep);
};
