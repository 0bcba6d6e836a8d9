// Section feeds of the browsing window model on the scripted engine: which
// engine request each section makes, the tag feed's index scan, the rules by
// which a completion is dropped or applied, the delayed loading indicator,
// and folder feeds listed from disk.
#include "FeedTestSupport.h"

#include "prefs/PrivacyShieldStore.h"
#include "searchstate/FolderEnumerator.h"
#include "tags/FinderTag.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds hits for paths that are not expected to exist, so no Finder tag can be read from them and
// a tag scan finds no match. The numbers start at `from`, so the pages of one scan never repeat a
// path: missingFiles(250, 400) runs from /nowhere/400.txt to /nowhere/649.txt.
std::vector<SearchHit> missingFiles(int count, int from = 0)
{
    std::vector<SearchHit> hits;
    for (int i = 0; i < count; ++i) hits.push_back(feedHit(QStringLiteral("/nowhere/%1.txt").arg(from + i)));
    return hits;
}

} // namespace

// Runs a table of section and filter combinations, each on a fresh fixture so that no cache entry
// or filter leaks from one row into the next. A row holds the exact arguments that the single
// engine request must carry.
TEST(SearchModelFeed, EachSectionAsksTheEngineForItsPage)
{
    // The fake clock's wall time is 1'800'000'000.
    const double now = 1'800'000'000;
    // The first five fields set the model up; the rest are what the request must contain. An empty
    // optional is a demand too: the model must then send no bound of that sort, not a zero.
    struct Case {
        const char* what;
        StudioNavSection section;
        std::optional<ResultGroupKind> filter;
        SearchDateFilter date;
        SearchSizeFilter size;
        int limit;
        std::optional<QSet<FileKind>> kinds;
        std::optional<double> since;
        std::optional<std::int64_t> minSize, maxSize;
    };
    // Size filters turn into byte bounds that may be open at one end: small has only a maximum of
    // 1'000'000, medium has both ends, huge has only a minimum of 500'000'000. In the last row the
    // 24 hour filter replaces the section's 7 days, so the lower bound is 1'799'913'600 and not
    // 1'799'395'200, while the limit of 500 still comes from the timeline window.
    const std::vector<Case> cases{
        {"home, filters ignored", StudioNavSection::library(), ResultGroupKind::video, SearchDateFilter::past24Hours,
         SearchSizeFilter::large, 120, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"library kind", StudioNavSection::library(ResultGroupKind::images), ResultGroupKind::images,
         SearchDateFilter::anytime, SearchSizeFilter::any, 200, QSet<FileKind>{FileKind::image, FileKind::screenshot},
         std::nullopt, std::nullopt, std::nullopt},
        {"whole timeline", StudioNavSection::timeline(StudioTimelineFilter::all), std::nullopt,
         SearchDateFilter::anytime, SearchSizeFilter::medium, 1000, std::nullopt, std::nullopt, 1'000'000, 50'000'000},
        {"timeline window", StudioNavSection::timeline(StudioTimelineFilter::past7Days), std::nullopt,
         SearchDateFilter::anytime, SearchSizeFilter::small, 500, std::nullopt, now - 7 * 86400, std::nullopt,
         1'000'000},
        {"date filter wins over the window", StudioNavSection::timeline(StudioTimelineFilter::past7Days),
         ResultGroupKind::documents, SearchDateFilter::past24Hours, SearchSizeFilter::huge, 500,
         QSet<FileKind>{FileKind::pdf, FileKind::doc}, now - 86400, 500'000'000, std::nullopt},
    };
    for (const Case& c : cases) {
        FeedFixture f;
        f.show(c.section);
        // The filters as they stand, without the search or the move of
        // section that choosing them in the window starts.
        f.model->syncingNavigation = true;
        f.model->setFilter(c.filter);
        f.model->setActiveDate(c.date);
        f.model->setActiveSize(c.size);
        f.model->syncingNavigation = false;
        // Forgets whatever opening the section asked for, so that the count below covers the
        // explicit load alone.
        f.engine.feedCalls.clear();
        f.model->loadRecent();
        // This has to be an ASSERT, because the next line takes the first element and would read
        // past the end of an empty list.
        ASSERT_EQ(f.engine.feedCalls.size(), 1u) << c.what;
        const FakeEngine::FeedCall& call = f.engine.feedCalls[0];
        EXPECT_EQ(call.limit, c.limit) << c.what;
        EXPECT_EQ(call.offset, 0) << c.what;
        EXPECT_EQ(call.kinds, c.kinds) << c.what;
        // Comparing presence first makes the dereference below valid: once both sides agree, a set
        // c.since means that call.since is set as well.
        ASSERT_EQ(call.since.has_value(), c.since.has_value()) << c.what;
        if (c.since) {
            // Two hours of slack cannot hide a wrong window, since the 24 hour and 7 day bounds
            // lie 518'400 seconds apart.
            EXPECT_NEAR(*call.since, *c.since, 7200) << c.what;  // a DST change may fall inside
        }
        EXPECT_EQ(call.minSize, c.minSize) << c.what;
        EXPECT_EQ(call.maxSize, c.maxSize) << c.what;
    }
}

