// The moment studio's state: staging the rows it is given, keeping the active
// index and the player consistent, selection, moves and removal of clips,
// the transport's trim and frame rules, the trim fields' commit rules, the
// player's load with its clamp, and the header texts.
#include "FakeStudioPlayer.h"

#include "media/MomentStudioState.h"
#include "media/VideoExporter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Drives the studio state through its public calls and compares what it then reports with what the
// fake player recorded. Two small builders make rows and clips, and the rig below them starts with
// three staged clips and a loaded player. Tests that use the fake install its factory before
// staging, since staging into an empty state makes the first player at once. Two copies of a trim
// run through the tests: the live one on the state and the stored one in the clip, and much of
// what is checked is when the first is written into the second.
ResultRow row(const QString& path, FileKind kind, std::optional<double> loc = std::nullopt,
              std::optional<double> locEnd = std::nullopt)
{
    ResultRow r;
    // The path doubles as the id, so two rows for one path are full duplicates.
    r.id = path;
    r.url = path;
    r.name = QFileInfo(path).fileName();
    r.kind = kind;
    r.loc = loc;
    r.locEnd = locEnd;
    return r;
}

TimelineClip clip(const QString& name, double start, double end)
{
    // A fresh id per call keeps clips apart even when their names match. The file need not exist,
    // as the fake player opens nothing.
    return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/media/" + name), name, start, end, name);
}

// A, B, C staged (10 s, 20 s, 30 s), A active with a loaded player.
struct ThreeClips {
    MomentStudioState state;
    FakePlayerFactory players;
    ThreeClips() {
        // Must come before the staging below, which asks the factory for the player of A.
        players.install(state);
        state.appendStagedClips({clip("A.mp4", 0, 10), clip("B.mp4", 0, 20), clip("C.mp4", 0, 30)});
        // Only A has a player so far, so the last one made is A's. Players made by later
        // selections start out unloaded.
        players.last()->finishLoad(10);
    }
    QStringList names() const {
        QStringList out;
        for (const TimelineClip& c : state.stagedClips()) out << c.fileName;
        return out;
    }
};

} // namespace

TEST(MomentStudioStaging, RowsBecomeClips)
{
    struct Case {
        std::optional<double> loc, locEnd;
        double start, end;
    };
    const double nan = std::nan("");
    // A missing, NaN or too early end becomes start + 5, so 30 to 20 turns into 30 to 35. A
    // missing, NaN or negative start becomes 0, while a usable end is kept, as in NaN to 8. A
    // range under 0.1 s is widened: 12 to 12.04 ends at 12.1.
    const Case cases[] = {
        {12.0, 12.04, 12.0, 12.1}, {std::nullopt, std::nullopt, 0, 5}, {30, std::nullopt, 30, 35},
        {30, 20, 30, 35},          {-4, std::nullopt, 0, 5},           {nan, 8, 0, 8},
        {2, nan, 2, 7},            {1, 9, 1, 9},
    };
    for (const Case& c : cases) {
        const auto clips = MomentStudioState::clipsForRows({row("/m/a.mp4", FileKind::video, c.loc, c.locEnd)});
        ASSERT_EQ(clips.size(), 1);
        EXPECT_NEAR(clips[0].startTime, c.start, 1e-9);
        EXPECT_NEAR(clips[0].endTime, c.end, 1e-9);
        EXPECT_EQ(clips[0].fileName, "a.mp4");
    }
    // Only audio and video rows when there are any; every row otherwise; duplicates kept.
    const auto mixed = MomentStudioState::clipsForRows(
        {row("/m/n.pdf", FileKind::pdf), row("/m/a.mp4", FileKind::video), row("/m/s.mp3", FileKind::audio),
         row("/m/a.mp4", FileKind::video)});
    ASSERT_EQ(mixed.size(), 3);
    EXPECT_EQ(mixed[0].fileName, "a.mp4");
    EXPECT_EQ(mixed[1].fileName, "s.mp3");
    // The same row given twice must yield two ids, because pictures and export records are looked
    // up by clip id.
    EXPECT_NE(mixed[0].id, mixed[2].id);
    EXPECT_EQ(MomentStudioState::clipsForRows({row("/m/n.pdf", FileKind::pdf), row("/m/d.txt", FileKind::doc)}).size(), 2);
}

