// AppSettingsBackend: the settings page's calls into the running application.
#include "shell/AppSettingsBackend.h"

#include "desktop/SystemTrayPresence.h"
#include "appcore/GuiThread.h"
#include "capture/ScreenshotWatcher.h"

#include "components/LoginPasswordPrompt.h"
#include "origins/OriginsStore.h"
#include "components/OffGuiThread.h"
#include "components/ThumbnailDiskCache.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "hotkeys/KeyCombo.h"
#include "onboarding/PermissionAssistantController.h"
#include "onboarding/PopSound.h"
#include "Platform/Error.h"
#include "Platform/NotificationCenter.h"
#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "prefs/CoreNotifications.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultError.h"
#include "previewrender/Previews.h"
#include "shell/AppController.h"
#include "appcore/AppLog.h"
#include "enginelink/EngineAdapter.h"
#include "desktop/LaunchAtLogin.h"
#include "shell/AppControllerStudioLink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

AppSettingsBackend::AppSettingsBackend(AppController& app) : m_app(app) {}

// ---- readings ----
bool AppSettingsBackend::launchAtLoginEnabled() { return LaunchAtLogin::isEnabled(); }

std::optional<QString> AppSettingsBackend::setLaunchAtLogin(bool on) { return m_app.setLaunchAtLogin(on); }

// Updates come from the package manager: no feed, no automatic checks.
bool AppSettingsBackend::hasUpdateFeed() { return false; }
bool AppSettingsBackend::automaticUpdateChecks() { return false; }
void AppSettingsBackend::setAutomaticUpdateChecks(bool) {}

bool AppSettingsBackend::screenRecordingAccess() { return true; }

QString AppSettingsBackend::indexDirectory() { return m_app.model().settings().indexDirectory; }

void AppSettingsBackend::rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply)
{
    if (m_rootSummaries)
        m_rootSummaries(code, std::move(reply));
    else
        reply({});
}
// ---- end readings ----

// ---- folders ----
void AppSettingsBackend::addFolders() { m_app.chooseFolders(); }
void AppSettingsBackend::addCodeFolders() { m_app.chooseCodeFolders(); }
// ---- end folders ----

// ---- hot key ----
std::optional<QString> AppSettingsBackend::hotkeySpec()
{
    const std::optional<KeyCombo>& combo = m_app.hotkeys().combo();
    if (!combo) return std::nullopt;
    return combo->spec();
}

std::optional<QString> AppSettingsBackend::setHotkey(const QString& spec)
{
    const std::optional<KeyCombo> combo = KeyCombo::parse(spec);
    if (!combo) return StringTable::localized(QStringLiteral("Use ⌘, ⌥ or ⌃ with a key (or F-keys)"));
    const HotkeyCenter::Outcome outcome = m_app.hotkeys().registerPicked(*combo);
    if (!outcome.registered) return outcome.pickerError;
    AppLog::shared().write(outcome.logLine);
    AppSettings::defaults().setText(QStringLiteral("hotkey"), combo->spec());
    m_app.model().editSettings([&](AppSettings& settings) { settings.hotkey = combo->spec(); });
    // The model shows the combination as the user reads it, not its stored text.
    m_app.model().setHotkey(combo->display());
    return std::nullopt;
}

void AppSettingsBackend::hotkeyRecording(bool recording)
{
    if (recording)
        m_app.hotkeys().suspend();
    else
        m_app.hotkeys().resume();
}
// ---- end hot key ----

// ---- code ----
void AppSettingsBackend::removeCodeFolder(const QString& path) { m_app.removeCodeFolder(path); }

void AppSettingsBackend::codeEditors(std::function<void(CodeEditors)> reply)
{
    const std::optional<QString> saved = m_app.model().settings().codeEditor;
    OffGuiThread::run<CodeEditors>(
        m_lifetime.get(), [saved] { return CodeEditors{CodeEditor::installed(), CodeEditor::chosen(saved).id}; },
        std::move(reply));
}

