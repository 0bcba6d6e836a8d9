// Recent files, newest first, a page at a time, and the home prompts that are
// known to find something in the index. Runs on the engine's keyword queue;
// every statement walks one of the partial indexes on modification time.
#include "search/Searcher.h"

#include "index/Database.h"
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "search/IndexInfo.h"
#include "search/SearcherFileFilter.h"
#include "tags/ProvenanceInspector.h"
#include "tags/SourcePlatform.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

// One file row on its way to becoming a SearchHit. It is declared outside the unnamed namespace
// because hitsForRecords, a member of Searcher, takes a list of them. Both recentFiles and
// browseKinds fill it, one from SQL and the other from the file table in memory.
struct RecentFileRecord {
    std::int64_t fileID = 0;
    QString path;
    FileKind kind = FileKind::doc;
    double modified = 0;
    std::int64_t size = 0;
    // Raw JSON text, parsed only in hitsForRecords. Records made by browseKinds leave it empty.
    std::optional<QString> infoJSON;
};

namespace {

// The largest limit plus offset for which recentFiles still runs one statement per kind. That path
// reads and sorts up to this many rows for each kind, so deep pages go to the single statement
// instead.
constexpr int multiKindRowLimit = 1000;
// The number of file ids bound in one statement, which keeps the count of placeholders bounded.
// 900 ids run as slices of 400, 400 and 100.
constexpr int firstSegmentSlice = 400;

// The segment with the lowest id of a file, which lends a browse hit its segment, position and
// excerpt.
struct FirstSegmentInfo {
    std::int64_t segmentID = 0;
    SegmentKind kind = SegmentKind::name;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<QString> excerpt;
};

// Kinds in ascending order of their text values.
QStringList sortedKindTexts(const QSet<FileKind>& kinds)
{
    QStringList texts;
    for (const FileKind kind : kinds)
        texts.append(toText(kind));
    texts.sort();
    return texts;
}

// Builds a LIKE pattern for everything below a folder. The slash before the percent sign keeps
// "/Users/a" from matching "/Users/ab/x". The root is handled apart, as it already ends in a slash
// and would otherwise give "//%".
QString likeFolderPattern(const QString& prefix)
{
    if (prefix == QLatin1String("/"))
        return QStringLiteral("/%");
    QString escaped = prefix;
    // Backslashes are doubled first; done later, this would also double the ones added before %
    // and _. A folder "/a_b" becomes "/a\_b/%", which needs the ESCAPE clause that
    // recentFilesQuery writes.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return escaped + QStringLiteral("/%");
}

// Reads the columns in the order recentFilesQuery selects them: id, path, kind, mtime, size, info.
// A kind text that is not recognised becomes doc, and a NULL time becomes 0, so no row is dropped.
std::vector<RecentFileRecord> queryRecentFileRecords(Database& db, const Searcher::RecentFilesQuery& query)
{
    std::vector<RecentFileRecord> records;
    db.query(query.sql, query.values, [&](Statement& row) {
        records.push_back({row.int64(0), row.text(1).value_or(QString()),
                           fromText<FileKind>(row.text(2).value_or(QString())).value_or(FileKind::doc),
                           row.isNull(3) ? 0 : row.real(3), row.int64(4), row.text(5)});
    });
    return records;
}

// Maps each file id to its lowest-numbered segment. A file without segments gets no entry, and
// callers must allow for that. With no ids the loop does not run, so an empty IN list is never
// sent.
std::unordered_map<std::int64_t, FirstSegmentInfo> firstSegments(Database& db, const std::vector<std::int64_t>& ids)
{
    std::unordered_map<std::int64_t, FirstSegmentInfo> result;
    for (std::size_t start = 0; start < ids.size(); start += firstSegmentSlice) {
        const std::size_t end = std::min(ids.size(), start + firstSegmentSlice);
        QStringList marks;
        std::vector<SQLValue> values;
        for (std::size_t i = start; i < end; ++i) {
            marks.append(QStringLiteral("?"));
            values.emplace_back(ids[i]);
        }
        // The inner query finds the lowest segment id per file, and the join back to segments
        // fetches the other columns of that same row.
        db.query(QStringLiteral("SELECT s.file, s.id, s.kind, s.loc, s.loc_end, s.excerpt\n"
                                "FROM segments s\n"
                                "JOIN (\n"
                                "    SELECT file, MIN(id) AS min_id\n"
                                "    FROM segments\n"
                                "    WHERE file IN (")
                     + marks.join(QStringLiteral(", "))
                     + QStringLiteral(")\n"
                                      "    GROUP BY file\n"
                                      ") first_seg ON s.id = first_seg.min_id"),
                 values, [&](Statement& row) {
                     FirstSegmentInfo info;
                     info.segmentID = row.int64(1);
                     info.kind = fromText<SegmentKind>(row.text(2).value_or(QString())).value_or(SegmentKind::name);
                     // NULL positions stay empty, so a segment without a position is not mistaken
                     // for one at 0.
                     if (!row.isNull(3))
                         info.loc = row.real(3);
                     if (!row.isNull(4))
                         info.locEnd = row.real(4);
                     info.excerpt = row.text(5);
                     result[row.int64(0)] = info;
                 });
    }
    return result;
}

} // namespace

