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
#include <mutex>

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
    scores.assign(m_rowFile.size(), 0.0f);
    if (!m_matrix || scores.empty() || query.size() != std::size_t(Vectors::dimension))
        return;
    const std::size_t rows = std::min<std::size_t>(scores.size(), std::size_t(m_matrix->rows));
    std::lock_guard lock(m_matrix->blockLock);
    BlockScoring::scoreRows(m_matrix->halves, rows, Vectors::dimension, query.data(), scores.data(),
                            m_matrix->block, std::size_t(VectorStorage::blockRows));
}

std::vector<Searcher::MeaningSample> Searcher::meaningOnlyEvidence(const QString& text,
                                                                   const std::vector<float>& queryVector)
{
    std::vector<MeaningSample> samples;
    if (!isUsableQuery(queryVector) || m_rowFile.empty())
        return samples;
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
    adoptFilesAside(false);
    scoreInto(queryVector, m_scores);
    RankFusion::meaning(m_scores, m_rowModality, m_rowSetsScale, m_z);
    std::unordered_map<std::int64_t, std::size_t> best;
    for (std::size_t i = 0; i < m_scores.size(); ++i) {
        const std::int64_t file = m_rowFile[i];
        if (holdsWords.contains(file))
            continue;
        const auto it = best.find(file);
        if (it == best.end())
            best.emplace(file, i);
        else if (m_z[i] > m_z[it->second])
            it->second = i;
    }
    samples.reserve(best.size());
    for (const auto& [file, row] : best) {
        const QString* path = m_files->pathOf(file);
        if (path && FileNameMatch::match(*path, lowered, queryTerms).isMatch)
            continue;
        samples.push_back({file, m_z[row], double(m_scores[row]), m_rowModality[row]});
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
    if (filters && filters->kindsFromWord && filters->kinds && !filters->kinds->isEmpty()) {
        // Kinds named by a plain word narrow the results but never empty a
        // list that has hits without them: then those kinds rank first.
        QueryFilters strict = *filters;
        strict.kindsFromWord = false;
        std::vector<SearchHit> hits =
            search(text, queryVector, kinds, strict, limit, zGate, wordWeightArgument, prefixLast, exact);
        if (!hits.empty() || text.trimmed().isEmpty())
            return hits;
        QueryFilters relaxed = strict;
        const QSet<FileKind> named = *relaxed.kinds;
        relaxed.kinds.reset();
        hits = search(text, queryVector, kinds, relaxed.isEmpty() ? std::nullopt : std::optional(relaxed), limit,
                      zGate, wordWeightArgument, prefixLast, exact);
        std::stable_partition(hits.begin(), hits.end(),
                              [&](const SearchHit& hit) { return named.contains(hit.kind); });
        return hits;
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
        scoreInto(*queryVector, m_scores);
        RankFusion::meaning(m_scores, m_rowModality, m_rowSetsScale, m_z);
        const std::vector<double>& z = m_z;
        const bool everyFilePasses = filter.passesEverything();
        m_slotBest.assign(m_slotFile.size(), noRow);
        if (!everyFilePasses)
            m_slotPasses.assign(m_slotFile.size(), -1);
        std::size_t filesWithEvidence = 0;
        for (std::size_t i = 0; i < m_scores.size(); ++i) {
            const std::uint32_t slot = m_rowSlot[i];
            if (!everyFilePasses) {
                std::int8_t& passes = m_slotPasses[slot];
                if (passes < 0)
                    passes = filter.passes(m_slotFile[slot]) ? 1 : 0;
                if (!passes)
                    continue;
            }
            std::uint32_t& best = m_slotBest[slot];
            if (best == noRow) {
                best = std::uint32_t(i);
                ++filesWithEvidence;
            } else if (z[i] > z[best]) {
                best = std::uint32_t(i);
            }
        }
        vectors.setSize(filesWithEvidence);
    }

    WordEvidence words = wordPhase(text, prefixLast, exact, filter);
    std::unordered_map<std::int64_t, std::size_t> hitIndex;
    for (std::size_t k = 0; k < words.hits.size(); ++k)
        hitIndex.emplace(words.hits[k].file, k);

    const bool lookup = words.identifier || isLookup(words.terms) || isLookupQuery(text, words.terms);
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
    if (const auto gate = meaningGate(); gate && !blankText) {
        zGate = std::max(zGate, gate->z);
        noise = std::max(noise, gate->z);
    }

    std::unordered_map<std::int64_t, FileNameMatch::Result> names;
    const auto nameOf = [&](std::int64_t file) -> const FileNameMatch::Result& {
        if (const auto it = names.find(file); it != names.end())
            return it->second;
        const QString* path = m_files->pathOf(file);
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
    QSet<std::int64_t> candidates;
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
        vectors.forEach([&](std::int64_t file, const VectorEvidence& evidence) {
            if ((evidence.cosine >= 0.85 && evidence.z >= std::max(4.5, zGate)) || evidence.cosine >= 0.95)
                candidates.insert(file);
        });
    } else {
        if (vectorGiven && blankText) {
            std::vector<std::pair<double, std::int64_t>> byCosine;
            byCosine.reserve(vectors.size());
            vectors.forEach([&](std::int64_t file, const VectorEvidence& evidence) {
                if ((evidence.z >= zGate && evidence.cosine >= 0.3) || evidence.cosine >= 0.7)
                    candidates.insert(file);
                byCosine.emplace_back(RankFusion::sortable(evidence.cosine), file);
            });
            // Only the first `limit` places are read: a total order (ties by
            // file), so the partial sort gives them exactly as a full sort.
            const auto kept = byCosine.begin()
                              + std::ptrdiff_t(std::min(byCosine.size(), std::size_t(std::max(limit, 0))));
            std::partial_sort(byCosine.begin(), kept, byCosine.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
            const double bar = vectors.size() < 13 ? 0.42 : 0.55;
            for (std::size_t k = 0; k < byCosine.size() && k < std::size_t(std::max(limit, 0)); ++k)
                if (byCosine[k].first >= bar)
                    candidates.insert(byCosine[k].second);
        } else {
            vectors.forEach([&](std::int64_t file, const VectorEvidence& evidence) {
                if (evidence.z >= zGate || evidence.cosine >= 0.7)
                    candidates.insert(file);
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

    // Vector ranks by strength.
    std::vector<std::pair<double, std::int64_t>> byStrength;
    for (const std::int64_t file : candidates) {
        const auto evidence = vectors.find(file);
        if (evidence && RankFusion::hasRankableEvidence(evidence->z, evidence->cosine))
            byStrength.emplace_back(RankFusion::sortable(RankFusion::strength(evidence->z, evidence->cosine)), file);
    }
    std::sort(byStrength.begin(), byStrength.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::unordered_map<std::int64_t, int> vectorRank;
    for (std::size_t k = 0; k < byStrength.size(); ++k)
        vectorRank[byStrength[k].second] = int(k) + 1;

    std::vector<RankedFile> ranked;
    ranked.reserve(std::size_t(candidates.size()));
    for (const std::int64_t file : candidates) {
        double total = nameOf(file).isMatch ? nameOf(file).boost : 0;
        if (const auto rank = vectorRank.find(file); rank != vectorRank.end()) {
            const VectorEvidence evidence = *vectors.find(file);
            total += RankFusion::vectorPart(evidence.z, evidence.cosine, rank->second, zGate, vectorFactor, noise);
        }
        std::optional<int> keywordRank;
        if (const auto hit = hitIndex.find(file); hit != hitIndex.end())
            keywordRank = int(hit->second) + 1;
        total += RankFusion::wordPart(keywordRank, coverageOf(file), weight);
        if (const auto boost = fuzzy.find(file); boost != fuzzy.end())
            total += boost->second;
        if (kindHinted(file))
            total += 1;
        ranked.push_back({file, total});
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
            const QString* path = m_files->pathOf(entry.file);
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
    readExcerpts(words, ranked);
    return assemble(ranked, vectors, words, text, zGate);
}
