/*
 * Checks what a keyword search hands back for each hit: its segment, location, marked excerpt,
 * file info, score and whether it counts as a guess. Apart from the plain score-list check, each
 * test fills its own index, then builds a Searcher over that store and reads the results through
 * search() or text(). The rows go in before the Searcher is built. No test here passes a query
 * vector, so the hits come from words and names alone.
 */
#include "SearcherTestIndex.h"

#include <gtest/gtest.h>

namespace {
// Only the score is set, as strongCount is called with nothing but the hits and a ratio.
SearchHit hitScored(double score)
{
    SearchHit hit;
    hit.score = score;
    return hit;
}
} // namespace

TEST(SearcherAssembly, StrongCount)
{
    // The count runs from the front and stops at the first score below ratio times the top one:
    // for 10, 8, 4, 9 at 0.5 the bar is 5, so 4 ends the run and the later 9 is not counted. A
    // score equal to the bar counts, as the three tens at 1.0 show. With a top score of zero or
    // less every hit counts: -1 times 0.9 is -0.9, which would otherwise shut out the top hit
    // itself.
    const struct { std::vector<double> scores; double ratio; int count; } cases[] = {
        {{10, 8, 4, 9}, 0.5, 2}, {{}, 0.5, 0}, {{0, 5}, 0.5, 2}, {{-1, -2}, 0.9, 2}, {{10, 10, 10}, 1.0, 3},
    };
    for (const auto& c : cases) {
        std::vector<SearchHit> hits;
        for (double score : c.scores)
            hits.push_back(hitScored(score));
        EXPECT_EQ(Searcher::strongCount(hits, c.ratio), c.count);
    }
}

