// The trim timeline's geometry, hit zones, ruler and pointer machine, fed
// with synthetic presses, drags, wheel turns and pinches.
#include "media/TimelinePointer.h"
#include "media/TrimTimelineGeometry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The return braces fill the geometry's members by position, so a change to their order there
// silently swaps values here. Width is the whole strip, of which 14 points on each side lie
// outside the track.
TrimTimelineGeometry geometry(double width, double duration, double start, double end, double current = 0) {
    return {width, duration, start, end, current};
}

} // namespace

TEST(TrimTimelineGeometry, TrackTimesAndClamps) {
    // A strip of 50 leaves only 50 - 28 = 22 points of track, so the minimum of 40 takes over and
    // the last second lies at 14 + 40 = 54, beyond the strip's own width.
    const TrimTimelineGeometry narrow = geometry(50, 10, 0, 10);
    EXPECT_DOUBLE_EQ(narrow.x(0), 14);
    EXPECT_DOUBLE_EQ(narrow.x(10), 54);
    EXPECT_DOUBLE_EQ(narrow.trackWidth(), 40);
    const TrimTimelineGeometry wide = geometry(1000, 10, 0, 10);
    EXPECT_DOUBLE_EQ(wide.x(10), 986);
    // Both directions clamp: times before 0 land on the track's left edge, and positions off the
    // track give 0 or the duration, so a pointer outside the strip still yields a valid time.
    EXPECT_DOUBLE_EQ(wide.x(-5), 14);
    EXPECT_DOUBLE_EQ(wide.time(0), 0);
    EXPECT_DOUBLE_EQ(wide.time(2000), 10);
    EXPECT_DOUBLE_EQ(wide.time(wide.x(3.5)), 3.5);
    // Unknown duration: one second; an out point beyond the media widens the strip.
    EXPECT_DOUBLE_EQ(geometry(100, 0, 0, 0).effectiveDuration(), 1);
    EXPECT_DOUBLE_EQ(geometry(100, 10, 0, 12).effectiveDuration(), 12);
    // A range of 0.05 s is shorter than the 0.1 s minimum. The out point keeps its place and the
    // in point gives way, 5.05 - 0.1 = 4.95.
    const TrimTimelineGeometry tiny = geometry(1000, 10, 5, 5.05);
    EXPECT_NEAR(tiny.clampedStart(), 4.95, 1e-9);
    EXPECT_NEAR(tiny.clampedEnd(), 5.05, 1e-9);
}

