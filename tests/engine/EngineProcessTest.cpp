// The index service process as the engine runs it, against a scripted fake
// helper: the command line and environment, the log on standard error, the
// commands, and the exit and restart policy.
#include "EngineHarness.h"

#include <QDir>
#include <csignal>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct ProcessTest : ::testing::Test {
    TempFolder folder;
    FakeHelper fake{folder.file(QStringLiteral("fake"))};
    EngineHarness harness{folder.path()};

    ProcessTest() { harness.settings.helperExecutable = fake.path(); }
};

} // namespace

TEST_F(ProcessTest, LaunchesWithTheExactCommandLineEnvironmentAndAppendedLog) {
    const QString a = folder.file(QStringLiteral("a")), b = folder.file(QStringLiteral("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    harness.settings.roots = {a, b};
    harness.settings.excludedFolders = {a + QStringLiteral("/skip")};
    harness.settings.excludedTypes = {QStringLiteral("mp4"), QStringLiteral("mov")};
    harness.settings.codeRoots = {QStringLiteral("/code")};
    harness.settings.codeExcluded = {QStringLiteral("/code/gen")};
    harness.settings.developmentWords = {QStringLiteral("--stall-seconds"), QStringLiteral("9")};
    // The directory is made ahead of the engine so that the log can already hold a line when the
    // helper starts. The relative path "index/indexer.log" has to name the same file that is read
    // back below through indexDirectory.
    QDir().mkpath(harness.settings.indexDirectory);
    folder.write(QStringLiteral("index/indexer.log"), "older line\n");
    Engine& engine = harness.make(QStringLiteral("battery"));
    engine.start();
    // The log line must carry the pid the engine reports. While there is no pid yet, the -1 keeps
    // the text from matching, so the wait goes on.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("indexer: started (pid %1)").arg(engine.helperPidForTesting().value_or(-1))); }));
    const QString index = harness.settings.indexDirectory;
    // Comparing the whole list pins the order as well as the content: an option is repeated for
    // each of its values, the development words come after the engine's own options, and the
    // folders to index come last.
    EXPECT_EQ(QString::fromUtf8(fake.read(QStringLiteral("args"), 1)).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("index-service"), QStringLiteral("--index"), index, QStringLiteral("--prune"),
                           QStringLiteral("--exclude"), a + QStringLiteral("/skip"), QStringLiteral("--exclude-ext"),
                           QStringLiteral("mp4"), QStringLiteral("--exclude-ext"), QStringLiteral("mov"),
                           QStringLiteral("--code-root"), QStringLiteral("/code"), QStringLiteral("--code-exclude"),
                           QStringLiteral("/code/gen"), QStringLiteral("--stall-seconds"), QStringLiteral("9"), a, b}));
    EXPECT_EQ(fake.read(QStringLiteral("env"), 1), harness.settings.modelsDirectory.toUtf8());
    // The helper's output can reach the file later than the engine's own "started" line, hence the
    // wait. Matching the full content shows appending: a truncated log would have lost "older
    // line".
    ASSERT_TRUE(waitUntil([&] {
        QFile log(index + QStringLiteral("/indexer.log"));
        return log.open(QIODevice::ReadOnly) && log.readAll() == "older line\nfake helper 1 says hello\n";
    }));
    // The fake has reported no sync so far, so a running helper counts as syncing.
    EXPECT_EQ(engine.statusNow().activity, EngineStatus::Activity::syncing());

    // Clearing the blocker while the helper runs sends "backfill on" without a restart.
    engine.setBackfillBlocker(std::nullopt);
    // Adds the other two of the three expected commands, "sync" and "sync code", after the
    // "backfill on" caused by the cleared blocker.
    engine.rescan();
    ASSERT_TRUE(waitUntil([&] { return fake.commands(1).size() == 3; }));
    EXPECT_EQ(fake.commands(1), (QStringList{QStringLiteral("backfill on"), QStringLiteral("sync"), QStringLiteral("sync code")}));
    EXPECT_EQ(fake.launches(), 1);
}

