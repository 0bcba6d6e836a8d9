// Which view fills the centre of a library or search page, decided from the
// window model and the application model alone, and the texts of the
// no-matches state. Pure; the centre view asks it at every change of a value
// it reads, the tests ask it with hand-made inputs.
#pragma once

#include "components/StudioViewMode.h"

#include <QString>
#include <QStringList>
#include <optional>

class AppModel;
class SearchModel;

// What takes the whole centre before any result state is considered.
enum class StudioCentreOuter { libraryPreparation, folderDiagnostics, resultArea };

// The state of the result area; the first rule that holds wins.
enum class StudioCentreState {
    mediaCanvas,
    imageReading,
    imageError,
    codePlaceholder,
    loading,
    blankCanvas,
    searchProblem,
    results,
    noMatches,
};

// The view that shows the results.
enum class StudioResultView { code, grid, list, columns, gallery };

struct StudioCentreInputs {
    bool hasActiveQuery = false;
    bool hasResults = false;
    bool isSearchLoading = false;
    bool isSimilarityLoading = false;
    bool imagePreparing = false;
    bool imageFailed = false;
    bool hasCodePhase = false;
    bool hasSearchProblem = false;
    bool hasRankedOrWeaker = false;

    static StudioCentreInputs from(const SearchModel& search);
};

// How a search without matches was asked, for the tip under its title.
enum class StudioSearchKind { words, likeness, colour, filters };

// The texts of the no-matches state.
struct StudioNoMatches {
    QString symbol;
    QString title;
    QString message;
    QString searchedIn;
};

namespace StudioCentreRules {

StudioCentreOuter outer(int rootCount, int unavailableCount, long long searchableCount);
StudioCentreOuter outer(const AppModel& model);
StudioCentreState state(const StudioCentreInputs& inputs);
StudioResultView resultView(bool isCode, StudioViewMode mode);

// "No good matches for “q”" (never translated), or one of the
// "No similar items found" forms when the trimmed query is empty.
QString noMatchesTitle(const QString& query, const std::optional<QString>& similarityName,
                       const std::optional<QString>& queryImagePath);
// The tip under it: a likeness search (Find Similar) gets its own, since
// describing the file in words does not apply to it, and so do a search by
// a colour alone and one by other filters alone (a date, a size, a source).
QString noMatchesMessage(bool folderSearchWasLimited, bool isCode,
                         StudioSearchKind kind = StudioSearchKind::words);
// Whether a search is one by likeness: Find Similar, or a picture as the
// query with no words typed beside it (the title then reads "No similar
// items found").
bool isLikeness(const QString& query, bool similaritySearch, bool hasQueryPicture);
// How a search was asked: by likeness (see isLikeness), by a colour filter
// with no words and no picture, by other filters alone, or by words.
StudioSearchKind searchKind(const QString& query, bool similaritySearch, bool hasQueryPicture, bool hasColour,
                            bool hasFilters = false);
// The searched-in line: the scope folder's name, "No folders indexed", or
// every chosen folder's name.
QString searchedIn(const std::optional<QString>& scopeFolder, const QStringList& roots);
StudioNoMatches noMatches(const SearchModel& search, const AppModel& model);

// The batch bar shows for two selected items or more.
bool showsBatchBar(int selectedCount);
// Above the staging shelf when it holds rows: higher when no now-playing
// bar already lifts the content.
int batchBarBottomPadding(bool shelfHasRows, bool nowPlayingBarShown);

} // namespace StudioCentreRules
