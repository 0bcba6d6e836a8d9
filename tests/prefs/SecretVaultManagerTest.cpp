#include "prefs/SecretVaultManager.h"

#include "Platform/FileSystem.h"
#include "Platform/WriteReplacing.h"
#include "prefs/CoreNotifications.h"
#include "prefs/VaultError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Answers every unlock as told; may run a hook while "the owner is asked".
class FakeAuthenticator : public VaultAuthenticator {
public:
    bool authenticate(const QString& reason) override {
        reasons.append(reason);
        if (duringPrompt) duringPrompt();
        if (error) throw *error;
        return answer;
    }
    bool answer = true;
    std::optional<VaultError> error;
    std::function<void()> duringPrompt;
    QStringList reasons;
};

class SecretVaultTest : public ::testing::Test {
protected:
    SecretVaultTest() {
        safeSpec.setCustomScratchDirectory(scratch.path());
        token = center.addObserver(CoreNotifications::didVaultFile,
                                   [this](const QString&, const NotificationCenter::Payload& payload) {
                                       vaulted.append(payload.value(CoreNotifications::objectKey).toString());
                                   });
    }

    std::unique_ptr<SecretVaultManager> make(bool requiresAuthentication = true) {
        return std::make_unique<SecretVaultManager>(vaultFolder(), requiresAuthentication,
                                                    SecretVaultManager::Services{authenticator, &safeSpec, &center});
    }
    QString vaultFolder() const { return home.file("data/Tallowmere/SecretVault"); }
    QString stored(const VaultItem& item) const { return vaultFolder() + "/" + item.vaultRelativePath; }

    TempFolder home;
    TempFolder scratch;
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    std::shared_ptr<FakeAuthenticator> authenticator = std::make_shared<FakeAuthenticator>();
    QStringList vaulted;
    ObserverToken token;
};

TEST_F(SecretVaultTest, freshCollectionIsPrivateAndEmpty) {
    auto vault = make();
    EXPECT_TRUE(QFileInfo(vaultFolder()).isDir());
    struct stat facts {};
    ASSERT_EQ(stat(QFile::encodeName(vaultFolder()).constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0700u);
    EXPECT_FALSE(vault->isUnlocked());
    EXPECT_EQ(vault->itemCount(), 0);
    vault->unlock();
    EXPECT_EQ(authenticator->reasons, QStringList{"Open Tallow Private Collection"});
    EXPECT_TRUE(vault->isUnlocked());
    EXPECT_TRUE(vault->listItems().isEmpty());
    EXPECT_FALSE(QFile::exists(vault->metadataFile()));
}

TEST_F(SecretVaultTest, moveInListRestoreAndDelete) {
    auto vault = make();
    const QString report = home.write("Docs/report.PDF", "pdf bytes");
    const QString notes = home.write("Docs/notes", "plain");
    const VaultItem first = vault->moveToVault(report);
    const VaultItem second = vault->moveToVault(notes);
    EXPECT_EQ(vaulted, (QStringList{report, notes}));
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(first.kind, "pdf");
    EXPECT_EQ(first.fileSize, 9);
    EXPECT_EQ(first.vaultRelativePath, VaultItem::idText(first.id) + ".PDF");
    EXPECT_EQ(second.vaultRelativePath, VaultItem::idText(second.id) + ".dat");
    EXPECT_EQ(second.kind, "doc");
    EXPECT_TRUE(QFile::exists(stored(first)));
    EXPECT_TRUE(safeSpec.isSuppressed(stored(first)));
    EXPECT_TRUE(vault->isVaultedOriginalPath(report));

    // Locked: moving in works, everything else refuses or shows nothing.
    EXPECT_EQ(vault->itemCount(), 2);
    EXPECT_TRUE(vault->listItems().isEmpty());
    for (auto attempt : std::vector<std::function<void()>>{[&] { vault->restoreFromVault(first.id); },
                                                           [&] { vault->deleteFromVault(first.id); },
                                                           [&] { vault->restoreAllFromVault(); },
                                                           [&] { vault->fileURL(first); }}) {
        try {
            attempt();
            ADD_FAILURE() << "no error while locked";
        } catch (const VaultError& error) {
            EXPECT_EQ(error.domain(), "PrivateCollection");
            EXPECT_EQ(error.code(), 401);
            EXPECT_EQ(error.message(), "Unlock the private collection in Tallow first.");
        }
    }

    vault->unlock();
    const QList<VaultItem> listed = vault->listItems();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, second.id) << "newest first";
    EXPECT_EQ(vault->fileURL(first), stored(first));

    // Back to the former place, next to a newcomer of the same name.
    home.write("Docs/report.PDF", "newcomer");
    EXPECT_EQ(vault->restoreFromVault(first.id), home.file("Docs/report (1).PDF"));
    EXPECT_EQ(vault->restoreFromVault(second.id), notes);
    QFile restored(notes);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "plain");
    EXPECT_EQ(vault->itemCount(), 0);

    const VaultItem third = vault->moveToVault(home.write("Docs/c.jpg", "c"));
    vault->deleteFromVault(third.id);
    EXPECT_FALSE(QFile::exists(stored(third)));
    EXPECT_EQ(vault->itemCount(), 0);
    vault->deleteFromVault(third.id);  // an unknown id changes nothing
}

