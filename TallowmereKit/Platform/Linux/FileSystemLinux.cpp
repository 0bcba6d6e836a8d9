// FileSystem on Linux: lstat, access, getxattr, opendir and read; mkdir,
// open and chmod for private folders and files.
#include "Platform/FileSystem.h"
#include "Platform/FileNames.h"
#include "Platform/PathText.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileSystem {

// The list is built on the first call and shared from then on; a function-local static is
// initialised once even if several threads arrive together.
const QStringList& crawlKeys() {
    static const QStringList keys{QStringLiteral("isDirectory"), QStringLiteral("isPackage"),
                                  QStringLiteral("contentType"), QStringLiteral("isUbiquitousItem"),
                                  QStringLiteral("ubiquitousItemDownloadingStatus")};
    return keys;
}

// Candidates are tried in order, so an earlier path wins. stat follows links, so a link to an
// executable counts. The regular-file test matters because folders usually carry the execute bit
// too and would pass access.
std::optional<QString> firstExecutable(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QByteArray path = QFile::encodeName(candidate);
        struct stat status {};
        if (stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && access(path.constData(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// The search runs once per process and its result is kept, an empty one included: a git installed
// later is not noticed until the next start.
const std::optional<QString>& git() {
    // Distribution packages install git in /usr/bin; a hand-built one lives in
    // /usr/local/bin. PATH is not consulted: the helper must not run whatever a
    // changed environment puts first.
    static const std::optional<QString> value = firstExecutable(
        {QStringLiteral("/usr/bin/git"), QStringLiteral("/usr/local/bin/git"), QStringLiteral("/bin/git")});
    return value;
}

// Device numbers must pass through here before they are compared, because the low 32 bits are
// sign-extended: 0x801 stays 0x801, but 0x80000001 becomes 0xFFFFFFFF80000001.
// isMissingWithItsFolder calls this for that reason alone.
FileInfo infoFromStat(unsigned mode, qint64 size, qint64 mtimeSeconds, long mtimeNanoseconds, quint64 inode,
                      qint64 device) {
    FileInfo info;
    info.isFile = (mode & S_IFMT) == S_IFREG;
    info.size = size;
    // 5 s and 250'000'000 ns give 5.25. For present-day times a double resolves about a quarter of
    // a microsecond, so the last nanosecond digits are rounded away.
    info.mtime = double(mtimeSeconds) + double(mtimeNanoseconds) / 1'000'000'000.0;
    info.inode = inode;
    // The device number travels as a signed 32-bit value, sign-extended.
    info.device = quint64(qint64(qint32(quint32(device))));
    info.dataless = false;
    return info;
}

// lstat describes a link itself, not its target, so a link has isFile false. An empty result means
// lstat failed for whatever reason, not that the path is gone; isDefinitelyMissing tells those
// apart.
std::optional<FileInfo> info(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return infoFromStat(status.st_mode, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
                        status.st_ino, qint64(status.st_dev));
}

// Only ENOENT counts. A path that cannot be examined, say for lack of permission on a parent
// folder, gives false here and false from exists as well.
bool isDefinitelyMissing(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// A failing lstat is reported as missing whatever its errno, including a denied parent folder.
EntryType entryType(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (lstat(name.constData(), &status) != 0) return EntryType::missing;
    if (S_ISREG(status.st_mode)) return EntryType::regularFile;
    if (S_ISDIR(status.st_mode)) return EntryType::folder;
    if (S_ISFIFO(status.st_mode)) return EntryType::namedPipe;
    if (S_ISSOCK(status.st_mode)) return EntryType::socket;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return EntryType::device;
    if (S_ISLNK(status.st_mode)) {
        struct stat target {};
        // lstat saw the link; stat now follows it. Links that point at each other, a to b and b to
        // a, fail with ELOOP; other failures, such as an absent target, make it a broken link.
        if (stat(name.constData(), &target) == 0) return EntryType::link;
        return errno == ELOOP ? EntryType::loopingLink : EntryType::brokenLink;
    }
    return EntryType::device;
}

// Without properties, or unless isCloudItem is true, the answer is false. A cloud item with no
// copy status counts as in the cloud, as does one whose status differs from cloudCopyCurrent.
bool isInCloud(const std::optional<EntryProperties>& values) {
    if (!values || values->isCloudItem != true) return false;
    if (!values->cloudCopyStatus) return true;
    return *values->cloudCopyStatus != cloudCopyCurrent;
}

bool exists(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Creates the missing parents too, with mode 0777 less the umask. A folder that already exists,
// directly or through a link, returns early without any mkdir.
void makeFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(PathText::standardized(folder));
    struct stat status {};
    if (stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    QByteArray partial;
    // "/a/b" splits into "", "a" and "b", so partial is "/a" at the first mkdir and "/a/b" at the
    // second. The empty part before the leading slash is skipped. EEXIST is accepted because
    // parents usually exist and another process may create one meanwhile.
    for (const QByteArray& part : name.split('/')) {
        partial += part;
        if (!part.isEmpty() && mkdir(partial.constData(), 0777) != 0 && errno != EEXIST)
            throw SystemError(errno, QStringLiteral("create the folder ") + folder);
        partial += '/';
    }
    // EEXIST above may have come from a file or a dangling link, so the final path is examined
    // again before success is reported.
    if (stat(name.constData(), &status) != 0) throw SystemError(errno, QStringLiteral("create the folder ") + folder);
    if (!S_ISDIR(status.st_mode)) throw SystemError(ENOTDIR, QStringLiteral("create the folder ") + folder);
}

namespace {

// A failure met while removing a tree: the errno and the raw path.
struct RemovalFailure {
    // Zero means nothing failed; callers test this field alone.
    int code = 0;
    QByteArray path;
};

// Removes the entry `name` of the folder open as `parent` (`path` names it
// for the message); keeps the first failure in `failure` and goes on.
void removeEntry(int parent, const QByteArray& name, const QByteArray& path, RemovalFailure& failure) {
    // Later failures are dropped, so the message names the root cause and not the parent folders
    // that then could not be emptied.
    const auto fail = [&](int code, const QByteArray& where) {
        if (!failure.code) failure = {code, where};
    };
    // Unlinking comes first, so files and links go without a type query, and a link is removed
    // rather than followed. An entry that is already gone counts as removed.
    if (unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT) return;
    // Linux answers EISDIR for a folder (EPERM on some file systems, which is
    // also the answer for a file that may not be removed).
    const int unlinkError = errno;
    if (unlinkError != EISDIR && unlinkError != EPERM) return fail(unlinkError, path);
    // O_NOFOLLOW keeps the walk inside the tree if the name has become a link. ENOTDIR means the
    // EPERM above concerned something other than a folder, so that first error is the one
    // reported.
    const int folder = openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return fail(errno == ENOTDIR ? unlinkError : errno, path);
    // The names are read before any is removed, so the listing is not read
    // while it changes.
    std::vector<QByteArray> names;
    {
        // closedir closes the descriptor its listing was built on, while `folder` is still needed
        // to remove the entries, hence the duplicate.
        const int listingDescriptor = dup(folder);
        DIR* listing = listingDescriptor >= 0 ? fdopendir(listingDescriptor) : nullptr;
        if (!listing) {
            fail(errno, path);
            if (listingDescriptor >= 0) close(listingDescriptor);
            close(folder);
            return;
        }
        while (const dirent* entry = readdir(listing))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        closedir(listing);
    }
    // Entries are removed relative to the open folder; the joined path serves only the message.
    // One descriptor per level stays open during the recursion.
    for (const QByteArray& inner : names) removeEntry(folder, inner, path + '/' + inner, failure);
    close(folder);
    // If something inside could not be removed this fails too, but `failure` already holds the
    // earlier error.
    if (unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT) fail(errno, path);
}

RemovalFailure removeTreeAt(const QString& path) {
    // Only a whole path below the root: an empty or relative one would
    // otherwise name the working folder or something in it.
    if (!path.startsWith(QLatin1Char('/'))) return {EINVAL, QFile::encodeName(path)};
    RemovalFailure failure;
    const QByteArray raw = QFile::encodeName(PathText::standardized(path));
    if (raw.isEmpty() || raw == "/") return {EINVAL, raw};
    removeEntry(AT_FDCWD, raw, raw, failure);
    return failure;
}

} // namespace

// A path that does not exist is a success. On failure the rest of the tree has still been removed
// as far as possible before the exception is thrown.
void removeTree(const QString& path) {
    const RemovalFailure failure = removeTreeAt(path);
    if (failure.code) throw SystemError(failure.code, QStringLiteral("remove ") + FileNames::decode(failure.path));
}

// The catch also covers exceptions from building paths and lists, such as a failed allocation,
// which would otherwise end the program through noexcept.
bool tryRemoveTree(const QString& path) noexcept {
    try {
        return removeTreeAt(path).code == 0;
    } catch (...) {
        return false;
    }
}

// Follows links, unlike isNonFolderEntry: for a link to a folder both functions return true.
bool isDirectory(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isNonFolderEntry(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// An empty list is a folder without entries; nullopt is one that could not be opened. Hidden names
// are included, in the order readdir gives them.
std::optional<QStringList> entryNames(const QString& folder) {
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    DIR* listing = fdopendir(fd);
    if (!listing) {
        // fdopendir takes over the descriptor only when it succeeds; after that closedir closes
        // it.
        close(fd);
        return std::nullopt;
    }
    QStringList names;
    while (dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        names.append(QFile::decodeName(entry->d_name));
    }
    closedir(listing);
    return names;
}

// Returns at most `maximum` bytes from the start of a regular file. O_NONBLOCK keeps open from
// waiting for a writer on a named pipe, and O_NOFOLLOW refuses a link as the last component. The
// type is then checked on the descriptor, so it belongs to what was really opened.
std::optional<QByteArray> readHead(const QString& path, qint64 maximum) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    QByteArray bytes(maximum, Qt::Uninitialized);
    qint64 got = 0;
    // read may return less than asked. With a maximum of 4096 and a 1000-byte file, the first read
    // gives 1000, the next gives 0, and the buffer is cut to 1000.
    while (got < maximum) {
        const ssize_t n = read(fd, bytes.data() + got, size_t(maximum - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += n;
    }
    close(fd);
    bytes.truncate(got);
    return bytes;
}

// Tells a vanished entry from a vanished place. False means the entry exists, or its folder is
// still there on the expected device; true means the folder is gone, unreachable or now on another
// device, as after an unmount.
bool isMissingWithItsFolder(const QString& path, quint64 device) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (lstat(name.constData(), &status) == 0) return false;
    if (errno != ENOENT) return errno == ENOTDIR || errno == EACCES;
    const qsizetype slash = name.lastIndexOf('/');
    // "/a/b" gives "/a"; for "/a" the slash is at 0, so the folder is the root.
    const QByteArray folder = slash > 0 ? name.left(slash) : QByteArray("/");
    if (stat(folder.constData(), &status) != 0) return true;
    // Only the device is used, so the other values may be zero.
    return infoFromStat(status.st_mode, 0, 0, 0, 0, qint64(status.st_dev)).device != device;
}

// Entries of other owners and links are left alone, and a failing chmod is not reported.
void narrowToOwner(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (lstat(name.constData(), &status) != 0 || status.st_uid != geteuid()) return;
    if (S_ISDIR(status.st_mode)) {
        // A shared folder (sticky, like /tmp) is never taken for an index folder.
        if ((status.st_mode & S_ISVTX) == 0 && (status.st_mode & 07777) != 0700) chmod(name.constData(), 0700);
    } else if (S_ISREG(status.st_mode)) {
        // Owner bits are kept and the rest cleared: 0644 becomes 0600 and 0755 becomes 0700.
        if ((status.st_mode & 077) != 0) chmod(name.constData(), status.st_mode & 0700);
    }
}

// The same rule for an open regular file, without looking up a name; folders are ignored here.
void narrowToOwner(int fd) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) != 0)
        fchmod(fd, status.st_mode & 0700);
}

void widenByUmask(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) return;
    const mode_t owner = status.st_mode & 0700;
    // Copies the owner's bits to group and others, less the umask. For 0600 and umask 022, the
    // copies are 066, the mask leaves 044, and the file becomes 0644. Earlier group and other bits
    // are replaced, not added to.
    const mode_t wanted = (status.st_mode & ~mode_t(0777)) | owner | (((owner >> 3) | (owner >> 6)) & ~mode_t(currentUmask()) & 077);
    if (wanted != status.st_mode) chmod(name.constData(), wanted & 07777);
}

unsigned currentUmask() {
    // umask(2) can only be read by setting it, which races other threads;
    // the kernel also reports it in /proc.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The value is octal text after the six characters of "Umask:", so "0022" is read
                // as 18, which is 022.
                const int value = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok) return unsigned(value);
            }
    // The common default, used when /proc cannot be read or has no such line.
    return 022;
}

// Folders created on the way get 0700 from the start; existing parents keep their modes, and only
// the last folder is narrowed.
void createPrivateFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    QByteArray partial;
    for (const QByteArray& part : name.split('/')) {
        partial += part;
        if (!part.isEmpty() && mkdir(partial.constData(), 0700) != 0 && errno != EEXIST)
            throw SystemError(errno, QStringLiteral("cannot create the folder ") + folder);
        partial += '/';
    }
    struct stat status {};
    if (stat(name.constData(), &status) != 0) throw SystemError(errno, QStringLiteral("cannot create the folder ") + folder);
    if (!S_ISDIR(status.st_mode)) throw SystemError(ENOTDIR, QStringLiteral("cannot create the folder ") + folder);
    // Needed for a folder that existed before, since mkdir leaves its mode unchanged.
    narrowToOwner(folder);
}

void createPrivateFile(const QString& path) {
    // O_EXCL makes this do nothing when the path already exists, so existing content and mode are
    // kept. The caller is not told of a failure.
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    // open reduces its mode by the umask; this sets exactly 0600.
    fchmod(fd, 0600);
    close(fd);
}

} // namespace FileSystem
