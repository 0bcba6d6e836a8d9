// Where the demo mock-ups' shapes go: the waveform's bar heights and matched
// window, the scrubber's stretch and playhead at several widths, the frame
// strip, the code lines' number column, the marked sentence and the tab strip.
#include "onboarding/FeatureGuideMockupGeometry.h"

#include <QSizeF>
#include <gtest/gtest.h>

namespace G = FeatureGuideMockupGeometry;

TEST(FeatureGuideMockupGeometry, WaveformBarsFollowTheSineAndOnlyTheMiddleWindowIsMatched)
{
    struct Case {
        int bar;
        double height;
        double tolerance;
    };
    // Bar 0 must be 8 almost to the last digit. The other three heights are written with one
    // decimal, so they may differ by half of that last digit, 0.05.
    const Case cases[] = {{0, 8, 1e-9}, {4, 49.4, 0.05}, {9, 8.4, 0.05}, {47, 36.4, 0.05}};
    for (const Case& c : cases) EXPECT_NEAR(G::barHeight(c.bar), c.height, c.tolerance) << "bar " << c.bar;

    int matched = 0;
    for (int bar = 0; bar < G::barCount; ++bar) {
        EXPECT_GE(G::barHeight(bar), 8.0);
        EXPECT_LE(G::barHeight(bar), 50.0);
        if (G::isMatchedBar(bar)) ++matched;
        EXPECT_EQ(G::isMatchedBar(bar), bar >= 18 && bar <= 28) << "bar " << bar;
    }
    // Both ends of the window count: 28 - 18 + 1 = 11.
    EXPECT_EQ(matched, 11);
    EXPECT_FALSE(G::isMatchedBar(17));
    EXPECT_FALSE(G::isMatchedBar(29));

    // 48 bars of 4 with gaps of 3, centred, each centred on the frame's middle line.
    EXPECT_DOUBLE_EQ(G::stripWidth(), 333);
    // The strip keeps its 48 * 4 + 47 * 3 = 333 at both widths and only its margin changes. At 400
    // it runs from 33.5 to 366.5, at 824 from 245.5 to 578.5.
    for (const double width : {400.0, 824.0}) {
        const QRectF first = G::barRect(0, width, 100);
        const QRectF last = G::barRect(G::barCount - 1, width, 100);
        EXPECT_DOUBLE_EQ(first.left(), (width - 333) / 2);
        EXPECT_DOUBLE_EQ(last.right(), (width + 333) / 2);
        EXPECT_DOUBLE_EQ(G::barRect(4, width, 100).center().y(), 100 + G::waveformHeight / 2);
        EXPECT_DOUBLE_EQ(G::barRect(5, width, 100).left() - G::barRect(4, width, 100).right(), 3);
    }
}

TEST(FeatureGuideMockupGeometry, TheScrubberScalesWithItsWidth)
{
    struct Case {
        double width;
        double stretchFrom, stretchTo, circleFrom, circleTo;
    };
    // The stretch covers 0.35 to 0.53 of the width, while the circle stays 12 wide around 0.42 of
    // it. For 400 that is 140 to 212, with the circle at 168 - 6 = 162 to 168 + 6 = 174; for 100
    // the circle still spans 12, from 36 to 48.
    const Case cases[] = {
        {400, 140, 212, 162, 174},
        {792, 277.2, 419.76, 326.64, 338.64},
        {100, 35, 53, 36, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const G::Scrubber s = G::scrubber({0, 0}, c.width);
        EXPECT_DOUBLE_EQ(s.track.left(), 0);
        EXPECT_DOUBLE_EQ(s.track.width(), c.width);
        EXPECT_NEAR(s.stretch.left(), c.stretchFrom, 1e-9);
        EXPECT_NEAR(s.stretch.right(), c.stretchTo, 1e-9);
        EXPECT_NEAR(s.playheadCircle.left(), c.circleFrom, 1e-9);
        EXPECT_NEAR(s.playheadCircle.right(), c.circleTo, 1e-9);
        EXPECT_NEAR(s.playheadBar.center().x(), 0.42 * c.width, 1e-9);
        // Track and stretch sit on the 18-point area's middle line; the playhead rises 3 above it.
        EXPECT_DOUBLE_EQ(s.track.center().y(), 9);
        EXPECT_DOUBLE_EQ(s.stretch.height(), 6);
        // This comes to -7, so the circle starts above the origin handed to scrubber(). Whatever
        // is placed over the scrubber has to leave that room.
        EXPECT_DOUBLE_EQ(s.playheadCircle.top(), 9 - 13 - 3);
        EXPECT_DOUBLE_EQ(s.playheadBar.top(), s.playheadCircle.bottom());
        EXPECT_DOUBLE_EQ(s.playheadBar.height(), 14);
    }
    // Moved with its origin.
    EXPECT_DOUBLE_EQ(G::scrubber({16, 50}, 400).playheadCircle.center().x(), 16 + 168);
}

TEST(FeatureGuideMockupGeometry, SixEqualFramesWithTheThirdOneMatched)
{
    // Side insets of 16 and five gaps of 6 leave 824 - 32 - 30 = 762, or 127 for each of the six
    // frames. At the width of 40 used at the end, the same sum is -22, which is why the width
    // needs a lower limit of zero.
    const QList<QRectF> frames = G::frameRects(824, 40);
    ASSERT_EQ(frames.size(), 6);
    EXPECT_DOUBLE_EQ(frames.first().left(), 16);
    EXPECT_NEAR(frames.last().right(), 824 - 16, 1e-9);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_NEAR(frames[frame].width(), frames.first().width(), 1e-9);
        EXPECT_DOUBLE_EQ(frames[frame].height(), 60);
        EXPECT_DOUBLE_EQ(frames[frame].top(), 40);
        if (frame > 0) EXPECT_NEAR(frames[frame].left() - frames[frame - 1].right(), 6, 1e-9);
        // The matched frame stands out by its stronger fill, and frameHasBorder() is false for it
        // alone, so the two functions must agree on index 2.
        EXPECT_DOUBLE_EQ(G::frameFillOpacity(frame), frame == 2 ? 0.14 : 0.04);
        EXPECT_EQ(G::frameHasBorder(frame), frame != 2);
    }
    // A panel too narrow for the gaps gives empty frames, never negative ones.
    for (const QRectF& frame : G::frameRects(40, 0)) EXPECT_GE(frame.width(), 0);
}

