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

std::map<int, Indexer::Outcome> Indexer::leftOut(const Job& job) const {
    std::map<int, Outcome> decided;
    for (size_t slot = 0; slot < job.files.size(); ++slot) {
        const int attempts = attemptsOf(m_store->info(job.files[slot].id));
        if (attempts >= maximumAttempts)
            decided[int(slot)] = Outcome{QStringLiteral("failed"),
                                         QStringLiteral("left out: reading it stopped the indexer %1 times").arg(attempts)};
    }
    return decided;
}
