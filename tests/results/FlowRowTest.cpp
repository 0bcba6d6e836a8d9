// The wrapping row: where lines break, the size it asks for, where its
// children go (also centred and overhanging), and the same through the
// layout with real widgets.
#include "components/FlowRow.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

std::vector<QSizeF> widths(std::initializer_list<double> list, double height = 20)
{
    std::vector<QSizeF> sizes;
    for (const double w : list) sizes.emplace_back(w, height);
    return sizes;
}

std::vector<std::vector<int>> itemsOf(const std::vector<FlowRow::Line>& lines)
{
    std::vector<std::vector<int>> items;
    for (const auto& line : lines) items.push_back(line.items);
    return items;
}

} // namespace

TEST(FlowRow, BreaksLinesOnlyWhenTheNextChildWouldOverflow)
{
    struct Case {
        const char* name;
        double width;
        std::vector<QSizeF> sizes;
        std::vector<std::vector<int>> lines;
        std::vector<double> lineWidths;
    };
    const std::vector<Case> cases{
        {"no children", 100, {}, {}, {}},
        {"three of 40 in 126", 126, widths({40, 40, 40}), {{0, 1}, {2}}, {86, 40}},
        {"exactly 132 keeps one line", 132, widths({40, 40, 40}), {{0, 1, 2}}, {132}},
        {"131.9 breaks", 131.9, widths({40, 40, 40}), {{0, 1}, {2}}, {86, 40}},
        {"a wide child sits alone", 200, widths({300}), {{0}}, {300}},
        {"a wide child in the middle", 200, widths({50, 300, 50}), {{0}, {1}, {2}}, {50, 300, 50}},
        {"zero width: one per line", 0, widths({10, 10}), {{0}, {1}}, {10, 10}},
    };
    for (const Case& c : cases) {
        const auto lines = FlowRow::arrange(c.width, c.sizes, 6);
        EXPECT_EQ(itemsOf(lines), c.lines) << c.name;
        std::vector<double> lineWidths;
        for (const auto& line : lines) lineWidths.push_back(line.width);
        EXPECT_EQ(lineWidths, c.lineWidths) << c.name;
    }
}

TEST(FlowRow, SizeThatFitsTakesTheProposedWidthAndStacksLineHeights)
{
    const std::vector<QSizeF> chips{{40, 20}, {40, 30}, {40, 10}};
    // No proposal: one line, as wide as its content.
    EXPECT_EQ(FlowRow::sizeThatFits(std::nullopt, chips, 6), QSizeF(132, 30));
    // A proposal wider than the content is reported as is.
    EXPECT_EQ(FlowRow::sizeThatFits(400, chips, 6), QSizeF(400, 30));
    // Two lines: 30 (tallest of the first two) + 6 + 10.
    EXPECT_EQ(FlowRow::sizeThatFits(126, chips, 6), QSizeF(126, 46));
    EXPECT_EQ(FlowRow::sizeThatFits(std::nullopt, {}, 6), QSizeF(0, 0));
    EXPECT_EQ(FlowRow::sizeThatFits(250, {}, 6), QSizeF(250, 0));
}

TEST(FlowRow, PlacesLinesTopAlignedAndCentresWithOverhang)
{
    // Two children of 20 and 30 high share a line: both tops on the line's top.
    const std::vector<QSizeF> mixed{{40, 20}, {40, 30}, {40, 10}};
    EXPECT_EQ(FlowRow::place(QRectF(10, 5, 126, 100), mixed, 6, false),
              (std::vector<QPointF>{{10, 5}, {56, 5}, {10, 41}}));
    // Centred: each line by its own width.
    EXPECT_EQ(FlowRow::place(QRectF(0, 0, 126, 100), mixed, 6, true),
              (std::vector<QPointF>{{20, 0}, {66, 0}, {43, 36}}));
    // A child of 300 in bounds of 200 starts 50 left of the bounds.
    EXPECT_EQ(FlowRow::place(QRectF(0, 0, 200, 50), {QSizeF(300, 20)}, 6, true), (std::vector<QPointF>{{-50, 0}}));
    EXPECT_EQ(FlowRow::place(QRectF(0, 0, 200, 50), {QSizeF(300, 20)}, 6, false), (std::vector<QPointF>{{0, 0}}));
    EXPECT_TRUE(FlowRow::place(QRectF(0, 0, 200, 50), {}, 6, true).empty());
}

TEST(FlowRow, LaysOutWidgetsAndAnswersHeightForWidth)
{
    QWidget host;
    auto* flow = new FlowRow(6, false, &host);
    std::vector<QWidget*> chips;
    for (const int height : {20, 30, 10}) {
        auto* chip = new QWidget(&host);
        chip->setFixedSize(40, height);
        flow->addWidget(chip);
        chips.push_back(chip);
    }
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->heightForWidth(132), 30);
    EXPECT_EQ(flow->heightForWidth(126), 46);
    EXPECT_EQ(flow->sizeHint(), QSize(132, 30));

    flow->setGeometry(QRect(0, 0, 126, 46));
    EXPECT_EQ(chips[0]->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(chips[1]->geometry(), QRect(46, 0, 40, 30));
    EXPECT_EQ(chips[2]->geometry(), QRect(0, 36, 40, 10));

    // A hidden child takes no room.
    chips[1]->hide();
    flow->setGeometry(QRect(0, 0, 126, 46));
    EXPECT_EQ(chips[2]->geometry(), QRect(46, 0, 40, 10));
    EXPECT_EQ(flow->heightForWidth(126), 20);
}
