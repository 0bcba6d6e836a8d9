#include "studio/results/GridDragHitFilter.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
    const char* what;
    FileKind kind;
    bool playingHere;
    QPointF point;
    bool takes;
};

} // namespace

// A card 200 wide and 220 tall with a picture 172.8 tall (card size 240):
// measured from the bottom, e = 214, g = 41.2, so the picture band is
// Qt y 6 … 178.8 and the play button's centre sits at y = 220 − 127.6 = 92.4.
TEST(GridDragHitFilter, DecidesWhereTheCardKeepsTheMouse)
{
    const QSizeF size(200, 220);
    const double picture = 172.8;
    const HitCase cases[] = {
        {"video play button centre", FileKind::video, false, {100, 92.4}, false},
        {"video play button right edge", FileKind::video, false, {122, 92.4}, false},
        {"video just right of the button", FileKind::video, false, {122.5, 92.4}, true},
        {"video button top edge", FileKind::video, false, {100, 70.4}, false},
        {"video just above the button", FileKind::video, false, {100, 70}, true},
        {"video idle picture outside the button", FileKind::video, false, {10, 150}, true},
        {"video playing picture band", FileKind::video, true, {10, 150}, false},
        {"video playing band top", FileKind::video, true, {10, 6}, false},
        {"video playing above the band", FileKind::video, true, {10, 5}, true},
        {"video playing below the band", FileKind::video, true, {10, 200}, true},
        {"video playing, the button itself", FileKind::video, true, {100, 92.4}, false},
        {"audio play button centre", FileKind::audio, false, {100, 110}, false},
        {"audio button corner", FileKind::audio, false, {120, 90}, false},
        {"audio beside the button", FileKind::audio, false, {121, 110}, true},
        {"audio below the button", FileKind::audio, true, {100, 131}, true},
        {"picture centre", FileKind::image, false, {100, 92.4}, true},
        {"document centre", FileKind::doc, true, {100, 110}, true},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(GridDragHitFilter::takes(c.kind, picture, c.playingHere, c.point, size), c.takes) << c.what;
}

TEST(GridDragHitFilter, ShortCardsKeepTheBandAtTheBottomAndOnlyMediaGetAFilter)
{
    // A card shorter than its picture plus 6: g = 0, the band reaches the
    // bottom edge and the button centres on e / 2 = 47 from the bottom.
    const QSizeF size(120, 100);
    EXPECT_EQ(GridDragHitFilter::videoBand(size, 172.8), QRectF(0, 100 - 172.8, 120, 172.8));
    EXPECT_EQ(GridDragHitFilter::playSquare(FileKind::video, size, 172.8), QRectF(60 - 22, 53 - 22, 44, 44));
    EXPECT_FALSE(GridDragHitFilter::takes(FileKind::video, 172.8, false, {60, 53}, size));
    EXPECT_TRUE(GridDragHitFilter::takes(FileKind::video, 172.8, false, {60, 95}, size));

    for (const FileKind kind : {FileKind::image, FileKind::pdf, FileKind::doc, FileKind::code}) {
        ResultRow row;
        row.kind = kind;
        EXPECT_FALSE(GridDragHitFilter::forRow(row, 172.8).has_value()) << int(kind);
    }
    ResultRow audio;
    audio.kind = FileKind::audio;
    const auto filter = GridDragHitFilter::forRow(audio, 86);
    ASSERT_TRUE(filter.has_value());
    EXPECT_FALSE((*filter)({100, 50}, {200, 100}));
    EXPECT_TRUE((*filter)({10, 50}, {200, 100}));
}