void AppSettingsBackend::setCodeEditor(const QString& id)
{
    AppSettings::defaults().setText(QStringLiteral("codeEditor"), id);
    m_app.model().editSettings([&](AppSettings& settings) { settings.codeEditor = id; });
    // Which editor an id stands for is known only after a look at the
    // installed desktop entries.
    OffGuiThread::run<CodeEditor>(
        m_lifetime.get(), [id] { return CodeEditor::chosen(id); },
        [](CodeEditor editor) {
            CodeEditor::setCurrent(editor);
            AppLog::shared().write(QStringLiteral("code results open in ") + editor.name);
        });
}
// ---- end code ----

// ---- screenshots ----
void AppSettingsBackend::startScreenshotWatcher(std::function<void(bool monitoring)> reply)
{
    ScreenshotWatcher& watcher = ScreenshotWatcher::shared();
    const bool wasMonitoring = watcher.isMonitoring();
    watcher.start();
    m_screenshotsMonitored = watcher.isMonitoring();
    if (!wasMonitoring)
        AppLog::shared().write(m_screenshotsMonitored
                                   ? QStringLiteral("screenshots: watching ") + watcher.monitoredDirectory()
                                   : QStringLiteral("screenshots: no screenshot folder to watch"));
    reply(m_screenshotsMonitored);
}

void AppSettingsBackend::stopScreenshotWatcher()
{
    if (m_screenshotsMonitored) AppLog::shared().write(QStringLiteral("screenshots: stopped watching"));
    ScreenshotWatcher::shared().stop();
    m_screenshotsMonitored = false;
}

bool AppSettingsBackend::isMonitoringScreenshots() { return ScreenshotWatcher::shared().isMonitoring(); }
// ---- end screenshots ----
// ---- indexed folders ----
bool AppSettingsBackend::addFolder(const QString& path) { return m_app.addFolder(path, m_app.sheetWindow()); }
void AppSettingsBackend::removeFolder(const QString& path) { m_app.removeFolder(path); }
void AppSettingsBackend::applyFolders(const QStringList& roots, const QStringList& excluded)
{
    m_app.applyFolders(roots, excluded, std::nullopt);
}
void AppSettingsBackend::setExcluded(const QStringList& folders) { m_app.setExcluded(folders); }
void AppSettingsBackend::setExcludedTypes(const QString& text) { m_app.setExcludedTypes(text); }
void AppSettingsBackend::pickFolders(const QString& prompt, std::function<void(const QStringList&)> then)
{
    m_app.pickFolders(m_app.sheetWindow(), prompt, std::move(then));
}
void AppSettingsBackend::unlockFolder(const QString& path) { m_app.unlockFolder(path, m_app.sheetWindow(), nullptr); }
// The browsing window's walk over the blocked folders, one folder panel at a time.
void AppSettingsBackend::unlockAllUnreadableFolders(std::function<void(int granted)> completion)
{
    AppControllerStudioLink(m_app).unlockAllUnreadableFolders(m_app.sheetWindow(), std::move(completion));
}
bool AppSettingsBackend::recheckUnreadableRoots() { return m_app.recheckUnreadableRoots(); }
void AppSettingsBackend::setIndexingPaused(bool paused)
{
    if (m_app.services().engine) m_app.services().engine->setPaused(paused);
}
void AppSettingsBackend::indexNowOnBattery() { m_app.indexNowOnBattery(); }
void AppSettingsBackend::rescan()
{
    if (m_app.services().engine) m_app.services().engine->rescan();
    // The origins take the rescan in with their next scan.
    OriginsStore::shared().markDeferredChanges();
}
void AppSettingsBackend::showPermissionAssistant(PermissionTarget target)
{
    PermissionAssistantController::shared().show(target);
}
// X11 lets any client read the screen; on Wayland the portal asks at each capture.
void AppSettingsBackend::requestScreenRecordingAccess() {}
void AppSettingsBackend::playSuccessSound() { PopSound::play(); }
void AppSettingsBackend::toastWithAction(const QString& message, const QString& icon, const QString& actionTitle,
                                         std::function<void()> action)
{
    ToastManager::shared().show(message, icon, std::nullopt, actionTitle, std::move(action));
}
// ---- end indexed folders ----
// ---- desktop ----
bool AppSettingsBackend::systemTrayAvailable() { return SystemTrayPresence::any(); }
// ---- end desktop ----
// ---- AI engine and storage ----
namespace {

// Runs `work` on the global pool and hands its result to `reply` on the main
// thread.
template <typename T>
void offMainThread(std::function<T()> work, std::function<void(T)> reply)
{
    QThreadPool::globalInstance()->start([work = std::move(work), reply = std::move(reply)]() mutable {
        T result = work();
        GuiThread::post(
            [reply = std::move(reply), result = std::move(result)]() mutable { reply(std::move(result)); });
    });
}


} // namespace