TEST(MomentStudioStaging, InitialRowsOnlyIntoAnEmptyStage)
{
    MomentStudioState state;
    FakePlayerFactory players;
    players.install(state);
    // Only hands the rows over; they are staged by the load call that follows.
    state.setInitialRows({row("/m/a.mp4", FileKind::video, 12.0, 12.04), row("/m/b.mp4", FileKind::video)});
    state.loadInitialRowsIfNeeded();
    ASSERT_EQ(state.stagedClips().size(), 2);
    EXPECT_EQ(state.activeClipIndex(), 0);
    EXPECT_DOUBLE_EQ(state.startTime(), 12.0);
    EXPECT_DOUBLE_EQ(state.endTime(), 12.1);
    EXPECT_EQ(state.startInputText(), "0:12.0");
    EXPECT_EQ(state.endInputText(), "0:12.1");
    ASSERT_EQ(players.made.size(), 1u);
    // The player is set up at the clip's in point, not at 0.
    EXPECT_DOUBLE_EQ(players.last()->setupStart, 12.0);
    // The stage is no longer empty, so the second call must add no clips and make no further
    // player.
    state.loadInitialRowsIfNeeded();
    EXPECT_EQ(state.stagedClips().size(), 2);
    EXPECT_EQ(players.made.size(), 1u);
}

TEST(MomentStudioStaging, HeaderAndDrawerTexts)
{
    MomentStudioState state;
    EXPECT_EQ(state.headerSubtitle(), std::nullopt);
    EXPECT_EQ(state.drawerSubtitle(), std::nullopt);
    state.appendStagedClips({clip("one.mp4", 0, 5)});
    EXPECT_EQ(state.headerSubtitle(), QString("1 clip \u00B7 0:05"));
    EXPECT_EQ(state.drawerSubtitle(), QString("one.mp4"));
    // Empties the stage so the next three clips are not added to the first.
    state.clearAllStagedClips();
    state.appendStagedClips({clip("a.mp4", 0, 40), clip("b.mp4", 10, 75), clip("c.mp4", 5, 20)});
    // The trimmed lengths are summed: 40 + 65 + 15 = 120 seconds.
    EXPECT_EQ(state.headerSubtitle(), QString("3 clips \u00B7 2:00"));
    EXPECT_EQ(state.drawerSubtitle(), QString("3 Staged Clips \u00B7 Batch"));
}

TEST(MomentStudioClips, SelectWritesBackAndLoads)
{
    ThreeClips rig;
    MomentStudioState& s = rig.state;
    FakeStudioPlayer* first = rig.players.last();
    // Changes only the live trim; clip A still holds 0 to 10 until the selection below writes it
    // back.
    s.setTrimFromTimeline(2, 8);
    s.selectClip(1, true);
    EXPECT_TRUE(first->cleanedUp);
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].startTime, 2);
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].endTime, 8);
    EXPECT_EQ(s.activeClipIndex(), 1);
    // The second player has not finished loading, so this 20 comes from the stored end of B.
    EXPECT_DOUBLE_EQ(s.totalDuration(), 20);
    EXPECT_EQ(rig.players.made.size(), 2u);
    // Without syncing the live trim of the clip left is dropped.
    s.setTrimFromTimeline(3, 4);
    // False skips the write-back, so B keeps 0 to 20 and the live 3 to 4 is lost.
    s.selectClip(2, false);
    EXPECT_DOUBLE_EQ(s.stagedClips()[1].startTime, 0);
    EXPECT_DOUBLE_EQ(s.stagedClips()[1].endTime, 20);
    // Out of range: nothing.
    s.selectClip(7, true);
    s.selectClip(-1, true);
    EXPECT_EQ(s.activeClipIndex(), 2);
}

