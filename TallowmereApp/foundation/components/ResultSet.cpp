// Grouping of result rows and their rewrite after moves.
#include "components/ResultSet.h"

#include "index/IndexStore.h"
#include "search/Searcher.h"

#include <QHash>

namespace ResultGroupKinds {

QString toText(ResultGroupKind kind) {
    switch (kind) {
    case ResultGroupKind::screenshots: return QStringLiteral("screenshots");
    case ResultGroupKind::images: return QStringLiteral("images");
    case ResultGroupKind::documents: return QStringLiteral("documents");
    case ResultGroupKind::video: return QStringLiteral("video");
    case ResultGroupKind::audio: return QStringLiteral("audio");
    case ResultGroupKind::code: return QStringLiteral("code");
    }
    return {};
}

QString title(ResultGroupKind kind) {
    switch (kind) {
    case ResultGroupKind::screenshots: return QStringLiteral("Screenshots");
    case ResultGroupKind::images: return QStringLiteral("Images");
    case ResultGroupKind::documents: return QStringLiteral("Documents");
    case ResultGroupKind::video: return QStringLiteral("Video");
    case ResultGroupKind::audio: return QStringLiteral("Audio");
    case ResultGroupKind::code: return QStringLiteral("Code");
    }
    return {};
}

std::optional<ResultGroupKind> fromText(QStringView text) {
    for (ResultGroupKind kind : allResultGroupKinds)
        if (toText(kind) == text)
            return kind;
    return std::nullopt;
}

QSet<FileKind> kinds(ResultGroupKind kind) {
    switch (kind) {
    case ResultGroupKind::screenshots: return {FileKind::screenshot};
    case ResultGroupKind::images: return {FileKind::image, FileKind::screenshot};
    case ResultGroupKind::documents: return {FileKind::pdf, FileKind::doc};
    case ResultGroupKind::video: return {FileKind::video};
    case ResultGroupKind::audio: return {FileKind::audio};
    case ResultGroupKind::code: return {FileKind::code};
    }
    return {};
}

const std::array<ResultGroupKind, 4>& files() {
    static constexpr std::array<ResultGroupKind, 4> list{ResultGroupKind::images, ResultGroupKind::documents,
                                                         ResultGroupKind::video, ResultGroupKind::audio};
    return list;
}

ResultGroupKind groupOf(FileKind kind) {
    switch (kind) {
    case FileKind::screenshot:
    case FileKind::image: return ResultGroupKind::images;
    case FileKind::pdf:
    case FileKind::doc: return ResultGroupKind::documents;
    case FileKind::video: return ResultGroupKind::video;
    case FileKind::audio: return ResultGroupKind::audio;
    case FileKind::code: return ResultGroupKind::code;
    }
    return ResultGroupKind::documents;
}

} // namespace ResultGroupKinds

ResultSet::ResultSet(const std::vector<SearchHit>& hits, const QString& query, int rowsPerGroup) {
    const QStringList terms = Searcher::terms(query);
    const int cap = std::max(rowsPerGroup, 0);
    ranked.reserve(hits.size());
    QHash<int, size_t> groupIndex;
    // The searcher's guesses that score below half of the first hit are the
    // weaker matches, folded under the results in every view, and so are all
    // guesses after the first when the first is a guess itself: a query that
    // nothing answers shows the file nearest by meaning, and the other near
    // files in the fold under it. The first hit is never one, so a page with
    // hits always has a ranked row.
    const double first = hits.empty() ? 0 : hits.front().score;
    const bool guessesOnly = !hits.empty() && hits.front().isSemanticGuess;
    for (const SearchHit& hit : hits) {
        if (hit.isSemanticGuess && &hit != &hits.front() && (guessesOnly || (first > 0 && hit.score < first * 0.5))) {
            weaker.emplace_back(hit, terms);
            continue;
        }
        ranked.emplace_back(hit, terms);
        const ResultGroupKind kind = ResultGroupKinds::groupOf(hit.kind);
        auto found = groupIndex.constFind(int(kind));
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(int(kind), groups.size());
            groups.push_back(ResultGroup{kind, {}, 0});
        }
        ResultGroup& group = groups[*found];
        ++group.total;
        if (int(group.rows.size()) < cap)
            group.rows.push_back(ranked.back());
    }
}

const ResultSet& ResultSet::empty() {
    static const ResultSet set;
    return set;
}

void ResultSet::remapRenamedPath(const QString& from, const QString& to) {
    auto remap = [&](ResultRow& row) {
        if (auto path = IndexStore::remappedPath(row.url, from, to))
            row = row.renaming(*path);
    };
    for (ResultRow& row : ranked)
        remap(row);
    for (ResultRow& row : weaker)
        remap(row);
    for (ResultGroup& group : groups)
        for (ResultRow& row : group.rows)
            remap(row);
}
