// LockFile on Linux: flock(LOCK_EX | LOCK_NB) on a descriptor opened with
// O_CLOEXEC, so that no child process inherits (and keeps) the lock.
#include "Platform/LockFile.h"

#include "Platform/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<qint64> pidIn(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return std::nullopt;
    bool ok = false;
    const qint64 pid = QByteArray(buffer, int(n)).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return std::nullopt;
    return pid;
}

} // namespace

std::variant<std::unique_ptr<LockFile>, LockFile::Held> LockFile::acquire(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw SystemError(errno, QStringLiteral("open ") + path);
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK) {
            Held held{pidIn(fd)};
            close(fd);
            return held;
        }
        close(fd);
        throw SystemError(code, QStringLiteral("lock ") + path);
    }
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 077) != 0) fchmod(fd, 0600);
    const QByteArray pid = QByteArray::number(qint64(getpid())) + '\n';
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        // The lock holds without the id; a second writer is then only told
        // that the index is in use.
    }
    return std::unique_ptr<LockFile>(new LockFile(fd, path));
}

LockFile::~LockFile() { close(m_fd); }