TEST(MomentStudioClips, SelectingTheActiveClipKeepsItsPlayer)
{
    ThreeClips rig;
    MomentStudioState& s = rig.state;
    FakeStudioPlayer* player = rig.players.last();
    s.togglePlayPause();
    ASSERT_TRUE(player->playing);
    s.setTrimFromTimeline(1, 6);
    // Selecting the clip that is already active still writes its live trim back, but must neither
    // replace nor pause the player.
    s.selectClip(0, true);
    EXPECT_EQ(s.activePlayer(), player);
    EXPECT_FALSE(player->cleanedUp);
    EXPECT_TRUE(player->playing);
    EXPECT_EQ(rig.players.made.size(), 1u);
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].startTime, 1);
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].endTime, 6);
}

TEST(MomentStudioClips, SelectingAShortClipUsesOneSecondUntilLoaded)
{
    MomentStudioState s;
    // Before a load the length is taken from the stored end, here 0.4, but never less than 1.
    s.appendStagedClips({clip("short.mp4", 0, 0.4)});
    EXPECT_DOUBLE_EQ(s.totalDuration(), 1);
}

TEST(MomentStudioClips, MoveCases)
{
    {
        ThreeClips rig;
        rig.state.setLastReelArtifact(MomentStudioMath::ExportedArtifact{QUrl("file:///r.mp4"), {}, {}, {}, true, "x", {}});
        // The second argument is an offset, not a target index: C goes from 2 to 1. A stays active
        // at 0, yet the changed order alone clears the reel record.
        rig.state.moveClip(2, -1);
        EXPECT_EQ(rig.names(), (QStringList{"A.mp4", "C.mp4", "B.mp4"}));
        EXPECT_EQ(rig.state.activeClipIndex(), 0);
        EXPECT_EQ(rig.state.lastReelArtifact(), std::nullopt);
    }
    {
        ThreeClips rig;
        FakeStudioPlayer* player = rig.players.last();
        // Left unsaved on purpose: the move has to store 1 to 4 in A before the clips change
        // places, or the range would be lost or end up in B.
        rig.state.setTrimFromTimeline(1, 4);
        rig.state.moveClip(0, 1);
        EXPECT_EQ(rig.names(), (QStringList{"B.mp4", "A.mp4", "C.mp4"}));
        // The active index follows the clip, not the position, which is why the same player can
        // stay.
        EXPECT_EQ(rig.state.activeClipIndex(), 1);
        EXPECT_DOUBLE_EQ(rig.state.stagedClips()[1].startTime, 1);
        EXPECT_DOUBLE_EQ(rig.state.stagedClips()[1].endTime, 4);
        EXPECT_EQ(rig.state.activePlayer(), player);
        EXPECT_FALSE(player->cleanedUp);
    }
    {
        // The ends of the rail: nothing changes, not even the reel record.
        ThreeClips rig;
        const auto reel = MomentStudioMath::ExportedArtifact{QUrl("file:///r.mp4"), {}, {}, {}, true, "x", {}};
        rig.state.setLastReelArtifact(reel);
        // The targets would be -1 and 3, both outside 0 to 2.
        rig.state.moveClip(0, -1);
        rig.state.moveClip(2, 1);
        EXPECT_EQ(rig.names(), (QStringList{"A.mp4", "B.mp4", "C.mp4"}));
        EXPECT_EQ(rig.state.lastReelArtifact(), reel);
    }
}

