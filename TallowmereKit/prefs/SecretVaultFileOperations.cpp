// SecretVaultManager: the operations that move files into the private
// collection, back out of it and out of existence. Each runs under the
// manager's lock from start to end; every move refuses to replace what is at
// its destination (FileMove), and a change whose registry cannot be written
// is undone where it can be.
#include "prefs/SecretVaultManager.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
#include "Platform/IntentLedger.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "Platform/TempFolder.h"
#include "prefs/CoreNotifications.h"
#include "prefs/VaultError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QJsonObject>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileSystem::exists;
using FileSystem::makeFolder;
using PathText::extensionOf;
using PathText::lastComponent;

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString downloadsFolder() {
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    if (!folders.isEmpty() && !folders.first().isEmpty()) return folders.first();
    return AppPaths::home() + QStringLiteral("/Downloads");
}

VaultError notFound() {
    return VaultError(VaultError::vaultDomain, 404, QStringLiteral("Item not found in Secret Vault registry."));
}


// Why the item at `path` cannot move in as it is, or nothing.
QString refusal(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0) return {};
    const QString name = lastComponent(path);
    if (S_ISLNK(status.st_mode))
        return name + QStringLiteral(" is a link: the Private Collection would keep only the link, not the file it "
                                     "points to. Add that file itself.");
    if (S_ISDIR(status.st_mode)) return {};  // refused below with packages
    if (!S_ISREG(status.st_mode))
        return name + QStringLiteral(" is not a regular file and cannot be moved into the Private Collection.");
    if (status.st_nlink > 1)
        return name + QStringLiteral(" has %1 other names (hard links) that would stay readable outside the Private "
                                     "Collection. Remove them first, or add a copy instead.")
                          .arg(qulonglong(status.st_nlink - 1));
    return {};
}

} // namespace

QString SecretVaultManager::pendingLedger() const { return m_vaultDirectory + QStringLiteral("/.pending"); }

VaultItem SecretVaultManager::moveToVault(const QString& path) {
    VaultItem item;
    {
        std::lock_guard guard(m_mutex);
        if (!exists(path))
            throw VaultError(VaultError::vaultDomain, 404, QStringLiteral("File does not exist at path: ") + path);
        if (const QString why = refusal(path); !why.isEmpty()) throw VaultError(VaultError::vaultDomain, 400, why);
        // Whatever already lies in the collection (the registry among it),
        // reached by any path or link, cannot be moved into it again.
        if (isVaulted(path))
            throw VaultError(VaultError::vaultDomain, 400,
                             lastComponent(path) + QStringLiteral(" is already in the Private Collection."));
        if (isProtectedOrPackage(path))
            throw VaultError(VaultError::vaultDomain, 400,
                             QStringLiteral("Packages, bundles, and directories (") + lastComponent(path)
                                 + QStringLiteral(") cannot be moved into Private Collection."));
        ensureFolder();

        item.id = QUuid::createUuid();
        const QString extension = extensionOf(lastComponent(path));
        item.vaultRelativePath =
            VaultItem::idText(item.id) + QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("dat") : extension);
        const QString destination = m_vaultDirectory + QLatin1Char('/') + item.vaultRelativePath;
        item.fileSize = QFileInfo(path).size();
        item.kind = VaultItem::kindOf(lastComponent(path));

        QList<VaultItem> items = readRegistry();
        item.originalPath = path;
        item.fileName = lastComponent(path);
        // While pictures are taken, one time for every entry (TempFolder), so
        // the collection's pictures show the same "Added" on every run.
        item.addedAt = double(TempFolder::fixtureTime(QDateTime::currentDateTime()).toMSecsSinceEpoch()) / 1000.0;
        // A kill between the move and the registry (a copy across volumes
        // takes a while) would leave a file nobody knows came from here: the
        // record says, for the next start (settleInterruptedMovesIn).
        const QString record = IntentLedger(pendingLedger()).add(
            QJsonObject{{QStringLiteral("entry"), QString::fromUtf8(VaultItem::encodeRegistry({item}))}});
        struct Forget {
            QString record;
            bool armed = true;
            ~Forget() {
                if (armed && !record.isEmpty()) IntentLedger::remove(record);
            }
        } forget{record};
        suppress(destination);
        FileMove::moveNoReplace(path, destination);
        // Owner-only in the collection, whatever the file allowed before.
        FileSystem::narrowToOwner(destination);
        if (m_services.goOnAfterMoveIn && !m_services.goOnAfterMoveIn()) {
            forget.armed = false;
            throw VaultError(VaultError::vaultDomain, 500, QStringLiteral("Stopped after the move."));
        }

        items.append(item);
        try {
            writeRegistry(items);
        } catch (...) {
            try {
                FileMove::moveNoReplace(destination, path);
            } catch (const std::exception&) {
                // The file stays in the collection; the next unlock adopts it.
            }
            throw;
        }
    }
    // Where the bytes went, too: caches keyed by the file's size and time
    // find what they hold of it from there.
    center().post(CoreNotifications::didVaultFile,
                  {{CoreNotifications::objectKey, path},
                   {CoreNotifications::newPathKey, m_vaultDirectory + QLatin1Char('/') + item.vaultRelativePath}});
    return item;
}

