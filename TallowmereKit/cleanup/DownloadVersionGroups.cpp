// DownloadVersionGroups: see DownloadVersionGroups.h.
#include "cleanup/DownloadVersionGroups.h"

#include "cleanup/AppInstallationChecker.h"

#include <QHash>

// Uses the same three fields as Key's equality, so equal keys hash alike. The factor 31 keeps a
// path and a name with the same text from cancelling out in the XOR.
std::size_t DownloadVersionGroups::KeyHash::operator()(const Key& key) const
{
    return qHash(key.parentPath) ^ (qHash(key.canonicalAppLower) * 31) ^ std::size_t(key.category);
}

DownloadVersionGroups::Key DownloadVersionGroups::keyOf(const DownloadFileFacts& file)
{
    return Key{file.parentPath, file.category, file.canonicalAppName.toLower()};
}

// Both callers test this before they dereference parsedVersion.
bool DownloadVersionGroups::isVersioned(const DownloadFileFacts& file)
{
    return (file.category == DownloadStaleCategory::installer || file.category == DownloadStaleCategory::archive) &&
           file.parsedVersion;
}

DownloadVersionGroups::DownloadVersionGroups(const std::vector<DownloadFileFacts>& files)
{
    for (const auto& file : files) {
        if (!isVersioned(file))
            continue;
        // A new key starts with a null pointer, which marks the first file of its group.
        auto& slot = m_newest[keyOf(file)];
        if (!slot) {
            slot = &file;
            continue;
        }
        const int order = AppInstallationChecker::compareVersions(*slot->parsedVersion, *file.parsedVersion);
        // Equal versions are decided by the later arrival; on a full tie the file listed first
        // stays. The stored pointer refers into the caller's vector.
        if (order < 0 || (order == 0 && file.dateAdded > slot->dateAdded))
            slot = &file;
    }
}

std::optional<QString> DownloadVersionGroups::newerVersionName(const DownloadFileFacts& file) const
{
    if (!isVersioned(file))
        return std::nullopt;
    const auto found = m_newest.find(keyOf(file));
    if (found == m_newest.end() || found->second->url == file.url)
        return std::nullopt;
    const DownloadFileFacts& latest = *found->second;
    const int order = AppInstallationChecker::compareVersions(*file.parsedVersion, *latest.parsedVersion);
    // The constructor's rule seen from the other side: beside a 1.3, a 1.2 gets the 1.3 file's
    // name. Equal version and equal arrival name nothing.
    if (order < 0 || (order == 0 && file.dateAdded < latest.dateAdded))
        return latest.name;
    return std::nullopt;
}
