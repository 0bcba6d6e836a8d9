// DownloadsFolderWalk: see DownloadsFolderWalk.h.
#include "cleanup/DownloadsFolderWalk.h"

#include "cleanup/StaleAssetsScanner.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

double seconds(const struct statx_timestamp& stamp)
{
    return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9;
}

// The folder's entries, hidden ones left out; throws SystemError when the
// folder cannot be listed.
QStringList listVisible(const QString& folder)
{
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        throw SystemError(errno, QStringLiteral("list ") + folder);
    QStringList names;
    while (const dirent* entry = ::readdir(directory)) {
        // This also drops "." and "..", without which the walk would list a folder inside itself.
        if (entry->d_name[0] == '.')
            continue;
        names << QFile::decodeName(entry->d_name);
    }
    ::closedir(directory);
    return names;
}

} // namespace

std::optional<DownloadEntryValues> DownloadEntryValues::of(const QString& path)
{
    struct statx status {};
    // A link is described as itself, so it is neither folder nor file: the walk does not enter it
    // and record() ignores it.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    DownloadEntryValues values;
    values.isFolder = S_ISDIR(status.stx_mode);
    values.isFile = S_ISREG(status.stx_mode);
    values.size = std::int64_t(status.stx_size);
    // The mask tells which times the file system really supplied. A missing one stays empty
    // instead of reading as 0, which would mean 1970.
    if (status.stx_mask & STATX_MTIME)
        values.modified = seconds(status.stx_mtime);
    if (status.stx_mask & STATX_BTIME)
        values.birth = seconds(status.stx_btime);
    if (status.stx_mask & STATX_CTIME)
        values.statusChange = seconds(status.stx_ctime);
    return values;
}

// Goes two levels deep: the entries of the top folder, then those of each sub-folder. Folders
// found at the second level are recorded but not entered.
DownloadsFolderWalk::DownloadsFolderWalk(const QString& top, const std::function<bool(const QString&)>& isPrivate,
                                         const std::atomic<bool>* cancelled)
{
    for (const auto& name : listVisible(top)) {
        ScanCancelled::check(cancelled);
        const QString path = top + QLatin1Char('/') + name;
        const auto values = DownloadEntryValues::of(path);
        // Skipping before record() keeps a private folder and everything in it out of the paths
        // and both maps. Only first-level entries are put to isPrivate.
        if (!values || isPrivate(path))
            continue;
        record(top, name, *values);
        m_paths.push_back(path);
        const QString lower = name.toLower();
        // The folder itself is already recorded and listed by now; only its contents are left out.
        if (!values->isFolder || lower == QLatin1String("node_modules") || lower == QLatin1String(".git"))
            continue;
        QStringList children;
        try {
            children = listVisible(path);
        } catch (const SystemError&) {
            continue;  // an unreadable sub-folder only hides its files
        }
        for (const auto& child : children) {
            ScanCancelled::check(cancelled);
            const QString childPath = path + QLatin1Char('/') + child;
            // A child whose status cannot be read is still listed among the paths, but appears in
            // neither map.
            if (const auto childValues = DownloadEntryValues::of(childPath))
                record(path, child, *childValues);
            m_paths.push_back(childPath);
        }
    }
}

// Files and folders go into separate maps under their parent's path. Links and special files go
// into neither.
void DownloadsFolderWalk::record(const QString& folder, const QString& name, const DownloadEntryValues& values)
{
    const QString lower = name.toLower();
    if (values.isFolder) {
        auto& map = m_folders[folder];
        map.insert(lower, name);
        if (PathText::extensionOf(lower) == QLatin1String("app")) {
            const QString shortKey = PathText::stemOf(lower);
            // A real folder "tool" wins over the short key of "Tool.app" in either listing order:
            // listed first, it is kept by this test; listed later, its own insert above replaces
            // the short key.
            if (!map.contains(shortKey))
                map.insert(shortKey, name);
        }
    } else if (values.isFile) {
        m_files[folder].insert(lower);
    }
}
