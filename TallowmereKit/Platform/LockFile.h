// An exclusive advisory lock on a small file, held for the life of the object
// and released by the system when the process ends in any way (a kill
// included). The holder writes its process id into the file so that a
// process that finds the lock taken can say who holds it. The indexer takes
// one per index file so that only one process writes an index at a time.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <variant>

class LockFile {
public:
    // The lock is taken by someone else: their process id when the file names one.
    struct Held {
        std::optional<qint64> pid;
    };

    // Takes the lock at `path` without waiting, creating the file (mode 0600)
    // when needed. Throws SystemError when the file cannot be opened.
    static std::variant<std::unique_ptr<LockFile>, Held> acquire(const QString& path);

    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    const QString& path() const { return m_path; }

private:
    LockFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd;
    QString m_path;
};
