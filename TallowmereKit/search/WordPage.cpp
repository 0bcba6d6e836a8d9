// Ranked full-text pages and the reads of their kept rows. See WordPage.h.
#include "search/WordPage.h"

#include "index/Database.h"
#include "index/Statement.h"
#include "search/RowExcerpts.h"
#include "search/WordPhrases.h"

#include <QStringList>
#include <chrono>
#include <sqlite3.h>

namespace {

// Ranks every row the match holds in one pass over the full-text table,
// noting each row's score in `gathering`, which then chooses pages.
void rankEveryMatch(Database& db, const QString& match, WordPhrases& gathering)
{
    Statement statement(db.shared_from_this(),
                        QStringLiteral("SELECT 1 FROM fts WHERE fts MATCH ?1 AND tallowmere_rank(fts, ?2, 3.0, 1.0) "
                                       "IS NULL"),
                        Statement::cached);
    statement.bind({SQLValue(match), SQLValue()});
    gathering.bind(statement.handle(), 2);
    while (statement.step()) {
    }
    gathering.settleScores();
}

} // namespace

QString WordPage::jsonList(std::span<const std::int64_t> ids)
{
    QString list;
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    list += u'[';
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (k)
            list += u',';
        list += QString::number(ids[k]);
    }
    list += u']';
    return list;
}

std::vector<std::int64_t> WordPage::ranked(Database& db, const QString& match, Segments segments, int limit, int offset,
                                           WordPhrases* phrases, bool ownRanking)
{
    // With the functions installed, the rows are ranked by the function that
    // gives bm25's values (and notes the phrases of every matching row, each
    // ranked once, before the sort keeps the page).
    const bool noting = phrases && segments == Segments::all;
    ownRanking = ownRanking || noting;
    if (ownRanking && segments == Segments::all) {
        // One pass over the matching rows, each noted with its score (the
        // condition holds only for a score that is not a number), then the page
        // is chosen from the noted rows in the order ORDER BY would give. The
        // sort behind ORDER BY ... LIMIT inserts every matching row into a
        // tree; choosing the page from the noted scores costs a fraction.
        WordPhrases own;
        WordPhrases& gathering = noting ? *phrases : own;
        gathering.clear();
        rankEveryMatch(db, match, gathering);
        return gathering.page(limit, offset);
    }
    if (ownRanking && segments == Segments::namesOnly && phrases && phrases->beside())
        if (auto page = rankedNames(db, match, limit, offset, *phrases))
            return std::move(*page);
    const QString order = ownRanking ? QStringLiteral(" ORDER BY tallowmere_rank(fts, ?4, 3.0, 1.0) LIMIT ?2 OFFSET ?3")
                                     : QStringLiteral(" ORDER BY bm25(fts, 3.0, 1.0) LIMIT ?2 OFFSET ?3");
    // Without a segment restriction the ranking reads the full-text table
    // alone; a restriction needs the segment's kind, so the join is made
    // before the ranking and the page counts the same rows as the filter.
    QString sql;
    switch (segments) {
    case Segments::all:
        sql = QStringLiteral("SELECT fts.rowid FROM fts WHERE fts MATCH ?1") + order;
        break;
    case Segments::namesOnly:
    case Segments::notNames:
        sql = QStringLiteral("SELECT fts.rowid FROM fts JOIN segments s ON s.id = fts.rowid WHERE fts MATCH ?1 AND ")
              + (segments == Segments::namesOnly ? QStringLiteral("s.kind = 'name'") : QStringLiteral("s.kind != 'name'"))
              + order;
        break;
    }
    std::vector<std::int64_t> rowids;
    Statement statement(db.shared_from_this(), sql, Statement::cached);
    // A restricted ranking notes nothing: its pointer parameter is NULL.
    if (ownRanking)
        statement.bind({SQLValue(match), SQLValue(limit), SQLValue(offset), SQLValue()});
    else
        statement.bind({SQLValue(match), SQLValue(limit), SQLValue(offset)});
    while (statement.step())
        rowids.push_back(statement.int64(0));
    return rowids;
}

