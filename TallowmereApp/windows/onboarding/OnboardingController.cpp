// The first-run window's controller.
#include "onboarding/OnboardingController.h"

#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Reports a close that went through (a plain QWidget accepts every close).
class CloseWatcher : public QObject {
public:
    // The parent is the watched window in makeWindow(), so the filter lives exactly as long as the
    // window does.
    CloseWatcher(QObject* parent, std::function<void()> closed) : QObject(parent), m_closed(std::move(closed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && event->isAccepted()) m_closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closed;
};

} // namespace

OnboardingController::OnboardingController(OnboardingLink& app, std::unique_ptr<OnboardingState> state, QObject* parent)
    : QObject(parent), m_app(app), m_state(std::move(state)) {
    // Without a GUI application the cast gives null and nothing is connected.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) applicationBecameActive();
        });
}

// Does nothing without an open window or on any step but the folders one.
void OnboardingController::applicationBecameActive() {
    if (m_window && m_state->step() == OnboardingState::Step::folders) m_state->recheckFullDiskAccess();
}

OnboardingController::~OnboardingController() {
    // Runs before the members are destroyed: the view inside the window holds a reference to
    // *m_state and has to go first. If the window is already gone, the QPointer is null and the
    // delete does nothing.
    delete m_window.data();
}

// Returns the open window if there is one; otherwise builds it and returns it without showing it.
QWidget* OnboardingController::makeWindow() {
    if (m_window) return m_window;
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                            | Qt::CustomizeWindowHint);
    window->setObjectName(QStringLiteral("onboardingWindow"));
    window->setWindowTitle(tr("Welcome to Tallow"));
    window->setFixedSize(740, 500);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingView(*m_state, window));
    // The callbacks below are held by the window's filter and by the state, so they check this
    // guarded pointer instead of relying on the controller still being there.
    QPointer<OnboardingController> self(this);
    window->installEventFilter(new CloseWatcher(window, [self] {
        if (self) self->windowWillClose();
    }));
    // Closing from within the steps takes the same path as the title bar's button: the close event
    // reaches CloseWatcher, which calls windowWillClose().
    m_state->close = [self] {
        if (self && self->m_window) self->m_window->close();
    };
    m_state->windowProvider = [self]() -> QWidget* { return self ? self->m_window.data() : nullptr; };
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - QPoint(370, 250));
    m_window = window;
    return window;
}

// m_window is cleared before onboardingClosed(), so window() is already null when the application
// hears of it. The window is deleted later because its close event is still being delivered.
void OnboardingController::windowWillClose() {
    m_app.setHotkeyTester(nullptr);
    if (QWidget* window = m_window.data()) {
        m_window = nullptr;
        window->deleteLater();
    }
    m_app.onboardingClosed();
}
