// The phrase-noting function of the ranking pass. See WordPhrases.h.
#include "search/WordPhrases.h"

#include "index/Database.h"
#include "search/WordPage.h"
#include "search/FileTable.h"

#include "Platform/MappedFile.h"
#include "Platform/WriteReplacing.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <memory>
#include <bit>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr const char* pointerType = "tallowmere-word-phrases";

// The statistics of one ranking statement, gathered at its first row, and
// the token counts of the table's rows when enough of them match to make
// one scan of the size table cheaper than a size lookup per row.
struct RankStatistics {
    int phraseCount = 0;
    double averageLength = 0;
    std::vector<double> idf;
    std::vector<double> frequency;
    // Whether the token counts are read from the size records in runs.
    bool listed = false;
    int columns = 0;
    // One run of rows by id from a matching row on, each row's token count
    // (-1: its record could not be read; that row asks FTS5 itself).
    std::vector<std::int64_t> ids;
    std::vector<int> tokens;
    // The run's counts: `ids` and `tokens`, or the copy beside the index.
    const std::int64_t* runIds = nullptr;
    const std::int32_t* runTokens = nullptr;
    std::size_t runRows = 0;
    std::size_t cursor = 0;
    // The ids of the run end before this one; whether a run was read.
    std::int64_t runEnd = 0;
    bool read = false;
    // Scored after the pass (WordPhrases::settleScores): the rows of an OR
    // of phrases are every row of each phrase, so the pass itself counts
    // each phrase's rows.
    bool deferred = false;
};

// Ids of size records read at a time: a ranking restricted to a range of ids
// reads little beyond it.
constexpr std::int64_t runLength = 4096;

// One row in this many matching makes a ranking with a copy kept beside the
// index write the copy when it has none current: a size record read in a
// scan costs a small share of one looked up, and the copy serves every later
// search until the index changes.
constexpr std::int64_t copyWorthShare = 64;

// A phrase's inverse document frequency as bm25 takes it, floored.
double inverseFrequency(std::int64_t rows, std::int64_t hits)
{
    double idf = std::log((double(rows - hits) + 0.5) / (double(hits) + 0.5));
    if (idf <= 0.0)
        idf = 1e-6;
    return idf;
}

// A row's bm25 value from its phrases' weighted frequencies and its token
// count: the operations of FTS5's bm25 in its order.
double bm25Value(const double* idf, const double* frequency, int phraseCount, int tokens, double averageLength)
{
    constexpr double k1 = 1.2;
    constexpr double b = 0.75;
    const double length = double(tokens);
    double score = 0.0;
    for (int p = 0; p < phraseCount; ++p)
        score += idf[p] * ((frequency[p] * (k1 + 1.0)) / (frequency[p] + k1 * (1 - b + b * length / averageLength)));
    return -1.0 * score;
}

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count)
{
    ++*static_cast<std::int64_t*>(count);
    return SQLITE_OK;
}

// One varint of a size record; 0 when the record ends inside it.
int readVarint(const unsigned char* at, const unsigned char* end, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return 0;
        if (i == 8) {
            value = (value << 8) | at[i];
            return 9;
        }
        value = (value << 7) | (at[i] & 0x7f);
        if (!(at[i] & 0x80))
            return i + 1;
    }
    return 0;
}

// A size record's token count, summed over its `columns` varints as FTS5
// sums them; -1 for a record FTS5 would read differently (left to FTS5).
int recordTokens(const unsigned char* record, const unsigned char* end, int columns)
{
    if (!record)
        return -1;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        std::uint64_t value = 0;
        const int length = readVarint(record, end, value);
        if (length == 0 || value > 0x7fffffff)
            return -1;
        record += length;
        total = int(unsigned(total) + unsigned(std::uint32_t(value)));
    }
    return record == end ? total : -1;
}

constexpr const char* runPointerType = "tallowmere-token-run";

