// Taking and serialising file fingerprints.
#include "organize/OrganizerFileFingerprint.h"

#include <QFile>
#include <sys/stat.h>

// Reads a file's identity with one stat() call, so the five values describe the same moment, and
// carries them to JSON and back unchanged. Whole-number fields keep the comparison exact.
std::optional<OrganizerFileFingerprint> OrganizerFileFingerprint::capture(const QString& path) {
    struct stat info {};
    // An empty path is turned down before the system is asked; any stat() failure, a missing file
    // or a forbidden folder alike, gives the same empty result.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    OrganizerFileFingerprint print;
    print.deviceID = std::uint64_t(info.st_dev);
    print.inode = std::uint64_t(info.st_ino);
    print.fileSize = std::int64_t(info.st_size);
    print.modifiedSeconds = std::int64_t(info.st_mtim.tv_sec);
    print.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_nsec);
    return print;
}

nlohmann::ordered_json OrganizerFileFingerprint::toJson() const {
    nlohmann::ordered_json json;
    json["deviceID"] = deviceID;
    json["inode"] = inode;
    json["fileSize"] = fileSize;
    json["modifiedSeconds"] = modifiedSeconds;
    json["modifiedNanoseconds"] = modifiedNanoseconds;
    return json;
}

OrganizerFileFingerprint OrganizerFileFingerprint::fromJson(const nlohmann::json& json) {
    OrganizerFileFingerprint print;
    // at() throws on an absent key and get() on a value that isn't a number, so no half-read
    // fingerprint is returned.
    print.deviceID = json.at("deviceID").get<std::uint64_t>();
    print.inode = json.at("inode").get<std::uint64_t>();
    print.fileSize = json.at("fileSize").get<std::int64_t>();
    print.modifiedSeconds = json.at("modifiedSeconds").get<std::int64_t>();
    print.modifiedNanoseconds = json.at("modifiedNanoseconds").get<std::int64_t>();
    return print;
}
