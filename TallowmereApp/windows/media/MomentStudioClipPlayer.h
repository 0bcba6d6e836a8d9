// The moment studio's preview player: the application's clip preview player
// behind the face the page's state drives. GUI thread.
#pragma once

#include "media/ClipPreviewPlayer.h"
#include "media/MomentStudioPlayer.h"

#include <QUrl>

// The plain overrides hand straight on to m_player, so looping, mute, playhead and duration live
// there alone and no copy here can fall behind. Only setup and cleanup add something: they look
// after the waiting callback.
class MomentStudioClipPlayer : public MomentStudioPlayer {
    Q_OBJECT
public:
    explicit MomentStudioClipPlayer(const QUrl& fileURL, QObject* parent = nullptr);
    ~MomentStudioClipPlayer() override;

    bool isPlaying() const override { return m_player.isPlaying(); }
    bool isReady() const override { return m_player.isReady(); }
    std::optional<QString> loadError() const override { return m_player.loadError(); }
    double currentTime() const override { return m_player.currentTime(); }
    double totalDuration() const override { return m_player.totalDuration(); }
    QSizeF videoDisplaySize() const override { return m_player.videoDisplaySize(); }
    bool isAudioOnly() const override { return m_player.isAudioOnly(); }
    double frameRate() const override { return m_player.frameRate(); }
    bool isLooping() const override { return m_player.isLooping(); }
    void setLooping(bool on) override { m_player.setLooping(on); }
    bool isMuted() const override { return m_player.isMuted(); }
    void setMuted(bool on) override { m_player.setMuted(on); }
    void setup(double start, std::function<void()> done) override;
    void play(double start, double end) override { m_player.play(start, end); }
    void pause() override { m_player.pause(); }
    void seek(double seconds, bool exact) override { m_player.seek(seconds, exact); }
    void checkBoundary(double start, double end) override { m_player.checkBoundary(start, end); }
    void cleanup() override;
    PlaybackBackend* backend() const override { return m_player.backend(); }

    // The reference points into this object, so it must not be kept after the studio player is
    // destroyed.
    ClipPreviewPlayer& clipPlayer() { return m_player; }

private:
    ClipPreviewPlayer m_player;
    // Callback of the setup now running, empty when none is waited for. A second setup before the
    // first has finished replaces it, and the first callback is then never run.
    std::function<void()> m_done;
};
