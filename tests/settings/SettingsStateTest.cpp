// The settings page model on a hand-moved clock: coalesced refreshes, the
// generation check on overlapping refreshes, the readings, the login and
// update switches, the timed highlight and the preference revision.
#include "settings/SettingsState.h"

#include "RecordingSettingsBackend.h"
#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"
#include "Platform/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests run a settings state against a recording backend and a clock that moves when told to,
// so delays are checked to the hundredth of a second without waiting. A refresh reads the cheap
// values at once and then asks the backend for the code folders and, after their reply, the main
// folders. Status changes lead to a delayed refresh, and a reveal starts a delayed clear of the
// highlight. StateRig holds these parts together and records the signals. Replies can be held back
// and run one by one to create overlaps.
Engine::RootSummary summary(const QString& path)
{
    Engine::RootSummary out;
    out.path = path;
    return out;
}

QStringList paths(const std::vector<Engine::RootSummary>& summaries)
{
    QStringList out;
    for (const auto& item : summaries) out << item.path;
    return out;
}

void writeBytes(const QString& path, int count)
{
    QFile file(path);
    // A fatal check leaves just this helper, not the calling test, and works in functions that
    // return void. The file is closed when the helper returns, so its size on disk is final for
    // the caller.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(count, 'x'));
}

// The state gets references to the backend and the clock, so both are declared before it and
// outlive it. It sits in a unique_ptr so that a test can destroy it early with reset and then run
// what was still pending.
struct StateRig {
    RecordingSettingsBackend backend;
    FakeClock clock;
    std::unique_ptr<SettingsState> state = std::make_unique<SettingsState>(backend, nullptr, &clock);
    // Times (on the fake clock) at which a refresh began, and what the
    // state told its observers.
    std::vector<double> refreshTimes;
    int changes = 0;
    int summariesStored = 0;
    std::vector<std::optional<QString>> highlights;
    std::vector<int> revisions;

    StateRig()
    {
        // The state is also the context object of these connections, so they end with it. They are
        // made after its construction, so the counters start at zero for whatever the test does
        // next.
        SettingsState* s = state.get();
        QObject::connect(s, &SettingsState::refreshStarted, s, [this](int) { refreshTimes.push_back(clock.now); });
        QObject::connect(s, &SettingsState::changed, s, [this] { ++changes; });
        QObject::connect(s, &SettingsState::summariesChanged, s, [this] { ++summariesStored; });
        QObject::connect(s, &SettingsState::highlightChanged, s,
                         [this](const std::optional<QString>& id) { highlights.push_back(id); });
        QObject::connect(s, &SettingsState::prefsRevisionChanged, s, [this](int revision) { revisions.push_back(revision); });
    }
};

// A login item that the desktop keeps waiting: the write reports no failure
// but the entry still does not read as enabled.
class AwaitingApprovalBackend : public RecordingSettingsBackend {
public:
    // Records the call and reports success but leaves loginEnabled alone. Reading the entry back
    // therefore still gives off, which is how a state that trusts the write instead of the reading
    // would be noticed.
    std::optional<QString> setLaunchAtLogin(bool on) override
    {
        calls << QStringLiteral("setLaunchAtLogin %1").arg(on ? u"true" : u"false");
        return std::nullopt;
    }
};

} // namespace

TEST(SettingsStateTest, StatusBurstRightAfterARefreshGivesOneRefreshTwoSecondsAfterIt)
{
    StateRig rig;
    rig.state->refresh();
    const double first = rig.clock.now;
    // The status changes fall at 0, 0.1 and so on up to 0.9 s, and the loop ends at 1.0 s. The
    // refresh is due 2 s after the previous refresh, not after the latest status change, which
    // would make it 2.9 s. The steps below reach 1.99 s and then 2.0 s.
    for (int i = 0; i < 10; ++i) {
        rig.state->statusChanged();
        rig.clock.advance(0.1);
    }
    EXPECT_TRUE(rig.state->isRefreshPending());
    rig.clock.advance(0.99);
    EXPECT_EQ(rig.refreshTimes.size(), 1u) << "no refresh before 2 s have passed";
    rig.clock.advance(0.01);
    ASSERT_EQ(rig.refreshTimes.size(), 2u);
    EXPECT_DOUBLE_EQ(rig.refreshTimes[1], first + 2.0);
    EXPECT_FALSE(rig.state->isRefreshPending());
    rig.clock.advance(10);
    EXPECT_EQ(rig.refreshTimes.size(), 2u) << "the burst is spent";
}

