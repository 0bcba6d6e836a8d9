// The application's one inline media player: plays one audio or video result
// at a time from its matched moment, for whichever surface asked (the
// browsing window, the search panel, the floating reference panel), and
// keeps itself exclusive with the other players through the
// "pauseFloatingPlayer" and "stopAllMediaPlayback" notifications. Every
// surface drives the same shared instance and follows its state through the
// signals. A stop that names another surface than the one holding the player
// leaves it playing; a stop without a surface always stops.
//
// The media engine is a PlaybackBackend (Qt Multimedia in the application, a
// fake in tests). Failures (a vanished file, a missing decoder, a file that
// never opens) end playing with `playbackError` set and a toast; the loaded
// row stays until the next play or stop. GUI thread only.
#pragma once

#include "components/ResultRow.h"
#include "Platform/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class PlaybackBackend;

// Which surface holds the inline player.
enum class PlaybackOwner { studio, panel, floating };

class PreviewPlayback : public QObject {
    Q_OBJECT
public:
    // The one instance, over Qt Multimedia, made on first use.
    static PreviewPlayback& shared();
    // The one instance if something has made it already, else null (a
    // caller that only stops playback need not start a player).
    static PreviewPlayback* sharedIfMade();
    // Stops whatever plays and makes `backend` the engine (tests use a fake).
    void setBackend(std::unique_ptr<PlaybackBackend> backend);
    PlaybackBackend* backend() const { return m_backend.get(); }

    explicit PreviewPlayback(std::unique_ptr<PlaybackBackend> backend, QObject* parent = nullptr);
    ~PreviewPlayback() override;

    void play(const ResultRow& row, PlaybackOwner owner);
    // Plays the row from `seconds` instead of its moment: one seek, so a
    // click on a scrubber of a row not yet loaded never races the start.
    void playFrom(const ResultRow& row, PlaybackOwner owner, double seconds);
    void stop(std::optional<PlaybackOwner> owner = std::nullopt);
    void pause();
    void resume(std::optional<PlaybackOwner> owner = std::nullopt);
    void toggle(const ResultRow& row, PlaybackOwner owner);
    void togglePlayPause();
    void seek(double seconds);
    void toggleMute();
    bool isCurrent(const ResultRow& row) const;

    std::optional<PlaybackOwner> owner() const { return m_owner; }
    const std::optional<ResultRow>& currentRow() const { return m_currentRow; }
    const std::optional<QString>& playingKey() const { return m_playingKey; }
    bool isPlaying() const { return m_isPlaying; }
    double time() const { return m_time; }
    double duration() const { return m_duration; }
    const std::optional<QString>& playbackError() const { return m_playbackError; }
    bool muted() const { return m_muted; }
    // Whether a file is loaded in the engine (none after a missing file).
    bool hasPlayer() const { return m_hasPlayer; }

    void setMuted(bool muted);

Q_SIGNALS:
    void ownerChanged();
    // The loaded row changed (another result, another moment, or none).
    void currentRowChanged();
    // The loaded moment's key changed (also set for a missing file).
    void playingKeyChanged();
    void isPlayingChanged(bool playing);
    void timeChanged(double seconds);
    void durationChanged(double seconds);
    void playbackErrorChanged();
    void mutedChanged(bool muted);

private:
    void connectBackend();
    void setOwner(std::optional<PlaybackOwner> owner);
    void setCurrentRow(std::optional<ResultRow> row);
    void setPlayingKey(std::optional<QString> key);
    void setIsPlaying(bool playing);
    void setTime(double seconds);
    void setDuration(double seconds);
    void setPlaybackError(std::optional<QString> message);
    void fail(const QString& message, bool toast);
    static void postExclusive();

    std::unique_ptr<PlaybackBackend> m_backend;
    std::optional<PlaybackOwner> m_owner;
    std::optional<ResultRow> m_currentRow;
    std::optional<QString> m_playingKey;
    bool m_isPlaying = false;
    double m_time = 0;
    double m_duration = 0;
    std::optional<QString> m_playbackError;
    bool m_muted = false;
    bool m_hasPlayer = false;
    // Counts loads, so callbacks of an unloaded file never touch the next.
    quint64 m_generation = 0;
    bool m_failureShown = false;
    // The row carried no length, so the engine's is taken.
    bool m_wantsDuration = false;
    ObserverToken m_prefObserver;
    std::optional<double> m_startOverride;  // set only during playFrom
};
