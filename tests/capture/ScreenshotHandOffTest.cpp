// The clipboard-only hand-off: each row that stops it silently, the three
// outcomes with their toasts, and the clipboard never written once the user
// copied something.
#include "ScreenshotRig.h"

#include "capture/ScreenshotHandOff.h"

#include <QTimer>

namespace {

// The fixture sets the two preferences a hand-off needs, auto-trash on and the clipboard-only
// horizon, on top of the rig's fakes. A test delivers a path through the fake stream, the watcher
// starts a hand-off, and its end arrives as the handOffEnded signal. What happened is then read
// from the rig's recorders: copied, toasts, unstaged and origins.removed. The stop rows at the end
// interfere while the hand-off is still waiting.
class ScreenshotHandOffTest : public ScreenshotRig {
public:
    ScreenshotHandOffTest() {
        GeneralPreferences::setScreenshotAutoTrashEnabled(true);
        GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::clipboardOnly);
        autoStage = false;
    }
    // Starts watching, delivers one new screenshot and waits for its hand-off.
    QString handOff(const QString& name, const std::function<void()>& meanwhile = {}) {
        watcher = makeWatcher();
        watcher->start();
        EXPECT_TRUE(watcher->isMonitoring());
        const QString path = screenshot(name);
        bool ended = false;
        // Connected before the delivery, so the end cannot slip by unseen.
        QObject::connect(watcher.get(), &ScreenshotWatcher::handOffEnded, [&] { ended = true; });
        deliver({path});
        EXPECT_EQ(watcher->handOffCount(), 1);
        if (meanwhile) meanwhile();
        EXPECT_TRUE(eventually([&] { return ended; }));
        EXPECT_EQ(watcher->handOffCount(), 0);
        return path;
    }
    // Public, because the stop rows reach it through a ScreenshotHandOffTest reference. As a
    // member of the derived class it is destroyed before the rig's services and origins, which the
    // watcher works with.
    std::unique_ptr<ScreenshotWatcher> watcher;
};

TEST_F(ScreenshotHandOffTest, ExpiredScreenshotIsCopiedAndTrashed) {
    // No verdict is set for this name, so the fake rules answer expired and the file may go.
    const QString path = handOff("Screenshot copy.png");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.front().size(), QSize(64, 48));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(unstaged, QStringList{path});
    EXPECT_EQ(origins.removed, QStringList{path});
    EXPECT_EQ(toasts, QStringList{"Screenshot copied and moved to Trash"});
}

// The real last look compares the time noted at detection (milliseconds)
// with the file's nanoseconds on disk; the file must still go to the Trash.
TEST_F(ScreenshotHandOffTest, RealLastLookTrashesWhateverTheNanoseconds) {
    useTheRealLastLook();
    // 123'456'789 ns is 123 ms with 456'789 ns left over, and 999'999'999 ns is 999 ms with almost
    // a whole one left over. An exact comparison of the two times would take either file for a
    // changed one.
    for (const long nanoseconds : {0L, 123'456'789L, 999'999'999L}) {
        SCOPED_TRACE(nanoseconds);
        toasts.clear();
        const QString name = QString("Screenshot %1.png").arg(nanoseconds);
        watcher = makeWatcher();
        watcher->start();
        const QString path = screenshot(name);
        // Has to follow screenshot(), which sets a time of its own, and to come before the
        // delivery, when the watcher first sees the file.
        setAgeToTheNanosecond(path, 1, nanoseconds);
        bool ended = false;
        QObject::connect(watcher.get(), &ScreenshotWatcher::handOffEnded, [&] { ended = true; });
        deliver({path});
        EXPECT_TRUE(eventually([&] { return ended; }));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(toasts, QStringList{"Screenshot copied and moved to Trash"});
        // Goes before `ended` leaves scope, because the signal's lambda holds a reference to it.
        watcher.reset();
    }
}

TEST_F(ScreenshotHandOffTest, ProtectedScreenshotIsCopiedAndKept) {
    // This verdict blocks the trash but not the copy. The key is the bare file name, which is what
    // the fake rules look up.
    verdicts = {{"Screenshot receipt.png", RetentionDecision::exemptFinancial({"invoice"})}};
    const QString path = handOff("Screenshot receipt.png");
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(toasts, QStringList{"Copied screenshot; original kept by preservation policy"});
}

TEST_F(ScreenshotHandOffTest, LastLookRefusalKeepsTheFile) {
    // The verdict is still expired here; the refusal comes from the check made just before the
    // trash, and it ends in the same toast as a protected file.
    stillSafe = false;
    const QString path = handOff("Screenshot refused.png");
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(toasts, QStringList{"Copied screenshot; original kept by preservation policy"});
}

