// Which view fills the centre of a library or search page, the texts of the
// no-matches state and the batch bar's rule, first as tables over the pure
// rules, then through the centre view built over a window's models.
#include "StudioWindowRig.h"

#include "shelf/StagingShelfStore.h"
#include "studio/window/StudioCentreState.h"
#include "studio/window/StudioCentreView.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "appcore/FolderHealth.h"
#include "components/StringTable.h"
#include "studio/canvas/CardGridView.h"
#include "studio/results/FloatingBatchActionBar.h"
#include "studio/results/EmptyState.h"
#include "studio/results/ResultsGrid.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using State = StudioCentreState;

struct StateCase {
    const char* name;
    StudioCentreInputs in;
    State expected;
};

StudioCentreInputs inputs(std::function<void(StudioCentreInputs&)> edit)
{
    StudioCentreInputs in;
    in.hasActiveQuery = true;
    in.hasResults = true;
    edit(in);
    return in;
}

} // namespace

TEST(StudioCentreRules, FirstRuleThatHoldsWins)
{
    const std::vector<StateCase> cases{
        {"nothing searched, nothing published", inputs([](auto& i) { i.hasActiveQuery = false; i.hasResults = false; i.imageFailed = true; }), State::mediaCanvas},
        {"feed published without a query", inputs([](auto& i) { i.hasActiveQuery = false; i.hasRankedOrWeaker = true; }), State::results},
        {"picture being read over older results", inputs([](auto& i) { i.imagePreparing = true; i.hasRankedOrWeaker = true; }), State::imageReading},
        {"failed picture beats a pending code hint", inputs([](auto& i) { i.imageFailed = true; i.hasCodePhase = true; }), State::imageError},
        {"code hint", inputs([](auto& i) { i.hasCodePhase = true; i.isSimilarityLoading = true; }), State::codePlaceholder},
        {"likeness search running over results", inputs([](auto& i) { i.isSimilarityLoading = true; i.hasRankedOrWeaker = true; }), State::loading},
        {"first search loading", inputs([](auto& i) { i.hasResults = false; i.isSearchLoading = true; }), State::loading},
        {"loading never covers shown results", inputs([](auto& i) { i.isSearchLoading = true; i.hasRankedOrWeaker = true; }), State::results},
        {"query typed, loading not due yet", inputs([](auto& i) { i.hasResults = false; }), State::blankCanvas},
        {"search problem", inputs([](auto& i) { i.hasSearchProblem = true; i.hasRankedOrWeaker = true; }), State::searchProblem},
        {"only weaker matches still show results", inputs([](auto& i) { i.hasRankedOrWeaker = true; }), State::results},
        {"empty result set", inputs([](auto&) {}), State::noMatches},
    };
    for (const StateCase& c : cases) EXPECT_EQ(StudioCentreRules::state(c.in), c.expected) << c.name;
}

TEST(StudioCentreRules, OuterChoiceAndResultViews)
{
    using O = StudioCentreOuter;
    EXPECT_EQ(StudioCentreRules::outer(0, 0, 500), O::libraryPreparation);
    EXPECT_EQ(StudioCentreRules::outer(2, 2, 0), O::folderDiagnostics);
    EXPECT_EQ(StudioCentreRules::outer(2, 2, 1), O::resultArea);  // one file searchable
    EXPECT_EQ(StudioCentreRules::outer(2, 1, 0), O::resultArea);  // one folder back

    using V = StudioResultView;
    EXPECT_EQ(StudioCentreRules::resultView(true, StudioViewMode::gallery), V::code);
    EXPECT_EQ(StudioCentreRules::resultView(false, StudioViewMode::grid), V::grid);
    EXPECT_EQ(StudioCentreRules::resultView(false, StudioViewMode::list), V::list);
    EXPECT_EQ(StudioCentreRules::resultView(false, StudioViewMode::columns), V::columns);
    EXPECT_EQ(StudioCentreRules::resultView(false, StudioViewMode::gallery), V::gallery);
}

