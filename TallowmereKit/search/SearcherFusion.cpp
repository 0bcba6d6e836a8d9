// The one hybrid search: every loaded vector scored against the query, z-scores
// per modality, word hits and coverage, name evidence, and one fused score per
// file. Runs on the searcher's queue, once per search; the scoring pass takes
// the vector storage's lock because all passes share its scratch block.
#include "search/Searcher.h"

#include "extract/ColorPalette.h"
#include "extract/TextUnits.h"
#include "index/VectorStorage.h"
#include "index/BlockScoring.h"
#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "search/SearcherFileFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

// The files one search ranks, each once, in the order found. A file with a
// vector slot is marked in the searcher's per-slot array (cleared again for
// the marked slots alone when the set goes), any other in a small hash set:
// the vector pass may admit tens of thousands of files, the words and names
// a few hundred at most.
class Searcher::CandidateSet {
public:
    struct Entry {
        std::int64_t file = 0;
        std::uint32_t slot = noRow;
    };

    explicit CandidateSet(Searcher& searcher) : m_fileSlots(searcher.m_fileSlots), m_marks(searcher.m_slotCandidate)
    {
        if (m_marks.size() != searcher.m_fileSlots.size())
            m_marks.assign(searcher.m_fileSlots.size(), 0);
    }
    ~CandidateSet()
    {
        for (const Entry& entry : m_entries)
            if (entry.slot != noRow)
                m_marks[entry.slot] = 0;
    }
    CandidateSet(const CandidateSet&) = delete;
    CandidateSet& operator=(const CandidateSet&) = delete;

    bool contains(std::int64_t file) const
    {
        const std::uint32_t slot = slotOf(file);
        return slot != noRow ? m_marks[slot] != 0 : m_others.contains(file);
    }
    void insert(std::int64_t file) { insertAt(slotOf(file), file); }
    // A file whose vector slot is known.
    void insertAt(std::uint32_t slot, std::int64_t file)
    {
        if (slot != noRow) {
            if (m_marks[slot])
                return;
            m_marks[slot] = 1;
        } else if (!m_others.insert(file).second) {
            return;
        }
        m_entries.push_back({file, slot});
    }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::uint32_t slotOf(std::int64_t file) const
    {
        return m_fileSlots.find(file);
    }

    const FileSlots& m_fileSlots;
    std::vector<std::uint8_t>& m_marks;
    std::unordered_set<std::int64_t> m_others;
    std::vector<Entry> m_entries;
};

namespace {

bool isUsableQuery(const std::optional<std::vector<float>>& vector)
{
    if (!vector || vector->size() != std::size_t(Vectors::dimension))
        return false;
    // A query holding NaN or infinity would score every row as garbage.
    return std::all_of(vector->begin(), vector->end(), [](float v) { return std::isfinite(v); });
}

} // namespace

std::vector<float> Searcher::score(const std::vector<float>& query)
{
    std::vector<float> scores;
    scoreInto(query, scores);
    return scores;
}

void Searcher::scoreInto(const std::vector<float>& query, std::vector<float>& scores)
{
    // The scan writes every row it scores; only rows beyond the matrix (or
    // all, when there is nothing to score) are cleared here.
    scores.resize(m_rowFile.size());
    std::size_t rows = 0;
    if (m_matrix && !scores.empty() && query.size() == std::size_t(Vectors::dimension)) {
        rows = std::min<std::size_t>(scores.size(), std::size_t(m_matrix->rows));
        std::lock_guard lock(m_matrix->blockLock);
        BlockScoring::scoreRows(m_matrix->halves, rows, Vectors::dimension, query.data(), scores.data(),
                                m_matrix->block, std::size_t(VectorStorage::blockRows));
    }
    std::fill(scores.begin() + std::ptrdiff_t(rows), scores.end(), 0.0f);
}

