// The search panel and the application's inline player: Shift+Space plays and
// pauses the selected audio row for the panel, or plays and pauses whatever
// is loaded; hiding the panel stops what the panel started and leaves what
// the browsing window plays; the window takes the now-playing bar's height
// when the playing row changes; a reveal of a playing row selects it.
#include "PanelFakes.h"
#include "playback/FakePlaybackBackend.h"

#include "panel/PanelKeyMap.h"
#include "panel/PanelKeyPress.h"
#include "panel/SearchPanelBridge.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "previews/QuickLookCoordinator.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PlaybackRig {
    PlaybackRig()
    {
        auto fake = std::make_unique<FakePlaybackBackend>();
        engine = fake.get();
        PreviewPlayback::shared().setBackend(std::move(fake));
        for (const QString& name : {QStringLiteral("interview.mp3"), QStringLiteral("notes.txt")}) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
        song = folder.filePath(QStringLiteral("interview.mp3"));
        notes = folder.filePath(QStringLiteral("notes.txt"));
    }
    ~PlaybackRig() { PreviewPlayback::shared().stop(); }

    // Shows the panel with the two results and moves onto `index`.
    void showResults(int index)
    {
        rig.panel->show(false);
        rig.type(QStringLiteral("interview"));
        rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({song, notes}));
        rig.clock.advance(0.2);
        processEventTurns(5);
        rig.panel->select(rig.panel->rows().at(index));
        rig.panel->setNavigated(true);
    }

    bool shiftSpace(SearchPanelBridge& bridge)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
        const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(key), bridge.keyState());
        if (outcome.command == PanelCommand::none && !outcome.consumed) return false;
        return bridge.perform(outcome);
    }

    QTemporaryDir folder;
    QString song, notes;
    PanelRig rig;
    FakePlaybackBackend* engine = nullptr;
};
} // namespace

TEST(PanelPlayback, ShiftSpacePlaysTheSelectedRowOrTheLoadedOne)
{
    PlaybackRig p;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*p.rig.panel);
    p.showResults(0);
    PreviewPlayback& playback = PreviewPlayback::shared();

    ASSERT_TRUE(p.shiftSpace(bridge));
    ASSERT_TRUE(playback.currentRow());
    EXPECT_EQ(playback.currentRow()->url, p.song);
    EXPECT_EQ(playback.owner(), PlaybackOwner::panel);
    EXPECT_TRUE(playback.isPlaying());
    processEventTurns(5);
    EXPECT_TRUE(p.engine->running);

    ASSERT_TRUE(p.shiftSpace(bridge));
    EXPECT_FALSE(playback.isPlaying()) << "the same row pauses";

    // On a row that is not media, the key plays and pauses what is loaded.
    p.rig.panel->select(p.rig.panel->rows().at(1));
    ASSERT_TRUE(p.shiftSpace(bridge));
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(playback.currentRow()->url, p.song);
    ASSERT_TRUE(p.shiftSpace(bridge));
    EXPECT_FALSE(playback.isPlaying());

    // Nothing loaded and no media row: the key goes on to the field.
    playback.stop();
    EXPECT_FALSE(p.shiftSpace(bridge));
}

TEST(PanelPlayback, HidingStopsOnlyWhatThePanelPlays)
{
    PlaybackRig p;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*p.rig.panel);
    p.showResults(0);
    PreviewPlayback& playback = PreviewPlayback::shared();
    const ResultRow row = p.rig.panel->rows().at(0);

    playback.play(row, PlaybackOwner::studio);
    p.rig.panel->hide();
    EXPECT_TRUE(playback.currentRow()) << "the browsing window's playback survives the panel";

    p.showResults(0);
    ASSERT_TRUE(p.shiftSpace(bridge));  // pauses the studio's row
    ASSERT_TRUE(p.shiftSpace(bridge));  // resumes it, now for the panel
    EXPECT_EQ(playback.owner(), PlaybackOwner::panel);
    p.rig.panel->hide();
    EXPECT_FALSE(playback.currentRow());
    EXPECT_FALSE(p.engine->isLoaded());
}

TEST(PanelPlayback, TheWindowResizesWhenThePlayingRowChanges)
{
    PlaybackRig p;
    p.showResults(1);  // the text file is selected, so an audio row's bar shows
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*p.rig.panel, nullptr));
    processEventTurns(5);
    const double before = p.rig.window->frame().height();
    EXPECT_FALSE(view->state().showsNowPlayingBar);

    PreviewPlayback::shared().play(p.rig.panel->rows().at(0), PlaybackOwner::panel);
    processEventTurns(5);
    ASSERT_TRUE(p.rig.panel->playingRow()) << PreviewPlayback::shared().currentRow().has_value();
    EXPECT_TRUE(p.rig.panel->shouldShowNowPlayingBar()) << int(p.rig.panel->playingRow()->kind);
    EXPECT_TRUE(view->state().showsNowPlayingBar);
    EXPECT_DOUBLE_EQ(p.rig.window->frame().height(), before + 50);

    PreviewPlayback::shared().stop();
    processEventTurns(5);
    EXPECT_DOUBLE_EQ(p.rig.window->frame().height(), before);
    EXPECT_FALSE(view->state().showsNowPlayingBar);

    // A reveal of a row selects it in the panel; any other object is ignored.
    const ResultRow song = p.rig.panel->rows().at(0);
    NotificationCenter::defaultCenter().post(CoreNotifications::revealMediaPreview,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(song)}});
    EXPECT_EQ(p.rig.panel->selection(), song.id);
    NotificationCenter::defaultCenter().post(CoreNotifications::revealMediaPreview,
                                             {{CoreNotifications::objectKey, QStringLiteral("/elsewhere")}});
    EXPECT_EQ(p.rig.panel->selection(), song.id);
}

TEST(PanelPlayback, ThePreviewWindowPausesTheInlinePlayer)
{
    PlaybackRig p;
    p.showResults(0);
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.play(p.rig.panel->rows().at(0), PlaybackOwner::panel);
    ASSERT_TRUE(QuickLookCoordinator::shared().pauseInlinePlayback);
    QuickLookCoordinator::shared().pauseInlinePlayback();
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_TRUE(playback.currentRow()) << "paused, not unloaded";
}

TEST(PanelPlayback, CtrlPPinsTheSelectedRowAndHidesThePanel)
{
    PlaybackRig p;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*p.rig.panel);
    p.showResults(1);
    FloatingReferenceController& floating = FloatingReferenceController::shared();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, QStringLiteral("p"));
    const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(key), bridge.keyState());
    ASSERT_EQ(outcome.command, PanelCommand::pinToFloatingReference);
    EXPECT_TRUE(bridge.perform(outcome));
    ASSERT_TRUE(floating.activeRow());
    EXPECT_EQ(floating.activeRow()->url, p.notes);
    EXPECT_TRUE(p.rig.panel->isFading()) << "the search panel steps aside";
    p.rig.window->finishFade();
    EXPECT_FALSE(p.rig.window->isVisible());

    floating.close();
    if (floating.panel()) floating.panel()->finishAnimations();
    processEventTurns(5);
    EXPECT_FALSE(floating.activeRow());
}
