// FileMove on Linux: renameat2(RENAME_NOREPLACE); for file systems without
// it, link(2) then unlink(2), which refuses an existing target as well;
// across file systems a copy under a temporary name, fsync, the same
// no-replace rename, then unlink of the source.
#include "Platform/FileMove.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMetadata.h"
#include "Platform/IntentLedger.h"
#include "Platform/ReadableFile.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

void syncFolderOf(const QByteArray& path) {
    const int fd = open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool present(const QByteArray& path, struct stat* facts = nullptr) {
    struct stat local {};
    return lstat(path.constData(), facts ? facts : &local) == 0;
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

// Renames `from` to `to` unless something is at `to`. Returns 0 or errno.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    int code = errno;
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP) return code;
    // No RENAME_NOREPLACE here: a hard link refuses an existing target too.
    struct stat facts {};
    if (lstat(from.constData(), &facts) != 0) return errno;
    if (S_ISDIR(facts.st_mode)) return code;
    if (link(from.constData(), to.constData()) != 0) return errno;
    if (unlink(from.constData()) != 0) {
        code = errno;
        unlink(to.constData());
        return code;
    }
    return 0;
}

std::mutex& ledgerLock() {
    static std::mutex lock;
    return lock;
}
QString& ledgerOverride() {
    static QString folder;
    return folder;
}

