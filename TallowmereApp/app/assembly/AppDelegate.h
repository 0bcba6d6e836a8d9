// The application's entry and its start-up and shut-down order. main()
// ignores SIGPIPE, drops development-only environment, makes the
// QApplication (the last window closing does not quit), runs the start-up
// sequence, the event loop, and the shut-down sequence. SIGTERM, SIGINT and
// SIGHUP end the event loop through SignalPipe, so the shut-down sequence
// runs for them too. A second copy hands its request (and its URLs) to the
// first over the session bus and exits before it loads anything; so do
// the files of `tallowmere --drop PATH...`, which the first copy handles as
// a drop on its tray item. The `search`, `inspect` and `find` verbs and the
// Services options (`--stage FILE...` and the like) are answered by the
// running copy over the session bus (IntegrationCommandLine); the primary
// copy serves them (IntegrationBus).
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class AppAssembly;
class QApplication;
class AppController;
class InstanceBus;
class IntegrationBus;
class PrimaryInstanceLock;
class SignalPipe;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    static int main(int argc, char** argv);

    AppDelegate();
    ~AppDelegate() override;

    // Runs the start-up sequence after the single-instance step.
    bool finishLaunching(const QStringList& arguments);
    // The shut-down sequence, the one quit order (written down at its
    // definition): everything that draws goes, then `application`, then the
    // clean-exit mark.
    void terminate(std::optional<QApplication>& application);
    // The URLs among the arguments ("tallowmere:..."), in order.
    static QStringList urlsIn(const QStringList& arguments);
    // The paths after "--drop" (up to the next argument that begins with
    // "-"), made absolute against the working folder, in order.
    static QStringList dropPathsIn(const QStringList& arguments);

    AppController* app() const;

private:
    void openURLs(const QStringList& urls);
    void bringToFront();

    std::optional<QString> m_suite;
    bool m_drivesUI = false;
    std::unique_ptr<PrimaryInstanceLock> m_lock;
    std::unique_ptr<InstanceBus> m_bus;
    std::unique_ptr<SignalPipe> m_signals;
    std::unique_ptr<AppAssembly> m_assembly;
    // The intents and Services on the session bus (primary copy only);
    // withdrawn before the assembly goes.
    std::unique_ptr<IntegrationBus> m_integration;
};
