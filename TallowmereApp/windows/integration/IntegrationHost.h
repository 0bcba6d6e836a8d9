// What the requests from outside the application (the intents and the
// Services entries, which arrive over the session bus) reach of the running
// application: whether the application controller and its browsing window
// exist, the window, bringing the application forward, the shelf and its
// floating panel, toasts, the engine and the privacy filters. Each is a
// small function so that the request logic runs in tests against recording
// fakes; the shell wires them to the application controller of the moment
// (IntegrationHostLive). Main thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <functional>
#include <optional>

class PanelEngine;
class PrivacyShieldStore;
class SecretVaultManager;

struct IntegrationHost {
    // The application controller exists (the application is ready).
    std::function<bool()> hasController;
    // The controller has its browsing window controller.
    std::function<bool()> hasSearchWindow;
    // Opens and fronts the browsing window; with a query it browses the
    // library of all kinds and runs that search.
    std::function<void(const std::optional<QString>& query)> showSearchWindow;
    // The controller's search by similarity for one file.
    std::function<void(const QString& path)> findRelated;
    // Brings the application in front of the others.
    std::function<void()> activate;
    // Posts "com.tallowmere.toggleFileInfo" with the row.
    std::function<void(const ResultRow& row)> postToggleFileInfo;
    // Hands a toast to the toast presenter (no style, no action).
    std::function<void(const QString& message, const QString& icon)> toast;
    // The engine of the controller; null without one.
    std::function<PanelEngine*()> engine;
    // Stages one file on the shelf (the shelf skips missing and staged files).
    std::function<void(const QString& path)> stage;
    // Shows the floating staging panel (when the setting and the shelf allow
    // it) and arms its dismissal after the given seconds.
    std::function<void(double seconds)> presentStagingPanel;
    // Whether a found file may be handed out: not in a cloaked folder while
    // the shield hides them, not in the private collection while it is locked.
    std::function<bool(const QString& path)> isVisible;
    // Seconds since 1970 that a query's date words count from; none: the clock.
    std::function<double()> now;

    // The visibility test over a shield and a private collection, read at
    // each call (the shield's switch on the main thread).
    static std::function<bool(const QString&)> visibilityTest(PrivacyShieldStore& shield, SecretVaultManager& vault);
};
