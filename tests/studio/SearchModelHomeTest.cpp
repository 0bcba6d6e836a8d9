// The home section's showcase band: the shield rule of the mode switch, the
// related band built from the newest files (candidates, look-alike requests,
// limits, anchor key, cancellation) and the two-row card layout.
#include "FeedTestSupport.h"

#include "prefs/PrivacyShieldStore.h"

#include <gtest/gtest.h>

namespace {

// Marks a hit as a folder the way folder listings do, with the text "true" under isFolder and not
// with a boolean.
SearchHit folderHit(const QString& path)
{
    SearchHit hit = feedHit(path);
    hit.info.insert(QStringLiteral("isFolder"), QStringLiteral("true"));
    return hit;
}

// The `including` path counts towards `count` and comes first: lookAlikes(13, "/b.txt") gives
// /b.txt and then /like/0 to /like/11.
std::vector<SearchHit> lookAlikes(int count, const QString& including = {})
{
    std::vector<SearchHit> hits;
    if (!including.isEmpty()) hits.push_back(feedHit(including));
    for (int i = 0; hits.size() < std::size_t(count); ++i) hits.push_back(feedHit(QStringLiteral("/like/%1").arg(i)));
    return hits;
}

// Returns copies of the look-alike requests in the order they were made. Requests made later do
// not appear in a list already taken, so the tests fetch it again after each reply.
std::vector<FakeEngine::Call> similarCalls(const FakeEngine& engine)
{
    std::vector<FakeEngine::Call> calls;
    for (const auto& call : engine.calls)
        if (call.kind == FakeEngine::Kind::findSimilar) calls.push_back(call);
    return calls;
}

} // namespace

// The band shows two rows of cards unless it is expanded: width 1000 gives 6 columns and 12 cards,
// 292 gives 2 and 4, 139 gives 1 and 2. Expanded, all 30 rows appear even at width 10.
TEST(SearchModelHome, DisplayedRowsFillTwoRowsOfCards)
{
    std::vector<int> rows(30);
    struct Case {
        double width;
        HomeShowcaseMode mode;
        bool expanded;
        std::size_t shown;
    };
    for (const Case& c : std::vector<Case>{{1000, HomeShowcaseMode::related, false, 12},
                                           {139, HomeShowcaseMode::recentlyAdded, false, 2},
                                           {292, HomeShowcaseMode::related, false, 4},
                                           {10, HomeShowcaseMode::pinned, true, 30},
                                           {1000, HomeShowcaseMode::pinned, false, 12}})
        EXPECT_EQ(HomeShowcaseLayout::displayedRows(rows, c.mode, c.width, c.expanded).size(), c.shown) << c.width;
    EXPECT_EQ(HomeShowcaseLayout::columns(1000), 6);
    EXPECT_EQ(HomeShowcaseLayout::columns(139), 1);
    EXPECT_EQ(HomeShowcaseLayout::columns(292), 2);
    // Fewer rows than the two lines could hold are returned as they are, without padding.
    EXPECT_EQ(HomeShowcaseLayout::displayedRows(std::vector<int>{1, 2}, HomeShowcaseMode::related, 1000, false).size(),
              2u);
}

TEST(SearchModelHome, ShieldKeepsTheRecentlyAddedBand)
{
    FeedFixture f;
    // A plain file that could serve as a candidate, so that the absence of requests below is due
    // to the shield and not to an empty feed.
    f.model->setRecentHits({feedHit("/a.txt")});
    PrivacyShieldStore::shared().setIsActive(true);
    f.model->setHomeShowcaseMode(HomeShowcaseMode::related, 10);
    f.model->setHomeShowcaseMode(HomeShowcaseMode::pinned, 10);
    EXPECT_EQ(f.model->homeShowcaseMode(), HomeShowcaseMode::recentlyAdded);
    // Lowered again here because the store is shared, and because the last step needs the same
    // switch to succeed without the shield.
    PrivacyShieldStore::shared().setIsActive(false);
    EXPECT_TRUE(similarCalls(f.engine).empty());
    f.model->setHomeShowcaseMode(HomeShowcaseMode::pinned, 10);
    EXPECT_EQ(f.model->homeShowcaseMode(), HomeShowcaseMode::pinned);
}

