// The capture engine's fallback to maim, with a stand-in runner: the
// program gets an argument list, the picture lands in the scratch folder
// under its capture name, and a cancelled or missing tool gives nothing.
#include "screenshots/ScreenshotCaptureEngine.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct EngineRig {
    EngineRig() {
        engine.usesPortal = false;
        engine.scratchDirectory = [this] { return scratch.path(); };
        engine.findProgram = [this](const QString& name) { return toolPresent ? "/usr/bin/" + name : QString(); };
        engine.runner = [this](const ChildProcess::Options& options, double) {
            ++runs;
            executable = options.executable;
            arguments = options.arguments;
            ChildProcess::Outcome outcome;
            outcome.exitCode = exitCode;
            if (exitCode == 0 && !options.arguments.isEmpty()) {
                QImage picture(30, 20, QImage::Format_RGB32);
                picture.fill(Qt::green);
                picture.save(options.arguments.last(), "PNG");
            }
            return outcome;
        };
    }

    std::optional<ScreenshotCaptureEngine::Capture> capture(bool interactive) {
        bool answered = false;
        std::optional<ScreenshotCaptureEngine::Capture> result;
        engine.capture("Area", interactive, nullptr, [&](std::optional<ScreenshotCaptureEngine::Capture> capture) {
            answered = true;
            result = std::move(capture);
        });
        QElapsedTimer timer;
        timer.start();
        while (!answered && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(engine.isCapturing());
        return result;
    }

    TempFolder scratch;
    ScreenshotCaptureEngine engine;
    bool toolPresent = true;
    int exitCode = 0;
    int runs = 0;
    QString executable;
    QStringList arguments;
};

TEST(ScreenshotCaptureEngineTest, MaimWritesIntoTheScratchFolder) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "area" : "whole screen");
        EngineRig rig;
        const auto capture = rig.capture(interactive);
        ASSERT_TRUE(capture);
        EXPECT_EQ(capture->picture.size(), QSize(30, 20));
        EXPECT_EQ(rig.executable, "/usr/bin/maim");
        const QString file = rig.arguments.last();
        const QStringList expected = interactive ? QStringList{"-s", "-u", file} : QStringList{"-u", file};
        EXPECT_EQ(rig.arguments, expected);
        EXPECT_EQ(capture->file, file);
        EXPECT_EQ(QFileInfo(file).path(), rig.scratch.path());
        EXPECT_TRUE(QRegularExpression(R"(^Screenshot Area \d{4}-\d\d-\d\d at \d\d\.\d\d\.\d\d \[[0-9A-F]{6}\]\.png$)")
                        .match(QFileInfo(file).fileName())
                        .hasMatch())
            << file.toStdString();
    }
}

TEST(ScreenshotCaptureEngineTest, NothingWhenCancelledOrUnavailable) {
    {
        SCOPED_TRACE("the user cancels the selection");
        EngineRig rig;
        rig.exitCode = 1;
        EXPECT_FALSE(rig.capture(true));
        EXPECT_EQ(rig.runs, 1);
    }
    {
        SCOPED_TRACE("neither the portal nor maim");
        EngineRig rig;
        rig.toolPresent = false;
        EXPECT_FALSE(rig.capture(true));
        EXPECT_EQ(rig.runs, 0);
    }
    {
        SCOPED_TRACE("the tool leaves no picture");
        EngineRig rig;
        rig.engine.runner = [](const ChildProcess::Options&, double) {
            ChildProcess::Outcome outcome;
            outcome.exitCode = 0;
            return outcome;
        };
        EXPECT_FALSE(rig.capture(true));
    }
}

// Our own windows stay off the picture and come back afterwards.
TEST(ScreenshotCaptureEngineTest, OwnWindowsHiddenWhileCapturing) {
    EngineRig rig;
    QWidget window;
    window.show();
    bool visibleDuringCapture = true;
    const ScreenshotCaptureEngine::Runner record = rig.engine.runner;
    rig.engine.runner = [&](const ChildProcess::Options& options, double limit) {
        visibleDuringCapture = window.isVisible();
        return record(options, limit);
    };
    EXPECT_TRUE(rig.capture(true));
    EXPECT_FALSE(visibleDuringCapture);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
