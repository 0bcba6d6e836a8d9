// Opening an index file and its meta values. Rows and segments are in
// IndexStoreRows.cpp, queues and counts in IndexStoreQueues.cpp, moves and
// pruning in IndexStorePaths.cpp.
#include "index/IndexStore.h"

#include "index/IndexSchema.h"
#include "index/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

// A file written by a newer version is refused before anything could touch
// it: a read-write open would switch its journal mode and leave -wal and -shm
// files behind.
void refuseNewerSchema(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    int stored = 0;
    try {
        auto peek = Database::open(path, Database::Access::readOnly);
        stored = IndexSchema::storedVersion(*peek);
    } catch (const Database::Failure&) {
        return; // the read-write open reports what is wrong with the file
    }
    if (stored > IndexSchema::version) throw Database::Failure(IndexSchema::newerSchemaMessage(stored));
}

} // namespace

IndexStore::IndexStore(const QString& directory, const QString& file)
    : m_directory(directory), m_file(directory + QLatin1Char('/') + file), m_home(QDir::homePath()) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(directory.toStdString()), error);
    if (error)
        throw Database::Failure(QStringLiteral("cannot create the folder %1: %2")
                                    .arg(directory, QString::fromStdString(error.message())));
    refuseNewerSchema(m_file);
    m_db = Database::open(m_file);
    IndexSchema::migrate(*m_db);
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