TEST(TrimTimelineGeometry, HandlesCapAndSlideArea) {
    // 1000 wide, 10 s: 97.2 points a second.
    const TrimTimelineGeometry g = geometry(1000, 10, 2, 6, 0);
    // A handle reaches 22 points outside the selection but at most 4 inside, which leaves the
    // middle free for sliding.
    EXPECT_DOUBLE_EQ(g.handleInnerWidth(), 4);
    EXPECT_DOUBLE_EQ(g.inHandleRect().left(), g.startX() - 22);
    EXPECT_DOUBLE_EQ(g.inHandleRect().right(), g.startX() + 4);
    EXPECT_DOUBLE_EQ(g.outHandleRect().right(), g.endX() + 22);
    // The cap is 26 wide and centred on the playhead: at 0 s that is 14 - 13 = 1, at 10 s 986 - 13
    // = 973.
    EXPECT_EQ(g.playheadCapRect(), QRectF(1, 0, 26, 30));
    EXPECT_EQ(geometry(1000, 10, 2, 6, 10).playheadCapRect(), QRectF(973, 0, 26, 30));
    // Here the minimum track puts 10 s at x 54, so the cap would run from 41 to 67 and is cut at
    // 60.
    EXPECT_EQ(geometry(60, 10, 2, 6, 10).playheadCapRect().right(), 60);  // clipped at the strip's end
    ASSERT_TRUE(g.slideRangeRect());
    // The second argument stands for Shift: it turns a press inside the selection from sliding the
    // range into drawing a new one.
    EXPECT_EQ(g.hitZone({g.x(4), 50}, false), TimelineHitZone::rangeSlide);
    EXPECT_EQ(g.hitZone({g.x(4), 50}, true), TimelineHitZone::rangeSelect);
    EXPECT_EQ(g.hitZone({g.startX() - 10, 50}, false), TimelineHitZone::inHandle);
    EXPECT_EQ(g.hitZone({g.endX() + 10, 50}, false), TimelineHitZone::outHandle);
    EXPECT_EQ(g.hitZone({g.x(8), 50}, false), TimelineHitZone::rangeSelect);
    EXPECT_EQ(g.hitZone({g.x(8), 95}, false), TimelineHitZone::rangeSelect);
    // The ruler band ends just before y 30. Within it the cap wins over the ruler, and Shift
    // changes neither; from y 30 on, the track's zones apply.
    EXPECT_EQ(g.hitZone({14, 29.9}, true), TimelineHitZone::playheadCap);
    EXPECT_EQ(g.hitZone({500, 29.9}, true), TimelineHitZone::ruler);
    EXPECT_EQ(g.hitZone({g.x(8), 30}, false), TimelineHitZone::rangeSelect);
    EXPECT_EQ(g.hitZone({g.x(4), 30}, false), TimelineHitZone::rangeSlide);
    // The whole media selected, or a selection too narrow: no slide area.
    EXPECT_FALSE(geometry(1000, 10, 0, 10).slideRangeRect());
    // Edges within 0.01 s of the media's ends, about one point here, count as the whole media,
    // since such a range has no room to slide.
    EXPECT_FALSE(geometry(1000, 10, 0.01, 9.99).slideRangeRect());
    // 20 / 97.2 s is a selection exactly 20 points wide, which is still too narrow for a slide
    // area.
    const TrimTimelineGeometry twenty = geometry(972 + 28, 10, 2, 2 + 20 / 97.2);
    EXPECT_NEAR(twenty.selectionPixelWidth(), 20, 1e-9);
    EXPECT_FALSE(twenty.slideRangeRect());
    EXPECT_DOUBLE_EQ(twenty.handleInnerWidth(), 4);
    // In a narrow selection the handles shrink to a quarter of its width, 10 / 4 = 2.5, so they
    // can't meet. At 20 points a quarter would be 5 and the cap of 4 applies.
    const TrimTimelineGeometry ten = geometry(1000, 10, 2, 2 + 10 / 97.2);
    EXPECT_NEAR(ten.handleInnerWidth(), 2.5, 1e-9);
    // Five points in is the middle of the selection, past both inner handle parts. With no slide
    // area there, the press starts a new range.
    EXPECT_EQ(ten.hitZone({ten.startX() + 5, 50}, false), TimelineHitZone::rangeSelect);
}

TEST(TrimTimelineGeometry, RulerStepsAndLabels) {
    // 2 points a second: 60 s steps of 5 minor intervals.
    const TrimTimelineGeometry slow = geometry(28 + 2 * 600, 600, 0, 600);
    EXPECT_DOUBLE_EQ(slow.rulerStep().major, 60);
    EXPECT_EQ(slow.rulerStep().divisions, 5);
    EXPECT_DOUBLE_EQ(slow.rulerStep().minor(), 12);
    // The two ends of the step table: at 0.1 points a second even 600 s spans just 60 points but
    // nothing coarser is used, and at 1000 points a second the finest step, 0.2 s, spans 200.
    EXPECT_DOUBLE_EQ(geometry(28 + 0.1 * 10000, 10000, 0, 10000).rulerStep().major, 600);
    EXPECT_DOUBLE_EQ(geometry(28 + 1000, 1, 0, 1).rulerStep().major, 0.2);
    // The counts keep minor ticks on readable times: 2 s in 4 parts gives 0.5 s, 15 s in 3 gives 5
    // s, and 120 s in 4 gives 30 s.
    const std::pair<double, int> divisions[] = {{0.2, 5}, {0.5, 5}, {1, 5}, {2, 4}, {5, 5}, {10, 5},
                                                {15, 3},  {30, 3},  {60, 5}, {120, 4}, {300, 4}, {600, 4}};
    for (const auto& [step, count] : divisions) EXPECT_EQ(TrimTimelineGeometry::rulerMinorDivisions(step), count) << step;
    // Steps under a second show tenths; others round to whole seconds before the minutes are split
    // off, so 59.6 becomes 1:00 and not 0:60. Minutes run on past 59 without hours, and negative
    // times read as zero.
    const std::tuple<double, double, const char*> labels[] = {
        {0.4, 0.2, "0:00.4"}, {59.5, 0.5, "0:59.5"}, {65.5, 0.2, "1:05.5"}, {59.6, 5, "1:00"},
        {125, 10, "2:05"},    {3725, 60, "62:05"},   {-3, 1, "0:00"},
    };
    for (const auto& [value, step, text] : labels) EXPECT_EQ(TrimTimelineGeometry::formatRulerLabel(value, step), text);
    // The span to draw is the visible part, here 100 to 400, plus 60 points on each side so that
    // labels cut by an edge still appear. It is clamped to the content, as the second case shows.
    EXPECT_EQ(geometry(1000, 10, 0, 10).rulerSpan(100, 300), (std::pair<double, double>{40, 460}));
    EXPECT_EQ(geometry(1000, 10, 0, 10).rulerSpan(0, 1000), (std::pair<double, double>{0, 1000}));
}