// `tallowmere_token_run(run, id, sz)`: adds one size record to the run bound
// as `run`. Called by the run's aggregate statement for every record, inside
// one step: no step and no column calls per record.
void addRunRecord(sqlite3_context* context, int, sqlite3_value** values)
{
    if (auto* statistics = static_cast<RankStatistics*>(sqlite3_value_pointer(values[0], runPointerType))) {
        const auto* record = static_cast<const unsigned char*>(sqlite3_value_blob(values[2]));
        const int bytes = sqlite3_value_bytes(values[2]);
        statistics->ids.push_back(sqlite3_value_int64(values[1]));
        statistics->tokens.push_back(recordTokens(record, record ? record + bytes : nullptr, statistics->columns));
    }
    sqlite3_result_null(context);
}

// The token counts of the rows with an id in [first, end), read from the
// table's size records in one pass: FTS5 otherwise runs a statement for the
// record of every matching row. A table without size records leaves the run
// empty.
void readTokenCounts(sqlite3* handle, std::int64_t first, std::int64_t end, RankStatistics& statistics)
{
    statistics.ids.clear();
    statistics.tokens.clear();
    statistics.cursor = 0;
    statistics.runEnd = end;
    statistics.runRows = 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle,
                           "SELECT count(tallowmere_token_run(?3, id, sz)) FROM fts_docsize WHERE id >= ?1 AND id < ?2",
                           -1, &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_bind_int64(statement, 1, first);
    sqlite3_bind_int64(statement, 2, statistics.runEnd);
    sqlite3_bind_pointer(statement, 3, &statistics, runPointerType, nullptr);
    const int status = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (status != SQLITE_ROW) {
        statistics.ids.clear();
        statistics.tokens.clear();
        return;
    }
    // A range of rowids is read in rowid order; anything else is sorted.
    if (!std::is_sorted(statistics.ids.begin(), statistics.ids.end())) {
        std::vector<std::pair<std::int64_t, int>> pairs;
        for (std::size_t k = 0; k < statistics.ids.size(); ++k)
            pairs.emplace_back(statistics.ids[k], statistics.tokens[k]);
        std::sort(pairs.begin(), pairs.end());
        for (std::size_t k = 0; k < pairs.size(); ++k)
            std::tie(statistics.ids[k], statistics.tokens[k]) = pairs[k];
    }
    statistics.runIds = statistics.ids.data();
    statistics.runTokens = statistics.tokens.data();
    statistics.runRows = statistics.ids.size();
}

void readTokenCounts(sqlite3* handle, std::int64_t first, RankStatistics& statistics)
{
    readTokenCounts(handle, first,
                    first > std::numeric_limits<std::int64_t>::max() - runLength ? std::numeric_limits<std::int64_t>::max()
                                                                                : first + runLength,
                    statistics);
}

// The copy of the token counts beside the index. Layout, little-endian:
// "TMTOKNS" and a format byte; the row count; the total size; the checksum
// of everything after the checksum; the stamp's length and the stamp (at
// most 64 bytes); the ids (rising), 8 bytes each; the counts, 4 bytes each
// (-1: the row asks FTS5); zeros to a multiple of 8.
constexpr char copyMagic[8] = {'T', 'M', 'T', 'O', 'K', 'N', 'S', '\1'};
constexpr std::size_t copyChecksumAt = 24;
constexpr std::size_t copyStampAt = 40;
constexpr std::size_t copyMostStamp = 64;
constexpr std::size_t copyHeader = copyStampAt + copyMostStamp;
constexpr std::uint64_t copyMostRows = std::uint64_t(1) << 31;

std::size_t copyBytes(std::uint64_t rows) { return (copyHeader + std::size_t(rows) * 12 + 7) / 8 * 8; }