TEST(StudioCentreRules, NoMatchesTexts)
{
    struct TitleCase {
        QString query;
        std::optional<QString> similar;
        std::optional<QString> image;
        QString expected;
    };
    const std::vector<TitleCase> titles{
        {QStringLiteral("  sunset  "), {}, {}, QStringLiteral("No good matches for \u201Csunset\u201D")},
        {QStringLiteral("\tcat\u00A0"), QStringLiteral("x.png"), {}, QStringLiteral("No good matches for \u201C" "cat\u201D")},
        {QStringLiteral("   "), {}, {}, QStringLiteral("No similar items found")},
        {QString(), QStringLiteral("beach.jpg"), QStringLiteral("/p/q.png"), QStringLiteral("No similar items found for \u201C" "beach.jpg\u201D")},
        {QString(), {}, QStringLiteral("/home/u/Pictures/q.png"), QStringLiteral("No similar items found for \u201Cq.png\u201D")},
    };
    for (const TitleCase& c : titles)
        EXPECT_EQ(StudioCentreRules::noMatchesTitle(c.query, c.similar, c.image), c.expected) << c.query.toStdString();

    EXPECT_EQ(StudioCentreRules::noMatchesMessage(true, true),
              "The folder scan reached its limit. Choose a smaller folder or a more specific filename.");
    EXPECT_EQ(StudioCentreRules::noMatchesMessage(false, true), "Try saying what the code does, or a name that's in it.");
    EXPECT_EQ(StudioCentreRules::noMatchesMessage(false, false),
              "Try describing what's in it: what you'd see or hear, or words you remember.");
    EXPECT_EQ(StudioCentreRules::noMatchesMessage(false, false, StudioSearchKind::likeness),
              "Nothing indexed looks close enough to it. Try another file, or add the folders where similar files are.");

    const QStringList roots{QStringLiteral("/home/u/Documents"), QStringLiteral("/media/u/Disk/Photos")};
    EXPECT_EQ(StudioCentreRules::searchedIn(QStringLiteral("/home/u/Documents/Taxes"), roots), "Searched in: Taxes");
    EXPECT_EQ(StudioCentreRules::searchedIn(std::nullopt, {}), "No folders indexed");
    EXPECT_EQ(StudioCentreRules::searchedIn(std::nullopt, roots), "Searched all indexed folders: Documents, Photos");
}

TEST(StudioCentreRules, BatchBarFromTwoSelectedAboveShelfAndPlayer)
{
    EXPECT_FALSE(StudioCentreRules::showsBatchBar(0));
    EXPECT_FALSE(StudioCentreRules::showsBatchBar(1));
    EXPECT_TRUE(StudioCentreRules::showsBatchBar(2));
    EXPECT_EQ(StudioCentreRules::batchBarBottomPadding(false, false), 16);
    EXPECT_EQ(StudioCentreRules::batchBarBottomPadding(false, true), 16);
    EXPECT_EQ(StudioCentreRules::batchBarBottomPadding(true, true), 50);
    EXPECT_EQ(StudioCentreRules::batchBarBottomPadding(true, false), 88);
}

// The centre view over a window's models, with a chosen folder that exists.
class StudioCentreViewTest : public ::testing::Test {
protected:
    StudioCentreViewTest() : rig({}, settingsWithRoot()) {}

    AppSettings settingsWithRoot()
    {
        AppSettings settings;
        settings.roots = {folder.path()};
        return settings;
    }

    ResultRow row(const QString& name)
    {
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return ResultRow::fromFile(folder.file(name), FileKind::doc);
    }

    // A finished search for `query` that published `ranked` and `weaker`.
    void publish(const QString& query, std::vector<ResultRow> ranked, std::vector<ResultRow> weaker = {})
    {
        rig.search->setQuery(query);
        ResultSet set;
        set.ranked = std::move(ranked);
        set.weaker = std::move(weaker);
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        rig.search->setIsSearchLoading(false);
    }

    TempFolder folder;
    StudioWindowRig rig;
};

