/*
 * Tests ImageExtractor's prepare, decode and write on pictures made on the spot in a temporary
 * folder per test. Most tests save a drawn gradient, pass it through prepare and then read the
 * resulting file back from disk, so the returned numbers and the written copy are checked
 * separately. Failures are expected as ExtractError, whose case, text or size is compared. The
 * arguments after the source are the largest side of the copy, the smallest accepted side, the
 * output folder and whether to write PNG.
 */
#include "extract/ImageExtractor.h"

#include "Fixtures.h"
#include "extract/ExtractError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// Yellow covers the left half of the top third, so the picture isn't one flat colour and has no
// symmetry.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::darkCyan);
    painter.fillRect(QRect(0, 0, width / 2, height / 3), Qt::yellow);
    return image;
}

// Asks the reader for the size without decoding the pixels. A missing or unreadable file gives an
// invalid size, which matches none of the expected ones.
QSize sizeOf(const QString& path) { return QImageReader(path).size(); }

TEST(ImageExtractor, PreparesWithinTheLargestSide) {
    TempFolder folder;
    // Copies go to a folder of their own, so the file count at the end isn't mixed up with the
    // sources.
    const QString out = folder.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const struct {
        const char* name;
        QSize source;
        int maxPixel;
        QSize copy;
        bool png;
    } cases[] = {
        {"large JPEG scaled down", {2000, 1500}, 1024, {1024, 768}, false},
        {"portrait PNG scaled down", {600, 1200}, 300, {150, 300}, true},
        {"small picture is never enlarged", {500, 400}, 1024, {500, 400}, false},
    };
    for (const auto& c : cases) {
        const QString source = folder.file(QStringLiteral("%1x%2.%3").arg(c.source.width()).arg(c.source.height())
                                               .arg(c.png ? QStringLiteral("png") : QStringLiteral("jpg")));
        ASSERT_TRUE(Fixtures::savePicture(gradient(c.source.width(), c.source.height()), source));
        const auto prepared = ImageExtractor::prepare(source, c.maxPixel, 256, out, c.png);
        // The reported size is that of the source, not of the copy: the first case reports
        // 2000×1500 while the file written is 1024×768, because 1500 × 1024 / 2000 = 768.
        EXPECT_EQ(prepared.width, c.source.width()) << c.name;
        EXPECT_EQ(prepared.height, c.source.height()) << c.name;
        EXPECT_EQ(sizeOf(prepared.path), c.copy) << c.name;
        EXPECT_EQ(QFileInfo(prepared.path).path(), out) << c.name;
        EXPECT_TRUE(prepared.path.endsWith(c.png ? QStringLiteral(".png") : QStringLiteral(".jpg"))) << c.name;
        EXPECT_FALSE(prepared.taken.has_value()) << c.name;
    }
    // Every call writes a fresh file.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
}

TEST(ImageExtractor, RefusesSmallPicturesByTheLongerSide) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("small.png"));
    ASSERT_TRUE(Fixtures::savePicture(gradient(100, 60), source));
    try {
        ImageExtractor::prepare(source, 1024, 256, folder.path(), true);
        ADD_FAILURE() << "no error";
    } catch (const ExtractError& e) {
        EXPECT_EQ(e.errorCase(), ExtractError::Case::tooSmall);
        EXPECT_EQ(e.description(), QString::fromUtf8("small image 100×60"));
        EXPECT_EQ(e.width(), 100);
        EXPECT_EQ(e.height(), 60);
    }
    // The limit is inclusive and looks at the longer side: 100 passes a minimum of 100, though the
    // shorter side of 60 would not.
    EXPECT_NO_THROW(ImageExtractor::prepare(source, 1024, 100, folder.path(), true));
}

TEST(ImageExtractor, TurnsUprightAndKeepsTheStoredSizeAndDate) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("turned.jpg"));
    // Stored 400 wide and 200 high; Exif orientation 6 says: turn a quarter.
    ASSERT_TRUE(Fixtures::savePicture(gradient(400, 200), source));
    {
        auto image = Exiv2::ImageFactory::open(source.toStdString());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Photo.DateTimeOriginal"] = std::string("2021:07:04 09:15:00");
        // The cast makes Exiv2 store an unsigned short, the type Exif defines for orientation.
        exif["Exif.Image.Orientation"] = uint16_t(6);
        image->setExifData(exif);
        image->writeMetadata();
    }
    // Turning 400×200 gives 200×400, which shrinks to 50×100 within a largest side of 100. Width
    // and height still describe the stored pixels, and a minimum of 0 keeps the size check out of
    // the way.
    const auto prepared = ImageExtractor::prepare(source, 100, 0, folder.path(), false);
    EXPECT_EQ(prepared.width, 400);
    EXPECT_EQ(prepared.height, 200);
    EXPECT_EQ(sizeOf(prepared.path), QSize(50, 100));
    EXPECT_EQ(prepared.taken, std::optional<QString>(QStringLiteral("2021:07:04 09:15:00")));
}

