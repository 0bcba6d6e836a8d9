// The query side of one index file (the main "index.sqlite" or the code
// "code.sqlite"): one ranked list from full-text matching and vector
// similarity at once, similar files, recent files, home prompts and the
// maintenance queries of the file-care screens.
//
// The engine opens several searchers per index: one holding every vector of
// the index as one half-float matrix (meaning searches, similar files), others
// without vectors (word-only and exact searches, recent files, maintenance).
// A searcher holds no lock of its own and is confined to one serial queue at a
// time; only the vector storage's lock is taken, around each scoring pass.
//
// The work is split by responsibility over several files:
//   SearcherState.cpp        file maps, vector load and release, moves and deletions
//   SearcherWords.cpp        query terms, kind hints and the full-text word phase
//   SearcherFusion.cpp       vector scoring and the fused ranking of `search`
//   SearcherAssembly.cpp     hits from ranked files, code places, segment texts
//   SearcherSimilar.cpp      similar files and vector lookups
//   SearcherRecent.cpp       recent files and home prompts
//   SearcherMaintenance.cpp  duplicate candidates and old screenshots
#pragma once

#include "index/Model.h"
#include "index/SQLValue.h"
#include "search/FileNameMatch.h"
#include "search/FileSlots.h"
#include "search/FileTable.h"
#include "search/HomeDiscoveryPrompt.h"
#include "cleanup/DuplicateItem.h"
#include "cleanup/StaleScreenshotItem.h"
#include "search/MeaningGate.h"
#include "search/QueryFilters.h"
#include "search/RankFusion.h"
#include "search/RowColumn.h"
#include "search/SearchHit.h"
#include "search/WordPage.h"
#include "search/WordPhrases.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace DuplicateScanner {
struct StoredPicture;
}

class IndexStore;
class VectorMatrixFile;
class VectorStorage;
struct RecentFileRecord;

class Searcher {
    struct WordEvidence;

public:
    // Default weight of word evidence in the fusion, main and code index.
    static constexpr double wordWeight = 2.0;
    static constexpr double codeWordWeight = 1.0;
    // Least share of a picture's palette that counts for a colour filter.
    static constexpr float colorMinRatio = 0.12f;

    // Loads the file maps, and every vector when `loadVectors`; load errors
    // (Database::Failure) are thrown.
    Searcher(std::shared_ptr<IndexStore> store, bool loadVectors);
    // A short-lived searcher (`furrow search`): the file maps and the vectors
    // come from the copies beside the index (FileTable::pathBeside,
    // VectorMatrixFile) while they are the index's current ones, and a load
    // that had to read the index leaves them for the next searcher. No
    // vectors are loaded until asked (reloadVectors).
    struct ShortLived {};
    Searcher(std::shared_ptr<IndexStore> store, ShortLived);
    // The same with the copy of the file maps read ahead on another thread
    // (FileTable::readBesideAnyStamp, started before the index was opened):
    // taken while it was written for the index's current stamp, else the
    // maps are read as above.
    Searcher(std::shared_ptr<IndexStore> store, ShortLived, std::future<FileTable::Stamped> filesAhead);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // --- state (SearcherState.cpp)
    void reload();
    // Loads the vectors again and keeps the file maps as they are: for a
    // searcher that has just loaded them.
    void reloadVectors();
    void reloadFileMetadata();
    // The rows of the matrix file beside `indexFile`, mapped and given their
    // file slots on any thread while the file maps are read elsewhere; for
    // `reloadVectors` to take when they are still the index's current rows.
    class MappedVectors {
    public:
        MappedVectors();
        ~MappedVectors();
        MappedVectors(MappedVectors&&) noexcept;
        MappedVectors& operator=(MappedVectors&&) noexcept;

