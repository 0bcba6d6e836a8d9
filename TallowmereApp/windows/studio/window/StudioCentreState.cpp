// StudioCentreState: see StudioCentreState.h.
#include "studio/window/StudioCentreState.h"

#include "components/StringTable.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"

#include <QFileInfo>

namespace {

// White space other than line breaks taken off both ends.
QString trimmedBlanks(const QString& text)
{
    auto isBlank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x85); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

QString folderNameOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
    const QString name = QFileInfo(trimmed).fileName();
    return name.isEmpty() ? trimmed : name;
}

QString quoted(const QString& lead, const QString& name)
{
    return lead + name + QStringLiteral("\u201D");
}

} // namespace

StudioCentreInputs StudioCentreInputs::from(const SearchModel& search)
{
    StudioCentreInputs in;
    in.hasActiveQuery = search.hasActiveQuery();
    in.hasResults = search.hasResults();
    in.isSearchLoading = search.isSearchLoading();
    in.isSimilarityLoading = search.isSimilarityLoading();
    in.imagePreparing = search.imageQueryState() == ImageQueryState::preparing;
    in.imageFailed = search.imageQueryState() == ImageQueryState::failed;
    in.hasCodePhase = search.codePhase().has_value();
    in.hasSearchProblem = search.searchProblem().has_value();
    in.hasRankedOrWeaker = !search.results().ranked.empty() || !search.results().weaker.empty();
    return in;
}

namespace StudioCentreRules {

StudioCentreOuter outer(int rootCount, int unavailableCount, long long searchableCount)
{
    if (rootCount == 0) return StudioCentreOuter::libraryPreparation;
    if (unavailableCount == rootCount && searchableCount == 0) return StudioCentreOuter::folderDiagnostics;
    return StudioCentreOuter::resultArea;
}

StudioCentreOuter outer(const AppModel& model)
{
    return outer(int(model.settings().roots.size()), int(model.unavailableRoots().size()), model.status().searchable);
}

StudioCentreState state(const StudioCentreInputs& in)
{
    if (!in.hasActiveQuery && !in.hasResults) return StudioCentreState::mediaCanvas;
    if (in.imagePreparing) return StudioCentreState::imageReading;
    if (in.imageFailed) return StudioCentreState::imageError;
    if (in.hasCodePhase) return StudioCentreState::codePlaceholder;
    if (in.isSimilarityLoading || (!in.hasResults && in.isSearchLoading)) return StudioCentreState::loading;
    if (!in.hasResults) return StudioCentreState::blankCanvas;
    if (in.hasSearchProblem) return StudioCentreState::searchProblem;
    if (in.hasRankedOrWeaker) return StudioCentreState::results;
    return StudioCentreState::noMatches;
}

StudioResultView resultView(bool isCode, StudioViewMode mode)
{
    if (isCode) return StudioResultView::code;
    switch (mode) {
    case StudioViewMode::list: return StudioResultView::list;
    case StudioViewMode::columns: return StudioResultView::columns;
    case StudioViewMode::gallery: return StudioResultView::gallery;
    case StudioViewMode::grid: break;
    }
    return StudioResultView::grid;
}

QString noMatchesTitle(const QString& query, const std::optional<QString>& similarityName,
                       const std::optional<QString>& queryImagePath)
{
    const QString trimmed = trimmedBlanks(query);
    if (!trimmed.isEmpty()) return quoted(QStringLiteral("No good matches for \u201C"), trimmed);
    if (similarityName) return quoted(QStringLiteral("No similar items found for \u201C"), *similarityName);
    if (queryImagePath) return quoted(QStringLiteral("No similar items found for \u201C"), folderNameOf(*queryImagePath));
    return QStringLiteral("No similar items found");
}

QString noMatchesMessage(bool folderSearchWasLimited, bool isCode, StudioSearchKind kind)
{
    if (folderSearchWasLimited)
        return StringTable::localized(
            QStringLiteral("The folder scan reached its limit. Choose a smaller folder or a more specific filename."));
    if (kind == StudioSearchKind::likeness)
        return StringTable::localized(QStringLiteral(
            "Nothing indexed looks close enough to it. Try another file, or add the folders where similar files are."));
    // The colour filter keeps the pictures that show enough of the colour.
    if (kind == StudioSearchKind::colour)
        return StringTable::localized(QStringLiteral(
            "No indexed picture shows enough of this color. Try another color, or add words to search for."));
    if (kind == StudioSearchKind::filters)
        return StringTable::localized(
            QStringLiteral("No indexed file matches every filter chosen. Remove a filter, or add words to search for."));
    if (isCode) return StringTable::localized(QStringLiteral("Try saying what the code does, or a name that's in it."));
    return StringTable::localized(
        QStringLiteral("Try describing what's in it: what you'd see or hear, or words you remember."));
}

QString searchedIn(const std::optional<QString>& scopeFolder, const QStringList& roots)
{
    if (scopeFolder) return QStringLiteral("Searched in: ") + folderNameOf(*scopeFolder);
    if (roots.isEmpty()) return StringTable::localized(QStringLiteral("No folders indexed"));
    QStringList names;
    for (const QString& root : roots) names << folderNameOf(root);
    return StringTable::localized(QStringLiteral("Searched all indexed folders: ")) + names.join(QStringLiteral(", "));
}

bool isLikeness(const QString& query, bool similaritySearch, bool hasQueryPicture)
{
    return similaritySearch || (hasQueryPicture && trimmedBlanks(query).isEmpty());
}

StudioSearchKind searchKind(const QString& query, bool similaritySearch, bool hasQueryPicture, bool hasColour,
                            bool hasFilters)
{
    if (isLikeness(query, similaritySearch, hasQueryPicture)) return StudioSearchKind::likeness;
    if (!trimmedBlanks(query).isEmpty()) return StudioSearchKind::words;
    if (hasColour) return StudioSearchKind::colour;
    if (hasFilters) return StudioSearchKind::filters;
    return StudioSearchKind::words;
}

StudioNoMatches noMatches(const SearchModel& search, const AppModel& model)
{
    const bool code = search.isCode();
    std::optional<QString> similarityName;
    if (search.similaritySourceRow()) similarityName = search.similaritySourceRow()->name;
    return StudioNoMatches{
        code ? QStringLiteral("chevron.left.forwardslash.chevron.right") : QStringLiteral("magnifyingglass"),
        noMatchesTitle(search.query(), similarityName, search.queryImageURL()),
        noMatchesMessage(search.folderSearchWasLimited(), code,
                         searchKind(search.query(), search.isSimilaritySearch(),
                                    search.queryImageURL() || search.queryImageThumbnail() || search.queryImageVector(),
                                    search.activeColor().has_value(), search.activeFilterCount() > 0)),
        searchedIn(search.effectiveSearchFolder(), model.settings().roots),
    };
}

bool showsBatchBar(int selectedCount)
{
    return selectedCount >= 2;
}

int batchBarBottomPadding(bool shelfHasRows, bool nowPlayingBarShown)
{
    if (!shelfHasRows) return 16;
    return nowPlayingBarShown ? 50 : 88;
}

} // namespace StudioCentreRules
