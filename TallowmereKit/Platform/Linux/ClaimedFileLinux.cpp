// ClaimedFile on Linux: an flock(2) on a descriptor opened with O_CLOEXEC
// (so no child keeps the lock alive), tested with LOCK_NB by the sweep.
#include "Platform/ClaimedFile.h"

#include "Platform/FileSystem.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int lockWaiting(int fd, int operation) {
    int locked;
    do {
        locked = flock(fd, operation);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

} // namespace

std::unique_ptr<ClaimedFile> ClaimedFile::create(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw SystemError(errno, QStringLiteral("create ") + path);
    // A sweep may take the new, not yet locked file for a leftover and remove
    // it; waiting for its lock and then finding the name gone (or another
    // file under it) tells.
    struct stat own {}, named {};
    int code = 0;
    if (lockWaiting(fd, LOCK_EX) != 0 || fstat(fd, &own) != 0 || lstat(name.constData(), &named) != 0) code = errno;
    else if (own.st_ino != named.st_ino || own.st_dev != named.st_dev) code = ENOENT;
    if (code != 0) {
        close(fd);
        throw SystemError(code, QStringLiteral("claim ") + path);
    }
    return std::unique_ptr<ClaimedFile>(new ClaimedFile(fd, path));
}

bool ClaimedFile::isClaimed(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    // A shared lock is refused only while someone holds the exclusive one.
    const bool claimed = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_SH | LOCK_NB) != 0
        && errno == EWOULDBLOCK;
    close(fd);
    return claimed;
}

void ClaimedFile::makeShareable() {
    const mode_t mask = mode_t(FileSystem::currentUmask());
    if (fchmod(m_fd, 0666 & ~mask) != 0) throw SystemError(errno, QStringLiteral("open up ") + m_path);
}

ClaimedFile::~ClaimedFile() {
    // Removed while still locked, so no sweep sees it unclaimed first.
    unlink(QFile::encodeName(m_path).constData());
    close(m_fd);
}

QStringList ClaimedFile::sweepAbandoned(const QString& folder, const std::function<bool(const QString&)>& wanted) {
    QStringList removed;
    const int folderFd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) return removed;
    DIR* listing = fdopendir(folderFd);
    if (!listing) {
        close(folderFd);
        return removed;
    }
    std::vector<QByteArray> names;
    while (dirent* entry = readdir(listing))
        if (wanted(QFile::decodeName(entry->d_name))) names.emplace_back(entry->d_name);
    for (const QByteArray& name : names) {
        const int fd = openat(dirfd(listing), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0
            && unlinkat(dirfd(listing), name.constData(), 0) == 0)
            removed.append(QFile::decodeName(name));
        close(fd);
    }
    closedir(listing);
    return removed;
}
