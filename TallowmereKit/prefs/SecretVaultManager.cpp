// SecretVaultManager: the folder, the registry, the lock and the queries.
// The operations that move files are in SecretVaultFileOperations.cpp.
#include "prefs/SecretVaultManager.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/RealLocation.h"
#include "Platform/StoreFile.h"
#include "Platform/SystemError.h"
#include "Platform/WriteReplacing.h"
#include "prefs/VaultError.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Refuses every unlock: the application installs its own prompt.
class RefusingAuthenticator : public VaultAuthenticator {
public:
    // With this in place unlock() ends in the user-cancelled error, because a plain false is how
    // an authenticator reports a refusal.
    bool authenticate(const QString&) override { return false; }
};

// Seconds since 1970 with a fraction, the unit of VaultItem::addedAt: 1500 ms gives 1.5.
double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

} // namespace

// The registry path is built from m_vaultDirectory, so that member must stay declared before
// m_metadataFile in the class. cleanPath drops a trailing slash, so "/data/vault/" gives
// "/data/vault/vault_registry.json" with one separator.
SecretVaultManager::SecretVaultManager(const std::optional<QString>& customVaultDirectory, bool requiresAuthentication,
                                       Services services)
    : m_vaultDirectory(QDir::cleanPath(customVaultDirectory.value_or(AppPaths::privateCollection()))),
      m_metadataFile(m_vaultDirectory + QLatin1Char('/') + registryName),
      m_requiresAuthentication(requiresAuthentication), m_services(std::move(services)) {
    // unlock() calls the authenticator without a null check, so the pointer must be set from here
    // on.
    if (!m_services.authenticator) m_services.authenticator = std::make_shared<RefusingAuthenticator>();
    try {
        ensureFolder();
    } catch (const std::exception&) {
        // Moving in creates it again and reports the failure then.
    }
    // Does nothing when authentication is required, since the collection starts locked; unlock()
    // then makes up for it.
    reconcileOrphans();
}

SecretVaultManager& SecretVaultManager::shared() {
    static SecretVaultManager manager(std::nullopt, true);
    return manager;
}

// Null brings back the refusing one, so the pointer stays usable. An unlock already asking keeps
// its own shared copy and finishes with the authenticator it started with; m_unlocked is left as
// it was.
void SecretVaultManager::setAuthenticator(std::shared_ptr<VaultAuthenticator> authenticator) {
    std::lock_guard guard(m_mutex);
    m_services.authenticator = authenticator ? std::move(authenticator) : std::make_shared<RefusingAuthenticator>();
}

// Entries are lower case and without the dot, the form isProtectedOrPackage looks up; any other
// spelling here would never match.
const QSet<QString>& SecretVaultManager::protectedExtensions() {
    static const QSet<QString> extensions{
        "photolibrary", "photoslibrary", "aplibrary", "imovielibrary", "finalcutlibrary", "fcpbundle", "band",
        "logicx", "migratedphotolibrary", "migratedaplibrary", "tvlibrary", "musiclibrary", "app", "framework",
        "bundle", "plugin", "kext", "appex", "prefpane", "qlgenerator", "mdimporter", "saver", "xcodeproj",
        "xcworkspace", "playground", "cclibrary"};
    return extensions;
}

// The pointer in the services is not owned: whoever passes one must keep it alive as long as this
// manager. The same holds for center().
SafeSpecManager& SecretVaultManager::safeSpec() const {
    return m_services.safeSpec ? *m_services.safeSpec : SafeSpecManager::shared();
}

NotificationCenter& SecretVaultManager::center() const {
    return m_services.center ? *m_services.center : NotificationCenter::defaultCenter();
}

// mkpath also succeeds for a folder that exists, so the chmod below narrows an old folder as well
// as a new one.
void SecretVaultManager::ensureFolder() const {
    if (!QDir().mkpath(m_vaultDirectory))
        throw SystemError(errno ? errno : EACCES, QStringLiteral("create the folder ") + m_vaultDirectory);
    // What lies here is private: only the owner may list or read it.
    if (chmod(QFile::encodeName(m_vaultDirectory).constData(), 0700) != 0)
        throw SystemError(errno, QStringLiteral("protect the folder ") + m_vaultDirectory);
}

