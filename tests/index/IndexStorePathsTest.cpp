/*
 * Checks what happens to index rows when paths are remapped, moved onto each other, deleted or
 * pruned. Apart from the table of pure path cases, a test fills a fresh store in a temporary
 * folder, runs path operations on it and reads the tables back with plain SQL. Inserting a file
 * also brings a name row in segments and a full-text row, so the counts of those tables show
 * whether they went with their file. The paths are only text in the index; no files are created at
 * them.
 */
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PathsStore {
    TempFolder folder;
    // Built from the folder's path, so the folder has to be declared first; it is then also
    // destroyed last, after the store.
    IndexStore store{folder.path(), IndexStore::mainFile};

    std::int64_t add(const QString& path) { return store.insert(Candidate{path, FileKind::doc, 1, 1, 1, 1}); }
    QStringList allPaths() {
        QStringList out;
        store.db().query(QStringLiteral("SELECT path FROM files ORDER BY path"), {},
                         [&](Statement& s) { out << *s.text(0); });
        return out;
    }
    // The table name is pasted into the SQL because a name cannot be a bound parameter. COUNT(*)
    // gives one row even for an empty table, so the result is set.
    QString count(const char* table) {
        QString n;
        store.db().query(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, [&](Statement& s) { n = *s.text(0); });
        return n;
    }
};

} // namespace