    private:
        friend class Searcher;
        struct Rows;
        std::unique_ptr<Rows> m_rows;
    };
    // Absent rows when there is no current matrix file for `stamp` (the
    // index's vector stamp, IndexSchema::vectorStampKey). Never throws.
    static MappedVectors mapVectors(const QString& indexFile, const std::optional<QString>& stamp);
    // The rows of the matrix file whatever stamp it holds, for a caller that
    // maps them before it has read the index's stamp: `reloadVectors` takes
    // them only while that stamp is the index's.
    static MappedVectors mapVectorsAhead(const QString& indexFile);
    // reloadVectors, with the rows mapped ahead when they are current.
    void reloadVectors(MappedVectors mapped);
    // Reads the file maps again on a thread and a connection of their own
    // and swaps them in at the first search after the read: the searches in
    // between go on with the maps they have instead of waiting for the read.
    // Moves, deletions and a plain reload first take in a read under way.
    void reloadFileMetadataAside();
    void releaseVectors();
    // Applies a move or rename made by the application to the index and the maps.
    void move(const QString& from, const QString& to);
    // Removes a file or folder from the index and the maps.
    void deletePath(const QString& path);

    std::int64_t vectorCount() const { return std::int64_t(m_rowFile.size()); }
    bool isCode() const;
    const std::optional<QString>& vectorSource() const { return m_vectorSource; }
    // True once a vector load finished with every vector in memory (also for
    // an index without vectors). Never true when the matrix could not be had.
    bool vectorsLoaded() const { return m_vectorsLoaded; }
    // Meaning search is off: the index has vectors but the matrix could not be
    // reserved. Searches then run on words alone, without retrying the load,
    // until the vectors are released or reloaded.
    bool meaningSearchOff() const { return m_meaningOff.has_value(); }
    // Why meaning search is off, for the caller to show.
    const std::optional<QString>& meaningSearchOffReason() const { return m_meaningOff; }
    IndexStore& store() const { return *m_store; }

    // Caps the bytes the vector matrix may take (absent: no cap beyond what
    // the system grants). An index whose matrix would exceed it loads without
    // vectors and turns meaning search off.
    void setVectorMemoryLimit(std::optional<std::int64_t> bytes) { m_vectorMemoryLimit = bytes; }
    // Vector loads map the matrix file beside the index (VectorMatrixFile)
    // when it holds the index's current vectors. With `write`, a load that
    // had to read the vectors from the index leaves that file for the next
    // searcher: for short-lived searchers (`furrow search`), not for one that
    // reloads after every change.
    void setWritesVectorFile(bool write) { m_writesVectorFile = write; }
    // True when the last load mapped the matrix file.
    bool vectorsMapped() const { return m_vectorsMapped; }
    // True when the last load of the file maps took the copy beside the index.
    bool fileMapsFromCopy() const { return m_filesFromCopy; }
    const FileTable& fileMaps() const { return *m_files; }

    // The gate meaning-only evidence must clear in a search with words: the
    // one measured for the embedder that made the index's vectors, absent
    // when that embedder was never measured (the caller's z gate alone then).
    std::optional<MeaningGate> meaningGate() const
    {
        return m_meaningGateOverride ? *m_meaningGateOverride : MeaningGate::forVectorSource(m_vectorSource);
    }
    // Replaces the measured gate (absent: none at all), for the calibration
    // and for tests.
    void setMeaningGate(std::optional<MeaningGate> gate) { m_meaningGateOverride = gate; }

    // Measures word coverage with one full-text pass per pattern instead of
    // the phrases the ranking notes (the two give the same figures; for
    // tests comparing them).
    void setPhraseNoting(bool on) { m_phraseNoting = on; }

    // --- the word phase made ahead (SearcherWords.cpp)
    // The word evidence of a search, gathered ahead of it, on a connection of
    // its own, while the searcher that runs the search reads its maps and the
    // query is embedded.
    class PreparedWords {
    public:
        PreparedWords();
        ~PreparedWords();
        PreparedWords(PreparedWords&&) noexcept;
        PreparedWords& operator=(PreparedWords&&) noexcept;

    private:
        friend class Searcher;
        QString m_text;
        bool m_prefixLast = false;
        bool m_exact = false;
        std::unique_ptr<WordEvidence> m_evidence;
    };
    // The word phase of a search of `text` without kinds or filters, on
    // `store` (needing no file maps there). Never throws.
    static PreparedWords prepareWords(std::shared_ptr<IndexStore> store, const QString& text, bool prefixLast,
                                      bool exact);
    // The next search of the same text without kinds or filters takes these
    // words instead of gathering its own; any other search drops them.
    void adoptWords(PreparedWords words);
    // The same with words still being gathered: the search waits for them
    // only once its vector pass is done.
    void adoptWords(std::future<PreparedWords> words);

