// The player behind the floating panel's video and sound views: one media
// engine for the pinned file, started at the right moment (taking over the
// inline player's time and mute state when the same result was playing
// there, and pausing it), with the play state, time, length, mute state and
// speed the views show. It stays exclusive with the other players: starting
// or resuming pauses the inline player and posts "stopAllMediaPlayback";
// another player posting "pauseFloatingPlayer" pauses it. Once a video's
// upright shape is known it tells the panel controller.
//
// Every published value signals only when it really changes. The views set
// it up when shown and tear it down when they go; teardown is harmless in
// any state. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "Platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <memory>
#include <optional>

class FloatingReferenceController;
class PlaybackBackend;

class FloatingPlayerModel : public QObject {
    Q_OBJECT
public:
    explicit FloatingPlayerModel(FloatingReferenceController& controller, QObject* parent = nullptr);
    ~FloatingPlayerModel() override;

    // Tears down any earlier player and plays the row's file.
    void setup(const ResultRow& row);
    void teardown();
    void togglePlayPause();
    // Exactly to `seconds`, within 0 and the length once known.
    void seek(double seconds);
    // 1, 1.25, 1.5, 2 and back to 1 (any other value gives 1).
    void cycleSpeed();
    // The views' mute toggle: flips `isMuted` and tells the engine.
    void toggleMute();
    // The views' pause when the privacy shield comes on.
    void pauseForShield();

    static const QList<double>& speeds();
    static double nextSpeed(double current);

    bool isPlaying() const { return m_isPlaying; }
    double time() const { return m_time; }
    double duration() const { return m_duration; }
    bool isMuted() const { return m_isMuted; }
    double playbackRate() const { return m_rate; }
    // The engine of the pinned file; null before setup and after teardown.
    PlaybackBackend* player() const { return m_player.get(); }
    const std::optional<ResultRow>& row() const { return m_row; }

Q_SIGNALS:
    void isPlayingChanged(bool playing);
    void timeChanged(double seconds);
    void durationChanged(double seconds);
    void isMutedChanged(bool muted);
    void playbackRateChanged(double rate);
    // The engine appeared or went.
    void playerChanged();

private:
    void setIsPlaying(bool value);
    void setTime(double value);
    void setDuration(double value);
    void setIsMuted(bool value);
    void setRate(double value);
    void startShapeTask(const ResultRow& row);

    FloatingReferenceController& m_controller;
    std::unique_ptr<PlaybackBackend> m_player;
    std::optional<ResultRow> m_row;
    bool m_isPlaying = false;
    double m_time = 0;
    double m_duration = 0;
    bool m_isMuted = false;
    double m_rate = 1;
    // Counts set-ups, so a late shape or length of an earlier file is dropped.
    quint64 m_generation = 0;
    ObserverToken m_pauseObserver;
};