// What already lies in the collection, the registry among it, cannot be
// moved in again, whatever path or link leads to it.
// An entry is dated when it moves in; while pictures are taken, at the one
// time of every fixture (the start of today).
TEST_F(SecretVaultTest, anEntryIsDatedWhenItMovesInOrAtThePicturesTime) {
    auto vault = make();
    const double before = double(QDateTime::currentSecsSinceEpoch());
    const VaultItem now = vault->moveToVault(home.write("Docs/now.txt", "a"));
    EXPECT_GE(now.addedAt, before - 1);
    EXPECT_LE(now.addedAt, double(QDateTime::currentSecsSinceEpoch()) + 1);

    const QByteArray had = qgetenv("TALLOWMERE_SHOTS");
    qputenv("TALLOWMERE_SHOTS", scratch.path().toUtf8());
    const QString pictured = home.write("Docs/pictured.txt", "b");
    const VaultItem taken = vault->moveToVault(pictured);
    if (had.isEmpty()) qunsetenv("TALLOWMERE_SHOTS");
    else qputenv("TALLOWMERE_SHOTS", had);
    EXPECT_EQ(taken.addedAt, double(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch()));
}

TEST_F(SecretVaultTest, itemsAlreadyInTheCollectionAreRefused) {
    auto vault = make(false);
    const VaultItem item = vault->moveToVault(home.write("Docs/a.txt", "a"));
    ASSERT_EQ(symlink(QFile::encodeName(vaultFolder()).constData(), QFile::encodeName(home.file("Docs/vault-link")).constData()), 0);
    const QString registry = vaultFolder() + "/vault_registry.json";
    const QByteArray registryBefore = [&] {
        QFile file(registry);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const QString& path : {registry, stored(item), home.file("Docs/vault-link/vault_registry.json"),
                                home.file("Docs/vault-link/") + item.vaultRelativePath,
                                home.file("Docs/../data/Tallowmere/SecretVault/vault_registry.json")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            vault->moveToVault(path);
            ADD_FAILURE();
        } catch (const VaultError& error) {
            EXPECT_EQ(error.code(), 400);
            EXPECT_TRUE(error.message().endsWith("is already in the Private Collection."));
        }
    }
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), registryBefore);
    EXPECT_TRUE(QFile::exists(stored(item)));
    EXPECT_EQ(vault->itemCount(), 1);
}