SecretVaultManager::Restored SecretVaultManager::restoreItemLocked(const QUuid& id,
                                                                   const std::optional<QString>& destinationDirectory,
                                                                   QList<VaultItem>& items) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const VaultItem& item) { return item.id == id; });
    if (found == items.end()) throw notFound();
    const VaultItem item = *found;
    const QString source = storedPath(item);
    if (!exists(source)) {
        items.erase(found);
        throw VaultError(VaultError::vaultDomain, 404, QStringLiteral("Vaulted file missing from disk."));
    }

    QString folder;
    QString name;
    if (destinationDirectory) {
        folder = *destinationDirectory;
        name = restoredFileName(item);
    } else if (item.isOriginalPathKnown()) {
        folder = folderOf(item.originalPath);
        name = lastComponent(item.originalPath);
    } else {
        folder = downloadsFolder();
        name = restoredFileName(item);
    }
    makeFolder(folder);

    const QString base = PathText::stemOf(name);
    const QString extension = extensionOf(name);
    const auto candidateFor = [&](int n) {
        if (n == 0) return folder + QLatin1Char('/') + name;
        QString candidate = folder + QLatin1Char('/') + base + QStringLiteral(" (%1)").arg(n);
        if (!extension.isEmpty()) candidate += QLatin1Char('.') + extension;
        return candidate;
    };
    for (int n = 0;; ++n) {
        const QString candidate = candidateFor(n);
        if (exists(candidate)) continue;
        suppress(candidate);
        try {
            FileMove::moveNoReplace(source, candidate);
        } catch (const SystemError& error) {
            // Something took the name since we looked: try the next one.
            if (error.code() == EEXIST) continue;
            throw;
        }
        // Back among the user's files it gets the mode a new file of theirs would.
        FileSystem::widenByUmask(candidate);
        items.removeIf([&](const VaultItem& entry) { return entry.id == id; });
        return {candidate, item};
    }
}

QString SecretVaultManager::restoredFileName(const VaultItem& item) {
    if (item.isOriginalPathKnown()) return lastComponent(item.originalPath);
    QString name = item.fileName;
    if (name.startsWith(VaultItem::recoveredPrefix)) name = name.mid(VaultItem::recoveredPrefix.size());
    const QString storedExtension = extensionOf(item.vaultRelativePath);
    if (!storedExtension.isEmpty() && extensionOf(name).isEmpty() && !name.isEmpty())
        name += QLatin1Char('.') + storedExtension;
    // A recorded name that is no plain file name must not lead elsewhere.
    if (name.isEmpty() || !VaultItem::isPlainFileName(name)) return item.vaultRelativePath;
    return name;
}

QString SecretVaultManager::restoreFromVault(const QUuid& id, const std::optional<QString>& destinationDirectory) {
    std::lock_guard guard(m_mutex);
    requireUnlocked();
    QList<VaultItem> items = readRegistry();
    const Restored restored = restoreItemLocked(id, destinationDirectory, items);
    try {
        writeRegistry(items);
    } catch (...) {
        try {
            FileMove::moveNoReplace(restored.restoredURL,
                                    m_vaultDirectory + QLatin1Char('/') + restored.originalItem.vaultRelativePath);
        } catch (const std::exception&) {
            // The file stays where it was restored.
        }
        throw;
    }
    return restored.restoredURL;
}

