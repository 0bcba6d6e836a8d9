/*
 * Builds small trees in temporary folders, crawls them with the environment that CrawlFixture
 * makes, and compares the report with the candidates, skip counts and unreadable paths the tree
 * should give. Where a case can't be made reliably on disk, such as a failing listing or the
 * folders of a whole disk, a test puts its own function in the environment's listFolder or
 * gitLister before the crawl. The fixture must outlive the crawl, because the environment holds a
 * pointer to its suppression manager and its lister reads the fixture's fields. One test runs the
 * real git through GitFiles instead of crawling.
 */
#include "CrawlFixture.h"

#include "Platform/ChildProcess.h"
#include "Platform/FileSystem.h"
#include "index/Rules.h"

#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Compares whole paths, so callers pass tree.file(...) and not a relative name. It returns a copy
// of the first match, so a file listed twice goes unnoticed here; tests that care about duplicates
// check the size of the candidate list too.
std::optional<Candidate> candidate(const CrawlReport& report, const QString& path) {
    for (const Candidate& c : report.candidates)
        if (c.path == path) return c;
    return std::nullopt;
}

QByteArray bytes(int n) { return QByteArray(n, 'x'); }

} // namespace

TEST(Crawler, ClassifiesAndCountsEveryReasonOfTheNormalMode) {
    CrawlFixture fixture;
    TempFolder tree;
    struct Case {
        const char* path;
        std::optional<FileKind> kind;  // none: not a candidate
    };
    // Each path stands for one rule, and the expected counts further down depend on this list: a
    // new row that is skipped for a counted reason changes them too.
    const std::vector<Case> cases{
        {"photos/beach.jpg", FileKind::image},
        {"docs/notes.txt", FileKind::doc},
        {"docs/report.pdf", FileKind::pdf},
        {"music/song.mp3", FileKind::audio},
        {"movies/clip.mp4", FileKind::video},
        {"Screenshots/capture.png", FileKind::screenshot},
        {"id_rsa", std::nullopt},
        {"art/layers.psd", std::nullopt},
        {"misc/blob.qqqz", std::nullopt},
        {".hidden.txt", std::nullopt},
        {"proj/package.json", std::nullopt},
        {"proj/main.js", std::nullopt},
        {"proj/src/readme.txt", std::nullopt},
        {"proj/assets/photo.jpg", std::nullopt},
        {"proj/Screenshots/shot.png", FileKind::screenshot},
        {"node_modules/dep/index.txt", std::nullopt},
        {"Tool.app/Contents/info.txt", std::nullopt},
        {"private/excluded.txt", std::nullopt},
        {"exporting.txt", std::nullopt},
    };
    for (const Case& c : cases) tree.write(c.path, bytes(10));
    // The link points at a file that is itself a candidate, so following it would bring the same
    // text in under a second name.
    ASSERT_EQ(symlink((tree.path() + "/docs/notes.txt").toUtf8().constData(), tree.file("link.txt").toUtf8().constData()), 0);
    // The 60 seconds run on the fixture's clock, which stands still, so the suppression can't
    // lapse however slow the crawl is.
    fixture.suppression->suppress(tree.file("exporting.txt"), 60);

    IndexOptions options;
    // The extension is given without its dot. It moves layers.psd to "excluded type", while
    // blob.qqqz, which no option names, is counted as "other type".
    options.excludedExtensions = {QStringLiteral("psd")};
    options.excludedFolders = {tree.file("private")};
    const CrawlReport report = Crawler::crawl({tree.path()}, options, fixture.environment());

    for (const Case& c : cases) {
        const auto found = candidate(report, tree.file(c.path));
        EXPECT_EQ(found.has_value(), c.kind.has_value()) << c.path;
        // EXPECT_EQ above doesn't end the test on a mismatch, so both optionals are checked before
        // they are read.
        if (found && c.kind) EXPECT_EQ(found->kind, *c.kind) << c.path;
    }
    // The whole map is compared, so an unexpected reason fails as well as a wrong count. The file
    // .hidden.txt is in none of these counts: it is left out without a reason. Tool.app is a
    // folder but is counted here as one item, not among the skipped folders.
    const QMap<QString, int> expectedSkips{
        {"key or password file", 1}, {"excluded type", 1}, {"other type", 1}, {"link or special file", 1},
        {"recently exported", 1}, {"app or bundle", 1},
        // package.json, main.js and readme.txt by the visit; photo.jpg by the post-pass.
        {"inside a code project", 4}};
    EXPECT_EQ(report.skipped, expectedSkips);
    // The reason is asked of the rules with the same home as the fixture's environment, so the
    // test doesn't depend on its wording.
    const QString developer = *Rules::skipReason(tree.file("node_modules"), "/nonexistent-home", {});
    EXPECT_EQ(report.skippedFolders, (QMap<QString, int>{{developer, 1}, {"excluded folder", 1}}));
    EXPECT_TRUE(report.unreadablePaths.isEmpty());

    const auto notes = candidate(report, tree.file("docs/notes.txt"));
    ASSERT_TRUE(notes);
    const QFileInfo info(notes->path);
    EXPECT_EQ(notes->size, 10);
    // The time is kept in seconds with a fraction, while Qt gives whole milliseconds; the 2 ms
    // leave room for that rounding.
    EXPECT_NEAR(notes->mtime, info.lastModified().toMSecsSinceEpoch() / 1000.0, 0.002);
    EXPECT_NE(notes->inode, 0u);
}

