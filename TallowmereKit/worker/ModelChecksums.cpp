#include "ModelChecksums.h"

#include "Platform/AppPaths.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>

namespace {

// Entries kept: a few models, each in a few places, over a few versions.
constexpr std::size_t kept = 16;

// The cache file as this process last parsed it: a start looks up several
// checksums (the encoder's, its packed file's, the detector's) in the same
// few KiB, which are then parsed once. The bytes are read every time and
// compared, so another process's write is always seen.
struct ParsedBefore {
    std::mutex lock;
    QByteArray bytes;
    nlohmann::json entries = nlohmann::json::array();
};

ParsedBefore& parsedBefore() {
    static ParsedBefore before;
    return before;
}

nlohmann::json readEntries(const QString& cacheFile) {
    QFile file(cacheFile);
    if (!file.open(QIODevice::ReadOnly)) return nlohmann::json::array();
    // At most 1 MiB, without a buffer of that size for a file of a few KiB.
    const QByteArray bytes = file.read(std::clamp<qint64>(file.size(), 0, 1 << 20));
    ParsedBefore& before = parsedBefore();
    {
        const std::lock_guard<std::mutex> hold(before.lock);
        if (!bytes.isEmpty() && bytes == before.bytes) return before.entries;
    }
    nlohmann::json entries = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!entries.is_array()) return nlohmann::json::array();
    const std::lock_guard<std::mutex> hold(before.lock);
    before.bytes = bytes;
    before.entries = entries;
    return entries;
}

} // namespace

namespace ModelChecksums {

QString defaultFile() { return AppPaths::caches() + QStringLiteral("/model-checksums.json"); }

// Every regular file in the folder, by name, with what identifies its contents.
namespace {

// "name device inode size mtime ctime", false when it can't be stat'ed.
bool addFile(std::string& text, const QString& name, const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return false;
    text += name.toStdString() + ' ' + std::to_string(status.st_dev) + ' ' + std::to_string(status.st_ino) + ' '
        + std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.'
        + std::to_string(status.st_mtim.tv_nsec) + ' ' + std::to_string(status.st_ctim.tv_sec) + '.'
        + std::to_string(status.st_ctim.tv_nsec) + '\n';
    return true;
}

} // namespace

std::optional<std::string> identify(const QString& kind, const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return std::nullopt;
    std::string text = kind.toStdString() + '\n' + QFileInfo(folder).absoluteFilePath().toStdString() + '\n';
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (!addFile(text, name, dir.filePath(name))) return std::nullopt;
    return text;
}

std::optional<std::string> identifyFiles(const QString& kind, const QStringList& paths) {
    std::string text = kind.toStdString() + '\n';
    for (const QString& path : paths)
        if (path.isEmpty() || !addFile(text, QFileInfo(path).absoluteFilePath(), path)) return std::nullopt;
    return text;
}

std::optional<QByteArray> find(const std::string& identity, const QString& cacheFile) {
    for (const auto& entry : readEntries(cacheFile))
        if (entry.is_object() && entry.value("files", std::string()) == identity && entry.contains("sha256")
            && entry["sha256"].is_string()) {
            // Only a well-formed digest: a damaged cache is computed anew.
            const QByteArray checksum = QByteArray::fromStdString(entry["sha256"].get<std::string>());
            if (checksum.size() == 64 && std::all_of(checksum.begin(), checksum.end(), [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                }))
                return checksum;
        }
    return std::nullopt;
}

void remember(const std::string& identity, const QByteArray& checksum, const QString& cacheFile) {
    nlohmann::json entries = readEntries(cacheFile);
    // One entry per identity: processes that missed it at the same time (or
    // a program rebuilt over and over) would otherwise fill the few places
    // with copies of one entry and push every other model's checksum out,
    // to be computed again over all its bytes.
    nlohmann::json others = nlohmann::json::array();
    for (auto& entry : entries)
        if (!entry.is_object() || entry.value("files", std::string()) != identity) others.push_back(std::move(entry));
    entries = std::move(others);
    // Newest last; the oldest leave first.
    entries.push_back({{"files", identity}, {"sha256", checksum.toStdString()}});
    while (entries.size() > kept) entries.erase(entries.begin());
    try {
        QDir().mkpath(QFileInfo(cacheFile).absolutePath());
        writeReplacing(QByteArray::fromStdString(entries.dump()), cacheFile, 0600, true);
    } catch (const std::exception&) {
        // An unwritable cache only means computing it again next time.
    }
}

QByteArray of(const QString& kind, const QString& folder, const std::function<QByteArray()>& compute, const QString& cacheFile) {
    const auto identity = identify(kind, folder);
    if (!identity) return compute();
    if (const auto known = find(*identity, cacheFile)) return *known;
    const QByteArray checksum = compute();
    remember(*identity, checksum, cacheFile);
    return checksum;
}

} // namespace ModelChecksums
