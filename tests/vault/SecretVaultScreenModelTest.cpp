// The private collection screen's model over a real collection in a scratch
// folder with a fake owner check: unlock (one attempt at a time, a lock
// during the prompt cancels it), the filter and selection, moving files in
// with the toast texts and one collections update per file, restoring one
// and all (every restored file remapped), deleting, the processing count,
// no toast after a lock, and the lock signals on a private D-Bus.
#include "workflows/vault/SecretVaultScreenModel.h"
#include "workflows/vault/VaultLockSignals.h"

#include "prefs/CoreNotifications.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultError.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <condition_variable>
#include <mutex>

namespace {

// Answers as told; can hold the prompt open until the test lets it go.
class FakeAuthenticator : public VaultAuthenticator {
public:
    bool authenticate(const QString&) override
    {
        ++attempts;
        std::unique_lock lock(mutex);
        open = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !hold; });
        open = false;
        return answer;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        hold = false;
        changed.notify_all();
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex);
        return open;
    }
    std::atomic<int> attempts{0};
    std::atomic<bool> answer{true};
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    bool open = false;
};

struct Toast {
    QString message;
    bool failure;
};

class VaultScreenTest : public ::testing::Test {
protected:
    VaultScreenTest()
    {
        safeSpec.setCustomScratchDirectory(scratch.path());
        vault = std::make_unique<SecretVaultManager>(home.file(QStringLiteral("vault")), true,
                                                     SecretVaultManager::Services{authenticator, &safeSpec, &center});
        SecretVaultScreenModel::Hooks hooks;
        hooks.vault = vault.get();
        hooks.updateCollectionPaths = [this](const SecretVaultScreenModel::MovePairs& moves) { updates.push_back(moves); };
        hooks.toast = [this](const QString& message, bool failure) { toasts.push_back({message, failure}); };
        hooks.reveal = [this](const QString& path) { revealed << path; };
        hooks.chooseRestoreFolder = [this](const QString& name) {
            askedFolderFor << name;
            return chosenFolder;
        };
        hooks.chooseFilesToAdd = [this] { return chosenFiles; };
        model = std::make_unique<SecretVaultScreenModel>(hooks);
        QObject::connect(model.get(), &SecretVaultScreenModel::operationFinished, [this] { ++finished; });
        QObject::connect(model.get(), &SecretVaultScreenModel::itemsRefreshed, [this] { ++refreshed; });
    }

    bool run(const std::function<void()>& operation)
    {
        const int before = finished;
        operation();
        return waitForEvents([&] { return finished > before; }, 60000, 20, 2);
    }
    bool unlockNow()
    {
        const int before = refreshed;
        if (!run([&] { model->unlock(); })) return false;
        return waitForEvents([&] { return refreshed > before; }, 60000, 20, 2);
    }
    bool settle()
    {
        const int before = refreshed;
        model->refreshItems();
        return waitForEvents([&] { return refreshed > before; }, 60000, 20, 2);
    }

    TempFolder home;
    TempFolder scratch;
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    std::shared_ptr<FakeAuthenticator> authenticator = std::make_shared<FakeAuthenticator>();
    std::unique_ptr<SecretVaultManager> vault;
    std::unique_ptr<SecretVaultScreenModel> model;
    std::vector<SecretVaultScreenModel::MovePairs> updates;
    std::vector<Toast> toasts;
    QStringList revealed;
    QStringList askedFolderFor;
    std::optional<QString> chosenFolder;
    QStringList chosenFiles;
    int finished = 0;
    int refreshed = 0;
};

} // namespace

TEST_F(VaultScreenTest, UnlockAsksOnceAndALockDuringThePromptCancelsIt)
{
    authenticator->hold = true;
    model->unlock();
    model->unlock();  // a second press while asking makes no second attempt
    ASSERT_TRUE(waitForEvents([&] { return authenticator->isOpen(); }, 60000, 20, 2));
    EXPECT_TRUE(model->isAuthenticating());
    model->screenRemoved();  // the screen was left while the prompt was open
    authenticator->release();
    ASSERT_TRUE(waitForEvents([&] { return !model->isAuthenticating(); }, 60000, 20, 2));
    EXPECT_EQ(authenticator->attempts.load(), 1);
    EXPECT_FALSE(model->isUnlocked());
    ASSERT_TRUE(model->authError());
    EXPECT_FALSE(model->authError()->isEmpty());

    authenticator->answer = false;
    ASSERT_TRUE(run([&] { model->unlock(); }));
    EXPECT_FALSE(model->isUnlocked());
    EXPECT_TRUE(model->authError());

    authenticator->answer = true;
    ASSERT_TRUE(unlockNow());
    EXPECT_TRUE(model->isUnlocked());
    EXPECT_FALSE(model->authError());
}