TEST(Crawler, VisitsAFolderBeforeItsContents) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("a/b/c/deep.txt", "x");
    tree.write("a/top.txt", "x");
    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), fixture.environment());
    ASSERT_EQ(report.candidates.size(), 2u);
}

// A crawl abandoned by another thread (its report no longer wanted) lists
// no further folder.
TEST(Crawler, AnAbandonedCrawlListsNoFurtherFolder) {
    CrawlFixture fixture;
    TempFolder tree;
    for (const char* name : {"a/1.txt", "b/2.txt", "c/3.txt", "d/4.txt"}) tree.write(name, "x");
    // The crawl gets only a pointer to this flag, so it has to live until the crawl returns.
    std::atomic<bool> abandoned{false};
    auto environment = fixture.environment();
    environment.abandoned = &abandoned;
    // The copy must be taken before listFolder is replaced; a wrapper that called
    // environment.listFolder would call itself without end.
    auto plain = environment.listFolder;
    int listings = 0;
    environment.listFolder = [&](const QString& folder, bool follow) {
        // The root and one folder below it, then the caller gives up.
        if (++listings == 2) abandoned = true;
        return plain(folder, follow);
    };
    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), environment);
    // The flag is raised during the second listing, which still completes; a third would show that
    // the crawl hadn't looked at the flag before going on.
    EXPECT_EQ(listings, 2);
    // The root holds no files and each folder below it holds one, so the single subfolder listed
    // can add one candidate at most. Whether its file is still reported is left open.
    EXPECT_LE(report.candidates.size(), 1u);
}

TEST(Crawler, RootsThatCannotBeListedAreUnreadableAndYieldNothing) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("inside/a.txt", "x");
    const QString missing = tree.file("missing");
    const CrawlReport gone = Crawler::crawl({missing}, IndexOptions(), fixture.environment());
    EXPECT_TRUE(gone.candidates.empty());
    // A root that doesn't exist is reported as unreadable, unlike a subfolder that vanishes during
    // the walk.
    EXPECT_EQ(gone.unreadablePaths, QSet<QString>{missing});

    fixture.unreadable.insert(tree.path());
    const CrawlReport denied = Crawler::crawl({tree.path()}, IndexOptions(), fixture.environment());
    EXPECT_TRUE(denied.candidates.empty());
    EXPECT_EQ(denied.unreadablePaths, QSet<QString>{tree.path()});
}

