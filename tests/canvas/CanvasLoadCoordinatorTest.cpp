/*
 * Drives the load coordinator through appear, reevaluate, applicationActivated and disappear, and
 * reads back the log its actions write. Time comes from a fake clock, so delayed reloads run when
 * a test advances it, without real waiting. A test changes the rig's state first and then calls
 * the coordinator, which learns of the change through that call. The tests cover three kinds of
 * load: the delayed reload after changed counts, the immediate home and origins loads, and the
 * related rows rebuilt when the first row changes.
 */
#include "studio/canvas/CanvasLoadCoordinator.h"
#include "panel/PanelFakes.h"

#include <gtest/gtest.h>

namespace {

// The coordinator over a hand-set state and actions that write a log.
struct LoaderRig {
    // The coordinator is declared last and so destroyed first, while the clock, state and log that
    // its callbacks use still exist. Those callbacks capture this rig's address, so a rig has to
    // stay where it was built.
    FakeClock clock;
    CanvasLoadCoordinator::State state;
    QStringList log;
    bool scanning = false;
    std::unique_ptr<CanvasLoadCoordinator> loaders;

    // Without origins the three origin callbacks stay unset, which keeps prune and refresh entries
    // out of the log for tests that compare it whole.
    explicit LoaderRig(bool withOrigins = true)
    {
        state.files = 100;
        state.searchable = 90;
        state.hasFolders = true;
        CanvasLoadCoordinator::Actions actions;
        actions.clearFeedCache = [this] { log << QStringLiteral("clear"); };
        actions.loadRecent = [this](bool silent) { log << (silent ? QStringLiteral("load silent") : QStringLiteral("load")); };
        actions.loadHomeRelated = [this](qint64 n) { log << QStringLiteral("related %1").arg(n); };
        if (withOrigins) {
            actions.originsScanning = [this] { return scanning; };
            actions.pruneOrigins = [this] { log << QStringLiteral("prune"); };
            actions.refreshOrigins = [this] { log << QStringLiteral("refresh"); };
        }
        // The state is handed over as a function that returns the rig's current values, so a test
        // may change a field at any time and the next call into the coordinator can see it.
        loaders = std::make_unique<CanvasLoadCoordinator>(clock, [this] { return state; }, std::move(actions));
    }
    void setCounts(qint64 files, qint64 searchable)
    {
        state.files = files;
        state.searchable = searchable;
        loaders->reevaluate();
    }
    // Counts whole entries that are equal, so asking for "load" does not count "load silent".
    int count(const QString& entry) const { return int(log.count(entry)); }
};

} // namespace

TEST(CanvasLoadCoordinator, Keys)
{
    EXPECT_EQ(CanvasLoadCoordinator::statusKey(1204, 1180), QStringLiteral("1204-1180"));
    // Only whether the count is above zero enters the key: 3 gives "true" and 0 gives "false". A
    // count that goes from 3 to 4 thus leaves the key as it was.
    EXPECT_EQ(CanvasLoadCoordinator::originsKey(true, false, 3), QStringLiteral("true-false-true"));
    EXPECT_EQ(CanvasLoadCoordinator::originsKey(false, true, 0), QStringLiteral("false-true-false"));
}

TEST(CanvasLoadCoordinator, FirstStatusIsOnlyRecordedLaterChangesReloadAfterSettle)
{
    LoaderRig rig;
    rig.loaders->appear();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.log.isEmpty()) << rig.log.join(u',').toStdString();
    EXPECT_EQ(rig.loaders->lastObservedStatusKey(), QStringLiteral("100-90"));

    rig.setCounts(101, 90);
    // The two steps bracket the settle time: nothing has run 0.29 s after the change, and the
    // reload has run at 0.31 s. The cache is cleared before the load.
    rig.clock.advance(0.29);
    EXPECT_TRUE(rig.log.isEmpty());
    rig.clock.advance(0.02);
    EXPECT_EQ(rig.log, (QStringList{"clear", "load silent"}));

    // Other reevaluations with the same counts reload nothing.
    rig.log.clear();
    rig.state.shieldActive = false;
    rig.state.hasRecentHits = true;
    rig.loaders->reevaluate();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.log.isEmpty());
}

