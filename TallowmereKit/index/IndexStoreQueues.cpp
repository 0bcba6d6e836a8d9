// The read side behind the pipeline's queues and the status displays: folder
// ranges, the optional scope, pending and unfinished files, counts and
// per-folder summaries. Folder tests are `path >= lower AND path < upper`, one
// scan of the unique path index each, so no LIKE and no escaping is involved.
#include "index/IndexStore.h"

#include "index/Statement.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace {

// pending(), unfinished(), files() and filesOutside() all select these columns and hand each row
// to record(). The order matters: filesOutside() also reads the path by its position, 1, so path
// has to stay second.
const QString recordColumns = QStringLiteral("id, path, kind, size, mtime, inode, device, state");

// A kind's place in the reading order is its place in allFileKinds; a kind
// text no build knows comes last.
int readingRank(FileKind kind) {
    return int(std::find(allFileKinds.begin(), allFileKinds.end(), kind) - allFileKinds.begin());
}

// The reading order as SQL, built from the same ranks as readBefore().
const QString readingOrder = [] {
    QString sql = QStringLiteral("CASE kind");
    for (FileKind kind : allFileKinds)
        sql += QStringLiteral(" WHEN '%1' THEN %2").arg(toText(kind)).arg(readingRank(kind));
    // The ELSE rank is the list's size, the same number readingRank() gives for a kind it does not
    // find. The id at the end settles files of one kind with equal times, so repeated queries list
    // them in the same order.
    return sql + QStringLiteral(" ELSE %1 END, mtime DESC, id").arg(allFileKinds.size());
}();

// The slash keeps neighbours with a common beginning apart: "/a/docs" gives the lower text
// "/a/docs/", so "/a/docs/x" is inside while "/a/docs2/x" sorts above the upper text. A row whose
// path is the folder itself sorts below the lower text and is outside too. The root "/" is not
// given a second slash.
std::pair<QString, QString> rangeOf(const QString& folder) {
    QString lower = folder;
    if (!lower.endsWith(QLatin1Char('/'))) lower += QLatin1Char('/');
    // U+10FFFF sorts after the lower text followed by any other character.
    return {lower, lower + QString::fromUcs4(U"\U0010FFFF")};
}

// The folder with its symbolic links followed, or nothing when realpath() fails, for example
// because the folder does not exist. Given a null buffer, realpath() allocates the result, so it
// is freed here once copied.
std::optional<QString> resolved(const QString& folder) {
    const QByteArray path = folder.toUtf8();
    char* real = realpath(path.constData(), nullptr);
    if (!real) return std::nullopt;
    QString result = QString::fromUtf8(real);
    std::free(real);
    return result;
}

} // namespace

// The form as given always comes first, even for a folder that is gone, so its rows can still be
// found. With "/link" pointing to "/data", the result holds the ranges of "/link/" and "/data/".
std::vector<std::pair<QString, QString>> IndexStore::pathRanges(const QString& folder) {
    std::vector<std::pair<QString, QString>> ranges{rangeOf(folder)};
    if (auto real = resolved(folder)) {
        auto other = rangeOf(*real);
        // The lower texts are compared, after the slash is added, so "/a" and "/a/" count as the
        // same folder. A repeated range would make rootSummaryCounts() add its rows twice.
        if (other.first != ranges.front().first) ranges.push_back(other);
    }
    return ranges;
}