namespace {

// A host that keeps the bound values and records every call.
struct Recorder {
    double start = 0;
    double end = 0;
    QStringList calls;
    std::vector<double> seeks;
    std::vector<std::pair<double, double>> zooms;
    std::vector<double> scrolls;
    int trims = 0;
    // Each callback captures this recorder's address, so the recorder must stay where it is and
    // outlive the pointer that holds the host.
    TimelinePointer::Host host() {
        TimelinePointer::Host h;
        h.readStartTime = [this] { return start; };
        h.readEndTime = [this] { return end; };
        h.writeStartTime = [this](double v) { start = v; };
        h.writeEndTime = [this](double v) { end = v; };
        h.seek = [this](double t) { seeks.push_back(t); };
        h.trimChanged = [this] { ++trims; };
        h.scrubStateChanged = [this](bool on) { calls << (on ? "scrub-on" : "scrub-off"); };
        h.scrollBy = [this](double d) { scrolls.push_back(d); };
        h.zoomAroundViewportX = [this](double f, double x) { zooms.push_back({f, x}); };
        return h;
    }
};

// 1000 points for 10 s (97.2 points a second), range 2–6, playhead at 3.
struct Timeline {
    Recorder recorder;
    TimelinePointer pointer{recorder.host()};
    TrimTimelineGeometry g;
    // The recorder is declared before the pointer because the pointer's initializer calls
    // recorder.host(). Copying a Timeline would leave the copy's callbacks writing to the
    // original.
    explicit Timeline(double start = 2, double end = 6, bool snap = false, std::vector<double> boundaries = {},
                      double width = 1000) {
        recorder.start = start;
        recorder.end = end;
        g = geometry(width, 10, start, end, 3);
        // The geometry is synced once and not refreshed when a drag writes new times. The tests
        // can therefore keep using g for positions, and g.startX() stays at the original in point.
        pointer.sync(width, 0, g, snap, std::move(boundaries));
    }
    // The default y of 60 is below the ruler, so a press there reaches the track and its handles.
    QPointF at(double time, double y = 60) const { return {g.x(time), y}; }
};

} // namespace

TEST(TimelinePointer, ClickSeeksWithoutScrubbing) {
    Timeline t;
    // 4 s lies inside the range, so this press could become a slide; only movement past the
    // threshold decides that. As a click it seeks to where the button was released, and the range
    // stays as it was.
    t.pointer.press(t.at(4), false, false);
    t.pointer.drag(t.at(4) + QPointF(2, 0), false);  // under the 3-point threshold
    t.pointer.release(t.at(4) + QPointF(2, 0), true, false);
    EXPECT_TRUE(t.recorder.calls.isEmpty());
    ASSERT_EQ(t.recorder.seeks.size(), 1u);
    EXPECT_NEAR(t.recorder.seeks[0], 4 + 2 / 97.2, 1e-9);
    EXPECT_EQ(t.recorder.trims, 0);
    EXPECT_DOUBLE_EQ(t.recorder.start, 2);
    EXPECT_DOUBLE_EQ(t.recorder.end, 6);
    // The ruler seeks on the press and brackets the scrub.
    t.pointer.press(t.at(7, 10), false, false);
    EXPECT_EQ(t.recorder.calls, QStringList{"scrub-on"});
    EXPECT_NEAR(t.recorder.seeks.back(), 7, 1e-9);
    t.pointer.release(t.at(7, 10), true, false);
    EXPECT_EQ(t.recorder.calls, (QStringList{"scrub-on", "scrub-off"}));
    // The playhead cap does not move the playhead on the press.
    const std::size_t seeks = t.recorder.seeks.size();
    t.pointer.press(t.at(3, 10), false, false);
    EXPECT_EQ(t.recorder.seeks.size(), seeks);
    t.pointer.release(t.at(3, 10), true, false);
}