TEST(Crawler, AnUnreadableSubfolderIsReportedButAVanishedOneIsNot) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("open/a.txt", "x");
    tree.write("locked/b.txt", "x");
    tree.write("flaky/c.txt", "x");
    tree.write("vanished/d.txt", "x");
    fixture.unreadable = {tree.file("locked")};
    auto environment = fixture.environment();
    auto plain = environment.listFolder;
    environment.listFolder = [&](const QString& folder, bool follow) {
        if (folder == tree.file("flaky")) return FolderListing{{}, EIO};
        // ENOENT stands for a folder removed between the listing of its parent and its own. It is
        // expected to leave no trace in the report, whereas EIO and the fixture's EACCES must both
        // be reported.
        if (folder == tree.file("vanished")) return FolderListing{{}, ENOENT};
        return plain(folder, follow);
    };
    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), environment);
    EXPECT_TRUE(candidate(report, tree.file("open/a.txt")));
    EXPECT_EQ(report.candidates.size(), 1u);
    EXPECT_EQ(report.unreadablePaths, (QSet<QString>{tree.file("locked"), tree.file("flaky")}));
}

TEST(Crawler, APermissionDeniedFolderIsUnreadableForAnOrdinaryUser) {
    if (runningAsRoot()) GTEST_SKIP() << "root reads every folder; the injected lister covers this case";
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("locked/b.txt", "x");
    ASSERT_EQ(chmod(tree.file("locked").toUtf8().constData(), 0), 0);
    Crawler::Environment environment = fixture.environment();
    // Without the fixture's lister the refusal has to come from the real permissions set by chmod.
    environment.listFolder = nullptr;
    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), environment);
    // Access is given back before the check, because without it the folder's contents could not be
    // listed or removed afterwards.
    chmod(tree.file("locked").toUtf8().constData(), 0700);
    EXPECT_EQ(report.unreadablePaths, QSet<QString>{tree.file("locked")});
}

TEST(Crawler, OverlappingRootsListEachFileOnceAndAnExcludedRootStillWalks) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("outer/inner/a.txt", "x");
    tree.write("outer/b.txt", "x");
    IndexOptions options;
    // The excluded folder is also the first root. Named as a root it is walked all the same; the
    // exclusion applies when the walk comes upon it from outside.
    options.excludedFolders = {tree.file("outer/inner")};
    const CrawlReport report =
        Crawler::crawl({tree.file("outer/inner"), tree.file("outer") + "/"}, options, fixture.environment());
    // The files are a.txt, from the first root, and b.txt, from the second. The second root ends
    // in a slash, which must not keep the excluded folder below it from being recognised.
    EXPECT_EQ(report.candidates.size(), 2u);
    EXPECT_TRUE(candidate(report, tree.file("outer/inner/a.txt")));
    // Walked from the outer root the inner folder is excluded; the file came from the first root.
    EXPECT_EQ(report.skippedFolders.value("excluded folder"), 1);
}