// Builds the statement and its values together without running it. Each placeholder is appended
// along with its value, so a new condition must add both at the same point.
Searcher::RecentFilesQuery Searcher::recentFilesQuery(const std::optional<QSet<FileKind>>& kinds,
                                                      const std::optional<QString>& pathPrefix,
                                                      std::optional<double> since,
                                                      std::optional<std::int64_t> minSize,
                                                      std::optional<std::int64_t> maxSize, int limit, int offset)
{
    RecentFilesQuery query;
    // No set and an empty set both count as zero, and both mean no condition on kind.
    const qsizetype kindCount = kinds ? kinds->size() : 0;
    // INDEXED BY makes SQLite fail the statement instead of quietly choosing another plan. The
    // browse condition has to stay in the WHERE clause, because a partial index can be used only
    // when the query implies the index's own condition.
    query.sql = QStringLiteral("SELECT id, path, kind, mtime, size, info FROM files INDEXED BY ")
                + (kindCount == 1 ? QStringLiteral("files_active_kind_mtime") : QStringLiteral("files_active_mtime"))
                + QStringLiteral(" WHERE ") + IndexSchema::browseCondition;
    if (kindCount == 1) {
        query.sql += QStringLiteral(" AND kind = ?");
        query.values.emplace_back(toText(*kinds->begin()));
    } else if (kindCount >= 2) {
        // A QSet has no fixed order, so sorting gives equal sets the same order of values.
        const QStringList texts = sortedKindTexts(*kinds);
        QStringList marks;
        for (const QString& text : texts) {
            marks.append(QStringLiteral("?"));
            query.values.emplace_back(text);
        }
        query.sql += QStringLiteral(" AND kind IN (") + marks.join(QStringLiteral(", ")) + u')';
    }
    if (pathPrefix && !pathPrefix->isEmpty()) {
        QString prefix = *pathPrefix;
        // One trailing slash is cut because likeFolderPattern adds its own: "/docs/" and "/docs"
        // both give "/docs/%". A lone "/" is kept for the root case there.
        if (prefix.size() > 1 && prefix.endsWith(u'/'))
            prefix.chop(1);
        query.sql += QStringLiteral(" AND path LIKE ? ESCAPE '\\'");
        query.values.emplace_back(likeFolderPattern(prefix));
    }
    // The time and size bounds are inclusive, and each is left out of the statement when it is not
    // given.
    if (since) {
        query.sql += QStringLiteral(" AND mtime >= ?");
        query.values.emplace_back(*since);
    }
    if (minSize) {
        query.sql += QStringLiteral(" AND size >= ?");
        query.values.emplace_back(*minSize);
    }
    if (maxSize) {
        query.sql += QStringLiteral(" AND size <= ?");
        query.values.emplace_back(*maxSize);
    }
    query.sql += QStringLiteral(" ORDER BY mtime DESC LIMIT ?");
    query.values.emplace_back(limit);
    if (offset > 0) {
        query.sql += QStringLiteral(" OFFSET ?");
        query.values.emplace_back(offset);
    }
    return query;
}