TEST(TimelinePointer, HandlesStopATenthApartAndFineMovesAQuarter) {
    Timeline t;
    t.pointer.press({t.g.startX(), 60}, false, false);
    ASSERT_EQ(t.pointer.currentDragZone(), TimelineHitZone::inHandle);
    // The drag asks for 9 s but the in point stops 0.1 s before the out point, 6 - 0.1 = 5.9. It
    // does not push the out point along.
    t.pointer.drag({t.g.x(9), 60}, false);
    EXPECT_NEAR(t.recorder.start, 5.9, 1e-9);
    t.pointer.release({t.g.x(9), 60}, true, false);
    EXPECT_EQ(t.recorder.trims, 2);  // one for the drag, one for the release

    Timeline out;
    out.pointer.press({out.g.endX(), 60}, false, false);
    ASSERT_EQ(out.pointer.currentDragZone(), TimelineHitZone::outHandle);
    // The mirror case: the out point stops at 2 + 0.1 = 2.1.
    out.pointer.drag({out.g.x(0), 60}, false);
    EXPECT_NEAR(out.recorder.end, 2.1, 1e-9);
    out.pointer.drag({out.g.x(0) + 5000, 60}, false);
    EXPECT_NEAR(out.recorder.end, 10, 1e-9);  // not past the media's end
    out.pointer.release({0, 60}, false, false);

    Timeline fine;
    fine.pointer.press({fine.g.startX(), 60}, false, false);
    // 97.2 points are one second, and fine mode applies a quarter of it: 2 + 0.25.
    fine.pointer.drag({fine.g.startX() + 97.2, 60}, true);
    EXPECT_NEAR(fine.recorder.start, 2.25, 1e-9);
    fine.pointer.release({0, 60}, true, false);
}

TEST(TimelinePointer, SlideClampsAndComesBackAtOnce) {
    Timeline t(1, 5);
    const QPointF down = t.at(3);
    t.pointer.press(down, false, false);
    ASSERT_EQ(t.pointer.currentDragZone(), TimelineHitZone::rangeSlide);
    // Three seconds to the left would put the start at -2. The slide stops at 0 and keeps the
    // length of 4 s, so the end becomes 4.
    t.pointer.drag(down - QPointF(97.2 * 3, 0), false);
    EXPECT_NEAR(t.recorder.start, 0, 1e-9);
    EXPECT_NEAR(t.recorder.end, 4, 1e-9);
    t.pointer.drag(down - QPointF(97.2 * 3 + 50, 0), false);
    EXPECT_NEAR(t.recorder.start, 0, 1e-9);
    // The pointer turns back by one second and the range follows by one second, though the pointer
    // is still about 2.5 s left of the press. The overshoot is dropped at the limit; measured from
    // the press, the start would still be stuck at 0.
    t.pointer.drag(down - QPointF(97.2 * 3 + 50 - 97.2, 0), false);
    EXPECT_NEAR(t.recorder.start, 1, 1e-9);
    EXPECT_NEAR(t.recorder.end, 5, 1e-9);
    t.pointer.release(down, true, false);
    EXPECT_EQ(t.recorder.calls, (QStringList{"scrub-on", "scrub-off"}));
}

TEST(TimelinePointer, NewRangesAreAtLeastATenth) {
    Timeline t(2, 6);
    t.pointer.press(t.at(8), false, false);
    ASSERT_EQ(t.pointer.currentDragZone(), TimelineHitZone::rangeSelect);
    // Four points pass the drag threshold but are only about 0.04 s, so the end is pushed out to
    // the 0.1 s minimum.
    t.pointer.drag(t.at(8) + QPointF(4, 0), false);
    EXPECT_NEAR(t.recorder.start, 8, 1e-9);
    EXPECT_NEAR(t.recorder.end, 8.1, 1e-9);
    t.pointer.drag(t.at(9.5), false);
    EXPECT_NEAR(t.recorder.end, 9.5, 1e-9);
    t.pointer.release(t.at(9.5), true, false);

    Timeline left(2, 6);
    left.pointer.press(left.at(0, 60), true, false);  // Shift: a new range anywhere in the track
    ASSERT_EQ(left.pointer.currentDragZone(), TimelineHitZone::rangeSelect);
    // A leftward drag normally moves the start away from the anchor. At 0 there is no room, so the
    // minimum length is made up on the right instead.
    left.pointer.drag(left.at(0) - QPointF(20, 0), false);
    EXPECT_NEAR(left.recorder.start, 0, 1e-9);
    EXPECT_NEAR(left.recorder.end, 0.1, 1e-9);
    left.pointer.release(left.at(0), true, true);
}