    // --- the hybrid search (SearcherFusion.cpp)
    std::vector<SearchHit> search(const QString& text, const std::optional<std::vector<float>>& queryVector,
                                  const std::optional<QSet<FileKind>>& kinds,
                                  const std::optional<QueryFilters>& filters, int limit, double zGate,
                                  std::optional<double> wordWeight = std::nullopt, bool prefixLast = false,
                                  bool exact = false);
    // The best vector evidence of every file that holds none of the words of
    // `text` (no full-text match, no name match), with the modality of its
    // best row: the unrelated pairs the meaning gate is measured on.
    struct MeaningSample {
        std::int64_t file = 0;
        double z = 0;
        double cosine = 0;
        Modality modality = Modality::none;
    };
    std::vector<MeaningSample> meaningOnlyEvidence(const QString& text, const std::vector<float>& queryVector);
    // The same for every file, whatever words it holds: the pairs of a
    // description and the document it describes.
    std::vector<MeaningSample> meaningEvidence(const std::vector<float>& queryVector);
    // Dot product of the query with every loaded row, in row order.
    std::vector<float> score(const std::vector<float>& query);
    static std::map<Modality, double> modalityMeans(std::span<const float> scores,
                                                    std::span<const Modality> modalities,
                                                    RankFusion::ScaleFlags setsScale = {})
    {
        return RankFusion::modalityMeans(scores, modalities, setsScale);
    }
    static std::vector<double> meaning(std::span<const float> scores, std::span<const Modality> modalities,
                                       RankFusion::ScaleFlags setsScale = {})
    {
        return RankFusion::meaning(scores, modalities, setsScale);
    }

    // --- query terms (SearcherWords.cpp)
    static QStringList terms(const QString& text);
    static QStringList patterns(const QStringList& terms, bool prefixLast);
    static std::optional<QString> ftsQuery(const QString& text, bool prefixLast);
    static bool isLookupTerm(const QString& term);
    static bool isLookup(const QStringList& terms);
    static bool isLookupQuery(const QString& text, const QStringList& terms);
    static QSet<FileKind> kindHints(const QString& text);
    static const QSet<QString>& stopwords();
    static const QHash<QString, FileKind>& kindWords();
    // Whether the pattern matches anything in the full-text table; any
    // failure counts as no.
    bool isIndexed(const QString& pattern);

    // --- file names (FileNameMatch.cpp)
    static QStringList filenameTokens(const QString& name) { return FileNameMatch::filenameTokens(name); }
    static std::optional<int> optimalStringAlignmentDistance(const QStringList& a, const QStringList& b,
                                                             int maxDistance)
    {
        return FileNameMatch::optimalStringAlignmentDistance(a, b, maxDistance);
    }
    static std::optional<double> fuzzyFilenameBoost(const QString& path, const QStringList& terms)
    {
        return FileNameMatch::fuzzyFilenameBoost(path, terms);
    }

    // --- result assembly (SearcherAssembly.cpp)
    struct CodePlace {
        std::int64_t segment = 0;
        std::optional<double> focus;
        bool operator==(const CodePlace&) const = default;
    };
    CodePlace codePlace(std::int64_t file, std::int64_t segment, const std::optional<QStringList>& identifier,
                        const QString& query, const QStringList& terms, bool wordsHere);
    std::optional<QString> text(std::int64_t ofSegment);
    static int strongCount(const std::vector<SearchHit>& hits, double ratio);

    // --- similar files (SearcherSimilar.cpp)
    std::vector<SearchHit> findSimilar(std::int64_t segment, const std::optional<QString>& path,
                                       const std::optional<std::vector<float>>& vector,
                                       const std::optional<QSet<FileKind>>& kinds,
                                       const std::optional<QueryFilters>& filters, int limit, double zGate);
    std::optional<std::vector<float>> vectorForPath(const QString& path);
    std::optional<std::vector<float>> vectorForSegment(std::int64_t id);

