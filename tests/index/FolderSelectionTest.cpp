/*
 * Checks how lists of chosen and skipped folders decide which paths are searched. Selections are
 * built straight from path strings, then either asked questions (roots, folders, marks) or changed
 * by toggles whose effect is read back from the chosen and skipped lists. The last test makes a
 * real folder and a symbolic link, because resolving paths needs the disk.
 */
#include "index/FolderSelection.h"
#include "Platform/AppPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using Mark = FolderSelection::Mark;

TEST(FolderSelectionSearched, RootsSkipsAndTieBreaks) {
    struct Case { QStringList roots; QStringList skipped; const char* path; bool searched; };
    const QStringList a{QStringLiteral("/A")};
    const QStringList skipB{QStringLiteral("/A/B")};
    // The innermost root or skip above a path decides, compared by whole path components: with /A
    // chosen and /A/B skipped, /A/B/x is out but /A/Bx is in, and choosing /A/B/C as well brings
    // /A/B/C/x back.
    const Case cases[] = {
        {{}, {}, "/", false},
        {{}, {}, "/A", false},
        {a, skipB, "/A", true},
        {a, skipB, "/A/C/x", true},
        {a, skipB, "/A/B", false},
        {a, skipB, "/A/B/x", false},
        {a, skipB, "/A/Bx", true},
        {{QStringLiteral("/A"), QStringLiteral("/A/B/C")}, skipB, "/A/B/C/x", true},
        {{QStringLiteral("/A"), QStringLiteral("/A/B/C")}, skipB, "/A/B/D", false},
        {a, {QStringLiteral("/A")}, "/A/x", true},  // a skip equal to the root excludes nothing
        {a, {QStringLiteral("/Z/B")}, "/A/x", true},
        {{QStringLiteral("/")}, {}, "/etc/x", true},
        {a, {}, "/AB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderSelection::isSearched(QString::fromUtf8(c.path), c.roots, c.skipped), c.searched)
            << c.path << " roots " << c.roots.join(u',').toStdString();
}

TEST(FolderSelectionRoots, MinimalFoldersEffectiveSkipsAndSearchedAs) {
    // /A/B/C stays a folder of its own since the skip of /A/B cuts it off from /A. Without such a
    // cut, /A/D below is already covered by /A and is dropped.
    FolderSelection nested({QStringLiteral("/A"), QStringLiteral("/A/B/C")}, {QStringLiteral("/A/B")});
    EXPECT_EQ(nested.folders(), QStringList({QStringLiteral("/A"), QStringLiteral("/A/B/C")}));
    FolderSelection covered({QStringLiteral("/A"), QStringLiteral("/A/D")}, {});
    EXPECT_EQ(covered.folders(), QStringList({QStringLiteral("/A")}));
    // The third list adds /A as a root beside the chosen /A/D, so folders() shrinks to /A. The
    // skip /Z/q lies under no root and is left out of the effective skips.
    FolderSelection kept({QStringLiteral("/A/D")}, {QStringLiteral("/A/D/x"), QStringLiteral("/Z/q")},
                         {QStringLiteral("/A")});
    EXPECT_EQ(kept.roots(), QStringList({QStringLiteral("/A"), QStringLiteral("/A/D")}));
    EXPECT_EQ(kept.folders(), QStringList({QStringLiteral("/A")}));
    EXPECT_EQ(kept.effectiveSkips(), QStringList({QStringLiteral("/A/D/x")}));

    FolderSelection two({QStringLiteral("/A"), QStringLiteral("/A/B")}, {});
    // The answer is the deepest root that holds the path, so /A/B wins over /A; a path outside the
    // roots or under a skip gives no value.
    EXPECT_EQ(two.searchedAs(QStringLiteral("/A/B/C/x")), QStringLiteral("/A/B"));
    EXPECT_EQ(two.searchedAs(QStringLiteral("/A/x")), QStringLiteral("/A"));
    EXPECT_EQ(two.searchedAs(QStringLiteral("/Q")), std::nullopt);
    FolderSelection skippedInner({QStringLiteral("/A"), QStringLiteral("/A/B")}, {QStringLiteral("/A/B/C")});
    EXPECT_EQ(skippedInner.searchedAs(QStringLiteral("/A/B/C/x")), std::nullopt);
}

TEST(FolderSelectionMarks, OnlyDirectChildrenMakeMixed) {
    FolderSelection skipping({QStringLiteral("/A")}, {QStringLiteral("/A/B")});
    EXPECT_EQ(skipping.mark(QStringLiteral("/A")), Mark::mixed);
    EXPECT_EQ(skipping.mark(QStringLiteral("/A/B")), Mark::off);
    EXPECT_EQ(skipping.mark(QStringLiteral("/A/C")), Mark::on);
    FolderSelection inner({QStringLiteral("/A/B")}, {});
    // A parent turns mixed through a direct child alone: /A sees the chosen /A/B, whereas / is two
    // levels up and stays off.
    EXPECT_EQ(inner.mark(QStringLiteral("/A")), Mark::mixed);
    EXPECT_EQ(inner.mark(QStringLiteral("/")), Mark::off);
    EXPECT_EQ(inner.mark(QStringLiteral("/A/B")), Mark::on);
}

TEST(FolderSelectionToggles, SubfoldersAndTopLevelRows) {
    FolderSelection off({QStringLiteral("/A")}, {});
    off.setSubfolder(QStringLiteral("/A/B"), false);
    EXPECT_EQ(off.skipped, QStringList({QStringLiteral("/A/B")}));
    EXPECT_EQ(off.chosen, QStringList({QStringLiteral("/A")}));

    FolderSelection uncovered({QStringLiteral("/A/B")}, {});
    // No other root covers /A/B, so dropping it from the chosen list is enough and no skip is
    // recorded.
    uncovered.setSubfolder(QStringLiteral("/A/B"), false);
    EXPECT_TRUE(uncovered.chosen.isEmpty());
    EXPECT_TRUE(uncovered.skipped.isEmpty());

    FolderSelection on({QStringLiteral("/A")}, {QStringLiteral("/A/B")});
    on.setSubfolder(QStringLiteral("/A/B"), true);
    EXPECT_TRUE(on.skipped.isEmpty());
    EXPECT_EQ(on.chosen, QStringList({QStringLiteral("/A")}));

    FolderSelection fresh;
    fresh.setSubfolder(QStringLiteral("/Q"), true);
    EXPECT_EQ(fresh.chosen, QStringList({QStringLiteral("/Q")}));

    FolderSelection row({QStringLiteral("/A/B"), QStringLiteral("/A/C/D")}, {QStringLiteral("/A/E")});
    // Switching /A on drops its direct child /A/B and the skip /A/E, keeps the deeper /A/C/D and
    // appends /A at the end. Switching it off again removes /A without bringing /A/B back.
    row.setFolder(QStringLiteral("/A"), true);
    EXPECT_EQ(row.chosen, QStringList({QStringLiteral("/A/C/D"), QStringLiteral("/A")}));
    EXPECT_TRUE(row.skipped.isEmpty());
    row.setFolder(QStringLiteral("/A"), false);
    EXPECT_EQ(row.chosen, QStringList({QStringLiteral("/A/C/D")}));

    FolderSelection dup({QStringLiteral("/A"), QStringLiteral("/B"), QStringLiteral("/A")}, {});
    EXPECT_EQ(dup.chosen, QStringList({QStringLiteral("/A"), QStringLiteral("/B")}));
    dup.unskip(QStringLiteral("/A"));
    EXPECT_EQ(dup, FolderSelection({QStringLiteral("/A"), QStringLiteral("/B")}, {}));
}

TEST(FolderSelectionPaths, ParentAndInside) {
    EXPECT_EQ(FolderSelection::parent(QStringLiteral("/A/B")), QStringLiteral("/A"));
    EXPECT_EQ(FolderSelection::parent(QStringLiteral("/A")), QStringLiteral("/"));
    EXPECT_EQ(FolderSelection::parent(QStringLiteral("/A/B/")), QStringLiteral("/A"));
    EXPECT_TRUE(FolderSelection::isInside(QStringLiteral("/A/B"), QStringLiteral("/A")));
    EXPECT_TRUE(FolderSelection::isInside(QStringLiteral("/A"), QStringLiteral("/")));
    // Inside is strict: a folder is not inside itself, and /AB shares letters with /A but no
    // component.
    EXPECT_FALSE(FolderSelection::isInside(QStringLiteral("/A"), QStringLiteral("/A")));
    EXPECT_FALSE(FolderSelection::isInside(QStringLiteral("/AB"), QStringLiteral("/A")));
}

TEST(FolderSelectionPaths, CanonicalFormResolvesLinksAndTrimsBlanksOnly) {
    TempFolder temp;
    QDir().mkpath(temp.file(QStringLiteral("real/Desktop")));
    const QString link = temp.file(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(temp.file(QStringLiteral("real"))).constData(),
                      QFile::encodeName(link).constData()), 0);
    // Spaces and tabs at the ends are trimmed, x/.. cancels out though x does not exist, and the
    // link is replaced by its target.
    EXPECT_EQ(FolderSelection::canonicalURL(QStringLiteral("  \t") + link + QStringLiteral("/x/../Desktop/  ")),
              temp.file(QStringLiteral("real/Desktop")));
    const QString missing = temp.file(QStringLiteral("gone/./a/../b"));
    EXPECT_EQ(FolderSelection::canonicalURL(missing), temp.file(QStringLiteral("gone/b")));
    EXPECT_EQ(FolderSelection::canonicalURL(temp.file(QStringLiteral("gone\n"))), temp.file(QStringLiteral("gone\n")));
    // The expected path goes through realPath too, as the home folder may itself lie behind a
    // link.
    EXPECT_EQ(FolderSelection::canonicalURL(QStringLiteral("  ~/Documents/../Desktop  ")),
              FolderSelection::realPath(QDir::cleanPath(AppPaths::home() + QStringLiteral("/Desktop"))));
    EXPECT_EQ(FolderSelection::realPath(QStringLiteral("/no/such/../path")), QStringLiteral("/no/such/../path"));
    EXPECT_EQ(FolderSelection::realPath(link), temp.file(QStringLiteral("real")));
}
