// Videos whose rows are not a whole number of the media libraries' vector
// blocks (odd widths and heights, the 9:16 and 1:1 shapes export makes, a
// strip of 4000 x 3) through every way the core turns their frames into
// pictures: the reader itself (previews, hover scrub, filmstrips), the key
// frames of indexing and the preview pictures. libswscale writes such rows
// in whole blocks, so every picture it fills must carry the padding of
// LibraryBuffers; the memory check of the release build
// (release-media-valgrind.sh) watches the writes themselves.
#include "extract/PreviewImages.h"
#include "extract/VideoExtractor.h"
#include "extract/libraries/LibraryBuffers.h"
#include "extract/libraries/MediaReader.h"

#include "Fixtures.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QImageReader>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace {

struct OddFrameSize {
    int width, height;
};

// Every odd width and height from 1 to 33, and the shapes that crashed.
std::vector<OddFrameSize> oddFrameSizes() {
    std::vector<OddFrameSize> sizes;
    for (int width = 1; width <= 33; width += 2) sizes.push_back({width, 34 - width});
    for (OddFrameSize size : {OddFrameSize{202, 360}, {300, 360}, {360, 300}, {202, 200}, {4000, 3}}) sizes.push_back(size);
    return sizes;
}

QString oddSizeLabel(OddFrameSize size) { return QStringLiteral("%1x%2").arg(size.width).arg(size.height); }

// The size the reader gives a frame of `size` fitted into a square of `side`
// (0: as it is).
QSize fittedOddSize(OddFrameSize size, int side) {
    const int longer = std::max(size.width, size.height);
    const double scale = side > 0 && longer > side ? double(side) / longer : 1.0;
    return QSize(std::max(1, int(std::lround(size.width * scale))), std::max(1, int(std::lround(size.height * scale))));
}

// A half-second test pattern of `size` (4:4:4 when a side is odd, as 4:2:0
// needs even sides).
QString makeOddSizeVideo(const TempFolder& folder, OddFrameSize size) {
    const QString path = folder.file(oddSizeLabel(size) + QStringLiteral(".mp4"));
    const bool odd = size.width % 2 || size.height % 2;
    if (!Fixtures::ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=s=64x64:r=10:d=0.5,scale=%1:%2,setsar=1").arg(size.width).arg(size.height),
                           "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", odd ? "yuv444p" : "yuv420p", path}))
        return QString();
    return path;
}

// The picture's buffer holds its rows on 64-byte boundaries with a spare row
// behind the last, what a library writing whole blocks needs.
void expectLibraryPadding(const QImage& image, const QString& what) {
    ASSERT_FALSE(image.isNull()) << what.toStdString();
    EXPECT_EQ(image.bytesPerLine() % LibraryBuffers::alignment, 0) << what.toStdString();
    EXPECT_EQ(reinterpret_cast<quintptr>(image.constBits()) % LibraryBuffers::alignment, 0u) << what.toStdString();
    EXPECT_GE(qsizetype(malloc_usable_size(const_cast<uchar*>(image.constBits()))),
              image.bytesPerLine() * (image.height() + 1))
        << what.toStdString();
}

TEST(LibraryBuffers, PicturesHavePaddedRowsAndASpareRow) {
    for (const QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_RGB32, QImage::Format_Grayscale8,
                                        QImage::Format_RGB888}) {
        for (const OddFrameSize size : oddFrameSizes()) {
            const QString what = oddSizeLabel(size) + QStringLiteral(" format %1").arg(int(format));
            const QImage image = LibraryBuffers::picture(QSize(size.width, size.height), format);
            expectLibraryPadding(image, what);
            EXPECT_EQ(image.size(), QSize(size.width, size.height)) << what.toStdString();
            EXPECT_EQ(image.format(), format) << what.toStdString();
        }
    }
    EXPECT_TRUE(LibraryBuffers::picture(QSize(0, 4), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(LibraryBuffers::picture(QSize(1 << 30, 1 << 30), QImage::Format_RGB32).isNull());

    // A copy for a library to read holds the same pixels.
    QImage source(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) source.setPixel(x, y, qRgb(x * 30, y * 80, 200));
    const QImage grey = LibraryBuffers::copy(source, QImage::Format_Grayscale8);
    expectLibraryPadding(grey, QStringLiteral("grey copy"));
    EXPECT_EQ(grey, source.convertToFormat(QImage::Format_Grayscale8));
    const QImage same = LibraryBuffers::copy(source, QImage::Format_RGB32);
    expectLibraryPadding(same, QStringLiteral("copy"));
    EXPECT_EQ(same, source);
}

TEST(OddFrameSizes, EveryPathTurnsEveryFrameIntoAPicture) {
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
    TempFolder folder;
    for (const OddFrameSize size : oddFrameSizes()) {
        const QString name = oddSizeLabel(size);
        const QString video = makeOddSizeVideo(folder, size);
        ASSERT_FALSE(video.isEmpty()) << name.toStdString();

        // The reader, whole and fitted into the squares previews, hover
        // scrub and filmstrips ask for.
        MediaReader reader(video);
        ASSERT_TRUE(reader.isOpen()) << name.toStdString() << ": " << reader.error().toStdString();
        for (const int side : {0, 160, 51, 17}) {
            const std::optional<MediaReader::Frame> frame = reader.exactFrame(0.2, side);
            ASSERT_TRUE(frame) << name.toStdString() << " at " << side;
            EXPECT_EQ(frame->image.size(), fittedOddSize(size, side)) << name.toStdString() << " at " << side;
            expectLibraryPadding(frame->image, name + QStringLiteral(" at %1").arg(side));
        }

        // The key frames of indexing.
        TempFolder frames;
        const VideoExtractor::Result keys = VideoExtractor::keyframes(video, 3, 1024, 1200, frames.path());
        ASSERT_EQ(keys.frames.size(), 1) << name.toStdString();
        EXPECT_EQ(QImageReader(keys.frames.front().path).size(), fittedOddSize(size, 1024)) << name.toStdString();

        // The preview picture of a moment.
        const QString preview = PreviewImages::make(PreviewImages::Kind::video, video, 0.2, 200, frames.path());
        EXPECT_FALSE(QImageReader(preview).size().isEmpty()) << name.toStdString();
    }
}

} // namespace