TEST(ImageExtractor, ReadsHeic) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("photo.heic"));
    if (!Fixtures::writeHeic(gradient(640, 480), source)) GTEST_SKIP() << "libheif has no HEVC encoder";
    const auto prepared = ImageExtractor::prepare(source, 320, 256, folder.path(), false);
    EXPECT_EQ(prepared.width, 640);
    EXPECT_EQ(prepared.height, 480);
    EXPECT_EQ(sizeOf(prepared.path), QSize(320, 240));
    // decode takes the largest side as well: 640×480 within 64 is 64×48.
    const QImage decoded = ImageExtractor::decode(source, 64);
    EXPECT_EQ(decoded.size(), QSize(64, 48));
}

TEST(ImageExtractor, ReadsAPictureWhoseNameLies) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("really-a-png.jpg"));
    // The explicit format overrides the extension, so PNG bytes end up under a .jpg name.
    ASSERT_TRUE(gradient(300, 300).save(source, "PNG"));
    const auto prepared = ImageExtractor::prepare(source, 200, 256, folder.path(), true);
    EXPECT_EQ(sizeOf(prepared.path).width(), 200);
}

TEST(ImageExtractor, UnreadableFilesSayWhy) {
    TempFolder folder;
    const struct {
        const char* name;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {"text named as a picture", QStringLiteral("a.png"), "this is not a picture"},
        {"empty file", QStringLiteral("b.jpg"), QByteArray()},
        {"header only", QStringLiteral("c.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(c.file, c.bytes);
        try {
            // The minimum of 0 rules out a refusal for size, so the error has to come from reading
            // the file.
            ImageExtractor::prepare(path, 512, 0, folder.path(), false);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ExtractError& e) {
            EXPECT_EQ(e.errorCase(), ExtractError::Case::unreadable) << c.name;
        }
    }
    EXPECT_THROW(ImageExtractor::prepare(folder.file(QStringLiteral("missing.png")), 512, 0, folder.path(), false),
                 ExtractError);
    // Sources and output share this folder. The pattern counts names with at least two hyphens,
    // which a.png, b.jpg and c.png don't have.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*-*-*")}, QDir::Files).size(), 0) << "nothing written";
}

TEST(ImageExtractor, NeverCrashesOnDamagedPictures) {
    TempFolder folder;
    QByteArray jpeg, png;
    {
        QBuffer a(&jpeg), b(&png);
        a.open(QIODevice::WriteOnly);
        b.open(QIODevice::WriteOnly);
        gradient(300, 200).save(&a, "JPEG");
        gradient(300, 200).save(&b, "PNG");
    }
    QList<std::pair<QString, QByteArray>> sources = {{QStringLiteral("jpg"), jpeg}, {QStringLiteral("png"), png}};
    const QString heic = folder.file(QStringLiteral("whole.heic"));
    if (Fixtures::writeHeic(gradient(300, 200), heic)) {
        QFile f(heic);
        f.open(QIODevice::ReadOnly);
        sources.push_back({QStringLiteral("heic"), f.readAll()});
    }
    int n = 0;
    for (const auto& [type, bytes] : sources)
        for (const QByteArray& copy : Fixtures::truncations(bytes)) {
            const QString path = folder.write(QStringLiteral("cut%1.%2").arg(n++).arg(type), copy);
            try {
                ImageExtractor::prepare(path, 128, 0, folder.path(), false);
            } catch (const ExtractError&) {
            }
            // This call stands outside the try, so decode has to return on damaged input too; a
            // throw fails the test.
            ImageExtractor::decode(path, 64);
        }
}

TEST(ImageExtractor, WriteReportsTheTargetAndFlattensTransparency) {
    TempFolder folder;
    try {
        ImageExtractor::write(gradient(10, 10), folder.file(QStringLiteral("no/such/folder/x.png")), true);
        ADD_FAILURE() << "no error";
    } catch (const ExtractError& e) {
        // The message names the file alone, without the folder that doesn't exist.
        EXPECT_EQ(e.description(), QStringLiteral("unreadable: can't write x.png"));
    }
    QImage clear(20, 20, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so merely dropping the alpha would give a grey
    // value near 0. A value above 240 shows a white background, with some room for JPEG loss.
    clear.fill(Qt::transparent);
    const QString jpeg = folder.file(QStringLiteral("clear.jpg"));
    ImageExtractor::write(clear, jpeg, false);
    EXPECT_GT(qGray(QImage(jpeg).pixel(10, 10)), 240);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("clear.jpg")}) << "no temp files left";
}

}  // namespace