// Two separate conditions keep the engine out of it: a query with visible text, and the section of
// recently opened files. Both still advance the generation, which is what makes a completion of an
// earlier load stale.
TEST(SearchModelFeed, QueryOrRecentlyOpenedFilesMakeNoEngineRequest)
{
    FeedFixture f;
    f.model->setQuery(QStringLiteral("a\n"));  // a line break is text
    f.show(StudioNavSection::library(ResultGroupKind::audio));
    f.engine.feedCalls.clear();
    // Read after the setup, because opening a section or setting a query may itself advance the
    // generation.
    std::int64_t before = f.model->recentGeneration;
    f.model->loadRecent();
    EXPECT_EQ(f.model->recentGeneration, before + 1) << "every call is a new generation";
    EXPECT_TRUE(f.engine.feedCalls.empty());

    f.show(StudioNavSection::recent());
    // The blank query takes the text rule out of play, so that only the section can be the reason
    // why no request follows.
    f.model->setQuery(QStringLiteral(" \t "));
    f.engine.feedCalls.clear();
    before = f.model->recentGeneration;
    f.model->loadRecent();
    EXPECT_EQ(f.model->recentGeneration, before + 1);
    EXPECT_TRUE(f.engine.feedCalls.empty());

    // The query is still the blank one set above; only the section changes, and the request comes
    // back.
    f.show(StudioNavSection::library());
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    EXPECT_EQ(f.engine.feedCalls.size(), 1u);  // spaces only: the feed loads
}

// Two loads overlap and the older one is answered first. Each load carries its generation, and
// both the result and the end step that lowers the flags belong to the newest one alone.
TEST(SearchModelFeed, StaleCompletionsAreDroppedAndOnlyTheNewestClearsTheFlags)
{
    FeedFixture f;
    f.show(StudioNavSection::library(ResultGroupKind::video));
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    EXPECT_TRUE(f.model->isRecentFetching());
    // The second load starts at 0.1 s. The check at 0.25 s is then 0.15 s into it, too early for
    // the indicator, and the one at 0.35 s is 0.25 s into it, when the indicator must show. If the
    // first load's delayed task had survived, the indicator would already be on at the earlier
    // check.
    f.clock.advance(0.1);
    f.model->loadRecent();  // supersedes the first; its indicator task is gone
    f.clock.advance(0.15);
    EXPECT_FALSE(f.model->isRecentLoading()) << "0.25 s after the first load but only 0.15 s after the second";
    f.clock.advance(0.1);
    EXPECT_TRUE(f.model->isRecentLoading());

    // Index 0 is the superseded load; the fake engine keeps its reply usable, so a late answer can
    // be played at will.
    f.engine.feedCalls[0].reply({feedHit("/old/a.mp4", 1, 1, FileKind::video)});
    EXPECT_TRUE(f.model->recentHits().empty()) << "the stale result is dropped";
    EXPECT_TRUE(f.model->isRecentFetching()) << "and the flags stay for the newest load";
    EXPECT_TRUE(f.model->isRecentLoading());

    f.engine.feedCalls[1].reply({feedHit("/new/b.mp4", 2, 1, FileKind::video)});
    ASSERT_EQ(f.model->recentHits().size(), 1u);
    EXPECT_EQ(f.model->recentHits()[0].path, "/new/b.mp4");
    EXPECT_EQ(f.model->allRecentRows().size(), 1u);
    EXPECT_FALSE(f.model->isRecentFetching());
    EXPECT_FALSE(f.model->isRecentLoading());
}

