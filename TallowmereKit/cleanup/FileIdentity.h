// Which file a path denotes, independent of its name: the device and inode
// numbers `stat` reports. The cleanup operations, the Downloads scan and the
// ignored-downloads store compare files by it. Plain value; any thread.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;

    // From `stat` of the path (symbolic links followed); none when it fails.
    static std::optional<FileIdentity> of(const QString& path);
};

template <>
struct std::hash<FileIdentity> {
    std::size_t operator()(const FileIdentity& identity) const noexcept
    {
        return std::hash<std::uint64_t>{}(identity.device) * 31 + std::hash<std::uint64_t>{}(identity.inode);
    }
};
