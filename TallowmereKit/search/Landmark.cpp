#include "search/Landmark.h"

#include "search/QueryText.h"
#include "search/SearchText.h"

namespace Landmark {

std::optional<QString> find(int page, const QStringList& texts, const QStringList& words) {
    // The first page needs no landmark: a viewer opens there anyway.
    if (page <= 1 || texts.size() < page) return std::nullopt;
    const QString& pageText = texts[page - 1];

    QStringList candidates;
    for (const QString& word : words) {
        // Words of one or two characters occur everywhere and find nothing.
        if (QueryText::graphemeCount(word) <= 2) continue;
        const auto ranges = SearchText::matches(word, pageText);
        if (ranges.empty()) continue;
        candidates << pageText.mid(ranges.front().start, ranges.front().end - ranges.front().start);
    }
    if (candidates.isEmpty()) return std::nullopt;

    QStringList earlier;
    earlier.reserve(page - 1);
    for (int i = 0; i < page - 1; ++i) earlier << SearchText::normalized(texts[i]).toLower();
    for (const QString& candidate : candidates) {
        const QString folded = SearchText::normalized(candidate).toLower();
        const bool seenBefore = std::any_of(earlier.begin(), earlier.end(),
                                            [&](const QString& text) { return text.contains(folded); });
        if (!seenBefore) return candidate;
    }
    // Every candidate is on an earlier page too: the first still lands near.
    return candidates.front();
}

} // namespace Landmark