std::optional<std::vector<std::int64_t>> WordPage::rankedNames(Database& db, const QString& match, int limit,
                                                               int offset, WordPhrases& gathering)
{
    // The name rows and the ranking are read on one snapshot: a name row
    // added or removed meanwhile is in both or in neither.
    sqlite3* handle = db.handle();
    const bool ownSnapshot = sqlite3_get_autocommit(handle) != 0;
    if (ownSnapshot && sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    struct EndSnapshot {
        sqlite3* handle;
        bool own;
        ~EndSnapshot()
        {
            if (own && !sqlite3_get_autocommit(handle))
                sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        }
    } end{handle, ownSnapshot};
    // Every matching row is ranked in one pass over the full-text table
    // alone, as the unrestricted ranking ranks them (the same values: the
    // statistics are the whole table's either way), and the page is chosen
    // among the name rows in the order the join with the segments gives.
    gathering.clear();
    rankEveryMatch(db, match, gathering);
    const auto names = gathering.nameRows(handle);
    if (!names)
        return std::nullopt;
    return gathering.page(limit, offset, *names);
}

std::vector<WordPage::Row> WordPage::rows(Database& db, std::span<const std::int64_t> rowids)
{
    std::vector<Row> rows;
    if (rowids.empty())
        return rows;
    std::unordered_map<std::int64_t, std::pair<std::int64_t, QString>> facts;
    facts.reserve(rowids.size());
    db.query(QStringLiteral("SELECT id, file, kind FROM segments WHERE id IN (SELECT value FROM json_each(?))"),
             {SQLValue(jsonList(rowids))}, [&](Statement& row) {
                 facts.emplace(row.int64(0), std::pair(row.int64(1), row.text(2).value_or(QString())));
             });
    rows.reserve(rowids.size());
    for (const std::int64_t id : rowids)
        if (const auto it = facts.find(id); it != facts.end())
            rows.push_back({id, it->second.first, it->second.second});
    return rows;
}

std::unordered_map<std::int64_t, QString> WordPage::column(Database& db, Column column,
                                                           const std::vector<std::int64_t>& rowids)
{
    std::unordered_map<std::int64_t, QString> values;
    if (rowids.empty())
        return values;
    const QString name = column == Column::body ? QStringLiteral("body") : QStringLiteral("original");
    db.query(QStringLiteral("SELECT rowid, ") + name
                 + QStringLiteral(" FROM fts WHERE rowid IN (SELECT value FROM json_each(?))"),
             {SQLValue(jsonList(rowids))}, [&](Statement& row) {
                 if (auto text = row.text(1))
                     values.emplace(row.int64(0), std::move(*text));
             });
    return values;
}

std::unordered_map<std::int64_t, WordPage::StoredRow> WordPage::storedRows(Database& db,
                                                                          const std::vector<std::int64_t>& rowids)
{
    std::unordered_map<std::int64_t, StoredRow> rows;
    if (rowids.empty())
        return rows;
    rows.reserve(rowids.size());
    db.query(QStringLiteral("SELECT fts.rowid, fts.name, fts.body, fts.original, d.sz FROM fts LEFT JOIN fts_docsize d "
                            "ON d.id = fts.rowid WHERE fts.rowid IN (SELECT value FROM json_each(?))"),
             {SQLValue(jsonList(rowids))}, [&](Statement& row) {
                 const auto stored = [&](int column) -> std::optional<QByteArray> {
                     if (row.isNull(column))
                         return std::nullopt;
                     const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), column));
                     return QByteArray(text ? text : "", sqlite3_column_bytes(row.handle(), column));
                 };
                 rows.emplace(row.int64(0), StoredRow{stored(1), stored(2), stored(3), row.blob(4)});
             });
    return rows;
}

std::unordered_map<std::int64_t, QString> WordPage::snippets(Database& db, const QString& match,
                                                             const std::vector<std::int64_t>& rowids)
{
    return snippets(db, match, rowids, nullptr);
}

std::unordered_map<std::int64_t, QString> WordPage::snippets(Database& db, const QString& match,
                                                             const std::vector<std::int64_t>& rowids,
                                                             const std::unordered_map<std::int64_t, StoredRow>* stored)
{
    std::unordered_map<std::int64_t, QString> values;
    if (rowids.empty())
        return values;
    // The rows' own text excerpted here where that gives FTS5's excerpt;
    // FTS5 makes the others.
    std::vector<std::int64_t> left = rowids;
    if (const auto excerpts = RowExcerpts::make(db, match)) {
        std::unordered_map<std::int64_t, StoredRow> read;
        if (!stored) {
            read = storedRows(db, rowids);
            stored = &read;
        }
        left.clear();
        for (const std::int64_t rowid : rowids) {
            const auto row = stored->find(rowid);
            if (row == stored->end())
                continue;  // no such row: no excerpt
            QString excerpt;
            switch (excerpts->excerpt(row->second.name, row->second.body, row->second.sizes, excerpt)) {
            case RowExcerpts::Outcome::excerpt:
                values.emplace(rowid, std::move(excerpt));
                break;
            case RowExcerpts::Outcome::none:
                break;
            case RowExcerpts::Outcome::leftToFts:
                left.push_back(rowid);
                break;
            }
        }
        if (left.empty())
            return values;
    }
    // The `+` keeps the row ids out of the full-text table's plan: with them
    // inside, SQLite runs the whole match (prefix expansion included) once per id.
    db.query(QStringLiteral("SELECT fts.rowid, snippet(fts, 1, '«', '»', '…', 12) FROM fts WHERE fts MATCH ? "
                            "AND +fts.rowid IN (SELECT value FROM json_each(?))"),
             {SQLValue(match), SQLValue(jsonList(left))}, [&](Statement& row) {
                 if (auto text = row.text(1))
                     values.emplace(row.int64(0), std::move(*text));
             });
    return values;
}

std::vector<std::int64_t> WordPage::matching(Database& db, const QString& match, const std::vector<std::int64_t>& rowids)
{
    std::vector<std::int64_t> found;
    if (rowids.empty())
        return found;
    db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? AND rowid IN (SELECT value FROM json_each(?))"),
             {SQLValue(match), SQLValue(jsonList(rowids))}, [&](Statement& row) { found.push_back(row.int64(0)); });
    return found;
}
