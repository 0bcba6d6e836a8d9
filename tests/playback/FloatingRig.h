// A floating reference controller for the tests: fake media engines (the
// last one made is kept), a fixed 1440 × 900 screen (or none), its own
// privacy shield and toasts, a scripted media prober, and recorded opens
// and reveals.
#pragma once

#include "FakePlaybackBackend.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferencePanel.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyShieldStore.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

// A test builds a rig, makes a row with row(), passes it to controller->show() and then reads the
// panel, the fake engines and the recorded lists. The services are lambdas that capture this, so
// the rig has to stay where it was built. They read visible and facts on each call, so a test can
// change either one between steps. The controller is declared after the player, shield and toasts
// it uses.
struct FloatingRig {
    explicit FloatingRig(std::optional<QRect> screen = QRect(0, 0, 1440, 900))
        : visible(screen)
    {
        // The raw pointer is taken before the move, since inlineFake is empty afterwards;
        // inlinePlayer owns the fake from then on.
        auto inlineFake = std::make_unique<FakePlaybackBackend>();
        inlineEngine = inlineFake.get();
        inlinePlayer = std::make_unique<PreviewPlayback>(std::move(inlineFake));
        FloatingReferenceController::Services services;
        // The caller owns the backend and engine only points at the newest one, so use engine only
        // while that backend lives.
        services.makeBackend = [this] {
            auto made = std::make_unique<FakePlaybackBackend>();
            engine = made.get();
            return made;
        };
        services.inlinePlayer = inlinePlayer.get();
        services.probe = [this](const QString&) { return facts; };
        services.openFile = [this](const QString& path) { opened << path; };
        services.revealFile = [this](const QString& path) { revealed << path; };
        services.visibleFrame = [this] { return visible; };
        services.shield = &shield;
        services.toasts = &toasts;
        controller = std::make_unique<FloatingReferenceController>(services);
    }

    // Lets picture loads the views started finish before the folder goes.
    ~FloatingRig()
    {
        // The controller goes first so that its views start no further loads during the wait. The
        // folder is a member and is removed only after this body ends.
        controller.reset();
        bool idle = false;
        Thumbnails::shared().whenIdle(3, [&idle] { idle = true; });
        waitFor([&idle] { return idle; });
    }

    ResultRow row(const QString& name, FileKind kind, std::optional<double> loc = std::nullopt,
                  SegmentKind segment = SegmentKind::name) const
    {
        ResultRow r;
        // The file really exists and holds one byte; its path serves as both id and url.
        r.url = r.id = folder.write(name, "x");
        r.name = name;
        r.folder = folder.path();
        r.kind = kind;
        r.segment = segment;
        r.loc = loc;
        return r;
    }

    QRect frame() const { return controller->panel() ? controller->panel()->targetFrame() : QRect(); }
    void finish()
    {
        if (controller->panel()) controller->panel()->finishAnimations();
        QCoreApplication::processEvents();
    }
    // Runs the event loop until `done` holds or a second passed.
    template <typename F>
    static bool waitFor(F done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 4000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked once more, so a condition met in the last pass before the 4000 ms limit still
        // counts.
        return done();
    }

    TempFolder folder;
    TempFolder settings;
    UserDefaults defaults{"Tallowmere", settings.path()};
    NotificationCenter center;
    PrivacyShieldStore shield{defaults, center};
    ToastManager toasts;
    std::optional<QRect> visible;
    std::optional<MediaStreamFacts> facts;
    QStringList opened, revealed;
    FakePlaybackBackend* inlineEngine = nullptr;
    std::unique_ptr<PreviewPlayback> inlinePlayer;
    FakePlaybackBackend* engine = nullptr;
    std::unique_ptr<FloatingReferenceController> controller;
};