// The stamp a copy is written for, read on the ranking's own snapshot: the
// column count, the schema version (an upgrade may write the full-text rows
// anew) and both stamps; nothing when the index has either stamp not.
std::optional<QByteArray> copyStamp(sqlite3* handle, int columns)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle,
                           "SELECT (SELECT user_version FROM pragma_user_version) || ':' || "
                           "(SELECT value FROM meta WHERE key = 'segments_generation') || ':' || "
                           "(SELECT value FROM meta WHERE key = 'files_generation')",
                           -1, &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::optional<QByteArray> stamp;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
        stamp = QByteArray::number(columns) + ':'
                + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                             sqlite3_column_bytes(statement, 0));
    sqlite3_finalize(statement);
    if (stamp && std::size_t(stamp->size()) > copyMostStamp)
        stamp.reset();
    return stamp;
}

// The row count of a copy beside the index (either kind: `magic` names it,
// `bytesFor` its size for a row count) when the file is whole and written for
// `stamp`.
std::optional<std::uint64_t> checkedCopy(const MappedFile& file, const char (&magic)[8], const QByteArray& stamp,
                                         std::size_t (*bytesFor)(std::uint64_t))
{
    if (file.size() < copyHeader)
        return std::nullopt;
    const char* base = file.data();
    const std::size_t size = file.size();
    if (std::memcmp(base, magic, sizeof magic) != 0)
        return std::nullopt;
    const quint64 stampLength = qFromLittleEndian<quint64>(base + 32);
    if (stampLength != quint64(stamp.size()) || std::memcmp(base + copyStampAt, stamp.constData(), stamp.size()) != 0)
        return std::nullopt;
    const quint64 rows = qFromLittleEndian<quint64>(base + 8);
    if (rows > copyMostRows || qFromLittleEndian<quint64>(base + 16) != size || bytesFor(rows) != size
        || qFromLittleEndian<quint64>(base + copyChecksumAt)
               != FileTable::besideChecksum(base + copyChecksumAt + 8, size - copyChecksumAt - 8))
        return std::nullopt;
    return rows;
}

// A copy's bytes for `rows` rows with its header filled in; the caller adds
// the rows and then seals it (sealCopy).
QByteArray copyWithHeader(const char (&magic)[8], const QByteArray& stamp, std::uint64_t rows, std::size_t bytes)
{
    QByteArray copy(qsizetype(bytes), '\0');
    char* base = copy.data();
    std::memcpy(base, magic, sizeof magic);
    qToLittleEndian<quint64>(rows, base + 8);
    qToLittleEndian<quint64>(quint64(copy.size()), base + 16);
    qToLittleEndian<quint64>(quint64(stamp.size()), base + 32);
    std::memcpy(base + copyStampAt, stamp.constData(), std::size_t(stamp.size()));
    return copy;
}

// Checksums a copy's rows and writes it in place of the old one. Only a
// cache: a failure to write leaves the next search to read the index again.
void sealCopy(QByteArray& copy, const QString& path)
{
    char* base = copy.data();
    qToLittleEndian<quint64>(FileTable::besideChecksum(base + copyChecksumAt + 8, std::size_t(copy.size()) - copyChecksumAt - 8),
                             base + copyChecksumAt);
    try {
        writeReplacing(copy, path, 0600, true, false);
    } catch (...) {
    }
}

// Maps the copy when it is whole and written for `stamp`.
bool mapCopy(WordPhrases::Beside& beside, const QByteArray& stamp)
{
    auto file = MappedFile::open(beside.path, true);
    if (!file)
        return false;
    const std::optional<std::uint64_t> rows = checkedCopy(*file, copyMagic, stamp, copyBytes);
    if (!rows)
        return false;
    const char* base = file->data();
    const auto* ids = reinterpret_cast<const std::int64_t*>(base + copyHeader);
    const auto* tokens = reinterpret_cast<const std::int32_t*>(base + copyHeader + std::size_t(*rows) * 8);
    for (std::size_t r = 0; r < std::size_t(*rows); ++r)
        if ((r > 0 && ids[r] <= ids[r - 1]) || tokens[r] < -1)
            return false;
    beside.ids = ids;
    beside.tokens = tokens;
    beside.rows = std::size_t(*rows);
    beside.file = std::move(file);
    return true;
}