TEST_F(SecretVaultTest, refusalsAndTheirTexts) {
    auto vault = make(false);
    const QString missing = home.file("Docs/none.txt");
    try {
        vault->moveToVault(missing);
        ADD_FAILURE();
    } catch (const VaultError& error) {
        EXPECT_EQ(error.code(), 404);
        EXPECT_EQ(error.domain(), "SecretVault");
        EXPECT_EQ(error.message(), "File does not exist at path: " + missing);
    }
    QDir().mkpath(home.file("Docs/Tool.app"));
    const QString library = home.write("Docs/Pictures.photoslibrary", "x");
    for (const QString& path : {home.file("Docs"), home.file("Docs/Tool.app"), library}) {
        try {
            vault->moveToVault(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const VaultError& error) {
            EXPECT_EQ(error.code(), 400);
            EXPECT_EQ(error.message(), "Packages, bundles, and directories (" + QFileInfo(path).fileName()
                                           + ") cannot be moved into Private Collection.");
        }
    }
    EXPECT_TRUE(QFile::exists(library));
    try {
        vault->restoreFromVault(QUuid::createUuid());
        ADD_FAILURE();
    } catch (const VaultError& error) {
        EXPECT_EQ(error.message(), "Item not found in Secret Vault registry.");
    }
}

// A link would be stored as the link, and a second hard link would leave the
// contents readable outside: both are refused by name and stay where they are.
TEST_F(SecretVaultTest, linksAndHardLinkedFilesAreRefused) {
    auto vault = make(false);
    const QString target = home.write("Docs/secret.txt", "s");
    const QString link = home.file("Docs/link.txt");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    const QString dangling = home.file("Docs/dangling.txt");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dangling).constData()), 0);
    const QString linked = home.write("Docs/diary.txt", "d");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(home.file("Other name.txt")).constData()), 0);
    const QString pipe = home.file("Docs/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* says;
    };
    for (const Case& c : {Case{link, "is a link"}, Case{dangling, "is a link"}, Case{linked, "1 other names (hard links)"},
                          Case{pipe, "is not a regular file"}}) {
        try {
            vault->moveToVault(c.path);
            ADD_FAILURE() << c.path.toStdString() << " moved in";
        } catch (const VaultError& error) {
            EXPECT_EQ(error.code(), 400);
            EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
        }
        struct stat facts {};
        EXPECT_EQ(::lstat(QFile::encodeName(c.path).constData(), &facts), 0) << c.path.toStdString();
    }
    EXPECT_EQ(vault->itemCount(), 0);
    EXPECT_TRUE(QDir(vaultFolder()).entryList(QDir::Files).isEmpty());
}

// A move in stopped between the move and the registry (as a kill during a
// copy across volumes leaves it) is settled by the next start: the file is
// registered with where it came from, or, when the registry cannot take it,
// moved back; each is said.
TEST_F(SecretVaultTest, aMoveInStoppedBeforeItsEntryIsSettledNextTime) {
    QProcess gone;
    gone.start("true", {});
    gone.waitForFinished();
    const auto stoppedMoveIn = [&](const QString& path) {
        SecretVaultManager::Services services{authenticator, &safeSpec, &center};
        services.goOnAfterMoveIn = [] { return false; };
        SecretVaultManager stopped(vaultFolder(), false, services);
        EXPECT_THROW(stopped.moveToVault(path), VaultError);
        // The process that moved it is gone.
        for (const QFileInfo& record : QDir(vaultFolder() + "/.pending").entryInfoList(QDir::Files)) {
            QFile file(record.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            object.insert("pid", qint64(gone.processId()));
            file.close();
            writeReplacing(QJsonDocument(object).toJson(), record.filePath(), 0600);
        }
    };
    const QString report = home.write("Docs/report.txt", "report");
    stoppedMoveIn(report);
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(make(false)->listItems().size(), 0) << "no entry yet, and not adopted as a stray";

    auto vault = make(false);
    const QStringList lines = vault->settleInterruptedMovesIn();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("registered " + report)) << lines[0].toStdString();
    const auto items = vault->listItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].originalPath, report);
    EXPECT_EQ(items[0].fileName, "report.txt");
    EXPECT_TRUE(vault->settleInterruptedMovesIn().isEmpty());
    EXPECT_EQ(vault->restoreFromVault(items[0].id), report);

    // A registry that cannot be written: the file goes back.
    const QString notes = home.write("Docs/notes.txt", "notes");
    stoppedMoveIn(notes);
    const QString registry = vaultFolder() + "/" + SecretVaultManager::registryName;
    ASSERT_TRUE(QFile::remove(registry));
    ASSERT_TRUE(QDir().mkpath(registry));  // a folder in its place takes no registry
    const QStringList back = make(false)->settleInterruptedMovesIn();
    ASSERT_EQ(back.size(), 1);
    EXPECT_TRUE(back[0].startsWith("moved " + notes + " back")) << back[0].toStdString();
    EXPECT_TRUE(QFile::exists(notes));
}

