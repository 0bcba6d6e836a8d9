// writeReplacing on Linux: mkstemp beside the target, write, fsync, rename,
// then fsync the folder so the rename itself survives a crash (the two
// flushes only for a durable write).
#include "Platform/WriteReplacing.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Readers of the path see the old contents or the complete new ones, since the bytes reach the
// target's name only by the rename. Once the temporary exists, a failure up to and including the
// rename removes it and throws SystemError, and nothing after the rename throws.
void writeReplacing(const QByteArray& bytes, const QString& path, int mode, bool hiddenTemporary, bool durable) {
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    QByteArray temporary = target + ".XXXXXX";
    // Without a slash the index is -1 + 1 = 0, so the dot still starts the name.
    if (hiddenTemporary) temporary.insert(slash + 1, '.');
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw SystemError(errno, QStringLiteral("create a temporary file beside ") + path);

    auto fail = [&](const char* what) {
        // Saved first, because close and unlink may overwrite errno.
        const int code = errno;
        close(fd);
        unlink(temporary.constData());
        throw SystemError(code, QString::fromLatin1(what) + QLatin1Char(' ') + path);
    };
    if (fchmod(fd, mode) != 0) fail("set the mode of");
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        data += n;
        left -= n;
    }
    if (durable && fsync(fd) != 0) fail("flush");
    // Not through fail(), which would close fd a second time.
    if (close(fd) != 0) {
        const int code = errno;
        unlink(temporary.constData());
        throw SystemError(code, QStringLiteral("close ") + path);
    }
    if (rename(temporary.constData(), target.constData()) != 0) {
        const int code = errno;
        unlink(temporary.constData());
        throw SystemError(code, QStringLiteral("replace ") + path);
    }
    if (!durable) return;
    const int folderFd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
}