QStringList SecretVaultManager::restoreAllFromVault(const std::optional<QString>& destinationDirectory) {
    std::lock_guard guard(m_mutex);
    requireUnlocked();
    const QList<VaultItem> registry = readRegistry();
    QList<VaultItem> working = registry;
    QStringList restored;
    QList<VaultRestoreAllError::Failure> failures;
    for (const VaultItem& item : registry) {
        try {
            restored.append(restoreItemLocked(item.id, destinationDirectory, working).restoredURL);
        } catch (const std::exception& error) {
            failures.append({item.fileName, QString::fromUtf8(error.what())});
        }
    }
    writeRegistry(working);
    if (!failures.isEmpty()) throw VaultRestoreAllError(restored, failures);
    return restored;
}

void SecretVaultManager::deleteFromVault(const QUuid& id) {
    std::lock_guard guard(m_mutex);
    requireUnlocked();
    QList<VaultItem> items = readRegistry();
    const auto found = std::find_if(items.begin(), items.end(), [&](const VaultItem& item) { return item.id == id; });
    if (found == items.end()) return;
    const QString stored = storedPath(*found);
    const QFileInfo facts(stored);
    if (facts.isDir() && !facts.isSymLink()) {
        // An adopted folder: removed with what it holds (links are not followed).
        FileSystem::removeTree(stored);
    } else if (exists(stored) && unlink(QFile::encodeName(stored).constData()) != 0) {
        throw SystemError(errno, QStringLiteral("remove ") + stored);
    }
    items.erase(found);
    writeRegistry(items);
}

void SecretVaultManager::suppress(const QString& path) {
    safeSpec().suppress(PathText::standardized(path), suppressionSeconds);
}

QStringList SecretVaultManager::settleInterruptedMovesIn() {
    std::lock_guard guard(m_mutex);
    QStringList lines;
    const IntentLedger ledger(pendingLedger());
    for (const IntentLedger::Entry& entry : ledger.leftovers()) {
        QList<VaultItem> recorded;
        try {
            recorded = VaultItem::decodeRegistry(entry.record.value(QStringLiteral("entry")).toString().toUtf8());
        } catch (const std::exception&) {
        }
        if (recorded.size() != 1 || !VaultItem::isPlainFileName(recorded.first().vaultRelativePath)) {
            IntentLedger::remove(entry.path);
            continue;
        }
        const VaultItem& item = recorded.first();
        const QString stored = storedPath(item);
        // Not moved yet, or moved and registered: nothing was left half done.
        if (!exists(stored)) {
            IntentLedger::remove(entry.path);
            continue;
        }
        QList<VaultItem> items;
        bool readable = true;
        try {
            items = readRegistry();
        } catch (const std::exception&) {
            readable = false;
        }
        if (readable && std::any_of(items.begin(), items.end(), [&](const VaultItem& known) {
                return known.vaultRelativePath == item.vaultRelativePath;
            })) {
            IntentLedger::remove(entry.path);
            continue;
        }
        if (readable) {
            FileSystem::narrowToOwner(stored);
            items.append(item);
            try {
                writeRegistry(items);
                IntentLedger::remove(entry.path);
                lines.append(QStringLiteral("registered %1 in the private collection: an interrupted move had put it "
                                            "there without its entry")
                                 .arg(item.originalPath));
                continue;
            } catch (const std::exception&) {
            }
        }
        // The registry cannot take it: the file goes back where it was.
        try {
            suppress(item.originalPath);
            FileMove::moveNoReplace(stored, item.originalPath);
            FileSystem::widenByUmask(item.originalPath);
            IntentLedger::remove(entry.path);
            lines.append(QStringLiteral("moved %1 back out of the private collection: an interrupted move had left it "
                                        "there and the registry cannot be written")
                             .arg(item.originalPath));
        } catch (const std::exception& error) {
            lines.append(QStringLiteral("%1 lies in the private collection as %2 without an entry, and cannot be "
                                        "moved back: %3")
                             .arg(item.originalPath, stored, QString::fromUtf8(error.what())));
        }
    }
    return lines;
}
