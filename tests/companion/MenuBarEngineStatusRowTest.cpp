// The engine-status row: the dot and "Index Now" rules as tables, and the
// row following the application model (status line, power text, pause
// switch, progress bar) with its two actions.
#include "companion/MenuBarEngineStatusRow.h"

#include "companion/CompanionProgressBar.h"
#include "components/ComponentPainter.h"
#include "components/TactileButton.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"

#include <gtest/gtest.h>

namespace {

using Dot = MenuBarEngineStatusRow::Dot;

// The baseline that the tables edit: idle, twelve searchable files, not paused and nothing
// waiting. Each case changes only the fields it is about, so a different result can be traced to
// that change.
IndexStatus idleStatus() {
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.searchable = 12;
    return status;
}

// An application model over one reachable folder and a finished download.
struct ModelRig {
    // Declared before the model, which is handed its address. Members are destroyed in reverse
    // order, so the model goes first and its pointer stays valid to the end.
    FolderHealth health;
    AppSettings settings;
    std::unique_ptr<AppModel> model;
    ModelRig() {
        settings.roots = {QStringLiteral("/data/photos")};
        // The answer is scripted before the model is built, so the rig does not depend on a folder
        // being present at that path on the test machine.
        health.setAnswerForTesting(settings.roots.front(), {true, std::nullopt});
        model = std::make_unique<AppModel>(settings, &health);
        DownloadState ready;
        ready.phase = DownloadState::Phase::ready;
        model->setDownload(ready);
        model->setStatus(idleStatus());
    }
};

// Together the rows fix an order of precedence: paused wins over failure, progress and waiting
// files; failure wins over waiting files; then progress, pending or unfinished files make the dot
// busy; otherwise it is idle. Waiting code files alone do not count here, so code.pending = 9
// still gives idle.
TEST(MenuBarEngineStatusRowTest, DotTable) {
    struct Case {
        const char* name;
        std::function<void(IndexStatus&)> edit;
        // Presence matters, not size: 0.0 means progress has been reported and gives busy, while
        // nullopt means there is nothing to measure. A truth test on the number would get the 0.0
        // row wrong.
        std::optional<double> progress;
        Dot dot;
    };
    const std::vector<Case> cases{
        {"idle, nothing waiting", [](IndexStatus&) {}, std::nullopt, Dot::idle},
        {"paused beats everything", [](IndexStatus& s) { s.paused = true; s.pending = 40; s.activity = IndexActivity::failed("x"); }, 0.5, Dot::paused},
        {"paused while idle", [](IndexStatus& s) { s.paused = true; }, std::nullopt, Dot::paused},
        {"indexing with progress", [](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 4); }, 0.25, Dot::busy},
        {"progress alone (download or code)", [](IndexStatus&) {}, 0.0, Dot::busy},
        {"files waiting, no progress", [](IndexStatus& s) { s.pending = 3; }, std::nullopt, Dot::busy},
        {"long files to finish", [](IndexStatus& s) { s.unfinished = 1; }, std::nullopt, Dot::busy},
        {"only code files waiting", [](IndexStatus& s) { s.code.pending = 9; }, std::nullopt, Dot::idle},
        {"failed with nothing waiting", [](IndexStatus& s) { s.activity = IndexActivity::failed("Can't open the index"); }, std::nullopt, Dot::failed},
        {"failed with files waiting", [](IndexStatus& s) { s.activity = IndexActivity::failed("disk full"); s.pending = 5; }, std::nullopt, Dot::failed},
        {"negative counts count as none", [](IndexStatus& s) { s.pending = -1; s.unfinished = -2; }, std::nullopt, Dot::idle},
    };
    for (const Case& c : cases) {
        // A fresh status for each case, so one edit cannot leak into the next.
        IndexStatus status = idleStatus();
        c.edit(status);
        EXPECT_EQ(MenuBarEngineStatusRow::dot(status, c.progress), c.dot) << c.name;
    }
}

