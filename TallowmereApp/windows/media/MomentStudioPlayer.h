// What the moment studio needs of the preview player of its active clip:
// load one file and seek to the clip's start, play inside a range, seek,
// pause, loop, mute, and the facts of the loaded media. The page's state
// drives it through this face, so that its rules are tested with a fake;
// the application's player stands behind it. GUI thread.
#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class PlaybackBackend;

class MomentStudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MomentStudioPlayer() override = default;

    virtual bool isPlaying() const = 0;
    virtual bool isReady() const = 0;
    virtual std::optional<QString> loadError() const = 0;
    virtual double currentTime() const = 0;
    virtual double totalDuration() const = 0;
    // The upright picture size; empty for sound-only media.
    virtual QSizeF videoDisplaySize() const = 0;
    virtual bool isAudioOnly() const = 0;
    // 24 until the video track reports a rate.
    virtual double frameRate() const = 0;
    virtual bool isLooping() const = 0;
    virtual void setLooping(bool on) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool on) = 0;

    // Pauses every other player, loads the file and seeks to `start`; `done`
    // runs once on this thread when the load has ended (ready or with an
    // error), never after cleanup().
    virtual void setup(double start, std::function<void()> done) = 0;
    virtual void play(double start, double end) = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds, bool exact) = 0;
    // While playing at or past `end`: back to `start` when looping, else pause at `end`.
    virtual void checkBoundary(double start, double end) = 0;
    // Stops, drops the media and resets the facts; a running setup ends silently.
    virtual void cleanup() = 0;

    // The engine whose pictures a video surface draws (null without one).
    virtual PlaybackBackend* backend() const { return nullptr; }

Q_SIGNALS:
    // Any of the facts above changed (playing, ready, error, size ...).
    void stateChanged();
    // The playhead moved while playing.
    void currentTimeChanged(double seconds);
};