// Writes the counts read (every row of the table) as the copy for `stamp`.
void writeCopy(const WordPhrases::Beside& beside, const QByteArray& stamp, const RankStatistics& statistics)
{
    const std::uint64_t rows = statistics.ids.size();
    if (rows > copyMostRows)
        return;
    QByteArray bytes = copyWithHeader(copyMagic, stamp, rows, copyBytes(rows));
    char* base = bytes.data();
    std::memcpy(base + copyHeader, statistics.ids.data(), std::size_t(rows) * 8);
    for (std::size_t r = 0; r < std::size_t(rows); ++r)
        qToLittleEndian<qint32>(std::max(statistics.tokens[r], -1), base + copyHeader + std::size_t(rows) * 8 + r * 4);
    sealCopy(bytes, beside.path);
}

// The token counts of every row from the copy beside the index when it is
// current for `stamp`.
bool readCopiedTokenCounts(WordPhrases::Beside& beside, const QByteArray& stamp, RankStatistics& statistics)
{
    beside.file.reset();
    if (!mapCopy(beside, stamp))
        return false;
    statistics.runIds = beside.ids;
    statistics.runTokens = beside.tokens;
    statistics.runRows = beside.rows;
    statistics.runEnd = std::numeric_limits<std::int64_t>::max();
    statistics.cursor = 0;
    statistics.read = true;
    beside.source = WordPhrases::TokenSource::copy;
    return true;
}

// The token counts of every row for a ranking where many rows match, from
// the copy beside the index when it is current, else from the size records
// (then written as the copy). False: the runs are read as without a copy.
bool readAllTokenCounts(sqlite3* handle, WordPhrases::Beside& beside, RankStatistics& statistics)
{
    const std::optional<QByteArray> stamp = copyStamp(handle, statistics.columns);
    if (!stamp)
        return false;
    if (readCopiedTokenCounts(beside, *stamp, statistics))
        return true;
    readTokenCounts(handle, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                    statistics);
    if (statistics.ids.empty())
        return false;
    statistics.read = true;
    writeCopy(beside, *stamp, statistics);
    beside.source = WordPhrases::TokenSource::wroteCopy;
    return true;
}

// The copy of the name rows' ids beside the index. Layout, little-endian:
// "TMNAMES" and a format byte; the row count; the total size; the checksum
// of everything after the checksum; the stamp's length and the stamp (at
// most 64 bytes), as in the token counts' copy; the ids (rising), 8 bytes each.
constexpr char namesMagic[8] = {'T', 'M', 'N', 'A', 'M', 'E', 'S', '\1'};

std::size_t namesBytes(std::uint64_t rows) { return copyHeader + std::size_t(rows) * 8; }

// The stamp of the name rows' copy: the token counts' stamp without columns.
std::optional<QByteArray> namesStamp(sqlite3* handle) { return copyStamp(handle, 0); }

// Maps the name rows' copy when it is whole and written for `stamp`.
bool mapNames(WordPhrases::Beside& beside, const QByteArray& stamp)
{
    auto file = MappedFile::open(beside.namesPath, true);
    if (!file)
        return false;
    const std::optional<std::uint64_t> rows = checkedCopy(*file, namesMagic, stamp, namesBytes);
    if (!rows)
        return false;
    const auto* ids = reinterpret_cast<const std::int64_t*>(file->data() + copyHeader);
    for (std::size_t r = 1; r < std::size_t(*rows); ++r)
        if (ids[r] <= ids[r - 1])
            return false;
    beside.namesFile = std::move(file);
    return true;
}

// Writes the name rows read as their copy for `stamp`.
void writeNames(const WordPhrases::Beside& beside, const QByteArray& stamp)
{
    const std::uint64_t rows = beside.names.size();
    if (rows > copyMostRows)
        return;
    QByteArray bytes = copyWithHeader(namesMagic, stamp, rows, namesBytes(rows));
    for (std::size_t r = 0; r < std::size_t(rows); ++r)
        qToLittleEndian<qint64>(beside.names[r], bytes.data() + copyHeader + r * 8);
    sealCopy(bytes, beside.namesPath);
}