TEST(MenuBarEngineStatusRowTest, DotColoursInBothPalettes) {
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Set before any colour is asked for, so that the dot colours and the expected palette
        // colours below are worked out under the same appearance.
        PlatformFlags::shared().setAppearance(appearance);
        const QColor idle = MenuBarEngineStatusRow::dotColor(Dot::idle);
        const QColor busy = MenuBarEngineStatusRow::dotColor(Dot::busy);
        const QColor failed = MenuBarEngineStatusRow::dotColor(Dot::failed);
        const QColor paused = MenuBarEngineStatusRow::dotColor(Dot::paused);
        EXPECT_EQ(idle, ComponentPainter::color(SystemColors::green(), 0.85));
        EXPECT_EQ(busy, ComponentPainter::color(SystemColors::orange()));
        EXPECT_EQ(paused, ComponentPainter::color(SystemColors::secondary(), 0.6));
        // A failure never reads as done or as busy.
        EXPECT_NE(failed.rgba(), idle.rgba());
        // Compared as rgba() because QColor equality also looks at the colour spec and at 16-bit
        // channels. Two colours could differ there and still come out the same at 8 bits per
        // channel.
        EXPECT_NE(failed.rgba(), busy.rgba());
        EXPECT_NE(failed.rgba(), paused.rgba());
    }
    // The flags object is shared and outlives this test, so the chosen appearance is cleared for
    // whatever runs next in the process.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
}

