// The freedesktop.org Trash on Linux.
#include "Platform/Trash.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A mount point of /proc/self/mountinfo with its octal escapes ("\040" for a space) undone.
QString mountPointText(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

struct Mount {
    QString point;
    QString type;
};

// The mount that holds `canonicalPath` on `device`: of the mounts of that
// device, the one with the longest mount point above the path; failing a
// device match (a btrfs subvolume reports its own device), the longest
// mount point above the path. None when the mount table cannot be read.
std::optional<Mount> mountHolding(const QString& canonicalPath, dev_t device)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Mount> byDevice, byPath;
    const auto above = [&](const QString& point) {
        return point == QLatin1String("/") || canonicalPath == point || canonicalPath.startsWith(point + QLatin1Char('/'));
    };
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size())
            continue;
        const Mount mount{mountPointText(fields[4]), QString::fromLatin1(fields[separator + 1])};
        if (!above(mount.point))
            continue;
        if (!byPath || mount.point.size() >= byPath->point.size())
            byPath = mount;
        if (fields[2] == wanted && (!byDevice || mount.point.size() >= byDevice->point.size()))
            byDevice = mount;
    }
    return byDevice ? byDevice : byPath;
}

// Why `path` (described by `file`) may not go to the trash, or nothing.
QString refusal(const QString& path, const struct stat& file)
{
    const char* kind = S_ISFIFO(file.st_mode) ? "a named pipe"
        : S_ISSOCK(file.st_mode)              ? "a socket"
        : S_ISCHR(file.st_mode)               ? "a character device"
        : S_ISBLK(file.st_mode)               ? "a block device"
                                              : nullptr;
    if (kind || !(S_ISREG(file.st_mode) || S_ISDIR(file.st_mode) || S_ISLNK(file.st_mode)))
        return QStringLiteral("cannot trash %1: it is %2; the Trash takes files, folders and links only")
            .arg(path, QLatin1String(kind ? kind : "a special file"));
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    const QString canonical = S_ISDIR(file.st_mode) && !S_ISLNK(file.st_mode) ? info.canonicalFilePath()
                                                                            : folder + QLatin1Char('/') + info.fileName();
    const auto mount = mountHolding(canonical, file.st_dev);
    if (mount && isSystemInternalMount(mount->point, mount->type))
        return QStringLiteral("cannot trash %1: it lies on %2 (%3), a system folder the Trash does not take items from")
            .arg(path, mount->point, mount->type);
    return {};
}

QString trashFor(const QString& path, const QString& homeTrash, bool folders)
{
    struct stat file {}, home {};
    if (::lstat(local(path).constData(), &file) != 0)
        throw SystemError(errno, QStringLiteral("trash %1").arg(path));
    if (S_ISDIR(file.st_mode) && !folders)
        throw TallowmereError(QStringLiteral("cannot trash %1: it is a folder").arg(path));
    if (const QString reason = refusal(path, file); !reason.isEmpty())
        throw TallowmereError(reason);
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

bool isSystemInternalMount(const QString& mountPoint, const QString& fileSystemType)
{
    static const QSet<QString> kernelTypes{
        QStringLiteral("proc"),       QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),
        QStringLiteral("debugfs"),    QStringLiteral("tracefs"),   QStringLiteral("securityfs"),
        QStringLiteral("pstore"),     QStringLiteral("bpf"),       QStringLiteral("configfs"),
        QStringLiteral("fusectl"),    QStringLiteral("mqueue"),    QStringLiteral("hugetlbfs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("autofs"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"), QStringLiteral("nsfs")};
    if (kernelTypes.contains(fileSystemType))
        return true;
    for (const char* tree : {"/dev", "/proc", "/sys"})
        if (mountPoint == QLatin1String(tree) || mountPoint.startsWith(QLatin1String(tree) + QLatin1Char('/')))
            return true;
    static const QSet<QString> runTime{QStringLiteral("/run"), QStringLiteral("/run/lock"), QStringLiteral("/run/shm"),
                                       QStringLiteral("/var/run"), QStringLiteral("/var/lock")};
    return runTime.contains(mountPoint);
}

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