std::size_t Searcher::scoreBestRows(const std::vector<float>& query, bool everyFilePasses)
{
    scoreInto(query, m_scores);
    // The z-score of a row is taken where the row is read: only the best of
    // each file is kept, never a z-score per row.
    const RankFusion::ZScale scale = RankFusion::zScale(m_scores, m_rowModality, m_rowSetsScale);
    const std::size_t rows = std::min(m_scores.size(), m_rowModality.size());
    m_slotBest.assign(m_fileSlots.size(), noRow);
    m_slotZ.resize(m_fileSlots.size());
    const float* scores = m_scores.data();
    const Modality* modalities = m_rowModality.data();
    const std::uint32_t* rowSlot = m_rowSlot.data();
    std::uint32_t* slotBest = m_slotBest.data();
    double* slotZ = m_slotZ.data();
    const std::int8_t* passes = everyFilePasses ? nullptr : m_slotPasses.data();
    std::size_t filesWithEvidence = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::uint32_t slot = rowSlot[i];
        if (passes && !passes[slot])
            continue;
        const double z = scale.z(scores[i], modalities[i]);
        std::uint32_t& best = slotBest[slot];
        if (best == noRow) {
            best = std::uint32_t(i);
            slotZ[slot] = z;
            ++filesWithEvidence;
        } else if (z > slotZ[slot]) {
            best = std::uint32_t(i);
            slotZ[slot] = z;
        }
    }
    return filesWithEvidence;
}

std::vector<Searcher::MeaningSample> Searcher::meaningOnlyEvidence(const QString& text,
                                                                   const std::vector<float>& queryVector)
{
    if (!isUsableQuery(queryVector) || m_rowFile.empty())
        return {};
    std::unordered_map<std::int64_t, bool> holdsWords;
    if (const auto match = ftsQuery(text, false)) {
        try {
            m_store->db().query(QStringLiteral("SELECT DISTINCT s.file FROM fts JOIN segments s ON s.id = fts.rowid "
                                               "WHERE fts MATCH ?"),
                                {SQLValue(*match)}, [&](Statement& row) { holdsWords[row.int64(0)] = true; });
        } catch (const Database::Failure&) {
            // A rejected expression: no file counts as holding the words.
        }
    }
    const QString lowered = text.trimmed().toLower();
    const QStringList queryTerms = terms(text);
    return bestRowSamples(queryVector, [&](std::int64_t file) {
        if (holdsWords.contains(file))
            return false;
        const std::optional<QString> path = m_files->pathOf(file);
        return !(path && FileNameMatch::match(*path, lowered, queryTerms).isMatch);
    });
}

std::vector<Searcher::MeaningSample> Searcher::meaningEvidence(const std::vector<float>& queryVector)
{
    if (!isUsableQuery(queryVector) || m_rowFile.empty())
        return {};
    return bestRowSamples(queryVector, [](std::int64_t) { return true; });
}

std::vector<Searcher::MeaningSample> Searcher::bestRowSamples(const std::vector<float>& queryVector,
                                                              const std::function<bool(std::int64_t)>& kept)
{
    adoptFilesAside(false);
    m_slotPasses.assign(m_fileSlots.size(), 1);
    for (std::uint32_t slot = 0; slot < m_fileSlots.size(); ++slot)
        m_slotPasses[slot] = kept(m_fileSlots.files()[slot]) ? 1 : 0;
    std::vector<MeaningSample> samples;
    samples.reserve(scoreBestRows(queryVector, false));
    for (std::uint32_t slot = 0; slot < m_slotBest.size(); ++slot) {
        const std::uint32_t row = m_slotBest[slot];
        if (row != noRow)
            samples.push_back({m_fileSlots.files()[slot], m_slotZ[slot], double(m_scores[row]), m_rowModality[row]});
    }
    std::sort(samples.begin(), samples.end(),
              [](const MeaningSample& a, const MeaningSample& b) { return a.file < b.file; });
    return samples;
}

