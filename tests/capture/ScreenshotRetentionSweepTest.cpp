// The retention sweep: its guards, what each verdict group does to the file
// and to the memory, a preference change that sweeps again, the last look at
// the preferences before a trash, power lost mid-sweep, and the signature
// memory that drops only its oldest entries at the limit.
#include "ScreenshotRig.h"

namespace {

// The fixture turns auto-trash on with a one-day horizon, so starting a watcher also starts a
// sweep. Most tests arrange files and verdicts, run the sweep through a watcher, and then read
// three things: where the files are, how often each was evaluated, and how many signatures the
// watcher remembers. Evaluation counts add up over a whole test, so a count that stays put shows
// that a file was skipped. One test calls the sweep body directly, and the last test covers the
// signature memory alone.
class ScreenshotRetentionSweepTest : public ScreenshotRig {
protected:
    ScreenshotRetentionSweepTest() {
        GeneralPreferences::setScreenshotAutoTrashEnabled(true);
        GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::oneDay);
    }
    // Starts the watcher (which sweeps at once) and waits for that sweep.
    std::unique_ptr<ScreenshotWatcher> sweptOnce() {
        auto watcher = makeWatcher();
        watcher->start();
        EXPECT_TRUE(watcher->isMonitoring());
        EXPECT_TRUE(eventually([&] { return !watcher->isSweeping(); }));
        return watcher;
    }
    void sweepAgain(ScreenshotWatcher& watcher) {
        bool ended = false;
        // Waits for the signal rather than for isSweeping(), so the end seen is that of a sweep
        // finishing after this call began.
        auto connection = QObject::connect(&watcher, &ScreenshotWatcher::sweepEnded, [&] { ended = true; });
        watcher.performRetentionSweep();
        EXPECT_TRUE(eventually([&] { return ended; }));
        // The watcher outlives this call, but `ended` does not, and the lambda refers to it.
        QObject::disconnect(connection);
    }
    int evaluated(const QString& name) {
        std::lock_guard guard(lock);
        // Workers write this map, hence the lock. A name that was not evaluated is inserted here
        // with 0, which is the right answer for it.
        return evaluations[name];
    }
};

TEST_F(ScreenshotRetentionSweepTest, EachGuardKeepsTheSweepFromStarting) {
    // Ten days old against a one-day horizon, and the fake rules would answer expired, so the
    // guards alone keep this file.
    const QString path = screenshot("Screenshot old.png", 10 * 86400);
    const std::vector<std::pair<const char*, std::function<void()>>> guards{
        {"auto-trash off", [] { GeneralPreferences::setScreenshotAutoTrashEnabled(false); }},
        {"clipboard-only horizon",
         [] { GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::clipboardOnly); }},
        {"low power mode", [this] { power.isLowPowerMode = true; }},
        {"on battery", [this] { power.isOnBattery = true; }},
        {"serious heat", [this] { power.thermalState = ThermalState::serious; }},
        {"critical heat", [this] { power.thermalState = ThermalState::critical; }},
        {"unsafe folder", [this] { services.isSafeDirectory = [](const QString&) { return false; }; }},
    };
    for (const auto& [name, arrange] : guards) {
        SCOPED_TRACE(name);
        // The unsafe-folder row replaces a function in the services, so the whole set is put back
        // after each row.
        const ScreenshotServices saved = services;
        arrange();
        auto watcher = makeWatcher();
        watcher->start();
        // Holds for the unsafe folder as well: that check stops the sweep, not the watching.
        EXPECT_TRUE(watcher->isMonitoring());
        EXPECT_FALSE(watcher->isSweeping());
        EXPECT_TRUE(watcher->isSweepTimerActive()) << "the timer keeps running; the guards decide";
        // The watcher goes before the settings are restored. A live one would answer the
        // preference change with a sweep under good conditions and trash the file.
        watcher.reset();
        services = saved;
        power = {};
        GeneralPreferences::setScreenshotAutoTrashEnabled(true);
        GeneralPreferences::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::oneDay);
    }
    EXPECT_EQ(evaluated("Screenshot old.png"), 0);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ScreenshotRetentionSweepTest, VerdictGroupsTrashRememberOrLookAgain) {
    using Kind = RetentionDecision::Kind;
    verdicts = {{"Screenshot expired.png", RetentionDecision::expired(90000)},
                {"Screenshot active.png", RetentionDecision::active(600)},
                {"Screenshot in use.png", RetentionDecision::of(Kind::inUse)},
                {"Screenshot receipt.png", RetentionDecision::exemptFinancial({"total"})},
                {"Screenshot permanent.png", RetentionDecision::of(Kind::keepPermanent)},
                {"Screenshot unverified.png", RetentionDecision::of(Kind::unverified)}};
    // All six are two days old; the verdict from the table, not the age, decides what happens to
    // each.
    for (const auto& [name, verdict] : verdicts) screenshot(name, 2 * 86400);
    // Three decoys follow: a folder with a matching name, a file without the prefix, and a hidden
    // file. None of them may reach the rules.
    QDir().mkpath(shots() + "/Screenshot folder");
    screenshot("Notes.png", 2 * 86400);
    screenshot(".Screenshot hidden.png", 2 * 86400);

    auto watcher = sweptOnce();
    EXPECT_FALSE(QFile::exists(shots() + "/Screenshot expired.png"));
    EXPECT_TRUE(QFile::exists(trashed() + "/Screenshot expired.png"));
    EXPECT_EQ(unstaged, QStringList{shots() + "/Screenshot expired.png"});
    EXPECT_EQ(origins.removed, QStringList{shots() + "/Screenshot expired.png"});
    for (const char* kept : {"active", "in use", "receipt", "permanent", "unverified"})
        EXPECT_TRUE(QFile::exists(shots() + "/Screenshot " + QString(kept) + ".png")) << kept;
    // The memory holds settled verdicts, whether the file went or stayed. "Active" and "in use"
    // can change while the file does not, so they are left out.
    EXPECT_EQ(watcher->evaluatedSignatures().size(), 4) << "expired, receipt, permanent, unverified";
    EXPECT_EQ(evaluated("Notes.png"), 0);
    EXPECT_EQ(evaluated(".Screenshot hidden.png"), 0);
    EXPECT_EQ(evaluated("Screenshot folder"), 0);

    sweepAgain(*watcher);
    EXPECT_EQ(evaluated("Screenshot active.png"), 2) << "not over yet: judged again";
    EXPECT_EQ(evaluated("Screenshot in use.png"), 2);
    EXPECT_EQ(evaluated("Screenshot receipt.png"), 1) << "settled";

    // New content is a new signature.
    setAge(shots() + "/Screenshot receipt.png", 3 * 86400);
    // The signature is made of path, time and size. Moving the time from two to three days back
    // changes it, so the settled verdict no longer applies.
    sweepAgain(*watcher);
    EXPECT_EQ(evaluated("Screenshot receipt.png"), 2);
}

