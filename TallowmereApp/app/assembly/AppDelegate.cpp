// AppDelegate: the start-up and shut-down sequences.
#include "assembly/AppDelegate.h"
#include "shell/IntegrationHostLive.h"
#include "appcore/AppQuit.h"

#include "Platform/UserDefaults.h"
#include "cleanup/InterruptedWork.h"
#include "collections/CollectionsStore.h"
#include "origins/OriginsStore.h"
#include "debug/DevelopmentLoginCheck.h"
#include "debug/DebugHooks.h"
#include "menus/HelpMenu.h"
#include "index/SafeSpecManager.h"
#include "integration/IntegrationBus.h"
#include "integration/IntegrationCommandLine.h"
#include "assembly/AppAssembly.h"
#include "enginelink/EngineAdapter.h"
#include "capture/ScreenshotWatcher.h"
#include "prefs/GeneralPreferences.h"
#include "shell/AppController.h"
#include "shell/Updates.h"
#include "appcore/AppLog.h"
#include "appcore/AppSettings.h"
#include "components/ApplicationAppearance.h"
#include "shell/CrashHandler.h"
#include "shell/CrashReporter.h"
#include "shell/InstanceBus.h"
#include "shell/LinkQuestion.h"
#include "shell/Launch.h"
#include "appcore/LogText.h"
#include "shell/PrimaryInstanceLock.h"
#include "shell/SignalPipe.h"
#include "shelf/PinnedFilesStore.h"

#include <QApplication>
#include <QTimer>
#include <QDialog>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QTextStream>
#include <QThreadPool>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

int AppDelegate::main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "tallowmere " << TALLOWMERE_VERSION << "\n";
        return 0;
    }
    // Requests for the running copy: this process only carries them over.
    if (const auto request = IntegrationCommandLine::parse(arguments, QDir::currentPath()))
        return IntegrationCommandLine::main(argc, argv, *request);
    // The single-instance step comes before any window-system work, so a
    // second copy hands over and exits at the cost of a bus message only.
    // The standard store is read here through a copy of its own: the shared
    // one takes its launch arguments from the application object, made later.
    const UserDefaults standard(UserDefaults::standardSuiteName(), UserDefaults::defaultFolder(), arguments.mid(1));
    const std::optional<QString> suite = PrimaryInstanceLock::activeDefaultsSuite(standard);
    AppDelegate delegate;
    if (!suite) {
        auto acquisition = PrimaryInstanceLock::acquire(AppSettings::supportDirectory() + QStringLiteral("/.primary-instance.lock"),
                                                        PrimaryInstanceLock::runtimeFallbackPath(),
                                                        [](const QString& line) { AppLog::shared().write(line); });
        using Kind = PrimaryInstanceLock::Acquisition::Kind;
        if (acquisition.kind == Kind::heldByOther) {
            QCoreApplication core(argc, argv);
            const QStringList drops = dropPathsIn(arguments);
            if (!drops.isEmpty()) InstanceBus::sendDrop(drops);
            else InstanceBus::sendHandOff(acquisition.holderPid ? QString::number(*acquisition.holderPid) : QString(), urlsIn(arguments));
            return 0;
        }
        if (acquisition.kind == Kind::unavailable)
            AppLog::shared().write(QStringLiteral("launch: running without the single-instance lock (") + acquisition.reason + QLatin1Char(')'));
        delegate.m_lock = std::move(acquisition.lock);
    }
    // The development worker folder is honoured only by development runs of
    // development builds; release builds never pass it on.
#ifdef NDEBUG
    unsetenv("FURROW_WORKER_DIR");
#else
    if (!suite) unsetenv("FURROW_WORKER_DIR");