// Controls that would run the helper (folders, resume, power, hours) wait
// for start(): the engine opens the index first, so a first launch never has
// the helper and the engine creating the schema at once.
TEST_F(ProcessTest, NoHelperRunsBeforeTheEngineHasOpenedTheIndex) {
    const QString a = folder.file(QStringLiteral("a"));
    QDir().mkpath(a);
    harness.settings.roots = {a};
    // Starts with a blocker in place, so that clearing it on the next line is a real change and
    // could tempt the engine to launch.
    Engine& engine = harness.make(QStringLiteral("battery"));
    engine.setBackfillBlocker(std::nullopt);
    engine.setPaused(false);
    engine.setHeldUntil(std::nullopt);
    engine.setFolders({a}, {}, {});
    engine.volumesChanged();
    // The controls may leave work queued. Without draining, the zero count below could pass merely
    // because nothing had been handled yet.
    engine.drainForTesting();
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 0);
    EXPECT_FALSE(engine.helperPidForTesting().has_value());
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1; }));
    // Gives the controls called before start() a last chance to cause a second launch, which the
    // next check would catch.
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 1);
}

// The roots are left as the harness sets them up, with no folder chosen. The status has to be idle
// here, not syncing, because no helper will ever report a sync.
TEST_F(ProcessTest, NoFoldersStartsNothingAndIdles) {
    Engine& engine = harness.make();
    engine.start();
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 0);
    EXPECT_EQ(engine.statusNow().activity, EngineStatus::Activity::idle());
}

TEST_F(ProcessTest, TheSecondLaunchPrunesOnlyAfterAFolderChange) {
    harness.settings.roots = {folder.path()};
    // Only launch 1 is told to exit by itself. Launches 2 and 3 have no such script.
    fake.set(QStringLiteral("exit"), 1, "0");
    Engine& engine = harness.make();
    engine.start();
    // The exit must be seen before the rescan. With the helper still running, the request could be
    // sent to it as a command and would then cause no second launch.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (0)")) == 1; }));
    engine.rescan();  // an open sync request restarts it
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 2; }));
    EXPECT_TRUE(fake.read(QStringLiteral("args"), 1).contains("--prune"));
    EXPECT_FALSE(fake.read(QStringLiteral("args"), 2).contains("--prune"));
    // The list is the same single folder as before, yet setting it counts as a change: helper 2 is
    // replaced and launch 3 prunes again.
    engine.setFolders({folder.path()}, {}, {});
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 3; }));
    EXPECT_TRUE(fake.read(QStringLiteral("args"), 3).contains("--prune"));
}

// Idle means the last sync's rows are committed: a helper started again (for
// new folders) shows syncing until its own first sync is reported, however
// idle the one before it ended.
TEST_F(ProcessTest, ARestartedHelperSyncsBeforeTheStatusIsIdleAgain) {
    harness.settings.roots = {folder.path()};
    // Only launch 1 gets an event to report. All its counts are zero, so a sync that found nothing
    // still ends the syncing state.
    fake.set(QStringLiteral("events"), 1, R"({"event":"sync","new":0,"pending":0,"added":0,"moved":0})" "\n");
    Engine& engine = harness.make();
    engine.start();
    // The "sync: " log line shows that the engine has read the event, so the status can be checked
    // without a race.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("sync: ")) == 1; }))
        << harness.logLines().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(engine.statusNow().activity, EngineStatus::Activity::idle());
    engine.setFolders({folder.path()}, {}, {});
    // The second helper says nothing: no sync of its own is reported yet.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: started")) == 2; }));
    // Lets the engine finish handling the restart, so the status read next belongs to the second
    // helper and is not a leftover of the first.
    engine.drainForTesting();
    EXPECT_EQ(engine.statusNow().activity, EngineStatus::Activity::syncing());
}