// Each change restarts the wait. Gaps of 0.1 s and 0.25 s are shorter than the settle time, so
// just the last change leads to a reload, while a gap of 0.5 s lets every one of the ten changes
// finish its own.
TEST(CanvasLoadCoordinator, BurstsOfStatusChangesCoalesce)
{
    struct Case {
        double every;
        int ticks;
        int reloads;
    };
    // Ticks 0.1 s apart for 5 s: one reload after the quiet; 0.5 s apart: one each.
    for (const Case c : {Case{0.1, 50, 1}, Case{0.5, 10, 10}, Case{0.25, 2, 1}}) {
        LoaderRig rig;
        rig.loaders->appear();
        for (int i = 1; i <= c.ticks; ++i) {
            rig.setCounts(100 + i, 90);
            rig.clock.advance(c.every);
        }
        rig.clock.advance(1);
        EXPECT_EQ(rig.count(QStringLiteral("load silent")), c.reloads) << c.every;
        EXPECT_EQ(rig.count(QStringLiteral("clear")), c.reloads) << c.every;
        // The recorded key is that of the last change, even when the changes before it led to no
        // reload: 50 ticks end at "150-90".
        EXPECT_EQ(rig.loaders->lastObservedStatusKey(), CanvasLoadCoordinator::statusKey(100 + c.ticks, 90));
    }
}

TEST(CanvasLoadCoordinator, StatusReloadRebuildsRelatedOnlyOnHomeInRelatedMode)
{
    for (const auto mode : {HomeShowcaseMode::recentlyAdded, HomeShowcaseMode::pinned, HomeShowcaseMode::related}) {
        LoaderRig rig(false);
        rig.state.isHome = true;
        rig.state.showcaseMode = mode;
        rig.loaders->appear();
        // Appearing on the home page already loads, so that entry is dropped before the counts
        // change.
        rig.log.clear();
        rig.setCounts(120, 110);
        rig.clock.advance(0.3);
        // The related rows are asked for with the searchable count, 110, and not with the 120
        // files.
        EXPECT_EQ(rig.count(QStringLiteral("related 110")), mode == HomeShowcaseMode::related ? 1 : 0);
    }
}

// A pending reload must not outlive the page, and a new appearance must not compare its counts
// with those seen before the page went away.
TEST(CanvasLoadCoordinator, LeavingTheScreenCancelsAndStartsAnew)
{
    LoaderRig rig;
    rig.loaders->appear();
    rig.setCounts(200, 90);
    EXPECT_TRUE(rig.loaders->isStatusReloadPending());
    rig.loaders->disappear();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.log.isEmpty());
    // Back on screen: the status is recorded again, not reloaded.
    rig.state.files = 300;
    rig.loaders->appear();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.log.isEmpty());
    EXPECT_EQ(rig.loaders->lastObservedStatusKey(), QStringLiteral("300-90"));
}

TEST(CanvasLoadCoordinator, HomeLoaderLoadsSilentlyOnlyWithEarlierHits)
{
    for (const bool hits : {false, true}) {
        LoaderRig rig(false);
        rig.state.hasRecentHits = hits;
        rig.loaders->appear();
        // Off the home page, appearing loads nothing. Once the page is home, the load runs within
        // reevaluate itself, with no clock step.
        EXPECT_TRUE(rig.log.isEmpty());
        rig.state.isHome = true;
        rig.loaders->reevaluate();
        EXPECT_EQ(rig.log, QStringList{hits ? QStringLiteral("load silent") : QStringLiteral("load")});
        rig.loaders->reevaluate();  // the key did not change
        EXPECT_EQ(rig.log.size(), 1);
    }
}