    // --- recent files and prompts (SearcherRecent.cpp)
    struct RecentFilesQuery {
        QString sql;
        std::vector<SQLValue> values;
    };
    std::vector<SearchHit> recentFiles(const std::optional<QSet<FileKind>>& kinds,
                                       const std::optional<QString>& pathPrefix, std::optional<double> since,
                                       std::optional<std::int64_t> minSize, std::optional<std::int64_t> maxSize,
                                       int limit, int offset);
    static RecentFilesQuery recentFilesQuery(const std::optional<QSet<FileKind>>& kinds,
                                             const std::optional<QString>& pathPrefix,
                                             std::optional<double> since, std::optional<std::int64_t> minSize,
                                             std::optional<std::int64_t> maxSize, int limit, int offset);
    std::vector<HomeDiscoveryPrompt> homeDiscoveryPrompts(bool includeCode, int limit);
    // The kinds a query of kind words alone asks for ("photos", "videos from
    // last week" once the date is taken out): the kinds its words name and
    // the parsed kind filter; none when any other word is left.
    static std::optional<QSet<FileKind>> kindOnlyQuery(const QString& text, const std::optional<QueryFilters>& filters);
    // The moment "this week" is measured from; tests fix it.
    void setNowForPrompts(std::optional<double> seconds) { m_now = seconds; }

    // --- maintenance (SearcherMaintenance.cpp)
    std::vector<DuplicateItem> duplicateItems();
    // What the index keeps of these pictures for the look-alike scan: the
    // feature print made from the file as it is now (none when it changed
    // since, was indexed before prints were kept, or by another model) and
    // the text recognised in it (none when it was not read for text).
    std::map<std::int64_t, DuplicateScanner::StoredPicture> storedPictures(const std::vector<DuplicateItem>& items);
    std::vector<StaleScreenshotItem> staleScreenshotItems(double cutoffTimestamp);

private:
    // One full-text hit: at most one per file, in the order found.
    struct WordHit {
        std::int64_t file = 0;
        std::int64_t segment = 0;
        // Read by readExcerpts for the hits that reach the results.
        std::optional<QString> snippet;
        // The full-text expression that found the hit, in `matches`.
        int match = 0;
    };
    struct WordEvidence {
        QStringList terms;
        std::optional<QStringList> identifier;
        std::vector<WordHit> hits;
        QStringList matches;
        std::unordered_map<std::int64_t, double> coverage;
        // Per file, the positions of the patterns its indexed text matched
        // (the term's index, or 0 for a code identifier).
        std::unordered_map<std::int64_t, QSet<qsizetype>> matched;
        // Pictures whose own labels (visual tags) hold one of the terms.
        std::unordered_set<std::int64_t> labelled;
        // The ranking of the patterns noted the phrases of every matching
        // row in the searcher's `m_phrases`.
        bool phrasesNoted = false;
        // Words gathered ahead: the store they were read from. Their excerpts
        // are read there too, on a connection that has the full-text table
        // set up and its pages mapped, from the same moment of the index.
        std::shared_ptr<IndexStore> store;
        // The excerpts of the leading hits, being read there meanwhile (the
        // connection is the main thread's only once they are taken).
        std::future<std::vector<WordHit>> excerptsAhead;
    };
    struct VectorEvidence {
        double z = 0;
        double cosine = 0;
        std::size_t row = 0;
    };
    struct RankedFile {
        std::int64_t file = 0;
        double score = 0;
        // A weaker match below the meaning gate, shown as a guess.
        bool guess = false;
    };
    // The most weaker matches one search adds.
    static constexpr int maxGuesses = 10;
    // The share of the fused score beside the cosine in the order of a page
    // nothing answers; chosen with maxGuesses on the tuning half of the
    // everyday library (tests/search/data/everyday-library.json): of 0, 0.02,
    // 0.05, 0.1, 0.3 and 1 (0.1, 0.3, 0.5 and 1 again once guesses took the
    // nearest files whatever their cosine), the best mean of descriptions
    // and misspellings.
    static constexpr double unansweredFusedShare = 0.3;
    // How many of the first files by full-text rank join a page nothing
    // answers, whatever share of the words they hold; chosen on the tuning
    // halves of both described sets (1 and 3 gave the same figures, 10 a
    // lower one for descriptions).
    static constexpr int partialWordLeaders = 3;
    class FileFilter;
    class CandidateSet;
    // The vector evidence of one search: the best row of every file and its
    // z-score, kept in the searcher's per-file slot arrays (files numbered
    // when the vectors load) instead of a map filled row by row.
    class VectorTable {
    public:
        explicit VectorTable(const Searcher& searcher) : m_searcher(searcher) {}
        std::optional<VectorEvidence> find(std::int64_t file) const
        {
            if (m_size == 0)
                return std::nullopt;
            const std::uint32_t slot = m_searcher.m_fileSlots.find(file);
            if (slot == FileSlots::none)
                return std::nullopt;
            return atSlot(slot);
        }
        std::optional<VectorEvidence> atSlot(std::uint32_t slot) const
        {
            if (m_size == 0)
                return std::nullopt;
            const std::uint32_t best = m_searcher.m_slotBest[slot];
            if (best == noRow)
                return std::nullopt;
            return VectorEvidence{m_searcher.m_slotZ[slot], double(m_searcher.m_scores[best]), best};
        }
        // Slots with evidence, their files and their evidence, in slot order.
        template <typename Visit>
        void forEach(Visit visit) const
        {
            if (m_size == 0)
                return;
            for (std::uint32_t slot = 0; slot < m_searcher.m_slotBest.size(); ++slot)
                if (const std::uint32_t best = m_searcher.m_slotBest[slot]; best != noRow)
                    visit(slot, m_searcher.m_fileSlots.files()[slot],
                          VectorEvidence{m_searcher.m_slotZ[slot], double(m_searcher.m_scores[best]), best});
        }
        std::size_t size() const { return m_size; }
        void setSize(std::size_t size) { m_size = size; }

