// FileMetadata on Linux: flistxattr/fgetxattr/fsetxattr, fchown, fchmod and
// futimens on descriptors, so the path is looked up once.
#include "Platform/FileMetadata.h"

#include <QByteArray>
#include <QFile>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QList<QByteArray> attributeNames(int fd) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) return {};
        QByteArray buffer(size, '\0');
        const ssize_t got = ::flistxattr(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == ERANGE) continue;
        if (got <= 0) return {};
        QList<QByteArray> names;
        for (const QByteArray& name : buffer.left(got).split('\0'))
            if (!name.isEmpty()) names.append(name);
        return names;
    }
    return {};
}

std::optional<QByteArray> attributeValue(int fd, const QByteArray& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0) return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()));
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.truncate(got);
        return value;
    }
    return std::nullopt;
}

int openForMetadata(const QString& path) {
    // O_PATH cannot carry xattr calls; a plain read-only open of a regular
    // file does, and O_NOFOLLOW keeps a link at the path from being followed.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

} // namespace

namespace FileMetadata {

CopyReport copy(int from, int to) {
    CopyReport report;
    struct stat facts {};
    if (::fstat(from, &facts) != 0) {
        report.ownerKept = false;
        return report;
    }

    const QList<QByteArray> wanted = attributeNames(from);
    for (const QByteArray& name : attributeNames(to))
        if (!wanted.contains(name)) ::fremovexattr(to, name.constData());
    for (const QByteArray& name : wanted) {
        const auto value = attributeValue(from, name);
        if (!value || ::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            report.attributesRefused.append(QString::fromUtf8(name));
    }

    struct stat now {};
    ::fstat(to, &now);
    if (now.st_uid != facts.st_uid || now.st_gid != facts.st_gid) {
        if (::fchown(to, facts.st_uid, facts.st_gid) != 0) {
            // An ordinary user may still give the file a group it belongs to.
            report.ownerKept = false;
            ::fchown(to, uid_t(-1), facts.st_gid);
        }
    }
    // After the owner: chown clears set-user-id and set-group-id. Without
    // the right owner those bits are not handed to a file of someone else.
    const mode_t mode = report.ownerKept ? (facts.st_mode & 07777) : (facts.st_mode & 01777);
    ::fchmod(to, mode);
    const struct timespec times[2] = {facts.st_atim, facts.st_mtim};
    ::futimens(to, times);
    return report;
}

CopyReport copy(const QString& from, const QString& to) {
    const int source = openForMetadata(from);
    if (source < 0) return {{}, false};
    const int target = openForMetadata(to);
    if (target < 0) {
        ::close(source);
        return {{}, false};
    }
    const CopyReport report = copy(source, target);
    ::close(source);
    ::close(target);
    return report;
}

} // namespace FileMetadata