TEST_F(SecretVaultTest, missingStoredFiles) {
    auto vault = make(false);
    const VaultItem gone = vault->moveToVault(home.write("a.txt", "a"));
    const VaultItem kept = vault->moveToVault(home.write("b.txt", "b"));
    QFile::remove(stored(gone));
    try {
        vault->restoreFromVault(gone.id);
        ADD_FAILURE();
    } catch (const VaultError& error) {
        EXPECT_EQ(error.message(), "Vaulted file missing from disk.");
    }
    EXPECT_EQ(vault->itemCount(), 2) << "the entry stays listed";

    // Restoring everything brings back what it can, drops the missing entry,
    // and still names every file it could not restore.
    try {
        vault->restoreAllFromVault(home.file("Back"));
        ADD_FAILURE() << "a partial restore must not look like success";
    } catch (const VaultRestoreAllError& error) {
        EXPECT_EQ(error.restored(), QStringList{home.file("Back/b.txt")});
        ASSERT_EQ(error.failures().size(), 1);
        EXPECT_EQ(error.failures()[0].fileName, "a.txt");
        EXPECT_EQ(error.failures()[0].message, "Vaulted file missing from disk.");
    }
    EXPECT_EQ(vault->itemCount(), 0);
    EXPECT_TRUE(QFile::exists(home.file("Back/b.txt")));
    (void)kept;

    // Deleting an entry whose file is gone removes the entry.
    const VaultItem lost = vault->moveToVault(home.write("c.txt", "c"));
    QFile::remove(stored(lost));
    vault->deleteFromVault(lost.id);
    EXPECT_EQ(vault->itemCount(), 0);
    EXPECT_EQ(vault->restoreAllFromVault(), QStringList());
}

// An adopted folder goes whole when deleted, names that are not UTF-8
// included (they cannot be named again through text).
TEST_F(SecretVaultTest, deletingAnAdoptedFolderTakesEveryNameInIt) {
    const QByteArray stray = QFile::encodeName(vaultFolder() + "/old photos");
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(stray + "/2019")));
    for (const QByteArray& name : {stray + "/caf\xe9.jpg", stray + "/2019/r\xe9sum\xe9.txt"}) {
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    auto vault = make();
    vault->unlock();
    const QList<VaultItem> items = vault->listItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_NO_THROW(vault->deleteFromVault(items[0].id));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(stray)));
    EXPECT_EQ(vault->itemCount(), 0);
}

TEST_F(SecretVaultTest, strayFilesAreAdoptedAtUnlock) {
    QDir().mkpath(vaultFolder());
    {
        QFile stray(vaultFolder() + "/holiday.MOV");
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("0123");
    }
    QFile(vaultFolder() + "/.hidden").open(QIODevice::WriteOnly);
    QFile(vaultFolder() + "/.DS_Store").open(QIODevice::WriteOnly);
    QFile(vaultFolder() + "/.vault_registry.json.Ab12Cd").open(QIODevice::WriteOnly);
    auto vault = make();
    EXPECT_EQ(vault->itemCount(), 0) << "nothing is adopted while locked";
    vault->unlock();
    const QList<VaultItem> items = vault->listItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].fileName, "Recovered - holiday.MOV");
    EXPECT_EQ(items[0].originalPath, "Unknown (Recovered)");
    EXPECT_EQ(items[0].kind, "video");
    EXPECT_EQ(items[0].fileSize, 4);
    EXPECT_FALSE(items[0].isOriginalPathKnown());
    EXPECT_EQ(SecretVaultManager::restoredFileName(items[0]), "holiday.MOV");
    EXPECT_TRUE(vault->reconcileOrphans().isEmpty());
    // Without a destination an adopted file goes to the Downloads folder.
    const QString back = vault->restoreFromVault(items[0].id);
    EXPECT_TRUE(back.endsWith("/holiday.MOV") || back.contains("/holiday (")) << back.toStdString();
    EXPECT_TRUE(QFile::remove(back));
}