#endif
    // Every window paints with QPainter and the players hand their frames
    // over as pictures, so an X11 GL context buys nothing; under a software
    // GL (virtual displays, remote sessions) it broke the video pipeline,
    // which failed before its first frame. A user may still ask for one.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Held so that the quit order can end it at its place (the windows go
    // before it, the clean-exit mark after it).
    std::optional<QApplication> application(std::in_place, argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    QApplication::setApplicationVersion(QStringLiteral(TALLOWMERE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tallowmere"));
    QApplication::setQuitOnLastWindowClosed(false);
    delegate.m_suite = suite;
    if (!delegate.finishLaunching(QApplication::arguments())) return 0;
    const int status = QApplication::exec();
    delegate.terminate(application);
    return status;
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

AppController* AppDelegate::app() const {
    return m_assembly ? &m_assembly->app() : nullptr;
}

QStringList AppDelegate::urlsIn(const QStringList& arguments) {
    QStringList urls;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(QStringLiteral("tallowmere:"), Qt::CaseInsensitive)) urls << arguments[i];
    return urls;
}

QStringList AppDelegate::dropPathsIn(const QStringList& arguments) {
    QStringList paths;
    const qsizetype start = arguments.indexOf(QStringLiteral("--drop"));
    if (start < 1) return paths;
    for (qsizetype i = start + 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-'))) break;
        if (!arguments[i].isEmpty()) paths << QFileInfo(arguments[i]).absoluteFilePath();
    }
    return paths;
}

bool AppDelegate::finishLaunching(const QStringList& arguments) {
    const QStringList urls = urlsIn(arguments);
    const QStringList drops = dropPathsIn(arguments);
    // 1-2: the lock was taken (or the step skipped) in main(); without a
    // suite this copy now listens for the other copies.
    if (!m_suite) {
        m_bus = std::make_unique<InstanceBus>();
        if (!m_bus->listen()) AppLog::shared().write(QStringLiteral("launch: no session bus, or its instance name is taken; other copies can't reach this one"));
    }
    m_signals = std::make_unique<SignalPipe>();
    connect(m_signals.get(), &SignalPipe::received, qApp, [this](int number) {
        AppLog::shared().write(QStringLiteral("launch: signal %1, quitting").arg(number));
        // A signal sent to the whole process group ends the indexer at the
        // same moment: that exit belongs to the quit, not to a crash.
        if (m_assembly) m_assembly->engine().engine().beginQuit();
        AppQuit::quit();
    });
    CrashHandler::install(CrashHandler::reportsDirectory(), QStringLiteral(TALLOWMERE_VERSION), QStringLiteral(TALLOWMERE_VERSION));

    // 3-7: settings, appearance, scratch folder, log.
    const AppSettings settings = AppSettings::load();
    ApplicationAppearance::choose(settings.appearanceMode);
    SafeSpecManager::shared().autoFlushScratchDirectory();
    AppLog::shared().open(settings.indexDirectory);
    // 8-10: the launch lines.
    AppLog::shared().write(QStringLiteral("launch pid %1: roots %2 \u00B7 index %3 \u00B7 models %4")
                               .arg(getpid())
                               .arg(LogText::list(settings.roots), LogText::abbreviated(settings.indexDirectory),
                                    LogText::abbreviated(settings.modelsDirectory)));
    m_drivesUI = DebugHooks::drivesUI();
    DevelopmentLoginCheck::installIfAsked();
    const auto [atLogin, reason] = Launch::atLogin(arguments, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    const bool showWindow = !atLogin && !m_drivesUI;
    AppLog::shared().write((atLogin ? QStringLiteral("launch: at login (%1)") : QStringLiteral("launch: opened by hand (%1)")).arg(reason)
                           + (showWindow ? QStringLiteral(", showing the window") : QString()));
    // 11-14: the engine, the controller and everything they wire.
    AppAssembly::Options options;
    options.confirmer = &LinkQuestion::ask;
    m_assembly = std::make_unique<AppAssembly>(settings, std::move(options));
    AppController* app = &m_assembly->app();
    connect(app, &AppController::activationRequested, this, &AppDelegate::bringToFront);
    if (m_bus) {
        connect(m_bus.get(), &InstanceBus::openSearchWindow, this, [this] {
            AppLog::shared().write(QStringLiteral("launch: another copy asked for the window"));
            if (m_assembly) m_assembly->app().showBrowsingWindow();
        });
        connect(m_bus.get(), &InstanceBus::openPanel, this, [this] {
            if (m_assembly) m_assembly->app().showPanel();
        });
        connect(m_bus.get(), &InstanceBus::openURL, this, &AppDelegate::openURLs);
        connect(m_bus.get(), &InstanceBus::dropFiles, this, [this](const QStringList& paths) {
            if (m_assembly) m_assembly->app().handleDroppedPaths(paths);
        });
    }
    // The intents and the Services entries on the session bus: the primary
    // copy only (a development run with its own settings stays off the bus).
    if (m_bus) {
        m_integration = std::make_unique<IntegrationBus>(IntegrationHostLive::live());
        QString error;
        if (!m_integration->publish(QDBusConnection::sessionBus(), &error)) {
            AppLog::shared().write(QStringLiteral("launch: no intents on the session bus (") + error + QLatin1Char(')'));
            m_integration.reset();
        }
    }
    // 15: start.
    m_assembly->updates().start();
    // What a crashed run left half done (moves across volumes, clone swaps)
    // is settled now, off the main thread (a file may sit on a slow mount);
    // its safety snapshots are kept for the user, never removed unseen.
    QThreadPool::globalInstance()->start([] {
        for (const QString& line : InterruptedWork::settleOnce().lines())
            AppLog::shared().write(QStringLiteral("launch: ") + line);
    });
    DebugHooks::armFirstPaintQuit();
    app->start(showWindow);
    // The screenshot watcher runs when monitoring is on and it has something to do.
    if (GeneralPreferences::screenshotMonitoringEnabled()
        && (app->model().settings().autoStageScreenshots || GeneralPreferences::showScreenshotFloatingHUD()
            || GeneralPreferences::screenshotAutoTrashEnabled()))
        ScreenshotWatcher::shared().start();
    openURLs(urls);
    if (!drops.isEmpty()) app->handleDroppedPaths(drops);
    // 16-17: the crash check, then the debug hooks.
    if (!m_suite && !m_drivesUI)
        CrashReporter::recordLaunchAndCheckForCrash(UserDefaults::standard(), CrashHandler::reportsDirectory(),
                                                    [](const CrashReporter::CrashReportSummary& summary) {
                                                        CrashReporter::presentCrashPrompt(summary, HelpMenu::issueReportAddress());
                                                    });
    DebugHooks::run(*app);
    return true;
}

void AppDelegate::openURLs(const QStringList& urls) {
    if (!m_assembly) return;
    for (const QString& url : urls) {
        AppLog::shared().write(QStringLiteral("url: ") + url);
        m_assembly->app().handleURL(url);
    }
}

void AppDelegate::bringToFront() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        window->raise();
        window->activateWindow();
    }
}

// The one quit order. Whatever asked for the quit (Ctrl+Q, the tray's
// Quit, a signal, a debug hook) only ended the event loop; all that ends
// ends here, in this order:
// 1. the engine hears that the quit has begun (the indexer's exit that
//    follows is no crash);
// 2. the intents and Services leave the session bus, and other copies can
//    no longer reach this one;
// 3. the last saves reach the disk;
// 4. every window and everything that draws goes: the assembly (windows,
//    panel, tray item, studio and the X11 helpers they own, which borrow
//    Qt's own display connection and never close it), then whatever waits
//    for deletion, while that connection is still open;
// 5. the application object goes, closing the display connection;
// 6. the clean-exit mark is written: a crash in any step before leaves the
//    mark unwritten, so the next launch offers the report;
// 7. the single-instance lock is let go, and the log says so.
void AppDelegate::terminate(std::optional<QApplication>& application) {
    if (m_assembly) m_assembly->engine().engine().beginQuit();
    m_integration.reset();
    m_bus.reset();
    // The last saves: the collections, then the pinned files, then the
    // origins cache; the recently opened files are not waited for (a lost
    // last open is cheap).
    CollectionsStore::shared().flushSynchronously();
    PinnedFilesStore::shared().flushSynchronously();
    if (OriginsStore::shared().hasPendingDebouncedSave()) OriginsStore::shared().save();
    OriginsStore::shared().waitForSaves();
    SafeSpecManager::shared().autoFlushScratchDirectory();
    m_assembly.reset();
    m_signals.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application.reset();
    if (!m_suite && !m_drivesUI) CrashReporter::recordCleanExit(UserDefaults::standard());
    if (m_lock) m_lock->close();
    m_lock.reset();
    AppLog::shared().write(QStringLiteral("launch: quit in order"));
}
