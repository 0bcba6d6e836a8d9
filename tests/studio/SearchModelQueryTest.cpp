// The browsing window model's query and filter handlers, its derived flags,
// and the synchronous part of a search start: which filters and pills a
// search uses, when there is nothing to search, and the code gate.
#include "StudioModelRig.h"

#include "searchstate/StudioNavigationRules.h"

#include <gtest/gtest.h>

namespace {
using Field = SearchModel::Field;

// Comparing the result with a QStringList checks the number, the order and the wording of the
// pills in one step.
QStringList titles(const QList<QueryPill>& pills)
{
    QStringList out;
    for (const QueryPill& pill : pills) out.append(pill.title);
    return out;
}
} // namespace

// The second, identical text has to be a complete no-op: the generation stays at 1, the engine
// gets no call and no change is announced.
TEST(SearchModelQuery, SameTextTwiceStartsOneSearch)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // A section is collapsed first so that the new query has something to reset; a changed text
    // opens the collapsed groups again.
    model.setCollapsedSections({QStringLiteral("kind-images")});
    model.setQuery(QStringLiteral("a"));
    EXPECT_EQ(model.generation, 1);
    EXPECT_TRUE(model.collapsedSections().isEmpty());
    // The count is read instead of assumed, because one text can start a word search as well as a
    // main search.
    const std::size_t searches = rig.searches().size();
    // Announcements made by the set-up are dropped here, so an empty list below can be blamed on
    // the repeated text alone.
    rig.announced.clear();
    model.setQuery(QStringLiteral("a"));
    EXPECT_EQ(model.generation, 1);
    EXPECT_EQ(rig.searches().size(), searches);
    EXPECT_TRUE(rig.announced.empty());
}

TEST(SearchModelQuery, TypingAndDeletingALetterReturnsToTheFeed)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("a"));
    // The assertion stops the test before front() would be called on an empty list.
    ASSERT_EQ(rig.openWords().size(), 1u);
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({QStringLiteral("/docs/a.txt")}));
    EXPECT_TRUE(model.hasResults());
    // No row has these ids. They need only be present, so that the empty set further down proves
    // that the selection was cleared.
    model.setSelectedIDs({QStringLiteral("x"), QStringLiteral("y")});

    // Taken after the answer and before the text is emptied, so an unchanged count means that
    // going back to the feed costs no search.
    const std::size_t searches = rig.searches().size();
    model.setQuery(QString());
    EXPECT_EQ(rig.searches().size(), searches);
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(model.results().ranked.empty());
    EXPECT_TRUE(model.activePills().isEmpty());
    EXPECT_EQ(model.selection(), std::nullopt);
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

TEST(SearchModelQuery, LineBreaksAloneAreNoQuery)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // Both texts run on the same model, so the second one also replaces a text that was blank
    // already. The second text mixes a carriage return, a line feed, a space and a tab, and still
    // has to count as empty.
    for (const QString& text : {QStringLiteral("\n"), QStringLiteral("\r\n \t")}) {
        model.setQuery(text);
        EXPECT_FALSE(model.hasActiveQuery());
        EXPECT_FALSE(model.isSearching());
        EXPECT_TRUE(rig.searches().empty());
    }
}

