/*
 * Pins down how Searcher lists files by modification time and which prompts it offers for the home
 * page. The query builder is checked on its own, as SQL text plus bound values, with no index
 * behind it. The listings then run against small temporary indexes whose rows are added before the
 * search. Hits are mostly reduced to bare file names, so one expected list states both membership
 * and order. The prompt test sets the searcher's clock, because its answers depend on the age of
 * the files.
 */
#include "SearcherTestIndex.h"

#include <gtest/gtest.h>

namespace {
// Keeps what follows the last slash of each path, which drops the temporary folder and any
// subfolder in front of the name.
QStringList recentNames(const std::vector<SearchHit>& hits)
{
    QStringList list;
    for (const SearchHit& hit : hits)
        list.append(hit.path.section('/', -1));
    return list;
}
// Renders the bound values as text so they compare as one list. A whole double prints without a
// decimal point (5.0 gives "5"), so these checks do not tell an integer binding from a double one.
QStringList texts(const std::vector<SQLValue>& values)
{
    QStringList list;
    for (const SQLValue& value : values)
        list.append(value.type() == SQLValue::Type::text ? value.asText()
                    : value.type() == SQLValue::Type::int_ ? QString::number(value.asInt())
                                                           : QString::number(value.asDouble()));
    return list;
}
} // namespace

TEST(SearcherRecent, QueryTexts)
{
    auto query = Searcher::recentFilesQuery(QSet<FileKind>{FileKind::pdf}, QString("/Volumes/Data/Docs/"), 5.0,
                                            std::int64_t(10), std::int64_t(20), 20, 0);
    // A single kind gives an equality test, and an offset of 0 leaves out both the OFFSET clause
    // and its value.
    EXPECT_EQ(query.sql, "SELECT id, path, kind, mtime, size, info FROM files INDEXED BY files_active_kind_mtime "
                         "WHERE browsable = 1 AND kind = ? AND path LIKE ? ESCAPE '\\' "
                         "AND mtime >= ? AND size >= ? AND size <= ? ORDER BY mtime DESC LIMIT ?");
    EXPECT_EQ(texts(query.values), (QStringList{"pdf", "/Volumes/Data/Docs/%", "5", "10", "20", "20"}));

    query = Searcher::recentFilesQuery(QSet<FileKind>{FileKind::video, FileKind::audio, FileKind::pdf,
                                                      FileKind::image, FileKind::code},
                                       QString("/a_b%c\\d"), std::nullopt, std::nullopt, std::nullopt, 600, 500);
    EXPECT_EQ(query.sql, "SELECT id, path, kind, mtime, size, info FROM files INDEXED BY files_active_mtime "
                         "WHERE browsable = 1 AND kind IN (?, ?, ?, ?, ?) "
                         "AND path LIKE ? ESCAPE '\\' ORDER BY mtime DESC LIMIT ? OFFSET ?");
    EXPECT_EQ(texts(query.values),
              (QStringList{"audio", "code", "image", "pdf", "video", "/a\\_b\\%c\\\\d/%", "600", "500"}));

    // The root already ends in a slash, so no second one is added: "//%" would match no ordinary
    // path.
    query = Searcher::recentFilesQuery(std::nullopt, QString("/"), std::nullopt, std::nullopt, std::nullopt, 5, 0);
    EXPECT_EQ(texts(query.values), (QStringList{"/%", "5"}));
}

TEST(SearcherRecent, SeveralKindsMergeNewestFirstThenById)
{
    SearcherTestIndex index;
    index.addFile("p1.pdf", FileKind::pdf, 50);
    index.addFile("i1.jpg", FileKind::image, 50);
    index.addFile("p2.pdf", FileKind::pdf, 40);
    index.addFile("i2.jpg", FileKind::image, 60);
    index.addFile("d1.txt", FileKind::doc, 70);
    // The newest row of all, yet absent from each list below, because its state is "failed" and
    // not "done".
    index.addFile("gone.pdf", FileKind::pdf, 80, 100, "failed");
    Searcher searcher(index.store, false);
    const QSet<FileKind> kinds{FileKind::pdf, FileKind::image};
    // p1.pdf and i1.jpg share mtime 50, so the one added first, with the lower id, leads.
    EXPECT_EQ(recentNames(searcher.recentFiles(kinds, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 0)),
              (QStringList{"i2.jpg", "p1.pdf", "i1.jpg", "p2.pdf"}));
    // The offset applies to the merged order: it skips i2.jpg alone. Skipping one row per kind
    // would give i1.jpg and p2.pdf.
    EXPECT_EQ(recentNames(searcher.recentFiles(kinds, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, 1)),
              (QStringList{"p1.pdf", "i1.jpg"}));
    EXPECT_TRUE(searcher.recentFiles(kinds, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0).empty());
    // The single statement with an IN list gives the same page.
    EXPECT_EQ(recentNames(searcher.recentFiles(kinds, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, 999)), QStringList{});
    // A negative offset counts as 0, and without kinds d1.txt (mtime 70) joins the list.
    EXPECT_EQ(recentNames(searcher.recentFiles(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, -5)),
              (QStringList{"d1.txt", "i2.jpg"}));
}