TEST(MomentStudioClips, RemoveCases)
{
    {
        // C active; removing A keeps C active at 1 with its player and live trim.
        ThreeClips rig;
        rig.state.selectClip(2, true);
        // Taken after the selection, which made a new player for C; before it, the last one made
        // was A's.
        FakeStudioPlayer* player = rig.players.last();
        rig.state.setTrimFromTimeline(3, 9);
        // Removing a clip in front of the active one shifts the index from 2 to 1 without any
        // reload.
        rig.state.removeClip(0);
        EXPECT_EQ(rig.names(), (QStringList{"B.mp4", "C.mp4"}));
        EXPECT_EQ(rig.state.activeClipIndex(), 1);
        EXPECT_EQ(rig.state.activePlayer(), player);
        EXPECT_FALSE(player->cleanedUp);
        EXPECT_DOUBLE_EQ(rig.state.startTime(), 3);
        EXPECT_DOUBLE_EQ(rig.state.endTime(), 9);
    }
    {
        // B active; removing B makes C active with C's stored trim, B's live trim not written back.
        ThreeClips rig;
        rig.state.selectClip(1, true);
        rig.state.setTrimFromTimeline(5, 6);
        // C slides into index 1, the place B had. A write-back by index at this point would put 5
        // to 6 into C, which the end of 30 below rules out.
        rig.state.removeClip(1);
        EXPECT_EQ(rig.names(), (QStringList{"A.mp4", "C.mp4"}));
        EXPECT_EQ(rig.state.activeClipIndex(), 1);
        EXPECT_DOUBLE_EQ(rig.state.endTime(), 30);
        // C active and last; removing C makes B... here A, the new last clip.
        rig.state.removeClip(1);
        EXPECT_EQ(rig.state.activeClipIndex(), 0);
        EXPECT_EQ(rig.state.activeClip()->fileName, "A.mp4");
    }
    {
        // Removing a clip drops its picture and export record; the last export stays.
        ThreeClips rig;
        // A copy of the id, needed because the clip it came from is removed below.
        const QUuid b = rig.state.stagedClips()[1].id;
        rig.state.storeThumbnail(b, QImage(4, 4, QImage::Format_RGB32));
        rig.state.setExportedClipArtifact(b, MomentStudioMath::ExportedArtifact{QUrl("file:///b.mp4"), b, 0, 20, false, {}, {}});
        rig.state.setLastExportedURL(QString("/b.mp4"));
        // A is active throughout this block, so the removals of B and then C leave its player in
        // place.
        rig.state.removeClip(1);
        EXPECT_FALSE(rig.state.clipThumbnails().contains(b));
        EXPECT_FALSE(rig.state.exportedClipArtifacts().contains(b));
        EXPECT_EQ(rig.state.lastExportedURL(), QString("/b.mp4"));
        // Removing the only clip left gives the empty trim state.
        rig.state.removeClip(1);
        FakeStudioPlayer* player = rig.players.last();
        // With nothing left the trim falls back to 0 to 5 with a length of 5, and the two fields
        // show the same values.
        rig.state.removeClip(0);
        EXPECT_TRUE(player->cleanedUp);
        EXPECT_EQ(rig.state.activePlayer(), nullptr);
        EXPECT_EQ(rig.state.activeClipIndex(), 0);
        EXPECT_DOUBLE_EQ(rig.state.startTime(), 0);
        EXPECT_DOUBLE_EQ(rig.state.endTime(), 5);
        EXPECT_DOUBLE_EQ(rig.state.totalDuration(), 5);
        EXPECT_EQ(rig.state.startInputText(), "0:00.0");
        EXPECT_EQ(rig.state.endInputText(), "0:05.0");
        EXPECT_EQ(rig.state.lastExportedURL(), QString("/b.mp4"));
        // Clearing the stage forgets the last export, which removing clips one by one did not.
        rig.state.clearAllStagedClips();
        EXPECT_EQ(rig.state.lastExportedURL(), std::nullopt);
    }
}

