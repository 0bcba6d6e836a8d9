// The settings page's Indexed Folders pane: what is indexed and what is
// skipped, and why something is not. Top to bottom: a banner naming the
// chosen folders that cannot be read, the indexing row (status symbol,
// status line, waiting reason, progress, counts, one action button and
// "Rescan"), the chosen folders as FolderStatusRows, the drives under this
// user's mount roots, the skipped types and folders, and the permissions.
// Every edit goes through the settings backend to the controller or the
// engine; the pane keeps only view state and re-reads the application model,
// the page model and the drive listing whenever they change. The drive
// listing (which can block on a dead mount) runs on the global pool and
// comes back with a generation so a stale answer is dropped. GUI thread.
#pragma once

#include "engine/Engine.h"
#include "settings/IndexingRowState.h"
#include "settings/SettingsPane.h"
#include "folders/ConnectedStorageDetector.h"

#include <QPointer>

class FolderStatusRow;
class InlineConfirmButton;
class MountWatcher;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class SettingsRow;
class SettingsSection;
class SettingsStatusLabel;
class TypeExclusionsEditor;

class FoldersPane : public SettingsPane {
    Q_OBJECT
public:
    // One offered drive and its canonical path (how "searched" is decided).
    struct Drive {
        DetectedStorageLocation location;
        QString canonicalPath;
        bool operator==(const Drive&) const = default;
    };

    explicit FoldersPane(SettingsContext& context, QWidget* parent = nullptr);
    ~FoldersPane() override;
    void reload() override;

    // Where drives are looked for (default: this user's mount roots); tests
    // hand a temporary folder. Starts a new listing.
    void setMountRoots(const QStringList& roots);
    // Lists the drives again (on show, on every mount change while shown).
    void detectDrives();
    const QList<Drive>& drives() const { return m_drives; }
    // The listing's generation; each answer that lands moves `drivesDetected`.
    int driveGeneration() const { return m_driveGeneration; }
    const IndexingRowState& indexing() const { return m_indexing; }
    TypeExclusionsEditor* typeEditor() const { return m_typeEditor; }
    QList<FolderStatusRow*> folderRows() const;

Q_SIGNALS:
    void drivesDetected();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildBanner();
    void buildIndexing();
    void buildFolders();
    void buildDrives();
    void buildExclusions();
    void buildPermissions();
    void scheduleUpdate();
    void updateAll();
    void updateBanner();
    void updateIndexing();
    void updateFolders();
    void updateDrives();
    void updateSkipFolders();
    void updatePermissions();
    void unlockAll();
    void refreshLater();
    void removeFolder(const QString& path);
    void removeSkippedFolder(const QString& path);
    void addSkippedFolders();

    QStringList m_mountRoots;
    QList<Drive> m_drives;
    int m_driveGeneration = 0;
    MountWatcher* m_mounts = nullptr;
    bool m_updateQueued = false;
    IndexingRowState m_indexing;

    QWidget* m_banner = nullptr;
    QLabel* m_bannerTitle = nullptr;
    QLabel* m_bannerText = nullptr;

    QLabel* m_statusSymbol = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_waiting = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_metrics = nullptr;
    QAbstractButton* m_resume = nullptr;
    QAbstractButton* m_indexNow = nullptr;
    QAbstractButton* m_pause = nullptr;
    InlineConfirmButton* m_rescan = nullptr;

    QVBoxLayout* m_folderList = nullptr;
    std::optional<std::vector<Engine::RootSummary>> m_shownSummaries;
    bool m_folderListBuilt = false;

    SettingsSection* m_drivesSection = nullptr;
    QVBoxLayout* m_driveList = nullptr;
    QList<Drive> m_shownDrives;
    QStringList m_shownDriveRoots;
    bool m_driveListBuilt = false;

    TypeExclusionsEditor* m_typeEditor = nullptr;
    QVBoxLayout* m_skipList = nullptr;
    QStringList m_shownSkips;
    bool m_skipListBuilt = false;

    SettingsRow* m_filesRow = nullptr;
    QAbstractButton* m_filesGrant = nullptr;
    QAbstractButton* m_filesOpen = nullptr;
    SettingsStatusLabel* m_filesAllowed = nullptr;
    SettingsStatusLabel* m_screenAllowed = nullptr;
    QAbstractButton* m_screenAllow = nullptr;
};