// The sweep notes each file's time through Qt (milliseconds); the real last
// look reads nanoseconds. Old screenshots go whatever their nanoseconds.
TEST_F(ScreenshotRetentionSweepTest, RealLastLookTrashesWhateverTheNanoseconds) {
    useTheRealLastLook();
    // Both are set before the watcher exists, because a changed retention preference makes a
    // running one sweep again.
    GeneralPreferences::setScreenshotProtectReceipts(false);
    GeneralPreferences::setScreenshotProtectRenamedOrTagged(false);
    // The 1 ns part vanishes completely in milliseconds, while 999'999'999 ns becomes 999 ms when
    // cut and a full second when rounded.
    const std::vector<long> parts{0L, 1L, 123'456'789L, 999'999'999L};
    for (const long nanoseconds : parts) {
        const QString path = screenshot(QString("Screenshot %1.png").arg(nanoseconds));
        setAgeToTheNanosecond(path, 2 * 86400, nanoseconds);
    }
    auto watcher = sweptOnce();
    for (const long nanoseconds : parts)
        EXPECT_TRUE(QFile::exists(trashed() + QString("/Screenshot %1.png").arg(nanoseconds))) << nanoseconds;
}

TEST_F(ScreenshotRetentionSweepTest, RetentionPreferenceChangeForgetsAndSweepsAgain) {
    verdicts = {{"Screenshot receipt.png", RetentionDecision::exemptFinancial({"total"})}};
    screenshot("Screenshot receipt.png", 2 * 86400);
    auto watcher = sweptOnce();
    EXPECT_EQ(evaluated("Screenshot receipt.png"), 1);
    GeneralPreferences::setScreenshotProtectReceipts(false);
    // Both conditions are needed: isSweeping() alone could be false before the new sweep has
    // begun, and the count alone is reached while that sweep is still running.
    EXPECT_TRUE(eventually([&] { return evaluated("Screenshot receipt.png") == 2 && !watcher->isSweeping(); }));
    EXPECT_EQ(watcher->evaluatedSignatures().size(), 1);
}

