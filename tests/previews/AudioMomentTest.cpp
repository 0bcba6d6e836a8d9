// The audio moment card over the shared inline player (with a recording
// engine): its time lines at rest and while loaded, the scrubber's capsules,
// the click fractions and the start that a click on an idle row makes (one
// seek, never overtaken by the start at the moment), and the waveform and
// play button toggling, pausing and resuming.
#include "PreviewsFixture.h"

#include "components/WaveformBarView.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "previews/AudioMoment.h"

#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

ResultRow sound(const QString& path, std::optional<double> loc, std::optional<double> duration)
{
    ResultRow row = previewRow(path, FileKind::audio);
    row.segment = SegmentKind::audio;
    row.loc = loc;
    if (duration) row.info.insert(QStringLiteral("duration"), QString::number(*duration));
    return row;
}

void click(QWidget* widget, double x)
{
    const QPointF at(x, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

struct PlayerRig {
    PlayerRig() : playback(std::make_unique<FakePlaybackBackend>())
    {
        engine = static_cast<FakePlaybackBackend*>(playback.backend());
    }
    // Runs the start that waits for the seek and the next turn of the loop.
    void settle()
    {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    PreviewPlayback playback;
    FakePlaybackBackend* engine;
};

} // namespace

TEST(AudioMoment, TimeLinesAtRestAndWhileLoaded)
{
    using L = AudioMoment::Listening;
    struct Case {
        std::optional<double> loc, locEnd, duration;
        L state;
        std::optional<QString> line;
    };
    const Case cases[] = {
        {12, {}, 185, {}, QStringLiteral("0:12 – 0:42 of 3:05")},
        {12, 20, {}, {}, QStringLiteral("0:12 – 0:20")},
        {3725, {}, {}, {}, QStringLiteral("1:02:05 – 1:02:35")},
        {{}, {}, 185, {}, QStringLiteral("3:05")},
        {{}, {}, {}, {}, std::nullopt},
        {12, {}, 185, L{true, true, 65, 0}, QStringLiteral("1:05 / 3:05 · matched at 0:12")},
        {{}, {}, 185, L{true, false, 65, 0}, QStringLiteral("1:05 / 3:05")},
        // No length of its own: the player's once known, else the time twice.
        {{}, {}, {}, L{true, true, 7, 0}, QStringLiteral("0:07 / 0:07")},
        {{}, {}, {}, L{true, true, 7, 120}, QStringLiteral("0:07 / 2:00")},
    };
    for (const Case& c : cases) {
        ResultRow row = sound(QStringLiteral("/d/a.m4a"), c.loc, c.duration);
        row.locEnd = c.locEnd;
        EXPECT_EQ(AudioMoment::timeLine(row, c.state), c.line) << (c.line ? c.line->toStdString() : "none");
    }
    EXPECT_EQ(AudioMoment::playHelp(sound("/d/a.m4a", 12, 185)), QStringLiteral("Play from 0:12"));
    EXPECT_EQ(AudioMoment::playHelp(sound("/d/a.m4a", {}, 185)), QStringLiteral("Play"));
}

TEST(AudioMoment, BarCapsulesAndClickFractions)
{
    const ResultRow row = sound("/d/a.m4a", 12, 185);
    // While loaded the playhead is the player's time, not the moment.
    const AudioMoment::Bar playing = AudioMoment::bar(row, 185, 185, {true, true, 92.5, 0});
    EXPECT_DOUBLE_EQ(playing.progressWidth, 92.5);
    EXPECT_DOUBLE_EQ(*playing.spanX, 12);
    // Zero-length moments and a playhead at 0 still show 4 points.
    ResultRow empty = row;
    empty.locEnd = 12;
    EXPECT_DOUBLE_EQ(AudioMoment::bar(empty, 185, 185).spanWidth, 4);
    EXPECT_DOUBLE_EQ(AudioMoment::bar(row, 185, 185, {true, false, 0, 0}).progressWidth, 4);
    // Past the end the playhead stops at the end.
    EXPECT_DOUBLE_EQ(AudioMoment::bar(row, 185, 185, {true, false, 400, 0}).progressWidth, 185);

    for (const auto& [x, width, fraction] : {std::tuple{50.0, 200.0, 0.25}, std::tuple{-30.0, 200.0, 0.0},
                                             std::tuple{260.0, 200.0, 1.0}, std::tuple{0.4, 0.5, 0.4}})
        EXPECT_DOUBLE_EQ(AudioMoment::clickFraction(x, width), fraction) << x << " of " << width;
}

TEST(AudioMoment, AClickOnAnIdleRowStartsThereAndOnTheLoadedRowOnlySeeks)
{
    TempFolder folder;
    PlayerRig rig;
    rig.engine->holdSeeks = true;  // seeks complete late, as a real engine's may
    const ResultRow row = sound(folder.write("talk.m4a", "x"), 12, 200);
    AudioMoment card(row, rig.playback);
    card.resize(300, 150);
    card.show();
    QCoreApplication::processEvents();
    QWidget* bar = card.scrubber();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GE(bar->width(), 100);

    click(bar, bar->width() / 4.0);
    EXPECT_TRUE(rig.playback.isCurrent(row));
    EXPECT_EQ(rig.playback.owner(), PlaybackOwner::studio);
    // One seek, to the click: nothing can land on the moment afterwards.
    EXPECT_EQ(rig.engine->seeks, QList<double>{50});
    rig.engine->finishSeek();
    rig.settle();
    EXPECT_TRUE(rig.engine->running);
    EXPECT_DOUBLE_EQ(rig.playback.time(), 50);
    EXPECT_EQ(card.timeText(), QStringLiteral("0:50 / 3:20 · matched at 0:12"));

    // The loaded row: a seek, no new load; beyond the ends it stops there.
    rig.engine->holdSeeks = false;
    const int loads = int(rig.engine->calls.count(QStringLiteral("load")));
    click(bar, -20);
    EXPECT_DOUBLE_EQ(rig.playback.time(), 0);
    click(bar, bar->width() + 20);
    EXPECT_DOUBLE_EQ(rig.playback.time(), 200);
    EXPECT_EQ(rig.engine->calls.count(QStringLiteral("load")), loads);
    EXPECT_TRUE(rig.playback.isPlaying());
}

TEST(AudioMoment, TheWaveformAndButtonToggleAndFollowThePlayer)
{
    TempFolder folder;
    PlayerRig rig;
    const ResultRow row = sound(folder.write("talk.m4a", "x"), 12, 185);
    const ResultRow other = sound(folder.write("other.m4a", "y"), 3, 60);
    AudioMoment card(row, rig.playback);
    card.resize(300, 150);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(card.playButton()->toolTip(), QStringLiteral("Play from 0:12"));
    EXPECT_EQ(card.timeText(), QStringLiteral("0:12 – 0:42 of 3:05"));
    EXPECT_FALSE(card.waveform()->isAnimating());

    auto tapWave = [&] {
        QWidget* wave = card.waveform();
        click(wave, wave->width() / 2.0);
        rig.settle();
    };
    tapWave();  // idle: loads from the moment
    EXPECT_TRUE(rig.playback.isPlaying());
    EXPECT_EQ(rig.engine->seeks.last(), 12);
    EXPECT_TRUE(card.waveform()->isAnimating());

    rig.engine->advance(30);
    EXPECT_EQ(card.timeText(), QStringLiteral("0:30 / 3:05 · matched at 0:12"));
    tapWave();  // playing: pauses
    EXPECT_FALSE(rig.playback.isPlaying());
    EXPECT_FALSE(card.waveform()->isAnimating());
    card.playButton()->click();  // paused: resumes where it was, no reload
    rig.settle();
    EXPECT_TRUE(rig.playback.isPlaying());
    EXPECT_DOUBLE_EQ(rig.playback.time(), 30);
    EXPECT_EQ(rig.engine->calls.count(QStringLiteral("load")), 1);

    // Another result takes the player: the card is at rest again.
    rig.playback.play(other, PlaybackOwner::panel);
    rig.settle();
    EXPECT_FALSE(card.waveform()->isAnimating());
    EXPECT_EQ(card.timeText(), QStringLiteral("0:12 – 0:42 of 3:05"));
    tapWave();  // and a tap loads this card's row from its moment again
    EXPECT_TRUE(rig.playback.isCurrent(row));
    EXPECT_EQ(rig.engine->seeks.last(), 12);
    EXPECT_EQ(rig.playback.owner(), PlaybackOwner::studio);
}

TEST(AudioMoment, AMissingFileShowsNoMessageAndTriesAgain)
{
    TempFolder folder;
    PlayerRig rig;
    const ResultRow row = sound(folder.file("gone.m4a"), 12, {});
    AudioMoment card(row, rig.playback);
    card.resize(300, 150);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(card.scrubber()->isVisible());  // no length known
    EXPECT_EQ(card.timeText(), QStringLiteral("0:12 – 0:42"));
    card.playButton()->click();
    EXPECT_TRUE(rig.playback.isCurrent(row));
    EXPECT_FALSE(rig.playback.hasPlayer());
    EXPECT_EQ(card.timeText(), QStringLiteral("0:00 / 0:00 · matched at 0:12"));
    card.playButton()->click();  // tries again
    EXPECT_EQ(rig.playback.playbackError(), QStringLiteral("File not found"));
    EXPECT_TRUE(rig.engine->calls.isEmpty());
}
