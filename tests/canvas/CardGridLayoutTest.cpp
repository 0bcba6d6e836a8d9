/*
 * Checks the grid's arithmetic from the small rules up to the whole placement. Card size gives a
 * base width, base width and insets give the columns, and these with the card heights give the
 * rects of headers and cards. Most tests compare with numbers worked out by hand; the last one
 * builds a second placement line by line and compares every card and many bands with it. The
 * height function passed in turns a bare card height into the height a card takes up.
 */
#include "studio/canvas/CardGridLayout.h"

#include <gtest/gtest.h>

namespace {

// Rows in one list need different values of `i`, since the id is built from it.
ResultRow rowOf(FileKind kind, int i = 0)
{
    ResultRow row;
    row.id = QStringLiteral("/f/%1").arg(i);
    row.url = row.id;
    row.kind = kind;
    return row;
}

std::vector<ResultRow> rowsOf(FileKind kind, int count)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) rows.push_back(rowOf(kind, i));
    return rows;
}

struct Section {
    std::vector<ResultRow> rows;
};

double plainHeight(double cardHeight) { return cardHeight; }

} // namespace

TEST(CardGridLayout, BaseWidthAndColumns)
{
    struct Case {
        double width, cardSize;
        bool audio;
        int rows;
        double base;
        int count;
        double columnWidth;
    };
    // The count is the whole part of (width − insets + 10) / (base + 10), at least 1, and the
    // columns then share the room left. A card size of 60 is raised to a base of 88. The audio
    // bases agree with half the card size held between 100 and 150: 240 gives 120, 100 gives 100
    // and 400 gives 150.
    const Case cases[] = {
        {600, 200, false, 10, 200, 2, 283},  // (600 − 24 + 10) / 210 = 2.79
        {600, 60, false, 10, 88, 5, (600 - 24 - 40) / 5.0},
        {600, 240, true, 10, 120, 4, (600 - 24 - 30) / 4.0},
        {600, 100, true, 10, 100, 5, (600 - 24 - 40) / 5.0},
        {600, 400, true, 10, 150, 3, (600 - 24 - 20) / 3.0},
        {50, 240, false, 10, 240, 1, 26},  // narrower than one card: one column
        {10, 240, false, 10, 240, 1, 1},   // never below 1 pt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " card " << c.cardSize << " audio " << c.audio);
        EXPECT_DOUBLE_EQ(CardGridLayout::baseWidth(c.cardSize, c.audio), c.base);
        const auto columns = CardGridLayout::columns(c.width, CardGridLayout::insetsFor(c.rows), c.base);
        EXPECT_EQ(columns.count, c.count);
        EXPECT_DOUBLE_EQ(columns.width, c.columnWidth);
    }
}

TEST(CardGridLayout, CardHeights)
{
    struct Case {
        FileKind kind;
        double cardSize, height;
    };
    // An audio card's height grows as 86 × size / 240 within 68 and 104: size 120 would give 43
    // and is raised to 68, size 400 would give 143 and is cut to 104. Pictures and videos take
    // 0.72 of the size without such limits in these cases, so 200 gives 144.
    const Case cases[] = {
        {FileKind::audio, 240, 86}, {FileKind::audio, 120, 68}, {FileKind::audio, 400, 104},
        {FileKind::image, 200, 144}, {FileKind::video, 100, 72},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CardGridLayout::cardHeight(rowOf(c.kind), c.cardSize), c.height) << c.cardSize;
}

