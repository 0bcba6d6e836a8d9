// FileMove on Linux: renameat2(RENAME_NOREPLACE); for file systems without
// it, link(2) then unlink(2), which refuses an existing target as well;
// across file systems an O_EXCL copy, fsync, then unlink of the source.
#include "Platform/FileMove.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void syncFolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

void copyAcross(const QByteArray& from, const QByteArray& to, const QString& description) {
    Descriptor source(open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (source.get() < 0) throw SystemError(errno, QStringLiteral("open ") + description);
    struct stat facts {};
    if (fstat(source.get(), &facts) != 0) throw SystemError(errno, QStringLiteral("inspect ") + description);
    if (!S_ISREG(facts.st_mode)) throw SystemError(EXDEV, QStringLiteral("move a non-file across file systems: ") + description);

    Descriptor target(open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, facts.st_mode & 07777));
    if (target.get() < 0) throw SystemError(errno, QStringLiteral("create ") + QFile::decodeName(to));
    // From here on a failure removes the partial copy; the source is untouched.
    const auto fail = [&](const char* what) {
        const int code = errno;
        unlink(to.constData());
        throw SystemError(code, QString::fromLatin1(what) + QLatin1Char(' ') + description);
    };
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read");
        }
        if (got == 0) break;
        const char* data = buffer;
        ssize_t left = got;
        while (left > 0) {
            const ssize_t put = write(target.get(), data, size_t(left));
            if (put < 0) {
                if (errno == EINTR) continue;
                fail("write the copy of");
            }
            data += put;
            left -= put;
        }
    }
    const struct timespec times[2] = {facts.st_atim, facts.st_mtim};
    futimens(target.get(), times);
    if (fsync(target.get()) != 0) fail("flush the copy of");
    if (close(target.release()) != 0) fail("close the copy of");
    syncFolderOf(to);
    if (unlink(from.constData()) != 0) {
        const int code = errno;
        // Keep one copy only: the source stays, the new copy goes.
        unlink(to.constData());
        throw SystemError(code, QStringLiteral("remove the original of ") + description);
    }
    syncFolderOf(from);
}

} // namespace

namespace FileMove {

void moveNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const QString description = from + QStringLiteral(" to ") + to;
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return;
    int code = errno;
    if (code == EINVAL || code == ENOSYS || code == ENOTSUP) {
        // No RENAME_NOREPLACE here: a hard link refuses an existing target too.
        struct stat facts {};
        if (lstat(source.constData(), &facts) != 0) throw SystemError(errno, QStringLiteral("move ") + description);
        if (!S_ISDIR(facts.st_mode)) {
            if (link(source.constData(), target.constData()) == 0) {
                if (unlink(source.constData()) != 0) {
                    const int unlinkCode = errno;
                    unlink(target.constData());
                    throw SystemError(unlinkCode, QStringLiteral("move ") + description);
                }
                return;
            }
            code = errno;
        }
    }
    if (code == EXDEV) {
        copyAcross(source, target, description);
        return;
    }
    throw SystemError(code, QStringLiteral("move ") + description);
}

} // namespace FileMove