TEST(TimelinePointer, SnappingRadius) {
    // The argument is points a second. The radius is 6 points, 6 / 100 = 0.06 s, but no more than
    // 0.16 s: at 20 points a second 6 points would be 0.3 s and catch far too much.
    EXPECT_DOUBLE_EQ(TimelinePointer::snapRadius(100), 0.06);
    EXPECT_DOUBLE_EQ(TimelinePointer::snapRadius(20), 0.16);
    EXPECT_DOUBLE_EQ(TimelinePointer::snapRadius(0.5), 0.16);
    // 1028 points for 10 s: 100 points a second; a boundary 0.05 s from the dragged in point.
    Timeline t(2, 6, true, {3.05, 3.2}, 1028);
    t.pointer.press({t.g.startX(), 60}, false, false);
    // The raw in point is 3.0, and 3.05 is within the 0.06 s radius.
    t.pointer.drag({t.g.x(3), 60}, false);
    EXPECT_NEAR(t.recorder.start, 3.05, 1e-9);
    // Snapping starts from the raw position, not from the last snapped one. Adding the 0.1 s move
    // to 3.05 would give 3.15, which would catch 3.2 instead.
    t.pointer.drag({t.g.x(3) + 10, 60}, false);  // the unsnapped 3.1 is nearer 3.05 (0.05) than 3.2 (0.1)
    EXPECT_NEAR(t.recorder.start, 3.05, 1e-9);
    t.pointer.drag({t.g.x(3) + 20, 60}, false);  // 3.2 exactly
    EXPECT_NEAR(t.recorder.start, 3.2, 1e-9);
    t.pointer.drag({t.g.x(3) + 20, 60}, true);  // fine: no snapping
    t.pointer.release({0, 60}, true, false);
}

TEST(TimelinePointer, WheelAndPinchZoomOrScroll) {
    Timeline t;
    // The zoom factor is 1.015 raised to the vertical delta, so turns of 10 and -10 cancel each
    // other out.
    EXPECT_TRUE(t.pointer.wheel({100, 50}, 0, 10, true));
    EXPECT_NEAR(t.recorder.zooms.back().first, 1.1605, 1e-3);
    // The anchor is clamped to the viewport: x 2000 becomes 1000.
    EXPECT_TRUE(t.pointer.wheel({2000, 50}, 0, -10, true));
    EXPECT_NEAR(t.recorder.zooms.back().first, 0.8617, 1e-3);
    EXPECT_DOUBLE_EQ(t.recorder.zooms.back().second, 1000);
    // False means the event was not used. A zoom turn this small is ignored rather than sent on as
    // a factor of almost 1.
    EXPECT_FALSE(t.pointer.wheel({100, 50}, 0, 0.05, true));
    EXPECT_FALSE(t.pointer.wheel({100, 50}, 0, 10, false));  // passed on
    EXPECT_FALSE(t.pointer.wheel({100, 50}, 20, 0, false));  // everything fits
    // A viewport of 400 over content 1000 wide leaves something to scroll, so the sideways turn
    // refused above is now taken, with its sign reversed.
    t.pointer.sync(400, 0, t.g, false, {});
    EXPECT_TRUE(t.pointer.wheel({100, 50}, 20, 0, false));
    EXPECT_DOUBLE_EQ(t.recorder.scrolls.back(), -20);
    // The pinch value is a change, not a factor, and may be negative. The resulting factor is kept
    // between 0.5 and 2 for each event, so one jump can't throw the view far off.
    t.pointer.pinch({100, 50}, 2.5);
    EXPECT_DOUBLE_EQ(t.recorder.zooms.back().first, 2);
    t.pointer.pinch({100, 50}, -0.8);
    EXPECT_DOUBLE_EQ(t.recorder.zooms.back().first, 0.5);
}

#include "media/TrimTimelineModel.h"

