// The debug hooks' snapshot names and waits, and the snapshot writer.
#include "debug/DebugHooks.h"
#include "debug/Snapshot.h"

#include "Platform/AppPaths.h"
#include "ShellTestSupport.h"
#include "Platform/TempFolder.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DebugHooks, SnapshotPaths) {
    const QString home = AppPaths::home();
    // The name goes in before the extension, so run.png with quicklook becomes run-quicklook.png,
    // and a leading ~ turns into the home folder.
    EXPECT_EQ(DebugHooks::snapshotPath(QStringLiteral("~/s/run.png"), QStringLiteral("quicklook")), home + "/s/run-quicklook.png");
    EXPECT_EQ(DebugHooks::snapshotPath(QStringLiteral("~/s/run.png"), std::nullopt), home + "/s/run.png");
    // A path without an extension gets .png appended after the name.
    EXPECT_EQ(DebugHooks::snapshotPath(QStringLiteral("~/s/run"), QStringLiteral("1-welcome")), home + "/s/run-1-welcome.png");
    // The dot in the folder a.b must not count as the start of an extension, or the name would
    // land in the middle of the path.
    EXPECT_EQ(DebugHooks::snapshotPath(QStringLiteral("/a.b/run"), QStringLiteral("x")), QStringLiteral("/a.b/run-x.png"));
    // Nothing given on the command line: no snapshot.
    EXPECT_EQ(DebugHooks::snapshotPath(std::nullopt), std::nullopt);
    EXPECT_FALSE(DebugHooks::drivesUI());
}

TEST(DebugHooks, WaitUntilRunsItsContinuationOnce) {
    int calls = 0;
    DebugHooks::waitUntil([] { return true; }, QDateTime::currentDateTime().addSecs(5), [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a condition that holds continues within the call";
    DebugHooks::waitUntil([] { return false; }, QDateTime::currentDateTime().addSecs(-1), [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "a past deadline continues at once";
    int polls = 0;
    // The condition is false on the first two polls and true on the third, so this continuation
    // has to come later, while waitFor runs. The lambdas hold calls and polls by reference, so
    // both must still exist then.
    DebugHooks::waitUntil([&] { return ++polls >= 3; }, QDateTime::currentDateTime().addSecs(5), [&] { ++calls; });
    EXPECT_TRUE(waitFor([&] { return calls == 3; }));
}

TEST(Snapshot, WritesAPictureOfAWindowNotOnScreen) {
    TempFolder dir;
    QLabel label(QStringLiteral("Hello"));
    label.resize(120, 40);
    const QString path = dir.file("shots/label.png");
    EXPECT_EQ(Snapshot::write(&label, path, 6), QString());
    const QImage image(path);
    // The picture is measured in device pixels: at a ratio of 2 the 120 by 40 label gives 240 by
    // 80.
    EXPECT_EQ(image.size(), QSize(120, 40) * label.devicePixelRatioF());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corners outside the rounded rectangle stay clear";
    EXPECT_EQ(Snapshot::write(nullptr, path), QStringLiteral("noWindow"));
}

} // namespace
