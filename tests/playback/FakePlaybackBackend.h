// A media engine for the playback tests: records what it was told, and lets
// a test finish a pending seek, move the position, report the running state,
// the length, the end of the item and failures the way the real engine does.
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
        calls << QStringLiteral("load");
    }
    void unload() override {
        loaded.clear();
        running = false;
        pendingSeek = {};
        calls << QStringLiteral("unload");
    }
    bool isLoaded() const override { return !loaded.isEmpty(); }
    void play() override {
        running = true;
        calls << QStringLiteral("play");
        Q_EMIT runningChanged(true);
    }
    void pause() override {
        const bool was = running;
        running = false;
        calls << QStringLiteral("pause");
        if (was) Q_EMIT runningChanged(false);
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
    void fail(const QString& message) {
        failure = message;
        running = false;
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