TEST(MomentStudioClips, ThumbnailsOnlyForStagedClips)
{
    ThreeClips rig;
    // An id that is not on the stage, as when a picture arrives after its clip was removed, must
    // store nothing.
    rig.state.storeThumbnail(QUuid::createUuid(), QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(rig.state.clipThumbnails().isEmpty());
    const QUuid a = rig.state.stagedClips()[0].id;
    rig.state.storeThumbnail(a, QImage(4, 4, QImage::Format_RGB32));
    // Pictures are kept by id, so a change of position must not lose one.
    rig.state.moveClip(0, 1);
    EXPECT_TRUE(rig.state.clipThumbnails().contains(a));
}

TEST(MomentStudioClips, HoverFollowsTheLastCardEntered)
{
    MomentStudioState s;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    s.hoverEntered(a);
    s.hoverEntered(b);
    // The leave of the first card can arrive after the enter of the second; it must not clear the
    // hover that now belongs to b.
    s.hoverLeft(a);
    EXPECT_EQ(s.hoveredClipID(), b);
    s.hoverLeft(b);
    EXPECT_EQ(s.hoveredClipID(), std::nullopt);
}

TEST(MomentStudioPlayerLoad, ClampsToTheRealLength)
{
    struct Case {
        double storedStart, storedEnd, length;
        double start, end;
    };
    // The end is cut to the length first, then the start is kept a gap before it: 4 to 9 in a 3 s
    // file gives 3 and 3 - 0.1 = 2.9. At 0.05 s the gap shrinks to the whole length, so the start
    // stays at 0.
    const Case cases[] = {
        {0, 12.5, 12.5, 0, 12.5},  // unchanged
        {0, 5, 3, 0, 3},           // a 5 s default range on a 3 s file
        {4, 9, 3, 2.9, 3},         // the start pulled in before the end
        {0, 5, 0.05, 0, 0.05},     // shorter than the usual gap
    };
    for (const Case& c : cases) {
        MomentStudioState s;
        FakePlayerFactory players;
        players.install(s);
        s.appendStagedClips({clip("a.mp4", c.storedStart, c.storedEnd)});
        players.last()->finishLoad(c.length);
        EXPECT_DOUBLE_EQ(s.totalDuration(), c.length);
        EXPECT_NEAR(s.startTime(), c.start, 1e-9);
        EXPECT_NEAR(s.endTime(), c.end, 1e-9);
        // The clamped end must reach the stored clip as well as the live trim.
        EXPECT_NEAR(s.stagedClips()[0].endTime, c.end, 1e-9);
        EXPECT_EQ(s.endInputText(), MomentStudioMath::formatTimecode(c.end));
    }
}

TEST(MomentStudioPlayerLoad, ErrorsAndStaleLoadsWriteNothing)
{
    MomentStudioState s;
    FakePlayerFactory players;
    players.install(s);
    s.appendStagedClips({clip("a.mp4", 0, 5), clip("b.mp4", 1, 4)});
    FakeStudioPlayer* a = players.last();
    // The failed load has length 0; clamping to it would wipe the stored range, so the end must
    // still be 5.
    a->finishLoad(0, QString("Media file not found."));
    EXPECT_DOUBLE_EQ(s.endTime(), 5);
    // The failed player stays active, and the error is read from it.
    EXPECT_EQ(s.activePlayer()->loadError(), QString("Media file not found."));
    s.selectClip(1, true);
    FakeStudioPlayer* b = players.last();
    // A late answer of a player already dropped is ignored.
    a->finishLoad(60);
    // This 4 is the stored end of b, which has not loaded yet; 60 would mean the dropped player
    // got through.
    EXPECT_DOUBLE_EQ(s.totalDuration(), 4);
    // The range 1 to 4 is cut to the new length, so the end becomes 2.
    b->finishLoad(2);
    EXPECT_DOUBLE_EQ(s.totalDuration(), 2);
    EXPECT_DOUBLE_EQ(s.endTime(), 2);
    // The player's clock moves the playhead unless the timeline is being dragged.
    Q_EMIT b->currentTimeChanged(1.5);
    EXPECT_DOUBLE_EQ(s.currentTime(), 1.5);
    s.timelineScrubStateChanged(true);
    Q_EMIT b->currentTimeChanged(1.7);
    EXPECT_DOUBLE_EQ(s.currentTime(), 1.5);
    // Two ticks gave two checks, so the one whose time was ignored during the drag still checked
    // the boundary.
    EXPECT_EQ(b->boundaryChecks, 2);
    s.pageDisappeared();
    EXPECT_TRUE(b->cleanedUp);
    EXPECT_EQ(s.activePlayer(), nullptr);
}

TEST(MomentStudioTransport, FrameStepTable)
{
    struct Case {
        std::optional<double> playerRate;
        double from;
        bool backward;
        double to;
    };
    // A step is one frame, with low rates raised to 12: a rate of 8 moves by 1/12, not 1/8.
    // Without the fake the step is 1/24. Steps past either end stay at 10 or 0.
    const Case cases[] = {
        {8, 5, false, 5 + 1.0 / 12}, {60, 5, false, 5 + 1.0 / 60}, {std::nullopt, 5, true, 5 - 1.0 / 24},
        {30, 10, false, 10},         {30, 0, true, 0},
    };
    for (const Case& c : cases) {
        MomentStudioState s;
        FakePlayerFactory players;
        // The row without a rate leaves the factory out, so no fake player answers for the frame
        // rate.
        if (c.playerRate) players.install(s);
        s.appendStagedClips({clip("a.mp4", 0, 10)});
        if (c.playerRate) {
            // Set before the load ends, so the rate is right whether it is read at the load or at
            // the step.
            players.last()->rate = *c.playerRate;
            players.last()->finishLoad(10);
            // Set directly so that the step has something to pause.
            players.last()->playing = true;
        }
        s.timelineSeek(c.from);
        s.stepFrame(c.backward);
        EXPECT_NEAR(s.currentTime(), c.to, 1e-9);
        if (c.playerRate) {
            EXPECT_FALSE(players.last()->playing);
            EXPECT_TRUE(players.last()->seeks.back().exact);
            EXPECT_NEAR(players.last()->seeks.back().seconds, c.to, 1e-9);
        }
    }
}

TEST(MomentStudioTransport, MarksKeepTheMinimumGap)
{
    MomentStudioState s;
    FakePlayerFactory players;
    players.install(s);
    s.appendStagedClips({clip("tiny.mp4", 0, 0.04)});
    players.last()->finishLoad(0.04);
    // The playhead sits on the out point, and the gap for this clip is its whole 0.04 s, so the in
    // point can only be 0.04 - 0.04 = 0.
    s.timelineSeek(0.04);
    s.markInAtPlayhead();
    EXPECT_NEAR(s.startTime(), 0, 1e-12);
    EXPECT_NEAR(s.endTime() - s.startTime(), 0.04, 1e-12);

    MomentStudioState t;
    t.appendStagedClips({clip("ten.mp4", 0, 10)});
    t.setTrimFromTimeline(2, 6);
    // Beyond the out point of 6, so the mark cannot be taken as it is and lands on 6 - 0.1 = 5.9.
    t.timelineSeek(8);
    t.markInAtPlayhead();  // after the out point: out − gap
    EXPECT_NEAR(t.startTime(), 5.9, 1e-9);
    // Now ahead of the in point, so the out mark becomes 5.9 + 0.1 = 6.0 and the trimmed length is
    // the gap itself.
    t.timelineSeek(1);
    t.markOutAtPlayhead();  // before the in point: in + gap
    EXPECT_NEAR(t.endTime(), 6.0, 1e-9);
    EXPECT_NEAR(t.stagedClips()[0].endTime, 6.0, 1e-9);
    EXPECT_EQ(t.trimmedDurationText(), "0:00.1");
}

TEST(MomentStudioTransport, ResetVisibilityAndScrubbing)
{
    MomentStudioState s;
    FakePlayerFactory players;
    players.install(s);
    s.appendStagedClips({clip("a.mp4", 0, 10)});
    FakeStudioPlayer* player = players.last();
    player->finishLoad(10);
    EXPECT_FALSE(s.showsResetTrim());
    // Being 0.04 s off at both ends still counts as the full clip, while 0.06 at one end does not,
    // so the tolerance lies between the two.
    s.setTrimFromTimeline(0.04, 9.96);
    EXPECT_FALSE(s.showsResetTrim());
    s.setTrimFromTimeline(0.06, 10);
    EXPECT_TRUE(s.showsResetTrim());
    s.resetActiveTrim();
    EXPECT_FALSE(s.showsResetTrim());
    // The reset is written into the clip, not only into the live trim.
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].endTime, 10);

    player->playing = true;
    // Starting a drag pauses the player, and letting go does not start it again, as checked
    // further down.
    s.timelineScrubStateChanged(true);
    EXPECT_FALSE(player->playing);
    // Seeks during a drag are inexact. The release repeats the last position, 4.5, as an exact
    // seek, so the picture ends up on the chosen spot.
    s.timelineSeek(4.2);
    EXPECT_FALSE(player->seeks.back().exact);
    s.timelineSeek(4.5);
    s.timelineScrubStateChanged(false);
    EXPECT_TRUE(player->seeks.back().exact);
    EXPECT_DOUBLE_EQ(player->seeks.back().seconds, 4.5);
    EXPECT_FALSE(player->playing);
    s.jumpToOut();
    EXPECT_DOUBLE_EQ(s.currentTime(), 10);
    // A new state loops and is not muted, so one toggle each leaves looping off and mute on.
    s.toggleLooping();
    s.toggleMuted();
    EXPECT_FALSE(player->looping);
    EXPECT_TRUE(player->muted);
}

