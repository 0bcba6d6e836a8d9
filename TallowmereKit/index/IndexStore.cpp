// Opening an index file and its meta values. Rows and segments are in
// IndexStoreRows.cpp, queues and counts in IndexStoreQueues.cpp, moves and
// pruning in IndexStorePaths.cpp.
#include "index/IndexStore.h"

#include "index/IndexSchema.h"
#include "index/Statement.h"

#include "Platform/FileSystem.h"
#include "Platform/SystemError.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>

namespace {

// The schema version in the file's header (SQLite keeps "PRAGMA user_version"
// as a big-endian 32-bit value at byte 60), read without opening the file as
// a database: even a read-only open of a file in WAL mode makes -wal and -shm
// files beside it. A version changed in the write-ahead journal only is
// caught by the check after opening.
// (Database::fileHeader says why it reads the file as it does.)
std::optional<int> headerVersion(const QString& path) {
    const QByteArray header = Database::fileHeader(path, 64);
    if (header.size() < 64 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return std::nullopt;
    const auto byte = [&](int i) { return std::uint32_t(std::uint8_t(header[i])); };
    return int(std::int32_t(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63)));
}

// A file written by a newer version is refused before anything could touch it.
void refuseNewerSchema(const QString& path) {
    const std::optional<int> stored = headerVersion(path);
    if (stored && *stored > IndexSchema::version) throw Database::Failure(IndexSchema::newerSchemaMessage(*stored));
}

} // namespace

IndexStore::IndexStore(const QString& directory, const QString& file, Database::Access access,
                       const SchemaUpgrade::Listener& onUpgrade)
    : m_directory(directory), m_file(directory + QLatin1Char('/') + file), m_home(AppPaths::home()) {
    if (access == Database::Access::readOnly) {
        if (!QFileInfo(m_file).isFile()) throw Database::Failure(QStringLiteral("no index file ") + m_file);
        refuseNewerSchema(m_file);
        m_db = Database::open(m_file, Database::Access::readOnly);
        const int stored = IndexSchema::storedVersion(*m_db);
        if (stored > IndexSchema::version) throw Database::Failure(IndexSchema::newerSchemaMessage(stored));
        if (stored < IndexSchema::version)
            throw Database::Failure(QStringLiteral("%1 has schema %2 and must be upgraded by a writer first")
                                        .arg(m_file)
                                        .arg(stored));
        return;
    }
    try {
        FileSystem::createPrivateFolder(directory);
    } catch (const SystemError& error) {
        throw Database::Failure(error.message());
    }
    refuseNewerSchema(m_file);
    // The database file is made private before SQLite opens it: its -wal and
    // -shm files take their mode from it. Files an older version left
    // readable to others (the index files, the measured costs) are narrowed.
    FileSystem::createPrivateFile(m_file);
    for (const QString& name : {mainFile, codeFile})
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            FileSystem::narrowToOwner(directory + QLatin1Char('/') + name + suffix);
    FileSystem::narrowToOwner(directory + QStringLiteral("/costs.json"));
    m_db = Database::open(m_file);
    IndexSchema::migrate(*m_db, onUpgrade);
}

std::optional<QString> IndexStore::meta(const QString& key) const {
    std::optional<QString> value;
    m_db->query(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key},
                [&](Statement& s) { value = s.text(0); });
    return value;
}

void IndexStore::setMeta(const QString& key, const std::optional<QString>& value) {
    if (value)
        m_db->run(QStringLiteral("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = "
                                 "excluded.value"),
                  {key, *value});
    else
        m_db->run(QStringLiteral("DELETE FROM meta WHERE key = ?"), {key});
}

std::int64_t IndexStore::size(const QString& databaseFile) {
    auto bytes = [](const QString& path) -> std::int64_t {
        const QFileInfo info(path);
        return info.isFile() ? info.size() : 0;
    };
    return bytes(databaseFile) + bytes(databaseFile + QStringLiteral("-wal"));
}