TEST(SearcherAssembly, AWordHitShowsItsMarkedSnippetAtItsPage)
{
    SearcherTestIndex index;
    const auto pdf = index.addFile("manual.pdf", FileKind::pdf, 10, 100, "done", {{"pages", "3"}});
    // A page without the word, so that the hit has to name the second page's segment and location
    // rather than the file's first.
    index.addText(pdf, SegmentKind::page, "first page about nothing", 1.0, QString("first page"));
    const auto page = index.addText(pdf, SegmentKind::page,
                                    "the second page explains how the pressure valve must be cleaned", 2.0,
                                    QString("the second page"));
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("valve", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    // ASSERT ends the test here on a wrong count, so hits[0] is never read from an empty list.
    ASSERT_EQ(hits.size(), 1u);
    const SearchHit& hit = hits[0];
    EXPECT_EQ(hit.segmentID, page);
    EXPECT_EQ(hit.segment, SegmentKind::page);
    EXPECT_EQ(hit.loc, 2.0);
    EXPECT_EQ(hit.keywordRank, 1);
    EXPECT_FALSE(hit.isSemanticGuess);
    ASSERT_TRUE(hit.excerpt.has_value());
    EXPECT_TRUE(hit.excerpt->contains(QString::fromUtf8("\u00abvalve\u00bb"))) << hit.excerpt->toStdString();
    EXPECT_EQ(hit.info.value("pages"), "3");
}

TEST(SearcherAssembly, TextWithDiacriticsIsMarkedInItsOriginalSpelling)
{
    SearcherTestIndex index;
    const auto doc = index.addFile("menu.txt", FileKind::doc, 10);
    // The no-break space after the accented word also has to end it: the closing mark is expected
    // right after the "é".
    index.addText(doc, SegmentKind::chunk, QString::fromUtf8("un caf\u00e9\u00a0cr\u00e8me au comptoir"), 1.0);
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("cafe", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_TRUE(hits[0].excerpt.has_value());
    EXPECT_TRUE(hits[0].excerpt->contains(QString::fromUtf8("\u00abcaf\u00e9\u00bb"))) << hits[0].excerpt->toStdString();
}

TEST(SearcherAssembly, ANameOnlyMatchIsAGuessShownAtItsFirstSegmentWithoutExcerpt)
{
    SearcherTestIndex index;
    const auto file = index.addFile("Holiday2019.mov", FileKind::video, 10, 100, "done", {{"bad", "x"}});
    // Drop the name row from the full-text table: only the name map finds it now.
    index.store->db().run("DELETE FROM fts WHERE rowid IN (SELECT id FROM segments WHERE file = ?)", {SQLValue(file)});
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("holiday2019", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].score, 14.0);
    // The delete took only full-text rows. The file's rows in segments remain, so the hit can
    // still point at its name segment, but it has no keyword rank and is flagged as a guess.
    EXPECT_EQ(hits[0].segment, SegmentKind::name);
    EXPECT_TRUE(hits[0].isSemanticGuess);
    EXPECT_FALSE(hits[0].excerpt.has_value());
    EXPECT_FALSE(hits[0].keywordRank.has_value());
    EXPECT_EQ(hits[0].kind, FileKind::video);
}

// A word that matches only the folders the file lies in finds the file on its
// name row; those folder words are no text of the file and give no excerpt
// (so "Copy Matched Text" has nothing to copy), while a word of its text does.
TEST(SearcherAssembly, AMatchInTheFolderNamesGivesNoExcerpt)
{
    SearcherTestIndex index;
    const auto doc = index.addFile("Harbour Survey/notes.txt", FileKind::doc, 10);
    index.addText(doc, SegmentKind::chunk, "the keeper logged every passing trawler", 1.0);
    Searcher searcher(index.store, false);
    auto hits = searcher.search("harbour", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].excerpt.has_value()) << hits[0].excerpt.value_or(QString()).toStdString();
    // The same file found by a word of its own text, which shows that the missing excerpt above
    // comes from where the word matched.
    hits = searcher.search("trawler", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_TRUE(hits[0].excerpt.has_value());
    EXPECT_TRUE(hits[0].excerpt->contains(QString::fromUtf8("\u00abtrawler\u00bb"))) << hits[0].excerpt->toStdString();
}

TEST(SearcherAssembly, InfoThatIsNotAnObjectOfTextsReadsEmpty)
{
    SearcherTestIndex index;
    const auto a = index.addFile("alpha1.txt", FileKind::doc, 10);
    const auto b = index.addFile("alpha2.txt", FileKind::doc, 10);
    // One value is valid JSON whose member is a number, the other does not parse. Both must read
    // as empty info without losing the hit.
    index.store->db().run("UPDATE files SET info = ? WHERE id = ?", {SQLValue(QString("{\"width\": 3}")), SQLValue(a)});
    index.store->db().run("UPDATE files SET info = ? WHERE id = ?", {SQLValue(QString("not json")), SQLValue(b)});
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("alpha1", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits[0].info.isEmpty());
    const auto other = searcher.search("alpha2", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_FALSE(other.empty());
    EXPECT_TRUE(other[0].info.isEmpty());
}

TEST(SearcherAssembly, SegmentTexts)
{
    SearcherTestIndex index;
    const auto file = index.addFile("a.txt", FileKind::doc, 10);
    const auto segment = index.addText(file, SegmentKind::chunk, QString::fromUtf8("Stra\u00dfe caf\u00e9"));
    // A segment stored with no text at all: text() must return nullopt for it, not an empty
    // string.
    const auto empty = index.store->addSegment(file, SegmentKind::chunk, Modality::none, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, std::nullopt);
    Searcher searcher(index.store, false);
    EXPECT_EQ(searcher.text(segment), QString::fromUtf8("Stra\u00dfe caf\u00e9"));
    EXPECT_EQ(searcher.text(empty), std::nullopt);
}

TEST(SearcherAssembly, CodeResultsOpenAtTheDefinition)
{
    SearcherTestIndex index(IndexStore::codeFile);
    const auto file = index.addFile("src/config.py", FileKind::code, 10);
    index.store->addSegment(file, SegmentKind::lines, Modality::none, 1.0, 40.0, std::nullopt,
                            QString("import os\n\nx = parse_config()\n\ndef parse_config():\n    return {}\n"),
                            std::nullopt);
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("parse_config()", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].segment, SegmentKind::lines);
    EXPECT_EQ(hits[0].focus, 5.0);
}
