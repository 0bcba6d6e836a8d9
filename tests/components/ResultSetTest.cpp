// Result sets: grouping order, caps and totals, and the rewrite after moves.
#include "components/ResultSet.h"

#include <gtest/gtest.h>

namespace {
SearchHit hit(const QString& path, FileKind kind) {
    SearchHit h;
    h.path = path;
    h.kind = kind;
    return h;
}
} // namespace

TEST(ResultSet, GroupsInOrderOfFirstRowsWithCapsAndTotals) {
    const std::vector<SearchHit> hits{hit("/a/1.pdf", FileKind::pdf), hit("/a/2.png", FileKind::image),
                                      hit("/a/3.pdf", FileKind::pdf), hit("/a/4.mov", FileKind::video)};
    const ResultSet set(hits, "tax report", 1);
    ASSERT_EQ(set.groups.size(), 3u);
    EXPECT_EQ(set.groups[0].kind, ResultGroupKind::documents);
    EXPECT_EQ(set.groups[0].rows.size(), 1u);
    EXPECT_EQ(set.groups[0].total, 2);
    EXPECT_EQ(set.groups[1].kind, ResultGroupKind::images);
    EXPECT_EQ(set.groups[2].kind, ResultGroupKind::video);
    EXPECT_EQ(set.ranked.size(), 4u);
    EXPECT_TRUE(set.weaker.empty());
    EXPECT_EQ(set.ranked[0].terms, QStringList({"tax", "report"}));

    const ResultSet none(hits, "", 0);
    for (const ResultGroup& group : none.groups)
        EXPECT_TRUE(group.rows.empty());
    EXPECT_EQ(none.groups[0].total, 2);

    const ResultSet shots({hit("/s.png", FileKind::screenshot)}, "", 6);
    EXPECT_EQ(shots.groups[0].kind, ResultGroupKind::images);
    EXPECT_TRUE(ResultSet({}, "x", 6) == ResultSet::empty());
}

// The searcher's guesses below half of the first hit's score are the weaker
// matches, and every guess after a first that is a guess itself; a guess
// that leads, or one close to a first that is a result, stays ranked.
TEST(ResultSet, GuessesFarBelowTheFirstHitAreTheWeakerMatches) {
    const auto scored = [](const QString& path, double score, bool guess) {
        SearchHit h = hit(path, FileKind::doc);
        h.score = score;
        h.isSemanticGuess = guess;
        return h;
    };
    const ResultSet set({scored("/a/toast.txt", 1.6, false), scored("/a/name.txt", 0.9, true),
                         scored("/a/plain.txt", 0.3, false), scored("/a/note.txt", 0.2, true)},
                        "note to a friend", 6);
    ASSERT_EQ(set.ranked.size(), 3u);
    EXPECT_EQ(set.ranked[1].url, "/a/name.txt");
    EXPECT_EQ(set.ranked[2].url, "/a/plain.txt");
    ASSERT_EQ(set.weaker.size(), 1u);
    EXPECT_EQ(set.weaker[0].url, "/a/note.txt");
    EXPECT_TRUE(set.weaker[0].isSemanticGuess);
    EXPECT_EQ(set.weaker[0].terms, QStringList({"note", "friend"}));
    EXPECT_EQ(set.groups[0].total, 3);

    // Only guesses: the first leads the results, the far weaker one folds.
    const ResultSet guesses({scored("/a/tax.txt", 0.4, true), scored("/a/minutes.txt", 0.1, true)}, "money", 6);
    ASSERT_EQ(guesses.ranked.size(), 1u);
    EXPECT_EQ(guesses.ranked[0].url, "/a/tax.txt");
    ASSERT_EQ(guesses.weaker.size(), 1u);
    EXPECT_EQ(guesses.weaker[0].url, "/a/minutes.txt");
    // Only guesses close together (a query nothing answers): the nearest
    // leads, the others fold under it, in their order.
    const ResultSet near({scored("/a/vet.txt", 0.40, true), scored("/a/cat.txt", 0.38, true),
                          scored("/a/dog.txt", 0.35, true)},
                         "kitty jabs", 6);
    ASSERT_EQ(near.ranked.size(), 1u);
    EXPECT_EQ(near.ranked[0].url, "/a/vet.txt");
    ASSERT_EQ(near.weaker.size(), 2u);
    EXPECT_EQ(near.weaker[0].url, "/a/cat.txt");
    EXPECT_EQ(near.weaker[1].url, "/a/dog.txt");
    EXPECT_EQ(near.groups[0].total, 1);
}

TEST(ResultSet, GroupKindTextsAndKinds) {
    for (ResultGroupKind kind : allResultGroupKinds)
        EXPECT_EQ(ResultGroupKinds::fromText(ResultGroupKinds::toText(kind)), kind);
    EXPECT_FALSE(ResultGroupKinds::fromText(u"Images").has_value());
    EXPECT_EQ(ResultGroupKinds::kinds(ResultGroupKind::images), QSet<FileKind>({FileKind::image, FileKind::screenshot}));
    EXPECT_EQ(ResultGroupKinds::files()[0], ResultGroupKind::images);
}

TEST(ResultSet, RemapAfterAFolderMove) {
    ResultSet set({hit("/a/b/x.pdf", FileKind::pdf), hit("/a/bc.pdf", FileKind::pdf)}, "", 6);
    set.remapRenamedPath("/a/b", "/a/c");
    EXPECT_EQ(set.ranked[0].url, "/a/c/x.pdf");
    EXPECT_EQ(set.ranked[0].id, "/a/c/x.pdf");
    EXPECT_EQ(set.groups[0].rows[0].url, "/a/c/x.pdf");
    EXPECT_EQ(set.ranked[1].url, "/a/bc.pdf");
    EXPECT_EQ(set.groups[0].total, 2);

    CollectionRowRecord item;
    item.id = QUuid::createUuid();
    item.filePath = "/a/b/y.pdf";
    item.fileName = "y.pdf";
    item.kind = "pdf";
    item.cachedSize = 1;
    item.cachedModified = 1;
    set.weaker.push_back(ResultRow::fromCollection(item));
    const QString id = set.weaker[0].id;
    set.remapRenamedPath("/a/b", "/z");
    EXPECT_EQ(set.weaker[0].url, "/z/y.pdf");
    EXPECT_EQ(set.weaker[0].id, id);
}
