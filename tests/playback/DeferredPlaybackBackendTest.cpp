// The shared inline player's engine waits for the first file: nothing is made
// (so the media module stays unloaded) until a load, one engine is made then
// and kept, and what it reports, its pictures and failures included, comes
// out of the stand-in as the engine's own.
#include "playback/DeferredPlaybackBackend.h"
#include "playback/FramedPlaybackBackend.h"
#include "playback/PlayerView.h"
#include "playback/PreviewPlayback.h"

#include <gtest/gtest.h>

TEST(DeferredPlaybackBackend, MakesItsEngineAtTheFirstFileAndPassesOnWhatItReports)
{
    int made = 0;
    FramedPlaybackBackend* engine = nullptr;
    auto deferred = std::make_unique<DeferredPlaybackBackend>([&] {
        ++made;
        auto framed = std::make_unique<FramedPlaybackBackend>();
        engine = framed.get();
        return std::unique_ptr<PlaybackBackend>(std::move(framed));
    });
    DeferredPlaybackBackend* stand = deferred.get();
    PreviewPlayback playback(std::move(deferred));
    PlayerView surface;
    surface.setPlayer(stand);
    stand->pause();
    stand->setMuted(true);
    bool sought = false;
    stand->seek(3, [&] { sought = true; });
    EXPECT_TRUE(sought) << "a seek with nothing loaded completes at once";
    EXPECT_EQ(made, 0) << "nothing made before a file";
    EXPECT_FALSE(stand->isLoaded());
    EXPECT_EQ(stand->videoFeed(), nullptr);
    EXPECT_EQ(surface.player(), nullptr);

    QList<bool> running;
    QStringList failures;
    QObject::connect(stand, &PlaybackBackend::runningChanged, [&](bool value) { running << value; });
    QObject::connect(stand, &PlaybackBackend::failed, [&](const QString& message) { failures << message; });
    stand->load(QStringLiteral("/videos/heron.mp4"), true);
    stand->load(QStringLiteral("/videos/egret.mp4"), false);
    ASSERT_EQ(made, 1) << "one engine, kept";
    EXPECT_EQ(engine->loaded, QStringLiteral("/videos/egret.mp4"));
    EXPECT_TRUE(stand->isLoaded());
    stand->play();
    EXPECT_EQ(running, QList<bool>{true});
    EXPECT_TRUE(stand->isRunning());
    engine->changeRate(0);
    EXPECT_EQ(running, (QList<bool>{true, false}));

    surface.setPlayer(stand);
    EXPECT_EQ(surface.player(), stand);
    EXPECT_TRUE(engine->outputTaken()) << "the surface watches the engine's pictures";
    EXPECT_EQ(stand->videoFeed(), engine->videoFeed());

    engine->fail(QStringLiteral("no decoder"));
    EXPECT_EQ(failures, QStringList{QStringLiteral("no decoder")});
    EXPECT_EQ(stand->error().value_or(QString()), QStringLiteral("no decoder"));
}