    private:
        const Searcher& m_searcher;
        std::size_t m_size = 0;
    };
    static constexpr std::uint32_t noRow = 0xFFFFFFFFu;
    static_assert(noRow == FileSlots::none, "a file without a slot reads as a missing row");

    void scoreInto(const std::vector<float>& query, std::vector<float>& scores);
    // Scores every row into m_scores and keeps the best row of every file
    // (by z-score, the first of the file among equals) and its z-score in
    // m_slotBest and m_slotZ; with `everyFilePasses` false, only files whose
    // m_slotPasses is set. Returns the number of files with a best row.
    std::size_t scoreBestRows(const std::vector<float>& query, bool everyFilePasses);
    // The best row of each file that `kept` accepts, by file.
    std::vector<MeaningSample> bestRowSamples(const std::vector<float>& queryVector,
                                              const std::function<bool(std::int64_t)>& kept);
    void loadFileMaps();
    void loadVectors();
    bool loadMappedVectors(const QString& stamp);
    static MappedVectors mapRows(std::unique_ptr<VectorMatrixFile> file);
    // Takes the rows of a mapped matrix file.
    void adoptMappedRows(MappedVectors::Rows& rows);
    // The file slots of the loaded rows; false when memory ran out.
    bool slotRows();
    WordEvidence wordPhase(const QString& text, bool prefixLast, bool exact, FileFilter& filter);
    void readWordPage(const QString& match, WordPage::Segments segments, WordEvidence& evidence,
                      bool visualTagTest, FileFilter& filter, std::vector<WordHit>& hits,
                      bool notePhrases = false);
    // The excerpts of the word hits of the ranked files.
    void readExcerpts(WordEvidence& evidence, const std::vector<RankedFile>& ranked);
    // Starts reading the excerpts of the leading hits on their store.
    static void readExcerptsAhead(WordEvidence& evidence);
    static void fillExcerpts(Database& db, const QStringList& terms, const QStringList& matches,
                             const std::vector<WordHit*>& hits);
    void measureCoverage(WordEvidence& evidence, const QStringList& patterns,
                         const std::vector<QString>& termGroups, const std::optional<QString>& relationalGroup);
    // The same measure from the phrases the ranking noted: the segments of
    // the hit files read once, no second full-text pass for the patterns.
    void measureCoverageFromPhrases(WordEvidence& evidence, const QStringList& patterns,
                                    const std::vector<QString>& termGroups,
                                    const std::optional<QString>& relationalGroup);
    // A ranked file's hit with its rows read, waiting for its excerpt.
    struct PendingHit {
        SearchHit hit;
        std::optional<QString> storedExcerpt;
        bool haveLocation = false;
        // The file's word hit in the evidence, if any.
        std::optional<std::size_t> wordHit;
    };
    // The hits of the ranked files but their excerpts: the representing
    // segment, the code place, the file and segment rows. Needs no word
    // hit's excerpt, so it runs while those are still being read.
    std::vector<PendingHit> assemble(const std::vector<RankedFile>& ranked, const VectorTable& vectors,
                                     const WordEvidence& words, const QString& text, double zGate);
    // The hits with their excerpts, once the word hits' excerpts are read.
    std::vector<SearchHit> finishHits(std::vector<PendingHit> pending, const WordEvidence& words);
    std::vector<SearchHit> hitsForRecords(const std::vector<RecentFileRecord>& records);
    // Files of `kinds` that pass `filter`, newest first.
    std::vector<SearchHit> browseKinds(const QSet<FileKind>& kinds, FileFilter& filter, int limit);
    std::optional<QString> ftsHasExistingFile(const QString& match, bool nameOnly);

