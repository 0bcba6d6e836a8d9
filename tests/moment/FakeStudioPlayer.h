// A preview player for the moment studio's tests: records what the page asks
// of it and finishes its load when the test says so.
#pragma once

#include "media/MomentStudioPlayer.h"
#include "media/MomentStudioState.h"

#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

// Stands in for a real player by keeping plain public fields that a test can both set and read.
// Setup only stores the callback, so a load stays open until finishLoad fills in length, error and
// readiness and then runs it. Cleanup drops the callback, after which finishLoad still changes the
// fields but tells nobody. The factory struct puts such players into a state and lists them in the
// order made.
class FakeStudioPlayer : public MomentStudioPlayer {
public:
    explicit FakeStudioPlayer(QUrl url) : url(std::move(url)) {}

    bool isPlaying() const override { return playing; }
    bool isReady() const override { return ready; }
    std::optional<QString> loadError() const override { return error; }
    double currentTime() const override { return time; }
    double totalDuration() const override { return duration; }
    QSizeF videoDisplaySize() const override { return audioOnly ? QSizeF() : size; }
    bool isAudioOnly() const override { return audioOnly; }
    double frameRate() const override { return rate; }
    bool isLooping() const override { return looping; }
    void setLooping(bool on) override { looping = on; }
    bool isMuted() const override { return muted; }
    void setMuted(bool on) override { muted = on; }
    void setup(double start, std::function<void()> done) override {
        setupStart = start;
        pendingDone = std::move(done);
    }
    void play(double, double) override { playing = true; calls << "play"; }
    void pause() override { playing = false; calls << "pause"; }
    // Moves the clock at once and emits no signal; a test that wants a tick emits
    // currentTimeChanged itself.
    void seek(double seconds, bool exact) override {
        time = seconds;
        seeks.push_back({seconds, exact});
    }
    void checkBoundary(double, double) override { ++boundaryChecks; }
    void cleanup() override { cleanedUp = true; pendingDone = nullptr; ready = false; }

    // Ends the load: ready with `length` seconds, or with an error.
    void finishLoad(double length, std::optional<QString> loadError = std::nullopt) {
        // A failed load has length 0, whatever length was passed in.
        duration = loadError ? 0 : length;
        error = loadError;
        ready = !loadError;
        // Moved to a local first, so the callback may call cleanup or setup on this player without
        // destroying the function being run.
        if (auto done = std::move(pendingDone)) done();
    }

    QUrl url;
    bool playing = false;
    bool ready = false;
    std::optional<QString> error;
    double time = 0;
    double duration = 0;
    QSizeF size{1920, 1080};
    bool audioOnly = false;
    double rate = 24;
    bool looping = false;
    bool muted = false;
    // Stays at -1 until setup runs, which keeps "not set up" apart from a start of 0.
    double setupStart = -1;
    std::function<void()> pendingDone;
    struct Seek {
        double seconds;
        bool exact;
    };
    std::vector<Seek> seeks;
    QStringList calls;
    int boundaryChecks = 0;
    bool cleanedUp = false;
};

// Hands the state fake players and keeps a view of each one made.
struct FakePlayerFactory {
    // These pointers own nothing; the unique_ptr returned by the lambda does, so an entry is valid
    // only while its receiver keeps the player.
    std::vector<FakeStudioPlayer*> made;
    void install(MomentStudioState& state) {
        state.setPlayerFactory([this](const QUrl& url) {
            auto player = std::make_unique<FakeStudioPlayer>(url);
            made.push_back(player.get());
            return player;
        });
    }
    FakeStudioPlayer* last() const { return made.empty() ? nullptr : made.back(); }
};