TEST(MomentStudioTrimFields, CommitRules)
{
    MomentStudioState s;
    FakePlayerFactory players;
    players.install(s);
    s.appendStagedClips({clip("a.mp4", 2, 8)});
    FakeStudioPlayer* player = players.last();
    // Longer than the stored range, so 2 to 8 stays and the end still has room up to 20.
    player->finishLoad(20);
    // The same time unchanged: nothing moves.
    s.setStartInputText("0:02.0");
    // Counts seeks instead of comparing times, because a seek to the same spot would leave the
    // time unchanged.
    const size_t seeks = player->seeks.size();
    s.commitStartInput();
    EXPECT_EQ(player->seeks.size(), seeks);
    // 0.02 s away, in another form: committed.
    s.setStartInputText("2.02");
    s.commitStartInput();
    EXPECT_DOUBLE_EQ(s.startTime(), 2.02);
    EXPECT_DOUBLE_EQ(s.currentTime(), 2.02);
    // The field is written anew with one decimal, while the start itself keeps 2.02. The shown
    // text is therefore no exact copy of the value.
    EXPECT_EQ(s.startInputText(), "0:02.0");
    // Invalid: reverted, the message shown, nothing else moves.
    s.setEndInputText("1,5");
    s.commitEndInput();
    // The field goes back to the current end, so refused text does not stay behind.
    EXPECT_EQ(s.endInputText(), "0:08.0");
    EXPECT_EQ(s.trimInputNotice(), MomentStudioMath::invalidEndMessage);
    EXPECT_DOUBLE_EQ(s.endTime(), 8);
    // Clamped: accepted with its notice, written into the clip.
    s.setEndInputText("25");
    s.commitEndInput();
    EXPECT_DOUBLE_EQ(s.endTime(), 20);
    EXPECT_EQ(s.trimInputNotice(), QString("End clamped to clip duration (0:20.0)."));
    EXPECT_DOUBLE_EQ(s.stagedClips()[0].endTime, 20);
}

