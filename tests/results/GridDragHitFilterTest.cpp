/*
 * Checks, point by point, where a grid card keeps the mouse for its own controls and where the
 * filter takes it. The first test builds the picture and button rectangles for each case and
 * passes them to takes(). The second goes through forRow(), which yields a callable filter for
 * audio and nothing for kinds without playback, and compares it with the button rectangle GridCell
 * draws.
 */
#include "studio/results/GridDragHitFilter.h"

#include <gtest/gtest.h>

namespace {

// One probe of a card. The point is measured from the cell's top left corner; takes is false where
// the card keeps the mouse.
struct HitCase {
    const char* what;
    FileKind kind;
    bool studio;
    // For a video this widens the kept area from the button to the whole picture: (20, 150) is
    // taken while idle and kept while playing.
    bool playingHere;
    QPointF point;
    bool takes;
};

ResultRow rowOf(FileKind kind)
{
    ResultRow row;
    row.kind = kind;
    return row;
}

} // namespace

// A card 200 wide standing in a line 260 tall, taller than its own card:
// its picture and button stay at the top where the card draws them. Video
// (picture 172.8): file-manager box 13.6 … 186.4 × 4 … 176.8, button square
// centred on (100, 90.4); studio box 6 … 194 × 6 … 178.8, centred on
// (100, 92.4). Audio (picture 86): the tile's 32-point button centred on
// (100, 47) in the file-manager card, (100, 49) in the studio card.
TEST(GridDragHitFilter, DecidesWhereTheCardKeepsTheMouseWhereItIsDrawn)
{
    const QSizeF size(200, 260);
    // Edges count as inside. The video button is 44 wide, so around x = 100 it ends at 122, which
    // is kept, while 122.5 is taken. The audio button reaches 100 + 16 = 116 and 47 - 16 = 31, so
    // its corner is kept too.
    const HitCase cases[] = {
        {"video button centre", FileKind::video, false, false, {100, 90.4}, false},
        {"video button right edge", FileKind::video, false, false, {122, 90.4}, false},
        {"video just right of the button", FileKind::video, false, false, {122.5, 90.4}, true},
        {"video button top edge", FileKind::video, false, false, {100, 68.4}, false},
        {"video just above the button", FileKind::video, false, false, {100, 68}, true},
        {"video idle picture outside the button", FileKind::video, false, false, {20, 150}, true},
        {"video playing picture", FileKind::video, false, true, {20, 150}, false},
        {"video playing picture top", FileKind::video, false, true, {20, 4}, false},
        {"video playing above the picture", FileKind::video, false, true, {20, 3}, true},
        {"video playing below the picture", FileKind::video, false, true, {20, 200}, true},
        {"video playing beside the square picture", FileKind::video, false, true, {8, 150}, true},
        {"studio video button centre", FileKind::video, true, false, {100, 92.4}, false},
        {"studio video button bottom edge", FileKind::video, true, false, {100, 114.4}, false},
        {"studio video playing picture edge", FileKind::video, true, true, {6, 150}, false},
        {"audio button centre", FileKind::audio, false, false, {100, 47}, false},
        {"audio button corner", FileKind::audio, false, false, {116, 31}, false},
        {"audio beside the button", FileKind::audio, false, false, {117, 47}, true},
        {"audio the cell's middle, far below the tile", FileKind::audio, false, false, {100, 130}, true},
        {"studio audio button centre", FileKind::audio, true, false, {100, 49}, false},
        {"studio audio below the button", FileKind::audio, true, false, {100, 66}, true},
        {"picture centre", FileKind::image, false, false, {100, 90.4}, true},
        {"document centre", FileKind::doc, true, true, {100, 47}, true},
    };
    for (const HitCase& c : cases) {
        GridCellSettings settings;
        settings.studio = c.studio;
        const ResultRow row = rowOf(c.kind);
        // This is the picture's height, not the 260 of the cell; mixing them up would move the
        // expected button.
        const double cardHeight = c.kind == FileKind::audio ? 86 : 172.8;
        const QRectF picture = GridCell::thumbnailBox(QRectF(QPointF(0, 0), size), row, cardHeight, settings);
        const QRectF button = GridDragHitFilter::playSquare(row, size, cardHeight, settings);
        EXPECT_EQ(GridDragHitFilter::takes(c.kind, picture, button, c.playingHere, c.point), c.takes) << c.what;
    }
}

TEST(GridDragHitFilter, OnlyMediaGetAFilterAndTheAudioFilterKeepsTheDrawnButton)
{
    for (const FileKind kind : {FileKind::image, FileKind::pdf, FileKind::doc, FileKind::code})
        EXPECT_FALSE(GridDragHitFilter::forRow(rowOf(kind), 172.8, {}).has_value()) << int(kind);
    const ResultRow audio = rowOf(FileKind::audio);
    const QSizeF size(200, 260);
    // The cell size is not given here but with each call of the filter.
    const auto filter = GridDragHitFilter::forRow(audio, 86, {});
    ASSERT_TRUE(filter.has_value());
    const QRectF drawn = GridCell::playButtonRect(QRectF(QPointF(0, 0), size), audio, 86, {});
    EXPECT_FALSE((*filter)(drawn.center(), size));
    // Halfway down the cell is y = 130, well below the drawn button, so a filter that centred its
    // button in the cell would fail here.
    EXPECT_TRUE((*filter)({drawn.center().x(), size.height() / 2}, size));
    // Level with the button but left of it, since x = 10 lies outside a 32-point square centred on
    // 100.
    EXPECT_TRUE((*filter)({10, drawn.center().y()}, size));
}