TEST_F(SecretVaultTest, damagedRegistryIsNeverOverwritten) {
    QDir().mkpath(vaultFolder());
    writeReplacing("{not json", vaultFolder() + "/vault_registry.json");
    QFile(vaultFolder() + "/stray.txt").open(QIODevice::WriteOnly);
    auto vault = make();
    vault->unlock();
    EXPECT_EQ(vault->itemCount(), 0);
    EXPECT_TRUE(vault->listItems().isEmpty());
    QFile registry(vaultFolder() + "/vault_registry.json");
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_EQ(registry.readAll(), "{not json");
    const QString file = home.write("x.txt", "x");
    EXPECT_THROW(vault->moveToVault(file), TallowmereError);
    EXPECT_TRUE(QFile::exists(file)) << "nothing moved";
}

TEST_F(SecretVaultTest, storedNamesThatLeaveTheFolderAreRefused) {
    const QString victim = home.write("victim.txt", "keep me");
    QDir().mkpath(vaultFolder());
    for (const char* name : {"../../../victim.txt", "a/b", "/etc/hostname", "..", ""}) {
        VaultItem item;
        item.id = QUuid::createUuid();
        item.originalPath = "/x/y";
        item.fileName = "y";
        item.kind = "doc";
        item.vaultRelativePath = QString::fromUtf8(name);
        writeReplacing(VaultItem::encodeRegistry({item}), vaultFolder() + "/vault_registry.json");
        auto vault = make(false);
        EXPECT_THROW(vault->deleteFromVault(item.id), VaultError) << name;
        EXPECT_THROW(vault->restoreFromVault(item.id, home.file("out")), VaultError) << name;
        EXPECT_THROW(vault->fileURL(item), VaultError) << name;
    }
    EXPECT_TRUE(QFile::exists(victim));
}

TEST_F(SecretVaultTest, lockDuringThePromptWins) {
    auto vault = make();
    authenticator->duringPrompt = [&] { vault->lock(); };
    try {
        vault->unlock();
        ADD_FAILURE();
    } catch (const VaultError& error) {
        EXPECT_EQ(error.code(), 3072);
    }
    EXPECT_FALSE(vault->isUnlocked());
    authenticator->duringPrompt = nullptr;
    authenticator->answer = false;
    EXPECT_THROW(vault->unlock(), VaultError);
    authenticator->error = VaultError(VaultError::authenticationDomain, 7, "Authentication failure");
    try {
        vault->unlock();
        ADD_FAILURE();
    } catch (const VaultError& error) {
        EXPECT_EQ(error.domain(), "LoginCheck");
        EXPECT_EQ(error.message(), "Authentication failure");
    }
    EXPECT_FALSE(vault->isUnlocked());
}

TEST_F(SecretVaultTest, registryFormatAndVaultedPaths) {
    auto vault = make(false);
    const VaultItem item = vault->moveToVault(home.write("Docs/pic.jpg", "p"));
    QFile registry(vault->metadataFile());
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray text = registry.readAll();
    EXPECT_TRUE(text.startsWith("[{")) << text.toStdString();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_TRUE(text.contains("\\/Docs\\/pic.jpg")) << "forward slashes are escaped";
    EXPECT_TRUE(text.contains(VaultItem::idText(item.id).toUtf8()));
    const QList<VaultItem> decoded = VaultItem::decodeRegistry(text);
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0].originalPath, item.originalPath);
    EXPECT_NEAR(decoded[0].addedAt, item.addedAt, 1e-6);
    EXPECT_THROW(VaultItem::decodeRegistry(R"([{"id":"x"}])"), TallowmereError);
    EXPECT_EQ(VaultItem::kindOf("report.PDF"), "pdf");
    EXPECT_EQ(VaultItem::kindOf("notes"), "doc");
    EXPECT_EQ(VaultItem::kindOf("clip.MOV"), "video");
    // The folder and what is below it are vaulted; a look-alike sibling is not.
    EXPECT_TRUE(vault->isVaulted(vaultFolder()));
    EXPECT_TRUE(vault->isVaulted(vaultFolder() + "/x/../y.txt"));
    EXPECT_FALSE(vault->isVaulted(vaultFolder() + "Old/y.txt"));
    // No visible leftover of the atomic registry write.
    const QStringList names = QDir(vaultFolder()).entryList(QDir::Files);
    EXPECT_EQ(names, (QStringList{item.vaultRelativePath, "vault_registry.json"}));
}

