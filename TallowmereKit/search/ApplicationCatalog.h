// The installed applications and their search by name. On Linux an
// application is a freedesktop desktop entry (a ".desktop" file) in the XDG
// application folders, and its desktop-file ID stands for the bundle
// identifier. The search panel asks for up to 3 applications per query; the
// installed-application checks read the whole list. One scan is reused for
// 60 seconds; the lock guards only the cache, never a scan. Any thread.
#pragma once

#include "search/QueryFilters.h"
#include "search/SearchHit.h"

#include <QList>
#include <QStringList>
#include <mutex>

class ApplicationCatalog {
public:
    struct AppEntry {
        QString name;
        QString url;  // absolute path of the desktop entry
        std::optional<QString> bundleIdentifier;
        std::optional<QString> version;
        double modified = 0;
        qint64 size = 0;

        QString id() const { return url; }
        SearchHit toSearchHit(double score) const;
        bool operator==(const AppEntry&) const = default;
    };

    // Over the XDG application folders, most important first.
    ApplicationCatalog();
    // Over the given folders (tests).
    explicit ApplicationCatalog(QStringList directories);

    static ApplicationCatalog& shared();

    QStringList standardDirectories() const { return m_directories; }
    QList<AppEntry> applications(bool forceRefresh = false);
    QList<SearchHit> search(const QString& query, const QueryFilters& filters,
                            const std::optional<QString>& negativeText, int limit);
    static QList<SearchHit> searchEntries(const QList<AppEntry>& entries, const QString& query,
                                          const QueryFilters& filters, const std::optional<QString>& negativeText,
                                          int limit);
    // A desktop entry by its path, whether or not it exists.
    static bool isApplication(const QString& path);

    // The argument list that starts the application, from its Exec line;
    // none when the entry has no usable one.
    static std::optional<QStringList> launchArguments(const AppEntry& entry);
    // Starts the application whose name equals `appName` (letter case
    // ignored) as a child with an argument list; the name itself is only
    // compared, never run. False when no such application or it cannot start.
    bool launch(const QString& appName);

    // How many scans ran (tests of the cache).
    int scanCount() const;

private:
    QList<AppEntry> scanApplications() const;

    QStringList m_directories;
    mutable std::mutex m_lock;
    QList<AppEntry> m_cachedEntries;      // guarded by m_lock
    std::optional<double> m_lastScanned;  // guarded by m_lock; monotonic seconds
    int m_scans = 0;                      // guarded by m_lock
};
