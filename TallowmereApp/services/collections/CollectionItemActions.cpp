// The item row's file actions and labels.
#include "collections/CollectionItemActions.h"

#include "components/Formatters.h"
#include "components/ResultRow.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "index/Model.h"
#include "components/FileManagerReveal.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "Platform/NotificationCenter.h"
#include "appcore/StudioNotifications.h"

#include <QDesktopServices>
#include <QUrl>

using StringTable::localized;

// Runs the row's file actions behind one shared check: each action first calls verifyVaultUnlocked
// and returns without effect when that says no. After the check an action uses the callback or
// store given in the services, or else the application-wide default, looked up at the time of the
// call. The label helpers run no such check.
ToastManager& CollectionItemActions::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

bool CollectionItemActions::verifyVaultUnlocked(const CollectionItem& item) const {
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    // A file outside the vault passes whatever the vault's state is; the lock matters just for a
    // vaulted one.
    if (!vault.isVaulted(item.filePath) || vault.isUnlocked()) return true;
    toasts().show(localized(QStringLiteral("Unlock Private Collection in Tallow first")), QStringLiteral("lock.fill"));
    return false;
}

// The callback runs only after the check has passed, so a locked file leaves the selection as it
// was and shows the toast instead. An empty callback is allowed.
void CollectionItemActions::select(const CollectionItem& item, const std::function<void()>& onSelect) const {
    if (!verifyVaultUnlocked(item)) return;
    if (onSelect) onSelect();
}

void CollectionItemActions::open(const CollectionItem& item) const {
    if (!verifyVaultUnlocked(item)) return;
    if (m_services.open) m_services.open(item.filePath);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(item.filePath));
}

void CollectionItemActions::reveal(const CollectionItem& item) const {
    if (!verifyVaultUnlocked(item)) return;
    if (m_services.reveal) m_services.reveal(item.filePath);
    else FileManagerReveal::show({item.filePath});
}

void CollectionItemActions::findSimilar(const CollectionItem& item) const {
    if (!verifyVaultUnlocked(item)) return;
    if (m_services.findSimilar) {
        m_services.findSimilar(item);
        return;
    }
    // Without a callback the item travels as a search result row inside the notification, so
    // listeners must read a ResultRow from the objectKey entry, not a CollectionItem.
    const ResultRow row = ResultRow::fromCollection(item.rowRecord());
    NotificationCenter::defaultCenter().post(StudioNotifications::searchStagedImage,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
}

void CollectionItemActions::copyPath(const CollectionItem& item) const {
    if (!verifyVaultUnlocked(item)) return;
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    // The shield's state is read afresh for each copy. A null pasteboard is handed on as it is,
    // unlike the other services, which are resolved here.
    SafeClipboard::copy(item.filePath, shield.isActive(), m_services.pasteboard, &shield);
    toasts().show(localized(QStringLiteral("Copied file path")), QStringLiteral("doc.on.doc"));
}

QString CollectionItemActions::kindLabel(const QString& kind) {
    const std::optional<FileKind> known = FileKinds::fromTitleOrRaw(kind);
    return known ? ResultRow::kindLabel(*known) : kind;
}

std::optional<QString> CollectionItemActions::sizeText(const std::optional<qint64>& cachedSize) {
    // A stored 0 or a negative number counts as unknown, the same as no size at all; 1 is the
    // smallest size that yields a text.
    if (!cachedSize || *cachedSize < 1) return std::nullopt;
    return Formatters::byteCount(*cachedSize);
}

QString CollectionItemActions::shownName(const CollectionItem& item) const {
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    // Both the shield and its title option must be on. This affects the shown name alone: the
    // actions above keep working with the item's real path.
    return shield.isActive() && shield.maskTitles() ? PrivacyMasker::mask(item.fileName) : item.fileName;
}