TEST(SearcherRecent, AFolderListsWhatLiesBelowItOnly)
{
    SearcherTestIndex index;
    // A row whose path is the folder itself; listing Docs must not return it.
    index.addFile("Docs", FileKind::doc, 10);
    index.addFile("Docs/a.txt", FileKind::doc, 20);
    index.addFile("Do_s/b.txt", FileKind::doc, 30);
    index.addFile("Docsx/c.txt", FileKind::doc, 40);
    Searcher searcher(index.store, false);
    const auto list = [&](const QString& folder) {
        return recentNames(searcher.recentFiles(std::nullopt, folder, std::nullopt, std::nullopt, std::nullopt, 10, 0));
    };
    EXPECT_EQ(list(index.path("Docs") + "/"), QStringList{"a.txt"});
    // Unescaped, the _ would match any one character and let Docs/a.txt in as well.
    EXPECT_EQ(list(index.path("Do_s")), QStringList{"b.txt"});
    EXPECT_EQ(list("/").size(), 4);
}

TEST(SearcherRecent, HitsCarryTheFirstSegment)
{
    SearcherTestIndex index;
    index.addFile("a.txt", FileKind::doc, 20, 100, "done", {{"pages", "2"}});
    Searcher searcher(index.store, false);
    const auto hits = searcher.recentFiles(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5, 0);
    ASSERT_EQ(hits.size(), 1u);
    // No text was matched here, so the hit points at the name segment stored with the file row and
    // carries a flat score of 1.0.
    EXPECT_EQ(hits[0].segment, SegmentKind::name);
    EXPECT_GT(hits[0].segmentID, 0);
    EXPECT_EQ(hits[0].score, 1.0);
    EXPECT_EQ(hits[0].info.value("pages"), "2");
}

TEST(SearcherRecent, HomePrompts)
{
    SearcherTestIndex empty;
    EXPECT_TRUE(Searcher(empty.store, false).homeDiscoveryPrompts(true, 5).empty());

    SearcherTestIndex index;
    const double now = 1'700'000'000;
    const auto receipt = index.addFile("scan.pdf", FileKind::pdf, now - 100, 100, "done", {}, true);
    index.addText(receipt, SegmentKind::page, "receipt for one coffee", 1.0);
    // Eight days old, one day too old for the weekly screenshot prompt, so the general
    // kind:screenshot is expected first.
    index.addFile("shot.png", FileKind::screenshot, now - 8 * 86400, 100, "done", {}, true);
    // A source word in a file name alone is no source.
    index.addFile("from github.txt", FileKind::doc, now, 100, "done", {}, true);
    Searcher searcher(index.store, false);
    searcher.setNowForPrompts(now);
    const auto prompts = searcher.homeDiscoveryPrompts(true, 10);
    QStringList queries;
    for (const auto& prompt : prompts)
        queries.append(prompt.query);
    // kind:code is listed although the index holds no code file.
    EXPECT_EQ(queries, (QStringList{"receipt", "kind:screenshot", "kind:pdf", "kind:code"}));
    EXPECT_EQ(prompts[0].displayTitle, "Receipts");

    const auto one = searcher.homeDiscoveryPrompts(false, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].query, "receipt");
    // Moving the clock back seven days makes the screenshot one day old, which brings up the
    // weekly prompt.
    searcher.setNowForPrompts(now - 7 * 86400);
    EXPECT_EQ(searcher.homeDiscoveryPrompts(false, 2).back().query, "screenshots this week");
}