TEST(TrimTimelineModel, ZoomScrollAndEnsureVisible) {
    const TrimTimelineGeometry times = geometry(500, 60, 10, 20, 15);
    TrimTimelineModel model;
    // The scale stays between 1 and 12, and 1.005 settles on exactly 1, where the offset must be
    // 0.
    for (const auto& [request, scale] : std::vector<std::pair<double, double>>{{0.3, 1}, {1.005, 1}, {20, 12}}) {
        model.applyZoom(request, 100, 500, times);
        EXPECT_DOUBLE_EQ(model.zoomScale, scale) << request;
        if (scale == 1) {
            EXPECT_DOUBLE_EQ(model.scrollOffsetX, 0);
        }
    }
    // From 1x to 2x around viewport x 100: the time there stays there.
    model.resetZoom();
    TrimTimelineGeometry before = times;
    before.contentWidth = 500;
    // Viewport x 100 is 86 points into a track of 472. At 2x the track is 972, so that time moves
    // to about 191.1 and the offset must be 91.1. Simply doubling 100 would be wrong because the
    // margins don't scale.
    const double anchored = before.time(100);
    model.applyZoom(2, 100, 500, times);
    TrimTimelineGeometry after = times;
    after.contentWidth = 1000;
    EXPECT_NEAR(after.x(anchored) - model.scrollOffsetX, 100, 1e-9);
    EXPECT_EQ(model.zoomLabel(), "2.0x");
    EXPECT_EQ(model.zoomHelp(), "Reset timeline zoom to fit (1x)");
    EXPECT_TRUE(model.canZoomOut());
    // Scrolling stays within range; narrowing the viewport brings the offset in.
    model.scrollBy(10000, 500);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 500);
    // Content is the scale times the viewport: 2 × 800 allows an offset up to 800 and 500 stays.
    // At 1.5 the limit is 1200 - 800 = 400, so the offset is pulled in.
    model.viewportResized(800);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 500);
    model.zoomScale = 1.5;
    model.viewportResized(800);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 400);
    // ensureVisible: a 28-point margin; no scrolling when everything fits.
    model.scrollOffsetX = 100;
    // 110 is visible but inside the margin, so the offset drops to 110 - 28 = 82. The next call
    // finds 300 well inside and leaves it alone; 990 would need 990 + 28 - 500 = 518 and is
    // clamped to 500.
    model.ensureVisible(110, 500, 1000);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 82);
    model.ensureVisible(300, 500, 1000);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 82);
    model.ensureVisible(990, 500, 1000);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 500);
    // One point of excess counts as fitting, so the offset returns to 0 and not to 1.
    model.ensureVisible(990, 500, 501);
    EXPECT_DOUBLE_EQ(model.scrollOffsetX, 0);
    model.resetZoom();
    EXPECT_FALSE(model.canZoomOut());
    EXPECT_EQ(model.zoomLabel(), "1x");
    EXPECT_EQ(model.zoomHelp(), "Timeline zoom (or pinch / Alt+Scroll)");
    model.zoomScale = 12;
    EXPECT_FALSE(model.canZoomIn());
}

