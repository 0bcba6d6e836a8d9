// A scratch file that says it is in use: made new (mode 0600) and locked for
// the life of the object, removed when it ends. A process killed mid-way
// leaves its file behind unlocked (the system drops the lock with the
// process), so a later process can tell a leftover from the file of a run
// that is still going and sweep only the leftovers. The clip export keeps its
// scratch clip this way. Any thread; one object per file.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ClaimedFile {
public:
    // Makes `path` (nothing may be there) and locks it. Throws SystemError.
    static std::unique_ptr<ClaimedFile> create(const QString& path);

    // The regular files directly in `folder` that `wanted` accepts (by name)
    // and that no process holds, removed; their names. A folder that cannot
    // be listed gives none.
    static QStringList sweepAbandoned(const QString& folder, const std::function<bool(const QString&)>& wanted);

    // True while a living process holds the regular file at `path` (a link
    // is not followed).
    static bool isClaimed(const QString& path);

    ~ClaimedFile();
    ClaimedFile(const ClaimedFile&) = delete;
    ClaimedFile& operator=(const ClaimedFile&) = delete;

    const QString& path() const { return m_path; }
    // Gives the file the mode a new file of this process would get (the
    // umask's), for a scratch file about to become a file the user keeps.
    // Throws SystemError.
    void makeShareable();

private:
    ClaimedFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd;
    QString m_path;
};
