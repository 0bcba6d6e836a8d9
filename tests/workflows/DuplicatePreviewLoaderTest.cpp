// The cleaner's preview loader (pictures scaled by their decoder, sizes
// after orientation, drawings without sizes, other files untouched, the
// cache of pictures only, group probing) and its checkerboard.
#include "support/TestSupport.h"

#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Writes a one-colour picture and returns its path. The transformation goes through the writer
// rather than into `image`, so a 400 by 300 JPEG turned by 90 degrees must be reported as 300 by
// 400.
QString picture(const TempFolder& folder, const QString& name, QSize size,
                QImageIOHandler::Transformation transform = QImageIOHandler::TransformationNone) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 200));
    QImageWriter writer(folder.file(name));
    writer.setTransformation(transform);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return folder.file(name);
}

} // namespace

TEST(DuplicatePreviewLoader, PicturesDrawingsAndOtherFiles) {
    // The cache is reached through static calls and so outlives a single test. It is emptied first
    // so that the cachedResult checks below see only what this test loads.
    DuplicatePreviewLoader::clearCache();
    TempFolder folder;
    struct Case {
        QString path;
        bool hasImage;
        std::optional<int> width, height;
        int longSide;  // of the preview, 0: any
    };
    const QString svg = folder.file("shape.svg");
    {
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' "
                   "fill='red'/></svg>");
    }
    const QString text = folder.file("notes.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    // The expected long sides show the scaling rule. 1400 by 700 comes down to 680, 64 by 48 is
    // not enlarged, and the 40 by 20 drawing is rendered up to 680 and reports no pixel size.
    const std::vector<Case> cases = {
        {picture(folder, "small.png", {64, 48}), true, 64, 48, 64},
        {picture(folder, "turned.jpg", {400, 300}, QImageIOHandler::TransformationRotate90), true, 300, 400, 400},
        {picture(folder, "large.png", {1400, 700}), true, 1400, 700, 680},
        {svg, true, std::nullopt, std::nullopt, 680},
        {text, false, std::nullopt, std::nullopt, 0},
        {folder.file("gone.jpg"), false, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const DuplicatePreviewResult result = DuplicatePreviewLoader::load(c.path);
        EXPECT_EQ(result.image.has_value(), c.hasImage);
        EXPECT_EQ(result.pixelWidth, c.width);
        EXPECT_EQ(result.pixelHeight, c.height);
        EXPECT_EQ(result.rasterPixelWidth, c.width);
        // A long side of 0 skips the check, and so does a result without a picture, which may not
        // be dereferenced.
        if (c.longSide && result.image) EXPECT_EQ(std::max(result.image->width(), result.image->height()), c.longSide);
        // Only results with a picture are cached.
        EXPECT_EQ(DuplicatePreviewLoader::cachedResult(c.path).has_value(), c.hasImage);
    }
    // The answer follows the file's suffix, and capitals count the same.
    EXPECT_TRUE(DuplicatePreviewLoader::mayHaveTransparency("/a/b.PNG"));
    EXPECT_FALSE(DuplicatePreviewLoader::mayHaveTransparency("/a/b.jpg"));

    // Probing: only pictures whose size is not known yet, after orientation.
    std::vector<DuplicateItem> items = {
        {1, folder.file("turned.jpg"), 1, 0, std::nullopt, std::nullopt},
        {2, folder.file("small.png"), 1, 0, 64, 48},       // recorded on the item
        {3, folder.file("large.png"), 1, 0, std::nullopt, std::nullopt},  // known already
        {4, svg, 1, 0, std::nullopt, std::nullopt},        // a drawing
        {5, folder.file("clip.mp4"), 1, 0, std::nullopt, std::nullopt},
    };
    // The second argument holds sizes already known by item id, so item 3 is left out of the
    // answer although its file could be read.
    const DuplicateTriageHelper::Dimensions measured =
        DuplicatePreviewLoader::probeGroupDimensions(items, {{3, {1400, 700}}});
    // One entry is left, for item 1. It has the turned size, 300 by 400, not the stored 400 by
    // 300.
    EXPECT_EQ(measured, (DuplicateTriageHelper::Dimensions{{1, {300, 400}}}));
    // With the flag set before the call nothing is measured, not even item 1, which the same list
    // gave a moment ago.
    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(DuplicatePreviewLoader::probeGroupDimensions(items, {}, &cancelled).empty());
}

TEST(DuplicatePreviewLoader, CheckerboardSquares) {
    // 100 / 8 and 30 / 8 are rounded up, giving 13 by 4 = 52 squares, half of them filled: 7 + 6 +
    // 7 + 6 = 26. Squares at the edge are not clipped, so the last one reaches down to 32 in an
    // area 30 high.
    const std::vector<QRectF> squares = DuplicateAlphaCheckerboard::filledSquares({100, 30}, 8);
    // 13 columns and 4 rows; the top-left square is filled.
    EXPECT_EQ(squares.size(), 26u);
    EXPECT_EQ(squares.front(), QRectF(0, 0, 8, 8));
    EXPECT_EQ(squares.back(), QRectF(11 * 8, 3 * 8, 8, 8));  // row 3 starts clear
    // A square size of 0 has no column count, so the result is an empty list.
    EXPECT_TRUE(DuplicateAlphaCheckerboard::filledSquares({100, 30}, 0).empty());
    EXPECT_NE(DuplicatePalette::keepAccent().light, DuplicatePalette::keepAccent().dark);
    EXPECT_EQ(DuplicatePalette::similarAccent().light, QColor(178, 80, 0));
}