TEST_F(StudioCentreViewTest, ShowsTheStateOfTheSearch)
{
    StudioCentreView view(*rig.context);
    view.resize(700, 500);
    EXPECT_EQ(view.outer(), StudioCentreOuter::resultArea);
    EXPECT_EQ(view.state(), State::mediaCanvas);

    publish(QStringLiteral("  invoice "), {});
    view.refresh();
    EXPECT_EQ(view.state(), State::noMatches);
    const QStringList texts = view.shownTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("No good matches for \u201Cinvoice\u201D"));
    EXPECT_EQ(texts[2], "Searched all indexed folders: " + QFileInfo(folder.path()).fileName());

    publish(QStringLiteral("invoice"), {}, {row(QStringLiteral("weak.txt"))});
    view.refresh();
    EXPECT_EQ(view.state(), State::results);
    EXPECT_EQ(view.resultView(), StudioResultView::grid);
    EXPECT_TRUE(view.resultsGrid()->isVisibleTo(&view));

    rig.search->setViewMode(StudioViewMode::columns);
    view.refresh();
    EXPECT_EQ(view.resultView(), StudioResultView::columns);

    // "Try Again" runs the unchanged query once more.
    rig.search->setSearchProblem(Engine::SearchFailure::queryFailed);
    view.refresh();
    EXPECT_EQ(view.state(), State::searchProblem);
    EXPECT_EQ(view.shownTexts(), (QStringList{"Search couldn’t read the index",
                                              "Your query is still here. Try searching again.", "Try Again"}));
    const auto searchesBefore = std::count_if(rig.engine.calls.begin(), rig.engine.calls.end(),
                                              [](const auto& c) { return c.kind == FakeEngine::Kind::search; });
    EXPECT_TRUE(view.pressButton(QStringLiteral("Try Again")));
    const auto searchesAfter = std::count_if(rig.engine.calls.begin(), rig.engine.calls.end(),
                                             [](const auto& c) { return c.kind == FakeEngine::Kind::search; });
    EXPECT_GT(searchesAfter, searchesBefore);
    EXPECT_EQ(rig.search->query(), QStringLiteral("invoice"));
}

// A search that finds nothing while the index is still being built says how
// far indexing has come (or that it is paused) and which chosen folders
// cannot be read, and its unlock buttons reach the application controller.
TEST_F(StudioCentreViewTest, NoMatchesShowTheIndexingStateAndTheUnreadableFolders)
{
    const QString locked = folder.file(QStringLiteral("Locked"));
    QDir().mkpath(locked);
    AppSettings settings;
    settings.roots = {folder.path(), locked};
    rig.appModel->setSettings(settings);
    StudioCentreView view(*rig.context);
    view.resize(700, 500);
    IndexStatus status;
    status.activity = IndexActivity::indexing(999, 1000);
    status.unreadableRoots = {locked};
    rig.appModel->setStatus(status);
    publish(QStringLiteral("invoice"), {});
    view.refresh();
    ASSERT_EQ(view.state(), State::noMatches);
    const QString banner = QStringLiteral("1 folder needs permission: Locked.");
    EXPECT_EQ(view.shownTexts().mid(3), (QStringList{QStringLiteral("Indexing your computer (99% complete)…"),
                                                     QStringLiteral("Results will appear automatically as files are "
                                                                    "indexed."),
                                                     banner}));
    auto* empty = view.findChild<EmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->findChild<QProgressBar*>(), nullptr);
    EXPECT_TRUE(view.pressButton(QStringLiteral("Unlock Locked")));
    EXPECT_EQ(rig.app.unlockedFolders, QStringList{locked});

    // Paused, the notice takes the progress's place.
    status.paused = true;
    rig.appModel->setStatus(status);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        return view.shownTexts().value(3) ==
               QStringLiteral("Indexing is currently paused. Search results may be incomplete.");
    }));
    EXPECT_EQ(view.shownTexts().mid(4), QStringList{banner});
}

// With the one chosen folder gone and nothing searchable, the centre shows
// the recovery hub, whose buttons reach the application's folder repairs.
TEST_F(StudioCentreViewTest, AllFoldersOutOfReachShowTheRecoveryHub)
{
    const QString gone = folder.file(QStringLiteral("Gone"));
    FolderHealth::shared().checkNow(gone);  // the folder checks have found it gone
    rig.appModel->setStatus(IndexStatus{});
    AppSettings settings = rig.appModel->settings();
    settings.roots = {gone};
    rig.appModel->setSettings(settings);
    StudioCentreView view(*rig.context);
    view.resize(800, 600);
    view.refresh();
    ASSERT_EQ(view.outer(), StudioCentreOuter::folderDiagnostics);
    auto* hub = view.findChild<FolderDiagnosticsHubView*>();
    ASSERT_NE(hub, nullptr) << "the centre shows its own page instead of the hub";
    EXPECT_EQ(view.shownTexts(), (QStringList{QStringLiteral("Let\u2019s reconnect your folders"), QStringLiteral("Gone")}));
    ASSERT_TRUE(view.pressButton(StringTable::asMenuText(QStringLiteral("Add Desktop & Downloads"))));
    EXPECT_EQ(rig.app.quickstartCount, 1);
    ASSERT_TRUE(view.pressButton(QStringLiteral("Choose Folder\u2026")));
    EXPECT_EQ(rig.app.chooseFolderCount, 1);
}

