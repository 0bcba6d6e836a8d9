// Rename tracking of the browsing window model: the path rewrite rule on
// rows, hits and result sets, the 30 s memory on the model's wall clock,
// chained renames, and a rename of the folder being browsed.
#include "panel/PanelFakes.h"
#include "searchstate/RecentRenames.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The local variable hides the function of the same name inside the body. Just the path is filled
// in, because the rename rule is checked on paths alone.
SearchHit renamedHit(const QString& path)
{
    SearchHit renamedHit;
    renamedHit.path = path;
    return renamedHit;
}

// fromFile derives the id and the name from the path, which is why the tests can expect the id to
// follow a rename.
ResultRow row(const QString& path)
{
    return ResultRow::fromFile(path, FileKind::doc);
}

// The set is built from hits in the order given, so ranked[i] belongs to paths[i] in the checks.
ResultSet setOf(const QStringList& paths)
{
    std::vector<SearchHit> hits;
    for (const QString& path : paths) hits.push_back(renamedHit(path));
    return ResultSet(hits, QString(), 60);
}

QStringList rowPaths(const std::vector<ResultRow>& rows)
{
    QStringList paths;
    for (const ResultRow& row : rows) paths << row.url;
    return paths;
}

class SearchModelRename : public ::testing::Test {
protected:
    SearchModelRename() : defaults(QStringLiteral("studio"), dir.path()), model(engine, clock, defaults) {}

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse: defaults needs the folder's path, and the model, built from the engine, the clock
    // and the defaults, has to be the last to come and the first to go.
    TempFolder dir;
    UserDefaults defaults;
    FakeEngine engine;
    FakeClock clock;
    SearchModel model;
};
} // namespace

TEST(RecentRenames, RewritesTheFolderAndWhatLiesBelowItOnly)
{
    struct Case {
        QString path;
        QString expected;
    };
    // The first three paths are the folder itself and what lies below it. The others look similar
    // but have to stay: "/a/bb" and "/a/b.txt" merely start with the same letters, and "/z/a/b"
    // holds the old path in the middle.
    const std::vector<Case> cases = {
        {"/a/b", "/a/c"},
        {"/a/b/x.txt", "/a/c/x.txt"},
        {"/a/b/deep/y.txt", "/a/c/deep/y.txt"},
        {"/a/bb/x.txt", "/a/bb/x.txt"},
        {"/a/b.txt", "/a/b.txt"},
        {"/z/a/b/x.txt", "/z/a/b/x.txt"},
    };
    RecentRenames renames;
    // The rename is remembered and applied at the same time, 100, so its age is 0 and the time
    // window plays no part here.
    renames.remember("/a/b", "/a/c", 100);
    std::vector<ResultRow> rows;
    std::vector<SearchHit> hits;
    QStringList paths;
    for (const Case& c : cases) {
        rows.push_back(row(c.path));
        hits.push_back(renamedHit(c.path));
        paths << c.path;
    }
    // Rows, hits and whole result sets have their own overloads. All three get the same paths, so
    // a difference between them shows up in one case.
    const std::vector<ResultRow> movedRows = renames.applying(rows, 100);
    const std::vector<SearchHit> movedHits = renames.applying(hits, 100);
    const ResultSet movedSet = renames.applying(setOf(paths), 100);
    // One index serves all the lists, because a rewrite keeps the number and the order of the
    // entries.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path.toStdString());
        EXPECT_EQ(movedRows[i].url, cases[i].expected);
        EXPECT_EQ(movedHits[i].path, cases[i].expected);
        EXPECT_EQ(movedSet.ranked[i].url, cases[i].expected);
    }
    // Renaming the parent folder leaves the file's own name alone, while the id follows the path.
    EXPECT_EQ(movedRows[1].name, "x.txt");
    EXPECT_EQ(movedRows[1].id, "/a/c/x.txt");
}

TEST(RecentRenames, ThirtySecondWindowAndChains)
{
    RecentRenames renames;
    // The times are plain seconds passed in by the test. The two renames are 10 s apart, so there
    // is a span in which one has expired and the other still works.
    renames.remember("/p/A.txt", "/p/B.txt", 1000);
    renames.remember("/p/B.txt", "/p/C.txt", 1010);
    // A late result still holding A shows C.
    EXPECT_EQ(renames.applying(std::vector{row("/p/A.txt")}, 1020)[0].url, "/p/C.txt");
    // 29 s after the second rename only the first has left the window.
    EXPECT_EQ(renames.applying(std::vector{row("/p/A.txt")}, 1039)[0].url, "/p/A.txt");
    EXPECT_EQ(renames.applying(std::vector{row("/p/B.txt")}, 1039)[0].url, "/p/C.txt");
    // At 1041 the second rename is 31 s old and has expired as well, so B stays B.
    EXPECT_EQ(renames.applying(std::vector{row("/p/B.txt")}, 1041)[0].url, "/p/B.txt");
    // Old entries leave when the next rename is remembered.
    renames.remember("/q/x", "/q/y", 1045);
    // At 1045 the first two renames are 45 s and 35 s old. Both are dropped when the new one is
    // added, which leaves one entry.
    ASSERT_EQ(renames.entries().size(), 1u);
    EXPECT_EQ(renames.entries()[0].from, "/q/x");
}

