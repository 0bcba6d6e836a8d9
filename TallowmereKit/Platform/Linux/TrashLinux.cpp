// The freedesktop.org Trash on Linux.
#include "Platform/Trash.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMove.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {
namespace {

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw SystemError(EACCES, QStringLiteral("create %1").arg(path));
    ::chmod(local(path).constData(), 0700);
}

// The top folder of the volume holding `path`: the last ancestor on the same device.
QString volumeTop(const QString& path, dev_t device)
{
    QString top = QFileInfo(path).absolutePath();
    for (;;) {
        const QString parent = QFileInfo(top).absolutePath();
        struct stat status {};
        if (parent == top || ::stat(local(parent).constData(), &status) != 0 || status.st_dev != device)
            return top;
        top = parent;
    }
}

// A folder this user may keep trashed files in: a real folder (not a link),
// owned by the user, that nobody else may enter (mode 0700), on `device`.
bool isPrivateFolder(const QString& path, dev_t device)
{
    struct stat status {};
    return ::lstat(local(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid()
        && (status.st_mode & 07777) == 0700 && status.st_dev == device;
}

// Makes `path` as a private folder when nothing is there; true when what is
// there now passes the check. An existing item is never changed.
bool privateFolder(const QString& path, dev_t device)
{
    if (::mkdir(local(path).constData(), 0700) == 0) {
        // Whatever the umask took away, on the folder just made and not on
        // anything put in its place since.
        const int fd = ::open(local(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return isPrivateFolder(path, device);
}

// A trash folder with its "files" and "info" folders, all private.
bool usableTrash(const QString& trash, dev_t device)
{
    return privateFolder(trash, device) && privateFolder(trash + QStringLiteral("/files"), device)
        && privateFolder(trash + QStringLiteral("/info"), device);
}

// The trash of another volume by the freedesktop.org rules: "<top>/.Trash/<uid>"
// when "<top>/.Trash" is a real folder with the sticky bit set (the
// administrator's shared trash), else "<top>/.Trash-<uid>". A link anywhere,
// another owner or an open mode disqualifies a folder; none qualifying gives
// nothing, and the caller falls back to the home trash.
QString volumeTrash(const QString& top, dev_t device)
{
    const QString base = top == QLatin1String("/") ? QString() : top;
    const QString uid = QString::number(::getuid());
    struct stat shared {};
    const QString sharedTrash = base + QStringLiteral("/.Trash");
    if (::lstat(local(sharedTrash).constData(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)
        && shared.st_dev == device && usableTrash(sharedTrash + QLatin1Char('/') + uid, device))
        return sharedTrash + QLatin1Char('/') + uid;
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    return usableTrash(own, device) ? own : QString();
}

QString trashFor(const QString& path, const QString& homeTrash, bool folders)
{
    struct stat file {}, home {};
    if (::lstat(local(path).constData(), &file) != 0)
        throw SystemError(errno, QStringLiteral("trash %1").arg(path));
    if (S_ISDIR(file.st_mode) && !folders)
        throw TallowmereError(QStringLiteral("cannot trash %1: it is a folder").arg(path));
    makeFolder(homeTrash);
    makeFolder(homeTrash + QStringLiteral("/files"));
    makeFolder(homeTrash + QStringLiteral("/info"));
    if (::stat(local(homeTrash).constData(), &home) == 0 && home.st_dev == file.st_dev)
        return homeTrash;
    const QString trash = volumeTrash(volumeTop(path, file.st_dev), file.st_dev);
    if (!trash.isEmpty())
        return trash;
    // No safe trash on the file's volume: the home trash takes it (a copy
    // across volumes for a file; a folder cannot go there).
    if (S_ISDIR(file.st_mode))
        throw TallowmereError(
            QStringLiteral("cannot trash %1: its volume has no trash folder that is safe to use").arg(path));
    return homeTrash;
}

// Longest name in "files" such that "<name>.trashinfo" still fits the usual
// 255-byte limit of a file name.
constexpr qsizetype longestTrashedName = 255 - 10;

// `name` cut to at most `limit` bytes of UTF-8, keeping its extension and
// never splitting a character.
QString fitted(const QString& name, qsizetype limit)
{
    if (name.toUtf8().size() <= limit)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > limit / 2)
        extension.clear();
    QString base = dot > 0 && !extension.isEmpty() ? name.left(dot) : name;
    const qsizetype room = limit - extension.toUtf8().size();
    while (!base.isEmpty() && base.toUtf8().size() > room)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + extension;
}

QString infoText(const QString& originalPath)
{
    return QStringLiteral("[Trash Info]\nPath=%1\nDeletionDate=%2\n")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(originalPath, "/")),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
}

} // namespace

QString homeTrashFolder()
{
    return AppPaths::dataHome() + QStringLiteral("/Trash");
}

TrashedItem moveToTrash(const QString& typedPath, const QString& homeTrash, bool folders)
{
    const QString path = QDir::cleanPath(QFileInfo(typedPath).absoluteFilePath());
    const QString trash = trashFor(path, homeTrash.isEmpty() ? homeTrashFolder() : homeTrash, folders);
    const QFileInfo info(path);
    const QString base = info.completeBaseName(), suffix = info.suffix();
    // The info record is claimed first, exclusively: its name reserves the
    // name in "files" for this process.
    for (int attempt = 1;; ++attempt) {
        // A name too long for its record is shortened; the record keeps the
        // original path, so a restore gives the full name back.
        const QString whole = fitted(info.fileName(), longestTrashedName);
        QString name = whole;
        if (attempt > 1) {
            const QString number = QStringLiteral(".%1").arg(attempt);
            const QString room = fitted(whole, longestTrashedName - number.size());
            const qsizetype dot = room.lastIndexOf(QLatin1Char('.'));
            name = suffix.isEmpty() || base.isEmpty() || dot <= 0 ? room + number
                                                                  : room.left(dot) + number + room.mid(dot);
        }
        const QString infoPath = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        const QString trashedPath = trash + QStringLiteral("/files/") + name;
        const int fd = ::open(local(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 10000)
                continue;
            throw SystemError(errno, QStringLiteral("create %1").arg(infoPath));
        }
        const QByteArray text = infoText(path).toUtf8();
        const bool written = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(local(infoPath).constData());
            throw SystemError(writeError, QStringLiteral("write %1").arg(infoPath));
        }
        struct stat existing {};
        if (::lstat(local(trashedPath).constData(), &existing) == 0) {
            ::unlink(local(infoPath).constData());  // a leftover without its record: try the next name
            continue;
        }
        try {
            FileMove::moveNoReplace(path, trashedPath);
        } catch (...) {
            ::unlink(local(infoPath).constData());
            throw;
        }
        return {trashedPath, infoPath};
    }
}

namespace {
QString infoPathOf(const QString& trashedPath)
{
    const QFileInfo trashed(trashedPath);
    const QString trashRoot = QFileInfo(trashed.absolutePath()).absolutePath();
    return trashRoot + QStringLiteral("/info/") + trashed.fileName() + QStringLiteral(".trashinfo");
}
} // namespace

QString originalPath(const QString& trashedPath)
{
    QFile info(infoPathOf(trashedPath));
    if (info.size() > 64 * 1024 || !info.open(QIODevice::ReadOnly))
        return {};
    const auto lines = info.readAll().split('\n');
    for (const auto& line : lines)
        if (line.startsWith("Path="))
            return QUrl::fromPercentEncoding(line.mid(5).trimmed());
    return {};
}

void restore(const QString& trashedPath, const QString& destination)
{
    FileMove::moveNoReplace(trashedPath, destination);
    ::unlink(local(infoPathOf(trashedPath)).constData());
}

} // namespace Trash
