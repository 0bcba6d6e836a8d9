// Where the crop sheet's picture comes from: the real sources (a PDF written
// by the test, a video made by ffmpeg's lavfi source, a large JPEG) watched
// through recording wrappers, so each case checks both what was asked for
// and what came back.
#include "integration/CropImageLoader.h"

#include "documents/PdfFixtures.h"
#include "extract/MediaFixtures.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Asked {
    QStringList calls;  // "decode path max", "pdf path index", "video path seconds tolerance max"
};

CropImageLoader::Sources watched(Asked& asked) {
    const CropImageLoader::Sources real = CropImageLoader::applicationSources();
    CropImageLoader::Sources sources;
    sources.decode = [&asked, real](const QString& path, int maxPixels) {
        asked.calls << QStringLiteral("decode %1 %2").arg(QFileInfo(path).fileName()).arg(maxPixels);
        return real.decode(path, maxPixels);
    };
    sources.pdfPage = [&asked, real](const QString& path, int index) {
        asked.calls << QStringLiteral("pdf %1 %2").arg(QFileInfo(path).fileName()).arg(index);
        return real.pdfPage(path, index);
    };
    sources.videoFrame = [&asked, real](const QString& path, double seconds, std::optional<double> tolerance, int maxPixels) {
        asked.calls << QStringLiteral("video %1 %2 %3 %4")
                           .arg(QFileInfo(path).fileName())
                           .arg(seconds)
                           .arg(tolerance ? QString::number(*tolerance) : QStringLiteral("none"))
                           .arg(maxPixels);
        return real.videoFrame(path, seconds, tolerance, maxPixels);
    };
    return sources;
}

ResultRow row(const QString& path, FileKind kind, std::optional<double> loc = std::nullopt,
              SegmentKind segment = SegmentKind::name) {
    ResultRow r = ResultRow::fromFile(path, kind, loc);
    r.segment = segment;
    return r;
}

class CropImageLoaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const std::atomic_bool notCancelled{false};
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

} // namespace

TEST_F(CropImageLoaderTest, PdfRowWithoutPageShowsPageOne) {
    const QString pdf = PdfFixtures::write(path("minutes.pdf"), 3);
    Asked asked;
    const auto picture = CropImageLoader::load({pdf, row(pdf, FileKind::pdf), std::nullopt}, watched(asked), notCancelled);
    ASSERT_TRUE(picture);
    EXPECT_EQ(asked.calls, QStringList{"pdf minutes.pdf 0"});
    // Measured in points, drawn finer.
    EXPECT_GT(picture->bitmap.width(), picture->pointSize.width());
    EXPECT_NEAR(picture->pointSize.width() / picture->pointSize.height(),
                double(picture->bitmap.width()) / picture->bitmap.height(), 0.01);

    // A matched page is taken as its index; a page past the end falls
    // through to decoding the file, which fails.
    EXPECT_EQ(CropImageLoader::pdfPageIndex(row(pdf, FileKind::pdf, 2, SegmentKind::page)), 1);
    EXPECT_EQ(CropImageLoader::pdfPageIndex(row(pdf, FileKind::pdf, -4, SegmentKind::page)), 0);
    Asked past;
    EXPECT_FALSE(CropImageLoader::load({pdf, row(pdf, FileKind::pdf, 9, SegmentKind::page), std::nullopt}, watched(past),
                                       notCancelled));
    EXPECT_EQ(past.calls, (QStringList{"pdf minutes.pdf 8", "decode minutes.pdf 3200"}));
}

TEST_F(CropImageLoaderTest, VideoRowWithoutMomentShowsTheFrameAtZero) {
    const QString movie = MediaFixtures::video(path("pier.mp4"), 2, false, "320x240");
    ASSERT_FALSE(movie.isEmpty());
    Asked asked;
    const auto picture = CropImageLoader::load({movie, row(movie, FileKind::video), std::nullopt}, watched(asked), notCancelled);
    ASSERT_TRUE(picture);
    EXPECT_EQ(asked.calls, QStringList{"video pier.mp4 0 0.5 1600"});
    EXPECT_EQ(picture->bitmap.size(), QSize(320, 240));
    EXPECT_EQ(picture->pointSize, QSizeF(320, 240));

    // A frame row's moment, else its place.
    EXPECT_DOUBLE_EQ(CropImageLoader::videoSeconds(row(movie, FileKind::video, 1.25, SegmentKind::frame)), 1.25);
    EXPECT_DOUBLE_EQ(CropImageLoader::videoSeconds(row(movie, FileKind::video, 0.75, SegmentKind::name)), 0.75);
}

TEST_F(CropImageLoaderTest, FileWithAVideoNameIsTriedAsAVideo) {
    const QString movie = MediaFixtures::video(path("clip.mov"), 1, false, "160x120");
    ASSERT_FALSE(movie.isEmpty());
    Asked asked;
    const auto picture = CropImageLoader::load({movie, std::nullopt, std::nullopt}, watched(asked), notCancelled);
    ASSERT_TRUE(picture);
    EXPECT_EQ(asked.calls, (QStringList{"decode clip.mov 3200", "video clip.mov 0 none 1600"}));

    // Another extension that cannot be decoded fails.
    QFile junk(path("notes.bin"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    Asked other;
    EXPECT_FALSE(CropImageLoader::load({junk.fileName(), std::nullopt, std::nullopt}, watched(other), notCancelled));
    EXPECT_EQ(other.calls, QStringList{"decode notes.bin 3200"});
}

TEST_F(CropImageLoaderTest, PictureIsDecodedUprightWithinTheLimit) {
    QImage large(4000, 1000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QString jpeg = path("wide.jpg");
    ASSERT_TRUE(large.save(jpeg, "JPEG", 80));
    Asked asked;
    const auto picture = CropImageLoader::load({jpeg, row(jpeg, FileKind::image), std::nullopt}, watched(asked), notCancelled);
    ASSERT_TRUE(picture);
    EXPECT_EQ(asked.calls, QStringList{"decode wide.jpg 3200"});
    EXPECT_EQ(picture->bitmap.size(), QSize(3200, 800));
    EXPECT_EQ(picture->pointSize, QSizeF(3200, 800));

    // A picture handed in is used as it is, and nothing is read.
    Asked none;
    const auto given = CropImageLoader::load({jpeg, row(jpeg, FileKind::image), QImage(10, 20, QImage::Format_RGB32)},
                                             watched(none), notCancelled);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->bitmap.size(), QSize(10, 20));
    EXPECT_TRUE(none.calls.isEmpty());

    // Cancelled: nothing comes back.
    const std::atomic_bool cancelled{true};
    EXPECT_FALSE(CropImageLoader::load({jpeg, std::nullopt, std::nullopt}, watched(none), cancelled));
}
