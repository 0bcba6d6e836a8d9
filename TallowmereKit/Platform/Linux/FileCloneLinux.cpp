// FICLONE and renameat2(RENAME_EXCHANGE) on Linux.
#include "Platform/FileClone.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileClone {

// Returns 0 or errno. The destination must not exist yet, and a failed clone leaves no file there.
int clone(const QString& source, const QString& destination)
{
    // O_NONBLOCK keeps the open from waiting when the source is a FIFO without a writer; the fstat
    // check below then turns it away.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return errno;
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno ? errno : EINVAL;
        ::close(in);
        return S_ISREG(status.st_mode) ? error : EINVAL;
    }
    const QByteArray target = QFile::encodeName(destination);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, status.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    if (::ioctl(out, FICLONE, in) != 0)
        error = errno;
    ::close(in);
    // Closing can report an error of its own, which counts only if cloning gave none.
    if (::close(out) != 0 && !error)
        error = errno;
    // O_EXCL proved that this call created the file, so no older file is removed here.
    if (error)
        ::unlink(target.constData());
    return error;
}

// Swaps the two names in one atomic step. Both must exist on the same file system.
int exchange(const QString& first, const QString& second)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                    RENAME_EXCHANGE) != 0)
        return errno;
    return 0;
}

} // namespace FileClone