// The token count of the current row from the run that holds it (the next
// run is read when the row lies beyond this one); -1 when no run holds it.
int listedTokens(RankStatistics& statistics, sqlite3_context* context, std::int64_t rowid)
{
    if (!statistics.listed)
        return -1;
    // The first row, or one beyond the run's ids, starts the next run there.
    // A row inside the run without a record (or before it) asks FTS5; a
    // first run without any record means a table without size records.
    if (!statistics.read || rowid >= statistics.runEnd) {
        readTokenCounts(sqlite3_context_db_handle(context), rowid, statistics);
        if (!statistics.read && statistics.ids.empty()) {
            statistics.listed = false;
            return -1;
        }
        statistics.read = true;
    }
    const std::int64_t* ids = statistics.runIds;
    const std::size_t rows = statistics.runRows;
    std::size_t& at = statistics.cursor;
    // Rows come in id order: the cursor only moves on.
    while (at < rows && ids[at] < rowid)
        ++at;
    if (at < rows && ids[at] == rowid)
        return statistics.runTokens[at];
    const auto found = std::lower_bound(ids, ids + rows, rowid);
    return found != ids + rows && *found == rowid ? statistics.runTokens[std::size_t(found - ids)] : -1;
}

// The statement's statistics: made at its first row as FTS5's bm25 makes
// its own (row count, average length, a floor-limited inverse document
// frequency per phrase), then kept with the cursor.
RankStatistics* rankStatistics(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context,
                               WordPhrases* phrases, int& status)
{
    if (auto* kept = static_cast<RankStatistics*>(api->xGetAuxdata(fts, 0)))
        return kept;
    auto statistics = std::make_unique<RankStatistics>();
    statistics->phraseCount = api->xPhraseCount(fts);
    sqlite3_int64 rows = 0, tokens = 0;
    status = api->xRowCount(fts, &rows);
    if (status == SQLITE_OK)
        status = api->xColumnTotalSize(fts, -1, &tokens);
    if (status != SQLITE_OK)
        return nullptr;
    statistics->averageLength = double(tokens) / double(rows);
    statistics->frequency.resize(std::size_t(statistics->phraseCount));
    // An OR of phrases with the token counts' copy current: each phrase's
    // rows are counted by the pass itself, and every row is scored after it.
    WordPhrases::Beside* beside = phrases ? phrases->beside() : nullptr;
    if (beside && statistics->phraseCount > 0 && statistics->phraseCount == phrases->oredPhrases()
        && statistics->phraseCount <= WordPhrases::maximumPhrases) {
        statistics->columns = api->xColumnCount(fts);
        const std::optional<QByteArray> stamp = copyStamp(sqlite3_context_db_handle(context), statistics->columns);
        if (stamp && readCopiedTokenCounts(*beside, *stamp, *statistics)) {
            statistics->listed = true;
            statistics->deferred = true;
            phrases->deferScores(rows, statistics->averageLength);
        }
    }
    std::int64_t mostHits = 0;
    for (int p = 0; p < statistics->phraseCount && !statistics->deferred; ++p) {
        std::int64_t hits = 0;
        status = api->xQueryPhrase(fts, p, &hits, countRow);
        if (status != SQLITE_OK)
            return nullptr;
        statistics->idf.push_back(inverseFrequency(rows, hits));
        mostHits = std::max(mostHits, hits);
    }
    // One row in eight or more matching (the rows of the most frequent
    // phrase alone): a scan of the size records beats one lookup per row.
    if (!statistics->deferred && mostHits > 0 && mostHits * 8 >= rows) {
        statistics->listed = true;
        statistics->columns = api->xColumnCount(fts);
        if (beside) {
            beside->source = WordPhrases::TokenSource::runs;
            readAllTokenCounts(sqlite3_context_db_handle(context), *beside, *statistics);
        }
    } else if (!statistics->deferred && beside && mostHits > 0 && mostHits * copyWorthShare >= rows) {
        // Fewer, but enough that the lookups cost each search what a scan
        // costs once: the scan is written as the copy, which every later
        // search of this index reads instead of looking rows up. Without a
        // copy to write the rows are looked up as before.
        statistics->columns = api->xColumnCount(fts);
        statistics->listed = readAllTokenCounts(sqlite3_context_db_handle(context), *beside, *statistics);
    }
    RankStatistics* kept = statistics.release();
    status = api->xSetAuxdata(fts, kept, [](void* p) { delete static_cast<RankStatistics*>(p); });
    // On a failure FTS5 has already deleted it.
    return status == SQLITE_OK ? kept : nullptr;
}

