// Navigation of the browsing window model on the scripted engine: what a move
// sets, the history stacks, collections and smart collections that are gone,
// saving and reopening smart collections, tab changes, the workflow back
// command, multi-selection, going up and new folders in a scratch folder.
#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "collections/CollectionsStore.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "index/SafeSpecManager.h"
#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using S = StudioNavSection;

// Each test gets its own model with its own engine, clock, defaults and scratch folder, but the
// collections store and the toast manager are process-wide. The constructor therefore empties the
// store and records toasts and field announcements, so the tests can compare complete lists.
class SearchModelNav : public ::testing::Test {
protected:
    // Members are built in declaration order, not in the order written here: scratch must exist
    // before defaults takes its path, and engine, clock and defaults before the model that is
    // given them. Reordering the fields below would hand over objects not yet constructed.
    SearchModelNav() : defaults(QStringLiteral("studio-nav"), scratch.path()), model(engine, clock, defaults)
    {
        // The store outlives each test, so collections left by an earlier one would otherwise show
        // up here and break checks such as the count of saved smart collections.
        CollectionsStore::shared().setCollections({});
        CollectionsStore::shared().setSmartBins({});
        // The model is passed as the context object, so the connection ends with it. The shared
        // toast manager lives on, and without that context a later toast would call into a fixture
        // that is gone.
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, &model,
                         [this](const QString& message) { toasts.append(message); });
        // Connected after the model is constructed, so the list holds what the tests cause, in the
        // order announced. Tests that count announcements clear it first.
        QObject::connect(&model, &SearchModel::changed, [this](SearchModel::Field field) { fields.push_back(field); });
    }

    // Runs the event loop until `done` holds (worker answers come back queued).
    static bool waitFor(const std::function<bool()>& done)
    {
        // The 20 seconds are a ceiling for a slow machine, not a usual wait: the loop ends as soon
        // as the condition holds, and each pass handles events for at most about 20 ms.
        QDeadlineTimer deadline(20'000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The condition is asked once more, so an answer that arrives in the last pass still
        // counts. False means the time ran out.
        return done();
    }

    int announcedCount(SearchModel::Field field) const { return int(std::count(fields.begin(), fields.end(), field)); }

    TempFolder scratch;
    UserDefaults defaults;
    FakeEngine engine;
    FakeClock clock;
    SearchModel model;
    QStringList toasts;
    std::vector<SearchModel::Field> fields;
};