// One table for the exit policy: what each launch exits with, how far the
// clock moves before each exit, and what must follow.
TEST_F(ProcessTest, ExitAndRestartPolicy) {
    struct Case {
        const char* name;
        std::vector<int> exits;      // exit status of launch 1, 2, ...
        // Counts the first launch too: three restarts make 4.
        int expectedLaunches;
        const char* expectedLine;    // logged once the launches stop
        // When empty, the final status is not checked for that case.
        std::optional<QString> failure;
    };
    // The repeated failures are scripted for five launches although four are expected: exits 1 to
    // 3 each bring a restart and exit 4 ends it, so the fifth entry stays unused. In the signal
    // case 139 is 128 plus signal 11; launch 2 then exits with 0, which brings no further restart,
    // so the count stays at 2.
    const std::vector<Case> cases{
        {"a clean exit with no sync request stays stopped", {0}, 1, "indexer: exited (0)", std::nullopt},
        {"status 75 restarts three times, then stops", {75, 75, 75, 75, 75}, 4,
         "indexer: stopped on files 4 times in 10 min", std::nullopt},
        {"crashes restart three times, then fail", {3, 3, 3, 3, 3}, 4, "indexer: stopped unexpectedly 4 times in 10 min (3)",
         QStringLiteral("Indexing stopped unexpectedly (exit 3)")},
        {"a crash by signal counts as a crash", {139, 0}, 2, "indexer: unexpected exit (139); restarting", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, helper and harness, because launch numbers, log lines and
        // counted exits carried over from the case before would spoil the totals.
        TempFolder run;
        FakeHelper helper(run.file(QStringLiteral("fake")));
        EngineHarness h(run.path());
        h.settings.helperExecutable = helper.path();
        h.settings.roots = {run.path()};
        for (size_t i = 0; i < c.exits.size(); ++i)
            helper.set(QStringLiteral("exit"), int(i) + 1, QByteArray::number(c.exits[i]));
        Engine& engine = h.make();
        engine.start();
        ASSERT_TRUE(waitUntil([&] { return h.logLines().join(QLatin1Char('\n')).contains(QString::fromUtf8(c.expectedLine)); }));
        // The expected line can come before the last launch: in the signal case it is logged at
        // exit 1, while launch 2 is still to come. Waiting for "at least" leaves it to the
        // equality check below to catch one launch too many.
        ASSERT_TRUE(waitUntil([&] { return helper.launches() >= c.expectedLaunches; }));
        engine.drainForTesting();
        // A surplus launch would be a real process that needs real time to show up, so draining
        // alone is not enough.
        QThread::msleep(300);
        engine.drainForTesting();
        EXPECT_EQ(helper.launches(), c.expectedLaunches);
        if (c.failure) EXPECT_EQ(engine.statusNow().activity, EngineStatus::Activity::failed(*c.failure));
    }
}

TEST_F(ProcessTest, WatchdogWindowCountsOnlyTheLastTenMinutes) {
    // The test moves the time itself through harness.clock, so ten minutes can pass without
    // waiting.
    harness.useClock = true;
    harness.settings.roots = {folder.path()};
    // Three exits with 75 use up the three restarts; launch 4 has no exit scripted and keeps
    // running.
    for (int i = 1; i <= 3; ++i) fake.set(QStringLiteral("exit"), i, "75");
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 4; }));
    // Eleven minutes after the first three: the fourth and fifth count alone.
    harness.clock = harness.clock + 660;
    // These will be the fourth and fifth exits with 75 in total, but only the first and second
    // inside the new window. Had the old three still counted, launch 5 would have been the fourth
    // stop and launches 6 and 7 would never come.
    fake.set(QStringLiteral("exit"), 5, "75");
    fake.set(QStringLiteral("exit"), 6, "75");
    engine.setPaused(true);  // launch 4 stops on "stop" (status 0, asked for)
    // Waits until launch 4 is really gone, so that resuming starts launch 5 from a settled state.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (0)")) == 1; }));
    engine.setPaused(false);
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 7; }));
    EXPECT_FALSE(harness.logged(QStringLiteral("indexer: stopped on files 4 times in 10 min")));
}

TEST_F(ProcessTest, AHelperThatIgnoresStopIsEndedAfterTheGraceAndNotRestarted) {
    harness.settings.roots = {folder.path()};
    fake.set(QStringLiteral("ignore-stop"), 1, "");
    Engine& engine = harness.make();
    engine.start();
    // The pid is needed as well as the launch, so that the pause meets a helper the engine knows
    // to be running.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && engine.helperPidForTesting(); }));
    engine.setPaused(true);
    ASSERT_TRUE(waitUntil([&] { return harness.logged(QStringLiteral("indexer: still running 0 s after stop; ending it")); }));
    // 143 is 128 plus 15, SIGTERM. It is not zero, but the engine asked for this end, so it must
    // not be treated as a crash: no restart, no "unexpected exit" line, and idle instead of
    // failed.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (143)")) == 1; }));
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 1);
    EXPECT_EQ(harness.loggedCount(QStringLiteral("indexer: unexpected exit")), 0);
    EXPECT_EQ(engine.statusNow().activity, EngineStatus::Activity::idle());
}

// A quit ends the helper for good: a signal that reached the helper with
// the application (a SIGTERM to the whole process group) is no crash.
TEST_F(ProcessTest, AHelperEndedDuringTheQuitIsNotRestarted) {
    harness.settings.roots = {folder.path()};
    Engine& engine = harness.make();
    engine.start();
    std::optional<pid_t> pid;
    // The condition also stores the pid it tests, so the value is still at hand for the signal
    // sent below.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && (pid = engine.helperPidForTesting()).has_value(); }));
    // Must come before the signal. The same exit status without a quit under way would count as an
    // unexpected exit and bring a restart.
    engine.beginQuit();
    ::kill(*pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (143)")) == 1; }));
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 1);
    EXPECT_EQ(harness.loggedCount(QStringLiteral("indexer: unexpected exit")), 0);
    EXPECT_FALSE(engine.helperPidForTesting().has_value());
}