TEST_F(SearchModelRename, LateResultsFollowRenamesFor30Seconds)
{
    const ResultSet late = setOf({"/docs/old.txt", "/docs/other.txt"});
    // With no rename remembered, the set has to come back equal to what went in.
    EXPECT_EQ(model.applyingRecentRenames(late), late);
    model.handleFileRenamed("/docs/old.txt", "/docs/new.txt");
    clock.advance(29);
    EXPECT_EQ(model.applyingRecentRenames(late).ranked[0].url, "/docs/new.txt");
    EXPECT_EQ(model.applyingRecentRenames(std::vector{renamedHit("/docs/old.txt")})[0].path, "/docs/new.txt");
    EXPECT_EQ(model.applyingRecentRenames(std::vector{row("/docs/old.txt")})[0].url, "/docs/new.txt");
    // 29 s and 2 s make 31 s, just past the window. The set itself was not altered by the earlier
    // calls, so the old path shows again.
    clock.advance(2);
    EXPECT_EQ(model.applyingRecentRenames(late).ranked[0].url, "/docs/old.txt");
}

// The rename is tried on every field filled below. Wherever a field can hold several paths, one
// from "/a/bb" stands beside one from "/a/b" to show that a neighbour with a similar name is left
// alone.
TEST_F(SearchModelRename, EveryPathTheModelHoldsFollows)
{
    model.setNavSection(StudioNavSection::folder("/a/b"));
    model.setBackStack({StudioNavSection::folder("/a/b"), StudioNavSection::recent()});
    model.setActiveFolder(QString("/a/b"));
    model.setSelection(QString("/a/b/x.txt"));
    model.setSelectedIDs({"/a/b/x.txt", "/a/bb/x.txt"});
    model.setRecentHits({renamedHit("/a/b/x.txt"), renamedHit("/a/bb/x.txt")});
    model.setResults(setOf({"/a/b/x.txt", "/a/bb/x.txt"}));
    model.setHomeRelatedRows({row("/a/b/x.txt")});
    model.setSimilaritySourceRow(row("/a/b/x.txt"));
    model.setPreviewOverride(row("/a/bb/x.txt"));
    model.setWorkflowRows(std::vector{row("/a/b/y.txt")});
    model.setQueryImageURL(QString("/a/b/pic.png"));

    std::vector<SearchModel::Field> announced;
    // The connection is made after the set-up, so the list holds what the rename announces and
    // nothing from the setters above.
    QObject::connect(&model, &SearchModel::changed, [&](SearchModel::Field field) { announced.push_back(field); });
    model.handleFileRenamed("/a/b", "/a/c");

    EXPECT_EQ(model.navSection(), StudioNavSection::folder("/a/c"));
    // Following the folder adds no history; the history keeps the old path.
    EXPECT_EQ(model.backStack().front(), StudioNavSection::folder("/a/b"));
    EXPECT_FALSE(model.syncingNavigation);
    EXPECT_EQ(model.activeFolder(), QString("/a/c"));
    EXPECT_EQ(model.selection(), QString("/a/c/x.txt"));
    EXPECT_EQ(model.selectedIDs(), (QSet<QString>{"/a/c/x.txt", "/a/bb/x.txt"}));
    EXPECT_EQ(model.recentHits()[0].path, "/a/c/x.txt");
    EXPECT_EQ(model.recentHits()[1].path, "/a/bb/x.txt");
    EXPECT_EQ(rowPaths(model.results().ranked), (QStringList{"/a/c/x.txt", "/a/bb/x.txt"}));
    EXPECT_EQ(model.homeRelatedRows()[0].url, "/a/c/x.txt");
    EXPECT_EQ(model.similaritySourceRow()->url, "/a/c/x.txt");
    EXPECT_EQ(model.previewOverride()->url, "/a/bb/x.txt");
    EXPECT_EQ(model.workflowRows()->front().url, "/a/c/y.txt");
    // The image of the query is no row or hit, but it lies below the renamed folder and has to
    // follow too.
    EXPECT_EQ(model.queryImageURL(), QString("/a/c/pic.png"));
    // The result set changed once, as one value.
    EXPECT_EQ(std::count(announced.begin(), announced.end(), SearchModel::Field::results), 1);

    // A rename of something the model does not hold leaves it alone.
    announced.clear();
    // Without a match not even an announcement with unchanged values is allowed, since it would
    // make views refresh for nothing.
    model.handleFileRenamed("/elsewhere/f", "/elsewhere/g");
    EXPECT_TRUE(announced.empty());
}
