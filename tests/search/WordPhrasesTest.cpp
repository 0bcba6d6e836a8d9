#include "SearcherTestIndex.h"

#include "index/Statement.h"
#include "search/WordPage.h"
#include "search/WordPhrases.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace {

std::set<std::int64_t> matchingRows(Database& db, const QString& match)
{
    std::set<std::int64_t> rows;
    db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ?"), {SQLValue(match)},
             [&](Statement& row) { rows.insert(row.int64(0)); });
    return rows;
}

SearcherTestIndex& phraseIndex()
{
    static SearcherTestIndex index;
    static bool filled = false;
    if (!filled) {
        filled = true;
        const char* const texts[] = {
            "Budget meeting notes for the harbour project",
            "the harbour master's budget, revised",
            "Café budget — Überblick über die Ausgaben",
            "meeting meeting meetings",
            "e-mail from the red cat",
            "nothing to see",
        };
        int n = 0;
        for (const char* text : texts) {
            const auto file = index.addFile(QStringLiteral("docs/harbour-%1.txt").arg(n), FileKind::doc, n);
            index.addText(file, SegmentKind::chunk, QString::fromUtf8(text));
            if (n % 2 == 0)
                index.addText(file, SegmentKind::visualTag, QStringLiteral("red cat boat"));
            ++n;
        }
    }
    return index;
}

} // namespace

// Every row the ranking notes holds exactly the phrases that match it on
// their own; every matching row is noted, whatever the page.
TEST(WordPhrases, NotedPhrasesAreThoseEachRowMatches)
{
    Database& db = phraseIndex().store->db();
    ASSERT_TRUE(WordPhrases::install(db));
    ASSERT_TRUE(WordPhrases::install(db));  // a second time is harmless
    const std::vector<QStringList> cases = {
        {"\"budget\""},
        {"\"budget\"", "\"meet\"*"},
        {"\"harbour\"", "\"docs\"", "\"e mail\"", "\"cat\"*"},
        {"\"cafe\"", "\"uberblick\"", "\"xylophone\""},
    };
    for (const QStringList& patterns : cases) {
        const QString match = patterns.join(QStringLiteral(" OR "));
        WordPhrases phrases;
        const auto page = WordPage::ranked(db, match, WordPage::Segments::all, 2, 0, &phrases);
        ASSERT_TRUE(phrases.finish());
        EXPECT_EQ(page, WordPage::ranked(db, match, WordPage::Segments::all, 2, 0)) << qPrintable(match);
        EXPECT_EQ(phrases.phraseCount(), patterns.size()) << qPrintable(match);
        const std::set<std::int64_t> any = matchingRows(db, match);
        for (qsizetype p = 0; p < patterns.size(); ++p) {
            const std::set<std::int64_t> rows = matchingRows(db, patterns[p]);
            for (const std::int64_t row : any) {
                const auto held = phrases.phrasesOf(row);
                ASSERT_TRUE(held.has_value()) << row;
                EXPECT_EQ(bool(*held & (std::uint64_t(1) << p)), rows.contains(row))
                    << qPrintable(match) << " row " << row << " phrase " << p;
            }
        }
        EXPECT_FALSE(phrases.phrasesOf(1'000'000).has_value());
    }
}