// `tallowmere_rank(fts, notes, weight...)`: bm25 with the column weights
// given, computed as FTS5's bm25 computes it (the same operations in the same
// order, so the same value to the last bit), with the token counts from one
// scan of the size records where many rows match. With `notes` (a pointer
// bound by WordPhrases::bind) every row is noted with the phrases it holds.
void rankRow(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int count,
             sqlite3_value** values)
{
    int status = SQLITE_OK;
    auto* phrases = count >= 1 ? static_cast<WordPhrases*>(sqlite3_value_pointer(values[0], pointerType)) : nullptr;
    RankStatistics* statistics = rankStatistics(api, fts, context, phrases, status);
    if (!statistics) {
        sqlite3_result_error_code(context, status == SQLITE_OK ? SQLITE_ERROR : status);
        return;
    }
    const int weights = count - 1;
    std::uint64_t held = 0;
    double* frequency = statistics->frequency.data();
    for (int p = 0; p < statistics->phraseCount; ++p) {
        frequency[p] = 0;
        Fts5PhraseIter iterator;
        int column = -1, offset = -1;
        status = api->xPhraseFirst(fts, p, &iterator, &column, &offset);
        if (status != SQLITE_OK) {
            sqlite3_result_error_code(context, status);
            return;
        }
        if (column >= 0 && p < WordPhrases::maximumPhrases)
            held |= std::uint64_t(1) << p;
        // Each instance in position order, as bm25 adds them up.
        for (; column >= 0; api->xPhraseNext(fts, &iterator, &column, &offset))
            frequency[p] += weights > column ? sqlite3_value_double(values[1 + column]) : 1.0;
    }
    const std::int64_t rowid = api->xRowid(fts);
    int tokens = listedTokens(*statistics, context, rowid);
    if (tokens < 0) {
        status = api->xColumnSize(fts, -1, &tokens);
        if (status != SQLITE_OK) {
            sqlite3_result_error_code(context, status);
            return;
        }
    }
    if (statistics->deferred) {
        // Scored after the pass; the pass hands out no row.
        phrases->noteDeferred(rowid, held, statistics->phraseCount, frequency, tokens);
        sqlite3_result_double(context, 0.0);
        return;
    }
    const double value =
        bm25Value(statistics->idf.data(), frequency, statistics->phraseCount, tokens, statistics->averageLength);
    if (phrases)
        phrases->note(rowid, held, statistics->phraseCount, value);
    sqlite3_result_double(context, value);
}

} // namespace

const char* const WordPhrases::rankFunction = "tallowmere_rank";

