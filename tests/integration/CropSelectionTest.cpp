// The crop sheet's selection arithmetic: the thresholds of every rule, drags
// in both directions and past the edges, the size label and its place, and
// the pixel rectangle that is cut.
#include "integration/CropSelection.h"

#include <gtest/gtest.h>

namespace {
// A 400 × 200 picture shown in a 600 × 400 area: displayed 600 × 300, 50
// down from the area's top.
const QSizeF area(600, 400);
const QSizeF shown = CropSelection::displayedSize(area, QSizeF(400, 200));
const QPointF origin = CropSelection::pictureOrigin(area, shown);

CropSelection dragged(QPointF from, QPointF to) {
    CropSelection selection;
    selection.drag(from, to, origin, shown);
    selection.endDrag(shown);
    return selection;
}
} // namespace

TEST(CropSelectionTest, FittedPicture) {
    EXPECT_EQ(shown, QSizeF(600, 300));
    EXPECT_EQ(origin, QPointF(0, 50));
    EXPECT_EQ(CropSelection::displayedSize(QSizeF(600, 400), QSizeF(100, 400)), QSizeF(100, 400));
    EXPECT_EQ(CropSelection::displayedSize(QSizeF(600, 400), QSizeF(0, 0)), QSizeF(600, 400));
}

TEST(CropSelectionTest, ReleaseAndThresholdTable) {
    struct Case {
        const char* name;
        QSizeF size;  // the drag's extent in points
        bool survives, marks, hint, usable;
    };
    const Case cases[] = {
        {"9.9 wide is cleared", {9.9, 50}, false, false, true, false},
        {"exactly 10 wide survives but is not usable", {10, 50}, true, true, true, false},
        {"10.5 by 10.5 is usable", {10.5, 10.5}, true, true, false, true},
        {"exactly 10 high survives, not usable", {50, 10}, true, true, true, false},
        {"large", {200, 100}, true, true, false, true},
    };
    for (const Case& c : cases) {
        const CropSelection selection = dragged(QPointF(100, 100), QPointF(100, 100) + QPointF(c.size.width(), c.size.height()));
        EXPECT_EQ(!selection.rect().isNull(), c.survives) << c.name;
        EXPECT_EQ(selection.drawsMarks(), c.marks) << c.name;
        EXPECT_EQ(selection.showsHint(), c.hint) << c.name;
        EXPECT_EQ(selection.isUsable(), c.usable) << c.name;
    }
    // During a drag, a 6 × 6 selection is already marked (more than 5).
    CropSelection during;
    during.drag(QPointF(100, 100), QPointF(106, 106), origin, shown);
    EXPECT_TRUE(during.drawsMarks());
    during.drag(QPointF(100, 100), QPointF(105, 106), origin, shown);
    EXPECT_FALSE(during.drawsMarks());
}

TEST(CropSelectionTest, DragDirectionAndEdges) {
    // Either direction gives the same rectangle, in picture coordinates.
    EXPECT_EQ(dragged(QPointF(300, 250), QPointF(100, 100)).rect(), dragged(QPointF(100, 100), QPointF(300, 250)).rect());
    EXPECT_EQ(dragged(QPointF(100, 100), QPointF(300, 250)).rect(), QRectF(100, 50, 200, 150));
    // A drag from the empty band above the picture starts at its top edge;
    // past the right and bottom it stops at the edges.
    EXPECT_EQ(dragged(QPointF(50, 10), QPointF(700, 500)).rect(), QRectF(50, 0, 550, 300));
    // A new drag is a new selection from its own start point.
    CropSelection selection = dragged(QPointF(100, 100), QPointF(300, 250));
    selection.drag(QPointF(400, 300), QPointF(450, 320), origin, shown);
    selection.endDrag(shown);
    EXPECT_EQ(selection.rect(), QRectF(400, 250, 50, 20));
    EXPECT_EQ(selection.imageDisplaySize(), shown);
}

TEST(CropSelectionTest, SizeLabel) {
    struct Case {
        const char* name;
        QRectF selection;
        QSizeF displayed;
        std::optional<QSize> bitmap;
        QSizeF picture;
        const char* expected;
    };
    const Case cases[] = {
        {"bitmap pixels", {0, 0, 300, 150}, {600, 300}, QSize(4000, 2000), {4000, 2000}, "2000 × 1000 px"},
        {"halves away from zero", {0, 0, 0.5, 1.5}, {10, 10}, QSize(10, 10), {10, 10}, "1 × 2 px"},
        {"a small picture enlarged never reads 0", {0, 0, 6, 6}, {600, 600}, QSize(20, 20), {20, 20}, "1 × 1 px"},
        {"no bitmap: the picture's size", {0, 0, 100, 100}, {200, 200}, std::nullopt, {400, 400}, "200 × 200 px"},
        {"nothing known: points", {0, 0, 33, 44}, {0, 0}, std::nullopt, {0, 0}, "33 × 44 px"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropSelection::sizeLabel(c.selection, c.displayed, c.bitmap, c.picture), QString::fromUtf8(c.expected)) << c.name;
}

TEST(CropSelectionTest, SizeLabelPlace) {
    const QSizeF displayed(600, 300);
    struct Case {
        const char* name;
        QRectF selection;
        QPointF expected;
    };
    const Case cases[] = {
        {"above the selection", {200, 100, 100, 50}, {250, 86}},
        {"top at 24 puts it inside", {200, 24, 100, 50}, {250, 40}},
        {"touching the top: 16 below it", {200, 0, 100, 50}, {250, 16}},
        {"left edge keeps 52 in", {0, 100, 20, 20}, {52, 86}},
        {"right edge keeps 52 in", {580, 100, 20, 20}, {548, 86}},
    };
    for (const Case& c : cases) EXPECT_EQ(CropSelection::sizeLabelCentre(c.selection, displayed), c.expected) << c.name;
}

TEST(CropSelectionTest, PixelRectangle) {
    // 600 × 300 displayed, a 1200 × 600 bitmap: no flip, just a scale.
    CropSelection selection = dragged(QPointF(150, 125), QPointF(450, 275));
    EXPECT_EQ(selection.pixelRect(QSize(1200, 600)), QRect(300, 150, 600, 300));
    // Fractions round outward (a 900 × 450 bitmap: 884.25 to 900 wide).
    CropSelection edge = dragged(QPointF(589.5, 338), QPointF(600, 350));
    EXPECT_EQ(edge.pixelRect(QSize(900, 450)), QRect(884, 432, 16, 18));

    // A tiny bitmap shown enlarged: 2 pixels or less does nothing.
    CropSelection tiny = dragged(QPointF(0, 50), QPointF(12, 62));
    EXPECT_FALSE(tiny.pixelRect(QSize(60, 30)));  // 1.2 × 1.2 pixels
    EXPECT_TRUE(tiny.pixelRect(QSize(200, 100)));  // 4 × 4 pixels
    // No selection: never the whole picture.
    EXPECT_FALSE(CropSelection().pixelRect(QSize(4000, 2000)));
}