// Coverage from the noted phrases and from one full-text pass per pattern
// give the same hits, scores and order: prefixes, whole-word visual tags,
// names, synonym groups, the relational group and terms matched nowhere.
TEST(WordPhrases, CoverageFromNotedPhrasesEqualsOnePassPerPattern)
{
    SearcherTestIndex index;
    const struct { const char* name; const char* text; const char* tag; } files[] = {
        {"harbour-budget.txt", "Budget meeting notes for the harbour project", nullptr},
        {"cats.jpg", nullptr, "red cat sitting"},
        {"catalogue.txt", "the catalogue of red boats", "boat"},
        {"woman-and-man.jpg", nullptr, "woman man beach"},
        {"girl.txt", "a girl with a kitten and a dog", nullptr},
        {"people.txt", "two people on a boat in the harbour", "people"},
        {"meetings.txt", "meeting meeting meetings budgets", nullptr},
        {"sails.jpg", "red sails", "catamaran"},
    };
    int n = 0;
    for (const auto& f : files) {
        const auto file = index.addFile(QString::fromUtf8(f.name), FileKind::doc, ++n);
        if (f.text)
            index.addText(file, SegmentKind::chunk, QString::fromUtf8(f.text));
        if (f.tag)
            index.addText(file, SegmentKind::visualTag, QString::fromUtf8(f.tag));
    }
    Searcher noting(index.store, false);
    Searcher perPattern(index.store, false);
    perPattern.setPhraseNoting(false);
    const char* const queries[] = {"cat", "red ca", "harbour budget", "girl and boy", "couple on a boat",
                                   "meet", "woman", "kitten dog xylophone", "catalogue", "people harbour"};
    for (const char* query : queries)
        for (const bool prefixLast : {false, true}) {
            const auto expected = perPattern.search(QString::fromUtf8(query), std::nullopt, std::nullopt,
                                                    std::nullopt, 20, 2.0, std::nullopt, prefixLast);
            EXPECT_EQ(noting.search(QString::fromUtf8(query), std::nullopt, std::nullopt, std::nullopt, 20, 2.0,
                                    std::nullopt, prefixLast),
                      expected)
                << query << " prefix " << prefixLast;
        }
    EXPECT_FALSE(perPattern.search("harbour budget", std::nullopt, std::nullopt, std::nullopt, 20, 2.0).empty());
}

