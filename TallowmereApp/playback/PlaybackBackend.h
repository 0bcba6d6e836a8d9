// What the inline player needs of a media engine: load one file, play,
// pause, seek with a completion, mute, and report position, running state,
// mute, duration, the end of the item and failures. The application uses
// QtPlaybackBackend (Qt Multimedia); tests drive a fake. One file is loaded
// at a time; unload() forgets it and no signal of the old file follows.
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMediaPlayer;

class PlaybackBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlaybackBackend() override = default;

    // Opens `path` (an absolute file path) paused at 0, muted or not.
    virtual void load(const QString& path, bool muted) = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Moves to `seconds` exactly; `done` runs once the engine took the
    // position, or at once when it cannot (the file failed to open).
    virtual void seek(double seconds, std::function<void()> done) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual double position() const = 0;
    // The loaded item's failure, if it has one.
    virtual std::optional<QString> error() const = 0;
    // Plays at `rate` times normal speed (and starts playing).
    virtual void playAtRate(double rate) { (void)rate; play(); }
    // The engine's player, for video surfaces; null for engines without one.
    virtual QMediaPlayer* mediaPlayer() const { return nullptr; }

Q_SIGNALS:
    // Every 0.1 s while a file is loaded.
    void tick(double seconds);
    // Whether the engine is actually running (rate above zero).
    void runningChanged(bool running);
    void mutedChanged(bool muted);
    // The length once the engine found it.
    void durationFound(double seconds);
    void reachedEnd();
    void failed(const QString& message);
};
