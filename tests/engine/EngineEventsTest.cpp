// The index service's events: one table row per event of the protocol, fed
// to the engine's output reader, with the status and log lines each must give.
#include "EngineHarness.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using Activity = EngineStatus::Activity;

// One case of the table. The lines go through the engine's output reader in order, then check sees
// the status as it stands after the last of them; states in between aren't observed.
struct Row {
    const char* name;
    // Starting is what a new engine reports and needs no preparation. The failed state is brought
    // about by run, the syncing state by the test's loop. Another value here would need a step of
    // its own in one of those places, or the row would quietly begin from starting.
    Activity before;                   // activity set by a first event
    std::vector<const char*> lines;    // event lines, in order
    std::function<void(const EngineStatus&)> check;
    // These lines must be present, but further lines in the log don't fail the row, and neither
    // does their order.
    std::vector<QString> logs;         // lines that must have been logged
};

// Feeds a row to the engine and returns the status at the end. The harness must already have made
// its engine, which is used here without a check. With the default step of 0 the test clock stands
// still, so all lines of a row arrive at the same moment.
EngineStatus run(EngineHarness& harness, const Row& row, double clockStep = 0) {
    Engine& engine = *harness.engine;
    // A fatal error event is the way into the failed state, so the row's own lines then meet an
    // engine that has already failed.
    if (row.before == Activity::failed(QStringLiteral("Indexing stopped")))
        engine.feedHelperOutputForTesting("{\"event\":\"error\",\"message\":\"x\",\"fatal\":true}\n");
    for (const char* line : row.lines) {
        // The reader works on whole lines, so the line feed has to be added to each literal.
        engine.feedHelperOutputForTesting(QByteArray(line) + '\n');
        // The line is worked off before the clock moves on, so that its effects are dated with the
        // time at which it was fed.
        engine.drainForTesting();
        harness.clock = harness.clock + clockStep;
    }
    engine.drainForTesting();
    return engine.statusNow();
}

} // namespace

