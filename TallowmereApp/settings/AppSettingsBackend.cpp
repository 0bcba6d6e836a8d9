// AppSettingsBackend: the settings page's calls into the running application.
#include "settings/AppSettingsBackend.h"

#include "shell/AppController.h"
#include "shell/LaunchAtLogin.h"

#include <QCoreApplication>
// >>> storage
#include "Platform/Error.h"
#include "Platform/NotificationCenter.h"
#include "components/ThumbnailDiskCache.h"
#include "components/Thumbnails.h"
#include "prefs/CoreNotifications.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultError.h"
#include "previews/Previews.h"
#include "shell/AppLog.h"
#include "shell/EngineAdapter.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
// <<< storage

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

// >>> storage
// ---- AI engine and storage ----
namespace {

// Runs `work` on the global pool and hands its result to `reply` on the main
// thread.
template <typename T>
void offMainThread(std::function<T()> work, std::function<void(T)> reply)
{
    QThreadPool::globalInstance()->start([work = std::move(work), reply = std::move(reply)]() mutable {
        T result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [reply = std::move(reply), result = std::move(result)]() mutable { reply(std::move(result)); },
            Qt::QueuedConnection);
    });
}

// The login password, asked for on the main thread while the unlocking
// worker waits; none when the dialog was cancelled.
std::optional<QByteArray> askPassword(const QString& reason)
{
    std::optional<QByteArray> password;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            bool ok = false;
            const QString text = QInputDialog::getText(nullptr, reason, QStringLiteral("Your login password:"),
                                                       QLineEdit::Password, QString(), &ok);
            if (ok) password = text.toUtf8();
        },
        Qt::BlockingQueuedConnection);
    return password;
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
                    vault.setAuthenticator(std::make_shared<LoginPasswordAuthenticator>(askPassword));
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
            QMetaObject::invokeMethod(QCoreApplication::instance(), changed, Qt::QueuedConnection);
        }));
    return token;
}
// ---- end AI engine and storage ----
// <<< storage
