// The pinned move-target folders and the destinations offered with them.
#include "shelf/PinnedFoldersStore.h"

#include "Platform/PathText.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

using PathText::standardized;

// Follows links, so a link to a folder counts as one; false for a missing path.
bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

} // namespace

PinnedFoldersStore& PinnedFoldersStore::shared() {
    // Allocated once and never deleted, so the reference stays valid until the process ends.
    static PinnedFoldersStore* store = new PinnedFoldersStore(UserDefaults::standard());
    return *store;
}

PinnedFoldersStore::PinnedFoldersStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    load();
}

void PinnedFoldersStore::load() {
    const auto stored = m_defaults.stringArray(key);
    if (!stored) return;
    for (const QString& path : *stored) {
        const QString folder = standardized(path);
        // A missing folder is dropped from memory only. The stored array keeps it until the next
        // save, so if nothing is saved meanwhile, a folder that is back at a later start is pinned
        // again.
        if (isFolder(folder)) m_pinnedFolders.append(folder);
    }
}

void PinnedFoldersStore::save() {
    m_defaults.setStringArray(key, m_pinnedFolders);
    Q_EMIT pinnedFoldersChanged();
}

bool PinnedFoldersStore::isPinned(const QString& url) const {
    return m_pinnedFolders.contains(standardized(url));
}

bool PinnedFoldersStore::pin(const QString& url) {
    const QString folder = standardized(url);
    if (!isFolder(folder)) return false;
    if (m_pinnedFolders.contains(folder)) return false;
    m_pinnedFolders.append(folder);
    save();
    return true;
}

void PinnedFoldersStore::unpin(const QString& url) {
    // No check that the folder exists, so one deleted since it was pinned can still be unpinned.
    m_pinnedFolders.removeAll(standardized(url));
    save();
}

void PinnedFoldersStore::togglePin(const QString& url) {
    if (isPinned(url)) unpin(url);
    else pin(url);
}

void PinnedFoldersStore::clearAll() {
    m_pinnedFolders.clear();
    save();
}

QStringList PinnedFoldersStore::defaultQuickTargets() {
    QStringList folders;
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DesktopLocation,
                                QStandardPaths::DocumentsLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // Qt answers with an empty string when it cannot determine the location.
        if (!path.isEmpty()) folders.append(path);
    }
    return folders;
}

QStringList PinnedFoldersStore::allTargetFolders() const {
    QStringList taken;
    QSet<QString> seen;
    // Pinned folders come first, so a pinned Downloads folder keeps its pinned place and is not
    // repeated among the defaults.
    for (const QString& path : m_pinnedFolders + defaultQuickTargets()) {
        const QString folder = standardized(path);
        if (seen.contains(folder) || !QFileInfo::exists(folder)) continue;
        seen.insert(folder);
        // The standardized form serves the comparison only; the path is returned as it was given.
        taken.append(path);
    }
    return taken;
}