TEST_F(StudioCentreViewTest, PictureQueryStatesAndLikenessLoading)
{
    StudioCentreView view(*rig.context);
    publish(QStringLiteral("x"), {row(QStringLiteral("a.txt"))});
    rig.search->setImageQueryState(ImageQueryState::preparing);
    view.refresh();
    EXPECT_EQ(view.state(), State::imageReading);
    EXPECT_EQ(view.shownTexts(), QStringList{"Reading image…"});

    rig.search->setImageQueryState(ImageQueryState::failed);
    view.refresh();
    EXPECT_EQ(view.state(), State::imageError);
    EXPECT_EQ(view.shownTexts().value(0), "Couldn't read this image");
    EXPECT_TRUE(view.pressButton(QStringLiteral("Remove Image")));
    EXPECT_EQ(rig.search->imageQueryState(), ImageQueryState::idle);

    rig.search->setImageQueryState(ImageQueryState::idle);
    rig.search->setIsSimilaritySearch(true);
    rig.search->setSimilaritySourceRow(row(QStringLiteral("beach.jpg")));
    rig.search->setIsSimilarityLoading(true);
    view.refresh();
    EXPECT_EQ(view.state(), State::loading);
    EXPECT_EQ(view.shownTexts(), QStringList{"Finding files similar to \u201C" "beach.jpg\u201D…"});
}

// A search without matches gets the tip that fits how it was asked: words,
// a likeness (Find Similar, or a picture with no words beside it), where
// describing the file in words does not apply, a colour alone, or other
// filters alone.
TEST_F(StudioCentreViewTest, NoMatchesTipFitsTheKindOfSearch)
{
    const QString words = QStringLiteral("Try describing what's in it: what you'd see or hear, or words you remember.");
    const QString likeness = QStringLiteral(
        "Nothing indexed looks close enough to it. Try another file, or add the folders where similar files are.");
    const QString colour = QStringLiteral(
        "No indexed picture shows enough of this color. Try another color, or add words to search for.");
    const QString filters =
        QStringLiteral("No indexed file matches every filter chosen. Remove a filter, or add words to search for.");
    const QString picture = folder.file(QStringLiteral("harbour.png"));
    struct Case {
        const char* name;
        std::function<void()> ask;
        QString title;
        QString tip;
    };
    const Case cases[] = {
        {"words", [&] { rig.search->setQuery(QStringLiteral("harbour")); },
         QStringLiteral("No good matches for \u201Charbour\u201D"), words},
        {"a dropped picture",
         [&] {
             rig.search->setQueryImageURL(picture);
             rig.search->setQueryImageVector(FakeEngine::Vector{std::vector<float>(4, 0.5f), QStringLiteral("fake")});
         },
         QStringLiteral("No similar items found for \u201Charbour.png\u201D"), likeness},
        {"a pasted picture", [&] { rig.search->setQueryImageThumbnail(QImage(8, 8, QImage::Format_RGB32)); },
         QStringLiteral("No similar items found"), likeness},
        {"a picture with words beside it",
         [&] {
             rig.search->setQueryImageURL(picture);
             rig.search->setQuery(QStringLiteral("harbour"));
         },
         QStringLiteral("No good matches for \u201Charbour\u201D"), words},
        {"Find Similar",
         [&] {
             rig.search->setIsSimilaritySearch(true);
             rig.search->setSimilaritySourceRow(row(QStringLiteral("beach.jpg")));
             rig.search->setQueryImageURL(folder.file(QStringLiteral("beach.jpg")));
         },
         QStringLiteral("No similar items found for \u201C" "beach.jpg\u201D"), likeness},
        {"a colour alone", [&] { rig.search->setActiveColor(DominantColorName::red); },
         QStringLiteral("No similar items found"), colour},
        {"a colour with words beside it",
         [&] {
             rig.search->setActiveColor(DominantColorName::blue);
             rig.search->setQuery(QStringLiteral("harbour"));
         },
         QStringLiteral("No good matches for \u201Charbour\u201D"), words},
        {"a colour and a dropped picture",
         [&] {
             rig.search->setActiveColor(DominantColorName::green);
             rig.search->setQueryImageURL(picture);
         },
         QStringLiteral("No similar items found for \u201Charbour.png\u201D"), likeness},
        {"a date alone", [&] { rig.search->setActiveDate(SearchDateFilter::past7Days); },
         QStringLiteral("No similar items found"), filters},
        {"a size and a source alone",
         [&] {
             rig.search->setActiveSize(SearchSizeFilter::large);
             rig.search->setActiveSource(QStringLiteral("github"));
         },
         QStringLiteral("No similar items found"), filters},
        {"a date with words beside it",
         [&] {
             rig.search->setActiveDate(SearchDateFilter::pastYear);
             rig.search->setQuery(QStringLiteral("harbour"));
         },
         QStringLiteral("No good matches for \u201Charbour\u201D"), words},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioCentreView view(*rig.context);
        rig.search->setQuery(QString());
        rig.search->setQueryImageURL(std::nullopt);
        rig.search->setQueryImageThumbnail(std::nullopt);
        rig.search->setQueryImageVector(std::nullopt);
        rig.search->setIsSimilaritySearch(false);
        rig.search->setSimilaritySourceRow(std::nullopt);
        rig.search->setActiveColor(std::nullopt);
        rig.search->setActiveDate(SearchDateFilter::anytime);
        rig.search->setActiveSize(SearchSizeFilter::any);
        rig.search->setActiveSource(std::nullopt);
        c.ask();
        rig.search->setResults(ResultSet{});
        rig.search->setHasResults(true);
        rig.search->setIsSearchLoading(false);
        view.refresh();
        ASSERT_EQ(view.state(), State::noMatches);
        const QStringList texts = view.shownTexts();
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], c.title);
        EXPECT_EQ(texts[1], c.tip);
    }
}