// Here the load may still be the newest by generation, yet the section, filter or query it was
// made for has gone. Its hits must reach neither the screen nor the cache, but its flags must
// fall, or the window would go on loading with no request left to end it.
TEST(SearchModelFeed, CompletionAfterTheSectionOrKeyChangedIsDroppedButClearsItsFlags)
{
    struct Case {
        const char* what;
        std::function<void(SearchModel&)> change;
    };
    const std::vector<Case> cases{
        {"section changed",
         [](SearchModel& m) {
             // The section is moved with the navigation flag raised, as in the first test, so that
             // the move stays free of the side effects a choice in the window has.
             m.syncingNavigation = true;
             m.setNavSection(StudioNavSection::library(ResultGroupKind::audio));
             m.syncingNavigation = false;
         }},
        {"date filter changed", [](SearchModel& m) { m.setActiveDate(SearchDateFilter::past7Days); }},
        {"query typed", [](SearchModel& m) { m.setQuery(QStringLiteral("tax")); }},
    };
    for (const Case& c : cases) {
        FeedFixture f;
        f.show(StudioNavSection::library(ResultGroupKind::video));
        f.engine.feedCalls.clear();
        f.model->loadRecent();
        // Taken before the change, to tell afterwards whether the change itself started a newer
        // load.
        const std::int64_t generation = f.model->recentGeneration;
        c.change(*f.model);
        f.engine.feedCalls[0].reply({feedHit("/a.mp4", 1, 1, FileKind::video)});
        EXPECT_TRUE(f.model->recentHits().empty()) << c.what;
        EXPECT_EQ(f.model->feedCache().size(), 0u) << c.what;
        // If a newer load has begun, the flags belong to it and may rightly be up, so they are
        // checked only while the answered load is still the newest.
        if (f.model->recentGeneration == generation) {
            // Still the newest load: its end step runs although it was dropped.
            EXPECT_FALSE(f.model->isRecentFetching()) << c.what;
            // A full second is well past the indicator's delay, so an indicator task left pending
            // would show itself here.
            f.clock.advance(1);
            EXPECT_FALSE(f.model->isRecentLoading()) << c.what;
        }
    }
}

// Follows one section's cache entry through its states: none while the searcher is not ready, an
// empty one that is stored but not served, then one with a hit that answers without the engine
// until a load is forced.
TEST(SearchModelFeed, EmptyResultIsCachedOnlyOnceTheSearcherIsReady)
{
    FeedFixture f;
    f.show(StudioNavSection::library(ResultGroupKind::audio));
    f.engine.searcherReady = false;
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    f.answerLast({});
    EXPECT_EQ(f.model->feedCache().size(), 0u);

    f.engine.searcherReady = true;
    f.model->loadRecent();
    f.answerLast({});
    EXPECT_EQ(f.model->feedCache().size(), 1u);
    // An entry with neither hits nor an error is not used: the next call loads.
    f.model->loadRecent();
    // The three requests are the one before the searcher was ready, the one whose empty answer was
    // cached, and this one, which the empty entry did not prevent.
    EXPECT_EQ(f.engine.feedCalls.size(), 3u);

    f.answerLast({feedHit("/a.mp3", 5, 1, FileKind::audio)});
    f.show(StudioNavSection::library(ResultGroupKind::video));
    // Wipes the hits on show, so that the row seen after returning to the audio section must have
    // come from the cache.
    f.model->setRecentHits({});
    f.show(StudioNavSection::library(ResultGroupKind::audio));
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    EXPECT_TRUE(f.engine.feedCalls.empty()) << "served from the cache";
    ASSERT_EQ(f.model->recentHits().size(), 1u);
    // The second argument forces the load past a usable cache entry; the first would make it
    // silent.
    f.model->loadRecent(false, true);
    EXPECT_EQ(f.engine.feedCalls.size(), 1u) << "a forced load skips the cache";
}

// A silent reload that brings the same files must not replace the list, as that would announce a
// change and redraw rows for nothing. The section is never set, so the test relies on the fixture
// starting at home.
TEST(SearchModelFeed, HomeSilentLoadLeavesEqualHitsAlone)
{
    FeedFixture f;
    const std::vector<SearchHit> hits{feedHit("/a.txt", 3), feedHit("/b.txt", 2)};
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    f.answerLast(hits);
    // Connected only after the first load, so that the list counts announcements of the silent
    // reload alone.
    std::vector<SearchModel::Field> announced;
    QObject::connect(f.model.get(), &SearchModel::changed, [&](SearchModel::Field field) { announced.push_back(field); });
    // Silent and forced: without force the cached hits could answer and the comparison would never
    // run.
    f.model->loadRecent(true, true);
    EXPECT_FALSE(f.model->isRecentFetching()) << "a silent home load shows no loading state";
    // Differs from the shown hit in its score alone. The model treats the two as equal and keeps
    // its old list, which is why the old score is still there at the end.
    SearchHit equal = hits[0];
    equal.score = 9;  // not compared
    f.answerLast({equal, hits[1]});
    EXPECT_EQ(std::count(announced.begin(), announced.end(), SearchModel::Field::recentHits), 0);
    EXPECT_EQ(f.model->recentHits()[0].score, hits[0].score);
}

