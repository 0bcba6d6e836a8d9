// The feed cache and the timeline window of the browsing window model: least
// recently used eviction at 24 feeds, what the key tells apart, the feed
// reset, the persisted window and the switch between added and opened files.
#include "FeedTestSupport.h"

#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "searchstate/FolderEnumerator.h"
#include "searchstate/StudioNavigationRules.h"
#include "Platform/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Keys for different numbers differ in both section and folder, and calling this twice with the
// same number gives equal keys. The tests rely on that to look entries up again.
FeedCacheKey folderKey(int i)
{
    FeedCacheKey key;
    key.section = StudioNavSection::folder(QStringLiteral("/f/%1").arg(i));
    key.effectiveFolder = QStringLiteral("/f/%1").arg(i);
    return key;
}

// The path of the single hit serves as a label that tells which stored entry came back.
FeedCacheEntry entryWith(const QString& path) { return FeedCacheEntry{{feedHit(path)}, std::nullopt, false}; }

} // namespace

// The order list runs from least to most recently used: its front is the next to leave, and both
// storing and a successful read move a key to the back.
TEST(SearchModelCache, LeastRecentlyUsedFeedLeavesAtTheTwentyFifth)
{
    FeedCache cache;
    for (int i = 0; i < 24; ++i) cache.store(entryWith(QString::number(i)), folderKey(i));
    EXPECT_FALSE(cache.entry(folderKey(99)));  // a miss leaves the order alone
    EXPECT_EQ(cache.order().front(), folderKey(0));
    cache.store(entryWith("24"), folderKey(24));
    // Keys 0 to 23 filled the cache, so storing 24 pushes out key 0 and the size stays at 24.
    EXPECT_EQ(cache.size(), 24u);
    EXPECT_FALSE(cache.contains(folderKey(0)));

    // Reading the oldest makes it the newest: the next one goes instead.
    ASSERT_TRUE(cache.entry(folderKey(1)));
    // After the read the order is 2 to 24 and then 1, so storing 25 removes key 2.
    cache.store(entryWith("25"), folderKey(25));
    EXPECT_TRUE(cache.contains(folderKey(1)));
    EXPECT_FALSE(cache.contains(folderKey(2)));

    // Storing under a cached key replaces it and makes it the newest.
    cache.store(entryWith("again"), folderKey(3));
    EXPECT_EQ(cache.size(), 24u);
    // This has to be checked before the next statement, because reading the entry would itself
    // move key 3 to the back and hide a store that failed to.
    EXPECT_EQ(cache.order().back(), folderKey(3));
    EXPECT_EQ(cache.entry(folderKey(3))->hits[0].path, "again");
    // The order is measured apart from the entries: a replaced key left at its old place as well
    // would make it 25.
    EXPECT_EQ(cache.order().size(), 24u);
}

