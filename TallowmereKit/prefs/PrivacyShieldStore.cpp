// PrivacyShieldStore: see PrivacyShieldStore.h.
#include "prefs/PrivacyShieldStore.h"

#include "prefs/CoreNotifications.h"
#include "prefs/PreferenceStorage.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Holds the shield's switches and cloaked folders in memory, writes each assignment through to the
// user defaults, and decides which paths the cloaked folders cover. Folder changes pass through
// assignFolders(), which swaps in a new set with its canonical forms and a higher generation under
// the lock. Filters work on a copy of that state: covers() compares a path as written first, then
// with its parent folder resolved. Resolved parents are cached per generation, so a new folder set
// makes the old entries unusable.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

bool isAtOrBelow(const QString& path, const QString& folder) {
    if (path == folder) return true;
    // The root needs its own case because it already ends in the separator that the test below
    // expects right after the folder.
    if (folder == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    // The separator check stops a shared prefix from counting as a parent: "/a/bc" starts with
    // "/a/b", but the character at index 4 is "c", not "/".
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

} // namespace

PrivacyShieldStore::PrivacyShieldStore(UserDefaults& defaults, NotificationCenter& center, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_center(center) {
    const auto load = [&](std::atomic<bool>& field, const QString& switchKey) {
        // A switch that was never stored counts as on; a stored "off" is kept.
        const auto stored = defaults.value(switchKey);
        field.store(stored ? PreferenceStorage::boolReading(stored) : true);
    };
    load(m_blurThumbnails, blurThumbnailsKey);
    load(m_maskPaths, maskPathsKey);
    load(m_redactSensitiveText, redactSensitiveTextKey);
    load(m_maskTitles, maskTitlesKey);
    load(m_hideGhostFolders, hideGhostFoldersKey);
    load(m_transientClipboard, transientClipboardKey);
    load(m_hideVisualSearchPreviews, hideVisualSearchPreviewsKey);
    load(m_strictThumbnailCloaking, strictThumbnailCloakingKey);
    m_active.store(PreferenceStorage::boolReading(defaults.value(activeKey)));
    QSet<QString> folders;
    for (const QString& folder : defaults.stringArray(key).value_or(QStringList()))
        folders.insert(withoutTrailingSlash(folder));
    // The generation stays 0 here, equal to the cache's starting value, so the first filters can
    // use the cache straight away.
    for (const QString& folder : folders) m_folders.canonical.append(canonicalForm(folder));
    m_folders.given = std::move(folders);
}

PrivacyShieldStore& PrivacyShieldStore::shared() {
    static PrivacyShieldStore store(UserDefaults::standard());
    return store;
}

QSet<QString> PrivacyShieldStore::cloakedFolderPaths() const {
    std::lock_guard guard(m_lock);
    return m_folders.given;
}

void PrivacyShieldStore::assignSwitch(std::atomic<bool>& field, const QString& switchKey, bool value,
                                      void (PrivacyShieldStore::*signal)()) {
    // The field changes before the settings are written and the signal is sent, so an observer
    // called from either reads the new value. The exchange also yields the old value, which
    // decides whether to signal.
    const bool old = field.exchange(value);
    m_defaults.setBool(switchKey, value);
    if (old != value) Q_EMIT(this->*signal)();
}

void PrivacyShieldStore::setIsActive(bool value) {
    assignSwitch(m_active, activeKey, value, &PrivacyShieldStore::isActiveChanged);
    // Posted last, when both the field and the settings already hold the value.
    m_center.post(CoreNotifications::privacyShieldDidChange, {{CoreNotifications::objectKey, value}});
}

void PrivacyShieldStore::setBlurThumbnails(bool value) {
    assignSwitch(m_blurThumbnails, blurThumbnailsKey, value, &PrivacyShieldStore::blurThumbnailsChanged);
}
void PrivacyShieldStore::setMaskPaths(bool value) {
    assignSwitch(m_maskPaths, maskPathsKey, value, &PrivacyShieldStore::maskPathsChanged);
}
void PrivacyShieldStore::setRedactSensitiveText(bool value) {
    assignSwitch(m_redactSensitiveText, redactSensitiveTextKey, value, &PrivacyShieldStore::redactSensitiveTextChanged);
}
void PrivacyShieldStore::setMaskTitles(bool value) {
    assignSwitch(m_maskTitles, maskTitlesKey, value, &PrivacyShieldStore::maskTitlesChanged);
}
void PrivacyShieldStore::setHideGhostFolders(bool value) {
    assignSwitch(m_hideGhostFolders, hideGhostFoldersKey, value, &PrivacyShieldStore::hideGhostFoldersChanged);
}
void PrivacyShieldStore::setTransientClipboard(bool value) {
    assignSwitch(m_transientClipboard, transientClipboardKey, value, &PrivacyShieldStore::transientClipboardChanged);
}
void PrivacyShieldStore::setHideVisualSearchPreviews(bool value) {
    assignSwitch(m_hideVisualSearchPreviews, hideVisualSearchPreviewsKey, value,
                 &PrivacyShieldStore::hideVisualSearchPreviewsChanged);
}
void PrivacyShieldStore::setStrictThumbnailCloaking(bool value) {
    assignSwitch(m_strictThumbnailCloaking, strictThumbnailCloakingKey, value,
                 &PrivacyShieldStore::strictThumbnailCloakingChanged);
}

// Replaces the set and persists it; the folder setters run on the main
// thread, so the settings are written in the order of the changes. The user
// defaults call their observers at once: they are written after the lock is
// released.
void PrivacyShieldStore::assignFolders(const QSet<QString>& paths) {
    QSet<QString> given;
    for (const QString& path : paths) given.insert(withoutTrailingSlash(path));
    QStringList canonical;
    // Resolving asks the file system, so it is done before the lock is taken and does not hold up
    // searches that want a snapshot.
    for (const QString& folder : given) canonical.append(canonicalForm(folder));
    bool changed = false;
    {
        std::lock_guard guard(m_lock);
        changed = given != m_folders.given;
        // The generation rises even when the same set is assigned again, so that also drops
        // remembered locations and picks up links that have changed on disk.
        m_folders = Folders{given, canonical, m_folders.generation + 1};
    }
    m_defaults.setStringArray(key, QStringList(given.begin(), given.end()));
    if (changed) Q_EMIT cloakedFolderPathsChanged();
}

void PrivacyShieldStore::setCloakedFolderPaths(const QSet<QString>& paths) { assignFolders(paths); }

void PrivacyShieldStore::resetToDefaults() {
    // Going through the setters persists all eight values but signals only those that were off.
    setBlurThumbnails(true);
    setMaskPaths(true);
    setRedactSensitiveText(true);
    setMaskTitles(true);
    setHideGhostFolders(true);
    setTransientClipboard(true);
    setHideVisualSearchPreviews(true);
    setStrictThumbnailCloaking(true);
}

bool PrivacyShieldStore::isCloaked(const QString& folder) const {
    std::lock_guard guard(m_lock);
    // A plain set lookup: a subfolder of a cloaked folder, or a link to one, gives false here,
    // unlike in isPathCloaked().
    return m_folders.given.contains(withoutTrailingSlash(folder));
}

void PrivacyShieldStore::toggleCloak(const QString& folder) {
    const QString path = withoutTrailingSlash(folder);
    QSet<QString> paths = cloakedFolderPaths();
    // remove() reports whether the folder was in the set; if it was not, this call is the one that
    // adds it.
    if (!paths.remove(path)) paths.insert(path);
    assignFolders(paths);
}

void PrivacyShieldStore::setCloaked(const QString& folder, bool isCloaked) {
    const QString path = withoutTrailingSlash(folder);
    // The lock is not held between this copy and assignFolders(), so folder changes must stay on
    // one thread or one of two edits could be lost.
    QSet<QString> paths = cloakedFolderPaths();
    if (isCloaked)
        paths.insert(path);
    else
        paths.remove(path);
    assignFolders(paths);
}

PrivacyShieldStore::Folders PrivacyShieldStore::foldersSnapshot() const {
    std::lock_guard guard(m_lock);
    // Set, canonical list and generation are copied together, so a filter never mixes two states.
    return m_folders;
}

bool PrivacyShieldStore::covers(const Folders& folders, const QString& path) const {
    // With nothing cloaked, no path is cleaned and no folder resolved.
    if (folders.given.isEmpty()) return false;
    const QString plain = withoutTrailingSlash(path);
    for (const QString& folder : folders.given)
        if (isAtOrBelow(plain, folder)) return true;
    // The row's name as written below its folder's real location.
    const QString clean = withoutTrailingSlash(QDir::cleanPath(plain));
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    // A bare name has no folder to resolve, so the comparison as written is final.
    if (slash < 0) return false;
    const QString parent = resolvedFolder(folders, slash == 0 ? QStringLiteral("/") : clean.left(slash));
    // Example: "/data/real" is cloaked and "/home/l" links to it. For "/home/l/a.txt" the parent
    // resolves to "/data/real", giving "/data/real/a.txt", which is covered. A root parent is
    // turned into an empty string so that the result does not start with "//".
    const QString real = (parent == QLatin1String("/") ? QString() : parent) + clean.mid(slash);
    for (const QString& folder : folders.canonical)
        if (isAtOrBelow(real, folder)) return true;
    return false;
}

QString PrivacyShieldStore::resolvedFolder(const Folders& folders, const QString& folder) const {
    {
        std::lock_guard guard(m_cacheLock);
        if (m_cacheGeneration == folders.generation) {
            const auto found = m_resolvedFolders.constFind(folder);
            if (found != m_resolvedFolders.constEnd()) return *found;
        }
    }
    // Runs without the cache lock so that a slow disk does not block other threads. The cache may
    // move to another generation meanwhile, which is why it is compared again below.
    const QString canonical = canonicalForm(folder);
    ++m_folderResolutions;
    std::lock_guard guard(m_cacheLock);
    if (m_cacheGeneration != folders.generation) {
        // Only a newer state replaces the cache; a filter still running on
        // an older one leaves it alone.
        if (folders.generation < m_cacheGeneration) return canonical;
        m_resolvedFolders.clear();
        m_cacheGeneration = folders.generation;
    }
    // Bounds the memory used. Emptying the whole cache costs only repeated lookups, not
    // correctness.
    if (m_resolvedFolders.size() >= 20000) m_resolvedFolders.clear();
    m_resolvedFolders.insert(folder, canonical);
    return canonical;
}

// Takes a new snapshot on each call; for a list, visiblePaths() takes one for all rows, which also
// keeps the answer consistent across them.
bool PrivacyShieldStore::isPathCloaked(const QString& path) const { return covers(foldersSnapshot(), path); }

QList<SearchHit> PrivacyShieldStore::visibleSearchHits(const QList<SearchHit>& hits, bool active) const {
    return visiblePaths<SearchHit>(hits, active, [](const SearchHit& hit) { return hit.path; });
}

bool PrivacyShieldStore::isItemVisible(const QString& filePath, bool active) const {
    if (!active) return true;
    // The switch is read first, so no lock is taken and no folder resolved while hiding is off.
    if (hideGhostFolders()) return !isPathCloaked(filePath);
    return true;
}

QString PrivacyShieldStore::canonicalForm(const QString& path) {
    QString absolute = withoutTrailingSlash(QDir::cleanPath(path));
    if (absolute.isEmpty()) return absolute;
    // Resolve the longest part that exists; keep the rest as written.
    QString existing = absolute;
    QString rest;
    while (true) {
        // canonicalFilePath() is empty for a path that does not exist, so the loop moves the last
        // component to `rest` and tries the parent. If "/a/l" links to "/b" and has no "x",
        // "/a/l/x/y" is tried, then "/a/l/x", then "/a/l", giving "/b/x/y".
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty()) return withoutTrailingSlash(resolved + rest);
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // Ends the loop when no parent below the root is left to try; the cleaned path is then
        // returned unresolved.
        if (slash <= 0) return absolute;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}
