// The private collection: a folder (mode 0700) in the application's data
// folder into which the user moves files that should disappear from their
// folders and from search, and the registry "vault_registry.json" beside them
// that records where each came from. Files are moved, not copied and not
// enciphered. Moving in needs no unlock; listing, restoring and deleting need
// the owner's authentication (VaultAuthenticator) when the collection
// requires it.
//
// One lock serialises every registry and file operation for its whole run,
// file moves included; it is not re-entrant, so no operation calls another
// public one while holding it. Any thread; unlock() blocks while the owner
// is asked, so call it off the main thread.
#pragma once

#include "Platform/NotificationCenter.h"
#include "index/SafeSpecManager.h"
#include "prefs/VaultAuthenticator.h"
#include "prefs/VaultItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What the collection works with; tests pass their own.
struct VaultServices {
    std::shared_ptr<VaultAuthenticator> authenticator;  // null: refuses every unlock
    SafeSpecManager* safeSpec = nullptr;                // null: SafeSpecManager::shared()
    NotificationCenter* center = nullptr;               // null: the default centre
    // Asked after a file moving in lies in the collection and before its
    // entry is written; false stops the move right there, as a kill would
    // (tests of what the next start does). Null: always goes on.
    std::function<bool()> goOnAfterMoveIn;
};

class SecretVaultManager {
public:
    static inline const QString registryName = QStringLiteral("vault_registry.json");
    static inline const QString unlockReason = QStringLiteral("Open Tallow Private Collection");
    // Seconds the destination of each move is announced to the watchers.
    static constexpr double suppressionSeconds = 30;

    using Services = VaultServices;

    // `customVaultDirectory` absent: AppPaths::privateCollection(). Creates the
    // folder (mode 0700; an existing one is narrowed to 0700), ignoring a
    // failure, then adopts stray files when the collection is open.
    SecretVaultManager(const std::optional<QString>& customVaultDirectory, bool requiresAuthentication,
                       Services services = {});
    SecretVaultManager(const SecretVaultManager&) = delete;
    SecretVaultManager& operator=(const SecretVaultManager&) = delete;

    // The default folder, requiring authentication, with an authenticator
    // that refuses until the application installs its own.
    static SecretVaultManager& shared();
    void setAuthenticator(std::shared_ptr<VaultAuthenticator> authenticator);

    const QString& vaultDirectory() const { return m_vaultDirectory; }
    const QString& metadataFile() const { return m_metadataFile; }
    static const QSet<QString>& protectedExtensions();

    bool isUnlocked();
    // Asks the owner (reason "Open Tallow Private Collection") and opens the
    // collection, then adopts stray files. Throws the authenticator's error,
    // or the user-cancelled error for a refusal or when lock() ran meanwhile.
    void unlock();
    void lock();

    // Registry entries; 0 when the registry is absent or unreadable.
    int itemCount();
    // Newest first (equal times keep registry order); empty while locked.
    QList<VaultItem> listItems();
    // The stored file's path, whether or not it exists. Throws the locked
    // error, and VaultError 400 for a stored name that is not one file name.
    QString fileURL(const VaultItem& item);
    // Where an entry's file lies, known from the entry alone: needs no
    // unlock. Throws VaultError 400 like fileURL.
    QString storedLocation(const VaultItem& item) const { return storedPath(item); }
    // The collection folder itself or anything below it, by the path's text
    // or by where its folders' links really lead.
    bool isVaulted(const QString& path) const;
    // Some entry came from exactly this path.
    bool isVaultedOriginalPath(const QString& path);
    // A protected extension, a folder (links followed), or unreadable facts
    // count as "must not be moved in" as the rules say.
    static bool isProtectedOrPackage(const QString& path);
    // Adopts visible files of the folder that no entry names; gives them.
    QList<VaultItem> reconcileOrphans();

    // Moves a file in (needs no unlock); posts `didVaultFile` with the former
    // path after the lock is released. Only a regular file with no other name
    // moves in: a link would keep only the link, and another hard link would
    // leave the contents readable where it lies; both are refused (VaultError
    // 400), as is every other kind of item.
    VaultItem moveToVault(const QString& path);
    // Settles the moves in that a process which is gone left between the move
    // and the registry (each is recorded in the hidden ledger ".pending"
    // before it starts): a file that lies in the collection with no entry is
    // registered from the record, or moved back to where it came from when
    // the registry cannot be written; a move that never happened is dropped.
    // Needs no unlock, like moving in. One line per file for the user.
    QStringList settleInterruptedMovesIn();
    // Back to where it came from (no destination) or into `destinationDirectory`
    // under a free name; gives the new path.
    QString restoreFromVault(const QUuid& id, const std::optional<QString>& destinationDirectory = std::nullopt);
    // Restores every entry in registry order and rewrites the registry. When
    // any entry could not be restored, throws VaultRestoreAllError naming
    // every such file and listing those that came back.
    QStringList restoreAllFromVault(const std::optional<QString>& destinationDirectory = std::nullopt);
    // Removes the stored file for good and its entry; an unknown id is no error.
    void deleteFromVault(const QUuid& id);

    // The name for a restore that cannot use the file's former place.
    static QString restoredFileName(const VaultItem& item);

private:
    struct Restored {
        QString restoredURL;
        VaultItem originalItem;
    };

    void requireUnlocked() const;  // under m_mutex
    bool unlockedLocked() const { return !m_requiresAuthentication || m_unlocked; }
    void ensureFolder() const;
    QString pendingLedger() const;
    // Absent registry: empty. Throws for a registry that cannot be read or decoded.
    QList<VaultItem> readRegistry() const;
    void writeRegistry(const QList<VaultItem>& items) const;
    QString storedPath(const VaultItem& item) const;
    Restored restoreItemLocked(const QUuid& id, const std::optional<QString>& destinationDirectory,
                               QList<VaultItem>& items);
    void suppress(const QString& path);
    SafeSpecManager& safeSpec() const;
    NotificationCenter& center() const;

    QString m_vaultDirectory;
    QString m_metadataFile;
    std::mutex m_mutex;
    bool m_requiresAuthentication;
    bool m_unlocked = false;              // guarded by m_mutex
    quint64 m_authenticationGeneration = 0;  // guarded by m_mutex
    Services m_services;                  // the authenticator is guarded by m_mutex
};