    std::shared_ptr<IndexStore> m_store;
    std::unique_ptr<VectorStorage> m_matrix;
    RowColumn<std::int64_t> m_rowFile;
    RowColumn<std::int64_t> m_rowSegment;
    std::vector<Modality> m_rowModality;
    RowColumn<std::uint8_t> m_rowSetsScale;
    // The file maps, never null.
    std::unique_ptr<FileTable> m_files;
    // A read of the file maps under way on its own thread, and whether
    // another was asked for since it started.
    struct FileMapsRead {
        std::unique_ptr<FileTable> files;
        std::optional<QString> vectorSource;
    };
    std::future<FileMapsRead> m_filesAside;
    bool m_filesAsideAgain = false;
    // Takes in the read under way when it is done (or, with `wait`, once it
    // is done, and a fresh read when another was asked for meanwhile).
    void adoptFilesAside(bool wait);
    void startFilesAside();
    std::optional<QString> m_vectorSource;
    bool m_vectorsLoaded = false;
    std::optional<QString> m_meaningOff;
    std::optional<std::int64_t> m_vectorMemoryLimit;
    bool m_writesVectorFile = false;
    bool m_vectorsMapped = false;
    // The file maps, too, come from (and are left in) the copy beside the index.
    bool m_filesBeside = false;
    bool m_filesFromCopy = false;
    // The copy read ahead, for the first read of the file maps.
    std::future<FileTable::Stamped> m_filesAhead;
    // The file maps of the copy beside the index when it is current, else
    // read from the index (and left in the copy when no change came during
    // the read).
    std::unique_ptr<FileTable> readFileMapsBeside();
    std::optional<std::optional<MeaningGate>> m_meaningGateOverride;
    std::optional<double> m_now;
    // Per-row buffers of the vector pass, kept from search to search: a
    // million-row index would otherwise map and fault 12 MB in every search.
    std::vector<float> m_scores;
    // Per row its file's slot; per slot its file; per file its slot (set
    // when the vectors load); per slot the best row of the current search,
    // its z-score, whether its file passes the search's filter and whether
    // it is a candidate (kept between searches; the z-scores of the other
    // rows are never stored).
    std::vector<std::uint32_t> m_rowSlot;
    FileSlots m_fileSlots;
    std::vector<std::uint32_t> m_slotBest;
    std::vector<double> m_slotZ;
    std::vector<std::int8_t> m_slotPasses;
    std::vector<std::uint8_t> m_slotCandidate;
    // The phrases of the last word ranking's rows (kept between searches
    // for its memory), and whether the connection has the noting function
    // (unknown until the first word phase).
    WordPhrases m_phrases;
    std::optional<bool> m_phrasesInstalled;
    bool m_phraseNoting = true;
    // Words gathered ahead for the next search (adoptWords).
    PreparedWords m_preparedWords;
    std::future<PreparedWords> m_preparedWordsAhead;
    // The prepared words, when they are those of a search of `text` with `filter`.
    static std::optional<WordEvidence> takePreparedWords(PreparedWords prepared, const QString& text, bool prefixLast,
                                                         bool exact, const FileFilter& filter);
    // A searcher for the word phase alone: no file maps, no vectors.
    struct WordsOnly {};
    Searcher(std::shared_ptr<IndexStore> store, WordsOnly);
};