TEST(MomentStudioTrimFields, FocusChangesCommitOnlyEdits)
{
    MomentStudioState s;
    s.appendStagedClips({clip("a.mp4", 2, 8)});
    // Focused field is left alone while the timeline drags.
    s.setFocusedField(TrimFieldFocus::start);
    // The end field follows the drag because it has no focus; the start field keeps its text while
    // the start itself is already 3.
    s.setTrimFromTimeline(3, 7);
    EXPECT_EQ(s.startInputText(), "0:02.0");
    EXPECT_EQ(s.endInputText(), "0:07.0");
    // Leaving without an edit commits nothing, even though the text is stale.
    s.setFocusedField(std::nullopt);
    EXPECT_DOUBLE_EQ(s.startTime(), 3);
    EXPECT_EQ(s.startInputText(), "0:02.0");
    // Start to End with an edited start: the End text is recorded, the notice cleared, the start committed.
    s.setFocusedField(TrimFieldFocus::start);
    s.setStartInputText("4");
    // One focus change does two jobs: it commits the field being left and starts watching the
    // field being entered.
    s.setFocusedField(TrimFieldFocus::end);
    EXPECT_DOUBLE_EQ(s.startTime(), 4);
    EXPECT_EQ(s.startInputText(), "0:04.0");
    // A text equal to the formatted time commits nothing on leaving.
    s.setEndInputText("0:07.0");
    s.setFocusedField(std::nullopt);
    EXPECT_DOUBLE_EQ(s.endTime(), 7);
    // An invalid edit shows its notice; gaining focus clears it.
    s.setFocusedField(TrimFieldFocus::end);
    s.setEndInputText("abc");
    // The old notice has to be cleared before the commit runs; in the other order the message just
    // set would vanish with the same focus change.
    s.setFocusedField(TrimFieldFocus::caption);
    EXPECT_EQ(s.trimInputNotice(), MomentStudioMath::invalidEndMessage);
    s.setFocusedField(TrimFieldFocus::start);
    EXPECT_EQ(s.trimInputNotice(), std::nullopt);
}

