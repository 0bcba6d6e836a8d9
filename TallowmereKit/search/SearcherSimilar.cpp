// Similar files and vector lookups: which indexed files are closest in meaning
// to a segment, a file or a vector, and which vector a segment or file has.
// Runs on the searcher's queue; loads the vectors on first use.
#include "search/Searcher.h"

#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "index/VectorStorage.h"
#include "index/BlockScoring.h"

#include <cstring>

namespace {

// Turns a stored vector of 16-bit floats into 32-bit floats. A blob that is missing or not exactly
// two bytes per dimension gives no vector, so a value of the wrong length never reaches the copy
// below.
std::optional<std::vector<float>> widened(const std::optional<QByteArray>& blob)
{
    if (!blob || blob->size() != Vectors::dimension * 2)
        return std::nullopt;
    std::vector<float> values(Vectors::dimension);
    // The blob's bytes may not be aligned for 16-bit reads.
    std::vector<std::uint16_t> halves(Vectors::dimension);
    std::memcpy(halves.data(), blob->constData(), std::size_t(blob->size()));
    BlockScoring::widen(BlockScoring::bestPath(), halves.data(), halves.size(), values.data());
    return values;
}

} // namespace

// Gives the vector of one segment of the file that has one, or nothing when the path is unknown or
// none of its segments has a vector.
std::optional<std::vector<float>> Searcher::vectorForPath(const QString& path)
{
    std::optional<QByteArray> blob;
    m_store->db().query(QStringLiteral("SELECT s.vec FROM segments s JOIN files f ON f.id = s.file\n"
                                       "WHERE f.path = ? AND s.vec IS NOT NULL LIMIT 1"),
                        {SQLValue(path)}, [&](Statement& row) { blob = row.blob(0); });
    return widened(blob);
}

std::optional<std::vector<float>> Searcher::vectorForSegment(std::int64_t id)
{
    // Ids below 1 mean no segment, so they return without a query.
    if (id <= 0)
        return std::nullopt;
    std::optional<QByteArray> blob;
    m_store->db().query(QStringLiteral("SELECT vec FROM segments WHERE id = ? AND vec IS NOT NULL LIMIT 1"),
                        {SQLValue(id)}, [&](Statement& row) { blob = row.blob(0); });
    return widened(blob);
}

// Settles on a query vector first, trying in turn the given vector, the loaded matrix, the
// segment's stored vector, the first vector of the segment's file, and the path. It then runs a
// search with empty text and removes the source itself from the hits.
std::vector<SearchHit> Searcher::findSimilar(std::int64_t segment, const std::optional<QString>& path,
                                             const std::optional<std::vector<float>>& vector,
                                             const std::optional<QSet<FileKind>>& kinds,
                                             const std::optional<QueryFilters>& filters, int limit, double zGate)
{
    if (!m_vectorsLoaded && !m_meaningOff)
        reload();

    Database& db = m_store->db();
    std::optional<std::vector<float>> query = vector;
    if (!query && segment >= 1 && m_matrix) {
        // Row n of the matrix belongs to the segment in m_rowSegment[n], and its values start at n
        // times the dimension.
        for (std::size_t row = 0; row < m_rowSegment.size(); ++row) {
            if (m_rowSegment[row] != segment)
                continue;
            std::vector<float> values(Vectors::dimension);
            BlockScoring::widen(BlockScoring::bestPath(), m_matrix->halves + row * Vectors::dimension,
                                values.size(), values.data());
            query = std::move(values);
            break;
        }
    }
    // Covers a segment that has no row in the loaded matrix, or a matrix that is not loaded.
    if (!query && segment >= 1) {
        std::optional<QByteArray> blob;
        db.query(QStringLiteral("SELECT vec FROM segments WHERE id = ?"), {SQLValue(segment)},
                 [&](Statement& row) { blob = row.blob(0); });
        query = widened(blob);
    }
    // Looked up even when a vector is already known, because the file is also needed below to
    // leave it out of the results.
    std::optional<std::int64_t> segmentFile;
    if (segment >= 1)
        db.query(QStringLiteral("SELECT file FROM segments WHERE id = ?"), {SQLValue(segment)},
                 [&](Statement& row) { segmentFile = row.int64(0); });
    if (!query && segmentFile) {
        std::optional<QByteArray> blob;
        db.query(QStringLiteral("SELECT vec FROM segments WHERE file = ? AND vec IS NOT NULL ORDER BY id LIMIT 1"),
                 {SQLValue(*segmentFile)}, [&](Statement& row) { blob = row.blob(0); });
        query = widened(blob);
    }
    if (!query && path)
        query = vectorForPath(*path);
    if (!query)
        return {};

    // A given path wins; otherwise the segment's file supplies it.
    std::optional<QString> leaveOut = path;
    if (segment >= 1 && !path && segmentFile) {
        adoptFilesAside(false);
        const std::optional<QString> found = m_files->pathOf(*segmentFile);
        leaveOut = found ? std::optional<QString>(*found) : std::nullopt;
    }

    // One more hit than asked for, since the source file may take up a place before it is removed.
    std::vector<SearchHit> hits = search(QString(), query, kinds, filters, limit + 1, zGate);
    std::erase_if(hits, [&](const SearchHit& hit) {
        // Segment 0 means none was given, so it must not remove hits by id.
        return (segment != 0 && hit.segmentID == segment) || (leaveOut && hit.path == *leaveOut);
    });
    return hits;
}