// The ranking function gives bm25's value to the last bit, row by row: for
// rare phrases (a size lookup per row) and common ones (the size records read
// in one pass, ids with gaps), prefixes, phrases of two words, names weighted
// and the default weights.
TEST(WordPhrases, RankingEqualsBm25BitForBit)
{
    SearcherTestIndex index;
    const QStringList words = {"harbour", "budget", "meeting", "notes", "boat", "red", "sail", "café", "licence",
                               "software", "project", "revised"};
    for (int n = 0; n < 60; ++n) {
        const auto file = index.addFile(QStringLiteral("docs/%1-%2.txt").arg(words[n % words.size()]).arg(n),
                                        FileKind::doc, n);
        QStringList text;
        for (int k = 0; k < 3 + (n * 7) % 23; ++k)
            text.append(words[(n * k + k * k) % words.size()]);
        if (n == 17)
            text.append(QStringLiteral("xylophone"));
        index.addText(file, SegmentKind::chunk, text.join(u' '));
    }
    Database& db = index.store->db();
    db.run(QStringLiteral("DELETE FROM fts WHERE rowid % 7 = 3"));
    ASSERT_TRUE(WordPhrases::install(db));
    const char* const matches[] = {
        "\"xylophone\"", "\"harbour\"", "\"budget\" OR \"sail\"*", "\"red boat\" OR \"notes\"",
        "\"cafe\" OR \"licence\" OR \"software\" OR \"project\"", "\"docs\"", "\"revis\"* OR \"xylophone\"",
        "\"harbour\" AND \"budget\"",
    };
    const struct { const char* bm25; const char* rank; } calls[] = {
        {"bm25(fts, 3.0, 1.0)", "tallowmere_rank(fts, NULL, 3.0, 1.0)"},
        {"bm25(fts)", "tallowmere_rank(fts, NULL)"},
        {"bm25(fts, 0.3, 2.7, 5.0)", "tallowmere_rank(fts, NULL, 0.3, 2.7, 5.0)"},
    };
    for (const auto& call : calls)
        for (const char* match : matches) {
            int rows = 0;
            db.query(QStringLiteral("SELECT rowid, %1, %2 FROM fts WHERE fts MATCH ?")
                         .arg(QLatin1String(call.bm25), QLatin1String(call.rank)),
                     {SQLValue(QString::fromUtf8(match))}, [&](Statement& row) {
                         ++rows;
                         const double expected = row.real(1), actual = row.real(2);
                         EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
                             << match << " " << call.rank << " row " << row.int64(0) << ": " << expected << " against "
                             << actual;
                     });
            EXPECT_GT(rows, 0) << match;
        }
    // A table of more rows than one run of size records, with gaps in its
    // ids: the counts of the rows beyond the first run.
    db.transaction([&] {
        for (int n = 0; n < 9000; ++n)
            db.run(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)"),
                   {SQLValue(std::int64_t(1000 + n + n / 7)), SQLValue(QStringLiteral("row %1").arg(n)),
                    SQLValue(words.mid(n % 5, 1 + n % 9).join(u' '))});
    });
    for (const char* match : {"\"harbour\" OR \"budget\"*", "\"row\""}) {
        std::set<std::int64_t> rows;
        db.query(QStringLiteral("SELECT rowid, bm25(fts, 3.0, 1.0), tallowmere_rank(fts, NULL, 3.0, 1.0) FROM fts "
                                "WHERE fts MATCH ?"),
                 {SQLValue(QString::fromUtf8(match))}, [&](Statement& row) {
                     rows.insert(row.int64(0));
                     const double expected = row.real(1), actual = row.real(2);
                     EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
                         << match << " row " << row.int64(0) << ": " << expected << " against " << actual;
                 });
        ASSERT_FALSE(rows.empty()) << match;
        EXPECT_GT(*rows.rbegin() - *rows.begin(), 2 * 4096) << match;
    }
    // The ranked page is bm25's page, ties included, with and without noting.
    for (const char* match : matches) {
        std::vector<std::int64_t> expected;
        db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts, 3.0, 1.0) LIMIT 25 OFFSET 3"),
                 {SQLValue(QString::fromUtf8(match))}, [&](Statement& row) { expected.push_back(row.int64(0)); });
        WordPhrases phrases;
        EXPECT_EQ(WordPage::ranked(db, QString::fromUtf8(match), WordPage::Segments::all, 25, 3, &phrases), expected)
            << match;
        EXPECT_EQ(WordPage::ranked(db, QString::fromUtf8(match), WordPage::Segments::all, 25, 3, nullptr, true),
                  expected)
            << match;
    }
    // Pages chosen from the noted scores, over thousands of rows that share a
    // handful of scores: ties in rowid order, pages past the first and past
    // the end, as SQLite's ORDER BY ... LIMIT ... OFFSET gives them.
    const struct { const char* match; int limit, offset; } pages[] = {
        {"\"row\"", 1000, 0}, {"\"row\"", 1000, 4000}, {"\"row\"", 300, 8800}, {"\"row\"", 50, 9000},
        {"\"harbour\" OR \"budget\"*", 1000, 0}, {"\"harbour\" OR \"budget\"*", 700, 1500},
        {"\"row\" OR \"sail\"", 2000, 1}, {"\"xylophone\"", 10, 0}, {"\"xylophone\"", 10, 1},
    };
    for (const auto& page : pages) {
        std::vector<std::int64_t> expected;
        db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts, 3.0, 1.0) LIMIT ? OFFSET ?"),
                 {SQLValue(QString::fromUtf8(page.match)), SQLValue(page.limit), SQLValue(page.offset)},
                 [&](Statement& row) { expected.push_back(row.int64(0)); });
        WordPhrases phrases;
        EXPECT_EQ(WordPage::ranked(db, QString::fromUtf8(page.match), WordPage::Segments::all, page.limit,
                                   page.offset, &phrases),
                  expected)
            << page.match << " offset " << page.offset;
        EXPECT_EQ(WordPage::ranked(db, QString::fromUtf8(page.match), WordPage::Segments::all, page.limit,
                                   page.offset, nullptr, true),
                  expected)
            << page.match << " offset " << page.offset;
    }
}

