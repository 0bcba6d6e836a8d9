// Which phrases of a full-text expression each matching row holds, gathered
// during the bm25 ranking pass itself. The ranking already reads every
// matching row's positions; noting there which phrases occur spares the
// coverage measurement a second full-text pass joined with the segments for
// every term. Used by the word phase on the searcher's queue.
//
// The ranking function that notes them, `tallowmere_rank`, gives FTS5's
// bm25 to the last bit. Where many rows match, it reads the token counts of
// the rows in one pass over the size records instead of one statement per
// row, most of what bm25 costs there.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Database;
class MappedFile;
struct sqlite3;
struct sqlite3_stmt;

class WordPhrases {
public:
    // The most phrases an expression may have for its rows to be noted.
    static constexpr int maximumPhrases = 64;

    struct Row {
        std::int64_t rowid = 0;
        // Bit p: the row holds phrase p (numbered from the left of the expression).
        std::uint64_t phrases = 0;
        // The value the ranking function gave the row.
        double score = 0;
    };

    // The ranking function that notes the current row:
    // `tallowmere_rank(fts, ?, weight...)` is `bm25(fts, weight...)`, with a
    // gathering bound by `bind` to the parameter (or NULL: no noting).
    static const char* const rankFunction;

    // Makes the function known to the connection once; false when the
    // connection cannot have it (the caller then ranks with bm25 and
    // measures without noting).
    static bool install(Database& db);

    // Starts a new gathering (keeps the memory of the last one).
    void clear();
    // Binds this gathering to parameter `index` of `statement`.
    void bind(sqlite3_stmt* statement, int index);
    // Orders the noted rows by rowid for `phrasesOf`; false when the
    // expression had more phrases than can be noted.
    bool finish();
    // The phrases row `rowid` holds; absent when the row was not noted (it
    // did not match the expression).
    std::optional<std::uint64_t> phrasesOf(std::int64_t rowid) const;
    // The row ids of places [offset, offset + limit) of the noted rows in
    // the order of `ORDER BY <score> LIMIT limit OFFSET offset` over rows
    // handed over in rowid order: ascending score, ties by rowid, a score
    // that is not a number (NULL to SQLite) first. A negative limit: all.
    std::vector<std::int64_t> page(int limit, int offset) const;
    // The same page among the noted rows whose ids `only` lists (rising).
    std::vector<std::int64_t> page(int limit, int offset, std::span<const std::int64_t> only) const;
    // The noted rows (in rowid order after `finish`).
    const std::vector<Row>& rows() const { return m_rows; }
    // The phrase count of the expression, -1 before any row was noted.
    int phraseCount() const { return m_phraseCount; }
    bool overflowed() const { return m_overflow; }

    // Where the token counts of a ranking where many rows match came from.
    enum class TokenSource { none, runs, copy, wroteCopy };
    // A copy of every full-text row's token count beside the index file
    // (`<index file>.tokens`), for one-time searches: a ranking where many
    // rows match reads the counts from it when it was written at the index's
    // current segments and files stamps, on the ranking's own snapshot, and
    // whole (magic, stamp, size, checksum, rising ids). Otherwise the ranking
    // reads the size records and writes the copy for the next search.
    void keepTokensBeside(const QString& indexFile);
    static QString tokensBeside(const QString& indexFile);
    // The source of the last ranking's token counts.
    TokenSource tokenSource() const { return m_beside ? m_beside->source : TokenSource::none; }

    // The ids of the name rows (the full-text rows of the segments of kind
    // 'name') among the rows noted by the last ranking, rising, on the
    // connection's current snapshot, for a ranking restricted to names that
    // would otherwise look up the segment of every matching row. Read from a
    // second copy kept beside the index (`<index file>.names`, every name
    // row) while it is current and whole by the same test as the token
    // counts' copy; otherwise, where a row in sixty-four or more of the
    // segments was noted, read from all the segments and written as that
    // copy, and where fewer were, looked up for the noted rows alone. Absent
    // without copies kept beside the index or when a read fails (the caller
    // then joins the segments). Valid until the next call.
    std::optional<std::span<const std::int64_t>> nameRows(sqlite3* handle);
    static QString namesBeside(const QString& indexFile);
    // Where the last name rows came from: copy, wroteCopy, or runs (the
    // noted rows looked up).
    TokenSource nameSource() const { return m_beside ? m_beside->nameSource : TokenSource::none; }

    // The expression the next rankings see is an OR of `count` phrases (0:
    // not known). With the token counts' copy current, the pass then counts
    // each phrase's rows itself instead of a pass per phrase, and the rows
    // are scored after it (`settleScores`), to the same values.
    void expectOredPhrases(int count) { m_oredPhrases = count; }
    int oredPhrases() const { return m_oredPhrases; }
    // Gives the rows of a deferred pass their scores; nothing otherwise.
    void settleScores();
    // For the function's callback: the pass defers the scores.
    void deferScores(std::int64_t rows, double averageLength);
    void noteDeferred(std::int64_t rowid, std::uint64_t phrases, int phraseCount, const double* frequency, int tokens);

    // The copy's state, for the function's callback.
    struct Beside {
        QString path;
        std::unique_ptr<MappedFile> file;
        const std::int64_t* ids = nullptr;
        const std::int32_t* tokens = nullptr;
        std::size_t rows = 0;
        TokenSource source = TokenSource::none;
        // The name rows' copy, or the rows read when it was not current.
        QString namesPath;
        std::unique_ptr<MappedFile> namesFile;
        std::vector<std::int64_t> names;
        TokenSource nameSource = TokenSource::none;
        ~Beside();
    };
    Beside* beside() { return m_beside.get(); }

    // For the function's callback.
    void note(std::int64_t rowid, std::uint64_t phrases, int phraseCount, double score);

private:
    std::vector<std::int64_t> page(int limit, int offset, std::span<const std::int64_t> only, bool restricted) const;

    std::vector<Row> m_rows;
    int m_phraseCount = -1;
    bool m_overflow = false;
    std::unique_ptr<Beside> m_beside;
    int m_oredPhrases = 0;
    bool m_deferred = false;
    std::int64_t m_tableRows = 0;
    double m_averageLength = 0;
    std::vector<double> m_frequencies;
    std::vector<int> m_tokens;
};
