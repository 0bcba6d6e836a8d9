// The screenshot watcher over a fake stream: the batch filter, the order of
// the reactions for each preference row, de-duplication, start and stop,
// rebinding after a rescan; and one run over the real inotify stream.
#include "ScreenshotRig.h"

#include "capture/ScreenshotFolder.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

using Watcher = std::unique_ptr<ScreenshotWatcher>;

// The fixture drives the watcher through the rig's `deliver`, which runs the batch handler
// directly, so most tests check the results without waiting. Origins, clipboard reads, staging and
// cards all write to the one `reactions` list, which is how their order can be compared. The fake
// clock stands still unless a test moves it, which makes the age and repeat limits exact. Tests
// that involve a sweep, a rescan or the real stream wait with eventually().
class ScreenshotWatcherTest : public ScreenshotRig {
protected:
    Watcher started() {
        Watcher watcher = makeWatcher();
        GeneralPreferences::setScreenshotHUDTrigger(ScreenshotHUDTrigger::allScreenshots);
        watcher->start();
        EXPECT_TRUE(watcher->isMonitoring());
        return watcher;
    }
    // Picks the shelf entries out of the shared log, leaving those of the other reactions behind.
    QStringList staged() const { return reactions.filter(QRegularExpression("^stage:")); }
};

struct BatchCase {
    const char* name;
    QString file;
    double age;      // seconds before now
    int bytes;       // 0: a real picture
    bool suppress;
    bool accepted;
};

TEST_F(ScreenshotWatcherTest, BatchFilterTakesOnlyFreshScreenshotsOverTheSizeFloor) {
    // The limits are strict: 501 bytes pass and 500 do not, 4.9 s pass and 5.0 s do not. A future
    // date gives a negative age, which counts as fresh. The 501-byte file is no real picture, so
    // the filter does not judge content.
    const std::vector<BatchCase> cases{
        {"upper-case extension", "Screenshot upper.PNG", 1, 0, false, true},
        {"gif is no screenshot picture", "Screenshot moving.gif", 1, 0, false, false},
        {"not a screenshot name", "Holiday.png", 1, 0, false, false},
        {"exactly 500 bytes", "Screenshot 500.png", 1, 500, false, false},
        {"501 bytes", "Screenshot 501.png", 1, 501, false, true},
        {"modified exactly 5.0 s ago", "Screenshot five.png", 5.0, 0, false, false},
        {"modified 4.9 s ago", "Screenshot fresh.png", 4.9, 0, false, true},
        {"modified in the future", "Screenshot future.png", -30, 0, false, true},
        {"suppressed by our own write", "Screenshot ours.png", 1, 0, true, false},
    };
    for (const BatchCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new watcher for each case, so nothing remembered from one case affects the next.
        Watcher watcher = started();
        reactions.clear();
        origins.enqueued.clear();
        // Dated against the frozen fake clock, so 5.0 s is still 5.0 s when the batch is checked,
        // however slow the machine.
        const QString path = screenshot(entry.file, entry.age, entry.bytes);
        if (entry.suppress) suppressed.insert(path);
        deliver({path});
        EXPECT_EQ(origins.enqueued, entry.accepted ? QStringList{path} : QStringList{});
        EXPECT_EQ(staged().size(), entry.accepted ? 1 : 0);
        QFile::remove(path);
    }
}

TEST_F(ScreenshotWatcherTest, SamePathIsHandledOncePerMinute) {
    Watcher watcher = started();
    const QString path = screenshot("Screenshot twice.png");
    // The repeat is caught within one batch too, not just between batches.
    deliver({path, path});
    EXPECT_EQ(staged().size(), 1);
    now = now + 59;
    // Dated anew, or the file would be a minute old and fail the freshness limit, which would hide
    // what the repeat check does.
    setAge(path, 1);
    deliver({path});
    EXPECT_EQ(staged().size(), 1) << "rewritten within 60 s";
    // Now 60 s after the first handling but 1 s after the ignored delivery. That it counts again
    // shows the ignored one did not restart the minute.
    now = now + 1;
    setAge(path, 1);
    deliver({path});
    EXPECT_EQ(staged().size(), 2) << "60 s later it counts again";
}

struct ReactionRow {
    const char* name;
    bool autoStage;
    ScreenshotHUDTrigger trigger;
    bool showCard;
    bool autoTrash;
    ScreenshotRetentionHorizon horizon;
    // The exact log in order; "clipboard" stands for the change count being read as a hand-off
    // begins.
    QStringList expected;
};

TEST_F(ScreenshotWatcherTest, ReactionsRunOriginsHandOffStageCardInThatOrder) {
    using H = ScreenshotRetentionHorizon;
    using T = ScreenshotHUDTrigger;
    const QString name = "Screenshot order.png";
    const std::vector<ReactionRow> rows{
        {"everything on", true, T::allScreenshots, true, true, H::clipboardOnly,
         {"origins", "clipboard", "stage:" + name, "card:" + name}},
        {"no hand-off with a timed horizon", true, T::allScreenshots, true, true, H::oneDay,
         {"origins", "stage:" + name, "card:" + name}},
        {"no hand-off without auto-trash", true, T::allScreenshots, true, false, H::clipboardOnly,
         {"origins", "stage:" + name, "card:" + name}},
        {"no staging", false, T::allScreenshots, true, false, H::oneWeek, {"origins", "card:" + name}},
        {"own captures only show a card", true, T::tallowMereOnly, true, false, H::oneWeek,
         {"origins", "stage:" + name}},
        {"card switched off", true, T::allScreenshots, false, false, H::oneWeek, {"origins", "stage:" + name}},
        {"trigger disabled", false, T::disabled, true, false, H::oneWeek, {"origins"}},
    };
    for (const ReactionRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row delivers the same path, which a single watcher would ignore as a repeat within
        // the minute.
        Watcher watcher = started();
        autoStage = row.autoStage;
        GeneralPreferences::setScreenshotHUDTrigger(row.trigger);
        GeneralPreferences::setShowScreenshotFloatingHUD(row.showCard);
        GeneralPreferences::setScreenshotAutoTrashEnabled(row.autoTrash);
        GeneralPreferences::setScreenshotRetentionHorizon(row.horizon);
        // Let the re-sweep the retention posts asked for settle first.
        ASSERT_TRUE(eventually([&] { return !watcher->isSweeping(); }));
        // Cleared after the preferences have settled, so the log holds just what this delivery
        // causes.
        reactions.clear();
        const QString path = screenshot(name);
        deliver({path});
        EXPECT_EQ(reactions, row.expected);
        // No event loop has run since the delivery, so the first row's hand-off is stopped here
        // before it can copy or trash anything.
        watcher->stop();
        QFile::remove(path);
    }
}

