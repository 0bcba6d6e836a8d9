/*
 * Draws pictures in a temporary folder, runs them through the cut-out code and checks single
 * pixels, sizes and error kinds. Two tests use the built-in segmentation on drawn subjects, while
 * others put a mask of one constant value in its place, so that loading, orientation and the final
 * transparency check can be judged alone. A hand-assembled PNG with huge claimed dimensions
 * exercises the size limit. The random backgrounds use fixed seeds, and the sampled points lie
 * well inside or outside the drawn shapes.
 */
#include "documents/FullSizePicture.h"
#include "documents/ImageSubjectCutout.h"
#include "documents/ImageVisibility.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Hands back a fixed mask, so the cut-out's own steps are tested apart from
// the segmentation.
class FixedMask : public SubjectMask {
public:
    // The value is the grey level of the whole mask, from 0 for no subject to 255 for all subject.
    // A negative value makes mask() report that it found none.
    explicit FixedMask(int value) : m_value(value) {}
    std::optional<QImage> mask(const QImage& picture) override {
        if (m_value < 0) return std::nullopt;
        // The mask has the size of the picture it is given, with one byte per pixel.
        QImage mask(picture.size(), QImage::Format_Grayscale8);
        mask.fill(m_value);
        return mask;
    }

private:
    int m_value;
};

// A red disc on a busy green-brown background.
QString subjectPicture(const TempFolder& folder) {
    QImage picture(400, 300, QImage::Format_RGB32);
    // The fixed seed repeats the same noise on each run. Background red stays between 60 and 99,
    // far from the disc's 220.
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(60 + random.bounded(40), 120 + random.bounded(50), 40 + random.bounded(30)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 40));
    painter.drawEllipse(QPoint(200, 150), 70, 70);
    painter.end();
    const QString path = folder.file(QStringLiteral("subject.png"));
    // EXPECT is used because ASSERT returns without a value, which a function returning QString
    // does not allow.
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The CRC-32 that PNG requires for each chunk, computed bit by bit from a start of all ones and
// inverted at the end.
quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: the byte 0x89 would otherwise extend to
        // 0xFFFFFF89 and disturb the upper bits.
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that claims to be 60000 × 60000 pixels in a few dozen bytes.
QByteArray bombPNG() {
    // Builds one chunk as length, type, data and checksum, numbers with the high byte first. The
    // length counts the data alone, but the checksum covers the type as well.
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out;
        const quint32 size = quint32(data.size());
        out += char(size >> 24);
        out += char(size >> 16);
        out += char(size >> 8);
        out += char(size);
        const QByteArray body = type + data;
        out += body;
        const quint32 crc = crc32Of(body);
        out += char(crc >> 24);
        out += char(crc >> 16);
        out += char(crc >> 8);
        out += char(crc);
        return out;
    };
    QByteArray header;
    // Width, then height. At four bytes per pixel they claim 14.4 billion bytes.
    for (const quint32 side : {60000u, 60000u}) {
        header += char(side >> 24);
        header += char(side >> 16);
        header += char(side >> 8);
        header += char(side);
    }
    // The explicit length is needed: as a C string the literal would end at its first zero byte,
    // after two of the five.
    header += QByteArray("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    // A stored (uncompressed) deflate block of 16 zero bytes: the data a
    // decoder without a limit would start to expand.
    const QByteArray packed = QByteArray("\x78\x01\x01\x10\x00\xef\xff", 7) + QByteArray(16, '\0') + QByteArray(4, '\0');
    // The signature comes first, then the header chunk before the data and the end chunk last, as
    // the format demands.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", {});
}