void AppSettingsBackend::startModelDownload() { m_app.download().start(); }

void AppSettingsBackend::setIndexOnBattery(bool on) { m_app.setIndexOnBattery(on); }

void AppSettingsBackend::clearPreviewCaches()
{
    Thumbnails::shared().flushMemory();
    // Removing and re-creating the folder touches the disk: not on this thread.
    QThreadPool::globalInstance()->start([] { ThumbnailDiskCache::shared().clear(); });
    Previews::shared().clear();
    // There is no shared web cache to empty on this system.
}

// No periodic duplicate scan is scheduled in this build: nothing to stop.
void AppSettingsBackend::stopDuplicateScans() {}

void AppSettingsBackend::cancelModelDownloadForReset() { m_app.download().cancelForReset(); }

void AppSettingsBackend::prepareEngineForDataReset(std::function<void()> done)
{
    if (auto* adapter = dynamic_cast<EngineAdapter*>(m_app.services().engine)) {
        adapter->engine().prepareForDataReset(std::move(done));
        return;
    }
    // A stand-in engine holds no index files open.
    done();
}

void AppSettingsBackend::reopenLog()
{
    // Only a log that was writing to a file is reopened (tests log to stderr).
    if (AppLog::shared().filePath().isEmpty()) return;
    const QString folder = m_app.model().settings().indexDirectory;
    QThreadPool::globalInstance()->start([folder] { AppLog::shared().open(folder); });
}

void AppSettingsBackend::refreshModelAfterDeletion() { m_app.download().refreshStateAfterDeletion(); }

void AppSettingsBackend::vaultItemCount(std::function<void(int)> reply)
{
    offMainThread<int>([] { return SecretVaultManager::shared().itemCount(); }, std::move(reply));
}

void AppSettingsBackend::restoreVault(std::function<void(VaultRestore)> reply)
{
    offMainThread<VaultRestore>(
        [] {
            SecretVaultManager& vault = SecretVaultManager::shared();
            VaultRestore outcome;
            try {
                if (!vault.isUnlocked()) {
                    vault.setAuthenticator(std::make_shared<LoginPasswordAuthenticator>(LoginPasswordPrompt::ask));
                    vault.unlock();
                }
                outcome.restored = int(vault.restoreAllFromVault().size());
            } catch (const VaultRestoreAllError& partial) {
                // Some came back: say how many; the rest stay in the collection.
                outcome.restored = int(partial.restored().size());
                if (outcome.restored == 0) outcome.error = failureText(partial);
            } catch (const std::exception& error) {
                outcome.error = failureText(error);
            }
            return outcome;
        },
        std::move(reply));
}

std::shared_ptr<void> AppSettingsBackend::observeVault(std::function<void()> changed)
{
    // The notice may be posted on any thread; the observer runs on the main one.
    auto token = std::make_shared<ObserverToken>(NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::didVaultFile, [changed = std::move(changed)](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post(changed);
        }));
    return token;
}
// ---- end AI engine and storage ----
