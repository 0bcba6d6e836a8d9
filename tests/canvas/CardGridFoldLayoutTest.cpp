/*
 * Places ranked rows with a list of weaker ones through a single call to CardGridLayout::place and
 * checks the result from the top down: number of cards, trailing inset, fold row, first weaker
 * card and total height. The expected positions are built from the placement's own rects plus the
 * fixed gaps, so the cases hold for any card height.
 */
#include "studio/canvas/CardGridLayout.h"

#include <gtest/gtest.h>

namespace {

// The layout is handed this local type, so `rows` is all that it can ask of a section.
struct Rows {
    std::vector<ResultRow> rows;
};

// `from` keeps the ids apart: the second group starts at 2 and the weaker rows at 100, above every
// ranked row.
std::vector<ResultRow> foldPictures(int count, int from = 0)
{
    std::vector<ResultRow> rows;
    for (int i = from; i < from + count; ++i) {
        ResultRow row;
        row.id = QStringLiteral("/fold/%1").arg(i);
        row.url = row.id;
        row.kind = FileKind::image;
        rows.push_back(row);
    }
    return rows;
}

double plain(double cardHeight) { return cardHeight; }

} // namespace

// The fold of weaker matches under flat and grouped cards: the row sits 14
// under the last card, padded 2 aside; open, its cards follow 14 lower in
// the same columns with the section index past the last one; the scrubber's
// room counts the ranked rows only, unless the grid always keeps it.
TEST(CardGridLayout, PlacesTheWeakerFoldUnderTheSections)
{
    struct Case {
        const char* what;
        bool grouped;
        int ranked;
        int weaker;
        bool shown;
        bool alwaysReserve;
        size_t cells;
        double right;  // the trailing inset
    };
    // Width 600 and card size 120 give four columns. With 20 ranked and 10 weaker rows the total
    // of 30 would pass the scrubber's limit of 24, but the 20 ranked ones do not, so the inset
    // stays 12 and not 22.
    const Case cases[] = {
        {"no weaker rows: no fold", false, 4, 0, true, false, 4, 12},
        {"closed fold", false, 4, 3, false, false, 4, 12},
        {"open fold", false, 4, 3, true, false, 7, 12},
        {"grouped, open", true, 4, 3, true, false, 7, 12},
        {"weaker rows never count for the scrubber", false, 20, 10, true, false, 30, 12},
        {"the result grid keeps the room", false, 4, 0, false, true, 4, 22},
    };
    const double width = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rows> sections = c.grouped ? std::vector<Rows>{{foldPictures(2)}, {foldPictures(2, 2)}}
                                                     : std::vector<Rows>{{foldPictures(c.ranked)}};
        const std::vector<ResultRow> weaker = foldPictures(c.weaker, 100);
        const CardGridPlacement placement =
            CardGridLayout::place(sections, c.grouped, width, 120, false, plain, weaker, c.shown, c.alwaysReserve);
        ASSERT_EQ(placement.cells.size(), c.cells);
        // Works back from the columns to the inset: four columns of 136.5 and three gaps of 10
        // fill 576, and 600 − 12 − 576 leaves 12.
        const double columnsWidth = placement.columns.count * placement.columns.width +
                                    (placement.columns.count - 1) * CardGridLayout::spacing;
        EXPECT_DOUBLE_EQ(width - 12 - columnsWidth, c.right);
        EXPECT_EQ(placement.fold.has_value(), c.weaker > 0);
        if (!placement.fold) continue;
        // The weaker cards come after all ranked ones in the list, so this count is also the index
        // of the first weaker card.
        const size_t rankedCells = c.cells - (c.shown ? size_t(c.weaker) : 0);
        const double lastRanked = placement.cells[rankedCells - 1].rect.bottom();
        EXPECT_DOUBLE_EQ(placement.fold->top(), lastRanked + CardGridLayout::sectionSpacing);
        EXPECT_DOUBLE_EQ(placement.fold->left(), 14);
        EXPECT_DOUBLE_EQ(placement.fold->right(), width - c.right - 2);
        double bottom = placement.fold->bottom();
        if (c.shown) {
            const CardGridCell& first = placement.cells[rankedCells];
            // One past the last section: 1 for the flat cases and 2 for the grouped one.
            EXPECT_EQ(first.section, int(sections.size()));
            EXPECT_EQ(first.row, 0);
            EXPECT_DOUBLE_EQ(first.rect.top(), placement.fold->bottom() + CardGridLayout::sectionSpacing);
            bottom = placement.cells.back().rect.bottom();
        }
        EXPECT_DOUBLE_EQ(placement.contentHeight, bottom + 12);
    }
}