TEST_F(VaultScreenTest, MovingInToastsCountsAndFailuresAndRemapsEachFileOnce)
{
    ASSERT_TRUE(unlockNow());
    const QString a = home.write(QStringLiteral("docs/a.txt"), "a");
    const QString b = home.write(QStringLiteral("docs/b.txt"), "b");
    const QString c = home.write(QStringLiteral("docs/c.txt"), "c");
    QFile::remove(c);  // deleted after it was dropped
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
    const int before = finished;
    ASSERT_TRUE(model->handleDrop(&drop));
    EXPECT_TRUE(model->isProcessing());
    ASSERT_TRUE(waitForEvents([&] { return finished > before; }, 60000, 20, 2));
    EXPECT_FALSE(model->isProcessing());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, QStringLiteral("Moved 2 files. Couldn’t move c.txt."));
    EXPECT_FALSE(toasts[0].failure);
    ASSERT_EQ(updates.size(), 2u);
    for (const auto& update : updates) ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(updates[0][0].first, a);
    EXPECT_TRUE(updates[0][0].second.startsWith(vault->vaultDirectory()));
    EXPECT_FALSE(QFile::exists(a));
    ASSERT_TRUE(waitForEvents([&] { return model->items().size() == 2; }, 60000, 20, 2));

    chosenFiles = {home.write(QStringLiteral("one.pdf"), "%PDF")};
    ASSERT_TRUE(run([&] { model->chooseFileToVault(); }));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Moved 1 file into Private Collection"));

    QDir().mkpath(home.file(QStringLiteral("Folder")));
    ASSERT_TRUE(run([&] { model->moveIntoVault({home.file(QStringLiteral("Folder")), home.file(QStringLiteral("nope.txt"))}); }));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Couldn’t move Folder, nope.txt into Private Collection"));
    EXPECT_TRUE(toasts.back().failure);  // drawn as the failure it is

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    EXPECT_FALSE(model->handleDrop(&text));
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/a.pdf"))});
    EXPECT_FALSE(model->handleDrop(&link));
    EXPECT_FALSE(model->isProcessing());
}

