// The application-wide privacy shield: the on/off switch, eight aspect
// switches that say what the shield does while it is on, and the cloaked
// folders whose files disappear from results while it is on. The store keeps,
// persists (user defaults, fixed keys) and announces these settings and
// offers filters over paths; the screens mask, shorten, blur and mark.
//
// An observable model: each property has a change signal that fires only when
// the value really changes. Assigning `isActive` also posts
// `privacyShieldDidChange` on the notification centre on every assignment.
// The switches are atomics, so any thread reads them without a lock (the
// filters run on search threads and read `isActive` per row); they are
// assigned from the main thread. The folder set is guarded by a lock held
// only to copy or replace it; settings are written and signals sent after it
// is released, so an observer may read the store.
//
// The filters run per result row on every search. A row's real location is
// its folder's, resolved once per folder and remembered until the cloaked
// folders change, so a search asks the file system once per folder, not once
// per row; the row's own name is taken as written (indexed rows are never
// links).
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "search/SearchHit.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

class PrivacyShieldStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool blurThumbnails READ blurThumbnails WRITE setBlurThumbnails NOTIFY blurThumbnailsChanged)
    Q_PROPERTY(bool maskPaths READ maskPaths WRITE setMaskPaths NOTIFY maskPathsChanged)
    Q_PROPERTY(bool redactSensitiveText READ redactSensitiveText WRITE setRedactSensitiveText NOTIFY
                   redactSensitiveTextChanged)
    Q_PROPERTY(bool maskTitles READ maskTitles WRITE setMaskTitles NOTIFY maskTitlesChanged)
    Q_PROPERTY(bool hideGhostFolders READ hideGhostFolders WRITE setHideGhostFolders NOTIFY hideGhostFoldersChanged)
    Q_PROPERTY(bool transientClipboard READ transientClipboard WRITE setTransientClipboard NOTIFY
                   transientClipboardChanged)
    Q_PROPERTY(bool hideVisualSearchPreviews READ hideVisualSearchPreviews WRITE setHideVisualSearchPreviews NOTIFY
                   hideVisualSearchPreviewsChanged)
    Q_PROPERTY(bool strictThumbnailCloaking READ strictThumbnailCloaking WRITE setStrictThumbnailCloaking NOTIFY
                   strictThumbnailCloakingChanged)
    Q_PROPERTY(QSet<QString> cloakedFolderPaths READ cloakedFolderPaths WRITE setCloakedFolderPaths NOTIFY
                   cloakedFolderPathsChanged)

