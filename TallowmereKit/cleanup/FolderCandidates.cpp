// Folder walk for the duplicate scan verbs.
#include "cleanup/FolderCandidates.h"

#include "cleanup/APFSCloner.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace FolderCandidates {
namespace {

bool isInside(const QString& path, const QString& folder)
{
    // The added slash keeps "/a/bc" from counting as inside "/a/b". An empty folder holds nothing,
    // which covers the empty text canonicalFilePath gives for a path that does not exist.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

} // namespace

bool isInPrivateCollection(const QString& path, const QString& privateCollection)
{
    if (privateCollection.isEmpty())
        return false;
    const QString hidden = QDir::cleanPath(QFileInfo(privateCollection).absoluteFilePath());
    const QString hiddenResolved = QFileInfo(privateCollection).canonicalFilePath();
    const QString own = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The path is compared as it is spelled and again with links resolved, so a link elsewhere
    // that leads into the collection counts too.
    return isInside(own, hidden) || isInside(QFileInfo(path).canonicalFilePath(), hiddenResolved);
}

std::vector<DuplicateItem> collect(const QStringList& folders, const QString& privateCollection)
{
    namespace fs = std::filesystem;
    const QString hidden = QDir::cleanPath(QFileInfo(privateCollection).absoluteFilePath());
    const QString hiddenResolved = QFileInfo(privateCollection).canonicalFilePath();
    std::vector<DuplicateItem> items;
    for (const auto& folder : folders) {
        const auto root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        std::error_code error;
        fs::recursive_directory_iterator walk(fs::path(root.toStdString()),
                                              fs::directory_options::skip_permission_denied, error);
        // An error ends the walk of this folder only; what it listed so far stays, and the next
        // folder starts with a fresh error code.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            const auto& entry = *walk;
            const auto path = QString::fromStdString(entry.path().string());
            std::error_code statusError;
            // Links are tested first because the directory and regular-file tests below look
            // through a link at its target.
            if (entry.is_symlink(statusError))
                continue;
            if (entry.is_directory(statusError)) {
                const auto resolved = QFileInfo(path).canonicalFilePath();
                if (isInside(path, hidden) || isInside(resolved, hiddenResolved))
                    walk.disable_recursion_pending();
                continue;
            }
            // The root is never an entry of its own walk, so when a given folder lies in the
            // collection this test drops the files directly in it.
            if (!entry.is_regular_file(statusError) || isInside(path, hidden))
                continue;
            // Our own temporary files (a clone before its swap, a snapshot, a
            // copy on its way across volumes) are never anyone's duplicate.
            if (APFSCloner::isOwnTemporaryName(entry.path().filename().string()))
                continue;
            const auto size = std::int64_t(entry.file_size(statusError));
            if (statusError || size <= 0)
                continue;
            const QFileInfo info(path);
            // Numbers start at 1 and run on across the folders. The time is in seconds, so 1500 ms
            // becomes 1.5.
            items.push_back({std::int64_t(items.size() + 1), path, size,
                             info.lastModified().toMSecsSinceEpoch() / 1000.0, std::nullopt, std::nullopt});
        }
    }
    return items;
}

} // namespace FolderCandidates
