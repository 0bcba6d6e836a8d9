#include "SearcherTestIndex.h"

#include "index/Statement.h"
#include "search/RowExcerpts.h"
#include "search/WordPage.h"
#include "search/WordPhrases.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

namespace {

// One row of a word page as the search reads it.
struct PageRow {
    std::int64_t file = 0;
    std::int64_t segment = 0;
    QString kind;
    std::optional<QString> snippet;
    std::optional<QString> original;
    std::optional<QString> body;
    bool operator==(const PageRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageRow& row)
{
    return out << row.file << '/' << row.segment << ' ' << qPrintable(row.kind) << ' '
               << qPrintable(row.snippet.value_or("-")) << ' ' << qPrintable(row.original.value_or("-"));
}

// The statement the word phase used before it ranked on row ids: every
// column, excerpt included, computed for each match before the bm25 sort.
std::vector<PageRow> wholeRowPage(Database& db, const QString& match, WordPage::Segments segments, int limit,
                                  int offset)
{
    const QString restriction = segments == WordPage::Segments::namesOnly ? QStringLiteral("AND s.kind = 'name'")
                                : segments == WordPage::Segments::notNames ? QStringLiteral("AND s.kind != 'name'")
                                                                           : QString();
    std::vector<PageRow> rows;
    db.query(QStringLiteral("SELECT s.file, s.id, snippet(fts, 1, '«', '»', '…', 12), fts.original, s.kind, "
                            "fts.body FROM fts JOIN segments s ON s.id = fts.rowid WHERE fts MATCH ? ")
                 + restriction + QStringLiteral(" ORDER BY bm25(fts, 3.0, 1.0) LIMIT ? OFFSET ?"),
             {SQLValue(match), SQLValue(limit), SQLValue(offset)}, [&](Statement& row) {
                 rows.push_back({row.int64(0), row.int64(1), row.text(4).value_or(QString()), row.text(2),
                                 row.text(3), row.text(5)});
             });
    return rows;
}

std::vector<PageRow> rankedPage(Database& db, const QString& match, WordPage::Segments segments, int limit,
                                int offset)
{
    const std::vector<WordPage::Row> page = WordPage::rows(db, WordPage::ranked(db, match, segments, limit, offset));
    std::vector<std::int64_t> ids;
    for (const WordPage::Row& row : page)
        ids.push_back(row.segment);
    const auto originals = WordPage::column(db, WordPage::Column::original, ids);
    const auto bodies = WordPage::column(db, WordPage::Column::body, ids);
    const auto snippets = WordPage::snippets(db, match, ids);
    const auto value = [](const auto& map, std::int64_t id) -> std::optional<QString> {
        const auto it = map.find(id);
        return it == map.end() ? std::nullopt : std::optional(it->second);
    };
    std::vector<PageRow> rows;
    for (const WordPage::Row& row : page)
        rows.push_back({row.file, row.segment, row.kind, value(snippets, row.segment), value(originals, row.segment),
                        value(bodies, row.segment)});
    return rows;
}

} // namespace

// The ranked pages give the same rows, in the same order, with the same
// columns and excerpts as the whole-row statement, page after page: equal
// bm25 scores (identical texts) included, prefixes, names and tags.
TEST(WordPage, RankedPagesMatchTheWholeRowStatement)
{
    SearcherTestIndex index;
    const char* const texts[] = {
        "Budget meeting notes for the harbour project",
        "Budget meeting notes for the harbour project",
        "The harbour master's budget, revised",
        "Café budget — Überblick über die Ausgaben",
        "meeting meeting meeting",
        "a long text about budgets and meetings and harbours and the budgeting of meetings in every harbour",
        "nothing to see",
        "Budget meeting notes for the harbour project",
    };
    int n = 0;
    for (const char* text : texts) {
        const auto file = index.addFile(QStringLiteral("docs/budget-%1.txt").arg(n), FileKind::doc, n);
        index.addText(file, SegmentKind::chunk, QString::fromUtf8(text));
        if (n % 3 == 0)
            index.addText(file, SegmentKind::visualTag, QStringLiteral("harbour boat"));
        ++n;
    }
    Database& db = index.store->db();
    const struct { const char* match; WordPage::Segments segments; } cases[] = {
        {"\"budget\"", WordPage::Segments::all},
        {"\"budget\" OR \"meet\"*", WordPage::Segments::all},
        {"\"harbour\" OR \"notes\"", WordPage::Segments::all},
        {"\"budget\"", WordPage::Segments::namesOnly},
        {"\"harbour\" OR \"meeting\"", WordPage::Segments::notNames},
        {"\"cafe\" OR \"uberblick\"", WordPage::Segments::all},
        {"\"xylophone\"", WordPage::Segments::all},
    };
    for (const auto& c : cases) {
        const QString match = QString::fromUtf8(c.match);
        int total = 0;
        for (int offset = 0; offset < 30; offset += 4) {
            const auto expected = wholeRowPage(db, match, c.segments, 4, offset);
            EXPECT_EQ(rankedPage(db, match, c.segments, 4, offset), expected) << c.match << " at " << offset;
            EXPECT_EQ(WordPage::ranked(db, match, c.segments, 4, offset).size(), expected.size());
            total += int(expected.size());
        }
        if (std::string(c.match) != "\"xylophone\"") {
            EXPECT_GT(total, 0) << c.match;
        }
    }
}

// Pages of names alone chosen among the name rows listed beside the index
// are the join's pages, page after page: with the list written, read while
// current, written again once a file is added, renamed or removed, and
// never read when damaged; a word few rows hold looks up those rows alone
// and writes no list. Names hold the words in their file names and
// folders, the texts of other segments hold them too.
TEST(WordPage, NamesPagesFromTheListBesideTheIndexAreTheJoinsPages)
{
    SearcherTestIndex index;
    std::vector<std::int64_t> files;
    for (int n = 0; n < 24; ++n) {
        const QString folder = n % 4 == 0 ? QStringLiteral("harbour budget") : QStringLiteral("misc");
        const QString name = n % 3 == 0 ? QStringLiteral("budget harbour %1.txt") : QStringLiteral("notes %1.txt");
        files.push_back(index.addFile(folder + u'/' + name.arg(n), FileKind::doc, n));
        index.addText(files.back(), SegmentKind::chunk,
                      QStringLiteral("the harbour budget of year %1, harbour harbour").arg(n % 5));
    }
    Database& db = index.store->db();
    ASSERT_TRUE(WordPhrases::install(db));
    const QString list = WordPhrases::namesBeside(index.store->file());
    using Source = WordPhrases::TokenSource;
    // Every page of the match as the join gives it and from the list; where
    // the name rows came from.
    const auto pagesAgree = [&](const char* when,
                                const QString& match = QStringLiteral("\"budget\" OR \"harbour\"")) {
        WordPhrases phrases;
        phrases.keepTokensBeside(index.store->file());
        phrases.expectOredPhrases(2);
        Source source = Source::none;
        for (int offset = 0; offset < 24; offset += 5) {
            const auto expected = wholeRowPage(db, match, WordPage::Segments::namesOnly, 5, offset);
            std::vector<std::int64_t> ids;
            for (const PageRow& row : expected)
                ids.push_back(row.segment);
            EXPECT_EQ(WordPage::ranked(db, match, WordPage::Segments::namesOnly, 5, offset, &phrases, true), ids)
                << when << " at " << offset;
            if (offset == 0)
                source = phrases.nameSource();
        }
        return source;
    };
    EXPECT_EQ(pagesAgree("first"), Source::wroteCopy);
    ASSERT_TRUE(QFile::exists(list));
    EXPECT_EQ(pagesAgree("listed"), Source::copy);
    files.push_back(index.addFile(QStringLiteral("harbour/budget new.txt"), FileKind::doc, 99));
    EXPECT_EQ(pagesAgree("a file added"), Source::wroteCopy);
    index.store->move(files[1], index.path(QStringLiteral("harbour budget/budget moved.txt")));
    EXPECT_EQ(pagesAgree("a file renamed"), Source::wroteCopy);
    index.store->deleteFile(files[0]);
    EXPECT_EQ(pagesAgree("a file removed"), Source::wroteCopy);
    EXPECT_EQ(pagesAgree("listed again"), Source::copy);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 112);
    bytes[110] = char(bytes[110] ^ 1);  // an id
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_EQ(pagesAgree("damaged"), Source::wroteCopy);
    ASSERT_TRUE(QFile::remove(list));
    // Fewer than one segment in sixty-four holds the rare word.
    for (int n = 0; n < 80; ++n)
        index.addText(index.addFile(QStringLiteral("misc/other %1.txt").arg(n), FileKind::doc, n), SegmentKind::chunk,
                      QStringLiteral("nothing of the sort"));
    const std::int64_t rare = index.addFile(QStringLiteral("misc/zephyr budget.txt"), FileKind::doc, 100);
    index.addText(rare, SegmentKind::chunk, QStringLiteral("a zephyr over the harbour"));
    EXPECT_EQ(pagesAgree("a rare word", QStringLiteral("\"zephyr\"")), Source::runs);
    EXPECT_FALSE(QFile::exists(list));
}

