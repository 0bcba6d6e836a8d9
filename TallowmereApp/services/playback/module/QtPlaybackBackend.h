// The inline player's media engine over Qt Multimedia (GStreamer on Linux):
// one QMediaPlayer with its audio output per loaded file. A seek asked for
// while the file is still opening waits until it is open; a file that does
// not open within the load limit is reported as failed, so nothing waits for
// ever on a broken decoder. The file opens from the event loop, after the
// player unloaded before it is deleted: GStreamer can deadlock when a
// pipeline starts while another one is being torn down. Lives in the media
// module: programs make it through MediaModule::makeBackend. GUI thread only.
#pragma once

#include "playback/PlaybackBackend.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QUrl;

class QtPlaybackBackend : public PlaybackBackend {
    Q_OBJECT
public:
    explicit QtPlaybackBackend(QObject* parent = nullptr);
    ~QtPlaybackBackend() override;

    void load(const QString& path, bool muted) override;
    void unload() override;
    bool isLoaded() const override { return m_player != nullptr; }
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

    // The loaded file's player, for video surfaces; null when none is loaded.
    QMediaPlayer* player() const { return m_player; }
    // How long a file may take to open before it counts as failed.
    void setLoadLimit(int milliseconds) { m_loadLimitMs = milliseconds; }

private:
    bool isOpen() const;
    void opened();
    void fail(const QString& message);
    void openSource(QMediaPlayer* player, const QUrl& source);

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QTimer* m_ticker;
    QTimer* m_loadLimit;
    int m_loadLimitMs = 15000;
    std::optional<QString> m_error;
    std::optional<std::pair<double, std::function<void()>>> m_pendingSeek;
    std::optional<qint64> m_startPosition;  // given before the file could seek
    bool m_sourceSet = false;                // the file was handed to the player
    std::optional<bool> m_playOnSource;      // play (true) or pause asked for before that
    std::optional<double> m_rateOnSource;
};