// Checks without locking, because the caller already holds m_mutex and a second lock on a
// std::mutex would deadlock.
void SecretVaultManager::requireUnlocked() const {
    if (!unlockedLocked()) throw VaultError::locked();
}

bool SecretVaultManager::isUnlocked() {
    std::lock_guard guard(m_mutex);
    return unlockedLocked();
}

// Works in three steps: copy the state under the lock, ask the owner without it, then take the
// lock again to record the answer. Holding the lock during the prompt would block other
// operations, lock() among them, until the owner replied.
void SecretVaultManager::unlock() {
    quint64 generation = 0;
    std::shared_ptr<VaultAuthenticator> authenticator;
    {
        std::lock_guard guard(m_mutex);
        generation = m_authenticationGeneration;
        authenticator = m_services.authenticator;
    }
    if (!authenticator->authenticate(unlockReason)) throw VaultError::userCancelled();
    {
        std::lock_guard guard(m_mutex);
        // A lock() while the owner was asked wins over the answer.
        if (m_authenticationGeneration != generation) throw VaultError::userCancelled();
        m_unlocked = true;
    }
    // Must come after the block above has released m_mutex, as reconcileOrphans takes it itself.
    // If lock() slips in between, it finds the collection locked and returns nothing.
    reconcileOrphans();
}

// The generation rises even when the collection is already locked, which is what cancels a prompt
// still open: unlock() noted 4, finds 5 and drops the owner's yes.
void SecretVaultManager::lock() {
    std::lock_guard guard(m_mutex);
    m_unlocked = false;
    ++m_authenticationGeneration;
}

// An absent registry is an empty collection, but a damaged one throws. Callers that go on to write
// must not take the second for the first, or the rewrite would wipe the recorded origins.
QList<VaultItem> SecretVaultManager::readRegistry() const {
    // Never through a link: the registry names what lies in the collection.
    const StoreFile::Bytes read = StoreFile::readBytes(m_metadataFile);
    if (std::holds_alternative<StoreFile::Missing>(read)) return {};
    if (const auto* damaged = std::get_if<StoreFile::Damaged>(&read))
        throw TallowmereError(QStringLiteral("The private collection's registry ") + damaged->reason + u'.');
    return VaultItem::decodeRegistry(std::get<QByteArray>(read));
}

void SecretVaultManager::writeRegistry(const QList<VaultItem>& items) const {
    // A hidden temporary name: a leftover after a crash is never adopted.
    writeReplacing(VaultItem::encodeRegistry(items), m_metadataFile, 0600, true);
}

// The name comes from the registry's text, so it is checked before it becomes part of a path:
// "a.jpg" gives a file in the folder, while "../a.jpg" holds a slash and throws instead of
// pointing outside it.
QString SecretVaultManager::storedPath(const VaultItem& item) const {
    if (!VaultItem::isPlainFileName(item.vaultRelativePath))
        throw VaultError(VaultError::vaultDomain, 400,
                         QStringLiteral("The stored name \"%1\" is not a file name of the private collection.")
                             .arg(item.vaultRelativePath));
    return m_vaultDirectory + QLatin1Char('/') + item.vaultRelativePath;
}

// Answers while locked too, as it gives away a number and no names.
int SecretVaultManager::itemCount() {
    std::lock_guard guard(m_mutex);
    try {
        return int(readRegistry().size());
    } catch (const std::exception&) {
        return 0;
    }
}

// An empty list can mean locked, unreadable or really empty; the caller cannot tell these apart
// from the result.
QList<VaultItem> SecretVaultManager::listItems() {
    std::lock_guard guard(m_mutex);
    if (!unlockedLocked()) return {};
    QList<VaultItem> items;
    try {
        items = readRegistry();
    } catch (const std::exception&) {
        return {};
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const VaultItem& a, const VaultItem& b) { return a.addedAt > b.addedAt; });
    return items;
}

QString SecretVaultManager::fileURL(const VaultItem& item) {
    std::lock_guard guard(m_mutex);
    requireUnlocked();
    return storedPath(item);
}

