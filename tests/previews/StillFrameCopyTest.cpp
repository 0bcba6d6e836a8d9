// Still frames from real video files: a 3840×2160 test pattern made by ffmpeg
// in the test, copied through the clipboard code with the FFmpeg decoder.
// The copy must be the frame showing at the asked time (not the key frame
// before it), at full size, turned upright when the file says it is turned,
// labelled by its size, and a file that is no video must leave the
// clipboard alone.
#include "PreviewsFixture.h"

#include "extract/MediaFixtures.h"
#include "playback/PreviewPlayback.h"
#include "playback/StillFrameCopy.h"
#include "playback/FakePlaybackBackend.h"

#include <QFile>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// 2 s at 10 frames a second with a key frame every second: frame 13 shows
// from 1.3 s to 1.4 s, and the key frame before it is frame 10.
QString patternVideo(const QString& path)
{
    return MediaFixtures::runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=10:duration=2", "-c:v",
                                     "libx264", "-preset", "ultrafast", "-g", "10", "-bf", "0", "-pix_fmt",
                                     "yuv420p", path})
               ? path
               : QString();
}

// The same stream, marked as to be shown turned a quarter.
QString turnedCopy(const QString& source, const QString& path)
{
    return MediaFixtures::runFFmpeg({"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90", path}) ? path
                                                                                                      : QString();
}

// Frames `indexes` of `path` as ffmpeg itself decodes and shows them (turned
// as the file asks), each `size` pixels; none when ffmpeg fails.
QList<QImage> referenceFrames(const QString& path, const QList<int>& indexes, QSize size, const QString& scratch)
{
    QStringList picks;
    for (int index : indexes) picks << QStringLiteral("eq(n\\,%1)").arg(index);
    const QString raw = scratch + QStringLiteral("/frames-%1x%2.rgb").arg(size.width()).arg(size.height());
    if (!MediaFixtures::runFFmpeg({"-i", path, "-vf", QStringLiteral("select=") + picks.join(u'+'), "-fps_mode",
                                   "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != frameBytes * indexes.size()) return {};
    QList<QImage> frames;
    for (qsizetype i = 0; i < indexes.size(); ++i)
        frames << QImage(reinterpret_cast<const uchar*>(bytes.constData() + i * frameBytes), size.width(),
                         size.height(), size.width() * 3, QImage::Format_RGB888)
                      .copy();
    return frames;
}

// Mean difference per channel, 0 to 255; 255 when the sizes differ.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i) total += std::abs(int(p[i]) - int(q[i]));
    }
    return total / (double(x.width()) * x.height() * 3);
}

struct Copied {
    QImage picture;
    QString toast;
};

// Copies the row's frame (at its moment: the inline player does not hold
// it) through the FFmpeg decoder onto `board`.
Copied copyFrame(const ResultRow& row, MimePasteboard& board)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    QString toast;
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& text) { toast = text; });
    bool done = false;
    StillFrameCopy::copy(row, playback, false, &board, {}, [&done] { done = true; });
    EXPECT_TRUE(waitUntil([&] { return done; }, 120000));
    QObject::disconnect(connection);
    return {QImage::fromData(board.mimeData().data(Pasteboard::pngType), "PNG"), toast};
}

} // namespace

TEST(StillFrameCopyTest, TheExactFullSizeFrameUprightAndLabelled)
{
    TempFolder folder;
    const QString video = patternVideo(folder.file(QStringLiteral("pattern.mp4")));
    ASSERT_FALSE(video.isEmpty());
    const QString turned = turnedCopy(video, folder.file(QStringLiteral("turned.mp4")));
    ASSERT_FALSE(turned.isEmpty());
    const QSize wide(3840, 2160);
    const QList<QImage> plain = referenceFrames(video, {10, 13, 14}, wide, folder.path());
    const QList<QImage> upright = referenceFrames(turned, {13}, wide.transposed(), folder.path());
    ASSERT_EQ(plain.size(), 3);
    ASSERT_EQ(upright.size(), 1);
    const QImage& keyFrame = plain[0];
    const QImage& frame13 = plain[1];
    const QImage& frame14 = plain[2];
    const QImage& turned13 = upright[0];
    // Neighbouring frames of the pattern, and the picture turned one way or
    // the other, must tell themselves apart for the comparisons below to
    // mean anything.
    ASSERT_GT(meanDifference(frame13, keyFrame), 1.0);
    ASSERT_GT(meanDifference(frame13, frame14), 0.5);
    ASSERT_GT(meanDifference(turned13, frame13.transformed(QTransform().rotate(90))), 10.0);

    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());

    struct Case {
        const char* what;
        QString path;
        QImage expected;
        QString toast;
    };
    const Case cases[] = {
        {"plain", video, frame13, QStringLiteral("Copied 4K Still Frame (3840×2160) at 0:01")},
        {"turned a quarter", turned, turned13,
         QStringLiteral("Copied 4K Still Frame (2160×3840) at 0:01")},
    };
    for (const Case& c : cases) {
        ResultRow row = previewRow(c.path, FileKind::video);
        row.segment = SegmentKind::frame;
        row.loc = 1.35;
        MimePasteboard board;
        const Copied copied = copyFrame(row, board);
        EXPECT_EQ(copied.toast, c.toast) << c.what;
        ASSERT_FALSE(copied.picture.isNull()) << c.what;
        EXPECT_EQ(copied.picture.size(), c.expected.size()) << c.what;
        const double exact = meanDifference(copied.picture, c.expected);
        EXPECT_LT(exact, 1.5) << c.what << ": not the frame ffmpeg decodes at 1.35 s";
        if (c.expected.size() == keyFrame.size()) {
            EXPECT_GT(meanDifference(copied.picture, keyFrame), exact * 2) << c.what << ": the key frame was taken";
            EXPECT_GT(meanDifference(copied.picture, frame14), exact) << c.what;
        }
    }
}

TEST(StillFrameCopyTest, AFileWithoutVideoLeavesTheClipboardAlone)
{
    TempFolder folder;
    struct Case {
        const char* what;
        QString path;
    };
    const QString sound = MediaFixtures::tone(folder.file(QStringLiteral("tone.wav")), 1);
    ASSERT_FALSE(sound.isEmpty());
    const Case cases[] = {
        {"sound only", sound},
        {"not media", folder.write(QStringLiteral("notes.mp4"), "plain text, not a video")},
        {"gone", folder.file(QStringLiteral("missing.mp4"))},
    };
    PreviewPlayback::shared().setBackend(std::make_unique<FakePlaybackBackend>());
    for (const Case& c : cases) {
        ResultRow row = previewRow(c.path, FileKind::video);
        MimePasteboard board;
        board.writeObjects({QStringLiteral("kept")});
        const Copied copied = copyFrame(row, board);
        EXPECT_TRUE(copied.toast.startsWith(QStringLiteral("Frame grab failed: "))) << c.what << ": " << copied.toast.toStdString();
        EXPECT_GT(copied.toast.size(), QStringLiteral("Frame grab failed: ").size()) << c.what << ": the reason is named";
        EXPECT_EQ(board.mimeData().text(), QStringLiteral("kept")) << c.what;
        EXPECT_FALSE(board.types().contains(Pasteboard::pngType)) << c.what;
    }
}
