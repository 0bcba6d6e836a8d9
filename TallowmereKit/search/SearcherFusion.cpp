// The one hybrid search: every loaded vector scored against the query, z-scores
// per modality, word hits and coverage, name evidence, and one fused score per
// file. Runs on the searcher's queue, once per search; the scoring pass takes
// the vector storage's lock because all passes share its scratch block.
#include "search/Searcher.h"

#include "index/VectorStorage.h"
#include "index/BlockScoring.h"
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

std::vector<SearchHit> Searcher::search(const QString& text, const std::optional<std::vector<float>>& queryVector,
                                        const std::optional<QSet<FileKind>>& kinds,
                                        const std::optional<QueryFilters>& filters, int limit, double zGate,
                                        std::optional<double> wordWeightArgument, bool prefixLast, bool exact)
{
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

    // Vector evidence: the best row of each file by z-score.
    std::unordered_map<std::int64_t, VectorEvidence> vectors;
    if (!exact && vectorGiven && !m_rowFile.empty()) {
        scoreInto(*queryVector, m_scores);
        RankFusion::meaning(m_scores, m_rowModality, m_rowSetsScale, m_z);
        const std::vector<float>& scores = m_scores;
        const std::vector<double>& z = m_z;
        const bool everyFilePasses = filter.passesEverything();
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const std::int64_t file = m_rowFile[i];
            if (!everyFilePasses && !filter.passes(file))
                continue;
            const auto it = vectors.find(file);
            if (it == vectors.end())
                vectors.emplace(file, VectorEvidence{z[i], double(scores[i]), i});
            else if (z[i] > it->second.z)
                it->second = VectorEvidence{z[i], double(scores[i]), i};
        }
    }

    const WordEvidence words = wordPhase(text, prefixLast, exact, filter);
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

    std::unordered_map<std::int64_t, FileNameMatch::Result> names;
    const auto nameOf = [&](std::int64_t file) -> const FileNameMatch::Result& {
        if (const auto it = names.find(file); it != names.end())
            return it->second;
        const auto path = m_filePath.find(file);
        return names.emplace(file, FileNameMatch::match(path == m_filePath.end() ? QString() : path->second,
                                                        lowered, words.terms))
            .first->second;
    };
    const auto kindHinted = [&](std::int64_t file) {
        const auto kind = m_fileKind.find(file);
        return kind != m_fileKind.end() && hints.contains(kind->second);
    };
    const auto coverageOf = [&](std::int64_t file) {
        const auto it = words.coverage.find(file);
        return it == words.coverage.end() ? 0.0 : it->second;
    };

    // Candidates.
    QSet<std::int64_t> candidates;
    if (lookup) {
        QStringList lookupTerms;
        for (const QString& term : words.terms)
            if (isLookupTerm(term))
                lookupTerms.append(term);
        for (const auto& [file, coverage] : words.coverage) {
            if (!(coverage >= 0.5 || nameOf(file).isMatch))
                continue;
            if (!lookupTerms.isEmpty()) {
                bool inSnippet = false;
                if (const auto hit = hitIndex.find(file); hit != hitIndex.end()) {
                    if (const auto& snippet = words.hits[hit->second].snippet)
                        for (const QString& term : lookupTerms)
                            inSnippet = inSnippet || snippet->contains(term, Qt::CaseInsensitive);
                }
                if (!inSnippet && !nameOf(file).isMatch)
                    continue;
            }
            candidates.insert(file);
        }
        for (const auto& [file, evidence] : vectors)
            if ((evidence.cosine >= 0.85 && evidence.z >= 4.5) || evidence.cosine >= 0.95)
                candidates.insert(file);
    } else {
        if (vectorGiven && blankText) {
            for (const auto& [file, evidence] : vectors)
                if ((evidence.z >= zGate && evidence.cosine >= 0.3) || evidence.cosine >= 0.7)
                    candidates.insert(file);
            std::vector<std::pair<double, std::int64_t>> byCosine;
            byCosine.reserve(vectors.size());
            for (const auto& [file, evidence] : vectors)
                byCosine.emplace_back(RankFusion::sortable(evidence.cosine), file);
            std::sort(byCosine.begin(), byCosine.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
            const double bar = vectors.size() < 13 ? 0.42 : 0.55;
            for (std::size_t k = 0; k < byCosine.size() && k < std::size_t(std::max(limit, 0)); ++k)
                if (byCosine[k].first >= bar)
                    candidates.insert(byCosine[k].second);
        } else {
            for (const auto& [file, evidence] : vectors)
                if (evidence.z >= zGate || evidence.cosine >= 0.7)
                    candidates.insert(file);
        }
        for (const auto& [file, coverage] : words.coverage)
            if (coverage >= 0.5 || nameOf(file).isMatch || (kindHinted(file) && coverage > 0))
                candidates.insert(file);
    }

    // Name sweep: names that carry the whole query. A case-insensitive
    // containment test rules out nearly every file before the full match.
    if (FileNameMatch::characterCount(lowered) >= 2) {
        for (const auto& [file, path] : m_filePath) {
            if (candidates.contains(file))
                continue;
            const QStringView component = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
            bool possible = component.startsWith(lowered, Qt::CaseInsensitive);
            if (!possible && !words.terms.isEmpty()) {
                possible = true;
                for (const QString& term : words.terms)
                    possible = possible && component.contains(term, Qt::CaseInsensitive);
            }
            if (!possible)
                continue;
            if (nameOf(file).boost >= 7 && filter.passes(file))
                candidates.insert(file);
        }
    }

    // Fuzzy name pass, only when little else was found.
    std::unordered_map<std::int64_t, double> fuzzy;
    const bool fewCandidates = limit < 6 ? candidates.size() < limit : candidates.size() < 5;
    const bool longTerm = std::any_of(words.terms.begin(), words.terms.end(),
                                      [](const QString& term) { return FileNameMatch::characterCount(term) >= 4; });
    if (!exact && !words.identifier && !isCode() && fewCandidates && longTerm) {
        const FileNameMatch::FuzzyTerms fuzzyTerms(words.terms);
        for (const auto& [file, path] : m_filePath) {
            if (candidates.contains(file) || !filter.passes(file))
                continue;
            if (const auto boost = fuzzyTerms.boost(path)) {
                fuzzy[file] = *boost;
                candidates.insert(file);
            }
        }
    }

    // Vector ranks by strength.
    std::vector<std::pair<double, std::int64_t>> byStrength;
    for (const std::int64_t file : candidates) {
        const auto it = vectors.find(file);
        if (it != vectors.end() && RankFusion::hasRankableEvidence(it->second.z, it->second.cosine))
            byStrength.emplace_back(RankFusion::sortable(RankFusion::strength(it->second.z, it->second.cosine)),
                                    file);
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
            const VectorEvidence& evidence = vectors.at(file);
            total += RankFusion::vectorPart(evidence.z, evidence.cosine, rank->second, zGate, vectorFactor);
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
        for (const auto& [file, kind] : m_fileKind) {
            if (!filter.passes(file))
                continue;
            const auto modified = m_fileMtime.find(file);
            ranked.push_back({file, modified == m_fileMtime.end() ? 0 : modified->second});
        }
    }

    // No NaN reaches the sort: every key goes through `sortable`.
    for (RankedFile& entry : ranked)
        entry.score = RankFusion::sortable(entry.score);
    std::sort(ranked.begin(), ranked.end(), [](const RankedFile& a, const RankedFile& b) {
        return a.score != b.score ? a.score > b.score : a.file < b.file;
    });
    if (ranked.size() > std::size_t(std::max(limit, 0)))
        ranked.resize(std::size_t(std::max(limit, 0)));
    return assemble(ranked, vectors, words, text, zGate);
}