// No file on any page carries the tag, so the scan goes on until its own limit. After the first
// page of 150 it asks for 20 pages of 250, at offsets 150, 400 and so on up to 150 + 19 × 250 =
// 4900, which makes 5000 files beyond the first page.
TEST(SearchModelFeed, TagFeedScansTheIndexUntilItsLimit)
{
    FeedFixture f;
    f.show(StudioNavSection::tag(QStringLiteral("Work")));
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    ASSERT_EQ(f.engine.feedCalls.size(), 1u);
    EXPECT_EQ(f.engine.feedCalls[0].limit, 150);
    f.answerLast(missingFiles(150));
    std::vector<int> offsets;
    while (!f.model->tagSearchWasLimited()) {
        // Counted after the previous answer. The loop therefore depends on the next page being
        // requested later, from the event loop, and not from within answerLast.
        const std::size_t before = f.engine.feedCalls.size();
        ASSERT_TRUE(waitUntil([&] { return f.engine.feedCalls.size() > before || f.model->tagSearchWasLimited(); }));
        // The wait also ends when the limit flag goes up; with no new request there is nothing
        // left to answer.
        if (f.engine.feedCalls.size() == before) break;
        const FakeEngine::FeedCall& call = f.engine.feedCalls.back();
        EXPECT_EQ(call.limit, 250);
        offsets.push_back(call.offset);
        // A full page of 250 tells the scan that the index may hold more; one hit fewer would end
        // it.
        f.answerLast(missingFiles(250, call.offset));
    }
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.front(), 150);
    EXPECT_EQ(offsets.back(), 4900);
    EXPECT_EQ(offsets.size(), 20u);
    EXPECT_TRUE(f.model->tagSearchWasLimited());
    EXPECT_TRUE(f.model->recentHits().empty());
    EXPECT_FALSE(f.model->isRecentFetching());
}

// A short first page does not end the scan: 20 hits out of 150 are still followed by a second
// request. A short scan page does, since 249 hits out of 250 mean the index has no more, and the
// result then counts as complete and not as limited.
TEST(SearchModelFeed, TagFeedStopsAtTheEndOfTheIndex)
{
    FeedFixture f;
    f.show(StudioNavSection::tag(QStringLiteral("Work")));
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    f.answerLast(missingFiles(20));
    ASSERT_TRUE(waitUntil([&] { return f.engine.feedCalls.size() == 2; }));
    f.answerLast(missingFiles(249, 150));
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    EXPECT_FALSE(f.model->tagSearchWasLimited());
    EXPECT_EQ(f.engine.feedCalls.size(), 2u);
}