// No result means the path stays as it is: it is outside the source, differs in case, source and
// target are equal, or the source is empty. A closing slash on the folders makes no difference,
// but one on the path is kept: /a/b/ becomes /c/.
TEST(IndexPaths, RemappedPath) {
    struct Case { const char* path; const char* from; const char* to; std::optional<QString> result; };
    const Case cases[] = {
        {"/a/b", "/a/b", "/c", QStringLiteral("/c")},
        {"/a/b/c", "/a/b/", "/x/", QStringLiteral("/x/c")},
        {"/a/b/", "/a/b", "/c", QStringLiteral("/c/")},
        {"/a/b/c.txt", "/a/b", "/x", QStringLiteral("/x/c.txt")},
        {"/a/bc", "/a/b", "/x", std::nullopt},
        {"/A/b/c", "/a/b", "/x", std::nullopt},
        {"/a/b/c", "/a/b", "/a/b", std::nullopt},
        {"/a/b/c", "", "/x", std::nullopt},
        // Moves from or to the root keep exactly one "/" between the parts.
        {"/a/b", "/", "/mnt", QStringLiteral("/mnt/a/b")},
        {"/a/b", "/a", "/", QStringLiteral("/b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexStore::remappedPath(c.path, c.from, c.to), c.result) << c.path << " " << c.from << " " << c.to;
}

TEST(IndexPaths, MovingAFolderRewritesOnlyWhatIsInsideIt) {
    PathsStore s;
    s.store.setHomeFolder("/Users/ann");
    const std::int64_t folder = s.add("/Users/ann/Docs");
    const std::int64_t inner = s.add("/Users/ann/Docs/sub/x.txt");
    s.add("/Users/ann/Docs2/x");
    s.add("/Users/ann/docs/lower.txt"); // found by LIKE, dropped by the exact test
    const auto moved = s.store.moveItems("/Users/ann/Docs", "/Users/ann/Papers");
    // The folder's own row moves too, and the ids stay the same.
    EXPECT_EQ(moved, (std::vector<std::pair<std::int64_t, QString>>{{folder, "/Users/ann/Papers"},
                                                                    {inner, "/Users/ann/Papers/sub/x.txt"}}));
    EXPECT_EQ(s.allPaths(), (QStringList{"/Users/ann/Docs2/x", "/Users/ann/Papers", "/Users/ann/Papers/sub/x.txt",
                                          "/Users/ann/docs/lower.txt"}));
    QString nameRow;
    s.store.db().query(QStringLiteral("SELECT name || '|' || body FROM fts WHERE rowid IN (SELECT id FROM segments "
                                      "WHERE file = ?)"),
                       {inner}, [&](Statement& st) { nameRow = *st.text(0); });
    // The move also rewrites the name row: its folder words are now those of the new path, still
    // without the home folder.
    EXPECT_EQ(nameRow, "x.txt|Papers sub");
    // The two paths name one folder once the closing slash is ignored, so nothing moves.
    EXPECT_TRUE(s.store.moveItems("/Users/ann/Papers", "/Users/ann/Papers/").empty());
}

// In LIKE, % matches any run and _ any one character. Unescaped, 100%_done would also match
// 100X_done and 100%Xdone.
TEST(IndexPaths, LikeWildcardsInFolderNamesAreLiteral) {
    PathsStore s;
    s.add("/a/100%_done/in.txt");
    s.add("/a/100X_done/out.txt");
    s.add("/a/100%Xdone/out.txt");
    s.add("/a/back\\slash/in.txt");
    EXPECT_EQ(s.store.moveItems("/a/100%_done", "/b").size(), 1u);
    EXPECT_EQ(s.store.moveItems("/a/back\\slash", "/c").size(), 1u);
    EXPECT_EQ(s.allPaths(), (QStringList{"/a/100%Xdone/out.txt", "/a/100X_done/out.txt", "/b/in.txt", "/c/in.txt"}));
}

TEST(IndexPaths, MovingOntoAnIndexedFileReplacesIt) {
    PathsStore s;
    const std::int64_t moving = s.add("/a/new.txt");
    s.store.addSegment(moving, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt, QStringLiteral("t"),
                       std::nullopt);
    const std::int64_t target = s.add("/a/old.txt");
    s.store.addSegment(target, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt, QStringLiteral("u"),
                       std::nullopt);
    s.store.move("/a/new.txt", "/a/old.txt");
    EXPECT_EQ(s.allPaths(), QStringList{"/a/old.txt"});
    // The moved row keeps its id and the replaced one is gone with its segments: two files had two
    // rows each, a name and a chunk, and two of the four remain.
    EXPECT_EQ(s.store.files({"/a"}).at(0).id, moving);
    EXPECT_EQ(s.count("segments"), "2");
    EXPECT_EQ(s.count("fts"), "2");
}

TEST(IndexPaths, DeleteByPath) {
    PathsStore s;
    s.add("/a/x");
    s.store.deletePath("/a/missing");
    EXPECT_EQ(s.count("files"), "1");
    s.store.deletePath("/a/x");
    EXPECT_EQ(s.count("files"), "0");
    EXPECT_EQ(s.count("fts"), "0");
}

TEST(IndexPaths, PruneKeepsOnlyRowsUnderTheFolders) {
    PathsStore s;
    s.add("/Users/ann/Docs/x");
    s.add("/Users/ann/Docs2/y");
    s.add("/Users/ann/Docs");
    // Only what is below a folder is kept, so the row for Docs itself goes, and so does the
    // sibling Docs2.
    EXPECT_EQ(s.store.prune({"/Users/ann/Docs"}), 2);
    EXPECT_EQ(s.allPaths(), QStringList{"/Users/ann/Docs/x"});
    EXPECT_EQ(s.count("fts"), "1");
    EXPECT_EQ(s.store.prune({"/Users/ann/Docs"}), 0);
}

TEST(IndexPaths, PruneWithNoFoldersDropsNothingUnlessAskedTo) {
    PathsStore s;
    s.add("/a/x");
    s.add("/b/y");
    EXPECT_EQ(s.store.prune({}), 0);
    EXPECT_EQ(s.count("files"), "2");
    EXPECT_EQ(s.store.prune({}, IndexStore::EmptyFolderList::dropEverything), 2);
    EXPECT_EQ(s.count("files"), "0");
    EXPECT_EQ(s.count("segments"), "0");
    EXPECT_EQ(s.count("fts"), "0");
}