TEST(FeatureGuideMockupGeometry, CodeLinesKeepANumberColumnAndPassageMarksItsPhrase)
{
    const double text = 14;
    for (int index = 0; index < 5; ++index) {
        const G::CodeLineRects r = G::codeLine(index, 824, 50, text);
        EXPECT_DOUBLE_EQ(r.band.left(), 20);
        EXPECT_DOUBLE_EQ(r.band.right(), 824 - 20) << "the band takes the full width";
        EXPECT_DOUBLE_EQ(r.band.top(), 50 + index * (text + 4 + 3));
        EXPECT_DOUBLE_EQ(r.number.left(), 26);
        EXPECT_DOUBLE_EQ(r.number.width(), 24);
        EXPECT_DOUBLE_EQ(r.code.left() - r.number.right(), 12);
        // Across a width of 824 the number column takes 26 to 50 and the code 62 to 798. The
        // column's width does not depend on the index, so the code starts at the same x on each
        // line.
        EXPECT_DOUBLE_EQ(r.code.right(), r.band.right() - 6);
    }
    EXPECT_DOUBLE_EQ(G::codeBlockHeight(5, text), 5 * 18 + 4 * 3);
    // There is one gap fewer than there are lines, so the plain sum for no lines would be 0 * 18 -
    // 1 * 3 = -3. An empty block must give 0 instead.
    EXPECT_DOUBLE_EQ(G::codeBlockHeight(0, text), 0);

    // The three widths are those of the lead, the marked phrase and the tail, laid end to end
    // inside a padding of 6. The lead starts at 24 + 6 = 30, the mark at 30 + 180 = 210, the tail
    // at 210 + 240 = 450, and the strip ends at 450 + 170 + 6 = 626. Vertically a text height of
    // 16 gets 4 above and below.
    const G::MarkedPassage p = G::markedPassage({24, 100}, 180, 240, 170, 16);
    EXPECT_DOUBLE_EQ(p.strip.left(), 24);
    EXPECT_DOUBLE_EQ(p.strip.width(), 180 + 240 + 170 + 12);
    EXPECT_DOUBLE_EQ(p.strip.height(), 24);
    EXPECT_DOUBLE_EQ(p.leadX, 30);
    EXPECT_DOUBLE_EQ(p.mark.left(), 210);
    EXPECT_DOUBLE_EQ(p.mark.width(), 240);
    EXPECT_DOUBLE_EQ(p.tailX, 450);
    EXPECT_DOUBLE_EQ(p.mark.top(), 104);
}

TEST(FeatureGuideMockupGeometry, TabsSitSideBySideInsideThePaddedStrip)
{
    const QList<QRectF> tabs = G::tabRects({80, 90, 60, 85}, 14);
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs.first().topLeft(), QPointF(3, 3));
    for (int index = 1; index < 4; ++index) EXPECT_DOUBLE_EQ(tabs[index].left() - tabs[index - 1].right(), 2);
    EXPECT_DOUBLE_EQ(tabs[1].width(), 90 + 20);
    EXPECT_DOUBLE_EQ(tabs[1].height(), 14 + 10);
    // Each tab is its title's width plus 20, with 2 between tabs. The tabs run 3 to 103, 105 to
    // 215, 217 to 297 and 299 to 404, and the closing padding of 3 makes the strip 407 by 30.
    EXPECT_EQ(G::stripSize({80, 90, 60, 85}, 14), QSizeF(tabs.last().right() + 3, 24 + 6));

    // Content is centred in the body, never pushed above it.
    EXPECT_DOUBLE_EQ(G::bodyContentTop(40, 180, 100), 80);
    // Centring alone would give 40 + (80 - 100) / 2 = 30, above the body's top at 40, so the top
    // wins and the excess runs out below.
    EXPECT_DOUBLE_EQ(G::bodyContentTop(40, 80, 100), 40);
}