// Table of moves, each checked for both kind fields and the folder. Only the two folder-like
// targets may leave an active folder; the kind, tag and home moves must leave none.
TEST_F(SearchModelNav, MovesSetKindFolderAndSection)
{
    struct Case {
        const char* name;
        S target;
        std::optional<ResultGroupKind> kind;
        std::optional<QString> folder;
    };
    const Case cases[] = {
        {"a kind", S::library(ResultGroupKind::video), ResultGroupKind::video, std::nullopt},
        {"applications", S::applications(), std::nullopt, QStringLiteral("/Applications")},
        {"a folder", S::folder(QStringLiteral("/srv/photos")), std::nullopt, QStringLiteral("/srv/photos")},
        {"a tag", S::tag(QStringLiteral("Work")), std::nullopt, std::nullopt},
        {"home", S::library(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Plants a stale folder before every move. Without it the cases expecting no folder would
        // pass even if the move never touched the field.
        model.setActiveFolder(QStringLiteral("/left/over"));
        model.browse(c.target, true);
        EXPECT_EQ(model.navSection(), c.target) << c.name;
        EXPECT_EQ(model.filter(), c.kind) << c.name;
        EXPECT_EQ(model.activeKind(), c.kind) << c.name;
        EXPECT_EQ(model.activeFolder(), c.folder) << c.name;
        // The flag is up only while navigation assigns its own fields. Were it left set, later
        // assignments to the section would be stored without their effects.
        EXPECT_FALSE(model.syncingNavigation) << c.name;
    }
}

TEST_F(SearchModelNav, ColorFilterFollowsTheKind)
{
    QueryPill red;
    red.title = QStringLiteral("Red");
    red.kind = QueryPill::Kind::ofColor(DominantColorName::red);
    QueryPill tag;
    tag.title = QStringLiteral("Work");
    tag.kind = QueryPill::Kind::tag(QStringLiteral("work"));
    struct Case {
        const char* name;
        S target;
        bool keepsColor;
        QString query;
    };
    const Case cases[] = {
        {"documents drop colour and its words", S::library(ResultGroupKind::documents), false, QStringLiteral("sunset")},
        {"screenshots keep both", S::library(ResultGroupKind::screenshots), true, QStringLiteral("sunset color:red")},
        {"a folder drops the colour, keeps the text", S::folder(QStringLiteral("/srv")), false,
         QStringLiteral("sunset color:red")},
    };
    for (const Case& c : cases) {
        // Every case starts from images, unrecorded, so that the colour set below is dropped or
        // kept by the move under test and not by the previous case.
        model.browse(S::library(ResultGroupKind::images), false);
        model.setQuery(QStringLiteral("sunset color:red"));
        model.setActiveColor(DominantColorName::red);
        QueryFilters filters;
        filters.color = DominantColorName::red;
        model.setActiveFilters(filters);
        model.setActivePills({red, tag});

        model.browse(c.target, false);
        // The colour chosen in the filter bar follows the kind; a search the
        // move runs then takes its filters and pills from the text left.
        EXPECT_EQ(model.query(), c.query) << c.name;
        // Text and colour filter are judged separately: the folder case loses the filter while
        // "color:red" stays in the query, whereas the documents case loses both.
        EXPECT_EQ(model.activeColor().has_value(), c.keepsColor) << c.name;
    }
}

TEST_F(SearchModelNav, HistoryRecordsOnlyRealMoves)
{
    const S home = S::library();
    const S folderA = S::folder(QStringLiteral("/a"));
    const S folderB = S::folder(QStringLiteral("/b"));
    model.browse(folderA, true);
    model.browse(home, true);
    // Stacks list the oldest entry first. Starting at home, the move to /a pushes home and the
    // move back home pushes /a, so the entry that goBack takes is the last one. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(model.backStack(), (QList<S>{home, folderA}));
    EXPECT_TRUE(model.forwardStack().isEmpty());

    model.browse(home, true);  // the section shown: nothing recorded
    EXPECT_EQ(model.backStack().size(), 2);

    // Choosing a feed section again drops only the typed query.
    const S tag = S::tag(QStringLiteral("Work"));
    model.browse(tag, false);
    model.setQuery(QStringLiteral("invoice"));
    // A marker: a full move to a tag would clear the active folder, so its survival shows that
    // choosing the section again took the shorter path.
    model.setActiveFolder(QStringLiteral("/kept"));
    model.browse(tag, true);
    EXPECT_EQ(model.query(), QString());
    EXPECT_EQ(model.activeFolder(), QStringLiteral("/kept"));
    EXPECT_EQ(model.backStack().size(), 2);
    // Returns home without recording, so the stacks are as they were before the tag and goBack
    // below starts from home with {home, /a}.
    model.browse(home, false);

    // Going back takes /a off the back stack and puts the section being left, home, on the forward
    // stack. The folder is set again as well, because a history step applies the section's effects
    // like any other move.
    model.goBack();
    EXPECT_EQ(model.navSection(), folderA);
    EXPECT_EQ(model.activeFolder(), QStringLiteral("/a"));
    EXPECT_EQ(model.backStack(), QList<S>{home});
    EXPECT_EQ(model.forwardStack(), QList<S>{home});

    model.goForward();
    EXPECT_EQ(model.navSection(), home);
    EXPECT_EQ(model.backStack(), (QList<S>{home, folderA}));
    EXPECT_TRUE(model.forwardStack().isEmpty());

    // After this step /a is shown, with home on both stacks. The move to /b then pushes /a, giving
    // {home, /a}, and empties the forward stack.
    model.goBack();
    model.browse(folderB, true);  // a new recorded move drops the way forward
    EXPECT_TRUE(model.forwardStack().isEmpty());
    EXPECT_EQ(model.backStack(), (QList<S>{home, folderA}));

    // Unrecorded moves and direct assignments leave the stacks alone but still move.
    model.browse(S::tag(QStringLiteral("Work")), false);
    model.setNavSection(S::applications());
    EXPECT_EQ(model.activeFolder(), QStringLiteral("/Applications"));
    EXPECT_EQ(model.backStack(), (QList<S>{home, folderA}));

    // While navigation itself assigns, the assignment is only stored.
    model.syncingNavigation = true;
    model.setNavSection(folderB);
    model.syncingNavigation = false;
    EXPECT_EQ(model.navSection(), folderB);
    // The folder still belongs to the applications section, although the section now names /b:
    // with the flag up, an assignment has no effects beyond the stored value.
    EXPECT_EQ(model.activeFolder(), QStringLiteral("/Applications"));

    // Empty stacks do nothing.
    SearchModel fresh(engine, clock, defaults);
    // A second model with no moves behind it, since the fixture's own stacks are no longer empty
    // by now.
    fresh.goBack();
    fresh.goForward();
    EXPECT_EQ(fresh.navSection(), home);
    EXPECT_FALSE(fresh.canGoBack());
}

TEST_F(SearchModelNav, GoneCollectionsGoHomeWithAToast)
{
    const S home = S::library();
    const S folderA = S::folder(QStringLiteral("/a"));
    model.browse(folderA, true);
    // A fresh id cannot be in the emptied store, so this move finds nothing. It still records /a,
    // the section being left, but the missing collection itself never enters the history.
    model.browse(S::bin(QUuid::createUuid()), true);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Collection no longer exists")});
    EXPECT_EQ(model.navSection(), home);
    EXPECT_EQ(model.backStack(), (QList<S>{home, folderA}));  // the way home is not recorded

    // A smart collection deleted while it is in the history: going back to it
    // shows the toast and lands home, every time.
    const SmartBin bin = CollectionsStore::shared().saveSmartBin(QStringLiteral("Receipts"), QStringLiteral("receipt"),
                                                                 std::nullopt, std::nullopt, std::nullopt,
                                                                 std::nullopt, std::nullopt);
    model.browse(S::smartBin(bin.id), true);
    EXPECT_EQ(model.navSection(), S::smartBin(bin.id));
    model.browse(folderA, true);
    // By now the history ends with the smart collection, and /a is shown. Deleting it in the store
    // does not clean the model's stack, so goBack meets an id that no longer resolves.
    CollectionsStore::shared().deleteSmartBin(bin.id);
    toasts.clear();
    model.goBack();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Saved search no longer exists")});
    EXPECT_EQ(model.navSection(), home);
    // The failed step still counts as a step back: /a, the section left, is on the forward stack,
    // so the user can return to it.
    EXPECT_EQ(model.forwardStack(), QList<S>{folderA});
    // Returns to /a first, so that the direct assignment below starts from a section other than
    // home. That assignment brings the second toast, which shows that the lookup is not limited to
    // browse and goBack.
    model.goForward();
    model.setNavSection(S::smartBin(bin.id));
    EXPECT_EQ(toasts.size(), 2);
    EXPECT_EQ(model.navSection(), home);
    CollectionsStore::shared().flushSynchronously();
}

TEST_F(SearchModelNav, CollectionFocusesItsFirstVisibleItem)
{
    TempFolder files;
    ProjectCollection collection;
    collection.id = QUuid::createUuid();
    collection.name = QStringLiteral("Reel");
    // b.mov is stored ahead of a.jpg, so stored order and name order disagree. The focus must land
    // on b.mov, the front item.
    for (const char* name : {"b.mov", "a.jpg"}) {
        CollectionItem item;
        item.id = QUuid::createUuid();
        item.filePath = files.file(QString::fromLatin1(name));
        item.fileName = QString::fromLatin1(name);
        item.kind = QStringLiteral("video");
        collection.items.push_back(item);
    }
    ProjectCollection empty;
    empty.id = QUuid::createUuid();
    empty.name = QStringLiteral("Empty");
    CollectionsStore::shared().setCollections({collection, empty});

    // Leftovers from an earlier search. Opening a collection has to clear the filter, the kind and
    // the folder.
    model.setFilter(ResultGroupKind::images);
    model.setActiveKind(ResultGroupKind::images);
    model.setActiveFolder(QStringLiteral("/srv"));
    model.browse(S::bin(collection.id), true);
    // The expected id comes from the same row conversion that collection items go through, so the
    // test does not depend on how that id is spelled.
    const QString first = ResultRow::fromCollection(collection.items.front().rowRecord()).id;
    EXPECT_EQ(model.navSection(), S::bin(collection.id));
    EXPECT_EQ(model.selection(), first);
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{first});
    EXPECT_EQ(model.filter(), std::nullopt);
    EXPECT_EQ(model.activeKind(), std::nullopt);
    EXPECT_EQ(model.activeFolder(), std::nullopt);
    EXPECT_TRUE(toasts.isEmpty());

    // The previous collection left a focused row. An empty one has nothing to put in its place, so
    // both the focus and the selected set must be cleared, not kept.
    model.browse(S::bin(empty.id), true);
    EXPECT_EQ(model.selection(), std::nullopt);
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

TEST_F(SearchModelNav, SmartCollectionSavesOnceAndReopensAsTyped)
{
    // The text holds words that look like filters, "kind:pdf" and "last week", and is expected
    // back word for word. The kind and date set below are stored beside it in their own fields.
    const QString typed = QStringLiteral("sunset kind:pdf last week");
    model.browse(S::folder(QStringLiteral("/srv")), true);
    model.setQuery(typed);
    model.setActiveColor(DominantColorName::amber);
    model.setActiveDate(SearchDateFilter::past7Days);
    model.setActiveSize(SearchSizeFilter::large);
    model.setActiveKind(ResultGroupKind::documents);
    // A name of nothing but blanks counts as no name, and the saved query takes its place.
    model.saveCurrentSearchAsSmartBin(QStringLiteral("  "));

    ASSERT_EQ(CollectionsStore::shared().smartBins().size(), 1u);
    const SmartBin bin = CollectionsStore::shared().smartBins().front();
    // The colour was chosen as a filter and is not in the typed text, so saving appends it as a
    // colour word. This is how it survives: reopening is expected to bring back amber along with
    // the text.
    const QString saved = typed + QStringLiteral(" color:") + DominantColorNames::queryToken(DominantColorName::amber);
    EXPECT_EQ(bin.name, saved);
    EXPECT_EQ(bin.query, saved);
    EXPECT_EQ(bin.kindFilter, QStringLiteral("documents"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Saved Smart Collection “") + saved + QStringLiteral("”")});
    EXPECT_EQ(model.navSection(), S::smartBin(bin.id));
    // Saving also opens the new smart collection as a recorded move, which is why /srv, the
    // section shown while saving, is now in the history.
    EXPECT_EQ(model.backStack(), (QList<S>{S::library(), S::folder(QStringLiteral("/srv"))}));

    // The same search again: no second smart collection, the toast again.
    model.setQuery(typed);
    model.setActiveColor(DominantColorName::amber);
    model.setActiveDate(SearchDateFilter::past7Days);
    model.setActiveSize(SearchSizeFilter::large);
    model.setActiveKind(ResultGroupKind::documents);
    model.saveCurrentSearchAsSmartBin(QString());
    EXPECT_EQ(CollectionsStore::shared().smartBins().size(), 1u);
    EXPECT_EQ(toasts.size(), 2);
    EXPECT_EQ(model.backStack().size(), 2);  // already shown: nothing recorded

    // Leave it, forget the search, come back through the history.
    model.browse(S::tag(QStringLiteral("Work")), true);
    // Wipes every part of the search, so that the values checked after goBack can come only from
    // the stored smart collection and not from leftovers.
    model.setQuery(QString());
    model.setActiveColor(std::nullopt);
    model.setActiveDate(SearchDateFilter::anytime);
    model.setActiveSize(SearchSizeFilter::any);
    model.setActiveKind(std::nullopt);
    model.goBack();
    EXPECT_EQ(model.navSection(), S::smartBin(bin.id));
    EXPECT_EQ(model.query(), saved);
    EXPECT_EQ(model.activeColor(), DominantColorName::amber);
    EXPECT_EQ(model.activeKind(), ResultGroupKind::documents);
    EXPECT_EQ(model.activeDate(), SearchDateFilter::past7Days);
    EXPECT_EQ(model.activeSize(), SearchSizeFilter::large);
    EXPECT_FALSE(model.syncingNavigation);

    // Filter fields that name no value fall back to the open ones.
    SmartBin odd = bin;
    // The copy has its own id, is not put in the store and is opened directly. Before this call
    // the model holds documents, past 7 days and large, so the fallbacks must overwrite those
    // values and not merely leave them alone.
    odd.id = QUuid::createUuid();
    odd.kindFilter = QStringLiteral("spreadsheets");
    odd.dateFilter = QStringLiteral("last week");
    odd.sizeFilter = QStringLiteral("enormous");
    model.openSmartBin(odd, false);
    EXPECT_EQ(model.activeKind(), std::nullopt);
    EXPECT_EQ(model.activeDate(), SearchDateFilter::anytime);
    EXPECT_EQ(model.activeSize(), SearchSizeFilter::any);
    CollectionsStore::shared().flushSynchronously();
}

// Switching between settings tabs is lighter than a full move: it keeps the collapsed groups and
// the history but drops the workflow's inner back handler. Both browse and a direct assignment
// must take this path.
TEST_F(SearchModelNav, TabChangeOnlyChangesTheSection)
{
    model.browse(S::settings(SettingsTab::general), true);
    model.setCollapsedSections({QStringLiteral("Today")});
    bool innerCalled = false;
    model.workflowInnerBack = [&] { innerCalled = true; };
    const auto backBefore = model.backStack();
    // Forgets the announcements made during setup, so the counts below cover the tab change alone.
    fields.clear();

    model.browse(S::settings(SettingsTab::privacy), false);
    EXPECT_EQ(model.navSection(), S::settings(SettingsTab::privacy));
    EXPECT_FALSE(model.workflowInnerBack);
    EXPECT_EQ(model.collapsedSections(), QSet<QString>{QStringLiteral("Today")});
    EXPECT_EQ(announcedCount(SearchModel::Field::navSection), 1);
    EXPECT_EQ(announcedCount(SearchModel::Field::collapsedSections), 0);

    model.setNavSection(S::settings(SettingsTab::storage));
    EXPECT_EQ(model.navSection(), S::settings(SettingsTab::storage));
    EXPECT_EQ(model.backStack(), backBefore);
    // The handler was discarded without being run; a tab change is not a step back inside a
    // workflow.
    EXPECT_FALSE(innerCalled);

    // Any other move resets the view state and announces the groups anew.
    fields.clear();
    model.browse(S::recent(), false);
    EXPECT_TRUE(model.collapsedSections().isEmpty());
    model.browse(S::tag(QStringLiteral("Work")), false);
    // One announcement per move, even for the second, where the set was already empty. Listeners
    // can therefore rely on the announcement for every full move, not only for a changed value.
    EXPECT_EQ(announcedCount(SearchModel::Field::collapsedSections), 2);
}

TEST_F(SearchModelNav, DownloadsFolderWithAToast)
{
    // Builds the expected path from the platform's first download location, with a fallback under
    // the home folder, so the test holds for users whose downloads live elsewhere. The section is
    // compared with the cleaned form of that path.
    QString expected = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation).value(0);
    if (expected.isEmpty()) expected = QDir::homePath() + QStringLiteral("/Downloads");
    model.browseDownloads();
    EXPECT_EQ(model.navSection(), S::folder(QDir::cleanPath(expected)));
    EXPECT_EQ(model.activeFolder(), QDir::cleanPath(expected));
    EXPECT_EQ(model.backStack(), QList<S>{S::library()});
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Showing Downloads")});
}

TEST_F(SearchModelNav, TimelineMoveSetsItsWindow)
{
    model.browse(S::timeline(StudioTimelineFilter::past7Days), true);
    EXPECT_EQ(model.navSection(), S::timeline(StudioTimelineFilter::past7Days));
    EXPECT_EQ(model.recentWindow(), StudioTimelineFilter::past7Days);
    model.browse(S::timeline(StudioTimelineFilter::all), true);
    EXPECT_EQ(model.recentWindow(), StudioTimelineFilter::all);
    // The two windows count as different sections, so the second move is recorded too: the stack
    // holds the library and then the 7-day timeline.
    EXPECT_EQ(model.backStack().size(), 2);
}

// The back command has three outcomes, tried in this order: the inner handler if one is set,
// otherwise a step back in the history, otherwise a move to the library.
TEST_F(SearchModelNav, WorkflowBackPrefersTheInnerStep)
{
    model.browse(S::smartOrganizer(), false);  // reached directly: empty history
    int inner = 0;
    model.workflowInnerBack = [&] { ++inner; };
    model.workflowBack();
    EXPECT_EQ(inner, 1);
    // The inner handler uses up the command, so the section must not change as well.
    EXPECT_EQ(model.navSection(), S::smartOrganizer());

    model.workflowInnerBack = nullptr;
    model.workflowBack();
    EXPECT_EQ(model.navSection(), S::library());
    // With no history the way out is an ordinary recorded move, so the organizer itself can be
    // reached again by going back.
    EXPECT_EQ(model.backStack(), QList<S>{S::smartOrganizer()});

    model.browse(S::findDuplicates(), true);
    model.workflowBack();
    EXPECT_EQ(model.navSection(), S::library());
    // This time there was history, so the command was a real step back: the section left is on the
    // forward stack. In the case above it went to the back stack.
    EXPECT_EQ(model.forwardStack(), QList<S>{S::findDuplicates()});
}

TEST_F(SearchModelNav, ClearMultiSelectionKeepsTheFocusedRow)
{
    ResultRow override;
    override.id = QStringLiteral("/x");
    model.setSelection(QStringLiteral("/b"));
    model.setSelectedIDs({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    model.setPreviewOverride(override);
    // The result tells whether a multi-selection was actually reduced. Here three rows shrink to
    // the focused /b.
    EXPECT_TRUE(model.clearMultiSelection());
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{QStringLiteral("/b")});
    EXPECT_EQ(model.previewOverride(), std::nullopt);

    model.setPreviewOverride(override);
    // One selected row is nothing to reduce, hence false, yet the preview override is still
    // dropped. The result therefore does not say whether anything changed at all.
    EXPECT_FALSE(model.clearMultiSelection());
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{QStringLiteral("/b")});
    EXPECT_EQ(model.previewOverride(), std::nullopt);

    model.setSelection(std::nullopt);
    model.setSelectedIDs({QStringLiteral("/a"), QStringLiteral("/c")});
    // With no focused row there is nothing to keep, so the whole set goes.
    EXPECT_TRUE(model.clearMultiSelection());
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

TEST_F(SearchModelNav, MoveStepsThroughTheVisibleRows)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < 6; ++i) {
        ResultRow row;
        row.id = QStringLiteral("/f/%1.txt").arg(i);
        row.url = row.id;
        row.name = QStringLiteral("%1.txt").arg(i);
        row.modified = 1'700'000'000 + i;
        rows.push_back(row);
    }
    model.setWorkflowRows(rows);
    std::vector<QString> order;
    // The expected positions below are indexes into the order the model shows, which need not be
    // the order in which the rows were made.
    for (const ResultRow& row : model.visibleRows()) order.push_back(row.id);
    if (order.empty()) GTEST_SKIP() << "rows are not derived on this build";
    ASSERT_EQ(order.size(), 6u);

    struct Case {
        const char* name;
        StudioViewMode mode;
        std::optional<int> from;  // index of the focused row, none: nothing focused
        int step;
        int expected;
    };
    // In the grid the step counts in full and is clamped to the rows: 2 + 5 = 7 becomes 5, and 2 -
    // 5 becomes 0. With no focus it counts from just before the first row, so 5 lands on index 4.
    // In the list only the direction matters: -5 from 3 gives 2.
    const Case cases[] = {
        {"grid +1 from nothing", StudioViewMode::grid, std::nullopt, 1, 0},
        {"grid -1 from nothing", StudioViewMode::grid, std::nullopt, -1, 0},
        {"grid row of 5 from nothing", StudioViewMode::grid, std::nullopt, 5, 4},
        {"grid row of 5 from the third", StudioViewMode::grid, 2, 5, 5},
        {"grid row up from the third", StudioViewMode::grid, 2, -5, 0},
        {"list row of 5 from nothing", StudioViewMode::list, std::nullopt, 5, 0},
        {"list row up from the fourth", StudioViewMode::list, 3, -5, 2},
        {"list past the end", StudioViewMode::list, 5, 1, 5},
    };
    ResultRow override;
    override.id = QStringLiteral("/elsewhere");
    for (const Case& c : cases) {
        model.setViewMode(c.mode);
        model.setSelection(c.from ? std::optional<QString>(order[std::size_t(*c.from)]) : std::nullopt);
        // These ids match none of the rows, so the set checked after the move can only be the one
        // the move wrote.
        model.setSelectedIDs({QStringLiteral("/a"), QStringLiteral("/b")});
        model.setPreviewOverride(override);
        // Reset for each case, because the flag would otherwise still be true from the previous
        // one.
        model.setNavigated(false);
        model.move(c.step);
        const QString expected = order[std::size_t(c.expected)];
        EXPECT_EQ(model.selection(), expected) << c.name;
        EXPECT_EQ(model.selectedIDs(), QSet<QString>{expected}) << c.name;
        EXPECT_EQ(model.scrollTargetID(), expected) << c.name;
        EXPECT_TRUE(model.navigated()) << c.name;
        EXPECT_EQ(model.previewOverride(), std::nullopt) << c.name;
    }
}

TEST_F(SearchModelNav, UpFromApplicationsIsTheRoot)
{
    model.browse(S::applications(), true);
    if (!model.currentBrowsingFolder()) GTEST_SKIP() << "the browsed folder is not derived on this build";
    model.goUp();
    // The parent is looked up by a worker and the answer comes back through the event loop, so the
    // section changes only some time after goUp returns.
    ASSERT_TRUE(waitFor([&] { return model.navSection() != S::applications(); }));
    EXPECT_EQ(model.navSection(), S::folder(QStringLiteral("/")));
    EXPECT_EQ(model.backStack().last(), S::applications());

    // A parent that is gone: nothing happens.
    TempFolder tree;
    const QString deep = tree.file(QStringLiteral("gone/deeper"));
    model.browse(S::folder(deep), true);
    model.goUp();
    // Moving on before the first answer arrives makes it outdated. If it were applied anyway, the
    // wait below would end on the wrong section and the comparison would fail.
    model.browse(S::tag(QStringLiteral("Work")), true);  // the first answer is now stale
    model.browse(S::folder(tree.path()), true);
    model.goUp();
    ASSERT_TRUE(waitFor([&] { return model.navSection() != S::folder(tree.path()); }));
    // Cleaning resolves the trailing "..", so a scratch folder /tmp/x gives /tmp, the form in
    // which the section is expected.
    EXPECT_EQ(model.navSection(), S::folder(QDir::cleanPath(tree.path() + QStringLiteral("/.."))));
}

TEST_F(SearchModelNav, NewFolderNeedsALocation)
{
    model.browse(S::library(), true);
    model.createNewFolder();
    // No wait is needed: without a folder to create in, the request is turned down before any
    // worker is involved.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Select a folder location to create a new folder")});
}

TEST_F(SearchModelNav, NewFoldersTakeFreeNames)
{
    TempFolder parent;
    model.browse(S::folder(parent.path()), true);
    if (!model.effectiveSearchFolder()) GTEST_SKIP() << "the search folder is not derived on this build";
    const QString first = parent.file(QStringLiteral("Untitled Folder"));
    const QString second = parent.file(QStringLiteral("Untitled Folder 2"));
    model.createNewFolder();
    // The selection moves to the new folder only once it has been created, so this doubles as the
    // signal that the worker is done. Asking for the second folder earlier could race for the same
    // name.
    ASSERT_TRUE(waitFor([&] { return model.selection() == first; }));
    model.createNewFolder();
    ASSERT_TRUE(waitFor([&] { return model.selection() == second; }));
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(QFileInfo(second).isDir());
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{second});
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("Created folder Untitled Folder"),
                                   QStringLiteral("Created folder Untitled Folder 2")}));

    // A parent that vanished reports the missing location, not success.
    toasts.clear();
    QTemporaryDir doomed;
    model.browse(S::folder(doomed.path()), true);
    // Removed after the move, so the model still points at a folder that is no longer on disk. The
    // failure shows up only when the worker tries to create the folder, hence the wait for a
    // toast.
    doomed.remove();
    model.createNewFolder(QStringLiteral("Cuts"));
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Select a folder location to create a new folder")});
}

