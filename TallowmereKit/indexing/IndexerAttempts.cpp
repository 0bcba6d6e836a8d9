// The attempts that keep one hard file from stopping indexing for good: only
// the file a dead helper's reading marker names is charged.
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/MarkerFile.h"

#include <QFile>

namespace {

int attemptsOf(const QMap<QString, QString>& info) {
    bool ok = false;
    const int n = info.value(QStringLiteral("attempts")).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Attempts are counted only when the helper ended on a file: it died while
// the reading marker named the file (counted by the next helper, from the
// marker file), or the embedding worker died on it. A stop request or SIGTERM
// ends reading in order and empties the marker, so it never counts; neither
// does preparing a job, nor a job read ahead and never committed.
void Indexer::chargeAttempt(std::int64_t id) {
    const int attempts = attemptsOf(m_store->info(id));
    m_store->db().run(QStringLiteral("UPDATE files SET info = json_set(CASE WHEN json_valid(info) THEN info ELSE '{}' "
                                     "END, '$.attempts', ?) WHERE id = ? AND state IN ('pending', 'partial')"),
                      {QString::number(attempts + 1), id});
}

void Indexer::chargeLeftBehindReading() {
    const std::optional<QByteArray>& left = m_readingMarker->leftBehind();
    if (!left) return;
    std::optional<std::int64_t> id;
    m_store->db().query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {QFile::decodeName(*left)},
                        [&](Statement& s) { id = s.int64(0); });
    if (id) chargeAttempt(*id);
    m_readingMarker->clear();
}

void Indexer::readAttempts(const std::vector<Job>& jobs) {
    m_attempts.clear();
    QString ids = QStringLiteral("[");
    for (const Job& job : jobs)
        for (const FileRecord& file : job.files) {
            if (ids.size() > 1) ids += QLatin1Char(',');
            ids += QString::number(file.id);
        }
    ids += QLatin1Char(']');
    // The pattern only narrows: the info's own reading decides, as for one file.
    m_store->db().query(QStringLiteral("SELECT id, info FROM files WHERE id IN (SELECT value FROM json_each(?)) "
                                       "AND info LIKE '%\"attempts\"%'"),
                        {ids}, [&](Statement& s) {
                            const int attempts = attemptsOf(IndexStore::parsedInfo(s.text(1).value_or(QString())));
                            if (attempts > 0) m_attempts[s.int64(0)] = attempts;
                        });
}

std::map<int, Indexer::Outcome> Indexer::leftOut(const Job& job) const {
    std::map<int, Outcome> decided;
    for (size_t slot = 0; slot < job.files.size(); ++slot) {
        const auto found = m_attempts.find(job.files[slot].id);
        const int attempts = found == m_attempts.end() ? 0 : found->second;
        if (attempts >= maximumAttempts)
            decided[int(slot)] = Outcome{QStringLiteral("failed"),
                                         QStringLiteral("left out: reading it stopped the indexer %1 times").arg(attempts)};
    }
    return decided;
}