// Candidates come from the first five rows, folders left out but still counted. /a.txt is row 2
// and /b.txt row 5, so they qualify; /c.txt is row 6 and does not. Candidates are asked about one
// at a time, the next only when the one before had no look-alikes.
TEST(SearchModelHome, RelatedBandSkipsFoldersAndCandidatesWithoutLookAlikes)
{
    FeedFixture f;
    f.model->setRecentHits({folderHit("/d1"), feedHit("/a.txt"), folderHit("/d2"), folderHit("/d3"), feedHit("/b.txt"),
                            feedHit("/c.txt")});
    f.model->setHomeShowcaseMode(HomeShowcaseMode::related, 1200);
    EXPECT_TRUE(f.model->isHomeRelatedLoading());
    auto calls = similarCalls(f.engine);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].similar.path, "/a.txt");
    // One more than the 12 cards on show, since the file itself may be among its own look-alikes
    // and is then taken out.
    EXPECT_EQ(calls[0].similar.limit, 13);
    EXPECT_EQ(calls[0].similar.zGate, 1.8);
    EXPECT_FALSE(calls[0].similar.allowOnDemandEmbed);
    EXPECT_FALSE(calls[0].similar.kinds);
    calls[0].hitsReply({feedHit("/a.txt")});  // only itself

    calls = similarCalls(f.engine);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].similar.path, "/b.txt") << "the fifth row; /c.txt is sixth and never a candidate";
    // Thirteen hits including /b.txt leave exactly 12 once the anchor is removed.
    calls[1].hitsReply(lookAlikes(13, "/b.txt"));
    ASSERT_TRUE(f.model->homeRelatedAnchor());
    EXPECT_EQ(f.model->homeRelatedAnchor()->url, "/b.txt");
    EXPECT_EQ(f.model->homeRelatedRows().size(), 12u);
    // The key joins every candidate and the file count, not just the anchor that won, so it names
    // /a.txt although /b.txt heads the band.
    EXPECT_EQ(f.model->homeRelatedAnchorKey, QStringLiteral("/a.txt|/b.txt|1200"));
    EXPECT_FALSE(f.model->isHomeRelatedLoading());

    // Same newest files and count: no new build, the flag untouched.
    f.model->loadHomeRelatedIfNeeded(1200);
    EXPECT_EQ(similarCalls(f.engine).size(), 2u);
    EXPECT_FALSE(f.model->isHomeRelatedLoading());
    // One more searchable file: built again.
    f.model->loadHomeRelatedIfNeeded(1201);
    // The changed count alters the key, and the new build starts again from the first candidate.
    EXPECT_EQ(similarCalls(f.engine).size(), 3u);
    similarCalls(f.engine)[2].hitsReply(lookAlikes(13));
    EXPECT_EQ(f.model->homeRelatedRows().size(), 12u) << "13 hits without the anchor are still cut to 12";
}

// An empty outcome is recorded like any other. Without the key, each later call with the same
// files would ask the engine again in vain.
TEST(SearchModelHome, NoLookAlikesAnywherePublishesAnEmptyBandAndRecordsTheKey)
{
    FeedFixture f;
    f.model->setRecentHits({feedHit("/a.txt"), feedHit("/b.txt")});
    f.model->loadHomeRelatedIfNeeded(5);
    similarCalls(f.engine)[0].hitsReply({});
    // This request exists only once the first has been answered, so the two replies cannot be
    // swapped.
    similarCalls(f.engine)[1].hitsReply({});
    EXPECT_TRUE(f.model->homeRelatedRows().empty());
    EXPECT_FALSE(f.model->homeRelatedAnchor());
    EXPECT_FALSE(f.model->isHomeRelatedLoading());
    EXPECT_EQ(f.model->homeRelatedAnchorKey, QStringLiteral("/a.txt|/b.txt|5"));

    // The files and the count stay the same, so without the reset the recorded key would stop the
    // next call.
    f.model->resetHomeRelatedAnchor();
    f.model->loadHomeRelatedIfNeeded(5);
    EXPECT_EQ(similarCalls(f.engine).size(), 3u) << "the reset forces a new build";
}

// The counts 1 and 2 give different keys, which lets the second call start a build of its own. The
// replies differ in size, 3 hits against 2, to show whose result was published.
TEST(SearchModelHome, SecondBuildCancelsTheFirst)
{
    FeedFixture f;
    f.model->setRecentHits({feedHit("/a.txt")});
    f.model->loadHomeRelatedIfNeeded(1);
    f.model->loadHomeRelatedIfNeeded(2);
    auto calls = similarCalls(f.engine);
    ASSERT_EQ(calls.size(), 2u);
    calls[0].hitsReply(lookAlikes(3));
    EXPECT_TRUE(f.model->homeRelatedRows().empty()) << "the cancelled build publishes nothing";
    // The flag now belongs to the second build, so the end of the first must not lower it.
    EXPECT_TRUE(f.model->isHomeRelatedLoading());
    calls[1].hitsReply(lookAlikes(2));
    EXPECT_EQ(f.model->homeRelatedRows().size(), 2u);
    EXPECT_EQ(f.model->homeRelatedAnchorKey, QStringLiteral("/a.txt|2"));
}
