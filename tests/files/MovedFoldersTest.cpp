// The folder pairs read from the file moves the index's sync reports: one
// table of moves over a fixed set of folders that stand now, against the
// folder pairs expected.
#include "files/MovedFolders.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using MovedPaths = MovedFolders::MovedPaths;

// One row of the table. Moves are pairs of old path and new path. foldersNow is all that the
// folder check knows of the disk, so a folder missing from it counts as gone.
struct Case {
    const char* name;
    MovedPaths fileMoves;
    QSet<QString> foldersNow;
    MovedPaths expected;
};

QString p(const char* text) { return QString::fromUtf8(text); }

TEST(MovedFolders, InfersTheOutermostFolderThatMovedWithItsFiles)
{
    // /h/Travel is left out on purpose: an old folder that no longer stands is what tells a
    // renamed folder from files moved out of one. In the first row the deeper file alone would
    // suggest /h/Travel/2024 to /h/Trips/2024, yet only the pair above it, /h/Travel to /h/Trips,
    // is expected.
    const QSet<QString> renamed{p("/h"), p("/h/Trips"), p("/h/Trips/2024")};
    const Case cases[] = {
        {"a renamed folder, one file deep and two",
         {{p("/h/Travel/map.pdf"), p("/h/Trips/map.pdf")}, {p("/h/Travel/2024/rome.jpg"), p("/h/Trips/2024/rome.jpg")}},
         renamed,
         {{p("/h/Travel"), p("/h/Trips")}}},
        {"a folder moved into another keeps its name",
         {{p("/h/Travel/map.pdf"), p("/h/Archive/Travel/map.pdf")}},
         {p("/h"), p("/h/Archive"), p("/h/Archive/Travel")},
         {{p("/h/Travel"), p("/h/Archive/Travel")}}},
        {"a folder renamed on its way to another",
         {{p("/h/A/Old/f.txt"), p("/h/B/New/f.txt")}},
         {p("/h"), p("/h/A"), p("/h/B"), p("/h/B/New")},
         {{p("/h/A/Old"), p("/h/B/New")}}},
        {"a file moved out of a folder that is still there",
         {{p("/h/Inbox/map.pdf"), p("/h/Trips/map.pdf")}},
         {p("/h"), p("/h/Inbox"), p("/h/Trips")},
         {}},
        {"a file renamed in its own folder",
         {{p("/h/Trips/map.pdf"), p("/h/Trips/route.pdf")}},
         renamed,
         {}},
        {"a folder that went away whose files came to rest in a removed folder",
         {{p("/h/Travel/map.pdf"), p("/h/Gone/map.pdf")}},
         {p("/h")},
         {}},
        {"two renamed folders in the order first met",
         {{p("/h/Travel/map.pdf"), p("/h/Trips/map.pdf")},
          {p("/h/Music/a.mp3"), p("/h/Songs/a.mp3")},
          {p("/h/Travel/b.pdf"), p("/h/Trips/b.pdf")}},
         renamed + QSet<QString>{p("/h/Songs")},
         {{p("/h/Travel"), p("/h/Trips")}, {p("/h/Music"), p("/h/Songs")}}},
        {"a chosen folder renamed at the top",
         {{p("/Travel/map.pdf"), p("/Trips/map.pdf")}},
         {p("/"), p("/Trips")},
         {{p("/Travel"), p("/Trips")}}},
    };
    for (const Case& c : cases) {
        // Answers from the row's own set, so the result never depends on the real disk.
        const auto isFolder = [&](const QString& path) { return c.foldersNow.contains(path); };
        // The order of the pairs counts in this comparison. In the row with two renamed folders
        // the third move is again from /h/Travel, and must neither add a second pair nor change
        // the order.
        EXPECT_EQ(MovedFolders::inferred(c.fileMoves, isFolder), c.expected) << c.name;
        // The file moves come first, unchanged; the folders after them.
        MovedPaths all = c.fileMoves;
        // Where no folder is expected this appends nothing, so withFolders must then give back the
        // file moves alone.
        all.insert(all.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(MovedFolders::withFolders(c.fileMoves, isFolder), all) << c.name;
    }
}

// A folder of many files costs a few looks at the disk, not a few per file.
TEST(MovedFolders, LooksAtEachFolderOnce)
{
    MovedPaths moves;
    // All 500 files share one old and one new folder, so they raise the same questions about the
    // same few folders.
    for (int i = 0; i < 500; ++i) {
        const QString name = QStringLiteral("/%1.jpg").arg(i);
        moves.emplace_back(p("/h/Travel/2024") + name, p("/h/Trips/2024") + name);
    }
    int looks = 0;
    const QSet<QString> now{p("/h"), p("/h/Trips"), p("/h/Trips/2024")};
    // The check counts its own calls, and a repeated question about one folder counts again.
    const MovedPaths folders = MovedFolders::inferred(moves, [&](const QString& path) {
        ++looks;
        return now.contains(path);
    });
    EXPECT_EQ(folders, (MovedPaths{{p("/h/Travel"), p("/h/Trips")}}));
    // The bound has nothing to do with the number of files: a single look per file would already
    // make 500.
    EXPECT_LE(looks, 6);
}

} // namespace