// Each row checks one rule for turning the helper's JSON into a status and log lines. Events
// marked with "code" belong to the code index: they change the status under s.code and leave the
// main counts alone, except that a fatal code error fails the main activity.
TEST(EngineEvents, EveryEventOfTheTable) {
    const QString home = qEnvironmentVariable("HOME");
    // Several rows pin a conversion. An upgrade at 0.426 shows as 42, cut off and not rounded to
    // 43, while 0.256 s is logged as 0.26. A done of "7" and a total of [1] have the wrong type
    // and both read as 0. A summary lists done before failed although the event has them the other
    // way round. After a failed upgrade, the fatal error that follows must not replace the more
    // exact message with "Indexing stopped".
    const std::vector<Row> rows{
        {"sync with new files starts a pass", Activity::starting(),
         {R"({"event":"sync","started":1.0,"new":5,"pending":5,"added":2,"changed":1,"moved":0,"removed":3,"unchanged":7,"ms":12,"files":20,"searchable":9,"pending":5,"vectors":30,"unfinished":1})"},
         [](const EngineStatus& s) {
             // The pass begins at 0 of 5. The log line takes its "2 new" from the event's added,
             // not from its new, which is 5.
             EXPECT_EQ(s.activity, Activity::indexing(0, 5));
             EXPECT_EQ(s.files, 20);
             EXPECT_EQ(s.searchable, 9);
             EXPECT_EQ(s.pending, 5);
             EXPECT_EQ(s.vectors, 30);
             EXPECT_EQ(s.unfinished, 1);
         },
         {QStringLiteral("sync: 2 new \u00b7 1 changed \u00b7 0 moved \u00b7 3 removed \u00b7 7 unchanged in 12 ms")}},
        {"counts keep failed and skipped files apart from pending ones", Activity::starting(),
         {R"({"event":"idle","files":12,"searchable":7,"pending":0,"failed":3,"skipped":2,"vectors":7})"},
         [](const EngineStatus& s) {
             // The numbers add up without anything pending: 7 searchable, 3 failed and 2 skipped
             // make the 12 files. Counting failed files as pending would make the index look
             // unfinished for good.
             EXPECT_EQ(s.pending, 0);
             EXPECT_EQ(s.failed, 3);
             EXPECT_EQ(s.skipped, 2);
         },
         {}},
        {"sync with nothing new and pending keeps syncing", Activity::syncing(),
         {R"({"event":"sync","new":0,"pending":3})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::syncing()); }, {}},
        {"sync with nothing left idles, without touching counts", Activity::syncing(),
         {R"({"event":"sync","new":0,"pending":0,"searchable":4})"},
         [](const EngineStatus& s) {
             EXPECT_EQ(s.activity, Activity::idle());
             // The event says 4 searchable, yet the count stays at 0. The sync in the first row,
             // which carries files as well, does update the counts.
             EXPECT_EQ(s.searchable, 0);
         },
         {}},
        {"sync with nothing left keeps a failure", Activity::failed(QStringLiteral("Indexing stopped")),
         {R"({"event":"sync","new":0,"pending":0})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::failed(QStringLiteral("Indexing stopped"))); }, {}},
        {"first file of a pass runs at 8 files a second", Activity::starting(),
         {R"({"event":"file","done":10,"total":90,"new":true,"path":"/x/report.pdf","state":"done","seconds":0.256})"},
         [](const EngineStatus& s) {
             EXPECT_EQ(s.activity, Activity::indexing(10, 90));
             // 80 files are left, and at 8 a second they take 10 s. The clock hasn't moved since
             // the pass began, so no rate can be measured yet and the assumed one is used. In the
             // next row 12 of 10 would leave minus 2 files, and the estimate is held at 0.
             EXPECT_DOUBLE_EQ(*s.estimatedSecondsRemaining, 10.0);
         },
         {QStringLiteral("index: report.pdf done in 0.26 s")}},
        {"done beyond total estimates 0", Activity::starting(),
         {R"({"event":"file","done":12,"total":10})"},
         [](const EngineStatus& s) { EXPECT_DOUBLE_EQ(*s.estimatedSecondsRemaining, 0.0); }, {}},
        {"rest shows finishing and keeps the estimate", Activity::starting(),
         {R"({"event":"file","done":10,"total":90})", R"({"event":"rest","done":2,"total":7,"files":3})"},
         [](const EngineStatus& s) {
             // The three numbers are done, total and files, in that order.
             EXPECT_EQ(s.activity, Activity::finishing(2, 7, 3));
             // The estimate comes from the file event before; the rest event must not clear it.
             EXPECT_TRUE(s.estimatedSecondsRemaining.has_value());
         },
         {}},
        {"summary only logs", Activity::starting(),
         {R"({"event":"summary","states":{"failed":1,"done":3},"rest":false,"new":true,"ms":40})",
          R"({"event":"summary"})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::starting()); },
         {QStringLiteral("index: new files: 3 done \u00b7 1 failed in 40 ms"), QStringLiteral("index: backfill:  in 0 ms")}},
        {"idle ends the pass and clears the estimate", Activity::starting(),
         {R"({"event":"file","done":1,"total":2})", R"({"event":"idle","files":2,"searchable":2,"pending":0,"vectors":4})"},
         [](const EngineStatus& s) {
             EXPECT_EQ(s.activity, Activity::idle());
             // The file event fed first had set an estimate, so this shows that idle removes it
             // and not merely that there never was one.
             EXPECT_FALSE(s.estimatedSecondsRemaining.has_value());
             EXPECT_EQ(s.files, 2);
         },
         {}},
        {"waiting idles and waits for the model", Activity::starting(),
         {R"({"event":"waiting"})"},
         [](const EngineStatus& s) {
             EXPECT_EQ(s.activity, Activity::idle());
             // The activity is idle here just as it is after a finished pass, so this flag is what
             // tells the two apart.
             EXPECT_TRUE(s.waitingForModel);
         },
         {QStringLiteral("indexer: waiting for the model to download")}},
        {"missing replaces both lists", Activity::starting(),
         {R"({"event":"missing","folders":["/Volumes/x"],"unreadable":["/secret"]})"},
         [](const EngineStatus& s) {
             // Folders that are gone and folders that can't be read are kept in separate lists and
             // logged with different words.
             EXPECT_EQ(s.missingRoots, QStringList{QStringLiteral("/Volumes/x")});
             EXPECT_EQ(s.unreadableRoots, QStringList{QStringLiteral("/secret")});
         },
         {QStringLiteral("indexer: not connected: [\"/Volumes/x\"]"), QStringLiteral("indexer: no access: [\"/secret\"]")}},
        {"missing with two empty lists empties them silently", Activity::starting(),
         {R"({"event":"missing","folders":["/a"],"unreadable":[]})", R"({"event":"missing","folders":[],"unreadable":[]})"},
         [](const EngineStatus& s) { EXPECT_TRUE(s.missingRoots.isEmpty()); }, {}},
        {"stopped, rescan, pruned, reindex log", Activity::starting(),
         {R"({"event":"stopped","path":"/x/big.mov","why":"took too long"})", R"({"event":"rescan","files":4})",
          R"({"event":"pruned","files":6})", R"({"event":"reindex","from":"old@abc"})", R"({"event":"reindex"})"},
         [](const EngineStatus&) {},
         {QStringLiteral("indexer: skipped /x/big.mov: it took too long"),
          QStringLiteral("indexer: reading 4 files again that Tallowmere reads better now (scans' words, SVGs)"),
          QStringLiteral("indexer: 6 files under folders no longer chosen left the index"),
          QStringLiteral("indexer: the model or settings changed, indexing everything again (was: old@abc)"),
          QStringLiteral("indexer: the model or settings changed, indexing everything again (was: ?)")}},
        {"a non-fatal error only logs; a fatal one fails", Activity::starting(),
         {R"({"event":"error","message":"disk hiccup"})", R"({"event":"error","fatal":true})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::failed(QStringLiteral("Indexing stopped"))); },
         {QStringLiteral("indexer: disk hiccup"), QStringLiteral("indexer: error")}},
        {"an upgrade shows how far it is", Activity::starting(),
         {R"({"event":"upgrade","stage":"started","from":5,"to":6,"done":0,"seconds":0})",
          R"({"event":"upgrade","stage":"progress","from":5,"to":6,"done":0.426,"seconds":1.5})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::upgrading(42)); },
         {QStringLiteral("indexer: converting the index from version 5 to 6")}},
        {"an upgrade done goes on to the sync", Activity::starting(),
         {R"({"event":"upgrade","stage":"started","from":5,"to":6,"done":0})",
          R"({"event":"upgrade","stage":"finished","from":5,"to":6,"done":1,"seconds":2.04})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::syncing()); },
         {QStringLiteral("indexer: the index is at version 6 (converted in 2.0 s)")}},
        {"a failed upgrade says so, and the fatal error after it keeps that", Activity::starting(),
         {R"({"event":"upgrade","stage":"started","from":5,"to":6,"done":0})",
          R"({"event":"upgrade","stage":"failed","from":5,"to":6,"done":0,"message":"can't upgrade the index from version 5 to 6, it stays at version 5: disk full"})",
          R"({"event":"error","message":"can't upgrade the index from version 5 to 6, it stays at version 5: disk full","fatal":true})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::failed(QStringLiteral("Couldn't upgrade the index"))); },
         {QStringLiteral("indexer: can't upgrade the index from version 5 to 6, it stays at version 5: disk full")}},
        {"the code index's upgrade is only logged", Activity::starting(),
         {R"({"event":"upgrade","code":true,"stage":"progress","from":5,"to":6,"done":0.5})",
          R"({"event":"upgrade","code":true,"stage":"finished","from":5,"to":6,"done":1,"seconds":0.3})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::starting()); },
         {QStringLiteral("indexer: the code index is at version 6 (converted in 0.3 s)")}},
        {"wrong types read as defaults, unknown events are ignored", Activity::starting(),
         {R"({"event":"file","done":"7","total":[1]})", R"({"event":"dance"})", R"({"code":true})", "not json",
          R"(["event","sync"])"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::indexing(0, 0)); }, {}},
        {"code sync starts code progress only when nothing is pending", Activity::starting(),
         {R"({"event":"sync","code":true,"new":5,"pending":2})", R"({"event":"sync","code":true,"new":4,"pending":0,"added":4,"ms":3})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.code.indexing, (EngineStatus::Progress{0, 4})); },
         {QStringLiteral("code sync: 4 new \u00b7 0 changed \u00b7 0 moved \u00b7 0 removed \u00b7 0 unchanged in 3 ms")}},
        {"a code sync's counts never overwrite the main counts", Activity::starting(),
         {R"({"event":"idle","files":50,"searchable":40,"pending":10,"vectors":90})",
          R"({"event":"sync","code":true,"new":0,"files":50,"searchable":40,"pending":3,"vectors":90,"code_files":7,"code_searchable":6,"code_pending":3,"code_vectors":12})"},
         [](const EngineStatus& s) {
             // The main count stays at the 10 of the idle event although the code sync also
             // carries a pending of 3. The numbers for the code index are read from the fields
             // that begin with code_, such as 7 files and 12 vectors.
             EXPECT_EQ(s.pending, 10);
             EXPECT_EQ(s.code.files, 7);
             EXPECT_EQ(s.code.pending, 3);
             EXPECT_EQ(s.code.vectors, 12);
         },
         {}},
        {"code file and summary", Activity::starting(),
         {R"({"event":"file","code":true,"done":2,"total":9})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.code.indexing, (EngineStatus::Progress{2, 9})); }, {}},
        {"code summary clears code progress", Activity::starting(),
         {R"({"event":"file","code":true,"done":2,"total":9})", R"({"event":"summary","code":true,"states":{"done":2},"ms":5})"},
         [](const EngineStatus& s) { EXPECT_FALSE(s.code.indexing.has_value()); },
         {QStringLiteral("index: code: 2 done in 5 ms")}},
        {"code missing, stopped, pruned, reindex", Activity::starting(),
         {R"({"event":"missing","code":true,"folders":["/c"],"unreadable":["/d"]})",
          R"({"event":"pruned","code":true,"files":2})", R"({"event":"reindex","code":true})"},
         [](const EngineStatus& s) {
             EXPECT_EQ(s.code.missingRoots, QStringList{QStringLiteral("/c")});
             EXPECT_EQ(s.code.unreadableRoots, QStringList{QStringLiteral("/d")});
             // A code folder that is missing must not show up among the main folders, since both
             // kinds of event have the same name and differ only in the code mark.
             EXPECT_TRUE(s.missingRoots.isEmpty());
         },
         {QStringLiteral("indexer: code folders not connected: [\"/c\"]"),
          QStringLiteral("indexer: no access to code folders: [\"/d\"]"),
          QStringLiteral("indexer: 2 files under code folders no longer chosen left the code index"),
          QStringLiteral("indexer: the model changed, the code index starts over")}},
        {"a fatal code error fails the main activity", Activity::starting(),
         {R"({"event":"error","code":true,"message":"bad","fatal":true})"},
         [](const EngineStatus& s) { EXPECT_EQ(s.activity, Activity::failed(QStringLiteral("Indexing stopped"))); },
         {QStringLiteral("indexer: code: bad")}},
    };
    for (const Row& row : rows) {
        // The checks are shared lambdas and one loop, so the row's name is added to each failure
        // message raised within this pass of the loop.
        SCOPED_TRACE(row.name);
        // Every row gets its own folder, helper and engine, so no count, list or log line carries
        // over from the row before. The harness is declared last and so destroyed first, while the
        // helper and the folder it uses still exist.
        TempFolder folder;
        FakeHelper fake(folder.file(QStringLiteral("fake")));
        EngineHarness harness(folder.path());
        // Time comes from harness.clock and moves only when a test moves it, which makes the
        // estimates exact.
        harness.useClock = true;
        harness.settings.helperExecutable = fake.path();
        harness.settings.codeRoots = {QStringLiteral("/c")};
        Engine& engine = harness.make();
        if (row.before == Activity::syncing()) {
            // A launched helper turns "starting" into "syncing".
            engine.start();
            // If this fails, the whole test ends and the remaining rows don't run; the checks
            // further down let the loop go on.
            ASSERT_TRUE(waitUntil([&] { return engine.statusNow().activity == Activity::syncing(); }));
        }
        // The status is taken before the log is looked at, after the row's lines have been worked
        // off.
        const EngineStatus status = run(harness, row);
        row.check(status);
        for (const QString& line : row.logs)
            EXPECT_TRUE(harness.logged(line)) << line.toStdString() << "\nlogged:\n"
                                              << harness.logLines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(EngineEvents, RateEstimateFollowsThePassAndItsSlowestRate) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    harness.useClock = true;
    Engine& engine = harness.make();
    const auto feed = [&](const char* line) {
        engine.feedHelperOutputForTesting(QByteArray(line) + '\n');
        engine.drainForTesting();
        return *engine.statusNow().estimatedSecondsRemaining;
    };
    // The first file event of a pass sets the point from which the rate is measured: 4 files done
    // at this clock time.
    feed(R"({"event":"file","done":4,"total":30})");
    harness.clock = harness.clock + 3;
    // 6 files in 3 s since that point make 2 a second, and the 20 left take 10 s. Dividing all 10
    // done files by the 3 s would give 3.3 a second and an estimate of 6 s.
    EXPECT_DOUBLE_EQ(feed(R"({"event":"file","done":10,"total":30})"), 10.0);  // 2 files a second
    // Idle ends the pass, so the next file event sets a new starting point. Without it, 0 done
    // would be measured against the 4 of the old pass.
    feed(R"({"event":"idle"})");
    feed(R"({"event":"file","done":0,"total":11})");
    harness.clock = harness.clock + 10;
    // One file in 10 s is 0.1 a second. The rate is raised to its lower limit of 0.5, so the 10
    // files left give 20 s instead of 100.
    EXPECT_DOUBLE_EQ(feed(R"({"event":"file","done":1,"total":11})"), 20.0);  // 0.1 a second counts as 0.5
}

TEST(EngineEvents, ASyncEventAnswersOnlyRequestsNotNewerThanItsStart) {
    TempFolder folder;
    FakeHelper fake(folder.file(QStringLiteral("fake")));
    EngineHarness harness(folder.path());
    harness.useClock = true;
    harness.settings.helperExecutable = fake.path();
    harness.settings.roots = {folder.file(QStringLiteral("none"))};
    // The clock isn't moved in this test, so the rescan below is stamped with this same time, and
    // t - 1 and t + 1 lie surely before and after it.
    const double t = harness.clock;
    const auto syncStartedAt = [](double started) {
        // Fixed notation with three decimals keeps the difference of one second. The default
        // format of arg has six significant digits, and a large clock value would lose it.
        return QStringLiteral("{\"event\":\"sync\",\"started\":%1,\"new\":0,\"pending\":0}\n").arg(started, 0, 'f', 3).toUtf8();
    };
    // Launch 1 answers no request and ends: nothing restarts it.
    fake.set(QStringLiteral("events"), 1, syncStartedAt(t - 100));
    // The fake helper's behaviour is set per launch number, and all of it before the engine
    // starts, so that no launch can run ahead of its script.
    fake.set(QStringLiteral("exit"), 1, "0");
    // Launch 2 (a rescan at t) reports a pass that began before the request:
    // the request stays open, so its clean exit starts launch 3, whose pass
    // began after the request and answers it.
    fake.set(QStringLiteral("events"), 2, syncStartedAt(t - 1));
    fake.set(QStringLiteral("exit"), 2, "0");
    fake.set(QStringLiteral("events"), 3, syncStartedAt(t + 1));
    fake.set(QStringLiteral("exit"), 3, "0");
    Engine& engine = harness.make();
    engine.start();
    // The exit is awaited through the log, as the engine reports it, before the launches are
    // counted.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (0)")) == 1; }));
    engine.drainForTesting();
    // A clean exit with no request open must not lead to another launch.
    EXPECT_EQ(fake.launches(), 1);
    engine.rescan();
    // The count includes the first launch. Reaching 3 takes two more exits, though rescan was
    // called once: the pass of launch 2 was too old to answer it.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (0)")) == 3; }));
    // A wrong fourth launch would come after the third exit has been logged. The pause gives it
    // time to show up; counting at once could pass too early.
    QThread::msleep(200);
    engine.drainForTesting();
    EXPECT_EQ(fake.launches(), 3);
}

// A sync's "moved" events reach the listener pair by pair, code or not;
// pairs that are not two absolute, different paths are passed over.
TEST(EngineEvents, MovedFilesReachTheListener) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    Engine& engine = harness.make();
    // One entry per call of the listener, so the test can tell how the pairs were grouped and
    // whether a call came at all.
    std::vector<Engine::MovedPaths> heard;
    engine.setOnIndexMovedFiles([&](const Engine::MovedPaths& moves) { heard.push_back(moves); });
    for (const char* line :
         {R"({"event":"moved","moves":[["/a/one.txt","/b/one.txt"],["/a/two.txt","/b/two.txt"]]})",
          R"({"event":"moved","code":true,"moves":[["/src/x.py","/src/y.py"]]})",
          R"({"event":"moved","moves":[["relative","/b/c"],["/same","/same"],["/only"],[1,2],"/a",["/c/ok","/d/ok"]]})",
          R"({"event":"moved","moves":"/a"})", R"({"event":"moved"})"}) {
        engine.feedHelperOutputForTesting(QByteArray(line) + '\n');
        engine.drainForTesting();
    }
    using Moves = Engine::MovedPaths;
    // Five lines lead to three calls. The last two, with moves that is a string or absent, don't
    // call the listener, not even with an empty list.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (Moves{{QStringLiteral("/a/one.txt"), QStringLiteral("/b/one.txt")},
                               {QStringLiteral("/a/two.txt"), QStringLiteral("/b/two.txt")}}));
    // A code event reaches the same listener as the others, and the call doesn't say which index
    // it came from.
    EXPECT_EQ(heard[1], (Moves{{QStringLiteral("/src/x.py"), QStringLiteral("/src/y.py")}}));
    // Of the six entries in that event five are dropped: a relative source, two equal paths, a
    // single path, two numbers and a bare string. Each is judged by itself, so the good pair at
    // the end still arrives.
    EXPECT_EQ(heard[2], (Moves{{QStringLiteral("/c/ok"), QStringLiteral("/d/ok")}}));
}