TEST_F(ScreenshotWatcherTest, StartTwiceMakesOneStreamAndStopReleasesIt) {
    Watcher watcher = makeWatcher();
    watcher->start();
    watcher->start();
    EXPECT_EQ(streamsOpened, 1);
    EXPECT_TRUE(watcher->isMonitoring());
    EXPECT_TRUE(watcher->isSweepTimerActive());
    EXPECT_EQ(watcher->monitoredDirectory(), shots());
    watcher->stop();
    EXPECT_FALSE(watcher->isMonitoring());
    EXPECT_FALSE(watcher->isSweepTimerActive());
    // The rig keeps a weak pointer to the stream token, so this holds once the watcher has let go
    // of its own reference.
    EXPECT_TRUE(liveStream.expired());
    watcher->start();
    // The counter runs on through the test: one stream from the first start, one from this
    // restart.
    EXPECT_EQ(streamsOpened, 2);
    EXPECT_TRUE(watcher->isSweepTimerActive());
}

TEST_F(ScreenshotWatcherTest, MissingFolderOrFailedStreamLeavesItIdle) {
    {
        directory = folder.file("nowhere");
        Watcher watcher = makeWatcher();
        watcher->start();
        EXPECT_FALSE(watcher->isMonitoring());
        EXPECT_FALSE(watcher->isSweepTimerActive());
        // The folder is checked before a stream is opened, so the fake was not even called.
        EXPECT_EQ(streamsOpened, 0);
        EXPECT_TRUE(watcher->monitoredDirectory().isEmpty());
    }
    {
        directory = shots();
        // The fake still counts the call but returns null, which the watcher has to treat as a
        // failed start.
        streamsWork = false;
        Watcher watcher = makeWatcher();
        watcher->start();
        EXPECT_FALSE(watcher->isMonitoring());
        EXPECT_FALSE(watcher->isSweepTimerActive());
        EXPECT_EQ(watcher->monitoredDirectory(), shots()) << "the folder is kept even when the stream failed";
    }
}

TEST_F(ScreenshotWatcherTest, RescanRebindsToTheFolderResolvedNow) {
    Watcher watcher = started();
    const QString moved = folder.file("Desktop");
    QDir().mkpath(moved);
    {
        // The fake reads `directory` under this lock, since the watcher may resolve the folder on
        // a worker thread.
        std::lock_guard guard(lock);
        directory = moved;
    }
    rescanRequired();
    // The rebinding does not happen within the call above, so the event loop has to run until the
    // new folder is in place.
    ASSERT_TRUE(eventually([&] { return watcher->monitoredDirectory() == moved; }));
    EXPECT_EQ(streamFolder, moved);
    EXPECT_EQ(streamsOpened, 2);
}

TEST_F(ScreenshotWatcherTest, HandOffIsNotStartedWhereTheClipboardCannotBeSet) {
    Watcher watcher = started();
    GeneralPreferences::setScreenshotAutoTrashEnabled(true);
    GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::clipboardOnly);
    // Auto-trash and horizon both ask for a hand-off, so this flag alone prevents it. Staging goes
    // on as usual and the file stays.
    clipboardUsable = false;
    const QString path = screenshot("Screenshot wayland.png");
    deliver({path});
    EXPECT_EQ(watcher->handOffCount(), 0);
    EXPECT_EQ(staged().size(), 1);
    EXPECT_TRUE(QFile::exists(path));
}

// The real folder stream: a screenshot written into the watched folder
// reaches the shelf (the latency is 0.3 s; the wait is generous for CI).
TEST_F(ScreenshotWatcherTest, RealInotifyStreamStagesANewScreenshot) {
    const ScreenshotServices live = ScreenshotServices::standard();
    // Three real functions replace their fakes before the watcher is built; the shelf remains a
    // recorder, so staged() still works.
    services.openStream = live.openStream;
    services.isScreenshot = live.isScreenshot;
    services.now = live.now;
    Watcher watcher = makeWatcher();
    watcher->start();
    ASSERT_TRUE(watcher->isMonitoring());
    // Written outside the watched folder, so the stream does not see a half-finished picture.
    const QString source = folder.file("incoming.png");
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    ASSERT_TRUE(picture.save(source, "PNG"));
    // Moved in whole, as screenshot tools finish their files.
    ASSERT_TRUE(QFile::rename(source, shots() + "/Screenshot from 2024-05-01 14-03-22.png"));
    // Compares the whole list, so a second staging of the same file would not pass.
    EXPECT_TRUE(eventually([&] { return staged() == QStringList{"stage:Screenshot from 2024-05-01 14-03-22.png"}; }));
}

} // namespace
