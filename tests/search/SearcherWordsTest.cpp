/*
 * Covers the word side of Searcher: splitting text into terms, building full-text patterns,
 * spotting lookups and kind hints, and ranking the hits that words bring. The first tests call
 * static helpers on plain strings; the later ones search small indexes filled beforehand. The last
 * two compare a search that gathers its words itself with one handed words by prepareWords and
 * adoptWords. In those, the plain result is taken first, because adopted words serve the next
 * search and are then gone.
 */
#include "SearcherTestIndex.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(SearcherWords, TermsDropStopWordsSingleLettersAndRepeats)
{
    // Terms come out in lower case and in order of first appearance. In "a b cc cc dd" the single
    // letters and the second cc go, leaving cc and dd; hyphens and underscores split words just as
    // spaces do.
    const struct { const char* text; QStringList terms; } cases[] = {
        {"the photos of Paris", {"paris"}},
        {"a b cc cc dd", {"cc", "dd"}},
        {"Meeting-notes_2024", {"meeting", "notes", "2024"}},
        // The ligature fi is normalised before splitting: "files" is a stop word.
        {"\uFB01les Budget", {"budget"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Searcher::terms(QString::fromUtf8(c.text)), c.terms) << c.text;
}

TEST(SearcherWords, PatternsQuotePrefixAndInflect)
{
    // Each term is quoted and its inner quotes are doubled, so user text cannot act as full-text
    // syntax. The star goes outside the quotes and, with true, on the last term.
    EXPECT_EQ(Searcher::patterns({"say \"hi\"", "meet"}, true), (QStringList{"\"say \"\"hi\"\"\"", "\"meet\"*"}));
    EXPECT_EQ(Searcher::patterns({"meet", "room"}, false), (QStringList{"\"meet\"", "\"room\""}));
    // A word in Arabic script gets the star even though prefix matching of the last term is off.
    EXPECT_EQ(Searcher::patterns({QString::fromUtf8("\u0643\u062a\u0627\u0628")}, false).value(0).back(), u'*');
    // Both words are dropped as terms, and the result is no query at all rather than an empty
    // string, which is not a valid full-text expression.
    EXPECT_EQ(Searcher::ftsQuery("the a", true), std::nullopt);
    EXPECT_EQ(Searcher::ftsQuery("red car", true), QString("\"red\" OR \"car\"*"));
}

TEST(SearcherWords, LookupQueriesAndKindHints)
{
    // A term with both letters and digits counts, as does a number of four digits; 12 and 123 are
    // too short, and abc has no digit.
    const struct { const char* term; bool lookup; } terms[] = {
        {"ab12", true}, {"7zip", true}, {"2024", true}, {"12", false}, {"abc", false}, {"123", false},
    };
    for (const auto& c : terms)
        EXPECT_EQ(Searcher::isLookupTerm(c.term), c.lookup) << c.term;
    EXPECT_TRUE(Searcher::isLookupQuery("2024", Searcher::terms("2024")));
    // Counts as a lookup although neither "big" nor "cat" contains a digit.
    EXPECT_TRUE(Searcher::isLookupQuery("big-cat", Searcher::terms("big-cat")));
    EXPECT_FALSE(Searcher::isLookupQuery("cat", Searcher::terms("cat")));
    EXPECT_FALSE(Searcher::isLookup({}));

    // "photos" is dropped by terms(), so the hint has to be read from the text itself and not from
    // the terms left over.
    EXPECT_EQ(Searcher::kindHints("the photos of Paris"), QSet<FileKind>{FileKind::image});
    EXPECT_EQ(Searcher::kindHints("songs and PDFs"), (QSet<FileKind>{FileKind::audio, FileKind::pdf}));
    // An inflecting kind word with an attached ending still hints its kind.
    EXPECT_EQ(Searcher::kindHints(QString::fromUtf8("\u0917\u093e\u0928\u093e\u0913\u0902")),
              QSet<FileKind>{FileKind::audio});
    EXPECT_TRUE(Searcher::kindHints("budget").isEmpty());
    // These totals pin the word tables: adding or removing an entry means changing the number here
    // too.
    EXPECT_EQ(Searcher::stopwords().size(), 91);
    EXPECT_EQ(Searcher::kindWords().size(), 64);
}

TEST(SearcherWords, PrefixesForTheLastWordAndForWordsNeverSeenWhole)
{
    SearcherTestIndex index;
    const auto meeting = index.addFile("a.txt", FileKind::doc, 10);
    index.addText(meeting, SegmentKind::chunk, "notes from the meeting about budgets");
    Searcher searcher(index.store, false);
    const auto find = [&](const QString& text, bool prefixLast) {
        return searcher.search(text, std::nullopt, std::nullopt, std::nullopt, 10, 2.0, std::nullopt, prefixLast);
    };
    EXPECT_EQ(find("meet", true).size(), 1u);
    // "meet" never occurs whole, so it is searched as a prefix anyway.
    EXPECT_EQ(find("meet", false).size(), 1u);
    // Two letters are too short for that.
    EXPECT_TRUE(find("me", false).empty());
    EXPECT_TRUE(searcher.isIndexed("\"budgets\""));
    EXPECT_FALSE(searcher.isIndexed("\"valve\""));  // the stemmer makes "budget" match "budgets"
    // A malformed expression answers false instead of throwing.
    EXPECT_FALSE(searcher.isIndexed("\"unterminated"));
}

TEST(SearcherWords, VisualTagsMatchWholeWordsOnly)
{
    SearcherTestIndex index;
    const auto file = index.addFile("IMG_1.jpg", FileKind::image, 10);
    index.addText(file, SegmentKind::visualTag, "red cat");
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("cat", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].keywordRank, 1);
    // Even with prefix matching asked for, "ca" does not reach the tag "cat". The file name holds
    // neither, so a hit here could come from the tag alone.
    EXPECT_TRUE(searcher.search("ca", std::nullopt, std::nullopt, std::nullopt, 10, 2.0, std::nullopt, true).empty());
}

TEST(SearcherWords, CoverageCountsTheShareOfTermsMatched)
{
    SearcherTestIndex index;
    const auto file = index.addFile("x1.txt", FileKind::doc, 10);
    index.addText(file, SegmentKind::chunk, "alpha beta and more");
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("alpha beta gamma", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].keywordRank, 1);
    // Two of the three terms occur, so the score is scaled by (2/3)^1.5, about 0.544: 2 * 60 / 61
    // is about 1.967, which leaves about 1.071.
    EXPECT_NEAR(hits[0].score, 2.0 * 60 / 61 * std::pow(2.0 / 3, 1.5), 1e-9);
}

