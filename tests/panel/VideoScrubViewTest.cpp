// Video cards' scrubbing: pointer position to slice and time, the frame
// cache, one decode per video at a time, and files that give no frames.
#include "panel/VideoScrubView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QImage frameImage(int index) {
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 10 % 360, 200, 200));
    return image;
}

} // namespace

TEST(VideoScrubView, PointerToSliceAndTime) {
    const struct {
        double fraction;
        int slice;
    } slices[] = {{-0.5, 0}, {0, 0}, {0.02, 0}, {1.0 / 24, 1}, {0.5, 12}, {0.999, 23}, {1, 23}, {7, 23}};
    for (const auto& c : slices)
        EXPECT_EQ(VideoScrubView::frameIndex(c.fraction), c.slice) << c.fraction;
    EXPECT_EQ(VideoScrubView::frameIndex(std::nan("")), 0);
    EXPECT_EQ(VideoScrubView::frameIndex(0.7, 1), 0);

    // Each slice shows the middle of its share of the clip.
    EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(0, 24.0), 0.5);
    EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(12, 24.0), 12.5);
    EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(23, 24.0), 23.5);
    EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(99, 24.0), 23.5);
    EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(3, 2.0, 4), 1.75);
    for (std::optional<double> unknown : {std::optional<double>(), std::optional<double>(0.0),
                                          std::optional<double>(-3.0), std::optional<double>(std::nan(""))})
        EXPECT_DOUBLE_EQ(VideoScrubView::frameTime(5, unknown), 0.0);

    // Fitted inside the area, centred, proportions kept.
    EXPECT_EQ(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF(1920, 1080)),
              QRectF(100 - 88.8888888888889, 0, 177.777777777778, 100));
    EXPECT_EQ(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF(100, 200)), QRectF(75, 0, 50, 100));
    EXPECT_TRUE(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF()).isNull());
}

TEST(VideoScrubView, FramesAreDecodedOnceAndShownFromTheCache) {
    std::atomic<int> decoded{0};
    std::atomic<double> lastDuration{-1};
    QStringList changed;
    VideoScrubView scrub(
        [&](const QString& url) { changed << url; },
        [&](const QString&, std::optional<double> duration, int index) {
            ++decoded;
            lastDuration = duration.value_or(-1);
            return VideoScrubView::Decoded{48.0, frameImage(index)};
        });
    const QString clip = QStringLiteral("/videos/clip.mp4");
    EXPECT_TRUE(scrub.frame(clip).isNull()) << "no pointer, no frame: the card shows its still";
    scrub.setPointer(clip, 0.5);
    ASSERT_TRUE(waitFor([&] { return !scrub.frame(clip).isNull(); }));
    EXPECT_EQ(scrub.frame(clip), frameImage(12));
    EXPECT_EQ(changed, QStringList{clip});
    // The duration learnt by the first decode is handed to the next.
    scrub.setPointer(clip, 0.0);
    EXPECT_EQ(scrub.frame(clip), frameImage(12)) << "the nearest kept slice while slice 0 decodes";
    ASSERT_TRUE(waitFor([&] { return scrub.frame(clip) == frameImage(0); }));
    EXPECT_DOUBLE_EQ(lastDuration, 48.0);
    // Back over kept slices: no decoding.
    const int before = decoded;
    scrub.setPointer(clip, 0.51);
    scrub.setPointer(clip, 0.01);
    QCoreApplication::processEvents();
    EXPECT_EQ(decoded, before);
    EXPECT_EQ(scrub.frame(clip), frameImage(0));
    // The pointer leaving the card brings back the still.
    scrub.setPointer(clip, std::nullopt);
    EXPECT_TRUE(scrub.frame(clip).isNull());
}

TEST(VideoScrubView, OneDecodePerVideoAndTheLatestSliceWins) {
    std::atomic<bool> release{false};
    std::atomic<int> decoded{0};
    QList<int> slices;
    QMutex lock;
    VideoScrubView scrub({}, [&](const QString&, std::optional<double>, int index) {
        while (!release)
            QThread::msleep(1);
        ++decoded;
        QMutexLocker locked(&lock);
        slices << index;
        return VideoScrubView::Decoded{24.0, frameImage(index)};
    });
    const QString clip = QStringLiteral("/videos/long.mkv");
    // A sweep across the card while the first frame decodes.
    for (int step = 0; step <= 20; ++step)
        scrub.setPointer(clip, step / 20.0);
    release = true;
    ASSERT_TRUE(waitFor([&] { return decoded == 2 && scrub.frame(clip) == frameImage(23); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(slices, QList<int>({0, 23}));
}

TEST(VideoScrubView, FilesWithoutFramesAreNotAskedAgain) {
    std::atomic<int> decoded{0};
    VideoScrubView scrub({}, [&](const QString&, std::optional<double>, int) {
        ++decoded;
        return VideoScrubView::Decoded{};
    });
    scrub.setPointer(QStringLiteral("/videos/broken.mp4"), 0.2);
    ASSERT_TRUE(waitFor([&] { return decoded == 1; }));
    QCoreApplication::processEvents();
    scrub.setPointer(QStringLiteral("/videos/broken.mp4"), 0.9);
    QCoreApplication::processEvents();
    EXPECT_EQ(decoded, 1);
    EXPECT_TRUE(scrub.frame(QStringLiteral("/videos/broken.mp4")).isNull());

    // The media reader gives nothing for a file that is not a video, and
    // nothing for a missing one, without waiting for its time limit.
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.mp4"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words, not a video");
    file.close();
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : {text, folder.filePath(QStringLiteral("missing.mov"))}) {
        const auto answer = VideoScrubView::decodeWithMediaReader(path, std::nullopt, 3);
        EXPECT_TRUE(answer.image.isNull());
        EXPECT_FALSE(answer.duration);
    }
    EXPECT_LT(timer.elapsed(), 2 * 1000 * VideoScrubView::timeLimitSeconds);
}
