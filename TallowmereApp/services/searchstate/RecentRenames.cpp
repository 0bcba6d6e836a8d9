// Recently seen renames and their application to late results.
#include "searchstate/RecentRenames.h"

#include "index/IndexStore.h"

#include <algorithm>

namespace {
// A cheap first test without building strings: only a path that starts with
// the old path can have a rewrite.
bool mayMove(const QString& path, const QString& from)
{
    if (from.isEmpty()) return false;
    // A closing slash is cut so that the folder itself passes too: "/a/b/" is tested as "/a/b". A
    // lone "/" stays whole.
    const QStringView old = from.size() > 1 && from.endsWith(QLatin1Char('/')) ? QStringView(from).chopped(1)
                                                                                 : QStringView(from);
    // A plain prefix test, so "/a/bc" also passes for "/a/b"; remappedPath gives the real answer
    // in rewritten().
    return path.startsWith(old);
}

bool touches(const ResultSet& set, const QString& from)
{
    auto any = [&](const std::vector<ResultRow>& rows) {
        return std::any_of(rows.begin(), rows.end(), [&](const ResultRow& row) { return mayMove(row.url, from); });
    };
    if (any(set.ranked) || any(set.weaker)) return true;
    return std::any_of(set.groups.begin(), set.groups.end(), [&](const ResultGroup& group) { return any(group.rows); });
}
} // namespace

void RecentRenames::remember(const QString& from, const QString& to, double now)
{
    // An entry made at 100 is kept up to and including 130. Appending after the clean-up keeps the
    // oldest first, which applying() relies on.
    std::erase_if(m_entries, [&](const Entry& entry) { return !isCurrent(entry, now); });
    m_entries.push_back({from, to, now});
}

std::optional<ResultRow> RecentRenames::rewritten(const ResultRow& row, const QString& from, const QString& to)
{
    if (!mayMove(row.url, from)) return std::nullopt;
    const std::optional<QString> path = IndexStore::remappedPath(row.url, from, to);
    if (!path) return std::nullopt;
    return row.renaming(*path);
}

std::vector<ResultRow> RecentRenames::applying(std::vector<ResultRow> rows, double now) const
{
    // Renames form the outer loop, so each one sees the paths left by those before it. With A → B
    // and B → C remembered, a row at A becomes B in the first pass and C in the second.
    for (const Entry& entry : m_entries) {
        if (!isCurrent(entry, now)) continue;
        for (ResultRow& row : rows)
            if (auto moved = rewritten(row, entry.from, entry.to)) row = std::move(*moved);
    }
    return rows;
}

std::vector<SearchHit> RecentRenames::applying(std::vector<SearchHit> hits, double now) const
{
    for (const Entry& entry : m_entries) {
        if (!isCurrent(entry, now)) continue;
        for (SearchHit& hit : hits)
            if (mayMove(hit.path, entry.from)) hit = hit.remappingPath(entry.from, entry.to);
    }
    return hits;
}

ResultSet RecentRenames::applying(ResultSet set, double now) const
{
    for (const Entry& entry : m_entries)
        if (isCurrent(entry, now) && touches(set, entry.from)) set.remapRenamedPath(entry.from, entry.to);
    return set;
}