std::vector<SearchHit> Searcher::search(const QString& text, const std::optional<std::vector<float>>& queryVector,
                                        const std::optional<QSet<FileKind>>& kinds,
                                        const std::optional<QueryFilters>& filters, int limit, double zGate,
                                        std::optional<double> wordWeightArgument, bool prefixLast, bool exact)
{
    // Words gathered ahead serve this search or none.
    PreparedWords preparedWords = std::move(m_preparedWords);
    m_preparedWords = PreparedWords();
    std::future<PreparedWords> preparedAhead = std::move(m_preparedWordsAhead);
    m_preparedWordsAhead = {};
    if (filters && filters->kindsFromWord && filters->kinds && !filters->kinds->isEmpty()) {
        // Kinds named by a plain word narrow the results but never leave a
        // page that answers nothing while files of other kinds may answer:
        // files of those kinds that answer rank first. Guesses alone (no file
        // of the kind holds the words or clears the gate, "starry sky
        // pictures" among pictures of other things) say the kind narrowed to
        // nothing; the page then goes by the whole index, as without the word.
        QueryFilters strict = *filters;
        strict.kindsFromWord = false;
        std::vector<SearchHit> hits =
            search(text, queryVector, kinds, strict, limit, zGate, wordWeightArgument, prefixLast, exact);
        const auto answers = [](const SearchHit& hit) { return !hit.isSemanticGuess; };
        if (std::any_of(hits.begin(), hits.end(), answers) || text.trimmed().isEmpty())
            return hits;
        QueryFilters relaxed = strict;
        const QSet<FileKind> named = *relaxed.kinds;
        relaxed.kinds.reset();
        std::vector<SearchHit> wider = search(text, queryVector, kinds,
                                              relaxed.isEmpty() ? std::nullopt : std::optional(relaxed), limit, zGate,
                                              wordWeightArgument, prefixLast, exact);
        if (wider.empty())
            return hits;
        std::stable_partition(wider.begin(), wider.end(),
                              [&](const SearchHit& hit) { return answers(hit) && named.contains(hit.kind); });
        return wider;
    }
    adoptFilesAside(false);
    double weight = wordWeightArgument.value_or(isCode() ? codeWordWeight : wordWeight);
    const bool vectorGiven = isUsableQuery(queryVector);
    // Once meaning search is off, searches stay on words until the vectors
    // are released or reloaded, instead of failing the same load every time.
    if (queryVector && !m_vectorsLoaded && !m_meaningOff)
        reload();

    FileFilter filter(*this, kinds, filters);

    // A query of kind words alone ("photos", "screenshots this week") gives
    // words and vectors nothing to rank by kind: it browses that kind, newest first.
    if (!exact)
        if (const auto browse = kindOnlyQuery(text, filters))
            return browseKinds(*browse, filter, limit);

    // Vector evidence: the best row of each file by z-score (the first row
    // of the file among equals).
    VectorTable vectors(*this);
    if (!exact && vectorGiven && !m_rowFile.empty()) {
        const bool everyFilePasses = filter.passesEverything();
        if (!everyFilePasses) {
            m_slotPasses.resize(m_fileSlots.size());
            for (std::uint32_t slot = 0; slot < m_fileSlots.size(); ++slot)
                m_slotPasses[slot] = filter.passes(m_fileSlots.files()[slot]) ? 1 : 0;
        }
        vectors.setSize(scoreBestRows(*queryVector, everyFilePasses));
    }

    // Words still being gathered are waited for now, after the vector pass.
    if (preparedAhead.valid())
        preparedWords = preparedAhead.get();
    std::optional<WordEvidence> prepared =
        takePreparedWords(std::move(preparedWords), text, prefixLast, exact, filter);
    WordEvidence words = prepared ? std::move(*prepared) : wordPhase(text, prefixLast, exact, filter);
    std::unordered_map<std::int64_t, std::size_t> hitIndex;
    for (std::size_t k = 0; k < words.hits.size(); ++k)
        hitIndex.emplace(words.hits[k].file, k);

    // A term of digits and letters ("QZ4471", "1800s") makes the query a
    // lookup that requires it, but only while some file holds it: a lookup
    // term found nowhere leaves an ordinary query (the rest of its words and
    // its meaning still rank).
    bool lookup = words.identifier || isLookup(words.terms) || isLookupQuery(text, words.terms);
    // Words joined by a hyphen or an underscore alone ("big-cat",
    // "self-employment") make a lookup likewise only while some file holds
    // all of them: a description with a hyphenated word is still a description.
    const bool byTerms = words.identifier || std::any_of(words.terms.begin(), words.terms.end(), isLookupTerm);
    if (lookup && !byTerms)
        lookup = std::any_of(words.coverage.begin(), words.coverage.end(),
                             [](const auto& entry) { return entry.second >= 0.999; });
    if (lookup && !words.identifier) {
        QSet<qsizetype> lookupTerms;
        for (qsizetype j = 0; j < words.terms.size(); ++j)
            if (isLookupTerm(words.terms[j]))
                lookupTerms.insert(j);
        if (!lookupTerms.isEmpty())
            lookup = std::any_of(words.matched.begin(), words.matched.end(),
                                 [&](const auto& entry) { return entry.second.intersects(lookupTerms); });
    }
    double vectorFactor = 1;
    if (lookup) {
        weight *= 2;
        vectorFactor = 0.5;
    }
    const QSet<FileKind> hints = kindHints(text);
    const QString lowered = text.trimmed().toLower();
    const bool blankText = text.trimmed().isEmpty();
    // With words to look for, vector evidence counts only above the z-scores
    // this embedder gives unrelated texts: a file holding the words is never
    // buried under text that merely shares letters with the query.
    double noise = 2.0;
    const std::optional<MeaningGate> gate = blankText ? std::nullopt : meaningGate();
    if (gate) {
        zGate = std::max(zGate, gate->z);
        noise = std::max(noise, gate->z);
    }
    // The z-score a file's vector evidence counts with against the gate.
    // Where the embedder's own unrelated pairs set a least cosine for the
    // row's modality, that cosine decides alone, whatever the size of the
    // index: evidence above it counts as clearing the z gate, evidence below
    // it never does.
    const auto gatedZ = [&](const VectorEvidence& evidence) {
        if (gate)
            if (const auto cosine = gate->cosineFor(m_rowModality[evidence.row]))
                return evidence.cosine >= *cosine ? std::max(evidence.z, zGate)
                                                  : std::min(evidence.z, std::nextafter(zGate, 0.0));
        return evidence.z;
    };

    const auto showsByLooks = [&](const VectorEvidence& evidence) {
        const auto cosine = gate ? gate->cosineFor(Modality::image) : std::nullopt;
        return cosine && m_rowModality[evidence.row] == Modality::image && evidence.cosine >= *cosine;
    };

    std::unordered_map<std::int64_t, FileNameMatch::Result> names;
    // A search by meaning alone compares no names: no map entry per file.
    static const FileNameMatch::Result noName;
    const bool namesCompared = !lowered.isEmpty() || !words.terms.isEmpty();
    const auto nameOf = [&](std::int64_t file) -> const FileNameMatch::Result& {
        if (!namesCompared)
            return noName;
        if (const auto it = names.find(file); it != names.end())
            return it->second;
        const std::optional<QString> path = m_files->pathOf(file);
        return names.emplace(file, FileNameMatch::match(path ? *path : QString(), lowered, words.terms)).first->second;
    };
    const FileTable& files = *m_files;
    const auto kindHinted = [&](std::int64_t file) {
        if (hints.isEmpty())
            return false;
        const std::uint32_t slot = files.slotOf(file);
        const auto kind = slot == FileTable::noSlot ? std::nullopt : files.kind(slot);
        return kind && hints.contains(*kind);
    };
    const auto coverageOf = [&](std::int64_t file) {
        const auto it = words.coverage.find(file);
        return it == words.coverage.end() ? 0.0 : it->second;
    };

    // Candidates.
    CandidateSet candidates(*this);
    if (lookup) {
        // The positions of the terms that make the query a lookup; a code
        // identifier is one pattern at position 0.
        QSet<qsizetype> lookupPositions;
        for (qsizetype j = 0; j < words.terms.size(); ++j)
            if (isLookupTerm(words.terms[j]))
                lookupPositions.insert(words.identifier ? 0 : j);
        for (const auto& [file, coverage] : words.coverage) {
            if (!(coverage >= 0.5 || nameOf(file).isMatch))
                continue;
            if (!lookupPositions.isEmpty() && !nameOf(file).isMatch) {
                // The file's indexed text must hold a lookup term, wherever it
                // stands; the excerpt window says nothing about that.
                const auto found = words.matched.find(file);
                if (found == words.matched.end() || !found->second.intersects(lookupPositions))
                    continue;
            }
            candidates.insert(file);
        }
        vectors.forEach([&](std::uint32_t slot, std::int64_t file, const VectorEvidence& evidence) {
            if ((evidence.cosine >= 0.85 && evidence.z >= std::max(4.5, zGate)) || evidence.cosine >= 0.95)
                candidates.insertAt(slot, file);
        });
    } else {
        if (vectorGiven && blankText) {
            // The first `limit` files by cosine, kept in a heap whose front
            // is the last of them: a total order (ties by file), so they are
            // exactly the first places of a full sort.
            struct ByCosine {
                double cosine;
                std::int64_t file;
                std::uint32_t slot;
            };
            const auto before = [](const ByCosine& a, const ByCosine& b) {
                return a.cosine != b.cosine ? a.cosine > b.cosine : a.file < b.file;
            };
            const std::size_t places = std::size_t(std::max(limit, 0));
            std::vector<ByCosine> best;
            best.reserve(std::min(places, vectors.size()) + 1);
            vectors.forEach([&](std::uint32_t slot, std::int64_t file, const VectorEvidence& evidence) {
                if ((evidence.z >= zGate && evidence.cosine >= 0.3) || evidence.cosine >= 0.7)
                    candidates.insertAt(slot, file);
                const ByCosine entry{RankFusion::sortable(evidence.cosine), file, slot};
                if (best.size() < places) {
                    best.push_back(entry);
                    std::push_heap(best.begin(), best.end(), before);
                } else if (places > 0 && before(entry, best.front())) {
                    std::pop_heap(best.begin(), best.end(), before);
                    best.back() = entry;
                    std::push_heap(best.begin(), best.end(), before);
                }
            });
            std::sort_heap(best.begin(), best.end(), before);
            const double bar = vectors.size() < 13 ? 0.42 : 0.55;
            for (const ByCosine& entry : best)
                if (entry.cosine >= bar)
                    candidates.insertAt(entry.slot, entry.file);
        } else {
            vectors.forEach([&](std::uint32_t slot, std::int64_t file, const VectorEvidence& evidence) {
                if (gatedZ(evidence) >= zGate || evidence.cosine >= 0.7)
                    candidates.insertAt(slot, file);
            });
        }
        for (const auto& [file, coverage] : words.coverage)
            if (coverage >= 0.5 || nameOf(file).isMatch || (kindHinted(file) && coverage > 0))
                candidates.insert(file);
    }

    // Name sweep: names that carry the whole query. A case-insensitive
    // containment test rules out nearly every file before the full match.
    // The names were case-folded when the file maps were read.
    if (TextUnits::count(lowered) >= 2) {
        const QString foldedQuery = FileTable::fold(lowered);
        std::vector<QString> foldedTerms;
        for (const QString& term : words.terms)
            foldedTerms.push_back(FileTable::fold(term));
        for (const std::uint32_t slot : files.namesMatching(foldedQuery, foldedTerms)) {
            const std::int64_t file = files.id(slot);
            if (candidates.contains(file))
                continue;
            if (nameOf(file).boost >= 7 && filter.passes(file))
                candidates.insert(file);
        }
    }

    // Fuzzy name pass, only when little else was found.
    std::unordered_map<std::int64_t, double> fuzzy;
    const bool fewCandidates = limit < 6 ? candidates.size() < limit : candidates.size() < 5;
    const bool longTerm = std::any_of(words.terms.begin(), words.terms.end(),
                                      [](const QString& term) { return TextUnits::count(term) >= 4; });
    if (!exact && !words.identifier && !isCode() && fewCandidates && longTerm) {
        const FileNameMatch::FuzzyTerms fuzzyTerms(words.terms);
        files.forEach([&](std::uint32_t slot) {
            const std::int64_t file = files.id(slot);
            if (candidates.contains(file) || !filter.passes(file))
                return;
            if (const auto boost = fuzzyTerms.boost(files.path(slot))) {
                fuzzy[file] = *boost;
                candidates.insert(file);
            }
        });
    }

    // Weaker matches: when nothing found so far answers the query (no file
    // holds all its words or carries them all in its name, no meaning clears
    // the gate), the nearest files by meaning below the gate come back as
    // guesses, and the page goes by meaning. A description that shares no
    // word with the file it describes often stays below a gate strict enough
    // to keep unrelated files out of the results, and a file whose name
    // shares one of its words answers it no better. A page that would be
    // empty (a lookup that finds nothing too) shows them all the same: an
    // empty page would tell its author that meaning is not understood at all.
    // The guesses and their cosines.
    std::unordered_map<std::int64_t, double> guesses;
    // Whether nothing answers the query; then meaning orders the page.
    bool unanswered = false;
    if ((!lookup || candidates.size() == 0) && !blankText && vectors.size() > 0) {
        const auto clears = [&](const VectorEvidence& evidence) {
            return gatedZ(evidence) >= zGate || evidence.cosine >= 0.7;
        };
        const bool answered =
            std::any_of(candidates.entries().begin(), candidates.entries().end(), [&](const CandidateSet::Entry& entry) {
                if (coverageOf(entry.file) >= 0.999 || nameOf(entry.file).boost >= 7)
                    return true;
                const auto evidence = entry.slot == noRow ? std::nullopt : vectors.atSlot(entry.slot);
                return evidence && clears(*evidence);
            });
        unanswered = !answered;
        if (!answered) {
            struct Guess {
                double cosine;
                std::int64_t file;
                std::uint32_t slot;
            };
            // The nearest files whatever their cosine: a floor fitted to one
            // set's descriptions keeps another's documents out, and the page
            // goes by meaning anyway.
            std::vector<Guess> closest;
            vectors.forEach([&](std::uint32_t slot, std::int64_t file, const VectorEvidence& evidence) {
                if (!clears(evidence) && !candidates.contains(file))
                    closest.push_back({RankFusion::sortable(evidence.cosine), file, slot});
            });
            const std::size_t kept = std::min(closest.size(), std::size_t(std::clamp(limit, 0, maxGuesses)));
            std::partial_sort(closest.begin(), closest.begin() + std::ptrdiff_t(kept), closest.end(),
                              [](const Guess& a, const Guess& b) {
                                  return a.cosine != b.cosine ? a.cosine > b.cosine : a.file < b.file;
                              });
            for (std::size_t k = 0; k < kept; ++k) {
                candidates.insertAt(closest[k].slot, closest[k].file);
                guesses.emplace(closest[k].file, closest[k].cosine);
            }
            // The first files by full-text rank join them as weaker matches
            // too, however few of the words they hold: the one word of a
            // misspelt query spelt right says more than a meaning it lost.
            for (std::size_t k = 0; k < words.hits.size() && k < std::size_t(partialWordLeaders); ++k) {
                const std::int64_t file = words.hits[k].file;
                if (candidates.contains(file))
                    continue;
                candidates.insert(file);
                const auto evidence = vectors.find(file);
                guesses.emplace(file, evidence ? evidence->cosine : 0.0);
            }
        }
    }

    // Vector ranks by strength, and the fused score of every candidate, in
    // the order the candidates were found; the evidence of each is read from
    // its vector slot.
    const std::vector<CandidateSet::Entry>& entries = candidates.entries();
    struct Strength {
        double strength;
        std::int64_t file;
        std::uint32_t entry;
    };
    std::vector<Strength> byStrength;
    std::vector<std::optional<VectorEvidence>> evidenceOf(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].slot == noRow)
            continue;
        evidenceOf[e] = vectors.atSlot(entries[e].slot);
        const auto& evidence = evidenceOf[e];
        if (evidence && RankFusion::hasRankableEvidence(evidence->z, evidence->cosine))
            byStrength.push_back({RankFusion::sortable(RankFusion::strength(evidence->z, evidence->cosine)),
                                  entries[e].file, std::uint32_t(e)});
    }
    std::sort(byStrength.begin(), byStrength.end(), [](const Strength& a, const Strength& b) {
        return a.strength != b.strength ? a.strength > b.strength : a.file < b.file;
    });
    std::vector<int> vectorRank(entries.size(), 0);
    for (std::size_t k = 0; k < byStrength.size(); ++k)
        vectorRank[byStrength[k].entry] = int(k) + 1;

    // On a page nothing answers, the words and names a file shares with the
    // query count by how telling its terms are: a term many files hold
    // ("home", "money", "after") says little about which of them the
    // description means, and its meaning says more. A term's holders are
    // counted among the files the words found.
    std::vector<double> termWeights;
    if (unanswered) {
        std::vector<double> holders(std::size_t(words.terms.size()), 0.0);
        for (const auto& [file, positions] : words.matched)
            for (const qsizetype position : positions)
                if (position >= 0 && position < qsizetype(holders.size()))
                    holders[std::size_t(position)] += 1;
        for (const double count : holders)
            termWeights.push_back(RankFusion::termWeight(count, double(files.slotCount())));
    }
    const auto tellingShare = [&](std::int64_t file) {
        const auto found = words.matched.find(file);
        if (found == words.matched.end() || found->second.isEmpty())
            return 1.0;
        double sum = 0;
        for (const qsizetype position : found->second)
            sum += position >= 0 && position < qsizetype(termWeights.size()) ? termWeights[std::size_t(position)] : 1.0;
        return sum / double(found->second.size());
    };
    std::vector<RankedFile> ranked;
    ranked.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::int64_t file = entries[e].file;
        double total = nameOf(file).isMatch ? nameOf(file).boost : 0;
        const double namePart = total;
        if (const int rank = vectorRank[e]; rank > 0) {
            const VectorEvidence& evidence = *evidenceOf[e];
            total += RankFusion::vectorPart(gatedZ(evidence), evidence.cosine, rank, zGate, vectorFactor, noise);
        }
        std::optional<int> keywordRank;
        if (const auto hit = hitIndex.find(file); hit != hitIndex.end())
            keywordRank = int(hit->second) + 1;
        // A picture whose own row clears the least cosine of picture rows
        // shows the one thing a query of one term names ("cat"), as a label
        // with the word would: the detector may have named the object
        // otherwise (a cat taken for a dog) while its looks and objects still
        // meet the word. It covers the term as that label would. A longer
        // query is more than one thing a picture shows.
        const bool shows = words.terms.size() == 1 && !guesses.contains(file) && evidenceOf[e]
            && showsByLooks(*evidenceOf[e]);
        const double wordPart =
            RankFusion::wordPart(keywordRank, shows ? std::max(coverageOf(file), 1.0) : coverageOf(file), weight);
        total += wordPart;
        if (!fuzzy.empty())
            if (const auto boost = fuzzy.find(file); boost != fuzzy.end())
                total += boost->second;
        // A query nothing answers is a description more often than not:
        // the files holding some of its words, carrying some in their
        // names, and the guesses go by meaning first, their fused score
        // (words and names by how telling their terms are, a vector part
        // gated below the gate) a tie-breaker.
        if (unanswered)
            total = unansweredFusedShare * (total - (1 - tellingShare(file)) * (namePart + wordPart))
                + (evidenceOf[e] ? RankFusion::sortable(evidenceOf[e]->cosine) : 0.0);
        // A kind the query names ("photo of a cat") leads either way: a
        // picture's cosine to a text query is lower than a text's by design.
        // A guess holds none of the words and gains nothing by its kind, or
        // every picture would lead a description that names one.
        // A picture labelled with a word of the query shows it: the label
        // leads as a named kind does, above the text that mentions the word
        // in passing (the picture's cosine to a word is low by design).
        if ((kindHinted(file) || words.labelled.contains(file) || shows) && !guesses.contains(file))
            total += 1;
        ranked.push_back({file, total, guesses.contains(file)});
    }
    // Browse fallback: a filter-only query lists the matching files newest first.
    if (ranked.empty() && filters && !filters->isEmpty() && blankText) {
        files.forEach([&](std::uint32_t slot) {
            if (!files.kind(slot) || !filter.passes(files.id(slot)))
                return;
            ranked.push_back({files.id(slot), files.mtime(slot)});
        });
    }

    // No NaN reaches the sort: every key goes through `sortable`.
    for (RankedFile& entry : ranked)
        entry.score = RankFusion::sortable(entry.score);
    const auto better = [](const RankedFile& a, const RankedFile& b) {
        return a.score != b.score ? a.score > b.score : a.file < b.file;
    };
    if (filters && filters->color) {
        // Read in rank order until enough palettes match: the whole order.
        std::sort(ranked.begin(), ranked.end(), better);
    } else {
        // Only the first `limit` are kept; ties go by file, so the partial
        // sort gives them exactly as the full sort would.
        const std::size_t kept = std::min(ranked.size(), std::size_t(std::max(limit, 0)));
        std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(kept), ranked.end(), better);
    }
    if (filters && filters->color) {
        // Palettes are read in rank order, only until the limit is reached.
        std::vector<RankedFile> kept;
        for (const RankedFile& entry : ranked) {
            if (kept.size() >= std::size_t(std::max(limit, 0)))
                break;
            const std::optional<QString> path = m_files->pathOf(entry.file);
            if (!path)
                continue;
            const auto palette = ColorPaletteExtractor::extract(*path);
            if (palette && palette->matches(*filters->color, colorMinRatio))
                kept.push_back(entry);
        }
        ranked = std::move(kept);
    }
    if (ranked.size() > std::size_t(std::max(limit, 0)))
        ranked.resize(std::size_t(std::max(limit, 0)));
    // The rows of the kept files are read while the excerpts of their word
    // hits may still be read on the words' own connection.
    std::vector<PendingHit> pending = assemble(ranked, vectors, words, text, zGate);
    readExcerpts(words, ranked);
    return finishHits(std::move(pending), words);
}