// Returns one page of files, newest first. For two to four kinds and a shallow page it runs one
// statement per kind and merges the parts; otherwise a single statement does the paging.
std::vector<SearchHit> Searcher::recentFiles(const std::optional<QSet<FileKind>>& kinds,
                                             const std::optional<QString>& pathPrefix, std::optional<double> since,
                                             std::optional<std::int64_t> minSize,
                                             std::optional<std::int64_t> maxSize, int limit, int offset)
{
    // SQLite reads a negative LIMIT as no limit at all, so such values must not reach the
    // statement.
    if (limit < 1)
        return {};
    offset = std::max(offset, 0);
    Database& db = m_store->db();
    std::vector<RecentFileRecord> records;
    const qsizetype kindCount = kinds ? kinds->size() : 0;
    // The sum is taken in 64 bits, so large arguments cannot overflow it. Once the test passes,
    // the plain int sum further down is at most 1000.
    if (kindCount >= 2 && kindCount <= 4 && std::int64_t(limit) + offset <= multiKindRowLimit) {
        // One statement per kind walks the kind-and-time index instead of
        // filtering the whole time index.
        for (const QString& text : sortedKindTexts(*kinds)) {
            const QSet<FileKind> one{*fromText<FileKind>(text)};
            // Each kind is asked for limit plus offset rows from offset 0, since the whole page
            // could come from one kind. With limit 50, offset 100 and two kinds, each part has up
            // to 150 rows; the merged list then loses its first 100 and keeps the next 50.
            const auto part = queryRecentFileRecords(
                db, recentFilesQuery(one, pathPrefix, since, minSize, maxSize, limit + offset, 0));
            records.insert(records.end(), part.begin(), part.end());
        }
        // The parts are each sorted, but their join is not. Equal times are ordered by file id, so
        // the merged order does not depend on which kind was read first.
        std::stable_sort(records.begin(), records.end(), [](const RecentFileRecord& a, const RecentFileRecord& b) {
            return a.modified != b.modified ? a.modified > b.modified : a.fileID < b.fileID;
        });
        // The offset is capped at the number of rows, so a page past the end comes out empty
        // instead of erasing beyond the list.
        records.erase(records.begin(), records.begin() + std::min<std::ptrdiff_t>(offset, records.size()));
        if (records.size() > std::size_t(limit))
            records.resize(std::size_t(limit));
    } else {
        records = queryRecentFileRecords(db, recentFilesQuery(kinds, pathPrefix, since, minSize, maxSize, limit, offset));
    }
    return hitsForRecords(records);
}