TEST_F(ProcessTest, ResumingWhileTheHelperStopsStartsExactlyOneNewHelper) {
    harness.settings.roots = {folder.path()};
    // Keeps launch 1 alive after it is told to stop, so the resume below arrives while the old
    // helper is still there.
    fake.set(QStringLiteral("ignore-stop"), 1, "");
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return engine.helperPidForTesting().has_value(); }));
    engine.setPaused(true);
    engine.setPaused(false);
    // Both failures are covered: a resume that gets lost never reaches 2, and one acted on twice
    // shows up as a third launch after the pause below.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 2; }));
    engine.drainForTesting();
    QThread::msleep(300);
    EXPECT_EQ(fake.launches(), 2);
}

// start() is not called and no helper runs; the events are fed straight into the engine as if they
// were helper output.
TEST_F(ProcessTest, StatusPostsAreCoalescedToTenASecondAndTheLastOneArrives) {
    harness.settings.roots = {folder.path()};
    Engine& engine = harness.make();
    // 10,000 file events over one second, while the main thread runs.
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= 10'000; ++i) {
        engine.feedHelperOutputForTesting(
            QStringLiteral(R"({"event":"file","done":%1,"total":10000}
)").arg(i).toUtf8());
        // Paces the feed: after event i at least i / 10 ms must have passed, so event 100 waits
        // for 10 ms and event 10,000 for 1,000 ms. Running the event loop meanwhile lets posts be
        // delivered during the second and not all at its end.
        if (i % 100 == 0) {
            while (timer.elapsed() < i / 10) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }
    // Coalescing may drop states in between, but never the final one: the last post must show
    // 10,000 of 10,000.
    ASSERT_TRUE(waitUntil([&] {
        const auto posts = harness.posts();
        return !posts.empty() && posts.back().activity == EngineStatus::Activity::indexing(10'000, 10'000);
    }));
    const std::vector<double> times = harness.postTimes();
    // At most one post per 0.1 s: no second-long window holds more than ten.
    for (size_t i = 0; i < times.size(); ++i) {
        // Counts the posts from post i onwards in a window just under a second. At a spacing of
        // 0.1 s, those at 0.0 to 0.9 make ten and the next at 1.0 falls outside; 0.999 in place of
        // 1 leaves a little room for rounding.
        size_t inWindow = 0;
        for (size_t j = i; j < times.size() && times[j] < times[i] + 0.999; ++j) ++inWindow;
        EXPECT_LE(inWindow, 10u) << "posts from " << times[i];
    }
    // The lower bound rules out an engine that holds everything back and posts only the end
    // result.
    EXPECT_GE(times.size(), 5u);
}

TEST_F(ProcessTest, EmptyingTheCodeFoldersDeletesTheCodeIndexOnceTheHelperHasExited) {
    harness.settings.roots = {folder.path()};
    harness.settings.codeRoots = {folder.file(QStringLiteral("code"))};
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && engine.helperPidForTesting().has_value(); }));
    // The test creates the files itself: the SQLite database and its two side files. Empty ones
    // will do, as only their existence is checked.
    const QString base = harness.settings.indexDirectory + QStringLiteral("/code.sqlite");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(base + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    engine.setCodeFolders({}, {});
    // The second launch marks the end of the change: the old helper has been told to stop and a
    // new one runs with the new arguments.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 2; }));
    engine.drainForTesting();
    EXPECT_TRUE(fake.commands(1).contains(QStringLiteral("stop")));
    EXPECT_FALSE(QFileInfo::exists(base));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-wal")));
    EXPECT_EQ(harness.loggedCount(QStringLiteral("code search off: the code index was deleted")), 1);
    EXPECT_FALSE(fake.read(QStringLiteral("args"), 2).contains("--code-root"));
    // Emptying the code folders is a folder change too, so the new helper is told to prune.
    EXPECT_TRUE(fake.read(QStringLiteral("args"), 2).contains("--prune"));
    engine.setCodeFolders({}, {});  // already empty: nothing more to delete or log
    engine.drainForTesting();
    EXPECT_EQ(harness.loggedCount(QStringLiteral("code search off: the code index was deleted")), 1);
}