TEST(MomentStudioTrimFields, SnapSubtitle)
{
    MomentStudioState s;
    EXPECT_TRUE(s.snapSubtitle().startsWith("Gentle snap at quiet gaps"));
    s.setSpeechBoundaries({1.0});
    // One marker takes the singular wording, and an empty list shows the general hint instead.
    EXPECT_EQ(s.snapSubtitle(), "1 quiet-gap marker detected");
    // All the markers have the same time, so the text depends on their number alone.
    s.setSpeechBoundaries(std::vector<double>(24, 1.0));
    EXPECT_EQ(s.snapSubtitle(), "24 quiet-gap markers detected");
}

TEST(MomentStudioState, NotifiesOnlyOnChangeAndStartsFromInitialValues)
{
    MomentStudioState s;
    EXPECT_EQ(s.exportQuality(), ExportQuality::highQuality);
    EXPECT_EQ(s.batchMode(), BatchAssemblyMode::individual);
    EXPECT_EQ(s.sequenceName(), "Highlight Reel");
    EXPECT_TRUE(s.showInspector());
    EXPECT_TRUE(s.isLooping());
    EXPECT_TRUE(s.snapToSpeech());
    EXPECT_FALSE(s.exportDestination().isEmpty());
    // The raw values are text, and reading one back must give the mode again.
    EXPECT_EQ(BatchAssemblyModes::rawValue(BatchAssemblyMode::stitchedReel), "Highlight Reel");
    EXPECT_EQ(BatchAssemblyModes::fromRawValue("Individual"), BatchAssemblyMode::individual);
    // Attached after the reads above, so it counts only what the two calls below emit.
    QSignalSpy spy(&s, &MomentStudioState::changed);
    s.setAspectCrop(AspectCropMode::vertical9x16);
    // The value is already set, so this call must stay silent; a count of 2 would mean listeners
    // are told about changes that did not happen.
    s.setAspectCrop(AspectCropMode::vertical9x16);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(s.isExportBusy());
}
