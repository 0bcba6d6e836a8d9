// Small questions about files that the crawl and the rules ask the operating
// system: what lstat says about one path, where a usable git is, whether a
// file is only a placeholder of a cloud copy, whether an extended attribute
// is set, the names in one folder, the first bytes of a file. Everything here
// is pure apart from the one system call it names and may run on any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What lstat says about one path (a symbolic link is described, not followed).
struct FileInfo {
    bool isFile = false;    // a regular file; false for folders, links and special files
    qint64 size = 0;        // st_size
    double mtime = 0;       // seconds since 1970, nanoseconds included
    quint64 inode = 0;      // st_ino
    quint64 device = 0;     // st_dev as a signed 32-bit value, sign-extended
    bool dataless = false;  // contents not on the local disk; no Linux file system marks this

    bool operator==(const FileInfo&) const = default;
};

// The properties of one folder entry that the crawl asks for while
// enumerating (the keys of `crawlKeys`, in that order). On Linux no file
// system reports cloud placeholders, so the crawl leaves the two cloud fields
// absent.
struct EntryProperties {
    std::optional<bool> isDirectory;
    std::optional<bool> isPackage;
    std::optional<QString> contentType;
    std::optional<bool> isCloudItem;         // kept in a synced cloud folder
    std::optional<QString> cloudCopyStatus;  // whether the local copy is the latest

    bool operator==(const EntryProperties&) const = default;
};

namespace FileSystem {

// What a path names, its last component not followed.
enum class EntryType { missing, regularFile, folder, link, brokenLink, loopingLink, namedPipe, socket, device };
EntryType entryType(const QString& path);

// The names of the entry properties fetched while enumerating a folder, in this order.
const QStringList& crawlKeys();
// The cloud copy status that means the local copy is the latest.
inline const QString cloudCopyCurrent = QStringLiteral("current");

// The path of a git executable, found once per process, or none.
const std::optional<QString>& git();
// The first candidate of `candidates` that is an executable regular file.
std::optional<QString> firstExecutable(const QStringList& candidates);

std::optional<FileInfo> info(const QString& path);
// Builds a FileInfo from raw lstat fields; shared with tests of the conversion.
FileInfo infoFromStat(unsigned mode, qint64 size, qint64 mtimeSeconds, long mtimeNanoseconds, quint64 inode,
                      qint64 device);
bool isInCloud(const std::optional<EntryProperties>& values);

// True when something is at `path`, its last component not followed: a
// dangling link counts, so a name it holds is never taken for free.
bool exists(const QString& path);
// Creates `folder` and whatever parents are missing (modes as the umask
// allows); a folder already there is fine. Throws SystemError with the error
// of the component that could not be made, or ENOTDIR when something else
// is in the way.
void makeFolder(const QString& folder);
// Removes `path` and, when it is a folder, everything below it, by the names
// the file system holds (names that are not valid UTF-8 included). Links are
// removed, never followed. Nothing there is fine. Goes on past an entry it
// cannot remove and then throws SystemError for the first such entry.
void removeTree(const QString& path);
// The same without throwing: true when nothing is left at `path`.
bool tryRemoveTree(const QString& path) noexcept;

// True when `path` exists and is a folder (links followed).
bool isDirectory(const QString& path);
// True when `path` exists and is a regular file or other non-folder item (links not followed).
bool isNonFolderEntry(const QString& path);
// The names in `folder` (hidden ones included), or none when it cannot be listed.
std::optional<QStringList> entryNames(const QString& folder);
// Up to `maximum` bytes from the start of a regular file, without following a
// link at the path; none on any error.
std::optional<QByteArray> readHead(const QString& path, qint64 maximum);

// True only when looking at `path` (its last component not followed) fails
// with "no such file": an unreadable folder, an I/O error or any other failure
// is not taken for a deleted file.
bool isDefinitelyMissing(const QString& path);

// True when nothing can be found at `path` because its folder is gone: the
// folder is missing or may not be looked into, or the volume that held the
// file was unmounted from under it (the folder now lies on another device
// than `device`, the file's own, in FileInfo's form). A file deleted from a
// folder that is still there gives false.
bool isMissingWithItsFolder(const QString& path, quint64 device);

// Owner-only access for what holds private data (the index folders and their
// files), whatever the umask says.
// Creates `folder` with its parents when missing, then narrows it as below.
// Throws SystemError when it cannot be made.
void createPrivateFolder(const QString& folder);
// Creates an empty file of mode 0600 when nothing is at `path`; best effort.
void createPrivateFile(const QString& path);
// Narrows an existing folder (to 0700) or regular file (to 0600) that this
// user owns; links, shared (sticky) folders, other people's files and
// failures are left alone.
void narrowToOwner(const QString& path);
// The same for a regular file already open as `fd`.
void narrowToOwner(int fd);
// Undoes narrowToOwner for a regular file leaving a private place: group and
// others get the owner's permissions as far as the umask allows (0600 becomes
// 0644 under umask 022, 0700 becomes 0755). Links, other people's files and
// failures are left alone.
void widenByUmask(const QString& path);
// The process's umask, read without changing it (022 when it can't be read).
unsigned currentUmask();

} // namespace FileSystem
