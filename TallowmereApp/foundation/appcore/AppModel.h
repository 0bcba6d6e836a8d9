// The observable application model every window, panel and menu reads: the
// latest engine status, the settings record, the registered hot key, the
// model download and an available update, and every status text derived from
// them. Main thread only. Writes of an equal value announce nothing.
//
// Whether a chosen folder exists is never asked of the file system here: the
// answers come from FolderHealth, which checks off the main thread and keeps
// the last result, so a dead network mount cannot freeze a window that shows
// the status line.
#pragma once

#include "appcore/AppSettings.h"
#include "appcore/IndexStatus.h"

#include <QLocale>
#include <QObject>
#include <functional>
#include <optional>

class FolderHealth;

struct IndexBreakdown {
    qint64 accessibleFolders = 0;
    qint64 totalFolders = 0;
    qint64 discoveredFiles = 0;
    qint64 searchableFiles = 0;
    qint64 skippedFiles = 0;
    qint64 pendingFiles = 0;
    qint64 attentionFolders = 0;
    bool isSearchableHealthy = false;
    bool isFoldersHealthy = false;
    bool operator==(const IndexBreakdown&) const = default;
};

class AppModel : public QObject {
    Q_OBJECT
public:
    // `health` answers whether a folder exists and can be read; null uses the
    // shared instance.
    AppModel(const AppSettings& settings, FolderHealth* health = nullptr, QObject* parent = nullptr);

    const AppSettings& settings() const { return m_settings; }
    // Runs `change` on the settings, then announces it once, so observers
    // read the new values; a change that leaves them equal announces nothing.
    void editSettings(const std::function<void(AppSettings&)>& change);
    void setSettings(const AppSettings& settings);
    const IndexStatus& status() const { return m_status; }
    void setStatus(const IndexStatus& status);
    // The controller's in-place edits of the status; announced after `change`.
    void editStatus(const std::function<void(IndexStatus&)>& change);
    const std::optional<QString>& hotkey() const { return m_hotkey; }
    void setHotkey(const std::optional<QString>& display);
    const DownloadState& download() const { return m_download; }
    void setDownload(const DownloadState& download);
    const std::optional<QString>& updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(const std::optional<QString>& version);

    QString statusLine() const;
    std::optional<QString> activityBadge() const;
    std::optional<QString> meaningUnavailable() const;
    std::optional<QString> resultsCaveat() const;
    std::optional<double> progress() const;
    bool isLibraryReady() const;
    bool hasCode() const { return !m_settings.codeRoots.isEmpty(); }
    QStringList unavailableRoots() const;
    IndexBreakdown indexBreakdown() const;

    static QString formatDuration(double seconds);
    // For tests and the status line's grouping: the locale D and T are written in.
    void setLocale(const QLocale& locale) { m_locale = locale; }

Q_SIGNALS:
    void settingsChanged();
    void statusChanged();
    void hotkeyChanged();
    void downloadChanged();
    void updateAvailableChanged();

private:
    bool isDirectory(const QString& path) const;
    std::optional<QString> downloadLine() const;
    bool downloadActive() const;
    int downloadPercent() const;

    AppSettings m_settings;
    IndexStatus m_status;
    std::optional<QString> m_hotkey;
    DownloadState m_download;
    std::optional<QString> m_updateAvailable;
    FolderHealth* m_health;
    QLocale m_locale;
};