TEST(ImageVisibility, AlphaOfOneOrLessIsInvisible) {
    QImage opaque(8, 8, QImage::Format_RGB32);
    // Black is still visible: what counts is alpha, and RGB32 pixels are opaque.
    opaque.fill(Qt::black);
    EXPECT_TRUE(ImageVisibility::hasVisiblePixels(opaque));
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(ImageVisibility::hasVisiblePixels(clear));
    clear.setPixel(3, 5, qRgba(0, 0, 0, 1));
    EXPECT_FALSE(ImageVisibility::hasVisiblePixels(clear));
    // The visible pixel sits in the last column of the last row, so a scan that stops early would
    // miss it.
    clear.setPixel(7, 7, qRgba(0, 0, 0, 2));
    EXPECT_TRUE(ImageVisibility::hasVisiblePixels(clear));
    // An odd width leaves padding at the end of each row; it never counts.
    QImage odd(3, 3, QImage::Format_ARGB32);
    odd.fill(Qt::transparent);
    EXPECT_FALSE(ImageVisibility::hasVisiblePixels(odd));
}

TEST(ImageSubjectCutout, LiftsTheSubjectAtFullSize) {
    TempFolder folder;
    // No mask is passed, so the built-in segmentation has to find the disc.
    const QImage cutout = ImageSubjectCutout::extractCutout(subjectPicture(folder));
    ASSERT_EQ(cutout.size(), QSize(400, 300));
    EXPECT_TRUE(cutout.hasAlphaChannel());
    EXPECT_EQ(qAlpha(cutout.pixel(200, 150)), 255);
    // The subject keeps its own colour; only alpha is changed around it. The last point below,
    // (60, 150), is 140 pixels from the centre of a disc with radius 70.
    EXPECT_EQ(qRed(cutout.pixel(200, 150)), 220);
    for (const QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299), QPoint(60, 150)})
        EXPECT_EQ(qAlpha(cutout.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

TEST(ImageSubjectCutout, ShadedBackgroundStaysBehind) {
    // A vase before a sky that shades across the picture and a lawn: the
    // middle of the sky is a little lighter than its edges, and still sky.
    TempFolder folder;
    QImage picture(480, 360, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Offsets from the centre (240, 230) in units of the half axes 80 and 90, so the body
            // of the vase is where the squares add up to less than 1. The neck reaches from y 121
            // to 159 and overlaps the body, whose top is at y 140, making one connected shape.
            const double dx = (x - 240) / 80.0, dy = (y - 230) / 90.0;
            const bool vase = dx * dx + dy * dy < 1 || (std::abs(x - 240) < 25 && y > 120 && y < 160);
            // From -15 to 15, added equally to all three channels, so it changes the brightness of
            // a pixel and not the balance of its colours.
            const int noise = random.bounded(31) - 15;
            const QColor colour = vase ? QColor(200, 80 + int(40 * dx), 40)
                                 : y < 200 ? QColor(110 + x / 10, 160 + y / 8, 220)
                                           : QColor(60, 130 + (y - 200) / 4, 50);
            picture.setPixel(x, y, qRgb(std::clamp(colour.red() + noise, 0, 255), std::clamp(colour.green() + noise, 0, 255),
                                        std::clamp(colour.blue() + noise, 0, 255)));
        }
    const QString path = folder.file(QStringLiteral("vase.png"));
    ASSERT_TRUE(picture.save(path));
    const QImage cutout = ImageSubjectCutout::extractCutout(path);
    EXPECT_EQ(qAlpha(cutout.pixel(240, 230)), 255);
    // This point lies in the neck above the body: 95 / 90 is more than 1. It is lost if only the
    // round part is kept.
    EXPECT_EQ(qAlpha(cutout.pixel(240, 135)), 255);
    // The last point, at y 300, is on the lawn; the others are sky at different shades.
    for (const QPoint sky : {QPoint(240, 60), QPoint(120, 150), QPoint(380, 100), QPoint(100, 300)})
        EXPECT_EQ(qAlpha(cutout.pixel(sky)), 0) << sky.x() << "," << sky.y();
}

TEST(ImageSubjectCutout, RefusesPicturesWithoutADistinctSubject) {
    TempFolder folder;
    QImage landscape(480, 320, QImage::Format_RGB32);
    for (int y = 0; y < landscape.height(); ++y)
        for (int x = 0; x < landscape.width(); ++x)
            landscape.setPixel(x, y, y < 160 ? qRgb(120 + x / 8, 170, 230) : qRgb(70, 140 + y / 8, 60));
    const QString path = folder.file(QStringLiteral("landscape.jpg"));
    ASSERT_TRUE(landscape.save(path));
    try {
        // The call has to throw. Reaching the line after it is the failure, and the catch block
        // then checks the reason.
        ImageSubjectCutout::extractCutout(path);
        ADD_FAILURE() << "a subject was found in a plain landscape";
    } catch (const CutoutError& e) {
        EXPECT_EQ(e.kind(), CutoutError::Kind::noSubjectFound);
        EXPECT_EQ(e.message(), QStringLiteral("No distinct foreground subject found in image."));
    }
    // A mask is delivered this time, but it is 0 everywhere, so no visible pixel would remain.
    // That ends in the same error kind as finding no subject.
    FixedMask empty(0);
    try {
        ImageSubjectCutout::extractCutout(path, empty);
        ADD_FAILURE() << "a fully transparent cut-out was accepted";
    } catch (const CutoutError& e) {
        EXPECT_EQ(e.kind(), CutoutError::Kind::noSubjectFound);
    }
}

TEST(ImageSubjectCutout, UnreadableAndOversizedPicturesAreRefused) {
    TempFolder folder;
    const QString text = folder.write(QStringLiteral("note.png"), "just some words\n");
    const QString bomb = folder.write(QStringLiteral("bomb.png"), bombPNG());
    // This mask accepts any picture whole, so a refusal below can only come from loading the file.
    FixedMask whole(255);
    for (const QString& path : {text, bomb, folder.file(QStringLiteral("missing.png"))}) {
        try {
            ImageSubjectCutout::extractCutout(path, whole);
            ADD_FAILURE() << path.toStdString();
        } catch (const CutoutError& e) {
            EXPECT_EQ(e.kind(), CutoutError::Kind::cannotReadImage);
            EXPECT_EQ(e.message(), QStringLiteral("Could not load image file."));
        }
        // The same files give an empty result here, where extractCutout throws.
        EXPECT_FALSE(ImageSubjectCutout::transcodeToPNGData(path));
    }
    // The limit is what refuses: an ordinary picture over a small limit is
    // refused too, and read under the default one.
    const QString ordinary = subjectPicture(folder);
    // The picture needs 400 * 300 * 4 = 480000 bytes, and the limit is one byte less.
    EXPECT_TRUE(FullSizePicture::load(ordinary, 400 * 300 * 4 - 1).isNull());
    EXPECT_EQ(FullSizePicture::load(ordinary).size(), QSize(400, 300));
}

TEST(ImageSubjectCutout, DecodesUprightByTheOrientationTag) {
    TempFolder folder;
    QImage photo(1000, 800, QImage::Format_RGB32);
    photo.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before the picture is written.
    QPainter(&photo).fillRect(0, 0, 100, 100, Qt::black);
    const QString path = folder.file(QStringLiteral("rotated.jpg"));
    QImageWriter writer(path);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(photo));
    FixedMask whole(255);
    const QImage cutout = ImageSubjectCutout::extractCutout(path, whole);
    // Width and height trade places. A clockwise quarter turn moves (x, y) to (799 - y, x), so the
    // black square covers x 700 to 799 and y 0 to 99, where (750, 50) is its middle. The
    // brightness bounds are loose because JPEG is lossy.
    EXPECT_EQ(cutout.size(), QSize(800, 1000));
    // Turned clockwise: the black corner is now at the top right.
    EXPECT_LT(qRed(cutout.pixel(750, 50)), 60);
    EXPECT_GT(qRed(cutout.pixel(50, 50)), 200);

    // Transcoding must turn the pixels too, as the size of the decoded PNG shows.
    const auto png = ImageSubjectCutout::transcodeToPNGData(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(*png, "PNG").size(), QSize(800, 1000));
}

} // namespace