TEST(SearchModelQuery, FilterBarChoicesBecomeFiltersAndPills)
{
    // Each case makes one choice on a new model, then types its query and checks the filters and
    // the exact pill titles. An empty pills list is an expectation too: the kind and the folder
    // scope filter the search without showing a pill.
    struct Case {
        const char* name;
        std::function<void(SearchModel&)> choose;
        QString query;
        std::function<void(const QueryFilters&)> filters;
        QStringList pills;
    };
    const std::vector<Case> cases{
        {"size", [](SearchModel& m) { m.setActiveSize(SearchSizeFilter::medium); }, QStringLiteral("notes"),
         [](const QueryFilters& f) {
             // The limits are decimal megabytes, 1,000,000 to 50,000,000 bytes, which is the range
             // that the pill names.
             EXPECT_EQ(f.minSize, 1'000'000);
             EXPECT_EQ(f.maxSize, 50'000'000);
         },
         {QStringLiteral("1 \u2013 50 MB")}},
        {"small size", [](SearchModel& m) { m.setActiveSize(SearchSizeFilter::small); }, QStringLiteral("notes"),
         [](const QueryFilters& f) {
             // An open lower end is an unset value, not 0, so that code reading the filter can
             // tell "no limit" from a limit.
             EXPECT_EQ(f.minSize, std::nullopt);
             EXPECT_EQ(f.maxSize, 1'000'000);
         },
         {QStringLiteral("< 1 MB")}},
        {"date", [](SearchModel& m) { m.setActiveDate(SearchDateFilter::past7Days); }, QStringLiteral("notes"),
         [](const QueryFilters& f) { EXPECT_TRUE(f.minModified.has_value()); }, {QStringLiteral("Past 7 Days")}},
        {"timeline window",
         [](SearchModel& m) {
             // The flag is up just while the section changes and is lowered by hand before the
             // loop types the query, so the search itself starts with the flag down.
             m.syncingNavigation = true;
             m.setNavSection(StudioNavSection::timeline(StudioTimelineFilter::past7Days));
             m.syncingNavigation = false;
         },
         QStringLiteral("notes"),
         [](const QueryFilters& f) {
             // Inside a lambda ASSERT_TRUE returns from the lambda alone. That is enough to keep
             // the dereference below away from an empty optional, and the pill check of the case
             // still runs.
             ASSERT_TRUE(f.minModified.has_value());
             // Seven calendar days before the fake clock's wall time.
             EXPECT_NEAR(*f.minModified, 1'800'001'000.0 - 7 * 86'400, 2 * 3600);
         },
         {QStringLiteral("Past 7 days")}},
        {"all time window",
         [](SearchModel& m) {
             m.syncingNavigation = true;
             // This window sets no lower date at all, yet it still shows its pill, so a pill does
             // not imply that a filter value is set.
             m.setNavSection(StudioNavSection::timeline(StudioTimelineFilter::all));
             m.syncingNavigation = false;
         },
         QStringLiteral("notes"), [](const QueryFilters& f) { EXPECT_FALSE(f.minModified.has_value()); },
         {QStringLiteral("All Time")}},
        {"source", [](SearchModel& m) { m.setActiveSource(QStringLiteral("Safari")); }, QStringLiteral("notes"),
         [](const QueryFilters& f) { EXPECT_EQ(f.provenance, QStringLiteral("safari")); }, {QStringLiteral("safari")}},
        {"colour", [](SearchModel& m) { m.setActiveColor(DominantColorName::red); }, QStringLiteral("notes"),
         [](const QueryFilters& f) { EXPECT_EQ(f.color, DominantColorName::red); },
         {DominantColorNames::shortTitle(DominantColorName::red)}},
        {"kind replaces the typed kinds", [](SearchModel& m) { m.setActiveKind(ResultGroupKind::images); },
         QStringLiteral("kind:pdf notes"),
         [](const QueryFilters& f) { EXPECT_EQ(f.kinds, ResultGroupKinds::kinds(ResultGroupKind::images)); }, {}},
        {"tag section",
         [](SearchModel& m) {
             m.syncingNavigation = true;
             // The tag keeps its capital letter in both the filter and the pill, unlike the source
             // case, where Safari becomes safari in both.
             m.setNavSection(StudioNavSection::tag(QStringLiteral("Work")));
             m.syncingNavigation = false;
         },
         QStringLiteral("notes"), [](const QueryFilters& f) { EXPECT_EQ(f.tag(), QStringLiteral("Work")); },
         {QStringLiteral("Work")}},
        {"folder scope", [](SearchModel& m) { m.setActiveFolder(QStringLiteral("/home/user/Projects")); },
         QStringLiteral("notes"),
         [](const QueryFilters& f) { EXPECT_EQ(f.pathPrefix, QStringLiteral("/home/user/Projects")); }, {}},
    };
    // A rig per case keeps the choices apart; a filter left over from one case would add its pill
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioModelRig rig;
        // The choice comes before the text, so the filters read afterwards are those of a search
        // that started with the choice already in place.
        c.choose(*rig.model);
        rig.model->setQuery(c.query);
        c.filters(rig.model->activeFilters());
        EXPECT_EQ(titles(rig.model->activePills()), c.pills);
        // The main search runs under these filters too.
        ASSERT_FALSE(rig.openMain().empty());
    }
}