public:
    const QString key = QStringLiteral("privacyShieldCloakedFolders");
    const QString activeKey = QStringLiteral("privacyShieldActive");
    const QString blurThumbnailsKey = QStringLiteral("privacyShieldBlurThumbnails");
    const QString maskPathsKey = QStringLiteral("privacyShieldMaskPaths");
    const QString redactSensitiveTextKey = QStringLiteral("privacyShieldRedactSensitiveText");
    const QString maskTitlesKey = QStringLiteral("privacyShieldMaskTitles");
    const QString hideGhostFoldersKey = QStringLiteral("privacyShieldHideGhostFolders");
    const QString transientClipboardKey = QStringLiteral("privacyShieldTransientClipboard");
    const QString hideVisualSearchPreviewsKey = QStringLiteral("privacyShieldHideVisualSearchPreviews");
    const QString strictThumbnailCloakingKey = QStringLiteral("privacyShieldStrictThumbnailCloaking");

    // Loads every value from `defaults` (which must outlive the store) and
    // writes nothing. Posts go to `center`.
    explicit PrivacyShieldStore(UserDefaults& defaults,
                                NotificationCenter& center = NotificationCenter::defaultCenter(),
                                QObject* parent = nullptr);
    // Over the standard user defaults and the default centre.
    static PrivacyShieldStore& shared();

    bool isActive() const { return m_active.load(std::memory_order_acquire); }
    bool blurThumbnails() const { return m_blurThumbnails.load(); }
    bool maskPaths() const { return m_maskPaths.load(); }
    bool redactSensitiveText() const { return m_redactSensitiveText.load(); }
    bool maskTitles() const { return m_maskTitles.load(); }
    bool hideGhostFolders() const { return m_hideGhostFolders.load(); }
    bool transientClipboard() const { return m_transientClipboard.load(); }
    bool hideVisualSearchPreviews() const { return m_hideVisualSearchPreviews.load(); }
    bool strictThumbnailCloaking() const { return m_strictThumbnailCloaking.load(); }
    QSet<QString> cloakedFolderPaths() const;

    // Every setter stores and persists the value also when it is unchanged.
    void setIsActive(bool value);
    void setBlurThumbnails(bool value);
    void setMaskPaths(bool value);
    void setRedactSensitiveText(bool value);
    void setMaskTitles(bool value);
    void setHideGhostFolders(bool value);
    void setTransientClipboard(bool value);
    void setHideVisualSearchPreviews(bool value);
    void setStrictThumbnailCloaking(bool value);
    // Folder paths are kept without trailing "/" ("/" itself stays).
    void setCloakedFolderPaths(const QSet<QString>& paths);

    // Turns all eight aspect switches on; leaves `isActive` and the folders.
    void resetToDefaults();

    // Exactly that folder (trailing "/" ignored) is in the cloaked set.
    bool isCloaked(const QString& folder) const;
    void toggleCloak(const QString& folder);
    void setCloaked(const QString& folder, bool isCloaked);
    // The path is a cloaked folder or lies below one, compared as given and in
    // canonical form (symbolic links in its folder resolved), so a file
    // reached through a link into a cloaked folder is cloaked too. Ignores
    // the switches.
    bool isPathCloaked(const QString& path) const;
    // How many folders the filters have resolved so far (each at most once
    // per state of the cloaked folders, while at most 20,000 are remembered).
    quint64 folderResolutions() const { return m_folderResolutions.load(); }

    // The filters: while `active` and `hideGhostFolders` are on, leave out
    // what lies in cloaked folders; otherwise everything, in order.
    QList<SearchHit> visibleSearchHits(const QList<SearchHit>& hits, bool active) const;
    bool isItemVisible(const QString& filePath, bool active) const;
    template <typename T>
    QList<T> visiblePaths(const QList<T>& items, bool active, const std::function<QString(const T&)>& pathExtractor) const {
        if (!active || !hideGhostFolders()) return items;
        const Folders folders = foldersSnapshot();
        QList<T> visible;
        for (const T& item : items)
            if (!covers(folders, pathExtractor(item))) visible.append(item);
        return visible;
    }

    // An absolute path with trailing "/" removed and, as far as the path
    // exists, symbolic links, "." and ".." resolved; the part that does not
    // exist is appended as written.
    static QString canonicalForm(const QString& path);

Q_SIGNALS:
    void isActiveChanged();
    void blurThumbnailsChanged();
    void maskPathsChanged();
    void redactSensitiveTextChanged();
    void maskTitlesChanged();
    void hideGhostFoldersChanged();
    void transientClipboardChanged();
    void hideVisualSearchPreviewsChanged();
    void strictThumbnailCloakingChanged();
    void cloakedFolderPathsChanged();

private:
    // The cloaked folders as given and in canonical form.
    struct Folders {
        QSet<QString> given;
        QStringList canonical;
        quint64 generation = 0;  // changes with every new set
    };
    Folders foldersSnapshot() const;
    bool covers(const Folders& folders, const QString& path) const;
    // canonicalForm(folder), from the cache when this state of the cloaked
    // folders has resolved it before.
    QString resolvedFolder(const Folders& folders, const QString& folder) const;
    void assignFolders(const QSet<QString>& paths);
    void assignSwitch(std::atomic<bool>& field, const QString& key, bool value, void (PrivacyShieldStore::*signal)());

    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_blurThumbnails{true};
    std::atomic<bool> m_maskPaths{true};
    std::atomic<bool> m_redactSensitiveText{true};
    std::atomic<bool> m_maskTitles{true};
    std::atomic<bool> m_hideGhostFolders{true};
    std::atomic<bool> m_transientClipboard{true};
    std::atomic<bool> m_hideVisualSearchPreviews{true};
    std::atomic<bool> m_strictThumbnailCloaking{true};
    mutable std::mutex m_lock;
    Folders m_folders;  // guarded by m_lock
    mutable std::mutex m_cacheLock;
    mutable quint64 m_cacheGeneration = 0;        // guarded by m_cacheLock
    mutable QHash<QString, QString> m_resolvedFolders;  // guarded by m_cacheLock
    mutable std::atomic<quint64> m_folderResolutions{0};
};
