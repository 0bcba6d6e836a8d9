// The preview player's test rig: a fake engine in place of Qt Multimedia
// and a prober that answers with given media facts, installed for every
// player made while the rig lives, and an empty file to stand for the media.
#pragma once

#include "MediaTestFixtures.h"

#include "media/ClipPreviewPlayer.h"
#include "playback/FakePlaybackBackend.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ExportFixtures {

inline MediaStreamFacts videoFacts(double seconds, int width = 320, int height = 240, int turns = 0,
                            std::optional<double> rate = 25) {
    MediaStreamFacts facts;
    facts.durationSeconds = seconds;
    MediaStreamFacts::Video video;
    video.width = width;
    video.height = height;
    video.quarterTurns = turns;
    video.frameRate = rate;
    facts.video = video;
    facts.audio = MediaStreamFacts::Audio{};
    return facts;
}

// Installs a fake engine and a prober that answers with `facts`; the last
// engine made is kept for the test to drive.
struct PreviewRig {
    explicit PreviewRig(std::optional<MediaStreamFacts> facts) : facts(std::move(facts)) {
        ClipPreviewPlayer::setBackendFactory([this] {
            auto engine = std::make_unique<FakePlaybackBackend>();
            last = engine.get();
            ++made;
            return engine;
        });
        ClipPreviewPlayer::setProber([this](const QString&) { return this->facts; });
        path = folder.file("clip.mp4");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ~PreviewRig() {
        ClipPreviewPlayer::setBackendFactory({});
        ClipPreviewPlayer::setProber({});
    }
    // Sets up `player` and waits for the outcome.
    bool setUp(ClipPreviewPlayer& player, double start, double end) {
        int finished = 0;
        const auto connection = QObject::connect(&player, &ClipPreviewPlayer::setupFinished, [&] { ++finished; });
        player.setup(start, end);
        const bool done = waitUntil([&] { return finished > 0; }, 60);
        QObject::disconnect(connection);
        return done;
    }
    TempFolder folder;
    QString path;
    std::optional<MediaStreamFacts> facts;
    FakePlaybackBackend* last = nullptr;
    int made = 0;
};

} // namespace ExportFixtures
