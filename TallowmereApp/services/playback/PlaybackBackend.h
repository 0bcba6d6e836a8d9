// What the inline player needs of a media engine: load one file, play,
// pause, seek with a completion, mute, and report position, running state,
// mute, duration, time jumps, the end of the item and failures, and hand the
// video surfaces the loaded file's pictures. The application's engine is
// QtPlaybackBackend (Qt Multimedia), made by the media module on the first
// playback (MediaModule.h); tests drive a fake.
// One file is loaded at a time; unload() forgets it and no signal of the old
// file follows. Engines report their rate through reportRate(), which turns
// it into the running state and drops changes that do not cross it. GUI
// thread only.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class VideoFrameFeed;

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
    // The loaded file's pictures, for video surfaces: a new feed for every
    // file loaded, which ends with it; null while none is loaded, and for
    // engines without pictures.
    virtual VideoFrameFeed* videoFeed() const { return nullptr; }
    // What the surfaces' own controls show: whether the engine is playing
    // (at any rate), the file's length in seconds (0 while unknown), mute.
    virtual bool isPlaying() const { return isRunning(); }
    virtual double duration() const { return 0; }
    virtual bool isMuted() const { return false; }

    // Whether an engine at `rate` counts as running: above 0.01, compared in
    // single precision, so a rate that only wobbles near zero is not playing.
    static bool runsAt(double rate) { return float(rate) > 0.01f; }
    // The running state last reported.
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // Every 0.1 s while a file is loaded.
    void tick(double seconds);
    // Whether the engine is actually running (see runsAt); only on a change.
    void runningChanged(bool running);
    void mutedChanged(bool muted);
    // The length once the engine found it.
    void durationFound(double seconds);
    // The position moved other than by playing (a seek made on the engine's
    // own controls, or while paused).
    void jumped(double seconds);
    void reachedEnd();
    void failed(const QString& message);

protected:
    // The engine's current rate (0 when it is not running); emits
    // runningChanged only when that crosses runsAt.
    void reportRate(double rate)
    {
        const bool running = runsAt(rate);
        if (running == m_running) return;
        m_running = running;
        Q_EMIT runningChanged(running);
    }
    // A new or no file: not running, and nothing is reported.
    void forgetRate() { m_running = false; }

private:
    bool m_running = false;
};
