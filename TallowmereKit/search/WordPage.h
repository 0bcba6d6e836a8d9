// The statements of the word phase: full-text rows ranked by bm25 on rowids
// alone, then the segment facts, columns and excerpts of the rows a page
// keeps. Ranking first and reading columns only for the kept rows spares the
// snippet and column reads of every match that never reaches a page.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

class Database;
class WordPhrases;

class WordPage {
public:
    // Which segments a ranking counts.
    enum class Segments { all, namesOnly, notNames };
    // A text column of the full-text table.
    enum class Column { body, original };

    struct Row {
        std::int64_t segment = 0;
        std::int64_t file = 0;
        QString kind;
    };

    // One page of the full-text rows matching `match`, in bm25 order (name
    // column weighted 3, body 1), ties in rowid order. Failures (a rejected
    // expression) are thrown as Database::Failure. With `phrases` (only for
    // Segments::all, its functions installed), every matching row is noted
    // there with the phrases it holds. With `ownRanking` (the connection has
    // WordPhrases' functions) or `phrases`, the rows are ranked by
    // `tallowmere_rank`, which gives bm25's values faster where many match.
    // With `phrases` keeping its copies beside the index, a page of names
    // alone (ownRanking) is chosen among the name rows that phrases lists
    // (WordPhrases::nameRows) after one ranking pass, which notes its rows
    // there; no segment is looked up.
    static std::vector<std::int64_t> ranked(Database& db, const QString& match, Segments segments, int limit,
                                            int offset, WordPhrases* phrases = nullptr, bool ownRanking = false);
    // The segments of the given full-text rows, in the given order; a row
    // without its segment is left out.
    static std::vector<Row> rows(Database& db, std::span<const std::int64_t> rowids);
    // A column of the given full-text rows; NULL values are absent.
    static std::unordered_map<std::int64_t, QString> column(Database& db, Column column,
                                                            const std::vector<std::int64_t>& rowids);
    // The row ids of `rowids` that match `match`. For an expression without
    // prefix terms (each row is looked up on its own); throws Database::Failure.
    static std::vector<std::int64_t> matching(Database& db, const QString& match,
                                              const std::vector<std::int64_t>& rowids);
    // The given row ids written as one JSON array, for `IN (SELECT value FROM
    // json_each(?))`: one statement text for every list, kept prepared.
    static QString jsonList(std::span<const std::int64_t> ids);
    // FTS5's excerpt of the body column for the given rows of `match`.
    static std::unordered_map<std::int64_t, QString> snippets(Database& db, const QString& match,
                                                              const std::vector<std::int64_t>& rowids);
    // A full-text row's columns as stored, byte for byte (absent: NULL), and
    // its size record.
    struct StoredRow {
        std::optional<QByteArray> name, body, original, sizes;
    };
    static std::unordered_map<std::int64_t, StoredRow> storedRows(Database& db,
                                                                  const std::vector<std::int64_t>& rowids);
    // `snippets` of rows read already with `storedRows` (null: read here).
    static std::unordered_map<std::int64_t, QString>
    snippets(Database& db, const QString& match, const std::vector<std::int64_t>& rowids,
             const std::unordered_map<std::int64_t, StoredRow>* stored);

private:
    // The names-only page from the name rows' list; absent when there is no
    // list (the join is made then).
    static std::optional<std::vector<std::int64_t>> rankedNames(Database& db, const QString& match, int limit,
                                                                int offset, WordPhrases& gathering);
};
