// A media engine made on the first file it is given, and the one it makes
// from then on: what it is told goes to that engine and what the engine
// reports comes out of it. The shared inline player (PreviewPlayback::shared)
// exists from the first window on, so its engine waits for the first
// playback, and with it the media module (MediaModule.h). GUI thread only.
#pragma once

#include "playback/PlaybackBackend.h"

#include <memory>

class DeferredPlaybackBackend : public PlaybackBackend {
    Q_OBJECT
public:
    using Make = std::function<std::unique_ptr<PlaybackBackend>()>;
    explicit DeferredPlaybackBackend(Make make, QObject* parent = nullptr);
    ~DeferredPlaybackBackend() override;

    // The engine made (null before the first load).
    PlaybackBackend* engine() const { return m_engine.get(); }

    void load(const QString& path, bool muted) override;
    void unload() override;
    bool isLoaded() const override;
    void play() override;
    void pause() override;
    void seek(double seconds, std::function<void()> done) override;
    void setMuted(bool muted) override;
    double position() const override;
    std::optional<QString> error() const override;
    void playAtRate(double rate) override;
    VideoFrameFeed* videoFeed() const override;
    bool isPlaying() const override;
    double duration() const override;
    bool isMuted() const override;

private:
    Make m_make;
    std::unique_ptr<PlaybackBackend> m_engine;
};