// Turns records into hits in the same order. The first segments are fetched for the whole list
// beforehand, so there is no query per record.
std::vector<SearchHit> Searcher::hitsForRecords(const std::vector<RecentFileRecord>& records)
{
    std::vector<std::int64_t> ids;
    ids.reserve(records.size());
    for (const RecentFileRecord& record : records)
        ids.push_back(record.fileID);
    const auto first = firstSegments(m_store->db(), ids);
    std::vector<SearchHit> hits;
    hits.reserve(records.size());
    for (const RecentFileRecord& record : records) {
        SearchHit hit;
        hit.path = record.path;
        hit.kind = record.kind;
        // Nothing was matched against a query, so all the hits carry the same score and their
        // order comes from the records alone.
        hit.score = 1.0;
        hit.modified = record.modified;
        hit.size = record.size;
        hit.info = IndexInfo::dictionary(record.infoJSON);
        if (const auto it = first.find(record.fileID); it != first.end()) {
            hit.segment = it->second.kind;
            hit.segmentID = it->second.segmentID;
            hit.loc = it->second.loc;
            hit.locEnd = it->second.locEnd;
            hit.excerpt = it->second.excerpt;
        } else {
            // A file without segments is shown as a name hit. segmentID then holds the file id,
            // not the id of a row in segments.
            hit.segment = SegmentKind::name;
            hit.segmentID = record.fileID;
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}

// Returns the path of the newest matching file that is still on disk. Only the eight newest
// matches are tried, so the answer can be empty even though an older match exists.
std::optional<QString> Searcher::ftsHasExistingFile(const QString& match, bool nameOnly)
{
    std::optional<QString> found;
    try {
        m_store->db().query(QStringLiteral("    SELECT f.path FROM fts\n"
                                           "    JOIN segments s ON s.id = fts.rowid\n"
                                           "    JOIN files f ON f.id = s.file\n"
                                           "    WHERE f.state IN ('done', 'partial') AND f.size > 0 ")
                                + (nameOnly ? QStringLiteral("AND s.kind = 'name'") : QString())
                                + QStringLiteral(" AND fts MATCH ?\n"
                                                 "    ORDER BY f.mtime DESC\n"
                                                 "    LIMIT 8"),
                            {SQLValue(match)}, [&](Statement& row) {
                                // The callback still runs for the remaining rows, so this keeps
                                // the newest hit and spares further disk checks.
                                if (found)
                                    return;
                                const auto path = row.text(0);
                                if (path && QFileInfo::exists(*path))
                                    found = path;
                            });
    } catch (const Database::Failure&) {
        return std::nullopt;
    }
    return found;
}

// Gathers up to limit prompts in a fixed order of preference: topics found in text, one source,
// then kinds of file. When the limit is small, the earlier groups take the places.
std::vector<HomeDiscoveryPrompt> Searcher::homeDiscoveryPrompts(bool includeCode, int limit)
{
    if (limit < 1)
        return {};
    // For each kind, the number of usable files and the newest modification time among them.
    std::map<FileKind, std::pair<std::int64_t, double>> kinds;
    m_store->db().query(QStringLiteral("    SELECT kind, COUNT(*), MAX(mtime)\n"
                                       "    FROM files\n"
                                       "    WHERE state IN ('done', 'partial') AND size > 0\n"
                                       "    GROUP BY kind"),
                        {}, [&](Statement& row) {
                            // Rows whose kind text is not recognised are ignored here, unlike in
                            // queryRecentFileRecords, where they count as doc.
                            if (const auto kind = fromText<FileKind>(row.text(0).value_or(QString())))
                                kinds[*kind] = {row.int64(1), row.isNull(2) ? 0 : row.real(2)};
                        });
    if (std::none_of(kinds.begin(), kinds.end(), [](const auto& entry) { return entry.second.first > 0; }))
        return {};

    std::vector<HomeDiscoveryPrompt> prompts;
    QSet<QString> used;
    // Ignores a prompt whose query was already added, and any prompt once the limit is reached, so
    // callers need not test for either.
    const auto add = [&](const QString& query, const QString& title, const QString& symbol) {
        if (int(prompts.size()) < limit && !used.contains(query)) {
            used.insert(query);
            prompts.push_back({query, title, symbol});
        }
    };
    const auto full = [&] { return int(prompts.size()) >= limit; };

    const struct { const char* term; const char* title; const char* symbol; } topics[] = {
        {"receipt", "Receipts", "doc.text.viewfinder"},
        {"invoice", "Invoices", "doc.richtext"},
        {"contract", "Contracts", "doc.text"},
        {"ticket", "Tickets & passes", "ticket"},
        {"meeting", "Meeting notes", "text.bubble"},
        {"resume", "Resumes", "person.text.rectangle"},
        {"architecture", "Architecture docs", "square.3.layers.3d"},
    };
    // At most two topics are taken, in table order. If receipt, contract and ticket all have
    // files, only the first two appear.
    int topicsFound = 0;
    for (const auto& topic : topics) {
        if (topicsFound >= 2 || full())
            break;
        const QString term = QString::fromUtf8(topic.term);
        // The double quotes make the word a plain string in the full-text query, so it cannot be
        // read as an operator.
        if (ftsHasExistingFile(u'"' + term + u'"', false)) {
            ++topicsFound;
            add(term, QString::fromUtf8(topic.title), QString::fromUtf8(topic.symbol));
        }
    }

    const struct { const char* source; const char* title; const char* symbol; } sources[] = {
        {"github", "From GitHub", "chevron.left.forwardslash.chevron.right"},
        {"slack", "From Slack", "bubble.left.and.bubble.right"},
        {"airdrop", "Via AirDrop", "airplayaudio"},
        {"whatsapp", "From WhatsApp", "message"},
        {"safari", "From Safari", "safari"},
        {"chrome", "From Chrome", "globe"},
    };
    // The first accepted source ends the loop, so at most one "from:" prompt is offered.
    for (const auto& source : sources) {
        if (full())
            break;
        const QString name = QString::fromUtf8(source.source);
        // For github the match is "from" AND "github", searched in name segments only. The quotes
        // around "from" keep it a literal word.
        const auto path = ftsHasExistingFile(QStringLiteral("\"from\" AND \"") + name + u'"', true);
        if (!path)
            continue;
        // A match in the index is only a hint. The file's own provenance must confirm it before
        // the prompt is added, and only the one path returned above is inspected.
        const ProvenanceData provenance = ProvenanceInspector::inspect(*path);
        const auto contains = [&](const QString& text) { return text.contains(name, Qt::CaseInsensitive); };
        const auto platform = SourcePlatforms::detect(provenance);
        // The detected platform must equal the source name, apart from case, while domains, the
        // agent app and the origin entries need only contain it.
        const bool accepted = (platform && toText(*platform).compare(name, Qt::CaseInsensitive) == 0)
                              || std::any_of(provenance.domains.begin(), provenance.domains.end(), contains)
                              || (provenance.agentAppName && contains(*provenance.agentAppName))
                              || std::any_of(provenance.whereFroms.begin(), provenance.whereFroms.end(), contains);
        if (accepted) {
            add(QStringLiteral("from:") + name, QString::fromUtf8(source.title), QString::fromUtf8(source.symbol));
            break;
        }
    }

    const auto count = [&](FileKind kind) {
        // Uses find because operator[] would add an empty entry for a kind that has no files.
        const auto it = kinds.find(kind);
        return it == kinds.end() ? 0 : it->second.first;
    };
    if (count(FileKind::screenshot) > 0) {
        // m_now replaces the clock when it is set. Both sides are in seconds, which is why the
        // milliseconds are divided by 1000.
        const double now = m_now.value_or(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        // 604800 seconds are seven days. If the newest screenshot is older than that, a prompt for
        // this week would find nothing, so the general one is offered.
        if (now - kinds[FileKind::screenshot].second <= 604800)
            add(QStringLiteral("screenshots this week"), QStringLiteral("Screenshots this week"),
                QStringLiteral("macwindow"));
        else
            add(QStringLiteral("kind:screenshot"), QStringLiteral("Screenshots"), QStringLiteral("macwindow"));
    }
    if (count(FileKind::pdf) > 0)
        add(QStringLiteral("kind:pdf"), QStringLiteral("PDF documents"), QStringLiteral("doc.text"));
    if (count(FileKind::video) > 0)
        add(QStringLiteral("kind:video"), QStringLiteral("Videos"), QStringLiteral("film"));
    if (count(FileKind::image) > 0)
        add(QStringLiteral("kind:image"), QStringLiteral("Pictures"), QStringLiteral("photo"));
    if (count(FileKind::audio) > 0)
        add(QStringLiteral("kind:audio"), QStringLiteral("Audio recordings"), QStringLiteral("waveform"));
    if (includeCode)
        add(QStringLiteral("kind:code"), QStringLiteral("Code files"),
            QStringLiteral("chevron.left.forwardslash.chevron.right"));
    return prompts;
}

// Tells whether a query asks for kinds of file and nothing else. Every term has to name at least
// one kind; a single other word gives an empty result. Kinds from the filters and the terms are
// united, so a pdf filter with a term naming images asks for both.
std::optional<QSet<FileKind>> Searcher::kindOnlyQuery(const QString& text, const std::optional<QueryFilters>& filters)
{
    QSet<FileKind> asked = filters && filters->kinds ? *filters->kinds : QSet<FileKind>{};
    for (const QString& term : terms(text)) {
        const QSet<FileKind> named = kindHints(term);
        if (named.isEmpty())
            return std::nullopt;
        asked.unite(named);
    }
    // Neither the text nor the filters named a kind, which must not be taken as a request for
    // every kind.
    if (asked.isEmpty())
        return std::nullopt;
    return asked;
}

// Lists the newest files of the given kinds from the file table in memory; the database is used
// only afterwards, for their first segments. m_files must be set before the call.
std::vector<SearchHit> Searcher::browseKinds(const QSet<FileKind>& kinds, FileFilter& filter, int limit)
{
    if (limit < 1)
        return {};
    std::vector<RecentFileRecord> records;
    const FileTable& files = *m_files;
    files.forEach([&](std::uint32_t slot) {
        const std::optional<FileKind> kind = files.kind(slot);
        const std::int64_t file = files.id(slot);
        // The kind is compared before the filter is asked, so the filter runs only for files of a
        // wanted kind.
        if (!kind || !kinds.contains(*kind) || !filter.passes(file))
            return;
        RecentFileRecord record;
        record.fileID = file;
        record.kind = *kind;
        record.path = files.path(slot);
        record.modified = files.mtime(slot);
        record.size = files.size(slot);
        records.push_back(std::move(record));
    });
    // The same order as in the merge of recentFiles: newest first, then the lower id. The tie rule
    // matters because neither sort below is stable.
    const auto newer = [](const RecentFileRecord& a, const RecentFileRecord& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.fileID < b.fileID;
    };
    // Only the first limit records need to be in order, so the rest are cut off unsorted.
    if (records.size() > std::size_t(limit)) {
        std::partial_sort(records.begin(), records.begin() + limit, records.end(), newer);
        records.resize(std::size_t(limit));
    } else {
        std::sort(records.begin(), records.end(), newer);
    }
    return hitsForRecords(records);
}
