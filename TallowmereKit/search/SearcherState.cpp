// Searcher state: the file maps, the half-float matrix with its per-row
// bookkeeping, and how moves and deletions made by the application update
// them. Runs on the owning searcher's queue.
#include "search/Searcher.h"

#include "index/BlockScoring.h"
#include "index/Database.h"
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "index/VectorMatrixFile.h"
#include "index/VectorStorage.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <new>
#include <sqlite3.h>

namespace {

constexpr int vectorBytes = Vectors::dimension * 2;

Modality modalityOfColumn(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return Modality::none;
    const QLatin1StringView value(text, sqlite3_column_bytes(statement, column));
    return fromText<Modality>(QString(value)).value_or(Modality::none);
}

bool columnEquals(sqlite3_stmt* statement, int column, const char* expected)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text && std::strcmp(text, expected) == 0;
}

// Deep rows of long documents (later pages of a big PDF, late chunks of a
// document) stay out of the z-score statistics so that one long file does
// not shift them.
bool isDeepRow(sqlite3_stmt* statement)
{
    const IndexOptions defaults;
    const bool chunk = columnEquals(statement, 4, "chunk");
    const double locValue = sqlite3_column_type(statement, 5) == SQLITE_NULL ? 0 : sqlite3_column_double(statement, 5);
    const double loc = std::isfinite(locValue) ? std::trunc(locValue) : 0;
    const std::int64_t pages = sqlite3_column_type(statement, 7) == SQLITE_NULL ? 0 : sqlite3_column_int64(statement, 7);
    if (columnEquals(statement, 6, "pdf"))
        return !chunk && pages > defaults.bigPDFPages && loc > defaults.pdfStep;
    return chunk && loc > defaults.docStep;
}