TEST(SettingsStateTest, StatusChangeDelayFollowsTheLastRefreshOfAnyOrigin)
{
    struct Case {
        const char* name;
        std::optional<double> refreshedAgo; // none: never refreshed
        double expectedDelay;
    };
    // The delay is what remains of 2 s since the last refresh, and never less than 0: refreshed
    // 0.5 s ago leaves 1.5 s, while 5 s ago or no refresh at all leaves none.
    const Case cases[] = {
        {"never refreshed", std::nullopt, 0},
        {"5 s ago", 5.0, 0},
        {"exactly 2 s ago", 2.0, 0},
        {"0.5 s ago", 0.5, 1.5},
        {"just now", 0.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateRig rig;
        if (c.refreshedAgo) {
            rig.state->refresh();
            rig.clock.advance(*c.refreshedAgo);
        }
        const std::size_t before = rig.refreshTimes.size();
        const double asked = rig.clock.now;
        rig.state->statusChanged();
        // The extra millisecond lets work with a delay of 0 run too. The tolerance of 1e-9 below
        // is far smaller, so the recorded time must be the due time and not the end of this step.
        rig.clock.advance(c.expectedDelay + 0.001);
        ASSERT_EQ(rig.refreshTimes.size(), before + 1);
        EXPECT_NEAR(rig.refreshTimes.back() - asked, c.expectedDelay, 1e-9);
    }
}

TEST(SettingsStateTest, DirectRefreshesAreNeitherThrottledNorTakeThePendingOne)
{
    StateRig rig;
    rig.state->refresh();
    rig.state->statusChanged();
    rig.state->refresh();
    rig.state->refresh();
    // Three direct refreshes run at time 0 without waiting. The delayed one asked for after the
    // first stays due at 2 s and becomes the fourth, and the generation counts them all.
    EXPECT_EQ(rig.refreshTimes.size(), 3u);
    EXPECT_TRUE(rig.state->isRefreshPending());
    rig.clock.advance(2.0);
    EXPECT_EQ(rig.refreshTimes.size(), 4u);
    EXPECT_EQ(rig.state->refreshGeneration(), 4);
}

// Runs the oldest summary reply the backend holds.
void answerNext(RecordingSettingsBackend& backend)
{
    ASSERT_FALSE(backend.pendingSummaries.empty());
    auto reply = std::move(backend.pendingSummaries.front());
    // The reply is moved out and removed before it runs, because running it can add the next query
    // to this same vector: the reply for the code folders asks for the main folders.
    backend.pendingSummaries.erase(backend.pendingSummaries.begin());
    reply();
}

TEST(SettingsStateTest, OverlappingRefreshesKeepOneQueryOutAndEndWithTheNewestAnswers)
{
    StateRig rig;
    rig.backend.holdSummaries = true;
    // The first refresh sends its query and the nine that follow find it still out. They share one
    // later pair, so ten refreshes cost two pairs of queries.
    for (int i = 0; i < 10; ++i) rig.state->refresh();
    EXPECT_EQ(rig.refreshTimes.size(), 10u) << "every refresh reads the cheap values";
    ASSERT_EQ(rig.backend.pendingSummaries.size(), 1u) << "one query is out, however many refreshes began";

    // The pair asked first answers with what was true then.
    rig.backend.codeSummaries = {summary(QStringLiteral("/old/code"))};
    rig.backend.mainSummaries = {summary(QStringLiteral("/old/a"))};
    answerNext(rig.backend); // code folders
    ASSERT_EQ(rig.backend.pendingSummaries.size(), 1u) << "the main folders are asked after the code folders";
    answerNext(rig.backend);
    // The first pair is stored although newer refreshes have begun since. Its answers are shown
    // until the second pair replaces them.
    EXPECT_EQ(rig.summariesStored, 1);
    ASSERT_TRUE(rig.state->summaries().has_value());
    EXPECT_EQ(paths(*rig.state->summaries()), QStringList{QStringLiteral("/old/a")});

    // The refreshes that began meanwhile get one more pair, asked after them.
    ASSERT_EQ(rig.backend.pendingSummaries.size(), 1u);
    // The second query for the code folders is already out at this point. The test still expects
    // the new lists, so the backend reads them when the reply runs, not when the query is made.
    rig.backend.codeSummaries = {summary(QStringLiteral("/new/code"))};
    rig.backend.mainSummaries = {summary(QStringLiteral("/new/a")), summary(QStringLiteral("/new/b"))};
    answerNext(rig.backend);
    answerNext(rig.backend);
    EXPECT_EQ(rig.summariesStored, 2);
    EXPECT_EQ(paths(*rig.state->summaries()), (QStringList{QStringLiteral("/new/a"), QStringLiteral("/new/b")}));
    EXPECT_EQ(paths(rig.state->codeSummaries()), QStringList{QStringLiteral("/new/code")});
    EXPECT_TRUE(rig.backend.pendingSummaries.empty()) << "nothing more is asked once the newest refresh is answered";
    EXPECT_EQ(rig.backend.calls.count(QStringLiteral("rootSummaries main")), 2);
}

TEST(SettingsStateTest, AnswersArrivingAfterTheStateIsGoneAreIgnored)
{
    StateRig rig;
    rig.backend.holdSummaries = true;
    rig.state->refresh();
    // Destroys the state while its first query is out. The reply must then neither touch the state
    // nor go on to ask for the main folders.
    rig.state.reset();
    answerNext(rig.backend);
    EXPECT_TRUE(rig.backend.pendingSummaries.empty()) << "no second query for a state that is gone";
}

TEST(SettingsStateTest, SummariesAreNoneUntilTheFirstRefreshThenEmptyWithoutFolders)
{
    StateRig rig;
    // No value means the folders have not been read yet, and an empty list means they were read
    // and there are none. Callers can tell the two apart.
    EXPECT_FALSE(rig.state->summaries().has_value());
    rig.state->refresh();
    ASSERT_TRUE(rig.state->summaries().has_value());
    EXPECT_TRUE(rig.state->summaries()->empty());
    // Replies are not held here, so both queries finish inside refresh. The cheap readings leave
    // no trace in calls, which is why the list holds exactly these two.
    EXPECT_EQ(rig.backend.calls, (QStringList{QStringLiteral("rootSummaries code"), QStringLiteral("rootSummaries main")}));
    // Every assignment of the lists notifies, also an unchanged one.
    rig.state->refresh();
    EXPECT_EQ(rig.summariesStored, 2);
}

TEST(SettingsStateTest, CheapReadingsArriveBeforeTheSummaries)
{
    TempFolder index;
    writeBytes(index.file(QStringLiteral("index.sqlite")), 100);
    writeBytes(index.file(QStringLiteral("index.sqlite-wal")), 20);
    writeBytes(index.file(QStringLiteral("code.sqlite")), 7);
    StateRig rig;
    rig.backend.indexDir = index.path();
    rig.backend.loginEnabled = true;
    rig.backend.screenAccess = false;
    rig.backend.holdSummaries = true;

    rig.state->refresh();
    // The size of an index is the database file plus its -wal file, here 100 + 20 = 120.
    EXPECT_EQ(rig.state->indexSize(), 120);
    EXPECT_EQ(rig.state->codeIndexSize(), 7) << "a missing -wal counts 0";
    EXPECT_TRUE(rig.state->launchAtLogin());
    EXPECT_FALSE(rig.state->hasScreenRecordingAccess());
    EXPECT_FALSE(rig.state->summaries().has_value());
    // Several readings moved in this refresh, yet observers are told once.
    EXPECT_EQ(rig.changes, 1);

    // Nothing moved: nobody is told.
    rig.state->refresh();
    EXPECT_EQ(rig.changes, 1);

    QFile::remove(index.file(QStringLiteral("code.sqlite")));
    rig.state->refresh();
    EXPECT_EQ(rig.state->codeIndexSize(), 0) << "a missing index counts 0";
    EXPECT_EQ(rig.changes, 2);
}

TEST(SettingsStateTest, LoginAndUpdateReadings)
{
    struct Case {
        const char* name;
        bool entryEnabled, feed, automaticChecks;
        bool expectLogin, expectChecks;
    };
    // Checks read as on only with both a feed and automatic checks, so the third case gives off
    // although automaticChecks is true. The login reading follows the entry alone.
    const Case cases[] = {
        {"entry enabled, feed with checks", true, true, true, true, true},
        {"entry awaiting approval reads as off", false, true, false, false, false},
        {"no feed reads checks as off", true, false, true, true, false},
        {"feed with checks off", false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateRig rig;
        rig.backend.loginEnabled = c.entryEnabled;
        rig.backend.feed = c.feed;
        rig.backend.automaticChecks = c.automaticChecks;
        rig.state->refresh();
        EXPECT_EQ(rig.state->launchAtLogin(), c.expectLogin);
        EXPECT_EQ(rig.state->checksForUpdates(), c.expectChecks);
    }
}

TEST(SettingsStateTest, LoginSwitchReadsTheRealStateBackAndKeepsTheLastProblem)
{
    StateRig rig;

    rig.backend.loginFailure = QStringLiteral("Couldn't create the autostart folder");
    rig.state->setLaunchAtLogin(true);
    EXPECT_FALSE(rig.state->launchAtLogin()) << "a refused change springs back";
    EXPECT_EQ(rig.state->loginProblem(), std::optional<QString>(QStringLiteral("Couldn't create the autostart folder")));
    // The reading was off before and is off after, yet a change is announced. A refresh that finds
    // nothing moved stays silent, so setting the switch follows a different rule.
    EXPECT_EQ(rig.changes, 1) << "the switch is told to draw the reading again";

    rig.state->refresh();
    EXPECT_TRUE(rig.state->loginProblem().has_value()) << "refresh never clears the problem";

    rig.backend.loginFailure.reset();
    rig.state->setLaunchAtLogin(true);
    // A write that succeeds clears the earlier problem as well as turning the reading on.
    EXPECT_TRUE(rig.state->launchAtLogin());
    EXPECT_FALSE(rig.state->loginProblem().has_value());

    AwaitingApprovalBackend waiting;
    FakeClock clock;
    SettingsState pending(waiting, nullptr, &clock);
    pending.setLaunchAtLogin(true);
    EXPECT_FALSE(pending.launchAtLogin()) << "an entry awaiting approval reads as off";
    EXPECT_FALSE(pending.loginProblem().has_value());
}

TEST(SettingsStateTest, UpdateSwitchWritesOnlyWhenThereIsAFeed)
{
    StateRig rig;
    rig.state->setChecksForUpdates(true);
    EXPECT_FALSE(rig.state->checksForUpdates());
    // Without a feed the wish is dropped, not kept for later: the reading stays off until the
    // switch is set again with a feed in place.
    EXPECT_TRUE(rig.backend.calls.isEmpty()) << "without a feed the updater is left alone";

    rig.backend.feed = true;
    rig.state->setChecksForUpdates(true);
    EXPECT_TRUE(rig.state->checksForUpdates());
    EXPECT_EQ(rig.backend.calls, QStringList{QStringLiteral("setAutomaticUpdateChecks true")});
}

TEST(SettingsStateTest, HighlightClearsOnePointSixSecondsAfterTheLastReveal)
{
    StateRig rig;
    const SettingsEntry& a = SettingsCatalog::entry(QStringLiteral("dockIcon"));
    const SettingsEntry& b = SettingsCatalog::entry(QStringLiteral("filesAccess"));

    rig.state->reveal(a, nullptr);
    EXPECT_EQ(rig.state->highlightedEntry(), std::optional<QString>(a.id));
    // A is revealed at 0 s and B at 1.0 s, so their clears would fall at 1.6 s and 2.6 s. The
    // steps below stop at 1.7 s, past the clear for A, then at 2.59 s and 2.6 s.
    rig.clock.advance(1.0);
    rig.state->reveal(b, nullptr);
    EXPECT_EQ(rig.state->highlightedEntry(), std::optional<QString>(b.id));
    rig.clock.advance(0.7); // 1.7 s after A: A's clear must not run
    EXPECT_EQ(rig.state->highlightedEntry(), std::optional<QString>(b.id));
    rig.clock.advance(0.89);
    EXPECT_TRUE(rig.state->highlightedEntry().has_value());
    rig.clock.advance(0.01); // 1.6 s after B
    EXPECT_FALSE(rig.state->highlightedEntry().has_value());

    // Three signals: A, B and the final clear. There is no empty value between A and B, because B
    // replaces A directly.
    ASSERT_EQ(int(rig.highlights.size()), 3);
    EXPECT_EQ(rig.highlights[0], std::optional<QString>(a.id));
    EXPECT_EQ(rig.highlights[1], std::optional<QString>(b.id));
    EXPECT_FALSE(rig.highlights[2].has_value());
}

TEST(SettingsStateTest, RevealingTheSameEntryAgainTellsNobodyButRestartsTheWait)
{
    StateRig rig;
    const SettingsEntry& entry = SettingsCatalog::entry(QStringLiteral("showKind"));
    rig.state->reveal(entry, nullptr);
    rig.clock.advance(1.5);
    rig.state->reveal(entry, nullptr);
    EXPECT_EQ(int(rig.highlights.size()), 1) << "the value did not change, so the pane does not scroll again";
    // 3.0 s after the first reveal and 1.5 s after the second. Counted from the first, the
    // highlight would have gone at 1.6 s, but the second reveal moves that to 3.1 s.
    rig.clock.advance(1.5);
    EXPECT_TRUE(rig.state->highlightedEntry().has_value());
    rig.clock.advance(0.1);
    EXPECT_FALSE(rig.state->highlightedEntry().has_value());
}

TEST(SettingsStateTest, RevealMovesTheWindowToTheEntrysTab)
{
    TempFolder dir;
    // The preferences live in a temporary folder, so the test does not touch real ones. The model
    // comes last because it is given the engine, the clock and the preferences and has to go
    // before them.
    UserDefaults defaults(QStringLiteral("settingsstate"), dir.path());
    FakeEngine engine;
    StateRig rig;
    SearchModel model(engine, rig.clock, defaults);
    const SettingsEntry& entry = SettingsCatalog::entry(QStringLiteral("filesAccess"));
    rig.state->reveal(entry, &model);
    EXPECT_EQ(model.navSection(), StudioNavSection::settings(SettingsTab::folders));
    EXPECT_EQ(rig.state->highlightedEntry(), std::optional<QString>(QStringLiteral("filesAccess")));
}

TEST(SettingsStateTest, DelayedWorkDoesNothingOnceTheStateIsGone)
{
    StateRig rig;
    rig.state->refresh();
    rig.state->statusChanged();
    rig.state->reveal(SettingsCatalog::entry(QStringLiteral("appearance")), nullptr);
    // Two pieces of work are pending here: the highlight clear, due at 1.6 s, and the refresh, due
    // at 2 s. The step of 5 s passes both. The calls are emptied first, so any entry afterwards
    // would come from a refresh that still ran.
    rig.state.reset();
    rig.backend.calls.clear();
    rig.clock.advance(5);
    EXPECT_TRUE(rig.backend.calls.isEmpty());
}

TEST(SettingsStateTest, EveryPreferenceWriteMovesTheRevisionByOne)
{
    StateRig rig;
    bool stored = true;
    int revisionSeenBySetter = -1;
    // The setter notes the revision while it runs, which pins the order: the first write sees 0
    // and the revision becomes 1 afterwards. An observer told of a new revision can thus read the
    // new value.
    PrefBinding<bool> binding = rig.state->preference<bool>([&] { return stored; }, [&](bool value) {
        revisionSeenBySetter = rig.state->prefsRevision();
        stored = value;
    });

    EXPECT_TRUE(binding.value());
    // The binding does not compare values, so writing true over true moves the revision like any
    // other write.
    binding.write(true); // equal to the stored value
    EXPECT_EQ(rig.state->prefsRevision(), 1);
    EXPECT_EQ(revisionSeenBySetter, 0) << "the store takes the value before the revision moves";
    binding.write(false);
    EXPECT_EQ(rig.state->prefsRevision(), 2);
    EXPECT_FALSE(binding.value());
    rig.state->bumpPrefsRevision();
    EXPECT_EQ(rig.state->prefsRevision(), 3);
    ASSERT_EQ(int(rig.revisions.size()), 3);
    EXPECT_EQ(rig.revisions[2], 3);

    // A binding that outlives the state still writes its store.
    PrefBinding<bool> orphan = rig.state->preference<bool>([&] { return stored; }, [&](bool value) { stored = value; });
    rig.state.reset();
    orphan.write(true);
    EXPECT_TRUE(stored);
}
