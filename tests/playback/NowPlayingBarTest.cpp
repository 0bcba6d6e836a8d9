// The now-playing bar over a player with a fake engine: its time texts, the
// scrubber's single seek on release, the buttons, and nothing to click while
// nothing is loaded.
#include "FakePlaybackBackend.h"
#include "FloatingRig.h"
#include "playback/NowPlayingBar.h"
#include "playback/PreviewPlayback.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void mouse(QWidget* widget, QEvent::Type type, const QPointF& at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, const QRectF& rect)
{
    mouse(widget, QEvent::MouseButtonPress, rect.center());
    mouse(widget, QEvent::MouseButtonRelease, rect.center());
}

struct BarRig {
    BarRig()
    {
        auto fake = std::make_unique<FakePlaybackBackend>();
        engine = fake.get();
        playback = std::make_unique<PreviewPlayback>(std::move(fake));
        bar = std::make_unique<NowPlayingBar>(*playback);
        bar->resize(780, 48);
        row.url = row.id = folder.write(QStringLiteral("lecture.m4a"), "x");
        row.name = QStringLiteral("lecture.m4a");
        row.kind = FileKind::audio;
        row.segment = SegmentKind::audio;
        row.loc = 30;
    }
    TempFolder folder;
    FakePlaybackBackend* engine = nullptr;
    std::unique_ptr<PreviewPlayback> playback;
    std::unique_ptr<NowPlayingBar> bar;
    ResultRow row;
};

} // namespace

TEST(NowPlayingBar, TimeTexts)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    EXPECT_EQ(r.bar->totalText(), QStringLiteral("--:--"));
    r.engine->durationFound(3725);
    r.engine->advance(75);
    EXPECT_EQ(r.bar->elapsedText(), QStringLiteral("1:15"));
    EXPECT_EQ(r.bar->totalText(), QStringLiteral("1:02:05"));
}

TEST(NowPlayingBar, DraggingMovesTheDrawingAndSeeksOnceOnRelease)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    r.engine->durationFound(200);
    r.engine->seeks.clear();
    const QRectF track = r.bar->rectOf(NowPlayingBar::Part::track);
    ASSERT_GT(track.width(), 100);

    mouse(r.bar.get(), QEvent::MouseButtonPress, track.center());
    mouse(r.bar.get(), QEvent::MouseMove, QPointF(track.right() + 40, track.center().y()));
    EXPECT_TRUE(r.bar->isDraggingScrubber());
    EXPECT_EQ(r.bar->elapsedText(), QStringLiteral("3:20"));
    EXPECT_TRUE(r.engine->seeks.isEmpty()) << "no seek while the pointer moves";
    mouse(r.bar.get(), QEvent::MouseButtonRelease, QPointF(track.right() + 40, track.center().y()));
    EXPECT_FALSE(r.bar->isDraggingScrubber());
    EXPECT_EQ(r.engine->seeks, QList<double>{200});
    EXPECT_EQ(r.playback->time(), 200);
}

TEST(NowPlayingBar, ButtonsSteerTheSharedPlayer)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    r.engine->durationFound(100);
    QCoreApplication::processEvents();

    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::skipForward));
    EXPECT_EQ(r.playback->time(), 35);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::skipBack));
    EXPECT_EQ(r.playback->time(), 30);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_FALSE(r.playback->isPlaying());
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_TRUE(r.playback->isPlaying());
    EXPECT_EQ(r.playback->owner(), PlaybackOwner::panel) << "the bar resumes without taking the player over";
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::mute));
    EXPECT_TRUE(r.playback->muted());

    QList<QVariant> revealed;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview,
        [&](const QString&, const NotificationCenter::Payload& payload) { revealed << payload.value(CoreNotifications::objectKey); });
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::card));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed.front().value<ResultRow>().url, r.row.url);

    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::stop));
    EXPECT_FALSE(r.playback->currentRow());
}

TEST(NowPlayingBar, WithoutAPlayerPlayDoesNothing)
{
    BarRig r;
    ResultRow gone = r.row;
    gone.url = r.folder.file(QStringLiteral("gone.m4a"));
    r.playback->play(gone, PlaybackOwner::panel);
    ASSERT_FALSE(r.playback->hasPlayer());
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_FALSE(r.playback->isPlaying());
    EXPECT_FALSE(r.engine->isLoaded());
}

TEST(NowPlayingBar, PopOutPinsTheRowAndEndsInlinePlayback)
{
    BarRig r;
    FloatingRig floating;
    r.bar->setFloatingReference(floating.controller.get());
    r.playback->play(r.row, PlaybackOwner::panel);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::popOut));
    ASSERT_TRUE(floating.controller->activeRow());
    EXPECT_EQ(floating.controller->activeRow()->url, r.row.url);
    EXPECT_FALSE(r.playback->currentRow()) << "inline playback stops";

    // A refused row still ends inline playback.
    floating.controller->close();
    floating.finish();
    floating.shield.setCloakedFolderPaths({r.folder.path()});
    floating.shield.setIsActive(true);
    r.playback->play(r.row, PlaybackOwner::panel);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::popOut));
    EXPECT_FALSE(floating.controller->activeRow());
    EXPECT_FALSE(r.playback->currentRow());
}
