// The video surface over the real engine, headless: a 1920x1080 H.264 video
// without a sound track keeps playing, and its pictures reach the surface,
// while turning each frame into a picture takes longer than the engine's
// streaming thread waits for a frame to be taken (as the first frames do
// under X11, where the conversion sets up a GL context). Skipped, with the
// reason, where ffmpeg or the GStreamer plug-ins are missing.
#include "playback/PlayerView.h"
#include "playback/MediaModule.h"
#include "playback/module/QtPlaybackBackend.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVideoFrame>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Puts the surface's own frame conversion back however the test ends.
struct SlowConversion {
    explicit SlowConversion(int milliseconds)
    {
        PlayerView::setFrameConverter([milliseconds](const QVideoFrame& frame) {
            QThread::msleep(milliseconds);
            return frame.toImage();
        });
    }
    ~SlowConversion() { PlayerView::setFrameConverter({}); }
};

} // namespace

TEST(PlayerViewFrames, AFullHdVideoWithoutSoundPlaysWhileItsPicturesAreSlowToMake)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed: the test makes its video with it";
    const TempFolder folder;
    const QString path = folder.file(QStringLiteral("Beach Day.mp4"));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=5", "-c:v", "libx264", "-preset",
                        "ultrafast", "-pix_fmt", "yuv420p", path}));

    const SlowConversion slow(450);
    const std::unique_ptr<PlaybackBackend> made = MediaModule::makeBackend();
    auto& backend = static_cast<QtPlaybackBackend&>(*made);
    backend.setLoadLimit(60000);
    PlayerView view;
    view.resize(480, 270);
    backend.load(path, true);
    ASSERT_TRUE(backend.player());
    if (!backend.player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";
    view.setPlayer(&backend);
    backend.play();

    waitForEvents([&] { return backend.error() || (backend.position() > 2.0 && !view.currentFrame().isNull()); }, 90000, 20, 5);
    if (const auto error = backend.error();
        error && (error->contains(QStringLiteral("plugin"), Qt::CaseInsensitive) ||
                  error->contains(QStringLiteral("element"), Qt::CaseInsensitive)))
        GTEST_SKIP() << "a GStreamer plug-in is missing (install gstreamer1.0-libav): " << error->toStdString();
    ASSERT_FALSE(backend.error()) << backend.error()->toStdString();
    EXPECT_GT(backend.position(), 2.0);
    EXPECT_EQ(view.currentFrame().size(), QSize(1920, 1080));
    view.setPlayer(nullptr);
    backend.unload();
}