// The feed of a kind needs no search, but a second filter does. The test adds the filters one at a
// time to show where that border lies.
TEST(SearchModelQuery, WhenThereIsNothingToSearch)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // A kind alone shows that kind's feed.
    model.setActiveKind(ResultGroupKind::images);
    // Choosing the kind changes the filter and the library section together and leaves the engine
    // alone.
    EXPECT_TRUE(rig.searches().empty());
    EXPECT_EQ(model.filter(), ResultGroupKind::images);
    EXPECT_EQ(model.navSection(), StudioNavSection::library(ResultGroupKind::images));
    // A date as well: a search with an empty text under the filters.
    model.setActiveDate(SearchDateFilter::past24Hours);
    model.run();
    // The size is asserted before front() is used, and it also shows that just one main search is
    // open after run().
    ASSERT_EQ(rig.openMain().size(), 1u);
    EXPECT_EQ(rig.call(rig.openMain().front()).text, QString());
    EXPECT_TRUE(rig.openWords().empty()) << "no word preview without a text";
    // The images kind is still active here but adds no pill, so the date is the single entry.
    EXPECT_EQ(titles(model.activePills()), QStringList{QStringLiteral("Past 24 Hours")});
}

// Filter words go into the filters and are cut from the text; plain words go to the engine without
// the blanks around them.
TEST(SearchModelQuery, SearchTextOfFilterWordsAndOfPlainText)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("kind:pdf"));
    ASSERT_FALSE(rig.openMain().empty());
    EXPECT_EQ(rig.call(rig.openMain().back()).text, QString()) << "only filter words: an empty search text";
    model.setQuery(QStringLiteral("  tax receipt \n"));
    // The search for kind:pdf was never answered, so the last open main search is read instead of
    // the first. The outer blanks and the line break are gone, while the space between the two
    // words stays.
    EXPECT_EQ(rig.call(rig.openMain().back()).text, QStringLiteral("tax receipt"));
}

// The gate has three outcomes, tried in turn: no code roots gives codeOff, roots without a search
// text give codeHint, and roots with a text give no phase and a real search. In the first two
// nothing may reach the engine.
TEST(SearchModelQuery, CodeGate)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // The text is complete here, so the missing roots are the one reason for the refusal.
    model.setQuery(QStringLiteral("code: parser"));
    EXPECT_EQ(model.codePhase(), SearchPhase::codeOff);
    EXPECT_TRUE(rig.searches().empty());
    EXPECT_FALSE(model.hasResults());

    // The roots are set on the engine without telling the model, so the gate has to ask for them
    // again with the next query.
    rig.engine.runCodeRoots = {QStringLiteral("/src")};
    // This step also makes the next text count as a change. Setting "code: parser" twice in a row
    // would be ignored, as SameTextTwiceStartsOneSearch shows.
    model.setQuery(QStringLiteral("code:"));
    EXPECT_EQ(model.codePhase(), SearchPhase::codeHint);
    EXPECT_TRUE(rig.searches().empty());

    model.setQuery(QStringLiteral("code: parser"));
    EXPECT_EQ(model.codePhase(), std::nullopt);
    // The count covers every kind of search, so a word preview started beside the code search
    // would fail here.
    ASSERT_EQ(rig.searches().size(), 1u);
    const FakeEngine::Call& call = rig.call(rig.searches().front());
    EXPECT_TRUE(call.code);
    // The whole set is compared: a code search is narrowed to code files and to no other kind.
    EXPECT_EQ(call.filters.kinds, QSet<FileKind>{FileKind::code});
}

// The kind, the filter and the library section are three views of one choice. Each step sets one
// of them and reads the others, and the starting section matters for screenshots.
TEST(SearchModelQuery, KindStaysInStepWithTheLibrarySection)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setFilter(ResultGroupKind::images);
    EXPECT_EQ(model.activeKind(), ResultGroupKind::images);
    EXPECT_EQ(model.navSection(), StudioNavSection::library(ResultGroupKind::images));

    // The section is library images at this point and already covers screenshots, so setActiveKind
    // narrows the kind and leaves the section where it is.
    model.setActiveKind(ResultGroupKind::screenshots);
    EXPECT_EQ(model.filter(), ResultGroupKind::screenshots);
    EXPECT_EQ(model.navSection(), StudioNavSection::library(ResultGroupKind::images)) << "screenshots are images";

    model.setActiveKind(ResultGroupKind::video);
    EXPECT_EQ(model.navSection(), StudioNavSection::library(ResultGroupKind::video));

    // The same change from images to screenshots, now made through setFilter, does move the
    // section. The two setters therefore cannot be exchanged for each other.
    model.setFilter(ResultGroupKind::images);
    model.setFilter(ResultGroupKind::screenshots);
    EXPECT_EQ(model.navSection(), StudioNavSection::library(ResultGroupKind::screenshots));
    // The flag has to be down again after all these updates; left up, it would also cover later
    // changes of section.
    EXPECT_FALSE(model.syncingNavigation);
}

