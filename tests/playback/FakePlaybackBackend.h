// A media engine for the playback tests: records what it was told, and lets
// a test finish a pending seek, move the position, report the rate, the
// length, a time jump, the end of the item and failures the way the real
// engine does.
#pragma once

#include "playback/PlaybackBackend.h"

#include <QStringList>

class FakePlaybackBackend : public PlaybackBackend {
public:
    void load(const QString& path, bool muted) override {
        loaded = path;
        isMuted = muted;
        running = false;
        failure.reset();
        forgetRate();
        calls << QStringLiteral("load");
    }
    void unload() override {
        loaded.clear();
        running = false;
        pendingSeek = {};
        forgetRate();
        calls << QStringLiteral("unload");
    }
    bool isLoaded() const override { return !loaded.isEmpty(); }
    void play() override {
        running = true;
        calls << QStringLiteral("play");
        reportRate(rate);
    }
    void pause() override {
        running = false;
        calls << QStringLiteral("pause");
        reportRate(0);
    }
    void seek(double seconds, std::function<void()> done) override {
        seeks << seconds;
        current = seconds;
        calls << QStringLiteral("seek");
        if (holdSeeks)
            pendingSeek = std::move(done);
        else if (done)
            done();
    }
    void setMuted(bool muted) override { isMuted = muted; }
    void playAtRate(double value) override {
        rate = value;
        play();
    }
    double position() const override { return current; }
    std::optional<QString> error() const override { return failure; }

    // Completes a held seek.
    void finishSeek() {
        auto done = std::move(pendingSeek);
        pendingSeek = {};
        if (done) done();
    }
    void advance(double seconds) {
        current = seconds;
        Q_EMIT tick(seconds);
    }
    // The engine's rate moved on its own (0 pauses it).
    void changeRate(double value) {
        running = runsAt(value);
        reportRate(value);
    }
    // A seek made on the engine itself.
    void jump(double seconds) {
        current = seconds;
        Q_EMIT jumped(seconds);
    }
    void fail(const QString& message) {
        failure = message;
        running = false;
        forgetRate();
        Q_EMIT failed(message);
    }

    QString loaded;
    bool isMuted = false;
    bool running = false;
    bool holdSeeks = false;
    double rate = 1;
    double current = 0;
    std::optional<QString> failure;
    QList<double> seeks;
    QStringList calls;
    std::function<void()> pendingSeek;
};