TEST_F(StudioCentreViewTest, BatchBarAtTwoSelectedNotOne)
{
    StagingShelfStore::shared().clear();
    StudioCentreView view(*rig.context);
    view.resize(800, 500);
    view.show();
    const ResultRow a = row(QStringLiteral("a.txt"));
    const ResultRow b = row(QStringLiteral("b.txt"));
    publish(QStringLiteral("notes"), {a, b});
    view.refresh();

    rig.search->select(a);
    view.refresh();
    EXPECT_FALSE(view.isBatchBarShown());

    rig.search->select(b, Qt::ControlModifier);
    ASSERT_EQ(rig.search->selectedIDs().size(), 2);
    view.refresh();
    EXPECT_TRUE(view.isBatchBarShown());
    EXPECT_EQ(view.batchBarBottomPadding(), 16);
    EXPECT_EQ(view.batchBar()->countText(), "2 selected");
    // It slides in to float at the foot of the area, its padding above the edge.
    const auto settlesAt = [&](int padding) {
        return StudioWindowRig::spinUntil(
            [&] { return view.batchBar()->geometry().bottom() + 1 == view.height() - padding; });
    };
    EXPECT_TRUE(view.batchBar()->isVisible());
    EXPECT_TRUE(settlesAt(16));

    StagingShelfStore::shared().stage(a);
    ASSERT_FALSE(StagingShelfStore::shared().stagedRows().isEmpty());
    view.refresh();
    EXPECT_EQ(view.batchBarBottomPadding(), 88);
    view.setNowPlayingBarShown(true);
    EXPECT_EQ(view.batchBarBottomPadding(), 50);
    EXPECT_TRUE(settlesAt(50));

    // One selected again: the bar leaves.
    rig.search->select(a);
    view.refresh();
    EXPECT_FALSE(view.isBatchBarShown());
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return !view.batchBar()->isVisible(); }));
    StagingShelfStore::shared().clear();
}

