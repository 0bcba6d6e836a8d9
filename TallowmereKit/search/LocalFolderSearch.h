// Finds files by name in a folder outside the index: a breadth-first walk
// within a budget of entries examined, hits and time, returning hits of the
// same shape as index hits. On this platform there is no system-wide name
// search to fall back on, so a walk cut short by a budget always reports
// that it was limited. The browsing window runs it on a worker thread when a
// search inside the folder it shows finds nothing in the index; it can be
// cancelled through the stop token, checked before every entry.
#pragma once

#include "Platform/Error.h"
#include "search/QueryFilters.h"
#include "search/SearchHit.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <stop_token>

class SearchCancelled : public TallowmereError {
public:
    SearchCancelled() : TallowmereError(QStringLiteral("search cancelled")) {}
};

namespace LocalFolderSearch {

struct Output {
    QList<SearchHit> hits;
    // True when a budget cut the walk short: matches may have been missed.
    bool wasLimited = false;
    bool operator==(const Output&) const = default;
};

// Throws SearchCancelled when `stop` is requested; nothing else.
Output search(const QString& folder, const QString& query, const QueryFilters& filters,
              const QStringList& excludedFolders, const QSet<QString>& excludedExtensions, int maximumVisited,
              int maximumMatches, double timeLimit, std::stop_token stop = {});

// The words of a text as the walk matches them: split at white space and at
// "-", "_", "." and "/"; case kept.
QStringList queryTokens(const QString& text);

} // namespace LocalFolderSearch
