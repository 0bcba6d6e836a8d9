/*
 * Checks the synonyms of single words and the extra terms that words bring in by their relation to
 * each other. Single-word lists must match in order, while the relational ones are compared as
 * sets, which leaves their order free.
 */
#include "search/QuerySynonyms.h"

#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QSet<QString> asSet(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}

TEST(QuerySynonyms, wordSynonyms) {
    EXPECT_EQ(QuerySynonyms::dictionary().size(), 24);
    EXPECT_EQ(QuerySynonyms::synonyms("Dog"), QStringList({"puppy", "canine", "hound", "pet"}));
    EXPECT_TRUE(QuerySynonyms::synonyms("dogs").isEmpty());
    EXPECT_EQ(QuerySynonyms::synonyms("female"), QStringList({"woman", "girl"}));
    EXPECT_TRUE(QuerySynonyms::synonyms("pair").isEmpty());
}

TEST(QuerySynonyms, relationalSynonyms) {
    const QSet<QString> mixed{"people", "two people", "woman", "man", "girl", "boy"};
    const QSet<QString> couple{"couple", "people", "adult", "pair"};
    EXPECT_EQ(asSet(QuerySynonyms::relationalSynonyms({"woman", "man", "beach"})), mixed);
    EXPECT_EQ(asSet(QuerySynonyms::relationalSynonyms({"couple", "beach"})), couple);
    EXPECT_EQ(asSet(QuerySynonyms::relationalSynonyms({"Pair"})), couple);
    const QStringList both = QuerySynonyms::relationalSynonyms({"girl", "boy", "couple"});
    // The two sets hold 6 and 4 terms and share "people", so 6 + 4 - 1 = 9. Counting the list
    // itself catches a repeated term, which the set comparison would hide.
    EXPECT_EQ(both.size(), 9);
    EXPECT_EQ(asSet(both), mixed + couple);
    EXPECT_TRUE(QuerySynonyms::relationalSynonyms({"woman", "lady"}).isEmpty());
    EXPECT_TRUE(QuerySynonyms::relationalSynonyms({}).isEmpty());
}

} // namespace
