// The inline download preview's own player for one movie or sound: made on
// the first play and dropped when playback stops, so the next play starts
// from the beginning. Before it starts or resumes it stops the application's
// inline result player and posts "pauseFloatingPlayer", then
// "stopAllMediaPlayback"; it stops on either notice from anyone else, when
// its file changes and when its view goes. Its own notices carry its sender
// token, so a resumed sound is not stopped by the notice it just posted.
// Movies start muted when the video-preview mute preference is on; sounds
// never do. The time is read every 0.15 s while a player exists; at the end
// of the item playing stops and the player stays at the end.
//
// GUI thread only. The engine is a PlaybackBackend (Qt Multimedia in the
// application, a fake in tests).
#pragma once

#include "Platform/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class PlaybackBackend;
class QTimer;

class InlinePreviewPlayback : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::function<std::unique_ptr<PlaybackBackend>()> makePlayer;
        // Stops the application's inline result player, whoever holds it.
        std::function<void()> stopInlinePlayer;
        // Whether movies start muted.
        std::function<bool()> muteVideos;
        std::function<bool(const QString& path)> fileExists;
        // Null: the default centre.
        NotificationCenter* center = nullptr;
        static Services standard();
    };

    // Payload key of the token a player puts on its exclusivity notices.
    static const QString senderKey;
    // How often the time is read while a player exists.
    static constexpr int timeIntervalMs = 150;

    explicit InlinePreviewPlayback(Services services, QObject* parent = nullptr);
    ~InlinePreviewPlayback() override;

    // The file played; a change stops playback.
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    // The sound's length as its view knows it (0: unknown).
    void setDuration(double seconds);
    double duration() const { return m_duration; }

    void startVideoPlayback();
    void toggleAudioPlayback();
    void stopMediaPlayback();
    // The sound's slider: only while a player exists; negative values are 0.
    void seek(double seconds);

    bool hasPlayer() const { return m_player != nullptr; }
    PlaybackBackend* player() const { return m_player.get(); }
    // The engine's media player, for the movie surface (null without one).
    bool isPlaying() const { return m_isPlaying; }
    double time() const { return m_time; }
    const QString& senderToken() const { return m_token; }

Q_SIGNALS:
    void changed();

private:
    void silenceOthers();
    void attachObservers(PlaybackBackend& player);
    void setPlaying(bool playing);
    void setTime(double seconds);

    Services m_services;
    NotificationCenter& m_center;
    QString m_token;
    QString m_path;
    double m_duration = 0;
    std::unique_ptr<PlaybackBackend> m_player;
    QTimer* m_timer;
    bool m_isPlaying = false;
    double m_time = 0;
    ObserverToken m_pauseObserver;
    ObserverToken m_stopObserver;
};
