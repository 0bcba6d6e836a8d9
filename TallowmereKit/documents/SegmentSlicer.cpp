// Scoring and picking segments for a question.
#include "documents/SegmentSlicer.h"

#include "documents/ForensicText.h"

#include <algorithm>
#include <vector>

namespace SegmentSlicer {

QStringList tokenize(const QString& query) { return ForensicText::words(query, 2); }

QList<DocumentSegment> slice(const QList<DocumentSegment>& segments, const QString& query, qsizetype maxSegments) {
    maxSegments = std::max<qsizetype>(0, maxSegments);
    if (segments.size() <= maxSegments) return segments;
    const QStringList tokens = tokenize(query);
    if (tokens.isEmpty()) return segments.mid(0, maxSegments);

    const QString whole = ForensicText::lowered(query);
    std::vector<std::pair<qsizetype, double>> scored;  // segment index, score
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString text = ForensicText::lowered(segments[i].text);
        double score = ForensicText::contains(text, whole) ? 10.0 : 0.0;
        for (const QString& token : tokens)
            if (ForensicText::contains(text, token)) score += 1.0;
        scored.emplace_back(i, score);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    scored.resize(std::size_t(maxSegments));

    QList<DocumentSegment> result;
    for (const auto& [index, score] : scored)
        if (score > 0) result << segments[index];
    if (result.isEmpty()) return segments.mid(0, maxSegments);
    if (result.size() >= maxSegments) return result;
    // Fill up from the top pairs, one segment per page of a file. The scored
    // ones are already in; each is skipped as sharing its own page.
    for (const auto& [index, score] : scored) {
        if (result.size() >= maxSegments) break;
        const DocumentSegment& candidate = segments[index];
        const bool samePage = std::any_of(result.begin(), result.end(), [&](const DocumentSegment& kept) {
            return kept.fileURL == candidate.fileURL && kept.pageNumber == candidate.pageNumber;
        });
        if (!samePage) result << candidate;
    }
    return result;
}

}  // namespace SegmentSlicer