TEST(SearcherWords, ARejectedFullTextQueryGivesNoWordHitsAndNoError)
{
    SearcherTestIndex index;
    const auto file = index.addFile("x1.txt", FileKind::doc, 10);
    index.addText(file, SegmentKind::chunk, "alpha");
    // Dropped after the text is stored, so "alpha" is in the index and it is the full-text lookup
    // that fails.
    index.store->db().execute("DROP TABLE fts");
    Searcher searcher(index.store, false);
    std::vector<SearchHit> hits;
    EXPECT_NO_THROW(hits = searcher.search("alpha", std::nullopt, std::nullopt, std::nullopt, 10, 2.0));
    EXPECT_TRUE(hits.empty());
}

// Words gathered ahead read the excerpts of their leading hits at once; a
// printed file ranked past those by its words still gets its own excerpt.
TEST(SearcherWords, FilesPastTheLeadingWordHitsGetTheirExcerpts)
{
    SearcherTestIndex index;
    for (int n = 1; n <= 90; ++n) {
        const auto file = index.addFile(QString("file-%1.txt").arg(n), FileKind::doc, n);
        // "harbour" stands well into the text, so the check on the excerpt below also shows that
        // the matching word was kept.
        index.addText(file, SegmentKind::chunk,
                      QString("a long preface of words before the harbour and its boats, note %1").arg(n));
        // The last files rank first by meaning, last by their words.
        index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(n > 80 ? 0.95 : 0.1));
    }
    Searcher searcher(index.store, true);
    // Opens a second store on the same index file, so the words are gathered apart from the
    // searcher's own store.
    const auto own = [&] { return std::make_shared<IndexStore>(index.folder.path(), IndexStore::mainFile); };
    const auto find = [&] {
        return searcher.search("harbour", SearcherTestIndex::direction(1.0), std::nullopt, std::nullopt, 20, 2.0);
    };
    const auto alone = find();
    searcher.adoptWords(Searcher::prepareWords(own(), "harbour", false, false));
    const auto ahead = find();
    EXPECT_EQ(ahead, alone);
    int pastTheLead = 0;
    for (const SearchHit& hit : ahead) {
        // Both optionals are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(hit.keywordRank && hit.excerpt) << hit.path.toStdString();
        EXPECT_TRUE(hit.excerpt->contains("harbour")) << hit.path.toStdString();
        pastTheLead += *hit.keywordRank > 60 ? 1 : 0;
    }
    // Guards the test itself: if no printed hit ranked past 60 by words, the loop would pass
    // without touching the case it is for.
    EXPECT_GT(pastTheLead, 0);
}