// Each refused case differs from the first one in a single condition, so a failure names the rule
// that broke. Prune and refresh are counted together because they run as a pair.
TEST(CanvasLoadCoordinator, OriginsLoaderRules)
{
    struct Case {
        const char* name;
        bool home, shield, folders;
        qint64 searchable;
        bool scanning;
        bool refreshes;
    };
    const Case cases[] = {
        {"home, shield off", true, false, true, 5, false, true},
        {"shield on", true, true, true, 5, false, false},
        {"not home", false, false, true, 5, false, false},
        {"nothing searchable", true, false, true, 0, false, false},
        {"no folders", true, false, false, 5, false, false},
        {"scan running", true, false, true, 5, true, false},
    };
    for (const Case& c : cases) {
        LoaderRig rig;
        rig.state.isHome = c.home;
        rig.state.shieldActive = c.shield;
        rig.state.hasFolders = c.folders;
        rig.state.searchable = c.searchable;
        rig.scanning = c.scanning;
        rig.loaders->appear();
        EXPECT_EQ(rig.count(QStringLiteral("prune")), c.refreshes ? 1 : 0) << c.name;
        EXPECT_EQ(rig.count(QStringLiteral("refresh")), c.refreshes ? 1 : 0) << c.name;
    }

    // The key changes when the shield goes off: the loader runs again then.
    LoaderRig rig;
    rig.state.isHome = true;
    rig.state.shieldActive = true;
    rig.loaders->appear();
    EXPECT_EQ(rig.count(QStringLiteral("refresh")), 0);
    rig.state.shieldActive = false;
    rig.loaders->reevaluate();
    EXPECT_EQ(rig.count(QStringLiteral("refresh")), 1);
}

TEST(CanvasLoadCoordinator, ActivationRefreshesEvenWhileScanningButNeverUnderTheShield)
{
    LoaderRig rig;
    rig.state.isHome = true;
    rig.scanning = true;
    rig.loaders->appear();
    EXPECT_EQ(rig.count(QStringLiteral("refresh")), 0);  // the keyed loader waits for the scan
    rig.loaders->applicationActivated();
    // The home load was logged at appearance, so only the last two entries are compared; their
    // order, prune before refresh, is part of the check.
    EXPECT_EQ(rig.log.mid(rig.log.size() - 2), (QStringList{"prune", "refresh"}));

    rig.log.clear();
    rig.state.shieldActive = true;
    // No reevaluate comes between the state change and the activation, so the shield and the home
    // page are read at the moment of activation.
    rig.loaders->applicationActivated();
    rig.state.shieldActive = false;
    rig.state.isHome = false;
    rig.loaders->applicationActivated();
    EXPECT_TRUE(rig.log.filter(QStringLiteral("refresh")).isEmpty());
    EXPECT_TRUE(rig.log.filter(QStringLiteral("prune")).isEmpty());
}

TEST(CanvasLoadCoordinator, FirstRowObserverOnlyAfterAppearanceAndInRelatedMode)
{
    LoaderRig rig(false);
    rig.state.isHome = true;
    rig.state.showcaseMode = HomeShowcaseMode::related;
    rig.state.firstRowPath = QStringLiteral("/a");
    rig.loaders->appear();
    // The home loader's own entry is removed, so that what is left could come only from the
    // first-row observer.
    rig.log.removeAll(QStringLiteral("load"));
    EXPECT_TRUE(rig.log.isEmpty());  // the first rows shown are only recorded

    rig.state.firstRowPath = QStringLiteral("/b");
    rig.loaders->reevaluate();
    rig.state.firstRowPath.reset();  // to an empty feed counts as a change
    rig.loaders->reevaluate();
    // The second call sees the same empty first row and adds nothing, which is why two entries are
    // expected from three calls.
    rig.loaders->reevaluate();
    EXPECT_EQ(rig.log, (QStringList{"related 90", "related 90"}));

    rig.log.clear();
    rig.state.showcaseMode = HomeShowcaseMode::pinned;
    rig.state.firstRowPath = QStringLiteral("/c");
    rig.loaders->reevaluate();
    EXPECT_TRUE(rig.log.isEmpty());
}
