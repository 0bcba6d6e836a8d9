// The tag dots: colour numbers from names (standard colours, then the tag
// registry, clamped), the dots drawn (filled dots, empty rings, at most
// maxDots, no overflow mark) and the tooltip naming every tag, checked on
// pixels of a painted picture. The registry is the shared one over a file
// this test writes.
#include "components/TagDotsView.h"
#include "components/FinderTagColor.h"
#include "components/PanelPainting.h"
#include "tags/FinderTagRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The shared registry knowing Work (blue), Nine (9) and Minus (-1).
class TagDotsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = FinderTagRegistry::defaultRegistryFile();
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(R"({"FinderTags":[{"n":"Work","l":4},{"n":"Nine","l":9},{"n":"Minus","l":-1}]})");
        out.close();
        FinderTagRegistry::shared().reload();
    }
    void TearDown() override
    {
        QFile::remove(FinderTagRegistry::defaultRegistryFile());
        FinderTagRegistry::shared().reload();
    }

    // The dots painted on a clear picture, 3 px per point.
    static QImage painted(const TagDotsView& dots)
    {
        QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(3, 3);
        dots.paint(painter, QPointF(2, 10));
        painter.end();
        return image;
    }
    // The pixel at the centre of dot `i` (7-point dots from x = 2).
    static QColor centreOf(const QImage& image, int i, double dotSize = 7)
    {
        const double x = 2 + i * (dotSize + TagDotsView::spacing) + dotSize / 2;
        return image.pixelColor(int(x * 3), 30);
    }
};

TEST_F(TagDotsViewTest, NamesGetTheirColourNumbers)
{
    struct Case {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"Red", 6}, {"grey", 1}, {"gray", 1}, {" Orange ", 7}, {"Work", 4},
        {"Nine", 7},     // a registry colour above 7 is clamped
        {"Minus", 0},    // below 0 becomes 0
        {"Unknown", 0},  // no colour anywhere
    };
    for (const Case& c : cases) {
        const TagDotsView dots(QStringList{QString::fromUtf8(c.name)}, 7, 3);
        ASSERT_EQ(dots.fileTags().size(), 1);
        EXPECT_EQ(dots.fileTags()[0].colorIndex, c.expected) << c.name;
        EXPECT_EQ(dots.fileTags()[0].name, QString::fromUtf8(c.name));
    }
    EXPECT_TRUE(TagDotsView(QStringList{}, 7, 3).fileTags().isEmpty());
}

TEST_F(TagDotsViewTest, RedAndWorkDrawRedAndBlueDotsWithBothNamesAsTooltip)
{
    const TagDotsView dots(QStringList{QStringLiteral("Red"), QStringLiteral("Work")}, 7, 3);
    EXPECT_EQ(dots.toolTip(), QStringLiteral("Red, Work"));
    EXPECT_EQ(dots.shownDots(), 2);
    EXPECT_DOUBLE_EQ(dots.size().width(), 7 + 2.5 + 7);
    const QImage image = painted(dots);
    EXPECT_EQ(centreOf(image, 0).rgb(), tagLabelColor(6).rgb());
    EXPECT_EQ(centreOf(image, 1).rgb(), tagLabelColor(4).rgb());
}

TEST_F(TagDotsViewTest, FiveTagsDrawThreeDotsAndNameAllFive)
{
    const QStringList names{QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green"),
                            QStringLiteral("Yellow"), QStringLiteral("Purple")};
    const TagDotsView dots(names, 7, 3);
    EXPECT_EQ(dots.shownDots(), 3);
    EXPECT_EQ(dots.toolTip(), QStringLiteral("Red, Blue, Green, Yellow, Purple"));
    const QImage image = painted(dots);
    EXPECT_GT(centreOf(image, 2).alpha(), 200);
    // Nothing after the third dot: no fourth dot and no counter.
    for (int x = int((2 + 3 * 9.5) * 3) + 3; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

TEST_F(TagDotsViewTest, UncolouredTagsDrawRingsOfTheDotSize)
{
    // A custom tag without colour, a negative registry colour and a stored 0.
    const TagDotsView dots(QList<FileTag>{{QStringLiteral("Unknown"), 0}, {QStringLiteral("Minus"), 0}}, 7, 3);
    const QImage image = painted(dots);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(centreOf(image, i).alpha(), 0) << i;  // hollow
        const int left = int((2 + i * 9.5) * 3);
        bool edge = false;
        for (int x = left; x < left + 4; ++x) edge = edge || image.pixelColor(x, 30).alpha() > 0;
        EXPECT_TRUE(edge) << "ring of dot " << i;
    }
    EXPECT_EQ(TagDotsView::dotNumber({QStringLiteral("Minus"), 0}), -1);
    // A stored colour wins over the name; a stored 0 asks the name again.
    EXPECT_EQ(TagDotsView::dotNumber({QStringLiteral("Red"), 2}), 2);
    EXPECT_EQ(TagDotsView::dotNumber({QStringLiteral("Work"), 0}), 4);
}

TEST_F(TagDotsViewTest, NoTagsOrNoDotsAllowed)
{
    const TagDotsView none(QStringList{}, 7, 3);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.toolTip().isEmpty());
    EXPECT_TRUE(none.size().isEmpty());
    const QImage blank = painted(none);
    EXPECT_EQ(blank, [] {
        QImage clear(200, 60, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }());

    const TagDotsView zero(QStringList{QStringLiteral("Red"), QStringLiteral("Work")}, 7, 0);
    EXPECT_EQ(zero.shownDots(), 0);
    EXPECT_EQ(zero.toolTip(), QStringLiteral("Red, Work"));
    EXPECT_EQ(painted(zero), blank);
}

TEST_F(TagDotsViewTest, PanelRowsAndCardsDrawThroughTheSamePainter)
{
    const QList<FileTag> tags{{QStringLiteral("Red"), 6}, {QStringLiteral("Work"), 0}};
    QImage shared(200, 60, QImage::Format_ARGB32_Premultiplied);
    shared.fill(Qt::transparent);
    QPainter painter(&shared);
    painter.scale(3, 3);
    const double width = PanelPainting::tagDots(painter, QPointF(2, 10), tags, 7, 3);
    painter.end();
    EXPECT_DOUBLE_EQ(width, PanelPainting::tagDotsWidth(2, 7, 3));
    EXPECT_DOUBLE_EQ(width, TagDotsView(tags, 7, 3).size().width());
    EXPECT_EQ(shared, painted(TagDotsView(tags, 7, 3)));
}

} // namespace
