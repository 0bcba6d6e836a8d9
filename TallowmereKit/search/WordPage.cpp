// Ranked full-text pages and the reads of their kept rows. See WordPage.h.
#include "search/WordPage.h"

#include "index/Database.h"
#include "index/Statement.h"

#include <QStringList>
#include <chrono>

namespace {

// Row ids are the index's own integers, written into the statement as digits.
QString idList(const std::vector<std::int64_t>& ids)
{
    QStringList parts;
    parts.reserve(qsizetype(ids.size()));
    for (const std::int64_t id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

} // namespace

std::vector<std::int64_t> WordPage::ranked(Database& db, const QString& match, Segments segments, int limit, int offset)
{
    // Without a segment restriction the ranking reads the full-text table
    // alone; a restriction needs the segment's kind, so the join is made
    // before the ranking and the page counts the same rows as the filter.
    QString sql;
    switch (segments) {
    case Segments::all:
        sql = QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts, 3.0, 1.0) LIMIT ? OFFSET ?");
        break;
    case Segments::namesOnly:
    case Segments::notNames:
        sql = QStringLiteral("SELECT fts.rowid FROM fts JOIN segments s ON s.id = fts.rowid WHERE fts MATCH ? AND ")
              + (segments == Segments::namesOnly ? QStringLiteral("s.kind = 'name'") : QStringLiteral("s.kind != 'name'"))
              + QStringLiteral(" ORDER BY bm25(fts, 3.0, 1.0) LIMIT ? OFFSET ?");
        break;
    }
    std::vector<std::int64_t> order;
    db.query(sql, {SQLValue(match), SQLValue(limit), SQLValue(offset)},
             [&](Statement& row) { order.push_back(row.int64(0)); });
    return order;
}

std::vector<WordPage::Row> WordPage::rows(Database& db, std::span<const std::int64_t> rowids)
{
    std::vector<Row> rows;
    if (rowids.empty())
        return rows;
    std::unordered_map<std::int64_t, std::pair<std::int64_t, QString>> facts;
    facts.reserve(rowids.size());
    db.query(QStringLiteral("SELECT id, file, kind FROM segments WHERE id IN (")
                 + idList(std::vector<std::int64_t>(rowids.begin(), rowids.end())) + u')',
             {}, [&](Statement& row) {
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
    db.query(QStringLiteral("SELECT rowid, ") + name + QStringLiteral(" FROM fts WHERE rowid IN (") + idList(rowids)
                 + u')',
             {}, [&](Statement& row) {
                 if (auto text = row.text(1))
                     values.emplace(row.int64(0), std::move(*text));
             });
    return values;
}

std::unordered_map<std::int64_t, QString> WordPage::snippets(Database& db, const QString& match,
                                                             const std::vector<std::int64_t>& rowids)
{
    std::unordered_map<std::int64_t, QString> values;
    if (rowids.empty())
        return values;
    // The `+` keeps the row ids out of the full-text table's plan: with them
    // inside, SQLite runs the whole match (prefix expansion included) once per id.
    db.query(QStringLiteral("SELECT fts.rowid, snippet(fts, 1, '«', '»', '…', 12) FROM fts WHERE fts MATCH ? "
                            "AND +fts.rowid IN (")
                 + idList(rowids) + u')',
             {SQLValue(match)}, [&](Statement& row) {
                 if (auto text = row.text(1))
                     values.emplace(row.int64(0), std::move(*text));
             });
    return values;
}
