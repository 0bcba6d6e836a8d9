// The preview player of a clip being trimmed: one media file, played inside
// a range [start, end] that its owner passes in, looping back to the start
// or stopping at the end, with exact seeks and mute. It reads the file's
// length, displayed picture size and frame rate off the GUI thread, then
// opens the file in a PlaybackBackend (Qt Multimedia in the application; a
// test may install a fake through setBackendFactory) paused at the start.
// Loading it pauses the inline result player and posts
// "pauseFloatingPlayer" then "stopAllMediaPlayback"; playing posts nothing.
//
// How a page embeds it (the Cut Clip sheet does exactly this):
//   auto* player = new ClipPreviewPlayer(path, this);
//   auto* view = new ExportPlayerView(this);           // media/ExportPlayerView.h
//   connect(player, &ClipPreviewPlayer::changed, view, [=] { view->setPlayer(player->backend()); });
//   connect(player, &ClipPreviewPlayer::currentTimeChanged, this,
//           [=] { player->checkBoundary(rangeStart, rangeEnd); });   // on every playhead move
//   connect(player, &ClipPreviewPlayer::setupFinished, this, [=] { /* read totalDuration(), loadError() */ });
//   player->setup(rangeStart, rangeEnd);                // once
//   ... play(start, end) / pause() / seek(t, true) / toggleMute() / setLooping(b) from the page's controls ...
//   player->cleanup();                                  // before the page drops it (the destructor does too)
// `changed` follows every state field; `currentTimeChanged` only the playhead.
// GUI thread.
#pragma once

#include "extract/libraries/MediaStreamProbe.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PlaybackBackend;
class QTimer;

class ClipPreviewPlayer : public QObject {
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<PlaybackBackend>()>;
    using Prober = std::function<std::optional<MediaStreamFacts>(const QString& path)>;

    // Opens nothing.
    explicit ClipPreviewPlayer(QString sourcePath, QObject* parent = nullptr);
    ~ClipPreviewPlayer() override;

    // What every player made from now on opens its file with (null: Qt
    // Multimedia) and reads its facts with (null: MediaStreamProbe). Tests.
    static void setBackendFactory(BackendFactory factory);
    static void setProber(Prober prober);

    // Loads the file and opens it paused at `start`; `setupFinished` follows
    // once it is ready or failed (a run abandoned by cleanup() or a newer
    // setup reports nothing). `end` is not used.
    void setup(double start, double end);
    // Plays, first jumping exactly to `start` when the playhead is at or past
    // end − 0.05 or before start − 0.1.
    void play(double start, double end);
    void pause();
    // Exact seeks land on the time; others within 0.05 s. Nothing without a player.
    void seek(double seconds, bool exact);
    // While playing with the playhead at or past `end`: loop back to `start`,
    // or pause and seek exactly to `end` when not looping.
    void checkBoundary(double start, double end);
    // Jumps exactly to `seconds` and plays on once the engine took it (while
    // still playing and looping).
    void loop(double seconds);
    void toggleMute();
    void setMuted(bool muted);
    void setLooping(bool looping);
    // Abandons a running setup, stops, drops the player and the loaded facts
    // (frame rate, mute and looping stay).
    void cleanup();

    const QString& sourcePath() const { return m_source; }
    bool hasPlayer() const { return m_backend != nullptr; }
    // The engine, for a video surface too (null before setup; a surface shows
    // nothing of an engine without pictures, a fake one).
    PlaybackBackend* backend() const { return m_backend.get(); }
    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double totalDuration() const { return m_totalDuration; }
    bool isReady() const { return m_isReady; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    QSizeF videoDisplaySize() const { return m_displaySize; }
    bool isAudioOnly() const { return m_isAudioOnly; }
    double frameRate() const { return m_frameRate; }
    bool isMuted() const { return m_isMuted; }
    bool isLooping() const { return m_isLooping; }

    // The playhead poll while playing (tests call it to stand in for the 50 ms timer).
    void pollPosition();
    static constexpr int tickMilliseconds = 50;

Q_SIGNALS:
    void changed();
    void currentTimeChanged(double seconds);
    void setupFinished();

private:
    void factsArrived(quint64 token, double start, std::optional<MediaStreamFacts> facts);
    void fail(const QString& message);
    void setCurrentTime(double seconds);
    void dropBackend();

    QString m_source;
    std::unique_ptr<PlaybackBackend> m_backend;
    QTimer* m_ticker;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_totalDuration = 0;
    bool m_isReady = false;
    std::optional<QString> m_loadError;
    QSizeF m_displaySize{0, 0};
    bool m_isAudioOnly = false;
    double m_frameRate = 24;
    bool m_isMuted = false;
    bool m_isLooping = true;
    quint64 m_setupGeneration = 0;
    // Counts engines, so a seek completion of a dropped one does nothing.
    quint64 m_backendGeneration = 0;
};