TEST_F(StudioCentreViewTest, PageBackOnAFreshWindowGoesHome)
{
    rig.search->browse(StudioNavSection::smartOrganizer(), false);
    ASSERT_TRUE(rig.search->backStack().isEmpty());
    StudioCentreView::pageBack(*rig.search);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());

    rig.search->browse(StudioNavSection::recent(), true);
    rig.search->browse(StudioNavSection::findDuplicates(), true);
    StudioCentreView::pageBack(*rig.search);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::recent());

    int inner = 0;
    StudioCentreView::registerInnerBack(*rig.search, [&] { ++inner; });
    ASSERT_TRUE(rig.search->workflowInnerBack);
    rig.search->workflowInnerBack();
    EXPECT_EQ(inner, 1);
    StudioCentreView::registerInnerBack(*rig.search, {});
    EXPECT_FALSE(rig.search->workflowInnerBack);

    rig.search->setQuery(QStringLiteral("tax"));
    StudioCentreView::clearQuery(*rig.search);
    EXPECT_TRUE(rig.search->query().isEmpty());
}

TEST(StudioCentreViewPreparation, NoFolderShowsPreparationWhateverTheQuery)
{
    StudioWindowRig rig;
    StudioCentreView view(*rig.context);
    rig.search->setQuery(QStringLiteral("anything"));
    view.refresh();
    EXPECT_EQ(view.outer(), StudioCentreOuter::libraryPreparation);
    EXPECT_EQ(view.shownTexts().value(2), QStringLiteral("Set Up Tallow"));
    EXPECT_TRUE(view.pressButton(view.shownTexts().value(2)));
    EXPECT_EQ(rig.app.onboardingCount, 1);
}

// Opening the centre makes only the view it shows; each view mode's view and
// the batch bar are made the first time they are shown, once, and a view
// made while the bar is shown stays under it.
TEST_F(StudioCentreViewTest, MakesEachViewTheFirstTimeItIsShown)
{
    StagingShelfStore::shared().clear();
    rig.search->setViewMode(StudioViewMode::grid);
    StudioCentreView view(*rig.context);
    view.resize(800, 500);
    view.show();
    auto* area = view.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    const auto views = [area](const char* className) {
        QList<QWidget*> found;
        for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->inherits(className)) found.append(child);
        return found;
    };
    const char* const all[] = {"StudioMediaCanvas", "ResultsGrid", "CodeResultsList", "StudioGalleryView",
                               "StudioMillerColumnView", "StudioMultiColumnListView", "FloatingBatchActionBar"};
    ASSERT_EQ(view.state(), State::mediaCanvas);
    for (const char* each : all)
        EXPECT_EQ(views(each).size(), QLatin1String(each) == QLatin1String("StudioMediaCanvas") ? 1 : 0) << each;

    const ResultRow a = row(QStringLiteral("a.txt"));
    const ResultRow b = row(QStringLiteral("b.txt"));
    publish(QStringLiteral("notes"), {a, b});
    view.refresh();
    ASSERT_EQ(view.state(), State::results);
    ASSERT_EQ(views("ResultsGrid").size(), 1);
    EXPECT_TRUE(views("ResultsGrid")[0]->isVisible());
    EXPECT_TRUE(views("FloatingBatchActionBar").isEmpty());
    rig.search->select(a);
    rig.search->select(b, Qt::ControlModifier);
    view.refresh();
    ASSERT_TRUE(view.isBatchBarShown());
    ASSERT_EQ(views("FloatingBatchActionBar").size(), 1);
    EXPECT_EQ(view.batchBar()->countText(), "2 selected");

    struct Step {
        const char* view;
        StudioViewMode mode;
    };
    for (const Step step : {Step{"StudioMultiColumnListView", StudioViewMode::list},
                            Step{"StudioGalleryView", StudioViewMode::gallery},
                            Step{"StudioMillerColumnView", StudioViewMode::columns}}) {
        EXPECT_TRUE(views(step.view).isEmpty()) << step.view << " made before it was shown";
        rig.search->setViewMode(step.mode);
        view.refresh();
        const QList<QWidget*> made = views(step.view);
        ASSERT_EQ(made.size(), 1) << step.view;
        EXPECT_TRUE(made[0]->isVisible()) << step.view;
        EXPECT_EQ(area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).last(), view.batchBar())
            << "the batch bar is over " << step.view;
    }
    // Back to the grid: the view made first is shown again.
    rig.search->setViewMode(StudioViewMode::grid);
    view.refresh();
    EXPECT_TRUE(view.resultsGrid()->isVisible());
    EXPECT_EQ(views("ResultsGrid").size(), 1);
    EXPECT_TRUE(views("CodeResultsList").isEmpty());
}