// The file service names new folders itself and keeps its own write out of
// the watchers' sight, as for its other writes.
TEST(SearchModelNavFolders, ServiceNamesNewFoldersAndLeavesThemToTheWatchers)
{
    TempFolder parent;
    // The returned path carries the name actually used. With the first name taken, the second call
    // gets the suffix 2, so callers must use the result and not the name they asked for.
    const QString first = FileOperationManager::createNewFolder(parent.path(), QStringLiteral("Untitled Folder"));
    const QString second = FileOperationManager::createNewFolder(parent.path(), QStringLiteral("Untitled Folder"));
    EXPECT_EQ(first, parent.file(QStringLiteral("Untitled Folder")));
    EXPECT_EQ(second, parent.file(QStringLiteral("Untitled Folder 2")));
    EXPECT_TRUE(QFileInfo(second).isDir());
    // A new folder is news the watchers and the crawl should see.
    EXPECT_FALSE(SafeSpecManager::shared().isSuppressed(first));
    EXPECT_FALSE(SafeSpecManager::shared().isSuppressed(second));
    // A missing parent is reported by an exception, not by an empty path, so callers have to catch
    // it.
    EXPECT_THROW(FileOperationManager::createNewFolder(parent.file(QStringLiteral("missing/inner")),
                                                       QStringLiteral("Untitled Folder")),
                 std::exception);
}

} // namespace