// Copies the bytes of `source` into `target`; 0 or errno.
int copyBytes(int source, int target) {
    constexpr std::size_t chunk = 1 << 20;
    const auto buffer = std::make_unique<char[]>(chunk);
    while (true) {
        const ssize_t got = read(source, buffer.get(), chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        const char* data = buffer.get();
        ssize_t left = got;
        while (left > 0) {
            const ssize_t put = write(target, data, size_t(left));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            data += put;
            left -= put;
        }
    }
}

void copyAcross(const QByteArray& from, const QByteArray& to, const QString& description) {
    // O_NONBLOCK: a FIFO put in the file's place must not hold the move.
    Descriptor source(open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (source.get() < 0) throw SystemError(errno, QStringLiteral("open ") + description);
    struct stat facts {};
    if (fstat(source.get(), &facts) != 0) throw SystemError(errno, QStringLiteral("inspect ") + description);
    if (!S_ISREG(facts.st_mode)) throw SystemError(EXDEV, QStringLiteral("move a non-file across file systems: ") + description);
    // A taken name is refused before any byte is copied.
    if (present(to)) throw SystemError(EEXIST, QStringLiteral("move ") + description);

    const QByteArray temporary = folderOf(to) + '/' + QFile::encodeName(FileMove::temporaryPrefix)
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    const IntentLedger ledger(FileMove::ledgerFolder());
    const QString entry = ledger.add({{QStringLiteral("source"), QFile::decodeName(from)},
                                      {QStringLiteral("temporary"), QFile::decodeName(temporary)},
                                      {QStringLiteral("target"), QFile::decodeName(to)},
                                      {QStringLiteral("size"), qint64(facts.st_size)}});
    // Every way out removes the temporary name (gone anyway once renamed)
    // and then the record.
    struct Cleanup {
        QByteArray temporary;
        QString entry;
        ~Cleanup() {
            unlink(temporary.constData());
            IntentLedger::remove(entry);
        }
    } cleanup{temporary, entry};

    Descriptor target(open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (target.get() < 0) throw SystemError(errno, QStringLiteral("create a temporary file beside ") + QFile::decodeName(to));
    if (const int code = copyBytes(source.get(), target.get())) throw SystemError(code, QStringLiteral("copy ") + description);
    FileMetadata::copy(source.get(), target.get());
    if (fsync(target.get()) != 0) throw SystemError(errno, QStringLiteral("flush the copy of ") + description);
    if (close(target.release()) != 0) throw SystemError(errno, QStringLiteral("close the copy of ") + description);
    if (const int code = renameNoReplace(temporary, to)) throw SystemError(code, QStringLiteral("move ") + description);
    syncFolderOf(to);
    if (unlink(from.constData()) != 0) {
        const int code = errno;
        // Keep one copy only: the source stays, the new copy goes.
        unlink(to.constData());
        throw SystemError(code, QStringLiteral("remove the original of ") + description);
    }
    syncFolderOf(from);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return ReadableFile::sameContents(QFile::decodeName(a), QFile::decodeName(b));
}

// Settles one leftover move; gives what was done, empty when nothing was.
QString settle(const QJsonObject& record) {
    const QByteArray source = QFile::encodeName(record.value(QStringLiteral("source")).toString());
    const QByteArray temporary = QFile::encodeName(record.value(QStringLiteral("temporary")).toString());
    const QByteArray target = QFile::encodeName(record.value(QStringLiteral("target")).toString());
    const qint64 size = record.value(QStringLiteral("size")).toInteger(-1);
    // Only our own temporary names are ever touched.
    const qsizetype slash = temporary.lastIndexOf('/');
    if (source.isEmpty() || target.isEmpty() || slash < 0
        || !temporary.mid(slash + 1).startsWith(QFile::encodeName(FileMove::temporaryPrefix)))
        return {};

    struct stat copy {}, named {};
    bool hasCopy = present(temporary, &copy);
    const bool hasTarget = present(target, &named);
    const bool hasSource = present(source);
    if (hasCopy && hasTarget && copy.st_dev == named.st_dev && copy.st_ino == named.st_ino) {
        // Killed between link(2) and unlink(2): the target is the copy.
        unlink(temporary.constData());
        hasCopy = false;
    }
    if (hasCopy && hasSource) {
        // The copy never got its name: the source is whole, the copy goes.
        unlink(temporary.constData());
        return QStringLiteral("removed an unfinished copy of %1").arg(QFile::decodeName(source));
    }
    if (hasCopy) {
        // The source is gone: the copy may be the only one left.
        if (S_ISREG(copy.st_mode) && copy.st_size == size && renameNoReplace(temporary, target) == 0) {
            syncFolderOf(target);
            return QStringLiteral("finished the move of %1").arg(QFile::decodeName(source));
        }
        // Shorter than the original or its name taken: kept in sight under
        // a name that says what it is.
        const QByteArray kept = target + ".recovered";
        if (renameNoReplace(temporary, kept) == 0) {
            syncFolderOf(kept);
            return QStringLiteral("kept %1: it may be the only copy of %2")
                .arg(QFile::decodeName(kept), QFile::decodeName(source));
        }
        return QStringLiteral("kept %1: it may be the only copy of %2")
            .arg(QFile::decodeName(temporary), QFile::decodeName(source));
    }
    if (hasTarget && hasSource) {
        struct stat original {};
        present(source, &original);
        if (S_ISREG(original.st_mode) && S_ISREG(named.st_mode) && original.st_ino != named.st_ino
            && sameBytes(source, target)) {
            unlink(source.constData());
            syncFolderOf(source);
            return QStringLiteral("finished the move of %1").arg(QFile::decodeName(source));
        }
        return QStringLiteral("kept both %1 and %2: they differ").arg(QFile::decodeName(source), QFile::decodeName(target));
    }
    return {};
}

} // namespace

namespace FileMove {

void setLedgerFolder(const QString& folder) {
    std::lock_guard guard(ledgerLock());
    ledgerOverride() = folder;
}

QString ledgerFolder() {
    std::lock_guard guard(ledgerLock());
    return ledgerOverride().isEmpty() ? IntentLedger::named(QStringLiteral("PendingMoves")).folder() : ledgerOverride();
}

void moveNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const QString description = from + QStringLiteral(" to ") + to;
    const int code = renameNoReplace(source, target);
    if (code == 0) return;
    if (code == EXDEV) {
        copyAcross(source, target, description);
        return;
    }
    throw SystemError(code, QStringLiteral("move ") + description);
}

void moveKeepingLinkTarget(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    struct stat facts {};
    if (lstat(source.constData(), &facts) != 0 || !S_ISLNK(facts.st_mode)) return moveNoReplace(from, to);
    QByteArray text(facts.st_size > 0 ? facts.st_size + 1 : PATH_MAX, '\0');
    const ssize_t length = readlink(source.constData(), text.data(), size_t(text.size()));
    if (length < 0) throw SystemError(errno, QStringLiteral("read the link ") + from);
    text.truncate(length);
    if (text.startsWith('/')) return moveNoReplace(from, to);
    // The same item seen from the new folder. symlink(2) never replaces.
    const QString named = QDir::cleanPath(QFile::decodeName(folderOf(source)) + QLatin1Char('/') + QFile::decodeName(text));
    const QString again = QDir(QFile::decodeName(folderOf(QFile::encodeName(to)))).relativeFilePath(named);
    const QByteArray target = QFile::encodeName(to);
    if (symlink(QFile::encodeName(again).constData(), target.constData()) != 0)
        throw SystemError(errno, QStringLiteral("move ") + from + QStringLiteral(" to ") + to);
    if (unlink(source.constData()) != 0) {
        const int code = errno;
        unlink(target.constData());
        throw SystemError(code, QStringLiteral("move ") + from + QStringLiteral(" to ") + to);
    }
    syncFolderOf(target);
}

QStringList finishInterrupted(const QString& folder) {
    QStringList done;
    const IntentLedger ledger(folder.isEmpty() ? ledgerFolder() : folder);
    for (const auto& entry : ledger.leftovers()) {
        const QString line = settle(entry.record);
        if (!line.isEmpty()) done.append(line);
        IntentLedger::remove(entry.path);
    }
    return done;
}

} // namespace FileMove