TEST_F(ScreenshotRetentionSweepTest, StopAndStartKeepTheMemory) {
    verdicts = {{"Screenshot receipt.png", RetentionDecision::exemptFinancial({"total"})}};
    screenshot("Screenshot receipt.png", 2 * 86400);
    auto watcher = sweptOnce();
    watcher->stop();
    watcher->start();
    // The second start sweeps too. The count staying at 1 shows that the receipt was found in the
    // kept memory, unlike after a preference change.
    EXPECT_TRUE(eventually([&] { return !watcher->isSweeping(); }));
    EXPECT_EQ(evaluated("Screenshot receipt.png"), 1);
}

// The body alone, with hooks the test controls.
TEST_F(ScreenshotRetentionSweepTest, BodyRechecksPreferencesAndPowerBeforeEachTrash) {
    const QString first = screenshot("Screenshot a.png", 2 * 86400);
    const QString second = screenshot("Screenshot b.png", 2 * 86400);
    {
        SCOPED_TRACE("preferences changed before the trash");
        ScreenshotSweepCancel cancel;
        ScreenshotSweepHooks hooks;
        hooks.preferencesUnchanged = [] { return false; };
        // The body runs on the calling thread and returns its memory, so the results can be
        // checked without waiting.
        const auto memory = ScreenshotRetentionSweep::run({shots(), ScreenshotRetentionHorizon::oneDay, true, true, {}},
                                                          services, hooks, cancel);
        EXPECT_EQ(memory.size(), 0) << "a file left for that reason is judged again";
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
    }
    {
        SCOPED_TRACE("unplugged after the first verdict");
        int reads = 0;
        services.power = [&reads] {
            PowerConditions conditions;
            // The first read says mains and each later one battery. The first file is judged, but
            // power is read again before its trash, so it stays.
            conditions.isOnBattery = ++reads > 1;
            return conditions;
        };
        ScreenshotSweepCancel cancel;
        const auto memory = ScreenshotRetentionSweep::run({shots(), ScreenshotRetentionHorizon::oneDay, true, true, {}},
                                                          services, {}, cancel);
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
        // The 1 comes from the block above, as counts are not cleared between blocks. Judging this
        // file again would make it 2.
        EXPECT_EQ(evaluated("Screenshot b.png"), 1) << "the loop ends before the next file";
    }
    {
        SCOPED_TRACE("trash refused");
        // Also replaces the previous lambda, whose `reads` counter has gone out of scope.
        services.power = [] { return PowerConditions{}; };
        trashFails = true;
        ScreenshotSweepCancel cancel;
        const auto memory = ScreenshotRetentionSweep::run({shots(), ScreenshotRetentionHorizon::oneDay, true, true, {}},
                                                          services, {}, cancel);
        // A file that could not be trashed is not remembered, although its verdict was expired, so
        // a later sweep can try again.
        EXPECT_EQ(memory.size(), 0);
        EXPECT_TRUE(QFile::exists(first));
    }
    {
        SCOPED_TRACE("cancelled before it began");
        // Trashing works again, so only the cancellation can keep the file.
        trashFails = false;
        ScreenshotSweepCancel cancel;
        cancel.cancel();
        ScreenshotRetentionSweep::run({shots(), ScreenshotRetentionHorizon::oneDay, true, true, {}}, services, {},
                                      cancel);
        EXPECT_TRUE(QFile::exists(first));
    }
}

TEST(ScreenshotSignatureMemoryTest, AtTheLimitOnlyTheOldestEntriesGo) {
    ScreenshotSignatureMemory memory;
    // Inserts 0 to limit + 3, four more than fit. Trimming therefore drops 0 to 3 and leaves "4"
    // as the oldest.
    for (int index = 0; index < ScreenshotSignatureMemory::limit + 4; ++index) memory.insert(QString::number(index));
    // A second entry would bring the total to limit + 5, and the trim would then take "4" as well.
    memory.insert("5");  // already there: no second entry
    memory.trim();
    EXPECT_EQ(memory.size(), ScreenshotSignatureMemory::limit);
    for (const char* gone : {"0", "1", "2", "3"}) EXPECT_FALSE(memory.contains(gone)) << gone;
    EXPECT_TRUE(memory.contains("4"));
    EXPECT_TRUE(memory.contains(QString::number(ScreenshotSignatureMemory::limit + 3)));
    EXPECT_EQ(ScreenshotSignatureMemory::signature("/p/a.png", 1714572202.5, 1234), "/p/a.png:1714572202.5:1234");
    // A missing time or size is written as 0, so a signature can still be formed.
    EXPECT_EQ(ScreenshotSignatureMemory::signature("/p/a.png", std::nullopt, std::nullopt), "/p/a.png:0:0");
}

} // namespace