// Each filter is put back before the next one is set, so every variant differs from the plain key
// in a single respect. A filter left out of the key would let one feed be served for another.
TEST(SearchModelCache, KeyFollowsEveryFilterThatShapesTheFeed)
{
    FeedFixture f;
    SearchModel& m = *f.model;
    const StudioNavSection folder = StudioNavSection::folder(QStringLiteral("/data"));
    const FeedCacheKey plain = m.feedCacheKey(folder);
    EXPECT_EQ(plain.effectiveFolder, "/data");
    EXPECT_EQ(plain.recentWindow, m.recentWindow());

    m.setActiveDate(SearchDateFilter::past7Days);
    const FeedCacheKey dated = m.feedCacheKey(folder);
    m.setActiveDate(SearchDateFilter::anytime);
    m.setActiveSize(SearchSizeFilter::large);
    const FeedCacheKey sized = m.feedCacheKey(folder);
    m.setActiveSize(SearchSizeFilter::any);
    m.setFilter(ResultGroupKind::images);
    const FeedCacheKey kinds = m.feedCacheKey(folder);
    // A group stands for several file kinds, and the key holds the kinds: images becomes image and
    // screenshot.
    EXPECT_EQ(kinds.kindsRaw, (QStringList{"image", "screenshot"}));
    m.setFilter(std::nullopt);
    PrivacyShieldStore::shared().setIsActive(true);
    const FeedCacheKey shielded = m.feedCacheKey(folder);
    // The shield belongs to a shared store and not to this fixture, so it must be off again before
    // the plain key is rebuilt below, and for the tests that follow.
    PrivacyShieldStore::shared().setIsActive(false);
    for (const FeedCacheKey& other : {dated, sized, kinds, shielded}) EXPECT_NE(other, plain);
    // With the filters back at their start, key and hash must match the first ones, so the key
    // depends on current values and not on the changes in between.
    EXPECT_EQ(m.feedCacheKey(folder), plain);
    EXPECT_EQ(m.feedCacheKey(folder).hash(), plain.hash());

    EXPECT_EQ(m.feedCacheKey(StudioNavSection::library(ResultGroupKind::images)).kindsRaw,
              (QStringList{"image", "screenshot"}));
    // The window in the key depends on the section: the library uses all time, a timeline section
    // brings its own, and the folder above took the model's.
    EXPECT_EQ(m.feedCacheKey(StudioNavSection::library()).recentWindow, StudioTimelineFilter::all);
    EXPECT_EQ(m.feedCacheKey(StudioNavSection::timeline(StudioTimelineFilter::past48Hours)).recentWindow,
              StudioTimelineFilter::past48Hours);
    EXPECT_EQ(m.feedCacheKey(StudioNavSection::applications()).effectiveFolder, StudioNavigationRules::applicationsFolder);
}

TEST(SearchModelCache, FeedResetEmptiesTheCacheButKeepsRememberedFocus)
{
    FeedFixture f;
    SearchModel& m = *f.model;
    const FeedCacheKey key = m.feedCacheKey(StudioNavSection::library());
    m.storeFeedCacheEntry(entryWith("/a"), key);
    // The remembered selection is stored under the very key whose feed is cleared, so its survival
    // shows that the two are kept apart.
    m.lastSelectionBySection[key] = QStringLiteral("/a");
    m.homeRelatedAnchorKey = QStringLiteral("/a|1");
    m.clearFeedCache();
    m.resetHomeRelatedAnchor();
    EXPECT_EQ(m.feedCache().size(), 0u);
    // Entries and order must be emptied together; a key left in the order would name a feed that
    // is no longer there.
    EXPECT_TRUE(m.feedCache().order().empty());
    EXPECT_FALSE(m.homeRelatedAnchorKey);
    EXPECT_EQ(m.lastSelectionBySection.size(), 1u);
}

TEST(SearchModelCache, TimelineWindowIsReadFromItsRawValueAndWrittenOnEveryAssignment)
{
    struct Case {
        std::optional<QString> stored;
        StudioTimelineFilter expected;
    };
    // Raw values are matched exactly: "Past 7 Days" with a capital D is not recognised and gives
    // the same 90 days as a missing value, while "Past 7 days" is accepted.
    for (const Case& c : std::vector<Case>{{std::nullopt, StudioTimelineFilter::past90Days},
                                           {QStringLiteral("Past 7 Days"), StudioTimelineFilter::past90Days},
                                           {QStringLiteral("Past 7 days"), StudioTimelineFilter::past7Days},
                                           {QStringLiteral("All Time"), StudioTimelineFilter::all}}) {
        TempFolder dir;
        UserDefaults defaults(QStringLiteral("studio-feeds"), dir.path());
        // The value has to be stored before the model is built, since the window is checked right
        // after construction.
        if (c.stored) defaults.setText(SearchModel::recentTimelineFilterKey, *c.stored);
        FakeEngine engine;
        FakeClock clock;
        SearchModel model(engine, clock, defaults);
        EXPECT_EQ(model.recentWindow(), c.expected) << c.stored.value_or("(none)").toStdString();
    }

    FeedFixture f;
    f.show(StudioNavSection::timeline(StudioTimelineFilter::past90Days));
    // A feed is cached for the section being shown, so the one engine call counted below cannot be
    // explained by an empty cache.
    f.model->storeFeedCacheEntry(entryWith("/cached"),
                                 f.model->feedCacheKey(StudioNavSection::timeline(StudioTimelineFilter::past90Days)));
    // With the stored text removed, its return proves that assigning an unchanged window still
    // writes it.
    f.defaults.remove(SearchModel::recentTimelineFilterKey);
    f.engine.feedCalls.clear();
    f.model->setRecentWindow(StudioTimelineFilter::past90Days);  // the value it has
    EXPECT_EQ(f.defaults.text(SearchModel::recentTimelineFilterKey), QStringLiteral("Past 90 days"));
    EXPECT_EQ(f.engine.feedCalls.size(), 1u) << "reloaded with the cache skipped";

    f.model->setRecentWindow(StudioTimelineFilter::past24Hours);
    // Setting the window also moves the navigation to the timeline section for that window.
    EXPECT_EQ(f.model->navSection(), StudioNavSection::timeline(StudioTimelineFilter::past24Hours));
    EXPECT_EQ(f.engine.feedCalls.back().limit, 500);
}