TEST_F(ScreenshotHandOffTest, FailedTrashSaysSoAndLeavesShelfAndOrigins) {
    // Makes the fake trash throw. The file stays, so its shelf and origins entries have to stay
    // too.
    trashFails = true;
    const QString path = handOff("Screenshot stuck.png");
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(unstaged.isEmpty());
    EXPECT_TRUE(origins.removed.isEmpty());
    EXPECT_EQ(toasts, QStringList{"Copied screenshot; could not move file to Trash"});
}

struct StopRow {
    const char* name;
    // Runs on the test's thread after the delivery, while the hand-off waits on its timer.
    std::function<void(ScreenshotHandOffTest&, const QString& path)> meanwhile;
    bool copies;  // the copy itself happened (and was refused)
};

TEST_F(ScreenshotHandOffTest, EachStopRowLeavesFileClipboardAndUserAlone) {
    const std::vector<StopRow> rows{
        {"the user copied something", [](ScreenshotHandOffTest& test, const QString&) { ++test.changeCount; }, false},
        {"auto-trash switched off",
         [](ScreenshotHandOffTest&, const QString&) { GeneralPreferences::setScreenshotAutoTrashEnabled(false); },
         false},
        {"horizon changed",
         [](ScreenshotHandOffTest&, const QString&) {
             GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::oneHour);
         },
         false},
        {"on battery", [](ScreenshotHandOffTest& test, const QString&) { test.power.isOnBattery = true; }, false},
        {"serious heat",
         [](ScreenshotHandOffTest& test, const QString&) { test.power.thermalState = ThermalState::serious; }, false},
        {"marked permanent",
         [](ScreenshotHandOffTest& test, const QString& path) { test.permanent.insert(path); }, false},
        {"file changed", [](ScreenshotHandOffTest& test, const QString& path) { test.setAge(path, 3); }, false},
        {"file moved away",
         [](ScreenshotHandOffTest& test, const QString& path) { QFile::rename(path, test.folder.file("moved.png")); },
         false},
        {"not a picture",
         [](ScreenshotHandOffTest&, const QString& path) {
             QFile file(path);
             file.open(QIODevice::ReadWrite);
             const QDateTime modified = QFileInfo(path).lastModified();
             file.seek(0);
             // A PNG signature is eight bytes long, so this overwrites all of it and nothing
             // behind it.
             file.write(QByteArray(8, 'z'));  // same size, broken signature
             file.setFileTime(modified, QFileDevice::FileModificationTime);
         },
         false},
        {"watcher stopped", [](ScreenshotHandOffTest& test, const QString&) { test.watcher->stop(); }, false},
        {"copy refused", [](ScreenshotHandOffTest& test, const QString&) { test.copyWorks = false; }, true},
    };
    for (const StopRow& row : rows) {
        SCOPED_TRACE(row.name);
        copied.clear();
        toasts.clear();
        // Undoes what earlier rows left behind. The change count needs no reset, since a hand-off
        // compares it with the value read at its own delivery.
        power = {};
        copyWorks = true;
        GeneralPreferences::setScreenshotAutoTrashEnabled(true);
        GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::clipboardOnly);
        // Set before the watcher is built from the services. It is twice the 30'000 ms that
        // eventually() allows, so the timer has to be cut short below.
        services.handOffDelayMilliseconds = 60'000;  // the row acts during the wait
        // A name per row gives a path per row, so the path one row adds to `permanent` does not
        // touch the next.
        const QString name = QString("Screenshot %1.png").arg(row.name);
        watcher = makeWatcher();
        watcher->start();
        const QString path = screenshot(name);
        bool ended = false;
        QObject::connect(watcher.get(), &ScreenshotWatcher::handOffEnded, [&] { ended = true; });
        deliver({path});
        // Without a running hand-off the row would pass without testing anything.
        ASSERT_EQ(watcher->handOffCount(), 1);
        row.meanwhile(*this, path);
        // End the wait early: the checks follow at once.
        for (ScreenshotHandOff* task : watcher->findChildren<ScreenshotHandOff*>()) {
            // A hand-off whose timer is gone or no longer active is left alone, so one the row has
            // already ended is not set going again.
            auto* timer = task->findChild<QTimer*>();
            if (timer && timer->isActive()) timer->start(0);
        }
        EXPECT_TRUE(eventually([&] { return ended; }));
        EXPECT_EQ(copied.size(), row.copies ? 1u : 0u);
        EXPECT_TRUE(toasts.isEmpty());
        EXPECT_TRUE(QFile::exists(path) || QFile::exists(folder.file("moved.png")));
        EXPECT_EQ(watcher->handOffCount(), 0);
        watcher.reset();
        QFile::remove(path);
        // A leftover would satisfy the existence check of later rows, and QFile::rename does not
        // overwrite an existing target.
        QFile::remove(folder.file("moved.png"));
    }
}

} // namespace