// The index's vector stamp (see IndexSchema); none for an index without it.
std::optional<QString> vectorStamp(IndexStore& store)
{
    try {
        return store.meta(IndexSchema::vectorStampKey);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

Searcher::Searcher(std::shared_ptr<IndexStore> store, bool loadVectors)
    : m_store(std::move(store)), m_files(std::make_unique<FileTable>())
{
    if (loadVectors)
        reload();
    else
        loadFileMaps();
}

Searcher::Searcher(std::shared_ptr<IndexStore> store, ShortLived)
    : m_store(std::move(store)), m_files(std::make_unique<FileTable>()), m_writesVectorFile(true), m_filesBeside(true)
{
    loadFileMaps();
}

Searcher::Searcher(std::shared_ptr<IndexStore> store, ShortLived, std::future<FileTable::Stamped> filesAhead)
    : m_store(std::move(store)), m_files(std::make_unique<FileTable>()), m_writesVectorFile(true), m_filesBeside(true),
      m_filesAhead(std::move(filesAhead))
{
    loadFileMaps();
}

Searcher::Searcher(std::shared_ptr<IndexStore> store, WordsOnly)
    : m_store(std::move(store)), m_files(std::make_unique<FileTable>())
{
}

Searcher::~Searcher()
{
    // A read under way is let finish: it writes only into its own result.
    if (m_filesAside.valid())
        m_filesAside.wait();
}

bool Searcher::isCode() const
{
    return QFileInfo(m_store->file()).fileName() == IndexStore::codeFile;
}

void Searcher::loadFileMaps()
{
    // A read under way is older than this one: it is waited for and dropped.
    if (m_filesAside.valid()) {
        try {
            m_filesAside.get();
        } catch (const std::exception&) {
        }
    }
    m_filesAsideAgain = false;
    m_filesFromCopy = false;
    m_files = m_filesBeside ? readFileMapsBeside() : FileTable::read(m_store->db());
    m_vectorSource = m_store->meta(QStringLiteral("vector_source"));
}

std::unique_ptr<FileTable> Searcher::readFileMapsBeside()
{
    const auto filesStamp = [this]() -> std::optional<QString> {
        try {
            return m_store->meta(IndexSchema::filesStampKey);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::optional<QString> stamp = filesStamp();
    if (!stamp)
        return FileTable::read(m_store->db());
    const QString copy = FileTable::pathBeside(m_store->file());
    try {
        std::unique_ptr<FileTable> table;
        if (m_filesAhead.valid()) {
            // A copy written for another stamp is as stale as none.
            FileTable::Stamped ahead = m_filesAhead.get();
            if (ahead.table && ahead.stamp == *stamp)
                table = std::move(ahead.table);
        } else {
            table = FileTable::readBeside(copy, *stamp);
        }
        if (table) {
            m_filesFromCopy = true;
            return table;
        }
    } catch (const std::exception&) {
        // Not enough memory for the copy: the read from the index says so.
    }
    // The stamp is read before the rows: rows read (in parts, each on its
    // own connection) after a change are labelled with a stamp the index has
    // already left behind, so a copy that mixes two moments is never taken.
    // Such a copy is not even written: the rows are the stamp's only when no
    // change came between the two reads of it (it only moves on).
    auto table = FileTable::read(m_store->db());
    if (stamp == filesStamp()) {
        try {
            table->writeBeside(copy, *stamp);
        } catch (const std::exception&) {
            // A folder this user may not write: the next search reads the index again.
        }
    }
    return table;
}

void Searcher::reloadFileMetadata()
{
    loadFileMaps();
}

void Searcher::reloadFileMetadataAside()
{
    if (m_filesAside.valid()) {
        // The read under way may have started before the change this call
        // reports: another follows it.
        m_filesAsideAgain = true;
        return;
    }
    startFilesAside();
}

void Searcher::startFilesAside()
{
    m_filesAsideAgain = false;
    m_filesAside = std::async(std::launch::async, [file = m_store->file()] {
        const auto db = Database::open(file, Database::Access::readOnly);
        FileMapsRead read;
        read.files = FileTable::read(*db);
        db->query(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {SQLValue(QStringLiteral("vector_source"))},
                  [&](Statement& row) { read.vectorSource = row.text(0); });
        return read;
    });
}

void Searcher::adoptFilesAside(bool wait)
{
    if (!m_filesAside.valid())
        return;
    if (!wait && m_filesAside.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const bool again = m_filesAsideAgain;
    try {
        FileMapsRead read = m_filesAside.get();
        m_files = std::move(read.files);
        m_vectorSource = std::move(read.vectorSource);
    } catch (const std::exception&) {
        // A failed read leaves the maps as they were; the next reload tries again.
    }
    if (again) {
        if (wait)
            loadFileMaps();
        else
            startFilesAside();
    }
}

void Searcher::releaseVectors()
{
    m_matrix.reset();
    m_rowFile = {};
    m_rowSegment = {};
    m_rowModality = {};
    m_rowSetsScale = {};
    m_scores = {};
    m_rowSlot = {};
    m_fileSlots = {};
    m_slotBest = {};
    m_slotZ = {};
    m_slotPasses = {};
    m_slotCandidate = {};
    m_vectorsLoaded = false;
    m_vectorsMapped = false;
    // The next search with a vector tries the load again.
    m_meaningOff.reset();
}

void Searcher::reload()
{
    releaseVectors();
    loadFileMaps();
    loadVectors();
}

void Searcher::reloadVectors()
{
    releaseVectors();
    loadVectors();
}

void Searcher::loadVectors()
{
    // Not enough memory for the matrix is not "loaded": the searcher would
    // otherwise score every row as 0 and present word results as if meaning
    // had been searched. It says so instead and stays without vectors. The
    // rows are counted only then, for the message: a load reads them once.
    const auto tooLarge = [this] {
        std::int64_t n = 0;
        m_store->db().query(QStringLiteral("SELECT COUNT(*) FROM segments WHERE vec IS NOT NULL"), {},
                            [&](Statement& row) { n = row.int64(0); });
        releaseVectors();
        m_meaningOff = QStringLiteral("meaning search is off: not enough memory for %1 vectors (%2 MB)")
                           .arg(n)
                           .arg(std::max<std::int64_t>(VectorStorage::bytesFor(n), 0) / 1'000'000);
    };
    // The matrix file, when it holds the index's current rows.
    const std::optional<QString> stamp = vectorStamp(*m_store);
    if (stamp && loadMappedVectors(*stamp))
        return;
    // Made with the first row: an index without vectors needs none.
    std::unique_ptr<VectorStorage> storage;
    bool fits = true;

    try {
        m_store->db().query(
            QStringLiteral("SELECT s.id, s.file, s.modality, s.vec, s.kind, s.loc, f.kind, "
                           "CAST(json_extract(f.info, '$.pages') AS INTEGER)\n"
                           "FROM segments s JOIN files f ON f.id = s.file WHERE s.vec IS NOT NULL ORDER BY s.id"),
            {}, [&](Statement& row) {
                sqlite3_stmt* statement = row.handle();
                if (!fits)
                    return;
                const void* blob = sqlite3_column_blob(statement, 3);
                if (!blob || sqlite3_column_bytes(statement, 3) != vectorBytes)
                    return;
                const std::int64_t r = storage ? storage->rows : 0;
                if (!storage)
                    storage = VectorStorage::growing();
                if (!storage || (m_vectorMemoryLimit && VectorStorage::bytesFor(r + 1) > *m_vectorMemoryLimit)
                    || storage->appendRow() != r) {
                    fits = false;
                    return;
                }
                std::uint16_t* target = storage->halves + r * Vectors::dimension;
                std::memcpy(target, blob, vectorBytes);
                storage->binary[r] = Vectors::binary256(target, Vectors::matryoshkaDimension);
                try {
                    m_rowSegment.push_back(sqlite3_column_int64(statement, 0));
                    m_rowFile.push_back(sqlite3_column_int64(statement, 1));
                    m_rowModality.push_back(modalityOfColumn(statement, 2));
                    m_rowSetsScale.push_back(isDeepRow(statement) ? 0 : 1);
                } catch (const std::bad_alloc&) {
                    fits = false;
                }
            });
    } catch (...) {
        releaseVectors();
        throw;
    }
    if (!fits) {
        tooLarge();
        return;
    }
    if (storage && !slotRows()) {
        tooLarge();
        return;
    }
    m_matrix = std::move(storage);
    m_vectorsLoaded = true;
    // The rows read are the stamp's only when no change came between the two
    // reads of it (it only ever moves on).
    if (m_writesVectorFile && stamp && stamp == vectorStamp(*m_store)) {
        try {
            VectorMatrixFile::Rows rows;
            rows.segments = m_rowSegment;
            rows.files = m_rowFile;
            rows.modalities = m_rowModality;
            rows.setsScale = m_rowSetsScale;
            rows.halves = m_matrix ? m_matrix->halves : nullptr;
            rows.binary = m_matrix ? m_matrix->binary : nullptr;
            VectorMatrixFile::write(VectorMatrixFile::pathFor(m_store->file()), *stamp, rows);
        } catch (const std::exception&) {
            // A folder this user may not write: the next search reads the index again.
        }
    }
}

bool Searcher::slotRows()
{
    try {
        m_fileSlots = FileSlots::fromRows(m_rowFile, m_rowSlot);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The per-row arrays and file slots of a mapped matrix file.
struct Searcher::MappedVectors::Rows {
    QString stamp;
    std::int64_t count = 0;
    std::unique_ptr<VectorStorage> matrix;
    // Views of the mapped file's arrays, but for the modalities (read into
    // the searcher's own type).
    RowColumn<std::int64_t> rowSegment;
    RowColumn<std::int64_t> rowFile;
    std::vector<Modality> rowModality;
    RowColumn<std::uint8_t> rowSetsScale;
    std::vector<std::uint32_t> rowSlot;
    FileSlots fileSlots;
    // The first search's per-row and per-slot buffers, sized (and so their
    // memory faulted in) on the thread that maps the file rather than by the
    // search itself.
    std::vector<float> scores;
    std::vector<std::uint32_t> slotBest;
    std::vector<double> slotZ;
    std::vector<std::uint8_t> slotCandidate;
};

Searcher::MappedVectors::MappedVectors() = default;
Searcher::MappedVectors::~MappedVectors() = default;
Searcher::MappedVectors::MappedVectors(MappedVectors&&) noexcept = default;
Searcher::MappedVectors& Searcher::MappedVectors::operator=(MappedVectors&&) noexcept = default;

Searcher::MappedVectors Searcher::mapVectors(const QString& indexFile, const std::optional<QString>& stamp)
{
    if (!stamp)
        return {};
    try {
        return mapRows(VectorMatrixFile::open(VectorMatrixFile::pathFor(indexFile), *stamp));
    } catch (const std::exception&) {
        return {};  // not enough memory: the load from the index says why
    }
}

Searcher::MappedVectors Searcher::mapVectorsAhead(const QString& indexFile)
{
    try {
        return mapRows(VectorMatrixFile::openAnyStamp(VectorMatrixFile::pathFor(indexFile)));
    } catch (const std::exception&) {
        return {};
    }
}

Searcher::MappedVectors Searcher::mapRows(std::unique_ptr<VectorMatrixFile> file)
{
    MappedVectors mapped;
    try {
        if (!file)
            return mapped;
        // The scan of these rows will be split: its threads start now,
        // while the query is still being made.
        BlockScoring::prepareThreads(std::size_t(file->rows()));
        auto rows = std::make_unique<MappedVectors::Rows>();
        rows->stamp = file->stamp();
        rows->count = file->rows();
        if (rows->count > 0) {
            // The views stay valid when the file moves into the matrix: the
            // mapping does not.
            rows->rowSegment = RowColumn<std::int64_t>::viewing(file->segments());
            rows->rowFile = RowColumn<std::int64_t>::viewing(file->files());
            rows->rowSetsScale = RowColumn<std::uint8_t>::viewing(file->setsScale());
            rows->rowModality.reserve(std::size_t(rows->count));
            for (const std::uint8_t modality : file->modalities())
                rows->rowModality.push_back(Modality(modality));
            rows->matrix = VectorStorage::mapped(std::move(file));
            if (!rows->matrix)
                return mapped;
            rows->fileSlots = FileSlots::fromRows(rows->rowFile, rows->rowSlot);
            rows->scores.resize(std::size_t(rows->count));
            rows->slotBest.resize(rows->fileSlots.size());
            rows->slotZ.resize(rows->fileSlots.size());
            rows->slotCandidate.resize(rows->fileSlots.size());
        }
        mapped.m_rows = std::move(rows);
    } catch (const std::exception&) {
        // Not enough memory: the load from the index says why.
    }
    return mapped;
}

void Searcher::reloadVectors(MappedVectors mapped)
{
    releaseVectors();
    const std::optional<QString> stamp = vectorStamp(*m_store);
    auto* rows = mapped.m_rows.get();
    if (!rows || !stamp || rows->stamp != *stamp
        || (m_vectorMemoryLimit && rows->count > 0 && VectorStorage::bytesFor(rows->count) > *m_vectorMemoryLimit)) {
        loadVectors();
        return;
    }
    adoptMappedRows(*rows);
}

void Searcher::adoptMappedRows(MappedVectors::Rows& rows)
{
    m_matrix = std::move(rows.matrix);
    m_rowSegment = std::move(rows.rowSegment);
    m_rowFile = std::move(rows.rowFile);
    m_rowModality = std::move(rows.rowModality);
    m_rowSetsScale = std::move(rows.rowSetsScale);
    m_rowSlot = std::move(rows.rowSlot);
    m_fileSlots = std::move(rows.fileSlots);
    m_scores = std::move(rows.scores);
    m_slotBest = std::move(rows.slotBest);
    m_slotZ = std::move(rows.slotZ);
    m_slotCandidate = std::move(rows.slotCandidate);
    m_vectorsLoaded = true;
    m_vectorsMapped = true;
}

bool Searcher::loadMappedVectors(const QString& stamp)
{
    MappedVectors mapped = mapVectors(m_store->file(), stamp);
    auto* rows = mapped.m_rows.get();
    if (!rows)
        return false;
    if (m_vectorMemoryLimit && rows->count > 0 && VectorStorage::bytesFor(rows->count) > *m_vectorMemoryLimit)
        return false;  // the load from the index says why meaning search is off
    adoptMappedRows(*rows);
    return true;
}

void Searcher::move(const QString& from, const QString& to)
{
    adoptFilesAside(true);
    const auto moved = m_store->moveItems(from, to);
    std::unordered_map<std::int64_t, QString> returned;
    for (const auto& [id, path] : moved)
        returned[id] = path;
    FileTable& files = *m_files;
    files.forEach([&](std::uint32_t slot) {
        if (const auto it = returned.find(files.id(slot)); it != returned.end())
            files.setPath(slot, it->second);
        else if (const auto remapped = IndexStore::remappedPath(files.path(slot), from, to))
            files.setPath(slot, *remapped);
    });

    QString target = to;
    if (target.size() >= 2 && target.endsWith(u'/'))
        target.chop(1);
    const QString below = target + u'/';
    std::vector<std::int64_t> alreadyThere;
    files.forEach([&](std::uint32_t slot) {
        const QString& path = files.path(slot);
        if (!returned.contains(files.id(slot)) && (path == target || path.startsWith(below)))
            alreadyThere.push_back(files.id(slot));
    });
    for (const std::int64_t id : alreadyThere) {
        bool exists = false;
        m_store->db().query(QStringLiteral("SELECT 1 FROM files WHERE id = ?"), {SQLValue(id)},
                            [&](Statement&) { exists = true; });
        if (!exists)
            files.remove(id);
    }
}

void Searcher::deletePath(const QString& path)
{
    QString target = path;
    if (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    adoptFilesAside(true);
    m_store->deletePath(target);
    const QString below = target + u'/';
    std::vector<std::int64_t> removed;
    FileTable& files = *m_files;
    files.forEach([&](std::uint32_t slot) {
        const QString& filePath = files.path(slot);
        if (filePath == target || filePath.startsWith(below))
            removed.push_back(files.id(slot));
    });
    for (const std::int64_t id : removed)
        files.remove(id);
}
