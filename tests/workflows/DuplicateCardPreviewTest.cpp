// The card preview's layout rules (which content, its frame, opacity and
// blur) and that the privacy blur really softens what is drawn.
#include "workflows/duplicates/DuplicateCardPreview.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

namespace {

using DuplicateCardPreview::Shown;

QImage filledPicture(int width, int height) {
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(Qt::white);
    return out;
}

// The sum of differences between neighbouring pixels of a row: high for
// sharp stripes, low once they are blurred.
double rowContrast(const QImage& image, int y, int from, int to) {
    double sum = 0;
    for (int x = from; x < to - 1; ++x)
        sum += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y)));
    return sum;
}

} // namespace

TEST(DuplicateCardPreview, ContentFrameOpacityAndBlurByState) {
    struct Case {
        const char* name;
        DuplicateCardPreviewState state;
        double height;
        Shown shown;
        QSizeF frame;
        double opacity;
        double blur;
    };
    auto state = [](QString path, bool visual, std::optional<QSize> imageSize, std::optional<QSize> raster,
                    bool loading, bool missing, bool blur, double dimmed) {
        DuplicateCardPreviewState out;
        out.path = std::move(path);
        out.isVisualGroup = visual;
        if (imageSize) out.image = filledPicture(imageSize->width(), imageSize->height());
        out.rasterPixelSize = raster;
        out.isLoading = loading;
        out.isMissingFile = missing;
        out.blurPreview = blur;
        out.dimmedOpacity = dimmed;
        return out;
    };
    const std::vector<Case> cases = {
        // A gone file shows the notice over the whole area, never blurred or dimmed.
        {"missing", state("/a/b.jpg", true, QSize(64, 48), QSize(64, 48), true, true, true, 0.78), 300,
         Shown::missingNotice, {260, 300}, 1.0, 0},
        // Groups not compared as pictures, and other files, show the icon at 50.
        {"not visual", state("/a/b.jpg", false, QSize(600, 400), QSize(4000, 3000), false, false, true, 0.78), 300,
         Shown::fileIcon, {50, 50}, 0.78, 14},
        {"other kind", state("/a/b.txt", true, std::nullopt, std::nullopt, false, false, false, 1.0), 300,
         Shown::fileIcon, {50, 50}, 1.0, 0},
        // A 4000-pixel photo is fitted inside an 8-point inset.
        {"large photo", state("/a/b.jpg", true, QSize(680, 510), QSize(4000, 3000), false, false, false, 1.0), 300,
         Shown::picture, {244, 183}, 1.0, 0},
        // A small raster stays near its natural size: 76 at least, height − 20 at most.
        {"small in tall", state("/a/b.png", true, QSize(64, 48), QSize(64, 48), false, false, true, 0.88), 300,
         Shown::picture, {76, 57}, 0.88, 18},
        {"small in short", state("/a/b.png", true, QSize(64, 48), QSize(64, 48), false, false, false, 1.0), 90,
         Shown::picture, {70, 52.5}, 1.0, 0},
        {"220 is small", state("/a/b.png", true, QSize(220, 110), QSize(220, 110), false, false, false, 1.0), 300,
         Shown::picture, {220, 110}, 1.0, 0},
        // A PDF page has no raster size: fitted.
        {"pdf page", state("/a/b.pdf", true, QSize(520, 680), std::nullopt, false, false, false, 1.0), 300,
         Shown::picture, {284 * 520.0 / 680, 284}, 1.0, 0},
        {"loading", state("/a/b.jpg", true, std::nullopt, std::nullopt, true, false, true, 0.78), 300,
         Shown::spinner, {16, 16}, 1.0, 0},
        // Nothing loaded (or no picture came): the smaller icon, dimmer.
        {"no picture", state("/a/b.mov", true, std::nullopt, std::nullopt, false, false, true, 0.8), 300,
         Shown::placeholderIcon, {44, 44}, 0.6, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF area(10, 20, 260, c.height);
        const DuplicateCardPreview::Look look = DuplicateCardPreview::look(c.state, area);
        EXPECT_EQ(look.shown, c.shown);
        EXPECT_NEAR(look.frame.width(), c.frame.width(), 0.01);
        EXPECT_NEAR(look.frame.height(), c.frame.height(), 0.01);
        EXPECT_NEAR(look.frame.center().x(), area.center().x(), 0.01);
        EXPECT_NEAR(look.frame.center().y(), area.center().y(), 0.01);
        EXPECT_NEAR(look.opacity, c.opacity, 1e-9);
        EXPECT_DOUBLE_EQ(look.blurRadius, c.blur);
    }
}

TEST(DuplicateCardPreview, BlurSoftensThePictureAndNeverTheNotice) {
    QImage stripes(200, 150, QImage::Format_ARGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, (x / 4) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    DuplicateCardPreviewState state;
    state.path = QStringLiteral("/a/stripes.jpg");
    state.image = stripes;
    state.rasterPixelSize = QSize(2000, 1500);
    auto draw = [&](bool blur, bool missing) {
        state.blurPreview = blur;
        state.isMissingFile = missing;
        QImage out(260, 200, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::gray);
        QPainter painter(&out);
        DuplicateCardPreview::paint(painter, QRectF(0, 0, 260, 200), state);
        return out;
    };
    const double sharp = rowContrast(draw(false, false), 100, 40, 220);
    const double blurred = rowContrast(draw(true, false), 100, 40, 220);
    EXPECT_GT(sharp, 2000);
    EXPECT_LT(blurred, sharp / 4);
    // The notice is drawn the same with the shield's blur or without.
    EXPECT_EQ(draw(true, true), draw(false, true));
}
