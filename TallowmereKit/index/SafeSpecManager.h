// Short-lived suppression of paths that the application writes itself, and
// the application's private scratch folder.
//
// Writers in the application call suppress() before they write, move, rename,
// trash or export inside watched folders; the engine's watchers, the crawl of
// the indexing helper and the screenshot watcher ask isSuppressed() /
// suppressionDeadline() so that those changes do not look like outside ones.
// The two processes share the deadlines through the ledger file
// ".suppressed_paths.json" in the scratch folder; in-process listeners get the
// notification `safeSpecDidSuppressPaths`.
//
// Any thread may call every member; one recursive lock guards the table.
#pragma once

#include "Platform/NotificationCenter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

class SafeSpecManager {
public:
    static inline const QString safeSpecDidSuppressPaths = QStringLiteral("tallowmere_safespec_did_suppress_paths");
    // Payload keys of the notification: a QStringList and a double (seconds since 1970).
    static inline const QString suppressedPathsUserInfoKey = QStringLiteral("paths");
    static inline const QString suppressionDeadlineUserInfoKey = QStringLiteral("deadline");
    static inline const QString ledgerName = QStringLiteral(".suppressed_paths.json");

    // Seconds since 1970.
    using Clock = std::function<double()>;
    static double systemClock();

    // Tests build their own instance with a fixed clock, their own centre and a
    // custom scratch folder; the application uses shared().
    explicit SafeSpecManager(Clock clock = systemClock,
                             NotificationCenter& center = NotificationCenter::defaultCenter());
    SafeSpecManager(const SafeSpecManager&) = delete;
    SafeSpecManager& operator=(const SafeSpecManager&) = delete;

    static SafeSpecManager& shared();

    // Suppresses every path until now + duration (a shorter suppression never
    // shortens a longer one), rewrites the ledger and posts the notification
    // on this thread. An empty list does nothing at all.
    void suppress(const QStringList& paths, double duration);
    void suppress(const QString& path, double duration);
    // Ends the suppression of every path now, as this process holds it (its
    // own and the ledger's), and rewrites the ledger: for a write that is
    // over whose result the index must read at once. The other process drops
    // the paths at its next ledger read, but keeps those it suppressed itself.
    void release(const QStringList& paths);

    // The deadline when the path is suppressed now (a lookup exactly at the
    // deadline still counts), else none. Reloads the ledger when the path is not
    // held in memory and the ledger file changed.
    std::optional<double> suppressionDeadline(const QString& path);
    bool isSuppressed(const QString& path);
    // For a walk that asks about every file of a folder: reloadLedger() reads
    // the ledger again when its file changed (one lstat when it did not), and
    // heldSuppressionDeadline() answers as suppressionDeadline() from the
    // table in memory alone. The application notes a path before it writes
    // there, so a ledger read after a folder was listed holds every path of
    // the listing that was suppressed when the listing was made.
    void reloadLedger();
    std::optional<double> heldSuppressionDeadline(const QString& path);

    // The private scratch folder (mode 0700), created on demand: the custom
    // folder when set, else $XDG_CACHE_HOME/Tallowmere/Scratch (or the same
    // below $XDG_RUNTIME_DIR, or a fresh private folder, when there is no cache
    // folder).
    QString scratchDirectory();
    void setCustomScratchDirectory(const std::optional<QString>& folder);

    // Removes every entry of the scratch folder whose name does not start with
    // "."; never follows a symbolic link out of the folder.
    void autoFlushScratchDirectory();

private:
    // What identifies one version of the ledger file. A rename-over by another
    // process changes the inode even when the modification time stays within
    // the file system's granularity.
    struct LedgerStamp {
        qint64 mtimeNanoseconds = 0;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const LedgerStamp&) const = default;
    };

    // The later deadline of the two tables for a standardised path, when it
    // has not passed (passed entries leave).
    std::optional<double> heldDeadline(const QString& key, double now);
    void dropExpired(double now);
    void saveLedger(double now);
    void reloadLedger(double now);
    QString ledgerPath();

    Clock m_clock;
    NotificationCenter& m_center;
    std::recursive_mutex m_lock;
    // This process's own suppressions, and those of the ledger as last read
    // (replaced whole by each read, so a path the other process released
    // leaves); a lookup takes the later of the two.
    QHash<QString, double> m_suppressedPaths;
    QHash<QString, double> m_ledgerPaths;
    std::optional<LedgerStamp> m_lastFileRead;
    std::optional<QString> m_customScratchDirectory;
    QString m_privateFallback;
    QString m_ensuredFolder;
};
