// The folders the user pinned as destinations of "Move to Folder", oldest
// first, kept in the user defaults under "tallowmere.pinned_folders.v1" as
// an array of standardized paths, and the full list of destinations: the
// pinned folders, then the user's Downloads, Desktop and Documents folders,
// each once and only while it exists. Folders that vanished are dropped at
// the next start. The move-to-folder sheet is its one client. GUI thread;
// the defaults are written in the calling thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class UserDefaults;

class PinnedFoldersStore : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("tallowmere.pinned_folders.v1");

    // Over the standard user defaults.
    static PinnedFoldersStore& shared();
    explicit PinnedFoldersStore(UserDefaults& defaults, QObject* parent = nullptr);

    const QStringList& pinnedFolders() const { return m_pinnedFolders; }
    bool isPinned(const QString& url) const;
    // False for a file, a missing path or a folder pinned already.
    bool pin(const QString& url);
    // Saves also when nothing was removed.
    void unpin(const QString& url);
    void togglePin(const QString& url);
    void clearAll();
    QStringList allTargetFolders() const;
    // The user's Downloads, Desktop and Documents folders, those the system
    // names, whether or not they exist.
    static QStringList defaultQuickTargets();

Q_SIGNALS:
    void pinnedFoldersChanged();

private:
    void load();
    void save();

    UserDefaults& m_defaults;
    QStringList m_pinnedFolders;
};
