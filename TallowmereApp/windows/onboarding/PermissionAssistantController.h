// The permission assistant: one small floating panel for the whole
// application that leads the user through giving Tallow one permission (read
// rights on the chosen folders, or screen recording), opens the desktop's
// privacy settings where there are any, and tests for the grant each time
// the application becomes active again and when the user presses "Check
// Now". A seen grant is announced, switches the panel to its granted layout
// and closes it 1.2 s later. A request while the panel is open retargets the
// same panel where it stands. Nothing polls.
//
// The panel is a tool window that stays on top and does not take the focus
// when it appears, so it can stand beside the settings window. It fades in
// over 0.18 s and out over 0.14 s (0.05 s under reduce motion).
//
// Callers: the shell (the settings' folder rows, the folders page, the Help
// menu, the debug hooks) through `shared().show(...)`; the windows (the
// folder diagnostics' grant button, the unreadable-folders banner) through
// AppLink::showPermissionAssistant, which the shell answers with it. GUI
// thread only; delayed work holds the controller through a QPointer and is
// dropped when a newer request or a close came in between.
#pragma once

#include "components/StudioAnimation.h"
#include "onboarding/PermissionAssistantPanel.h"
#include "appcore/PermissionTarget.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

class OnboardingLink;
class QVariantAnimation;

class PermissionAssistantController : public QObject {
    Q_OBJECT
public:
    // What the assistant reaches outside itself; tests replace each.
    struct Services {
        // The application controller, or null (then no test runs).
        std::function<OnboardingLink*()> app;
        // Opens the desktop's settings for a target (nothing when it has none).
        std::function<void(PermissionTarget)> openSettings;
        // Whether openSettings has anything to open for a target.
        std::function<bool(PermissionTarget)> canOpenSettings;
        std::function<void(OnboardingLink&, std::function<void(bool)>)> testFolders;
        std::function<bool()> screenRecordingGranted;
        // Runs work after a delay in seconds (the live one is QTimer).
        std::function<void(double seconds, std::function<void()>)> after;
        // Posts the grant notice (the live one goes to the toast presenter,
        // which only announces it: the panel itself shows the grant).
        std::function<void(const QString& message, const QString& icon)> notify;
        // True under Wayland: the screen-recording steps name the portal.
        bool wayland = false;
    };
    static Services live();

    static PermissionAssistantController& shared();
    explicit PermissionAssistantController(Services services, QObject* parent = nullptr);
    ~PermissionAssistantController() override;

    // Opens the target's settings and shows (or retargets) the panel.
    void show(PermissionTarget target);
    // Tests the grant of `target()` once; on success finishes the run.
    void checkAccess();
    // Ends the run and fades the panel out.
    void close();
    // The panel was closed by any means (its title-bar button included).
    void windowWillClose();

    PermissionTarget target() const { return m_target; }
    bool isAccessDetected() const { return m_accessDetected; }
    // The panel, or null while none exists.
    PermissionAssistantPanel* window() const { return m_window; }
    // Whether the activation observer is registered.
    bool isObserving() const { return bool(m_observer); }
    bool canOpenSettings() const;
    bool wayland() const { return m_services.wayland; }
    // "Re-open Settings": the current target's settings again.
    void reopenSettings();
    // The motion of the latest fade (read when it started).
    const MotionSpec& lastFade() const { return m_lastFade; }

    static constexpr double closeDelay = 1.2;
    static constexpr double fadeInSeconds = 0.18;
    static constexpr double fadeOutSeconds = 0.14;

Q_SIGNALS:
    // `target` or `isAccessDetected` changed.
    void changed();

private:
    void succeed();
    void removeObserver();
    void fade(double from, double to, const MotionSpec& motion, std::function<void()> completion);

    Services m_services;
    QPointer<PermissionAssistantPanel> m_window;
    QMetaObject::Connection m_observer;
    PermissionTarget m_target = PermissionTarget::folders;
    bool m_accessDetected = false;
    // Raised by every show() and close(): answers and delayed closes that
    // belong to an earlier run are dropped.
    quint64 m_run = 0;
    QPointer<QVariantAnimation> m_fade;
    MotionSpec m_lastFade;
};
