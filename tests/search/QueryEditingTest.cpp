/*
 * Covers the edits made to a query's text when a pill is removed or the filters are stripped, and
 * the dropping of hits that hold an excluded term. The removal tests compare text directly, or
 * parse the edited text again to see that the pill is gone. Parsing uses a fixed time and
 * calendar, so relative dates such as last week mean the same in both passes. The last test works
 * on hand-made hits and needs no query.
 */
#include "search/QueryParser.h"

#include "QueryTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    QString token;
    QString query;
    QString expected;
};

TEST(QueryEditing, removeTokenTakesWholeWordsOnly) {
    // Tokens are compared without case and as literal text: A+B removes a+b, and the plus is no
    // pattern sign. A cut also closes up the blanks around it and takes a trailing comma along,
    // but when nothing is cut the query comes back unchanged, outer blanks included.
    const TokenCase cases[] = {
        {"tag:work", "notes tag:work  2024", "notes 2024"},
        {"#work", "#work plans", "plans"},
        {"A+B", "notes a+b final", "notes final"},
        // Never a cut inside a word: "port" goes with the word it starts.
        {"port", "report ports", "report"},
        {"videos", "funny videos, clips", "funny clips"},
        {"(x)", "a (x) b", "a b"},
        {"", " a ", " a "},
        {"zzz", " a ", " a "},
        // Only inside other words: nothing is cut.
        {"port", "report airport", "report airport"},
        {"last week", "receipts from last week", "receipts from"},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(QueryParser::removeToken(c.token, c.query), c.expected) << c.token.toStdString() << " from "
                                                                            << c.query.toStdString();
}

TEST(QueryEditing, removingEveryPillLeavesNoPill) {
    const QStringList queries{"videos #fun from:web tiger", "invoices last week in downloads -draft",
                              "name:\"tax return\" final color:blue", "photos in 2024 kind:pdf"};
    for (const QString& query : queries) {
        const ParsedQuery parsed = QueryParser::parse(query, fixedNow(), sundayFirst());
        for (const QueryPill& pill : parsed.pills) {
            // Each pill is removed from the original query, not from the result of the previous
            // removal, so one failure does not spoil the checks that follow.
            const QString edited = QueryParser::removePill(pill, query);
            const ParsedQuery again = QueryParser::parse(edited, fixedNow(), sundayFirst());
            // Other pills may remain or change; what must not come back is a pill with the same
            // id.
            for (const QueryPill& other : again.pills)
                EXPECT_NE(other.id(), pill.id()) << query.toStdString() << " -> " << edited.toStdString();
        }
    }
}

TEST(QueryEditing, removeExactPill) {
    const QueryPill exact{"Exact Match", "text.magnifyingglass", QueryPill::Kind::exact(), "\"big cat\"", std::nullopt};
    // Removing this pill takes off the marks that made the search exact and keeps the words.
    EXPECT_EQ(QueryParser::removePill(exact, "  \"big cat\" "), "big cat");
    EXPECT_EQ(QueryParser::removePill(exact, "exact: big cat"), "big cat");
    EXPECT_EQ(QueryParser::removePill(exact, "'big cat'"), "big cat");
    // Neither form: the matched phrase is removed like any token.
    EXPECT_EQ(QueryParser::removePill(exact, "big \"big cat\""), "big");
}

TEST(QueryEditing, stripFilterTokensKeepsPlainWords) {
    const Calendar calendar = sundayFirst();
    EXPECT_EQ(QueryParser::stripFilterTokens("code: #work videos from:web tiger", fixedNow(), calendar), "tiger");
    // A lone kind word is stripped here, although parse() leaves it in cleanText.
    EXPECT_EQ(QueryParser::stripFilterTokens("videos", fixedNow(), calendar), "");
    EXPECT_EQ(QueryParser::stripFilterTokens("plain words", fixedNow(), calendar), "plain words");
    EXPECT_EQ(QueryParser::stripFilterTokens("notes in downloads last week -draft", fixedNow(), calendar), "notes");
    // Quotes go, but the words inside them are not a filter and stay.
    EXPECT_EQ(QueryParser::stripFilterTokens("\"exact words\"", fixedNow(), calendar), "exact words");
}

SearchHit hit(const QString& path, std::optional<QString> excerpt = std::nullopt) {
    SearchHit result;
    result.path = path;
    result.excerpt = std::move(excerpt);
    return result;
}

TEST(QueryEditing, filterExcludingDropsHitsWithTheTerm) {
    // The first hit falls by its name and the second by its excerpt. The third has the same path
    // as the second, so the excerpt alone makes the difference.
    const QList<SearchHit> hits{hit("/a/DRAFT plan.txt"), hit("/a/final.txt", "an early draft of it"),
                                hit("/a/final.txt", "clean"), hit("/a/other.txt")};
    const QList<SearchHit> kept = QueryParser::filterExcluding(hits, QString("Draft"));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], hits[2]);
    EXPECT_EQ(kept[1], hits[3]);
    // A blank or absent term excludes nothing, and the list comes back whole.
    EXPECT_EQ(QueryParser::filterExcluding(hits, QString(" ")), hits);
    EXPECT_EQ(QueryParser::filterExcluding(hits, std::nullopt), hits);
    // Every word of the term excludes on its own.
    EXPECT_EQ(QueryParser::filterExcluding(hits, QString("other clean")).size(), 2);
}

} // namespace