// Browsing a folder limits a search to it without counting as a filter. The test follows that
// scope while it is used, cleared, given back and replaced by another folder.
TEST(SearchModelQuery, FilterCountAndFolderScope)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.syncingNavigation = true;
    model.setNavSection(StudioNavSection::folder(QStringLiteral("/home/user/Projects")));
    model.syncingNavigation = false;
    EXPECT_EQ(model.effectiveSearchFolder(), QStringLiteral("/home/user/Projects"));
    // The scope comes from the section the user is in, so the count stays at 0 although a search
    // would be limited to the folder.
    EXPECT_EQ(model.activeFilterCount(), 0);

    model.setQuery(QStringLiteral("plan"));
    EXPECT_EQ(model.activeFilters().pathPrefix, QStringLiteral("/home/user/Projects"));
    // The text stays active while the scope is dropped, so the filters in use have to lose their
    // path at once, without a new text being typed.
    model.clearFolderScope();
    EXPECT_EQ(model.effectiveSearchFolder(), std::nullopt);
    EXPECT_EQ(model.activeFilters().pathPrefix, std::nullopt);
    model.setActiveColor(DominantColorName::blue);
    // The colour makes the count 1; neither the text nor the cleared folder adds to it.
    EXPECT_EQ(model.activeFilterCount(), 1);

    // Clearing the text gives the browsed folder its scope back.
    model.setActiveColor(std::nullopt);
    model.setQuery(QString());
    EXPECT_FALSE(model.folderScopeCleared());
    EXPECT_EQ(model.effectiveSearchFolder(), QStringLiteral("/home/user/Projects"));

    // Another folder than the browsed one counts as a search.
    model.setActiveFolder(QStringLiteral("/home/user/Other"));
    // No text is set here: the folder alone is enough for the model to be searching, and even so
    // it does not raise the filter count.
    EXPECT_TRUE(model.isSearching());
    EXPECT_EQ(model.activeFilterCount(), 0);
}

// A colour can come from the filter bar and from a typed word. Clearing it has to remove both, or
// the word left in the text would bring the filter back with the next search.
TEST(SearchModelQuery, ClearingTheColourStripsItsWords)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setActiveColor(DominantColorName::red);
    // The prefix is in capitals and a tab follows it, so the match has to ignore case and the rest
    // has to be trimmed: "sunset COLOR:red" with its tab becomes "sunset".
    model.setQuery(QStringLiteral("sunset COLOR:red\t"));
    ASSERT_TRUE(model.hasActiveQuery());
    model.setActiveColor(std::nullopt);
    EXPECT_EQ(model.query(), QStringLiteral("sunset"));
    EXPECT_EQ(model.activeFilters().color, std::nullopt);
    // The pills are checked by their kind, not by their title, so a colour pill with any wording
    // would be found.
    for (const QueryPill& pill : model.activePills()) EXPECT_NE(pill.kind.kind, QueryPill::Kind::Case::color);

    // With nothing else active the feed comes back.
    model.setQuery(QString());
    model.setActiveColor(DominantColorName::blue);
    // The text is empty, so the colour is all that keeps the search active, and taking it away has
    // to lead back to the feed.
    EXPECT_TRUE(model.hasActiveQuery());
    model.setActiveColor(std::nullopt);
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(model.results().ranked.empty());
}