// The button needs all of these at once: a reason that is exactly "on battery", something waiting,
// no pause and no heldUntil. Waiting code files do count here, unlike for the dot: code.pending =
// 2 on battery shows the button, although the same count alone leaves the dot idle.
TEST(MenuBarEngineStatusRowTest, IndexNowTable) {
    struct Case {
        const char* name;
        std::function<void(IndexStatus&)> edit;
        bool shown;
    };
    // The cases hold this helper by reference. It is declared before them and so outlives them.
    const auto onBattery = [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery"); };
    const std::vector<Case> cases{
        {"files waiting on battery", [&](IndexStatus& s) { onBattery(s); s.pending = 3; }, true},
        {"long files on battery", [&](IndexStatus& s) { onBattery(s); s.unfinished = 1; }, true},
        {"only code files on battery", [&](IndexStatus& s) { onBattery(s); s.code.pending = 2; }, true},
        {"nothing waiting on battery", [&](IndexStatus& s) { onBattery(s); }, false},
        {"paused on battery with files", [&](IndexStatus& s) { onBattery(s); s.pending = 3; s.paused = true; }, false},
        {"indexing hours hold", [&](IndexStatus& s) { onBattery(s); s.pending = 3; s.heldUntil = 1.7e9; }, false},
        {"Low Power Mode", [](IndexStatus& s) { s.waitingFor = QStringLiteral("Low Power Mode"); s.pending = 3; }, false},
        {"Mac is warm", [](IndexStatus& s) { s.waitingFor = QStringLiteral("Mac is warm"); s.pending = 3; }, false},
        {"other letter case", [](IndexStatus& s) { s.waitingFor = QStringLiteral("On battery"); s.pending = 3; }, false},
        {"trailing blank", [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery "); s.pending = 3; }, false},
        {"no reason", [](IndexStatus& s) { s.pending = 3; }, false},
    };
    for (const Case& c : cases) {
        IndexStatus status = idleStatus();
        c.edit(status);
        EXPECT_EQ(MenuBarEngineStatusRow::shouldShowIndexNow(status), c.shown) << c.name;
    }
}

// The row is changed only through the model and the power source. The checks follow each edit
// directly, with no event loop in between, so the row has to be up to date by the time editStatus
// returns.
TEST(MenuBarEngineStatusRowTest, PowerTextAndIndexNowFollowTheModel) {
    ModelRig rig;
    int indexNow = 0;
    MenuBarEngineStatusRow row(*rig.model, {}, [&] { ++indexNow; });
    bool onAC = false;
    // Captures the flag by reference, so the test can switch the power later without installing a
    // new source.
    row.setPowerSource([&] { return onAC; });
    row.resize(322, row.sizeHint().height());
    EXPECT_EQ(row.currentDot(), Dot::idle);
    EXPECT_FALSE(row.isIndexNowShown());
    // No model change has happened since setPowerSource, so installing a source is enough to
    // replace the text.
    EXPECT_EQ(row.powerText(), QStringLiteral("Battery"));
    EXPECT_EQ(row.statusText(), rig.model->statusLine());

    rig.model->editStatus([](IndexStatus& s) {
        s.pending = 4;
        s.waitingFor = QStringLiteral("on battery");
    });
    EXPECT_TRUE(row.isIndexNowShown());
    EXPECT_FALSE(row.indexNowButton()->isHidden());
    // The power text gives way while the button is shown. The source still reports battery here,
    // so the empty text comes from the button rule and not from the reading.
    EXPECT_TRUE(row.powerText().isEmpty());
    EXPECT_EQ(row.currentDot(), Dot::busy);
    EXPECT_EQ(row.statusText(), rig.model->statusLine());
    // click() emits synchronously, so the counter can be read on the next line.
    row.indexNowButton()->click();
    EXPECT_EQ(indexNow, 1);

    // A granted pass or mains power: the engine stops reporting the reason.
    onAC = true;
    // The flag is already flipped, so a refresh caused by this edit reads mains. Four files are
    // still pending; the button goes away only because the reason is gone.
    rig.model->editStatus([](IndexStatus& s) { s.waitingFor.reset(); });
    EXPECT_FALSE(row.isIndexNowShown());
    EXPECT_TRUE(row.indexNowButton()->isHidden());
    EXPECT_EQ(row.powerText(), QStringLiteral("AC Power"));
}

// An empty std::function throws when called, so the row has to check the source before using it
// and fall back to the mains text. This holds both for a row that never had a source and for one
// whose source is replaced by an empty one.
TEST(MenuBarEngineStatusRowTest, WithoutAPowerReadingCountsAsMains) {
    ModelRig rig;
    MenuBarEngineStatusRow row(*rig.model, {}, {});
    // No application controller in this program: nothing to read.
    EXPECT_EQ(row.powerText(), QStringLiteral("AC Power"));
    row.setPowerSource({});
    EXPECT_EQ(row.powerText(), QStringLiteral("AC Power"));
}

TEST(MenuBarEngineStatusRowTest, PauseSwitchAsksForTheOppositeOfTheReportedState) {
    ModelRig rig;
    std::vector<bool> asked;
    // The callback receives the state being asked for, not the current one: true asks for a pause,
    // false for a resume.
    MenuBarEngineStatusRow row(*rig.model, [&](bool paused) { asked.push_back(paused); }, {});
    EXPECT_EQ(row.pauseButton()->toolTip(), QStringLiteral("Pause Indexing"));
    row.pauseButton()->click();
    // The look follows the engine's next report, not the press.
    EXPECT_EQ(row.pauseButton()->toolTip(), QStringLiteral("Pause Indexing"));
    // Pending files on battery would normally show "Index Now" and a busy dot. Setting paused in
    // the same edit shows that the pause overrides both.
    rig.model->editStatus([](IndexStatus& s) {
        s.paused = true;
        s.pending = 3;
        s.waitingFor = QStringLiteral("on battery");
    });
    EXPECT_EQ(row.pauseButton()->toolTip(), QStringLiteral("Resume Indexing"));
    EXPECT_EQ(row.currentDot(), Dot::paused);
    EXPECT_FALSE(row.isIndexNowShown());
    row.pauseButton()->click();
    // The first press came while the model said running and the second while it said paused, hence
    // true, then false. The row takes the direction from the model's report.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST(MenuBarEngineStatusRowTest, ProgressBarComesAndGoesWithMeasurableProgress) {
    ModelRig rig;
    MenuBarEngineStatusRow row(*rig.model, {}, {});
    // Measured before any progress, as the baseline for the height sums below.
    const int idleHeight = row.sizeHint().height();
    EXPECT_FALSE(row.isProgressShown());

    rig.model->editStatus([](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 4); });
    EXPECT_TRUE(row.isProgressShown());
    // indexing(1, 4) is one of four, so the fraction is 0.25. The bar is looked up as a child of
    // the row, and findChild would return null if it were parented elsewhere.
    EXPECT_DOUBLE_EQ(row.findChild<CompanionProgressBar*>()->fraction(), 0.25);
    // The row grows by exactly 5 plus the bar's height. Changing the spacing around the bar means
    // changing this sum too.
    EXPECT_EQ(row.sizeHint().height(), idleHeight + 1 + 4 + CompanionProgressBar::barHeight);
    EXPECT_EQ(row.currentDot(), Dot::busy);

    // Waiting files without a total: busy, but no bar.
    rig.model->editStatus([](IndexStatus& s) {
        s.activity = IndexActivity::idle();
        s.pending = 8;
    });
    EXPECT_FALSE(row.isProgressShown());
    // Back to the exact starting height: a hidden bar must leave no gap behind.
    EXPECT_EQ(row.sizeHint().height(), idleHeight);
    EXPECT_EQ(row.currentDot(), Dot::busy);
}

TEST(MenuBarEngineStatusRowTest, FailedEngineShowsItsMessageAndTheFailureDot) {
    ModelRig rig;
    MenuBarEngineStatusRow row(*rig.model, {}, {});
    rig.model->editStatus([](IndexStatus& s) { s.activity = IndexActivity::failed(QStringLiteral("Can't open the index")); });
    // The failure message replaces the status line word for word, with no prefix or shortening.
    EXPECT_EQ(row.statusText(), QStringLiteral("Can't open the index"));
    EXPECT_EQ(row.currentDot(), Dot::failed);
}

} // namespace
