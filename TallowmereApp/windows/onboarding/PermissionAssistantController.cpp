// PermissionAssistantController: see PermissionAssistantController.h.
#include "onboarding/PermissionAssistantController.h"

#include "Platform/SystemSettingsOpener.h"
#include "components/ToastManager.h"
#include "onboarding/PermissionAssistantGrantCheck.h"
#include "onboarding/PermissionAssistantPanel.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"
#include "appcore/AppLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Leads the user through one permission request at a time, called a run. show() opens the
// settings, fades the panel in and starts listening for the application becoming active;
// checkAccess() asks the injected services whether the grant exists; succeed() announces it and
// schedules close(), which fades the panel out and hands it to windowWillClose() for disposal.
// Answers and delayed closes arrive later, so they carry the value of m_run they started with and
// are ignored once it has moved on. m_fade and m_window are QPointers, so a finished animation or
// a deleted panel reads as null.
bool isWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Screen recording needs no settings on X11; everything else goes to the
// desktop's privacy settings when it has a program for them.
bool hasSettingsFor(PermissionTarget target)
{
    if (target == PermissionTarget::screenRecording && !isWayland()) return false;
    // Looked up on PATH once per run.
    static const bool installed = !SystemSettingsOpener::command().isEmpty();
    return installed;
}

} // namespace

PermissionAssistantController::Services PermissionAssistantController::live()
{
    Services services;
    // The cast gives null when there is no shared link or when it is not an OnboardingLink;
    // checkAccess() then runs no test.
    services.app = [] { return dynamic_cast<OnboardingLink*>(AppLink::shared()); };
    services.canOpenSettings = [](PermissionTarget target) { return hasSettingsFor(target); };
    services.openSettings = [](PermissionTarget target) {
        // A development run without windows starts no other program.
        if (AppLink::offscreen() || !hasSettingsFor(target)) return;
        if (!SystemSettingsOpener::open())
            AppLog::shared().write(QStringLiteral("permissions: the desktop's privacy settings could not be opened"));
    };
    services.testFolders = [](OnboardingLink& app, std::function<void(bool)> done) {
        PermissionAssistantGrantCheck::testFolders(app, std::move(done));
    };
    services.screenRecordingGranted = [] {
        return PermissionAssistantGrantCheck::screenRecordingGranted(QGuiApplication::platformName());
    };
    services.after = [](double seconds, std::function<void()> work) {
        // Adding 0.5 rounds to the nearest millisecond instead of truncating: 1.2 s gives 1200.5
        // and so 1200. With qApp as the context, the work is dropped if the application object is
        // gone first.
        QTimer::singleShot(int(seconds * 1000.0 + 0.5), qApp, std::move(work));
    };
    services.notify = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    services.wayland = isWayland();
    return services;
}

PermissionAssistantController& PermissionAssistantController::shared()
{
    // Created on first use and never deleted, so its destructor does not run during static
    // destruction, when the application object may already be gone.
    static PermissionAssistantController* controller = new PermissionAssistantController(live());
    return *controller;
}

PermissionAssistantController::PermissionAssistantController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

PermissionAssistantController::~PermissionAssistantController()
{
    removeObserver();
    if (m_window) {
        // Cut the panel's signals first, so that deleting it cannot call back into a controller
        // that is being destroyed.
        m_window->disconnect(this);
        delete m_window.data();
    }
}

bool PermissionAssistantController::canOpenSettings() const
{
    return m_services.canOpenSettings && m_services.canOpenSettings(m_target);
}

void PermissionAssistantController::reopenSettings()
{
    if (m_services.openSettings) m_services.openSettings(m_target);
}

void PermissionAssistantController::show(PermissionTarget requested)
{
    // Linux has no Full Disk Access: reporting it as granted would be a grant
    // nobody checked, so the assistant helps with the chosen folders instead.
    const PermissionTarget target = PermissionTargets::effective(requested);
    if (target != requested)
        AppLog::shared().write(QStringLiteral("permissions: no Full Disk Access on this system; helping with the "
                                              "chosen folders instead"));
    // The new state is complete before changed() goes out, because the view reads the target and
    // the granted flag in its slot. Raising m_run also drops a folder test still pending for the
    // previous target.
    m_target = target;
    m_accessDetected = false;
    ++m_run;
    Q_EMIT changed();
    reopenSettings();

    if (!m_window) {
        auto* panel = new PermissionAssistantPanel(*this);
        connect(panel, &PermissionAssistantPanel::closing, this, &PermissionAssistantController::windowWillClose);
        // Only a new panel is placed; a reused one keeps the position the user gave it. On an
        // available area of 1920 x 1080 at the origin, the 360 x 420 panel lands at (780, 330).
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), panel->size());
            frame.moveCenter(screen->availableGeometry().center());
            panel->move(frame.topLeft());
        }
        m_window = panel;
    }
    // A fade-out still running belongs to the run this request replaces.
    if (m_fade) m_fade->stop();
    // Transparent before it is shown, so the panel does not flash at full opacity ahead of the
    // fade. A reused panel restarts from 0 as well.
    m_window->setWindowOpacity(0.0);
    if (!AppLink::offscreen()) {
        m_window->show();
        m_window->raise();
    }
    fade(0.0, 1.0, StudioAnimation::panel(fadeInSeconds, StudioAnimation::panelShowCurve()), nullptr);

    // One connection serves all requests until removeObserver(). Without this check each
    // retargeting would add another, and one activation would start several tests.
    if (!m_observer)
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            m_observer = connect(gui, &QGuiApplication::applicationStateChanged, this,
                                 [this](Qt::ApplicationState state) {
                                     if (state == Qt::ApplicationActive) checkAccess();
                                 });
}

