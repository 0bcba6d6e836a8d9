// The pure decisions behind the browsing window's navigation.
#include "searchstate/StudioNavigationRules.h"

#include "Platform/StringTable.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace StudioNavigationRules {

using Kind = StudioNavSection::Kind;

StudioNavSection initialSection(const QString& debugValue)
{
    // The whole value is matched after one lowercasing, so "Vault" and "SECRETVAULT" both open the
    // private collection. Nothing is trimmed: an empty value, or "vault" with a trailing space,
    // falls through to the library.
    const QString value = debugValue.toLower();
    if (value == QLatin1String("organizer") || value == QLatin1String("smartorganizer"))
        return StudioNavSection::smartOrganizer();
    if (value == QLatin1String("duplicates") || value == QLatin1String("findduplicates"))
        return StudioNavSection::findDuplicates();
    if (value == QLatin1String("vault") || value == QLatin1String("secretvault"))
        return StudioNavSection::secretVault();
    if (value == QLatin1String("studio") || value == QLatin1String("momentstudio"))
        return StudioNavSection::momentStudio();
    if (value == QLatin1String("settings") || value == QLatin1String("pref") || value == QLatin1String("preferences"))
        return StudioNavSection::settings(SettingsTab::general);
    return StudioNavSection::library();
}

bool isBin(const StudioNavSection& section)
{
    return section.kind() == Kind::bin || section.kind() == Kind::smartBin;
}

bool moveClearsSearch(const StudioNavSection& previous, const StudioNavSection& target)
{
    // Bins and workflow pages are settled first, on whichever side they count, so the switch below
    // looks only at the target's kind. Leaving a bin for a library section with a kind therefore
    // clears the search, although the same target reached from elsewhere would keep it.
    if (isBin(previous) || isBin(target) || target.isWorkflow()) return true;
    switch (target.kind()) {
    // A library target with no kind is the home section and clears; one with a kind only narrows
    // the results, so the typed query goes along.
    case Kind::library: return !target.libraryKind().has_value();
    case Kind::recent:
    case Kind::timeline: return true;
    default: return false;
    }
}

bool isTabChange(const StudioNavSection& previous, const StudioNavSection& target)
{
    return (previous.kind() == Kind::staleAssets && target.kind() == Kind::staleAssets)
        || (previous.kind() == Kind::settings && target.kind() == Kind::settings);
}

bool remembersFocus(const StudioNavSection& section)
{
    return !section.isWorkflow();
}

bool kindDropsColor(ResultGroupKind kind)
{
    return kind != ResultGroupKind::screenshots && kind != ResultGroupKind::images;
}

QString withoutColorTokens(const QString& query)
{
    // The cheap substring test lets an ordinary query come back exactly as typed, outer spaces
    // included; only a query that holds "color:" is trimmed at the end.
    if (!query.toLower().contains(QLatin1String("color:"))) return query;
    static const QRegularExpression colorToken(
        QStringLiteral("color:\\w+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // "cat color:red" becomes "cat". Removing a token from the middle leaves the spaces of both
    // its sides, since only the ends are trimmed.
    QString stripped = query;
    stripped.remove(colorToken);
    return stripped.trimmed();
}

QList<QueryPill> withoutColorPills(const QList<QueryPill>& pills)
{
    QList<QueryPill> kept;
    for (const QueryPill& pill : pills)
        if (pill.kind.kind != QueryPill::Kind::Case::color) kept.append(pill);
    return kept;
}

int steppedIndex(int count, int current, int step, bool grid)
{
    // The clamp below needs a lower bound no greater than its upper one, and count - 1 would be
    // negative without rows.
    if (count <= 0) return -1;
    // In a plain list a step of 4 from row 2 lands on 3; in the grid it lands on 6, if there are
    // that many rows.
    if (!grid && (step >= 2 || step <= -2)) step = step > 0 ? 1 : -1;
    // 64-bit so an extreme step cannot overflow before the clamp.
    const long long target = static_cast<long long>(current) + step;
    // With nothing focused (-1), a step of 1 gives 0, and a step of -1 gives -2, which clamps to 0
    // as well, so either direction focuses the first row.
    return static_cast<int>(std::clamp<long long>(target, 0, count - 1));
}

std::optional<QString> parentFolder(const QString& path)
{
    // Cleaning drops a trailing slash first; otherwise the last slash of "/a/b/" would be its end
    // and the result "/a/b" instead of "/a".
    const QString start = QDir::cleanPath(path);
    const qsizetype slash = start.lastIndexOf(u'/');
    if (slash < 0 || start == QLatin1String("/")) return std::nullopt;
    // "/a" has its only slash at 0, where left(0) would give an empty path, so the root is spelled
    // out. A relative name without a slash has no parent here.
    return slash == 0 ? QStringLiteral("/") : start.left(slash);
}

namespace {

// The first pill of the kind in list order wins; later ones of the same kind are ignored.
std::optional<QString> firstPillPhrase(const QList<QueryPill>& pills, QueryPill::Kind::Case kind)
{
    for (const QueryPill& pill : pills)
        if (pill.kind.kind == kind) return pill.matchedPhrase;
    return std::nullopt;
}

} // namespace

SmartBin smartBinDraft(const SmartBinSearch& search, const QString& typedName)
{
    // What the smart collection holds, in its stored text forms; the store
    // gives it an id and a date when it saves it.
    SmartBin draft;
    QString q = search.query.trimmed();
    // A colour already typed in the query wins over the chosen filter, so the draft does not gain
    // a second colour token from here. Otherwise "beach" with a colour becomes "beach color:"
    // followed by that colour's token.
    if (search.color && !q.toLower().contains(QLatin1String("color:"))) {
        const QString token = QStringLiteral("color:") + DominantColorNames::queryToken(*search.color);
        q = q.isEmpty() ? token : q + u' ' + token;
    }
    draft.query = q;
    if (search.kind) draft.kindFilter = ResultGroupKinds::toText(*search.kind);
    // A date chosen as a filter beats one recognised in the typed text; the pill's phrase is used
    // only while the filter stands at anytime. The source below follows the same order, while the
    // size has no pill to fall back on.
    if (search.date != SearchDateFilter::anytime)
        draft.dateFilter = SearchDateFilters::rawValue(search.date);
    else
        draft.dateFilter = firstPillPhrase(search.pills, QueryPill::Kind::Case::temporal);
    draft.folderScope = search.folder;
    draft.sourceFilter = search.source ? search.source
                                       : firstPillPhrase(search.pills, QueryPill::Kind::Case::provenance);
    if (search.size != SearchSizeFilter::any) draft.sizeFilter = SearchSizeFilters::rawValue(search.size);

    QString defaultName;
    // The query here already includes the added colour token, so a search by colour alone is named
    // after that token.
    if (!q.isEmpty())
        defaultName = q;
    else if (search.color)
        defaultName = DominantColorNames::shortTitle(*search.color);
    else if (search.kind)
        defaultName = ResultGroupKinds::toText(*search.kind);
    else if (search.folder)
        defaultName = *search.folder;
    else
        defaultName = StringTable::localized(QStringLiteral("Saved Search"));

    const QString typed = typedName.trimmed();
    QString name = (typed.isEmpty() ? defaultName : typed).trimmed();
    // Reached when the chosen default trims to nothing, such as a folder made of spaces, so the
    // draft still gets a readable name.
    if (name.isEmpty()) name = q.isEmpty() ? StringTable::localized(QStringLiteral("All Assets")) : q;
    draft.name = name;
    return draft;
}

} // namespace StudioNavigationRules
