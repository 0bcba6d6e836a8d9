// IndexWriter: see IndexWriter.h.
#include "engine/IndexWriter.h"

#include "index/IndexStore.h"
#include "index/Statement.h"

#include <QFileInfo>

// Applies removals and path moves to the index through a connection that is opened on first use
// and then kept. Each write calls open() first and returns its message when that fails. An
// exception during a write becomes the outcome's error and drops the connection, so the next write
// starts with a new one.
IndexWriter::IndexWriter(QString directory, QString file) : m_directory(std::move(directory)), m_file(std::move(file)) {}

IndexWriter::~IndexWriter() = default;

std::optional<QString> IndexWriter::open() {
    if (m_store) return std::nullopt;
    // This check comes before the store is built, so a missing index is reported and not created.
    if (!QFileInfo::exists(m_directory + QLatin1Char('/') + m_file))
        return QStringLiteral("there is no index file ") + m_file;
    try {
        m_store = std::make_shared<IndexStore>(m_directory, m_file, Database::Access::readWrite);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

IndexWriter::Outcome IndexWriter::remove(const QStringList& paths) {
    Outcome outcome;
    if (paths.isEmpty()) return outcome;
    if ((outcome.error = open())) return outcome;
    try {
        m_store->db().transaction([&] {
            for (QString path : paths) {
                // A trailing slash would keep a folder from matching its stored path; a lone "/"
                // is kept.
                if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
                std::vector<std::int64_t> ids;
                m_store->db().query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {path},
                                    [&](Statement& s) { ids.push_back(s.int64(0)); });
                // The row at the path itself is already in the list, so it is skipped here to
                // avoid deleting and counting it twice. "/a/" with a row for "/a" and two files
                // below gives 3. Ids are gathered before anything is deleted, so no row vanishes
                // under a running query.
                for (const FileRecord& below : m_store->files({path}))
                    if (below.path != path) ids.push_back(below.id);
                for (const std::int64_t id : ids) m_store->deleteFile(id);
                outcome.changed += int(ids.size());
            }
        });
    } catch (const std::exception& error) {
        // The transaction failed as a whole, so rows counted before the exception were not
        // removed.
        outcome.changed = 0;
        outcome.error = QString::fromUtf8(error.what());
        m_store.reset();  // a fresh connection next time
    }
    return outcome;
}

IndexWriter::Outcome IndexWriter::move(const QString& from, const QString& to) {
    Outcome outcome;
    if ((outcome.error = open())) return outcome;
    try {
        // moveItems runs its rewrites in one BEGIN IMMEDIATE transaction.
        outcome.changed = int(m_store->moveItems(from, to).size());
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
        m_store.reset();
    }
    return outcome;
}