bool WordPhrases::install(Database& db)
{
    sqlite3* handle = db.handle();
    // Known already (another searcher on the same connection installed it)?
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT tallowmere_rank(fts, NULL) FROM fts WHERE 0", -1, &probe, nullptr)
        == SQLITE_OK) {
        sqlite3_finalize(probe);
        return true;
    }
    sqlite3_finalize(probe);
    fts5_api* api = db.fullTextApi();
    if (!api || api->iVersion < 2)
        return false;
    // The size records' reader, for the ranking's own statements only.
    if (sqlite3_create_function_v2(handle, "tallowmere_token_run", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   addRunRecord, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    return api->xCreateFunction(api, rankFunction, nullptr, rankRow, nullptr) == SQLITE_OK;
}

WordPhrases::Beside::~Beside() = default;

void WordPhrases::keepTokensBeside(const QString& indexFile)
{
    if (indexFile.isEmpty())
        return;
    m_beside = std::make_unique<Beside>();
    m_beside->path = tokensBeside(indexFile);
    m_beside->namesPath = namesBeside(indexFile);
}

QString WordPhrases::tokensBeside(const QString& indexFile) { return indexFile + QStringLiteral(".tokens"); }

QString WordPhrases::namesBeside(const QString& indexFile) { return indexFile + QStringLiteral(".names"); }

std::optional<std::span<const std::int64_t>> WordPhrases::nameRows(sqlite3* handle)
{
    if (!m_beside)
        return std::nullopt;
    Beside& beside = *m_beside;
    beside.namesFile.reset();
    beside.names.clear();
    beside.nameSource = TokenSource::none;
    const std::optional<QByteArray> stamp = namesStamp(handle);
    if (stamp && mapNames(beside, *stamp)) {
        beside.nameSource = TokenSource::copy;
        const quint64 rows = qFromLittleEndian<quint64>(beside.namesFile->data() + 8);
        return std::span(reinterpret_cast<const std::int64_t*>(beside.namesFile->data() + copyHeader),
                         std::size_t(rows));
    }
    // Reads the ids one statement gives (rising); false when it fails.
    const auto read = [&](const char* sql, const QString* list) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return false;
        }
        const QByteArray listText = list ? list->toUtf8() : QByteArray();
        if (list)
            sqlite3_bind_text(statement, 1, listText.constData(), int(listText.size()), SQLITE_STATIC);
        int status = SQLITE_OK;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW)
            beside.names.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        if (status != SQLITE_DONE)
            beside.names.clear();
        return status == SQLITE_DONE;
    };
    // The segments' greatest id: about their count, found without a scan.
    std::int64_t segments = 0;
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT max(id) FROM segments", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            segments = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    if (stamp && std::int64_t(m_rows.size()) * copyWorthShare >= segments) {
        if (!read("SELECT id FROM segments WHERE kind = 'name' ORDER BY id", nullptr))
            return std::nullopt;
        writeNames(beside, *stamp);
        beside.nameSource = TokenSource::wroteCopy;
        return std::span<const std::int64_t>(beside.names);
    }
    std::vector<std::int64_t> noted;
    noted.reserve(m_rows.size());
    for (const Row& row : m_rows)
        noted.push_back(row.rowid);
    const QString list = WordPage::jsonList(noted);
    if (!read("SELECT id FROM segments WHERE kind = 'name' AND id IN (SELECT value FROM json_each(?1)) ORDER BY id",
              &list))
        return std::nullopt;
    beside.nameSource = TokenSource::runs;
    return std::span<const std::int64_t>(beside.names);
}

void WordPhrases::clear()
{
    m_deferred = false;
    if (m_beside) {
        m_beside->source = TokenSource::none;
        m_beside->file.reset();
    }
    m_rows.clear();
    m_phraseCount = -1;
    m_overflow = false;
}

void WordPhrases::bind(sqlite3_stmt* statement, int index)
{
    sqlite3_bind_pointer(statement, index, this, pointerType, nullptr);
}

void WordPhrases::deferScores(std::int64_t rows, double averageLength)
{
    m_deferred = true;
    m_tableRows = rows;
    m_averageLength = averageLength;
    m_frequencies.clear();
    m_tokens.clear();
}

void WordPhrases::noteDeferred(std::int64_t rowid, std::uint64_t phrases, int phraseCount, const double* frequency,
                               int tokens)
{
    note(rowid, phrases, phraseCount, 0.0);
    m_frequencies.insert(m_frequencies.end(), frequency, frequency + phraseCount);
    m_tokens.push_back(tokens);
}