// Words gathered ahead on a store of their own give the search exactly the
// hits it finds alone (with a query vector, exact or not); words of another
// text, another mode or a search with kinds are dropped, and used only once.
TEST(SearcherWords, WordsGatheredAheadGiveTheSameSearch)
{
    SearcherTestIndex index;
    const struct { const char* name; const char* text; FileKind kind; } files[] = {
        {"harbour-budget.txt", "Budget meeting notes for the harbour project", FileKind::doc},
        {"meetings.txt", "meeting meeting meetings budgets", FileKind::doc},
        {"boat.jpg", "a red boat in the harbour", FileKind::image},
        {"QZ4471-invoice.pdf", "invoice QZ4471 for the sails", FileKind::pdf},
        {"licence.txt", "the software licence and its notes", FileKind::doc},
    };
    int n = 0;
    for (const auto& f : files) {
        const auto file = index.addFile(QString::fromUtf8(f.name), f.kind, ++n);
        index.addText(file, SegmentKind::chunk, QString::fromUtf8(f.text));
        // The cosines run from 0.2 to 1.0, so each file also has vector evidence and the
        // comparison covers the merged ranking, not words alone.
        index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.2 * n));
    }
    Searcher searcher(index.store, true);
    const auto own = [&] { return std::make_shared<IndexStore>(index.folder.path(), IndexStore::mainFile); };
    const std::optional<std::vector<float>> vector = SearcherTestIndex::direction(0.9);
    const auto find = [&](const QString& text, bool exact, const std::optional<QSet<FileKind>>& kinds = std::nullopt) {
        return searcher.search(text, vector, kinds, std::nullopt, 10, 2.0, std::nullopt, false, exact);
    };
    // The queries range from two words, a word beginning and a code-like term to "xylophone",
    // which no file contains, so an empty set of gathered words is covered too.
    for (const char* query : {"harbour budget", "meet", "QZ4471", "boat", "xylophone", "software notes"})
        for (const bool exact : {false, true}) {
            const QString text = QString::fromUtf8(query);
            // Has to run before adoptWords, or this baseline would use up the gathered words and
            // the comparison would prove nothing.
            const auto alone = find(text, exact);
            searcher.adoptWords(Searcher::prepareWords(own(), text, false, exact));
            EXPECT_EQ(find(text, exact), alone) << query << " exact " << exact;
        }
    // Both baselines are taken while no words are waiting, since each set adopted in the loop was
    // used by the search after it.
    const auto budget = find("budget", false);
    const auto harbourInPictures = find("harbour", false, QSet<FileKind>{FileKind::image});
    ASSERT_FALSE(budget.empty());
    searcher.adoptWords(Searcher::prepareWords(own(), "harbour", false, false));
    EXPECT_EQ(find("budget", false), budget);  // another text
    EXPECT_EQ(find("harbour", false, QSet<FileKind>{FileKind::image}), harbourInPictures);  // dropped before
    searcher.adoptWords(Searcher::prepareWords(own(), "harbour", false, false));
    EXPECT_EQ(find("harbour", false, QSet<FileKind>{FileKind::image}), harbourInPictures);  // kinds
    // Gathered with exact on, while the search below runs with it off.
    searcher.adoptWords(Searcher::prepareWords(own(), "budget", false, true));
    EXPECT_EQ(find("budget", false), budget);  // another mode
    // The words gathered are the ones the search takes: a text indexed after
    // they were gathered is not among them until the next search.
    Searcher words(index.store, false);
    // Equal results cannot show whether adopted words were used at all. This part can: the first
    // search misses a file that is already indexed, and the second, with nothing adopted, finds
    // it.
    const auto byWords = [&] { return words.search("zanzibar", std::nullopt, std::nullopt, std::nullopt, 10, 2.0); };
    words.adoptWords(Searcher::prepareWords(own(), "zanzibar", false, false));
    const auto later = index.addFile("later.txt", FileKind::doc, 99);
    index.addText(later, SegmentKind::chunk, "zanzibar");
    EXPECT_TRUE(byWords().empty());
    EXPECT_EQ(byWords().size(), 1u);
}