// Tags are read from the files themselves, so this test needs real ones. A first page that is full
// but already holds matches must not lead to the deep scan.
TEST(SearchModelFeed, TaggedFileOnTheFirstPageEndsTheScan)
{
    TempFolder dir;
    const QString tagged = dir.file(QStringLiteral("tagged.txt")), newer = dir.file(QStringLiteral("n.txt"));
    for (const QString& path : {tagged, newer}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    try {
        FinderTag::addTag(QStringLiteral("Work"), std::nullopt, tagged);
        FinderTag::addTag(QStringLiteral("Work"), std::nullopt, newer);
    } catch (const TallowmereError&) {
        GTEST_SKIP() << "the scratch file system keeps no extended attributes";
    }
    FeedFixture f;
    f.show(StudioNavSection::tag(QStringLiteral("Work")));
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    // 148 untagged hits and the two tagged ones fill the page of 150 exactly, so a short page
    // cannot be the reason why the scan stops.
    std::vector<SearchHit> page = missingFiles(148);
    // The older file goes in first, so the order checked below has to come from sorting: 20 is
    // placed before 10.
    page.push_back(feedHit(tagged, 10));
    page.push_back(feedHit(newer, 20));
    f.answerLast(page);
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    EXPECT_EQ(f.engine.feedCalls.size(), 1u) << "no deep scan";
    ASSERT_EQ(f.model->recentHits().size(), 2u);
    EXPECT_EQ(f.model->recentHits()[0].path, newer) << "newest first";
    EXPECT_FALSE(f.model->tagSearchWasLimited());
}

// Walks the folder feed through a readable folder, a missing one, the same one after it has come
// back, and a path that names a file. The listing ends outside the call to loadRecent, which is
// why each uncached load is followed by a wait.
TEST(SearchModelFeed, FolderFeedListsFromDiskAndCachesItsError)
{
    TempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QFile file(dir.file(QStringLiteral("a.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FeedFixture f;
    f.show(StudioNavSection::folder(dir.path()));
    f.model->loadRecent();
    EXPECT_TRUE(f.model->isRecentFetching());
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    ASSERT_EQ(f.model->recentHits().size(), 2u);
    // The folder leads although "a.pdf" comes before "sub" by name, so folders are placed ahead of
    // files.
    EXPECT_EQ(f.model->recentHits()[0].info.value("isFolder"), "true");
    EXPECT_EQ(f.model->recentHits()[1].path, dir.file("a.pdf"));
    EXPECT_FALSE(f.model->folderReadError());

    // Never created at this point, so it stands for a drive that has been unplugged.
    const QString gone = dir.file(QStringLiteral("ejected"));
    f.show(StudioNavSection::folder(gone));
    f.model->setRecentHits({});
    f.model->loadRecent();
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    const QString expected = QStringLiteral("Folder or drive not found at \u201c") + gone +
                             QStringLiteral("\u201d. Check if external drives are connected.");
    EXPECT_EQ(f.model->folderReadError(), expected);
    // The missing folder lies directly in the scratch folder, so its parent is the nearest one
    // that still exists.
    EXPECT_EQ(f.model->nearestExistingFolder(), QDir::cleanPath(dir.path()));

    // The drive comes back: the cached message stays until a forced load.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ejected")));
    // Removes the message from the model, so that its return after the next load can only come
    // from the cache.
    f.model->setFolderReadError(std::nullopt);
    f.model->loadRecent();
    // Checked without running the event loop: a cached error is applied within the call and starts
    // no listing.
    EXPECT_FALSE(f.model->isRecentFetching());
    EXPECT_EQ(f.model->folderReadError(), expected);
    f.model->loadRecent(false, true);
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    EXPECT_FALSE(f.model->folderReadError());

    // The path exists but is a file, which gives a different message from the one for a missing
    // folder.
    f.show(StudioNavSection::folder(dir.file(QStringLiteral("a.pdf"))));
    f.model->loadRecent();
    ASSERT_TRUE(waitUntil([&] { return !f.model->isRecentFetching(); }));
    EXPECT_EQ(f.model->folderReadError(), QStringLiteral("Cannot access folder: Not a directory"));
    EXPECT_EQ(f.model->nearestExistingFolder(), std::nullopt) << "it exists: not a folder taken away";
}

TEST(SearchModelFeed, ShieldedFilesNeverReachTheFeedOrTheCache)
{
    // The store is shared by the whole process, so a setting changed here outlasts this test
    // unless it is put back.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setCloakedFolderPaths({QStringLiteral("/private")});
    shield.setHideGhostFolders(true);
    shield.setIsActive(true);
    FeedFixture f;
    f.engine.feedCalls.clear();
    f.model->loadRecent();
    f.engine.feedCalls[0].reply({feedHit("/private/a.txt"), feedHit("/open/b.txt")});
    // The shield is lowered before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would keep it raised for the tests that follow.
    shield.setIsActive(false);
    shield.setCloakedFolderPaths({});
    ASSERT_EQ(f.model->recentHits().size(), 1u);
    EXPECT_EQ(f.model->recentHits()[0].path, "/open/b.txt");
}

// Leaving a section remembers its focused row; coming back shows the cached
// feed with that row focused again.
TEST(SearchModelFeed, ComingBackToASectionRestoresItsFocus)
{
    FeedFixture f;
    f.engine.searcherReady = true;
    std::vector<SearchHit> hits;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        const QString path = f.dir.file(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        hits.push_back(feedHit(path));
    }
    const StudioNavSection documents = StudioNavSection::library(ResultGroupKind::documents);
    // Goes through browse and not loadRecent, since the focus is remembered and restored as part
    // of moving between sections.
    f.model->browse(documents);
    ASSERT_FALSE(f.engine.feedCalls.empty());
    f.answerLast(hits);
    ASSERT_TRUE(waitUntil([&] { return f.model->currentRows().size() == 3; }));
    // A copy, because the model's rows are replaced when the section changes.
    const ResultRow second = f.model->currentRows()[1];
    f.model->select(second);

    f.model->browse(StudioNavSection::recent());
    EXPECT_NE(f.model->selection(), second.id);
    // Counted after the move away, so that any further request must come from the return.
    const std::size_t requests = f.engine.feedCalls.size();
    f.model->browse(documents);
    ASSERT_TRUE(waitUntil([&] { return f.model->currentRows().size() == 3; }));
    EXPECT_EQ(f.engine.feedCalls.size(), requests) << "the cached feed was not reused";
    // The second row was chosen so that a model that merely focuses the first row on arrival would
    // fail here.
    EXPECT_EQ(f.model->selection(), second.id);
}