void WordPhrases::settleScores()
{
    if (!m_deferred)
        return;
    m_deferred = false;
    const int phraseCount = std::max(m_phraseCount, 0);
    std::vector<std::int64_t> hits(std::size_t(phraseCount), 0);
    for (const Row& row : m_rows)
        for (int p = 0; p < phraseCount; ++p)
            hits[std::size_t(p)] += (row.phrases >> p) & 1;
    std::vector<double> idf;
    for (int p = 0; p < phraseCount; ++p)
        idf.push_back(inverseFrequency(m_tableRows, hits[std::size_t(p)]));
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r].score = bm25Value(idf.data(), m_frequencies.data() + r * std::size_t(phraseCount), phraseCount,
                                    m_tokens[r], m_averageLength);
}

void WordPhrases::note(std::int64_t rowid, std::uint64_t phrases, int phraseCount, double score)
{
    m_phraseCount = phraseCount;
    m_overflow = m_overflow || phraseCount > maximumPhrases;
    m_rows.push_back({rowid, phrases, score});
}

std::vector<std::int64_t> WordPhrases::page(int limit, int offset) const
{
    return page(limit, offset, {}, false);
}

std::vector<std::int64_t> WordPhrases::page(int limit, int offset, std::span<const std::int64_t> only) const
{
    return page(limit, offset, only, true);
}

std::vector<std::int64_t> WordPhrases::page(int limit, int offset, std::span<const std::int64_t> only,
                                            bool restricted) const
{
    struct Key {
        double score;
        std::int64_t rowid;
        bool null;
    };
    std::vector<Key> keys;
    keys.reserve(m_rows.size());
    // The rows come in rowid order, as the listed ids do: one walk over both.
    const bool rising = std::is_sorted(m_rows.begin(), m_rows.end(),
                                       [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
    std::size_t at = 0;
    for (const Row& row : m_rows) {
        if (restricted) {
            if (rising) {
                while (at < only.size() && only[at] < row.rowid)
                    ++at;
                if (at == only.size() || only[at] != row.rowid)
                    continue;
            } else if (!std::binary_search(only.begin(), only.end(), row.rowid)) {
                continue;
            }
        }
        keys.push_back({row.score, row.rowid, std::isnan(row.score)});
    }
    // SQLite stores a NaN result as NULL, which sorts before every number;
    // equal keys keep the order the rows came in, which is rowid order.
    const auto before = [](const Key& a, const Key& b) {
        if (a.null != b.null)
            return a.null;
        if (!a.null && a.score != b.score)
            return a.score < b.score;
        return a.rowid < b.rowid;
    };
    const std::size_t first = std::size_t(std::max(offset, 0));
    const std::size_t end = limit < 0 ? keys.size() : std::min(keys.size(), first + std::size_t(limit));
    std::vector<std::int64_t> rowids;
    if (first >= end)
        return rowids;
    std::partial_sort(keys.begin(), keys.begin() + std::ptrdiff_t(end), keys.end(), before);
    rowids.reserve(end - first);
    for (std::size_t k = first; k < end; ++k)
        rowids.push_back(keys[k].rowid);
    return rowids;
}

bool WordPhrases::finish()
{
    // FTS5 hands the rows over in rowid order; anything else is sorted.
    const auto byRowid = [](const Row& a, const Row& b) { return a.rowid < b.rowid; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byRowid))
        std::sort(m_rows.begin(), m_rows.end(), byRowid);
    return !m_overflow;
}

std::optional<std::uint64_t> WordPhrases::phrasesOf(std::int64_t rowid) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), rowid,
                                     [](const Row& row, std::int64_t id) { return row.rowid < id; });
    if (it == m_rows.end() || it->rowid != rowid)
        return std::nullopt;
    return it->phrases;
}