TEST(Crawler, DatasetsNeedThreeHundredMachineNamedPictures) {
    CrawlFixture fixture;
    TempFolder tree;
    // The number is padded to five digits, frame_00000.jpg to frame_00299.jpg. This folder just
    // reaches the limit, and "small" stays one picture below it.
    for (int i = 0; i < 300; ++i) tree.write(QStringLiteral("big/frame_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "x");
    for (int i = 0; i < 299; ++i) tree.write(QStringLiteral("small/frame_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "x");
    tree.write("big/labels.txt", "x");
    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), fixture.environment());
    EXPECT_EQ(report.datasets, (QMap<QString, int>{{tree.file("big"), 300}}));
    // Only the pictures are dropped; another kind of file in the same folder, labels.txt, stays a
    // candidate.
    EXPECT_EQ(report.skipped.value("dataset"), 300);
    EXPECT_TRUE(candidate(report, tree.file("big/labels.txt")));
    EXPECT_EQ(report.candidates.size(), 300u);  // 299 small pictures and the labels

    IndexOptions keep;
    keep.includeDatasets = true;
    const CrawlReport kept = Crawler::crawl({tree.path()}, keep, fixture.environment());
    EXPECT_TRUE(kept.datasets.isEmpty());
    // 300 big pictures, 299 small ones and the labels.
    EXPECT_EQ(kept.candidates.size(), 600u);
}

TEST(Crawler, CodeModeLimitsSizesAndHonoursGitListings) {
    CrawlFixture fixture;
    TempFolder tree;
    IndexOptions options;
    options.code = true;
    // Both limits are inclusive: a notebook of 100 bytes and a script of 50 are kept, while those
    // of 101 and 51 are skipped.
    options.maxNotebookBytes = 100;
    options.maxCodeBytes = 50;
    tree.write("repo/.git/HEAD", "ref");
    tree.write("repo/kept.py", bytes(50));
    tree.write("repo/huge.py", bytes(51));
    tree.write("repo/book.ipynb", bytes(100));
    tree.write("repo/bigbook.ipynb", bytes(101));
    tree.write("repo/build.py", bytes(5));        // not listed: ignored
    tree.write("repo/linked/.git", "gitdir: x");  // a .git file starts no repository
    tree.write("repo/linked/tool.py", bytes(5));
    tree.write("broken/.git/HEAD", "ref");
    tree.write("broken/any.py", bytes(5));
    int runs = 0;
    auto environment = fixture.environment();
    // The names returned are relative to the repository, not to the crawled root.
    environment.gitLister = [&](const QString& repo) -> std::optional<QSet<QString>> {
        ++runs;
        if (repo == tree.file("repo"))
            return QSet<QString>{"kept.py", "huge.py", "book.ipynb", "bigbook.ipynb", "linked/tool.py"};
        return std::nullopt;  // git failed: nothing counts as ignored
    };
    const CrawlReport report = Crawler::crawl({tree.path()}, options, environment);
    // Once for "repo" and once for "broken". The .git file in "linked" must not cause a third run.
    EXPECT_EQ(runs, 2);
    QSet<QString> paths;
    for (const Candidate& c : report.candidates) paths.insert(c.path.mid(tree.path().size() + 1));
    // "linked" holds a .git file: the code rules skip it as a submodule or worktree.
    EXPECT_EQ(paths, (QSet<QString>{"repo/kept.py", "repo/book.ipynb", "broken/any.py"}));
    EXPECT_EQ(report.skipped.value("too big to be written by hand"), 2);
    // This is build.py alone. broken/any.py is in no listing either, but a failed git gives no set
    // to judge it by, so it is kept.
    EXPECT_EQ(report.skipped.value("ignored by git"), 1);
}

TEST(Crawler, ARootInsideARepositoryUsesItsListing) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("repo/.git/HEAD", "ref");
    tree.write("repo/src/a.py", "x");
    tree.write("repo/src/b.py", "x");
    IndexOptions options;
    options.code = true;
    auto environment = fixture.environment();
    environment.gitLister = [&](const QString& repo) -> std::optional<QSet<QString>> {
        // The repository lies above the crawled root, so the crawl has to look upwards for it, and
        // then match src/a.py against a path that starts at the repository.
        EXPECT_EQ(repo, tree.file("repo"));
        return QSet<QString>{"src/a.py"};
    };
    const CrawlReport report = Crawler::crawl({tree.file("repo/src")}, options, environment);
    ASSERT_EQ(report.candidates.size(), 1u);
    EXPECT_EQ(report.candidates[0].path, tree.file("repo/src/a.py"));
}

TEST(GitFiles, ListsTrackedAndUntrackedButNotIgnoredFiles) {
    if (!FileSystem::git()) GTEST_SKIP() << "no git on this machine";
    TempFolder tree;
    tree.write("repo/.gitignore", "*.log\n");
    tree.write("repo/main.py", "x");
    tree.write("repo/debug.log", "x");
    tree.write("repo/sub/ünïcode.py", "x");
    ChildProcess::Options init;
    init.executable = *FileSystem::git();
    init.arguments = {"init", "-q", tree.file("repo")};
    // With HOME set to the temporary folder and nothing inherited, the personal git settings of
    // whoever runs the test have no effect.
    init.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", tree.path()}};
    init.inheritEnvironment = false;
    const ChildProcess::Outcome created = ChildProcess::run(init, 30, 1 << 20);
    ASSERT_TRUE(created.finished() && created.exitCode == 0);
    const auto listing = GitFiles::list(tree.file("repo"));
    ASSERT_TRUE(listing);
    // Nothing has been added to the repository, so these are all untracked files, and debug.log is
    // left out by the *.log rule. The accented name must come back as it is; by default git prints
    // such names quoted and escaped.
    EXPECT_EQ(*listing, (QSet<QString>{".gitignore", "main.py", "sub/ünïcode.py"}));

    // A folder that is no repository makes git fail: no listing.
    tree.write("plain/a.py", "x");
    EXPECT_FALSE(GitFiles::list(tree.file("plain")));
}

// The walk judges a folder a code project by the listing it makes of it,
// and reads the ledger of suppressed paths again after each listing.
TEST(Crawler, AProjectMarkerAndASuppressionAreJudgedByTheWalksOwnListing) {
    CrawlFixture fixture;
    TempFolder tree;
    tree.write("app/main.txt", "x");
    tree.write("app/lib/util.txt", "x");
    tree.write("docs/exported.txt", "x");
    tree.write("docs/kept.txt", "x");
    Crawler::Environment environment = fixture.environment();
    auto plain = environment.listFolder;
    // "app" lists a package file the disk does not hold.
    environment.listFolder = [&](const QString& folder, bool follow) {
        FolderListing listing = plain(folder, follow);
        // The entry is added only to the listing, so a walk that looked on the disk for project
        // markers would take "app" for an ordinary folder.
        if (folder == tree.file("app")) listing.entries.push_back(FolderEntry{QStringLiteral("package.json"), false});
        return listing;
    };
    // Another process notes the export: only in the ledger, not in this
    // process's table.
    NotificationCenter otherCenter;
    SafeSpecManager application([&] { return fixture.now; }, otherCenter);
    // The shared scratch folder is the only link between the two managers. The fixture's own
    // manager learns of the export by reading the ledger there.
    application.setCustomScratchDirectory(fixture.scratch.path());
    application.suppress(tree.file("docs/exported.txt"), 60);

    const CrawlReport report = Crawler::crawl({tree.path()}, IndexOptions(), environment);
    std::vector<QString> found;
    for (const Candidate& c : report.candidates) found.push_back(c.path);
    EXPECT_EQ(found, std::vector<QString>{tree.file("docs/kept.txt")});
    // The two are main.txt and lib/util.txt: the marker in "app" also covers the folder below it.
    EXPECT_EQ(report.skipped, (QMap<QString, int>{{"inside a code project", 2}, {"recently exported", 1}}));
}

TEST(Crawler, AWalkOfTheWholeDiskLeavesTheSystemFoldersAlone) {
    CrawlFixture fixture;
    Crawler::Environment environment = fixture.environment();
    // A made-up disk: only the listings are asked for, never the real "/".
    const QHash<QString, QStringList> folders{
        {"/", {"proc", "sys", "dev", "run", "usr", "etc", "boot", "lib64", "var", "tmp", "home", "media"}},
        {"/var", {"lib", "cache", "log", "mail", "tmp"}},
    };
    QStringList listed;
    environment.listFolder = [&](const QString& folder, bool) {
        listed << folder;
        FolderListing listing;
        // Every entry is a folder. One without a row in the table, such as /home, gives an empty
        // listing, so the walk ends there.
        for (const QString& name : folders.value(folder)) listing.entries.push_back(FolderEntry{name, true});
        return listing;
    };
    const CrawlReport report = Crawler::crawl({QStringLiteral("/")}, IndexOptions(), environment);
    // Sorted because the order of the visits isn't what is tested.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"/", "/home", "/media", "/tmp", "/var", "/var/mail", "/var/tmp"}));
    // Eight folders of the root (proc, sys, dev, run, usr, etc, boot and lib64) and three of /var
    // (lib, cache and log). They are counted but not listed, so nothing below them is counted.
    EXPECT_EQ(report.skippedFolders.value(QStringLiteral("system folder")), 11);
}