// Screen recording is answered on the spot, while the folder test reports through a callback that
// may come much later. A negative answer changes nothing: the panel goes on waiting for the next
// activation or button press.
void PermissionAssistantController::checkAccess()
{
    OnboardingLink* app = m_services.app ? m_services.app() : nullptr;
    if (!app) return;
    if (m_target == PermissionTarget::screenRecording) {
        if (m_services.screenRecordingGranted && m_services.screenRecordingGranted()) succeed();
        return;
    }
    if (!m_services.testFolders) return;
    QPointer<PermissionAssistantController> self(this);
    // Taken by value now, to be compared when the answer arrives. If run 3 starts a test and
    // show() has since made it run 4, a grant for run 3 is ignored.
    const quint64 run = m_run;
    m_services.testFolders(*app, [self, run](bool granted) {
        if (granted && self && self->m_run == run) self->succeed();
    });
}

void PermissionAssistantController::succeed()
{
    // Two tests of the same run can both answer yes, for instance one from an activation and one
    // from the button. Only the first announces the grant and schedules the close.
    if (m_accessDetected) return;
    m_accessDetected = true;
    Q_EMIT changed();
    // No system sounds on this desktop: the panel's granted layout and its
    // closing are what the user sees; the notice is spoken.
    if (m_services.notify) m_services.notify(PermissionTargets::grantMessage(m_target), QStringLiteral("checkmark.shield.fill"));
    AppLog::shared().write(QStringLiteral("permissions: %1 access detected").arg(PermissionTargets::rawValue(m_target)));
    QPointer<PermissionAssistantController> self(this);
    const quint64 run = m_run;
    // A show() or close() during the delay raises m_run, so this close cannot hit a panel that has
    // been retargeted meanwhile.
    if (m_services.after)
        m_services.after(closeDelay, [self, run] {
            if (self && self->m_run == run) self->close();
        });
}

void PermissionAssistantController::close()
{
    removeObserver();
    ++m_run;
    if (!m_window) return;
    // An end value of 0 marks a fade-out, as a fade-in ends at 1. Returning here keeps a second
    // close() from restarting the fade and delaying the end.
    if (m_fade && m_fade->endValue().toDouble() == 0.0) return;  // already fading out
    if (m_fade) m_fade->stop();
    QPointer<PermissionAssistantController> self(this);
    QPointer<PermissionAssistantPanel> panel(m_window);
    // Starts at the current opacity, so closing in the middle of a fade-in, say at 0.4, runs from
    // 0.4 to 0 without a jump.
    fade(m_window->windowOpacity(), 0.0, StudioAnimation::panel(fadeOutSeconds, StudioAnimation::panelHideCurve()),
         [self, panel] {
             // An accepted close() emits closing, which already leads to windowWillClose(). The
             // panel survives that, since it is only marked for deferred deletion, and the
             // explicit call below then finds m_window null.
             if (panel) {
                 panel->close();
                 panel->setWindowOpacity(1.0);
             }
             if (self) self->windowWillClose();
         });
}

void PermissionAssistantController::windowWillClose()
{
    removeObserver();
    if (m_fade) m_fade->stop();
    // m_window is cleared first, so a repeated call does nothing and the next show() builds a new
    // panel. Deletion is deferred because this can run inside the panel's own closeEvent().
    if (PermissionAssistantPanel* panel = m_window) {
        m_window = nullptr;
        panel->disconnect(this);
        panel->deleteLater();
    }
}

void PermissionAssistantController::removeObserver()
{
    if (m_observer) disconnect(m_observer);
    // An empty connection makes isObserving() false and lets the next show() connect again.
    m_observer = {};
}

void PermissionAssistantController::fade(double from, double to, const MotionSpec& motion,
                                         std::function<void()> completion)
{
    m_lastFade = motion;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    QPointer<PermissionAssistantPanel> panel(m_window);
    connect(animation, &QVariantAnimation::valueChanged, this, [panel](const QVariant& value) {
        if (panel) panel->setWindowOpacity(value.toDouble());
    });
    // Qt emits finished when the animation reaches its end, not when stop() cuts it short. A
    // fade-out interrupted by show() therefore never runs its completion and leaves the panel
    // open.
    connect(animation, &QVariantAnimation::finished, this, [completion] {
        if (completion) completion();
    });
    // Stored before the start so that other methods can stop it. It deletes itself once stopped,
    // which turns m_fade back to null.
    m_fade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