TEST_F(VaultScreenTest, FilterSelectionAndRefreshKeepTheChosenItem)
{
    ASSERT_TRUE(unlockNow());
    const QString pdf = home.write(QStringLiteral("Tax PDFs/report.txt"), "r");
    const QString note = home.write(QStringLiteral("Notes/todo.txt"), "t");
    ASSERT_TRUE(run([&] { model->moveIntoVault({pdf, note}); }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(model->items().size(), 2);

    // The search reads the original paths too, and the scratch folders have
    // random names: a space keeps the needle out of them.
    model->setSearchText(QStringLiteral("x pdf"));
    ASSERT_EQ(model->filteredItems().size(), 1);
    EXPECT_EQ(model->filteredItems()[0].fileName, QStringLiteral("report.txt"));
    model->setSearchText(QStringLiteral("  "));  // blanks are searched for, not trimmed
    EXPECT_EQ(model->filteredItems().size(), 0);
    model->setSearchText(QString());
    EXPECT_EQ(model->filteredItems().size(), 2);

    // With nothing picked the first item is active: Down goes to the second,
    // Up from there back to the first.
    model->select(std::nullopt);
    EXPECT_EQ(model->activeItem()->id, model->items()[0].id);
    model->moveSelection(1);
    EXPECT_EQ(model->selectedID(), model->items()[1].id);
    model->moveSelection(-1);
    EXPECT_EQ(model->selectedID(), model->items()[0].id);
    model->moveSelection(-1);  // clamps at the top
    EXPECT_EQ(model->selectedID(), model->items()[0].id);
    model->moveSelection(5);  // and at the bottom
    const QUuid last = model->items()[1].id;
    EXPECT_EQ(model->selectedID(), last);
    ASSERT_TRUE(settle());
    EXPECT_EQ(model->selectedID(), last);

    // The selected item leaves: the newest becomes selected.
    ASSERT_TRUE(run([&] { model->deleteItem(*model->selectedItem()); }));
    ASSERT_TRUE(waitForEvents([&] { return model->items().size() == 1; }, 60000, 20, 2));
    EXPECT_EQ(model->selectedID(), model->items()[0].id);
    EXPECT_EQ(toasts.back().message, QStringLiteral("Deleted from vault"));

    // An id the registry no longer holds is no error.
    VaultItem unknown = model->items()[0];
    unknown.id = QUuid::createUuid();
    ASSERT_TRUE(run([&] { model->deleteItem(unknown); }));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Deleted from vault"));
    EXPECT_FALSE(toasts.back().failure);
}

TEST_F(VaultScreenTest, RestoringOneGoesBackOrAsksForAFolderAndRevealsTheFile)
{
    ASSERT_TRUE(unlockNow());
    const QString original = home.write(QStringLiteral("Gone/Deep/keep.txt"), "k");
    ASSERT_TRUE(run([&] { model->moveIntoVault({original}); }));
    ASSERT_TRUE(settle());
    QDir(home.file(QStringLiteral("Gone"))).removeRecursively();  // its folder went meanwhile
    updates.clear();
    ASSERT_TRUE(run([&] { model->restoreItem(model->items()[0]); }));
    EXPECT_TRUE(QFile::exists(original));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Restored to Deep"));
    EXPECT_EQ(revealed, QStringList{original});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0][0].second, original);
    ASSERT_TRUE(waitForEvents([&] { return model->items().isEmpty(); }, 60000, 20, 2));

    // A stray file in the collection has no known origin: a folder is asked.
    QFile stray(vault->vaultDirectory() + QStringLiteral("/stray.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("s");
    stray.close();
    model->lockVault();
    ASSERT_TRUE(unlockNow());
    ASSERT_EQ(model->items().size(), 1);
    const VaultItem recovered = model->items()[0];
    ASSERT_FALSE(recovered.isOriginalPathKnown());
    const size_t toastsBefore = toasts.size();
    model->restoreItem(recovered);  // the panel is cancelled: nothing happens
    EXPECT_EQ(askedFolderFor.size(), 1);
    EXPECT_FALSE(model->isProcessing());
    EXPECT_EQ(toasts.size(), toastsBefore);
    chosenFolder = home.file(QStringLiteral("Here"));
    QDir().mkpath(*chosenFolder);
    ASSERT_TRUE(run([&] { model->restoreItem(recovered); }));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Restored to Here"));
    EXPECT_EQ(QDir(*chosenFolder).entryList(QDir::Files).size(), 1);
}

TEST_F(VaultScreenTest, RestoreAllRemapsEveryRestoredFileAndNamesOnlyThose)
{
    ASSERT_TRUE(unlockNow());
    QStringList files;
    for (const char* name : {"x.txt", "y.txt", "z.txt"}) files << home.write(QStringLiteral("all/") + QLatin1String(name), "v");
    ASSERT_TRUE(run([&] { model->moveIntoVault(files); }));
    ASSERT_TRUE(settle());
    // One stored file vanishes from the collection: it cannot come back.
    const VaultItem broken = model->items()[0];
    ASSERT_TRUE(QFile::remove(vault->fileURL(broken)));
    updates.clear();
    ASSERT_TRUE(run([&] { model->restoreAllItems(); }));
    EXPECT_EQ(toasts.back().message, QStringLiteral("Restored 2 files to original locations"));
    ASSERT_EQ(updates.size(), 2u);
    for (const auto& update : updates) {
        EXPECT_TRUE(update[0].first.startsWith(vault->vaultDirectory()));
        EXPECT_TRUE(files.contains(update[0].second));
        EXPECT_TRUE(QFile::exists(update[0].second));
    }
    ASSERT_TRUE(waitForEvents([&] { return model->items().size() == 1; }, 60000, 20, 2));

    ASSERT_TRUE(run([&] { model->restoreAllItems(); }));
    EXPECT_TRUE(toasts.back().message.startsWith(QStringLiteral("Failed to restore all: ")));
    EXPECT_TRUE(toasts.back().failure);
    EXPECT_EQ(SecretVaultScreenModel::restoredAllText(1), QStringLiteral("Restored 1 file to original location"));
}

TEST_F(VaultScreenTest, ProcessingCountsOperationsAndALockSilencesTheirToasts)
{
    ASSERT_TRUE(unlockNow());
    const QString a = home.write(QStringLiteral("p/a.txt"), "a");
    const QString b = home.write(QStringLiteral("p/b.txt"), "b");
    const int before = finished;
    model->moveIntoVault({a});
    model->moveIntoVault({b});
    // Both may end between two looks: wait for at least the first.
    ASSERT_TRUE(waitForEvents([&] { return finished >= before + 1; }, 60000, 20, 2));
    EXPECT_TRUE(model->isProcessing() || finished == before + 2);  // the first to end leaves the other counted
    ASSERT_TRUE(waitForEvents([&] { return finished == before + 2; }, 60000, 20, 2));
    EXPECT_FALSE(model->isProcessing());
    ASSERT_TRUE(settle());

    // The screen locks while a restore runs: no toast, no file manager.
    toasts.clear();
    const VaultItem item = model->items()[0];
    const int running = finished;
    model->restoreItem(item);
    model->lockVault();
    ASSERT_TRUE(waitForEvents([&] { return finished > running; }, 60000, 20, 2));
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_FALSE(model->isUnlocked());
    EXPECT_TRUE(model->items().isEmpty());
}

TEST(VaultLockSignals, ScreenSaverSessionLockAndSleepEachLockOnce)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(30'000));
    QByteArray address;
    QElapsedTimer timer;
    timer.start();
    while (!address.contains('\n') && timer.elapsed() < 60'000) {
        bus.waitForReadyRead(1000);
        address += bus.readAllStandardOutput();
    }
    ASSERT_TRUE(address.contains('\n'));
    const QString busAddress = QString::fromUtf8(address.trimmed());
    {
        QDBusConnection listener = QDBusConnection::connectToBus(busAddress, QStringLiteral("vault-listener"));
        QDBusConnection sender = QDBusConnection::connectToBus(busAddress, QStringLiteral("vault-sender"));
        ASSERT_TRUE(listener.isConnected());
        ASSERT_TRUE(sender.isConnected());
        ASSERT_TRUE(sender.registerService(QStringLiteral("org.freedesktop.login1")));

        VaultLockSignals watcher(listener, listener);
        QStringList reasons;
        QObject::connect(&watcher, &VaultLockSignals::lockRequested, [&](const QString& why) { reasons << why; });
        const auto emitSignal = [&](const char* path, const char* interface, const char* name, QVariantList args) {
            QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(interface),
                                                              QString::fromLatin1(name));
            message.setArguments(args);
            ASSERT_TRUE(sender.send(message));
        };
        // Give the match rules time to reach the bus: a round trip does it.
        listener.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
        emitSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {false});
        emitSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {true});
        ASSERT_TRUE(waitForEvents([&] { return reasons.size() == 1; }, 60000, 20, 2));
        emitSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
        emitSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
        ASSERT_TRUE(waitForEvents([&] { return reasons.size() == 2; }, 60000, 20, 2));
        emitSignal("/org/freedesktop/login1/session/_31", "org.freedesktop.login1.Session", "Lock", {});
        ASSERT_TRUE(waitForEvents([&] { return reasons.size() == 3; }, 60000, 20, 2));
        EXPECT_EQ(reasons, (QStringList{QStringLiteral("screensaver"), QStringLiteral("sleep"), QStringLiteral("session-lock")}));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("vault-listener"));
    QDBusConnection::disconnectFromBus(QStringLiteral("vault-sender"));
    bus.terminate();
    bus.waitForFinished(30'000);
}