bool SecretVaultManager::isVaulted(const QString& path) const {
    const QString standardized = PathText::standardized(path);
    const QString folder = PathText::standardized(m_vaultDirectory);
    // The added slash keeps a sibling out: "/data/vault2/a" does not start with "/data/vault/".
    // The text test comes first, and the look at real locations catches paths that reach the
    // folder through a link.
    return standardized == folder || standardized.startsWith(folder + QLatin1Char('/'))
        || RealLocation::isSameOrInside(path, m_vaultDirectory);
}

// Compares the text exactly, with no cleaning of the path, and needs no unlock. An unreadable
// registry answers false.
bool SecretVaultManager::isVaultedOriginalPath(const QString& path) {
    std::lock_guard guard(m_mutex);
    try {
        const QList<VaultItem> items = readRegistry();
        return std::any_of(items.begin(), items.end(), [&](const VaultItem& item) { return item.originalPath == path; });
    } catch (const std::exception&) {
        return false;
    }
}

bool SecretVaultManager::isProtectedOrPackage(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Above 0, not 0: in ".app" the dot begins a hidden name and is no extension. "Trip.FCPBUNDLE"
    // is cut to "fcpbundle" and matches, even if it is a plain file.
    if (dot > 0 && protectedExtensions().contains(name.mid(dot + 1).toLower())) return true;
    // Folders, and with them every application or library bundle, stay where they are.
    return QFileInfo(path).isDir();
}

// Compares the folder's visible entries with the names already spoken for, by the registry or by a
// pending record, and registers the rest with a placeholder origin. Takes m_mutex for the whole
// run, so it must not be called with the lock held.
QList<VaultItem> SecretVaultManager::reconcileOrphans() {
    std::lock_guard guard(m_mutex);
    if (!unlockedLocked()) return {};
    const QDir folder(m_vaultDirectory);
    if (!folder.exists()) return {};
    // Hidden entries (our temporary files among them) are never listed.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    QList<VaultItem> items;
    try {
        items = readRegistry();
    } catch (const std::exception&) {
        // Leaving here keeps a damaged registry untouched; going on with an empty list would adopt
        // each stored file as a stray and overwrite the recorded origins.
        return {};
    }
    QSet<QString> known;
    for (const VaultItem& item : items) known.insert(item.vaultRelativePath);
    // A file a move in is still busy with, or one an interrupted move left,
    // has its own record: settleInterruptedMovesIn registers it with its origin.
    for (const QFileInfo& record : QDir(pendingLedger()).entryInfoList(QDir::Files)) {
        QFile file(record.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        // The record's "entry" is itself registry text kept in a string, so the registry decoder
        // reads it. Without these names a file in mid-move would be adopted here and lose its
        // origin.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        try {
            for (const VaultItem& pending :
                 VaultItem::decodeRegistry(object.value(QStringLiteral("entry")).toString().toUtf8()))
                known.insert(pending.vaultRelativePath);
        } catch (const std::exception&) {
        }
    }
    QList<VaultItem> adopted;
    for (const QFileInfo& entry : entries) {
        // Files an older build moved in kept their modes: owner-only now.
        FileSystem::narrowToOwner(entry.filePath());
        const QString name = entry.fileName();
        // The registry lies in the same folder and must not adopt itself. The narrowing above
        // comes before this test so that it covers the registry and known files too.
        if (name == registryName || name == QLatin1String(".DS_Store") || known.contains(name)) continue;
        VaultItem item;
        item.id = QUuid::createUuid();
        item.originalPath = VaultItem::recoveredOrigin;
        // The prefix is for display; vaultRelativePath below keeps the bare name, since that is
        // what finds the file on disk.
        item.fileName = VaultItem::recoveredPrefix + name;
        item.fileSize = entry.isFile() ? entry.size() : 0;
        item.kind = VaultItem::kindOf(name);
        item.vaultRelativePath = name;
        item.addedAt = now();
        items.append(item);
        adopted.append(item);
    }
    if (!adopted.isEmpty()) {
        try {
            // Writes old and adopted entries together, because the registry is replaced as a
            // whole.
            writeRegistry(items);
        } catch (const std::exception&) {
            // Adopted again at the next unlock.
        }
    }
    return adopted;
}
