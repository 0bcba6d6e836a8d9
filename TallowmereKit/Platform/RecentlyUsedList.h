// The desktop's list of recently used files ("recently-used.xbel" in the
// user's data folder, written by the file chooser and the applications that
// open files): the date each listed file was last opened. AppMetadataResolver
// asks it for "date last opened" while grouping result lists, on any thread.
// The list is read again only when the file's modification time or size
// changes; between changes every lookup is a hash lookup. The recently
// opened store's import asks it, on a worker, which files were used lately
// (`usedSince`), in the list's own order.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

class RecentlyUsedList {
public:
    // One file bookmark of the list: its path as listed (absolute) and its
    // dates in seconds since 1970, each none when missing or a placeholder.
    struct Entry {
        QString path;
        std::optional<double> visited;
        std::optional<double> modified;
        std::optional<double> added;
        bool operator==(const Entry&) const = default;
    };

    // Over `file`; the default is $XDG_DATA_HOME/recently-used.xbel, looked
    // up anew on every call so that a changed environment is followed.
    explicit RecentlyUsedList(std::optional<QString> file = std::nullopt);

    static RecentlyUsedList& shared();

    // Seconds since 1970 at which `path` (absolute) was last opened; none
    // when the list does not name it or cannot be read.
    std::optional<double> lastOpened(const QString& path);

    // Last-opened dates by absolute path from XBEL text: for every bookmark
    // with a file:// address, the later of its "visited" and "modified"
    // dates. Malformed text keeps what was read before the fault.
    static QHash<QString, double> parse(const QByteArray& xbel);

    // The file bookmarks of XBEL text in the order the text lists them; none
    // when the text is not well-formed.
    static std::optional<std::vector<Entry>> entries(const QByteArray& xbel);

    // The files of the list at `file` that were used at or after `since`
    // (seconds since 1970; any of a bookmark's three dates counts), in the
    // list's order; none when the file is missing, unreadable, too large or
    // not well-formed.
    static std::optional<std::vector<Entry>> usedSince(double since, const QString& file);

    // The list's default location.
    static QString defaultFile();

private:
    std::optional<QString> m_file;
    std::mutex m_lock;
    // Guarded by m_lock: the dates and the file state they were read from.
    QHash<QString, double> m_dates;
    QString m_readFile;
    qint64 m_readModified = -1;
    qint64 m_readSize = -1;
};
