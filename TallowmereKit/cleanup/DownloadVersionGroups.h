// The newest version of each application among the installers and archives
// of one Downloads scan, grouped by folder, kind and application name, so an
// older version can be named as superseded. Built once per scan from its
// files, which must outlive it.
#pragma once

#include "cleanup/DownloadFileFacts.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class DownloadVersionGroups {
public:
    explicit DownloadVersionGroups(const std::vector<DownloadFileFacts>& files);

    // An installer or archive whose name carries a version.
    static bool isVersioned(const DownloadFileFacts& file);
    // The name of the newer version of `file` in its group; none when `file`
    // is the newest (or carries no version).
    std::optional<QString> newerVersionName(const DownloadFileFacts& file) const;

private:
    struct Key {
        QString parentPath;
        DownloadStaleCategory category;
        QString canonicalAppLower;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key keyOf(const DownloadFileFacts& file);

    std::unordered_map<Key, const DownloadFileFacts*, KeyHash> m_newest;
};