TEST(WordPage, ARejectedExpressionThrows)
{
    SearcherTestIndex index;
    index.addText(index.addFile("a.txt", FileKind::doc, 1), SegmentKind::chunk, "text");
    EXPECT_THROW(WordPage::ranked(index.store->db(), "\"unclosed", WordPage::Segments::all, 10, 0), Database::Failure);
    EXPECT_TRUE(WordPage::column(index.store->db(), WordPage::Column::body, {}).empty());
}

// Excerpts made from the rows' own text equal FTS5's snippet() of the same
// rows, byte for byte, over rows of every shape: sentences (full stops and
// colons before white space), inflected words under prefixes, phrases of
// several tokens that overlap or reach past the window, diacritics and case,
// short and empty bodies, a NULL body, names that alone hold the words.
TEST(WordPage, ExcerptsOfRowsAloneAreFtsOwn)
{
    SearcherTestIndex index;
    Database& db = index.store->db();
    const char* const words[] = {
        "license", "licensed", "licenses", "licensing", "Licence", "software", "Software", "soft", "softer", "free",
        "Free", "GPL-3+", "gpl", "3", "the", "a", "b", "c", "Café", "cafe", "permission", "permit", "of", "and",
        "copyright", "holders", "ÜBER", "über", "x-ray", "2001-2018", "is", "provided", "as", "warranty"};
    const char* const gaps[] = {" ", " ", " ", " ", ". ", ": ", ", ", "\n", "  ", " - ", ".", ":", ".\t", "; ", " (", ") "};
    std::mt19937 random(34);
    const auto pick = [&](auto& list) { return QString::fromUtf8(list[random() % std::size(list)]); };
    const auto text = [&](int most) {
        QString made;
        const int count = int(random() % std::uint32_t(most + 1));
        for (int k = 0; k < count; ++k)
            made += (k ? pick(gaps) : QString()) + pick(words);
        if (random() % 4 == 0)
            made += pick(gaps);
        return made;
    };
    std::vector<std::int64_t> rowids;
    for (int row = 1; row <= 1500; ++row) {
        const int shape = row % 10;
        const QString name = shape == 0 ? text(3) : QStringLiteral("note-%1.txt").arg(row);
        const SQLValue body =
            shape == 1 ? SQLValue() : SQLValue(text(shape == 2 ? 4 : shape == 3 ? 14 : shape == 4 ? 400 : 80));
        db.run(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES (?, ?, ?)"), {SQLValue(row), name, body});
        rowids.push_back(row);
    }
    const char* const expressions[] = {
        "\"software\"*",
        "\"software\"* OR \"license\"*",
        "\"free software\" OR \"free\"",
        "\"free\" OR \"free software\"",
        "\"gpl-3\" OR \"license\"",
        "(\"licence\" OR \"licenses\") OR (\"permit\")",
        "\"soft\"* OR \"software\"",
        "\"a b c\" OR \"b\"",
        "\"free soft\"* OR \"copyright holders\"",
        "\"cafe\" OR \"uber\"",
        "\"the\"",
    };
    for (const char* expression : expressions) {
        const QString match = QString::fromUtf8(expression);
        std::unordered_map<std::int64_t, QString> expected;
        db.query(QStringLiteral("SELECT rowid, snippet(fts, 1, '«', '»', '…', 12) FROM fts WHERE fts MATCH ?"),
                 {SQLValue(match)}, [&](Statement& row) {
                     if (auto excerpt = row.text(1))
                         expected.emplace(row.int64(0), *excerpt);
                 });
        ASSERT_GT(expected.size(), 20u) << expression;
        EXPECT_EQ(WordPage::snippets(db, match, rowids), expected) << expression;
        // The rows' own excerpts stand for nearly all of them.
        const auto excerpts = RowExcerpts::make(db, match);
        ASSERT_TRUE(excerpts) << expression;
        int own = 0, left = 0;
        db.query(QStringLiteral("SELECT rowid, name, body, (SELECT sz FROM fts_docsize WHERE id = fts.rowid) FROM fts"),
                 {}, [&](Statement& row) {
            QString excerpt;
            const auto stored = [&](int column) -> std::optional<QByteArray> {
                const auto value = row.text(column);
                return value ? std::optional(value->toUtf8()) : std::nullopt;
            };
            const auto outcome = excerpts->excerpt(stored(1), stored(2), row.blob(3), excerpt);
            const auto it = expected.find(row.int64(0));
            if (outcome == RowExcerpts::Outcome::excerpt) {
                ++own;
                EXPECT_TRUE(it != expected.end() && it->second == excerpt) << expression << " row " << row.int64(0);
            } else if (outcome == RowExcerpts::Outcome::none) {
                EXPECT_TRUE(it == expected.end()) << expression << " row " << row.int64(0);
            } else {
                ++left;
            }
        });
        EXPECT_GT(own, 4 * left) << expression;
    }
    // A row whose size record counts otherwise than its text now tokenizes
    // (indexed by another version's tokenizer) is excerpted by FTS5 itself.
    const QString match = QStringLiteral("\"software\"* OR \"license\"*");
    std::vector<std::int64_t> matching;
    db.query(QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? AND rowid % 10 > 4"), {SQLValue(match)},
             [&](Statement& row) { matching.push_back(row.int64(0)); });
    ASSERT_FALSE(matching.empty());
    const std::int64_t tampered = matching.front();
    db.run(QStringLiteral("UPDATE fts_docsize SET sz = ? WHERE id = ?"),
           {SQLValue(QByteArray::fromHex("037F00")), SQLValue(tampered)});
    QString excerpt;
    std::optional<QByteArray> name, body;
    db.query(QStringLiteral("SELECT name, body FROM fts WHERE rowid = ?"), {SQLValue(tampered)}, [&](Statement& row) {
        name = row.text(0)->toUtf8();
        body = row.text(1)->toUtf8();
    });
    EXPECT_EQ(RowExcerpts::make(db, match)->excerpt(name, body, QByteArray::fromHex("037F00"), excerpt),
              RowExcerpts::Outcome::leftToFts);
    std::unordered_map<std::int64_t, QString> fromFts;
    db.query(QStringLiteral("SELECT rowid, snippet(fts, 1, '«', '»', '…', 12) FROM fts WHERE fts MATCH ? AND rowid = ?"),
             {SQLValue(match), SQLValue(tampered)}, [&](Statement& row) { fromFts.emplace(row.int64(0), *row.text(1)); });
    EXPECT_EQ(WordPage::snippets(db, match, {tampered}), fromFts);

    // Expressions beyond phrases, OR and parentheses are left to FTS5.
    for (const char* other : {"\"free\" AND \"software\"", "\"free\" \"software\"", "NEAR(\"free\" \"software\")",
                              "body : \"free\"", "free", "\"free\" NOT \"software\"", "(\"free\"", "\"free\" OR"})
        EXPECT_FALSE(RowExcerpts::make(db, QString::fromUtf8(other))) << other;
}