TEST(SearchModelQuery, ClearSearchContextResetsEverySearchField)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setActiveSize(SearchSizeFilter::huge);
    model.setActiveSource(QStringLiteral("Mail"));
    model.setQuery(QStringLiteral("report"));
    // The search is answered first so that there are results to clear. The main search stays open
    // and serves for the late answer at the end.
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({QStringLiteral("/docs/report.pdf")}));
    const auto generation = model.generation;
    model.clearSearchContext();
    EXPECT_EQ(model.query(), QString());
    EXPECT_EQ(model.activeSize(), SearchSizeFilter::any);
    EXPECT_EQ(model.activeSource(), std::nullopt);
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(model.activePills().isEmpty());
    // The size and the source were set through different setters; an empty filter set shows that
    // neither is left in the filters.
    EXPECT_TRUE(model.activeFilters().isEmpty());
    EXPECT_EQ(model.generation, generation) << "clearing starts no search";
    EXPECT_FALSE(model.syncingNavigation);
    // A late answer of the cancelled search changes nothing.
    for (int index : rig.engine.openSearches()) rig.engine.answerSearch(index, hitsAt({QStringLiteral("/late.txt")}));
    // Time is moved on before the last check, so that results arriving with a short delay would be
    // noticed too.
    rig.clock.advance(1);
    EXPECT_FALSE(model.hasResults());
}

TEST(SearchModelQuery, FilterWordsOfAStoredQueryComeBackWithIt)
{
    // A reopened smart collection assigns the saved text as typed; the
    // search derives its filters from it again, so none are lost.
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // One text carries three things: "sunset" is searched, "kind:pdf" becomes the kind filter and
    // "last week" sets a lower date.
    model.setQuery(QStringLiteral("sunset kind:pdf last week"));
    EXPECT_EQ(model.activeFilters().kinds, QSet<FileKind>{FileKind::pdf});
    EXPECT_TRUE(model.activeFilters().minModified.has_value());
    // Both filter phrases have to be cut out; if one stayed, the engine would look for its words
    // as well.
    EXPECT_EQ(rig.call(rig.openMain().back()).text, QStringLiteral("sunset"));
}

// The colour, folder and reset commands run one after another on one model, so each block starts
// from the state that the block before it left.
TEST(SearchModelQuery, PickingAndResettingFilters)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.syncingNavigation = true;
    model.setNavSection(StudioNavSection::settings(SettingsTab::general));
    model.syncingNavigation = false;
    model.applyColorFilter(DominantColorName::green);
    EXPECT_EQ(model.navSection(), StudioNavSection::library()) << "settings cannot show colour results";
    EXPECT_EQ(model.activeColor(), DominantColorName::green);
    EXPECT_TRUE(model.hasActiveQuery());

    // The colour is now active by choice and by word. Applying the same colour again switches it
    // off and also strips the word from the text.
    model.setQuery(QStringLiteral("leaves color:green"));
    model.applyColorFilter(DominantColorName::green);
    EXPECT_EQ(model.activeColor(), std::nullopt);
    EXPECT_EQ(model.query(), QStringLiteral("leaves"));

    model.setSelectedFolderFilter(QStringLiteral("/home/user/Photos"));
    EXPECT_EQ(model.activeFilters().pathPrefix, QStringLiteral("/home/user/Photos"));
    // A folder picked through setSelectedFolderFilter counts as a filter, while the folder set
    // with setActiveFolder in FilterCountAndFolderScope does not.
    EXPECT_EQ(model.activeFilterCount(), 1);
    model.setSelectedFolderFilter(std::nullopt);
    // Removing the folder is remembered as a cleared scope, the same state that clearFolderScope
    // leads to.
    EXPECT_TRUE(model.folderScopeCleared());
    EXPECT_EQ(model.activeFilters().pathPrefix, std::nullopt);

    // The size is set in the filter bar and the kind is typed, so the reset has to deal with both
    // sources and keep just the plain word.
    model.setActiveSize(SearchSizeFilter::large);
    model.setQuery(QStringLiteral("leaves kind:image"));
    // The comparison is "greater than", because the reset may raise the generation by more than
    // one while it clears several fields.
    const auto before = model.generation;
    model.resetFilters();
    EXPECT_GT(model.generation, before) << "the remaining text is searched";
    EXPECT_EQ(model.query(), QStringLiteral("leaves"));
    EXPECT_EQ(model.activeSize(), SearchSizeFilter::any);
    EXPECT_EQ(model.activeFilterCount(), 0);
    EXPECT_FALSE(model.syncingNavigation);

    model.syncingNavigation = true;
    model.setNavSection(StudioNavSection::applications());
    model.syncingNavigation = false;
    // In the applications section a reset does not end without a folder: it puts the folder of
    // that section back.
    model.resetFilters();
    EXPECT_EQ(model.activeFolder(), StudioNavigationRules::applicationsFolder);
}
