/*
 * Checks how a search hit reads the date a picture was taken, which date it is archived under, and
 * how its path follows a move. Expected times come from berlinTime, in the same zone as the
 * calendar passed in.
 */
#include "search/SearchHit.h"

#include "QueryTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchHit, parseTakenDate) {
    const Calendar calendar = sundayFirst();
    // A date without a time is read as noon.
    EXPECT_EQ(SearchHit::parseTakenDate("2021-07-04", calendar), berlinTime(2021, 7, 4, 12));
    EXPECT_EQ(SearchHit::parseTakenDate(" 2021:07:04 08:05:09 ", calendar), berlinTime(2021, 7, 4, 8, 5) + 9);
    // Each part of the time is held to its own limit, giving 23:59:59, whereas a day that doesn't
    // exist, such as 30 February, fails the whole parse.
    EXPECT_EQ(SearchHit::parseTakenDate("2021-07-04 25:61:99", calendar), berlinTime(2021, 7, 4, 23, 59) + 59);
    EXPECT_FALSE(SearchHit::parseTakenDate("2021-02-30", calendar));
    EXPECT_FALSE(SearchHit::parseTakenDate("1899-01-01", calendar));
    EXPECT_FALSE(SearchHit::parseTakenDate("21-07-04 10:00", calendar));
    EXPECT_FALSE(SearchHit::parseTakenDate("2021-7-4", calendar));  // nine characters
}

TEST(SearchHit, archiveDate) {
    SearchHit hit;
    hit.modified = 1234;
    // Without a taken date the modified time stands in; once "taken" is there, it wins.
    EXPECT_FALSE(hit.takenDate(sundayFirst()));
    EXPECT_EQ(hit.effectiveArchiveDate(sundayFirst()), 1234);
    hit.info.insert("taken", "2021:07:04 08:05:09");
    EXPECT_EQ(hit.effectiveArchiveDate(sundayFirst()), berlinTime(2021, 7, 4, 8, 5) + 9);
}

TEST(SearchHit, remappingPathFollowsMovesOfTheFileOrItsFolder) {
    SearchHit hit;
    hit.path = "/home/ann/Docs/plan.pdf";
    hit.score = 2.5;
    const struct { const char* from; const char* to; const char* expected; } cases[] = {
        {"/home/ann/Docs", "/home/ann/Archive", "/home/ann/Archive/plan.pdf"},
        {"/home/ann/Docs/plan.pdf", "/home/ann/Docs/plan-v2.pdf", "/home/ann/Docs/plan-v2.pdf"},
        {"/home/ann/Do", "/home/ann/X", "/home/ann/Docs/plan.pdf"},  // only whole folder names
        {"/elsewhere", "/moved", "/home/ann/Docs/plan.pdf"},
    };
    // The hit itself is left as it was, so each case starts from the same path; a move that
    // doesn't concern it gives the path back unchanged.
    for (const auto& c : cases) {
        const SearchHit moved = hit.remappingPath(c.from, c.to);
        EXPECT_EQ(moved.path, QString::fromUtf8(c.expected)) << c.from;
        EXPECT_EQ(moved.score, hit.score);
    }
}

} // namespace