TEST_F(SecretVaultTest, restoreIntoANewFolderAndAcrossFileSystems) {
    auto vault = make(false);
    const VaultItem item = vault->moveToVault(home.write("a/report.pdf", "r"));
    EXPECT_EQ(vault->restoreFromVault(item.id, home.file("new/deep/folder")), home.file("new/deep/folder/report.pdf"));

    const QString other = home.file("other");
    QDir().mkpath(other);
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(other).constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a second file system needs root";
    struct Unmount {
        QString path;
        ~Unmount() { umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{other};
    const QString outside = other + "/clip.mov";
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100000, 'v'));
    }
    const VaultItem moved = vault->moveToVault(outside);
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(QFileInfo(stored(moved)).size(), 100000);
    home.write("other-placeholder", "");
    QFile::copy(stored(moved), other + "/clip.mov.copy");  // something else in the way is left alone
    QFile blocker(outside);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("mine");
    blocker.close();
    EXPECT_EQ(vault->restoreFromVault(moved.id), other + "/clip (1).mov");
    EXPECT_EQ(QFileInfo(other + "/clip (1).mov").size(), 100000);
    QFile mine(outside);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
}

} // namespace

namespace {

mode_t vaultModeOf(const QString& path) {
    struct stat facts {};
    if (lstat(QFile::encodeName(path).constData(), &facts) != 0) return 0;
    return facts.st_mode & 07777;
}

} // namespace

// What lies in the collection is the owner's alone, whatever mode it came
// with (the owner's own bits stay: a script stays runnable); on the way back
// out a file gets group and other bits from the owner's as the umask allows.
TEST_F(SecretVaultTest, filesInTheCollectionAreOwnerOnly) {
    struct Case {
        const char* name;
        mode_t before, inside;
    } cases[] = {
        {"notes.txt", 0644, 0600},
        {"shared.txt", 0666, 0600},
        {"run.sh", 0755, 0700},
        {"mine.txt", 0600, 0600},
        {"read-only.txt", 0444, 0400},
    };
    auto vault = make();
    const mode_t mask = mode_t(FileSystem::currentUmask());
    for (const Case& c : cases) {
        const QString path = home.write(QStringLiteral("Docs/") + QLatin1String(c.name), "bytes");
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.before), 0);
        const VaultItem item = vault->moveToVault(path);
        EXPECT_EQ(vaultModeOf(stored(item)), c.inside) << c.name;
        vault->unlock();
        const QString back = vault->restoreFromVault(item.id);
        const mode_t owner = c.inside & 0700;
        EXPECT_EQ(vaultModeOf(back), (owner | ((owner >> 3 | owner >> 6) & ~mask & 077))) << c.name;
        vault->lock();
    }
    EXPECT_EQ(vaultModeOf(vaultFolder()), 0700u);

    // A file an older build left readable by others is narrowed at the next unlock.
    const VaultItem kept = vault->moveToVault(home.write(QStringLiteral("Docs/old.txt"), "old"));
    ASSERT_EQ(chmod(QFile::encodeName(stored(kept)).constData(), 0644), 0);
    vault->unlock();
    EXPECT_EQ(vaultModeOf(stored(kept)), 0600u);
}
