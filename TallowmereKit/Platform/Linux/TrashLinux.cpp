// The freedesktop.org Trash on Linux.
#include "Platform/Trash.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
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

// The Trash's folders are the user's alone.
void makeFolder(const QString& path)
{
    FileSystem::createPrivateFolder(path);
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

QString trashFor(const QString& path, const QString& homeTrash, bool folders)
{
    struct stat file {}, home {};
    if (::lstat(local(path).constData(), &file) != 0)
        throw SystemError(errno, QStringLiteral("trash %1").arg(path));
    if (S_ISDIR(file.st_mode) && !folders)
        throw TallowmereError(QStringLiteral("cannot trash %1: it is a folder").arg(path));
    makeFolder(homeTrash + QStringLiteral("/files"));
    makeFolder(homeTrash + QStringLiteral("/info"));
    if (::stat(local(homeTrash).constData(), &home) == 0 && home.st_dev == file.st_dev)
        return homeTrash;
    const auto top = volumeTop(path, file.st_dev);
    const auto trash = QStringLiteral("%1/.Trash-%2").arg(top == QLatin1String("/") ? QString() : top).arg(::getuid());
    makeFolder(trash + QStringLiteral("/files"));
    makeFolder(trash + QStringLiteral("/info"));
    return trash;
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
        QString name = info.fileName();
        if (attempt > 1)
            name = suffix.isEmpty() || base.isEmpty() ? QStringLiteral("%1.%2").arg(info.fileName()).arg(attempt)
                                                      : QStringLiteral("%1.%2.%3").arg(base).arg(attempt).arg(suffix);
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