// Prepares the condition and its values once for the queries that append them. Links are resolved
// here, so a link that later points elsewhere is followed only after another call. No value lifts
// the limit; an empty list is different and matches no file.
void IndexStore::setScope(const std::optional<QStringList>& folders) {
    m_scope = folders;
    m_scopeCondition.clear();
    m_scopeValues.clear();
    if (!folders) return;
    QStringList parts;
    for (const QString& folder : *folders) {
        for (const auto& [lower, upper] : pathRanges(folder)) {
            // Two placeholders and two values are added together, in the same order; the queries
            // bind m_scopeValues by position.
            parts << QStringLiteral("(path >= ? AND path < ?)");
            m_scopeValues.emplace_back(lower);
            m_scopeValues.emplace_back(upper);
        }
    }
    // The text begins with AND, so it can only follow an existing WHERE clause. The parentheses
    // keep the ORs from widening the conditions that stand before it.
    m_scopeCondition = parts.isEmpty() ? QStringLiteral(" AND 0")
                                       : QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Two files of the same kind and time compare false both ways, as a sort requires of equal items.
bool IndexStore::readBefore(const Candidate& a, const Candidate& b) {
    const int first = readingRank(a.kind), second = readingRank(b.kind);
    if (first != second) return first < second;
    return a.mtime > b.mtime;
}

std::vector<FileRecord> IndexStore::pending(std::optional<std::int64_t> limit,
                                            const std::optional<QSet<std::int64_t>>& only) const {
    // An empty set asks for no files, while an absent one asks for all pending files.
    if (only && only->isEmpty()) return {};
    QString sql = QStringLiteral("SELECT ") + recordColumns + QStringLiteral(" FROM files WHERE state = 'pending'");
    if (only) {
        QStringList ids;
        // The ids are integers, so they can go into the SQL text without quoting, and a large set
        // does not run into SQLite's limit on bound values. The set's own order does not matter,
        // since ORDER BY decides.
        for (std::int64_t id : *only) ids << QString::number(id);
        sql += QStringLiteral(" AND id IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += m_scopeCondition + QStringLiteral("\nORDER BY ") + readingOrder + QStringLiteral(" LIMIT ?");
    std::vector<SQLValue> values = m_scopeValues;
    // The limit is bound last because its placeholder follows those of the scope. SQLite takes a
    // negative LIMIT as no limit.
    values.emplace_back(limit.value_or(-1));
    std::vector<FileRecord> result;
    m_db->query(sql, values, [&](Statement& s) { result.push_back(record(s)); });
    return result;
}

std::int64_t IndexStore::pendingCount() const {
    std::int64_t count = 0;
    m_db->query(QStringLiteral("SELECT COUNT(*) FROM files WHERE state = 'pending'") + m_scopeCondition, m_scopeValues,
                [&](Statement& s) { count = s.int64(0); });
    return count;
}

std::vector<FileRecord> IndexStore::unfinished() const {
    const QString sql = QStringLiteral("SELECT ") + recordColumns
        + QStringLiteral(" FROM files WHERE state = 'partial'") + m_scopeCondition + QStringLiteral("\nORDER BY ")
        + readingOrder;
    std::vector<FileRecord> result;
    m_db->query(sql, m_scopeValues, [&](Statement& s) { result.push_back(record(s)); });
    return result;
}

// What is left of a file is read_end minus read_to, never below 0: an end of 100 read up to 30
// leaves 70, and read up to 120 leaves 0. A row lacking either value gives NULL, which SUM passes
// over.
IndexStore::UnfinishedCount IndexStore::unfinishedCount() const {
    UnfinishedCount count;
    // A row whose info is not valid JSON counts nothing left instead of
    // failing every status read.
    m_db->query(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN json_valid(info) THEN MAX(0, "
                               "CAST(json_extract(info, '$.read_end') AS INTEGER)\n"
                               "- CAST(json_extract(info, '$.read_to') AS INTEGER)) ELSE 0 END)\n"
                               "FROM files WHERE state = 'partial'")
                    + m_scopeCondition,
                m_scopeValues, [&](Statement& s) {
                    count.files = s.int64(0);
                    // SUM gives NULL, not 0, when no row matches or none has a value.
                    count.left = s.isNull(1) ? 0 : s.int64(1);
                });
    return count;
}

IndexStore::Counts IndexStore::counts() const {
    Counts counts;
    // WHERE 1 is there so that the scope condition, which starts with AND, can follow it; with no
    // scope every row is counted.
    m_db->query(QStringLiteral("SELECT kind, state, COUNT(*) FROM files WHERE 1") + m_scopeCondition
                    + QStringLiteral(" GROUP BY kind, state"),
                m_scopeValues, [&](Statement& s) {
                    counts.byKindAndState[s.text(0).value_or(QString())][s.text(1).value_or(QString())] = s.int64(2);
                });
    const UnfinishedCount unfinished = unfinishedCount();
    counts.unfinished = unfinished.files;
    counts.left = unfinished.left;
    // Name rows are left out, since each file has one before anything of it is read. COUNT(vec)
    // counts only the segments that have a vector.
    QString sql = QStringLiteral("SELECT COUNT(*), COUNT(vec) FROM segments WHERE kind != 'name'");
    // Segments carry no path, so the scope reaches them through their file's row.
    if (m_scope) sql += QStringLiteral(" AND file IN (SELECT id FROM files WHERE 1") + m_scopeCondition + QLatin1Char(')');
    m_db->query(sql, m_scope ? m_scopeValues : std::vector<SQLValue>{}, [&](Statement& s) {
        counts.segments = s.int64(0);
        counts.vectors = s.int64(1);
    });
    return counts;
}

// Counts the given folder whatever the scope is; m_scopeCondition is not used here.
IndexStore::RootCounts IndexStore::rootSummaryCounts(const QString& folder) const {
    RootCounts counts;
    for (const auto& [lower, upper] : pathRanges(folder)) {
        m_db->query(QStringLiteral("SELECT kind, state, COUNT(*) FROM files WHERE path >= ? AND path < ? GROUP BY kind, "
                                   "state"),
                    {lower, upper}, [&](Statement& s) {
                        const auto kind = fromText<FileKind>(s.text(0).value_or(QString()));
                        // Rows of an unknown kind are left out of every total, including `files`.
                        if (!kind) return;
                        const QString state = s.text(1).value_or(QString());
                        const std::int64_t n = s.int64(2);
                        counts.files += n;
                        counts.kinds[*kind] += n;
                        if (state == QLatin1String("done")) {
                            counts.indexed += n;
                            counts.indexedKinds[*kind] += n;
                        } else if (state == QLatin1String("partial")) {
                            // A partly read file counts as indexed and as unfinished: 3 done and 2
                            // partial files give 5 indexed, 2 unfinished. `files` is therefore the
                            // sum of indexed, pending, failed and skipped, without unfinished.
                            counts.indexed += n;
                            counts.unfinished += n;
                            counts.indexedKinds[*kind] += n;
                        } else if (state == QLatin1String("pending")) {
                            counts.pending += n;
                        } else if (state == QLatin1String("failed")) {
                            counts.failed += n;
                        } else {
                            // Every other state text lands here, so a newly added state shows up
                            // as skipped until it gets its own branch.
                            counts.skipped += n;
                        }
                    });
    }
    return counts;
}

std::vector<FileRecord> IndexStore::files(const QStringList& under) const {
    // Strictly inside: a folder does not cover itself, or each one would be dropped from the list.
    // Of "/a" and "/a/" only the second counts as inside the other, so one of them is still read.
    auto inside = [](const QString& folder, const QString& other) {
        if (folder == other) return false;
        const QString prefix = other.endsWith(QLatin1Char('/')) ? other : other + QLatin1Char('/');
        return folder.startsWith(prefix);
    };
    std::vector<FileRecord> result;
    std::set<std::int64_t> seen;
    for (const QString& folder : under) {
        bool covered = false;
        for (const QString& other : under) covered = covered || inside(folder, other);
        if (covered) continue;
        for (const auto& [lower, upper] : pathRanges(folder)) {
            m_db->query(QStringLiteral("SELECT ") + recordColumns
                            + QStringLiteral(" FROM files WHERE path >= ? AND path < ?"),
                        {lower, upper}, [&](Statement& s) {
                            FileRecord file = record(s);
                            // Ranges can still overlap, through a folder listed twice or a
                            // resolved form that lies in another folder, so each id is taken once.
                            if (seen.insert(file.id).second) result.push_back(std::move(file));
                        });
        }
    }
    return result;
}

// With an empty list no prefix matches and every row is returned, which is why prune() checks for
// that first. The scope is not applied. Rows under a folder's given or resolved form are both
// kept, and the prefixes end in "/", so keeping "/a" does not keep "/ab/x".
std::vector<FileRecord> IndexStore::filesOutside(const QStringList& keepingUnder) const {
    QStringList prefixes;
    for (const QString& folder : keepingUnder)
        for (const auto& range : pathRanges(folder)) prefixes << range.first;
    std::vector<FileRecord> result;
    m_db->query(QStringLiteral("SELECT ") + recordColumns + QStringLiteral(" FROM files"), {}, [&](Statement& s) {
        const QString path = s.text(1).value_or(QString());
        for (const QString& prefix : prefixes)
            if (path.startsWith(prefix)) return;
        result.push_back(record(s));
    });
    return result;
}

std::optional<QSet<std::int64_t>> IndexStore::newFiles() const {
    const std::optional<QString> stored = meta(QStringLiteral("new_files"));
    if (!stored) return std::nullopt;
    QSet<std::int64_t> ids;
    // A stored "3-5,9" gives the ids 3, 4, 5 and 9.
    for (const QString& part : stored->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        bool ok = false, okEnd = false;
        const std::int64_t first = part.left(dash < 0 ? part.size() : dash).toLongLong(&ok);
        const std::int64_t last = dash < 0 ? first : part.mid(dash + 1).toLongLong(&okEnd);
        // A part such as "7-" or "5-3" is skipped and the others still count. The cap on the span
        // keeps one damaged range from filling memory, as the ids are inserted one at a time.
        if (!ok || (dash >= 0 && !okEnd) || last < first || last - first > 100'000'000) continue;  // not ours: ignored
        for (std::int64_t id = first; id <= last; ++id) ids.insert(id);
    }
    return ids;
}

void IndexStore::setNewFiles(const std::optional<QSet<std::int64_t>>& ids) {
    if (!ids) {
        setMeta(QStringLiteral("new_files"), std::nullopt);
        return;
    }
    std::vector<std::int64_t> sorted(ids->begin(), ids->end());
    // The set has no order, and runs can only be found among sorted neighbours.
    std::sort(sorted.begin(), sorted.end());
    QStringList ranges;
    // Each round writes one run of consecutive ids: for 3, 4, 5, 9, j stops at the 5 and "3-5" is
    // written, then i moves to the 9, which is written alone.
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) ++j;
        ranges << (i == j ? QString::number(sorted[i]) : QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[j]));
        i = j + 1;
    }
    setMeta(QStringLiteral("new_files"), ranges.join(QLatin1Char(',')));
}