TEST(TrimTimelineModel, PreciseTimeCutsTheTenthDown) {
    // Tenths are cut, not rounded, so a readout never runs ahead of the time: 59.99 stays 0:59.9
    // and doesn't turn into 1:00.0.
    const std::pair<double, const char*> cases[] = {{-3, "0:00.0"},  {59.99, "0:59.9"}, {61.05, "1:01.0"},
                                                    {83.96, "1:23.9"}, {3600, "60:00.0"}, {2.3, "0:02.3"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(TrimTimelineModel::formatPreciseTime(value), text) << value;
    // Every tenth up to 600 s reads as itself.
    for (int tenths = 0; tenths <= 6000; ++tenths) {
        // Cutting is sensitive to binary fractions: 4.1 - 4 is slightly below 0.1 and would cut to
        // 0. The expected text comes from whole tenths, which have no such error.
        const QString text = TrimTimelineModel::formatPreciseTime(tenths / 10.0);
        ASSERT_EQ(text, QString::asprintf("%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10)) << tenths;
    }
}

TEST(TrimTimelineModel, QuietGaps) {
    // Builds 128 levels at a clearly loud 0.5 and overwrites the listed indices with quiet ones.
    const auto levels = [](std::initializer_list<std::pair<int, float>> quiet) {
        std::vector<float> values(128, 0.5f);
        for (const auto& [index, level] : quiet) values[std::size_t(index)] = level;
        return values;
    };
    struct Case {
        std::vector<float> levels;
        double duration;
        std::vector<double> boundaries;
    };
    // At 64 s each of the 128 levels covers 0.5 s, so quiet levels 10 to 13 give edges at 5 and 7.
    // A run at the very start gives only its end, and one reaching the end gives nothing. The
    // minimum run is counted in levels: one level of 0.5 s is too short, yet two of about 0.04 s
    // are enough. 0.2 is still quiet and 0.3 is not. In the 5 s case the second edge, 2.42, is
    // dropped as too close to 2.34.
    const Case cases[] = {
        {levels({{10, 0.1f}, {11, 0.1f}, {12, 0.1f}, {13, 0.1f}}), 64, {5.0, 7.0}},
        {levels({{0, 0.1f}, {1, 0.1f}, {2, 0.1f}, {3, 0.1f}}), 64, {2.0}},
        {levels({{40, 0.1f}}), 64, {}},
        {levels({{50, 0.1f}, {51, 0.2f}, {52, 0.2f}, {53, 0.3f}}), 64, {25.0, 26.5}},
        {levels({{120, 0.1f}, {121, 0.1f}, {122, 0.1f}, {123, 0.1f}, {124, 0.1f}, {125, 0.1f}, {126, 0.1f}, {127, 0.1f}}),
         64,
         {}},
        {levels({{60, 0.1f}, {61, 0.1f}}), 5, {2.34375}},
        {std::vector<float>(23, 0.1f), 64, {}},
        {levels({{10, 0.1f}, {11, 0.1f}}), 0.5, {}},
        {std::vector<float>(128, 0.0f), 64, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> found = TrimTimelineModel::detectPauseBoundaries(c.levels, c.duration);
        // Stops the test on a wrong count, because the loop below indexes the expected values by
        // the found ones.
        ASSERT_EQ(found.size(), c.boundaries.size());
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.boundaries[i], 1e-9);
    }
}

#include "media/TrimTimelineView.h"

#include <QApplication>
#include <QMouseEvent>

TEST(TrimTimelineView, DragsTheInHandleAndPaintsEveryLayer) {
    TrimTimelineView view;
    view.resize(600, TrimTimelineView::canvasHeight + TrimTimelineView::readoutHeight);
    view.setTotalDuration(10);
    view.setRange(2, 6);
    view.setCurrentTime(3);
    std::vector<float> levels(128, 0.5f);
    // Each level covers 10 / 128 s, so this quiet run yields edges at 3.125 and 3.90625, the two
    // boundaries expected below.
    for (int i = 40; i < 50; ++i) levels[std::size_t(i)] = 0.05f;
    QImage frame(160, 90, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    view.setMedia(std::vector<QImage>(16, frame), levels);
    EXPECT_EQ(view.detectedBoundaries().size(), 2u);
    int trims = 0;
    std::vector<double> seeks;
    QObject::connect(&view, &TrimTimelineView::trimChanged, [&] { ++trims; });
    QObject::connect(&view, &TrimTimelineView::seekRequested, [&](double t) { seeks.push_back(t); });
    // Taken before the drag: the view's own geometry changes as the in point moves, while these
    // positions must refer to the original one.
    const TrimTimelineGeometry g = view.geometry();
    const QPointF down(g.startX(), 60);
    const QPointF to(g.x(4), 60);
    QMouseEvent press(QEvent::MouseButtonPress, down, view.mapToGlobal(down), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    // A move carries no button of its own; the held button is in the buttons argument, and the
    // release has it the other way round. sendEvent delivers at once, so the results can be read
    // without an event loop.
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    EXPECT_NEAR(view.startTime(), 4, 1e-6);
    EXPECT_DOUBLE_EQ(view.endTime(), 6);
    EXPECT_EQ(trims, 2);
    ASSERT_FALSE(seeks.empty());
    EXPECT_NEAR(seeks.back(), 4, 1e-6);
    // Turned on only after the drag: at 57.2 points a second the target of 4 s is within snapping
    // distance of the edge at 3.90625 and would have been pulled to it.
    view.setSnapToSpeech(true);
    // The zoom pill's step keeps the playhead in view and the picture is drawn.
    view.model().adjustZoom(2, view.geometry());
    EXPECT_DOUBLE_EQ(view.model().zoomScale, 2);
    // grab() renders the widget without showing it, which runs the paint code with frames, levels,
    // boundaries and zoom all in place. The image is measured in device pixels, so the height
    // matches at a pixel ratio of 1.
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.height(), TrimTimelineView::canvasHeight + TrimTimelineView::readoutHeight);
}