TEST_F(VaultScreenTest, EachLockTriggerLocksAnOpenScreenOnceAndLeavingAlwaysLocks)
{
    VaultLockSignals watcher(QDBusConnection(QStringLiteral("no-bus")), QDBusConnection(QStringLiteral("no-bus")));
    model->watch(watcher);
    int changes = 0;
    QObject::connect(model.get(), &SecretVaultScreenModel::changed, [&] { ++changes; });
    for (const char* reason : {"screensaver", "session-lock", "sleep"}) {
        SCOPED_TRACE(reason);
        ASSERT_TRUE(unlockNow());
        EXPECT_TRUE(vault->isUnlocked());
        Q_EMIT watcher.lockRequested(QString::fromUtf8(reason));
        EXPECT_FALSE(model->isUnlocked());
        EXPECT_FALSE(vault->isUnlocked());
        changes = 0;
        Q_EMIT watcher.lockRequested(QString::fromUtf8(reason));  // already locked: nothing
        EXPECT_EQ(changes, 0);
    }
    // Shown again while the collection is still open: no new prompt.
    ASSERT_TRUE(unlockNow());
    SecretVaultScreenModel second({vault.get(), [](const auto&) {}, [](const QString&, bool) {}, [](const QString&) {}, {}, {}});
    second.screenShown();
    EXPECT_TRUE(second.isUnlocked());
    second.screenRemoved();
    EXPECT_FALSE(vault->isUnlocked());
    EXPECT_EQ(authenticator->attempts.load(), 4);
}
