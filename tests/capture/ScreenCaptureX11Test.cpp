// The capture engine on a real X server with the real `maim`: the whole
// screen lands in the scratch folder under the capture name at the screen's
// size, and an area capture the user cancels (Escape) gives nothing. Runs
// only on the xcb platform with a display (skipped offscreen):
//   xvfb-run -a -s '-screen 0 1440x900x24' env QT_QPA_PLATFORM=xcb \
//     build/debug/tests/capture/capture_tests --gtest_filter='ScreenCaptureX11Test.*'
#include "capture/ScreenshotCaptureEngine.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class ScreenCaptureX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (xcb platform)";
        if (QStandardPaths::findExecutable(QStringLiteral("maim")).isEmpty()) GTEST_SKIP() << "maim is not installed";
        engine.usesPortal = false;
        engine.scratchDirectory = [this] { return scratch.path(); };
    }
    std::optional<ScreenshotCaptureEngine::Capture> capture(bool interactive, const std::function<void()>& meanwhile = {}) {
        bool answered = false;
        std::optional<ScreenshotCaptureEngine::Capture> result;
        engine.capture(interactive ? "Area" : "Screen", interactive, nullptr, [&](auto capture) {
            answered = true;
            result = std::move(capture);
        });
        if (meanwhile) meanwhile();
        QElapsedTimer timer;
        timer.start();
        while (!answered && timer.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(answered);
        return result;
    }
    TempFolder scratch;
    ScreenshotCaptureEngine engine;
};

TEST_F(ScreenCaptureX11Test, WholeScreenLandsInTheScratchFolder) {
    const auto shot = capture(false);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->picture.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(QFileInfo(shot->file).path(), scratch.path());
    EXPECT_TRUE(QRegularExpression(R"(^Screenshot Screen \d{4}-\d\d-\d\d at \d\d\.\d\d\.\d\d \[[0-9A-F]{6}\]\.png$)")
                    .match(QFileInfo(shot->file).fileName())
                    .hasMatch())
        << shot->file.toStdString();
}

TEST_F(ScreenCaptureX11Test, CancelledAreaGivesNothing) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    const auto shot = capture(true, [&] {
        // Escape once maim holds the keyboard; pressed until the answer comes.
        QElapsedTimer timer;
        timer.start();
        while (engine.isCapturing() && timer.elapsed() < 30'000) {
            QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("Escape")});
            QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        }
    });
    EXPECT_FALSE(shot);
}

} // namespace
