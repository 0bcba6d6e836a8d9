// The renderers on tiny generated fixtures: the decoder and its
// orientation, skipped extensions, SVG sizes, PDF pages, embedded artwork,
// video frames and desktop thumbnailer entries.
#include "components/DesktopThumbnailers.h"
#include "components/ThumbnailRenderers.h"

#include "Platform/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const std::atomic<bool> notCancelled{false};

QString writeSvg(const QTemporaryDir& dir, const QString& name, const QString& size) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(QString("<svg xmlns='http://www.w3.org/2000/svg' %1><rect width='100%' height='100%' fill='red'/></svg>")
                .arg(size).toUtf8());
    return f.fileName();
}

bool runFfmpeg(const QStringList& arguments) {
    const QString ffmpeg = ChildProcess::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return false;
    ChildProcess::Options options;
    options.executable = ffmpeg;
    options.arguments = QStringList{"-y", "-loglevel", "error"} + arguments;
    const auto outcome = ChildProcess::run(options, 60, 1 << 20);
    return outcome.finished() && outcome.exitCode == 0;
}
} // namespace

TEST(ThumbnailRenderers, PicturesSkipsAndVectors) {
    QTemporaryDir dir;
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString photo = dir.filePath("photo.JPG");
    ASSERT_TRUE(wide.save(photo, "JPEG"));
    const QImage thumb = ThumbnailRenderers::render(photo, 96, notCancelled);
    EXPECT_EQ(thumb.size(), QSize(96, 24));

    // A picture stored sideways with its orientation tag comes out upright.
    const QString turned = dir.filePath("turned.jpg");
    QImageWriter writer(turned, "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(wide));
    EXPECT_EQ(ThumbnailRenderers::render(turned, 96, notCancelled).size(), QSize(24, 96));

    for (const char* name : {"notes.sqlite-wal", "cache.db", "index.sqlite3"}) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        wide.save(&f, "PNG");
        f.close();
        EXPECT_TRUE(ThumbnailRenderers::render(f.fileName(), 96, notCancelled).isNull()) << name;
    }

    const QImage line = ThumbnailRenderers::render(writeSvg(dir, "line.svg", "width='1000' height='10'"), 96,
                                                   notCancelled);
    EXPECT_EQ(line.size(), QSize(96, 1));
    EXPECT_TRUE(line.hasAlphaChannel());
    EXPECT_TRUE(ThumbnailRenderers::renderVector(writeSvg(dir, "empty.svg", "width='0' height='0'"), 96).isNull());

    const std::atomic<bool> cancelled{true};
    EXPECT_TRUE(ThumbnailRenderers::render(photo, 96, cancelled).isNull());
    EXPECT_TRUE(ThumbnailRenderers::isVideoExtension("mov"));
    EXPECT_TRUE(ThumbnailRenderers::isAudioExtension("mp3"));
    EXPECT_FALSE(ThumbnailRenderers::isAudioExtension("mp4"));
}

TEST(ThumbnailRenderers, PdfFirstPage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("doc.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::black);
    }
    const QImage page = ThumbnailRenderers::render(pdf, 160, notCancelled);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(std::max(page.width(), page.height()), 160);
}

TEST(ThumbnailRenderers, ArtworkAndVideoFrames) {
    QTemporaryDir dir;
    const QString cover = dir.filePath("cover.png");
    QImage art(64, 64, QImage::Format_RGB32);
    art.fill(Qt::green);
    art.save(cover);
    const QString bare = dir.filePath("bare.mp3");
    const QString withArt = dir.filePath("art.mp3");
    const QString movie = dir.filePath("clip.mp4");
    if (!runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", bare}))
        GTEST_SKIP() << "ffmpeg cannot write the fixtures";
    ASSERT_TRUE(runFfmpeg({"-i", bare, "-i", cover, "-map", "0", "-map", "1", "-c:a", "copy", "-c:v", "png",
                           "-id3v2_version", "3", "-disposition:v", "attached_pic", withArt}));
    EXPECT_TRUE(ThumbnailRenderers::render(bare, 96, notCancelled).isNull());
    const QImage artwork = ThumbnailRenderers::render(withArt, 96, notCancelled);
    ASSERT_FALSE(artwork.isNull());
    EXPECT_EQ(artwork.size(), QSize(64, 64));
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=duration=1:size=320x180:rate=10", "-pix_fmt", "yuv420p", movie}));
    const QImage frame = ThumbnailRenderers::renderVideoFrame(movie, 96, notCancelled);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.width(), 96);
}

TEST(DesktopThumbnailers, EntriesArgumentsAndRuns) {
    const auto entry = DesktopThumbnailers::parse(
        "x.thumbnailer", "[Thumbnailer Entry]\nTryExec=cp\nExec=cp \"%i\" %o --size=%s\nMimeType=image/png;image/x-tga;\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->mimeTypes, QStringList({"image/png", "image/x-tga"}));
    EXPECT_FALSE(DesktopThumbnailers::parse("y", "[Other]\nExec=a\nMimeType=b;\n"));
    // A file name with blanks and quotes stays one argument.
    const auto words = DesktopThumbnailers::arguments(entry->exec, "/a b/\"x\".png", "/o.png", 128);
    EXPECT_EQ(*words, QStringList({"cp", "/a b/\"x\".png", "/o.png", "--size=128"}));
    EXPECT_FALSE(DesktopThumbnailers::arguments("cp \"unclosed", "/i", "/o", 1));

    QTemporaryDir dir;
    const QString source = dir.filePath("pic.png");
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    image.save(source);
    const auto copy = DesktopThumbnailers::parse("c", "[Thumbnailer Entry]\nExec=cp %i %o\nMimeType=image/png;\n");
    const QImage made = DesktopThumbnailers::render({*copy}, source, 96, 5);
    EXPECT_EQ(made.size(), QSize(96, 48));
    const auto slow = DesktopThumbnailers::parse("s", "[Thumbnailer Entry]\nExec=sleep 60\nMimeType=image/png;\n");
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(DesktopThumbnailers::render({*slow}, source, 96, 0.3).isNull());
    EXPECT_LT(timer.elapsed(), 30'000);  // ended long before its 60 s were up
}
