#include "SearcherTestIndex.h"

#include "index/Statement.h"
#include "search/WordPage.h"

#include <gtest/gtest.h>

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

TEST(WordPage, ARejectedExpressionThrows)
{
    SearcherTestIndex index;
    index.addText(index.addFile("a.txt", FileKind::doc, 1), SegmentKind::chunk, "text");
    EXPECT_THROW(WordPage::ranked(index.store->db(), "\"unclosed", WordPage::Segments::all, 10, 0), Database::Failure);
    EXPECT_TRUE(WordPage::column(index.store->db(), WordPage::Column::body, {}).empty());
}