TEST(CardGridLayout, AudioTest)
{
    const auto audio = ResultGroupKind::audio;
    const auto images = ResultGroupKind::images;
    const auto all = StudioNavSection::library();
    std::vector<ResultRow> mixed = rowsOf(FileKind::audio, 3);
    mixed.push_back(rowOf(FileKind::image, 9));
    struct Case {
        const char* name;
        std::optional<ResultGroupKind> filter, activeKind;
        StudioNavSection section;
        std::vector<ResultRow> rows;
        bool audio;
    };
    // The filter decides even when the rows are pictures. Without a filter, active kind or audio
    // library the rows decide, and a single picture among them is enough for a normal grid. The
    // empty feed needs its own case, because "every row is audio" would hold for no rows at all.
    const Case cases[] = {
        {"filter", audio, std::nullopt, all, rowsOf(FileKind::image, 2), true},
        {"active kind", std::nullopt, audio, all, {}, true},
        {"audio library", std::nullopt, std::nullopt, StudioNavSection::library(audio), {}, true},
        {"only audio rows", std::nullopt, std::nullopt, all, rowsOf(FileKind::audio, 3), true},
        {"one picture among them", std::nullopt, std::nullopt, all, mixed, false},
        {"empty feed", std::nullopt, std::nullopt, all, {}, false},
        {"image library", images, std::nullopt, StudioNavSection::library(images), {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardGridLayout::isAudioGrid(c.filter, c.activeKind, c.section, c.rows), c.audio) << c.name;
}

// From 24 rows the scrubber takes the trailing 10 pt: the column rule sees
// the same room as the placement, so no card reaches under it.
TEST(CardGridLayout, ScrubberRoomFrom24RowsWithoutOverflow)
{
    EXPECT_EQ(CardGridLayout::insetsFor(23), (CardGridInsets{12, 12, 12, 12}));
    EXPECT_EQ(CardGridLayout::insetsFor(24), (CardGridInsets{12, 12, 22, 12}));
    for (const double width : {420.0, 431.0, 640.0, 655.0, 1000.0}) {
        const std::vector<Section> sections{{rowsOf(FileKind::image, 24)}};
        const auto placement = CardGridLayout::place(sections, false, width, 200, false, plainHeight);
        // The furthest right edge over all cards is compared with the width less the 22 inset; the
        // tiny allowance takes up rounding from adding column widths.
        double right = 0;
        for (const auto& cell : placement.cells) right = std::max(right, cell.rect.right());
        EXPECT_LE(right, width - 22 + 1e-9) << width;
        EXPECT_EQ(placement.columns,
                  CardGridLayout::columns(width, CardGridLayout::insetsFor(24), CardGridLayout::baseWidth(200, false)));
    }
}

TEST(CardGridLayout, PlacesLinesAndSections)
{
    // 5 pictures and 1 audio file at W 600, card 200: two columns.
    std::vector<ResultRow> first = rowsOf(FileKind::image, 3);
    std::vector<ResultRow> second = rowsOf(FileKind::image, 2);
    second.push_back(rowOf(FileKind::audio, 7));
    const std::vector<Section> sections{{first}, {}, {second}};
    const auto grouped = CardGridLayout::place(sections, true, 600, 200, false, plainHeight);
    ASSERT_EQ(grouped.cells.size(), 6u);
    ASSERT_EQ(grouped.headers.size(), 3u);  // an empty bucket keeps its header
    EXPECT_DOUBLE_EQ(grouped.headers[0].rect.top(), 12);
    const double firstCards = 12 + CardGridLayout::headerHeight + 10;
    EXPECT_DOUBLE_EQ(grouped.cells[0].rect.top(), firstCards);
    // The second column starts one column width of 283 and one gap of 10 after the leading inset,
    // at 305. The third picture no longer fits and starts a new line below.
    EXPECT_DOUBLE_EQ(grouped.cells[1].rect.left(), 12 + 283 + 10);
    EXPECT_DOUBLE_EQ(grouped.cells[2].rect.top(), firstCards + 144 + 10);
    // The line holding a picture and an audio card is as tall as the picture;
    // an audio card alone on its line is 86 pt at card size 200 … 240 → 71.7.
    const auto& last = grouped.cells.back();
    // The empty bucket still uses up an index, so the third bucket is section 2. The row counts
    // within its section: the audio file follows two pictures and so is row 2, alone on the second
    // line.
    EXPECT_EQ(last.section, 2);
    EXPECT_EQ(last.row, 2);
    EXPECT_NEAR(last.rect.height(), std::max(68.0, 200 / 240.0 * 86), 1e-9);
    EXPECT_DOUBLE_EQ(grouped.contentHeight, last.rect.bottom() + 12);

    const auto flat = CardGridLayout::place(std::vector<Section>{{first}}, false, 600, 200, false, plainHeight);
    EXPECT_TRUE(flat.headers.empty());
    EXPECT_DOUBLE_EQ(flat.cells[0].rect.top(), 12);
    EXPECT_TRUE(CardGridLayout::place(std::vector<Section>{}, false, 600, 200, false, plainHeight).cells.empty());
}

TEST(CardGridLayout, VisibleBandFindsOnlyItsCells)
{
    const std::vector<Section> sections{{rowsOf(FileKind::image, 10'000)}};
    const auto placement = CardGridLayout::place(sections, false, 600, 200, false, plainHeight);
    // Lines are 144 high with 10 between: the band 1000 … 1300 meets lines 6 … 8.
    const auto [first, last] = placement.cellsBetween(1000, 1300);
    EXPECT_EQ(last - first, 6u);
    for (size_t i = first; i < last; ++i) {
        EXPECT_LT(placement.cells[i].rect.top(), 1300);
        EXPECT_GT(placement.cells[i].rect.bottom(), 1000);
    }
    // The range is half open, so `last` is the first card after the band. The neighbours on both
    // sides must lie outside it, which shows that no card was left out. Both indexes are valid
    // because the band lies well inside the grid.
    EXPECT_LE(placement.cells[first - 1].rect.bottom(), 1000);
    EXPECT_GE(placement.cells[last].rect.top(), 1300);
    // A band below all content gives an empty range and not the last line.
    const auto [none, noneEnd] = placement.cellsBetween(placement.contentHeight + 10, placement.contentHeight + 500);
    EXPECT_EQ(none, noneEnd);
}

// The cards are computed from their runs, not stored: each card's rect and
// every band's cards agree with a line-by-line placement of the same rows,
// for flat and grouped grids, lines of one height and lines of two, empty
// sections and the open fold.
TEST(CardGridLayout, ComputedCardsAgreeWithALineByLinePlacement)
{
    // Every `audioEvery`-th row, starting with the first, is an audio file, so the lines mix the
    // two heights. Where the last line holds one audio card alone, as with 9 rows and every second
    // one audio, that line is lower than the others.
    const auto mixed = [](int count, int audioEvery) {
        std::vector<ResultRow> rows;
        for (int i = 0; i < count; ++i) rows.push_back(rowOf(i % audioEvery == 0 ? FileKind::audio : FileKind::image, i));
        return rows;
    };
    // Adds a fixed 40 to each card, so a picture takes 184. A placement that left out the height
    // function would not match.
    const auto height = [](double cardHeight) { return cardHeight + 40; };
    struct Case {
        const char* name;
        std::vector<Section> sections;
        bool grouped;
        std::vector<ResultRow> weaker;
    };
    const std::vector<Case> cases = {
        {"flat pictures", {{rowsOf(FileKind::image, 23)}}, false, {}},
        {"flat audio and pictures", {{mixed(41, 7)}}, false, {}},
        {"grouped with an empty section", {{mixed(9, 2)}, {}, {rowsOf(FileKind::audio, 5)}, {mixed(13, 4)}}, true, {}},
        {"flat with the open fold", {{mixed(10, 3)}}, false, mixed(6, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = CardGridLayout::place(c.sections, c.grouped, 640, 200, false, height, c.weaker, true);
        const int n = placement.columns.count;
        // The reference: each line as tall as its tallest card, 10 apart.
        std::vector<QRectF> expected;
        // Every card in a line gets the line's full height, even a lower audio card. Tops and
        // bottoms therefore never go back from one card to the next, which is what lets a band be
        // given as a single range of indexes. The last line may hold fewer than n cards.
        const auto lines = [&](const std::vector<ResultRow>& rows, double top) {
            for (size_t start = 0; start < rows.size(); start += size_t(n)) {
                double line = 0;
                for (size_t i = start; i < std::min(rows.size(), start + size_t(n)); ++i)
                    line = std::max(line, height(CardGridLayout::cardHeight(rows[i], 200)));
                for (size_t i = start; i < std::min(rows.size(), start + size_t(n)); ++i)
                    expected.push_back(QRectF(12 + double(i - start) * (placement.columns.width + 10), top,
                                              placement.columns.width, line));
                top += line + 10;
            }
        };
        size_t header = 0;
        for (size_t s = 0; s < c.sections.size(); ++s) {
            // A flat grid has no headers, so an empty section takes no room there. A grouped one
            // keeps its header, and `header` must move on even though no cards follow.
            if (!c.grouped && c.sections[s].rows.empty()) continue;
            const double top = c.grouped ? placement.headers[header++].rect.bottom() + 10
                                         : (expected.empty() ? 12 : expected.back().bottom() + 14);
            lines(c.sections[s].rows, top);
        }
        // The tops under headers and under the fold are taken from the placement itself, so this
        // test checks the cards relative to them; the positions of headers and fold are checked by
        // other tests.
        if (!c.weaker.empty()) lines(c.weaker, placement.fold->bottom() + 14);
        ASSERT_EQ(placement.cells.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(placement.cells[i].rect, expected[i]) << i;
        // Starts above the content and ends below it. The step of 37 does not divide the line
        // distances, so the band edges fall at many different places within cards and gaps.
        for (double top = -50; top < placement.contentHeight + 50; top += 37) {
            const auto [first, last] = placement.cellsBetween(top, top + 120);
            for (size_t i = 0; i < expected.size(); ++i) {
                // Both comparisons are strict: a card that only touches the edge of the band does
                // not belong to it. Testing every card, not just the ends of the range, catches
                // one missing as well as one too many.
                const bool meets = expected[i].bottom() > top && expected[i].top() < top + 120;
                EXPECT_EQ(meets, i >= first && i < last) << "band " << top << " card " << i;
            }
        }
    }
}