TEST(SearchModelCache, TimelineScopeSwitchesBetweenAddedAndOpenedFiles)
{
    // The opened files live in a shared store. Leftovers from another test would fill the list
    // that is expected to be empty after the switch.
    RecentlyOpenedStore::shared().clearAll();
    FeedFixture f;
    SearchModel& m = *f.model;
    const StudioNavSection timeline = StudioNavSection::timeline(StudioTimelineFilter::past7Days);
    f.show(timeline);
    m.storeFeedCacheEntry(FeedCacheEntry{{feedHit("/x/first.txt"), feedHit("/x/second.txt")}, std::nullopt, false},
                          m.feedCacheKey(timeline));
    m.setRecentHits({feedHit("/x/first.txt"), feedHit("/x/second.txt")});
    // The second file is selected on purpose: after switching away and back the selection is the
    // first row, so the earlier choice is not restored.
    m.setSelection(QStringLiteral("/x/second.txt"));
    f.engine.feedCalls.clear();

    m.setTimelineRecentScope(TimelineRecentScope::opened);
    EXPECT_FALSE(m.selection());
    EXPECT_TRUE(m.selectedIDs().isEmpty());
    EXPECT_TRUE(m.allRecentRows().empty());
    EXPECT_EQ(m.recentHits().size(), 2u) << "the hits stay";

    m.setTimelineRecentScope(TimelineRecentScope::added);
    EXPECT_EQ(m.allRecentRows().size(), 2u);
    EXPECT_EQ(m.selection(), QStringLiteral("/x/first.txt"));
    EXPECT_EQ(m.selectedIDs(), QSet<QString>{QStringLiteral("/x/first.txt")});
    // The call log was cleared before both switches, so neither of them asked the engine for a
    // feed.
    EXPECT_TRUE(f.engine.feedCalls.empty());

    std::vector<SearchModel::Field> announced;
    QObject::connect(&m, &SearchModel::changed, [&](SearchModel::Field field) { announced.push_back(field); });
    m.setSelection(QStringLiteral("/x/second.txt"));
    // Changing the selection may announce fields of its own, so the list is emptied just before
    // the call under test.
    announced.clear();
    m.setTimelineRecentScope(TimelineRecentScope::added);
    EXPECT_TRUE(announced.empty()) << "the same scope changes nothing";
}

// The active kind narrows the rows without new hits being set: images keeps the image and the
// screenshot and leaves out the audio file, so three rows become two.
TEST(SearchModelCache, RecentRowsFollowTheActiveKind)
{
    FeedFixture f;
    f.model->setRecentHits({feedHit("/a.png", 1, 1, FileKind::image), feedHit("/b.png", 1, 1, FileKind::screenshot),
                            feedHit("/c.mp3", 1, 1, FileKind::audio)});
    EXPECT_EQ(f.model->recentRows().size(), 3u);
    f.model->setActiveKind(ResultGroupKind::images);
    EXPECT_EQ(f.model->recentRows().size(), 2u);
}