// The copy of the token counts beside the index: written by the first
// ranking where many rows match, read by the next while the index's segments
// and files stamps are those it was written at and it is whole; a copy that
// is stale or damaged is never read, and the scores stay bm25's to the bit.
TEST(WordPhrases, TokenCountsCopyIsReadOnlyWhileCurrentAndWhole)
{
    SearcherTestIndex index;
    std::vector<std::int64_t> files;
    for (int n = 0; n < 40; ++n) {
        files.push_back(index.addFile(QStringLiteral("docs/harbour-%1.txt").arg(n), FileKind::doc, n));
        QStringList text(QStringLiteral("harbour"));
        for (int k = 0; k < n % 13; ++k)
            text.append(QStringLiteral("filler%1").arg(k));
        index.addText(files.back(), SegmentKind::chunk, text.join(u' '));
    }
    Database& db = index.store->db();
    ASSERT_TRUE(WordPhrases::install(db));
    const QString copy = WordPhrases::tokensBeside(index.store->file());
    const QString match = QStringLiteral("\"harbour\" OR \"filler3\"");
    // Ranks every matching row with the copy kept, told or not that the
    // expression is an OR of its two phrases (then scored after the pass
    // where the copy is current); the source of its counts.
    const auto rank = [&](bool ored = true) {
        std::map<std::int64_t, double> expected;
        db.query(QStringLiteral("SELECT rowid, bm25(fts, 3.0, 1.0) FROM fts WHERE fts MATCH ?"), {SQLValue(match)},
                 [&](Statement& row) { expected[row.int64(0)] = row.real(1); });
        WordPhrases phrases;
        phrases.keepTokensBeside(index.store->file());
        phrases.expectOredPhrases(ored ? 2 : 0);
        WordPage::ranked(db, match, WordPage::Segments::all, 1000, 0, &phrases);
        phrases.finish();
        EXPECT_EQ(phrases.rows().size(), expected.size());
        for (const WordPhrases::Row& row : phrases.rows()) {
            const double want = expected[row.rowid];
            EXPECT_EQ(std::memcmp(&want, &row.score, sizeof want), 0) << "row " << row.rowid;
        }
        return phrases.tokenSource();
    };
    using Source = WordPhrases::TokenSource;
    EXPECT_EQ(rank(), Source::wroteCopy);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(rank(), Source::copy);
    EXPECT_EQ(rank(false), Source::copy);
    // Stale: a segment added, a file renamed (its name row changes).
    index.addText(files[3], SegmentKind::chunk, QStringLiteral("harbour harbour and a few more words"));
    EXPECT_EQ(rank(), Source::wroteCopy);
    EXPECT_EQ(rank(), Source::copy);
    index.store->move(files[5], index.path(QStringLiteral("docs/renamed harbour harbour.txt")));
    EXPECT_EQ(rank(), Source::wroteCopy);
    EXPECT_EQ(rank(), Source::copy);
    // Damaged: each case starts from the whole copy the ranking before wrote.
    const auto readCopy = [&] {
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const auto writeCopy = [&](const QByteArray& bytes) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const QByteArray whole = readCopy();
    // The first count follows the header (104 bytes) and the ids.
    ASSERT_GT(whole.size(), 104);
    const qsizetype firstCount = 104 + qsizetype(qFromLittleEndian<quint64>(whole.constData() + 8)) * 8;
    ASSERT_LT(firstCount, whole.size());
    const struct { const char* what; std::function<void(QByteArray&)> damage; } damages[] = {
        {"a count changed", [&](QByteArray& b) { b[firstCount] = char(b[firstCount] + 1); }},
        {"an id changed", [](QByteArray& b) { b[104] = char(b[104] ^ 1); }},
        {"cut short", [](QByteArray& b) { b.chop(8); }},
        {"the magic", [](QByteArray& b) { b[0] = 'X'; }},
        {"another stamp", [](QByteArray& b) { b[41] = char(b[41] ^ 2); }},
        {"empty", [](QByteArray& b) { b.clear(); }},
    };
    for (const auto& damage : damages) {
        QByteArray bytes = readCopy();
        damage.damage(bytes);
        writeCopy(bytes);
        EXPECT_EQ(rank(), Source::wroteCopy) << damage.what;
        EXPECT_EQ(readCopy(), whole) << damage.what;
    }
    // An index without the segments stamp reads the size records and writes nothing.
    db.run(QStringLiteral("DELETE FROM meta WHERE key = 'segments_generation'"));
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(rank(), Source::runs);
    EXPECT_FALSE(QFile::exists(copy));
}

// Which rankings write the copy: one where a row in sixty-four or more
// matches (fewer than one in eight too), not one with a handful of rows; the
// next ranking of the sparse word reads it, and the scores stay bm25's.
TEST(WordPhrases, TokenCountsCopyIsWrittenWhereEnoughRowsMatch)
{
    SearcherTestIndex index;
    for (int n = 0; n < 120; ++n) {
        const std::int64_t file = index.addFile(QStringLiteral("docs/note-%1.txt").arg(n), FileKind::doc, n);
        QStringList text{QStringLiteral("filler%1").arg(n % 7), QStringLiteral("common")};
        if (n % 12 == 0)
            text.append(QStringLiteral("sparse"));
        if (n == 5)
            text.append(QStringLiteral("rare"));
        for (int k = 0; k < n % 5; ++k)
            text.append(QStringLiteral("padding"));
        index.addText(file, SegmentKind::chunk, text.join(u' '));
    }
    Database& db = index.store->db();
    ASSERT_TRUE(WordPhrases::install(db));
    const QString copy = WordPhrases::tokensBeside(index.store->file());
    std::int64_t rows = 0;
    db.query(QStringLiteral("SELECT count(*) FROM fts"), {}, [&](Statement& row) { rows = row.int64(0); });
    const auto rank = [&](const QString& match) {
        std::map<std::int64_t, double> expected;
        db.query(QStringLiteral("SELECT rowid, bm25(fts, 3.0, 1.0) FROM fts WHERE fts MATCH ?"), {SQLValue(match)},
                 [&](Statement& row) { expected[row.int64(0)] = row.real(1); });
        WordPhrases phrases;
        phrases.keepTokensBeside(index.store->file());
        phrases.expectOredPhrases(1);
        WordPage::ranked(db, match, WordPage::Segments::all, 1000, 0, &phrases);
        phrases.finish();
        EXPECT_EQ(phrases.rows().size(), expected.size()) << match.toStdString();
        for (const WordPhrases::Row& row : phrases.rows()) {
            const double want = expected[row.rowid];
            EXPECT_EQ(std::memcmp(&want, &row.score, sizeof want), 0) << match.toStdString() << " row " << row.rowid;
        }
        return std::pair(phrases.tokenSource(), std::int64_t(expected.size()));
    };
    using Source = WordPhrases::TokenSource;
    const struct { const char* match; Source first; bool written; } cases[] = {
        {"\"common\"", Source::wroteCopy, true},
        {"\"sparse\"", Source::wroteCopy, true},
        {"\"rare\"", Source::none, false},
    };
    for (const auto& c : cases) {
        QFile::remove(copy);
        const auto [source, matching] = rank(QString::fromUtf8(c.match));
        EXPECT_EQ(source, c.first) << c.match << ": " << matching << " of " << rows << " rows";
        EXPECT_EQ(QFile::exists(copy), c.written) << c.match;
        if (c.written)
            EXPECT_EQ(rank(QString::fromUtf8(c.match)).first, Source::copy) << c.match;
    }
    // The sparse word matches fewer than one row in eight, more than one in sixty-four.
    const auto sparse = rank(QStringLiteral("\"sparse\"")).second;
    EXPECT_LT(sparse * 8, rows);
    EXPECT_GE(sparse * 64, rows);
}

// A page of noted rows: ascending score, equal scores in the order the rows
// came (rowid order), a score that is not a number first (SQLite keeps it as
// NULL); a negative limit takes every row from the offset on.
TEST(WordPhrases, PageOfNotedRowsIsTheOrderOfOrderByLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct { std::int64_t rowid; double score; } rows[] = {
        {2, -1.5}, {3, -2.0}, {5, nan}, {8, -1.5}, {9, -0.0}, {11, -2.0}, {12, 0.0}, {14, nan}, {20, -1.5},
    };
    WordPhrases phrases;
    for (const auto& row : rows)
        phrases.note(row.rowid, 1, 1, row.score);
    const struct { int limit, offset; std::vector<std::int64_t> expected; } cases[] = {
        {-1, 0, {5, 14, 3, 11, 2, 8, 20, 9, 12}},
        {3, 0, {5, 14, 3}},
        {3, 4, {2, 8, 20}},
        {-1, 7, {9, 12}},
        {5, 9, {}},
        {0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phrases.page(c.limit, c.offset), c.expected) << c.limit << " " << c.offset;
}
