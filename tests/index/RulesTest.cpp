/*
 * Pins the rules that decide which folders are walked, which files are indexed and as what kind.
 * Many rules look at the path's text alone, so their tables use paths that need not exist. Where
 * contents, links, attributes or folder entries matter, the tests build real ones in a temporary
 * folder. The last tests run the command-line program as a child process and expect the verdicts
 * of the same rules in its output. Suppressed paths live in a shared manager, which the RulesWalk
 * fixture redirects for each of its tests.
 */
#include "Platform/AppPaths.h"
#include "Platform/FileAttributes.h"
#include "index/Rules.h"
#include "index/SafeSpecManager.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The rules take the home folder as an argument, so the cases for ~/Library and ~/Applications
// come out the same whichever account runs the tests.
const QString home = QStringLiteral("/Users/a");

// Builds 600 zero bytes with the transport stream's sync byte, 0x47, at the offset and then once
// per packet. Packets of 188 from 0 put it at 0, 188, 376 and 564; packets of 192 from 4 put it at
// 4, 196, 388 and 580, as the longer form has four bytes ahead of each sync byte.
QByteArray transportStream(int packetSize, int offset) {
    QByteArray bytes(600, '\0');
    for (int at = offset; at < bytes.size(); at += packetSize) bytes[at] = 0x47;
    return bytes;
}

// includeCode decides whether source files enter the main index as documents or are skipped with a
// reason. The other options keep their defaults.
IndexOptions withCode(bool includeCode) {
    IndexOptions options;
    options.includeCode = includeCode;
    return options;
}

} // namespace

TEST(RulesSkipReason, FirstMatchWins) {
    struct Case { const char* folder; std::optional<QString> reason; };
    const QStringList excluded{QStringLiteral("/Users/a/Docs/old")};
    // System folders match as whole paths in exact case: /Library is skipped, but /library,
    // /Library/Fonts and /srv/www/proc get no reason. An excluded folder covers itself and what
    // lies below it, so old/2019 is out, while older merely begins with the same letters and stays
    // in.
    const Case cases[] = {
        {"/Users/a/Docs/node_modules", QStringLiteral("developer folder")},
        {"/Users/a/Docs/build", QStringLiteral("developer folder")},
        {"/Users/a/Docs/Photos.noindex", QStringLiteral(".noindex folder")},
        {"/Users/a/Library", QStringLiteral("~/Library")},
        {"/Library", QStringLiteral("system folder")},
        {"/Library/Fonts", std::nullopt},
        {"/usr", QStringLiteral("system folder")},
        {"/proc", QStringLiteral("system folder")},
        {"/sys", QStringLiteral("system folder")},
        {"/dev", QStringLiteral("system folder")},
        {"/run", QStringLiteral("system folder")},
        {"/boot", QStringLiteral("system folder")},
        {"/etc", QStringLiteral("system folder")},
        {"/snap", QStringLiteral("system folder")},
        {"/lost+found", QStringLiteral("system folder")},
        {"/lib", QStringLiteral("system folder")},
        {"/lib64", QStringLiteral("system folder")},
        {"/var/lib", QStringLiteral("system folder")},
        {"/var/cache", QStringLiteral("system folder")},
        {"/var/log", QStringLiteral("system folder")},
        {"/var", std::nullopt},
        {"/var/tmp", std::nullopt},
        {"/tmp", std::nullopt},
        {"/home", std::nullopt},
        {"/media", std::nullopt},
        {"/mnt", std::nullopt},
        {"/srv/www/proc", std::nullopt},
        {"/library", std::nullopt},
        {"/Applications", QStringLiteral("Applications folder")},
        {"/Users/a/Applications", QStringLiteral("Applications folder")},
        {"/Users/a/Docs/old", QStringLiteral("excluded folder")},
        {"/Users/a/Docs/old/2019", QStringLiteral("excluded folder")},
        {"/Users/a/Docs/older", std::nullopt},
        {"/Users/a/Docs", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::skipReason(QString::fromUtf8(c.folder), home, excluded), c.reason) << c.folder;
}

TEST(RulesSkipReason, PrivateCollectionIsNeverWalked) {
    const QString collection = AppPaths::privateCollection();
    EXPECT_EQ(Rules::skipReason(collection, home, {}), QStringLiteral("private collection"));
    // One more character on the end makes it another folder, so the comparison must be of the
    // whole name and not of a prefix.
    EXPECT_EQ(Rules::skipReason(collection + QStringLiteral("2"), home, {}), std::nullopt);
    const QString support = AppPaths::applicationSupport();
    // The last argument lets suppressed paths through, but it doesn't open the private collection:
    // the picture in it is still refused.
    EXPECT_FALSE(Rules::isWalked(collection + QStringLiteral("/1B4E28BA-2FA1-11D2-883F-0016D3CCA427.jpg"), support,
                                 home, {}, true));
}

TEST(RulesCodeSkipReason, VendoredFoldersAndGitFiles) {
    TempFolder temp;
    // A .git that is a file points to a repository elsewhere and marks a submodule or worktree,
    // which is skipped. A .git that is a folder, as in repo, marks a repository of its own, which
    // is kept. A folder that doesn't exist gives no reason.
    temp.write(QStringLiteral("sub/.git"), "gitdir: ../.git/modules/sub\n");
    QDir().mkpath(temp.file(QStringLiteral("repo/.git")));
    QDir().mkpath(temp.file(QStringLiteral("vendor")));
    EXPECT_EQ(Rules::codeSkipReason(temp.file(QStringLiteral("sub"))), QStringLiteral("submodule or worktree"));
    EXPECT_EQ(Rules::codeSkipReason(temp.file(QStringLiteral("repo"))), std::nullopt);
    EXPECT_EQ(Rules::codeSkipReason(temp.file(QStringLiteral("vendor"))), QStringLiteral("vendored or built code"));
    EXPECT_EQ(Rules::codeSkipReason(temp.file(QStringLiteral("missing"))), std::nullopt);
}

// isWalked consults the shared SafeSpecManager, whose state outlasts a single test. The fixture
// gives each test a fresh scratch folder, so suppressions recorded elsewhere can't change a
// verdict and those made here don't reach other tests.
class RulesWalk : public ::testing::Test {
protected:
    void SetUp() override { SafeSpecManager::shared().setCustomScratchDirectory(scratch.path()); }
    // Runs before the scratch member is destroyed, so the shared manager has let go of the folder
    // by the time it is removed.
    void TearDown() override { SafeSpecManager::shared().setCustomScratchDirectory(std::nullopt); }
    TempFolder scratch;
};

TEST_F(RulesWalk, JudgesEveryComponentBelowTheRoot) {
    struct Case { const char* path; const char* root; bool walked; };
    // The path must lie inside the root by whole components, so Docs2 is not inside Docs. Each
    // part below the root is then judged, folders as well as the file name: build, .hidden,
    // App.app and old each refuse what they contain. A root may end in a slash or be / itself.
    const Case cases[] = {
        {"/Users/a/build/x.txt", "/Users/a/build", true},  // the root's own name is never judged
        {"/Users/a/build", "/Users/a/build", true},
        {"/Users/a/Docs.noindex/x.txt", "/Users/a/Docs.noindex", true},
        {"/Users/a/Docs/build/x.txt", "/Users/a/Docs", false},
        {"/Users/a/Docs2/x.txt", "/Users/a/Docs", false},
        {"/Users/a/Docs/x.txt", "/Users/a/Docs", true},
        {"/Users/a/Docs/db.sqlite-wal", "/Users/a/Docs", false},
        {"/Users/a/Docs/cache.sqlite.bak", "/Users/a/Docs", false},
        {"/Users/a/Docs/.hidden/x.txt", "/Users/a/Docs", false},
        {"/Users/a/Docs/App.app/Contents/x", "/Users/a/Docs", false},
        {"/Users/a/Docs/old/2019/x.txt", "/Users/a/Docs", false},
        {"/Users/a/Docs/older/x.txt", "/Users/a/Docs", true},
        {"/Users/a/Docs/swap.swp", "/Users/a/Docs", false},
        {"/Users/a/Docs/x.txt", "/Users/a/Docs/", true},
        {"/Users/a/x.txt", "/", true},
    };
    const QStringList excluded{QStringLiteral("/Users/a/Docs/old")};
    for (const Case& c : cases)
        EXPECT_EQ(Rules::isWalked(QString::fromUtf8(c.path), QString::fromUtf8(c.root), home, excluded), c.walked)
            << c.path << " in " << c.root;
}

TEST_F(RulesWalk, SuppressedPathsAreNotWalkedUnlessTheFlagIsSet) {
    const QString path = QStringLiteral("/Users/a/Docs/export.mov");
    // Nothing else is wrong with this path: the two calls below differ only in the last argument,
    // so the refusal comes from the suppression alone.
    SafeSpecManager::shared().suppress(path, 30);
    EXPECT_FALSE(Rules::isWalked(path, QStringLiteral("/Users/a/Docs"), home, {}));
    EXPECT_TRUE(Rules::isWalked(path, QStringLiteral("/Users/a/Docs"), home, {}, true));
}

TEST(RulesClassify, MainIndexVerdicts) {
    TempFolder temp;
    // The ending .ts belongs to both TypeScript and video, so these files need real contents. The
    // sync bytes make clip.ts a video, while the text in main.ts leaves it a code file.
    const QString stream = temp.write(QStringLiteral("clip.ts"), transportStream(188, 0));
    const QString stream192 = temp.write(QStringLiteral("tape.m2ts"), transportStream(192, 4));
    const QString typescript = temp.write(QStringLiteral("app/main.ts"), "export const x = 1;\n");
    const QString shot = temp.write(QStringLiteral("Screenshot 2024-05-01 at 10.00.00.png"), "png");
    const QString photo = temp.write(QStringLiteral("holiday.jpg"), "jpg");
    const QString notShot = temp.write(QStringLiteral("Kaplan.jpg"), "jpg");
    IndexOptions excluding;
    // The list holds the extension in lower case and without a dot, and art.PSD must still match
    // it.
    excluding.excludedExtensions = {QStringLiteral("psd")};

    // A skip carries a reason, while an ignore carries none and stands for a file the index has no
    // use for, such as a zip archive.
    struct Case { QString path; IndexOptions options; Classification expected; };
    // Names of keys and passwords are refused whatever the options say. A .ts file that can't be
    // read, like /x/missing.ts, can't show that it is a video and is judged as code. Source files
    // follow includeCode, but notes.md is a document without it.
    const Case cases[] = {
        {QStringLiteral("/x/id_rsa.pub"), {}, Classification::skip(QStringLiteral("key or password file"))},
        {QStringLiteral("/x/Notes.key"), {}, Classification::skip(QStringLiteral("key or password file"))},
        {QStringLiteral("/x/art.PSD"), excluding, Classification::skip(QStringLiteral("excluded type"))},
        {stream, {}, Classification::index(FileKind::video)},
        {stream192, {}, Classification::index(FileKind::video)},
        {typescript, withCode(true), Classification::index(FileKind::doc)},
        {typescript, withCode(false), Classification::skip(QStringLiteral("code or data file"))},
        {QStringLiteral("/x/missing.ts"), withCode(false), Classification::skip(QStringLiteral("code or data file"))},
        {QStringLiteral("/x/notes.md"), {}, Classification::index(FileKind::doc)},
        {QStringLiteral("/x/main.py"), withCode(false), Classification::skip(QStringLiteral("code or data file"))},
        {QStringLiteral("/x/run.sh"), withCode(true), Classification::index(FileKind::doc)},
        {QStringLiteral("/x/paper.pdf"), {}, Classification::index(FileKind::pdf)},
        {photo, {}, Classification::index(FileKind::image)},
        {shot, {}, Classification::index(FileKind::screenshot)},
        {notShot, {}, Classification::index(FileKind::image)},
        {QStringLiteral("/x/song.mp3"), {}, Classification::index(FileKind::audio)},
        {QStringLiteral("/x/film.mkv"), {}, Classification::index(FileKind::video)},
        {QStringLiteral("/x/archive.zip"), {}, Classification::ignore()},
        {QStringLiteral("/x/noextension"), {}, Classification::ignore()},
        // Compressed pictures are not pictures: no reader opens them.
        {QStringLiteral("/x/figure.eps.gz"), {}, Classification::ignore()},
        {QStringLiteral("/x/figure.eps.bz2"), {}, Classification::ignore()},
        {QStringLiteral("/x/drawing.svgz"), {}, Classification::ignore()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::classify(c.path, Rules::contentType(c.path), c.options).description(),
                  c.expected.description())
            << c.path.toStdString();
        // The crawl's form, which looks the type up only when the name rules leave it open.
        EXPECT_EQ(Rules::classify(c.path, c.options).description(), c.expected.description()) << c.path.toStdString();
    }
    // Without a type only the name rules apply.
    EXPECT_EQ(Rules::classify(QStringLiteral("/x/paper.pdf"), std::nullopt, {}), Classification::ignore());
    // The name alone settles .txt, so it is indexed even with no type given, whereas a PDF is
    // recognised by its type and drops out above.
    EXPECT_EQ(Rules::classify(QStringLiteral("/x/notes.txt"), std::nullopt, {}), Classification::index(FileKind::doc));
}

TEST(RulesClassify, CodeIndexVerdicts) {
    TempFolder temp;
    const QString stream = temp.write(QStringLiteral("clip.ts"), transportStream(188, 0));
    const QString typescript = temp.write(QStringLiteral("main.ts"), "export const x = 1;\n");
    IndexOptions excluding;
    // package.json stands twice in the table. With json in this list the reason is "excluded
    // type", without it "data file", so the list must be tested before the rule for data files.
    excluding.excludedExtensions = {QStringLiteral("json")};
    struct Case { QString path; IndexOptions options; Classification expected; };
    // The narrower name rules come before the extension: bundle.min.js is minified although .js is
    // code, and LICENSE.md is a license although README.md is indexed. The main index takes
    // clip.ts as a video, but here it is ignored, as pictures are.
    const Case cases[] = {
        {QStringLiteral("/r/package.json"), excluding, Classification::skip(QStringLiteral("excluded type"))},
        {QStringLiteral("/r/.env.local"), {}, Classification::skip(QStringLiteral("key or password file"))},
        {QStringLiteral("/r/bundle.min.js"), {}, Classification::skip(QStringLiteral("minified"))},
        {QStringLiteral("/r/LICENSE.md"), {}, Classification::skip(QStringLiteral("license"))},
        {QStringLiteral("/r/Copying"), {}, Classification::skip(QStringLiteral("license"))},
        {stream, {}, Classification::ignore()},
        {typescript, {}, Classification::index(FileKind::code)},
        {QStringLiteral("/r/package.json"), {}, Classification::skip(QStringLiteral("data file"))},
        {QStringLiteral("/r/Makefile"), {}, Classification::index(FileKind::code)},
        {QStringLiteral("/r/Dockerfile.dev"), {}, Classification::index(FileKind::code)},
        {QStringLiteral("/r/notes.ipynb"), {}, Classification::index(FileKind::code)},
        {QStringLiteral("/r/README.md"), {}, Classification::index(FileKind::code)},
        {QStringLiteral("/r/photo.png"), {}, Classification::ignore()},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::classifyCode(c.path, c.options).description(),
                                          c.expected.description()) << c.path.toStdString();
}

TEST(RulesSecret, NamesAndExtensions) {
    // Both the extension and the whole name can give a secret away, and case doesn't matter for
    // report.KEY or Secrets.txt. A public key such as id_rsa.pub is refused too.
    for (const char* name : {"report.KEY", "id_rsa.pub", "id_ed25519", ".env", ".npmrc", "server.pem",
                             "Secrets.txt", "credentials.json", "vault.kdbx", "Notes.key"})
        EXPECT_TRUE(Rules::isSecret(QString::fromUtf8(name))) << name;
    // Part of a word is not enough: monkey contains key and environment begins like .env. The name
    // pem has no dot, so it has no extension to match.
    for (const char* name : {"monkey.txt", "keynote.txt", "environment.md", "photo.jpg", "pem"})
        EXPECT_FALSE(Rules::isSecret(QString::fromUtf8(name))) << name;
}

TEST(RulesScreenshot, PrefixesNeedASeparatorAndFoldersCount) {
    TempFolder temp;
    struct Case { const char* relative; bool screenshot; };
    // A known prefix counts when a separator or the end of the name follows: "Kap 2024-05-01.gif"
    // and "Screenshot.png" pass, Kaplan.jpg doesn't. Prefixes are matched in exact case, so
    // screenshot.png fails by itself but passes inside a Screenshots folder, and folder names such
    // as "screen shots" match in lower case. The French prefix is taken with either form of
    // apostrophe.
    const Case cases[] = {
        {"Screenshot 2024-05-01 at 10.00.00.png", true},
        {"Screen Shot 2020-01-01 at 9.41.12 AM.png", true},
        {"Screenshot_20240501-101500.png", true},
        {"CleanShot 2024-05-01 at 10.00.00@2x.png", true},
        {"SCR-20240501-abc.png", true},
        {"Kap 2024-05-01.gif", true},
        {"Bildschirmfoto 2024-05-01 um 10.00.00.png", true},
        {"Capture d\u2019\u00e9cran 2024-05-01 \u00e0 10.00.00.png", true},
        {"Capture d'\u00e9cran 2024-05-01.png", true},
        {"Zrzut ekranu 2024-05-01.png", true},
        {"Screenshot.png", true},
        {"Kaplan.jpg", false},
        {"Kapstadt.jpg", false},
        {"Skitching.png", false},
        {"Gyazoo.png", false},
        {"screenshot.png", false},
        {"Screenshots/screenshot.png", true},
        {"screen shots/a.png", true},
        {"Pictures/a.png", false},
    };
    for (const Case& c : cases) {
        const QString path = temp.write(QString::fromUtf8(c.relative), "x");
        EXPECT_EQ(Rules::isScreenshot(path), c.screenshot) << c.relative;
    }
    // An existing folder is no screenshot even if its name has the prefix. A path that doesn't
    // exist is still judged by its name, as the last check shows.
    QDir().mkpath(temp.file(QStringLiteral("Screenshot folder")));
    EXPECT_FALSE(Rules::isScreenshot(temp.file(QStringLiteral("Screenshot folder"))));
    EXPECT_TRUE(Rules::isScreenshot(QStringLiteral("/nowhere/Screenshot 2024.png")));
}

TEST(RulesScreenshot, CaptureAttributeMarksAnyName) {
    TempFolder temp;
    const QString path = temp.write(QStringLiteral("plain.png"), "x");
    const QByteArray encoded = QFile::encodeName(path);
    // The attribute is tried on a name that no prefix rule would accept. Some file systems refuse
    // user attributes, and the test is then skipped rather than failed.
    if (setxattr(encoded.constData(), FileAttributes::screenCaptureAttribute, "1", 1, 0) != 0)
        GTEST_SKIP() << "the file system takes no user attributes";
    EXPECT_TRUE(Rules::isScreenshot(path));
    // With flags of 0 the call replaces the value, here with one of length zero. The attribute
    // still exists but is empty, and that must not count as a mark.
    setxattr(encoded.constData(), FileAttributes::screenCaptureAttribute, "", 0, 0);
    EXPECT_FALSE(Rules::isScreenshot(path));
}

TEST(RulesTransportStream, SyncBytesSizesAndLinks) {
    TempFolder temp;
    const QString ok188 = temp.write(QStringLiteral("a.ts"), transportStream(188, 0));
    const QString ok192 = temp.write(QStringLiteral("b.ts"), transportStream(192, 4));
    // The first 399 bytes still hold the sync bytes at 0, 188 and 376, so it is the length alone
    // that rules this file out.
    const QString shortFile = temp.write(QStringLiteral("c.ts"), transportStream(188, 0).left(399));
    QByteArray broken = transportStream(188, 0);
    // Clears the third sync byte, at 2 × 188 = 376. The ones at 0 and 188 remain, so two matches
    // in a row must not be enough.
    broken[376] = 0;
    const QString brokenFile = temp.write(QStringLiteral("d.ts"), broken);
    const QString link = temp.file(QStringLiteral("e.ts"));
    // The link leads to a file that passes, yet the link itself is refused: the check doesn't
    // follow links.
    ASSERT_EQ(symlink(QFile::encodeName(ok188).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(Rules::isMPEGTransportStream(ok188));
    EXPECT_TRUE(Rules::isMPEGTransportStream(ok192));
    EXPECT_FALSE(Rules::isMPEGTransportStream(shortFile));
    EXPECT_FALSE(Rules::isMPEGTransportStream(brokenFile));
    EXPECT_FALSE(Rules::isMPEGTransportStream(link));
    EXPECT_FALSE(Rules::isMPEGTransportStream(temp.file(QStringLiteral("missing.ts"))));
}

TEST(RulesProjectRoot, MarkersAndBundles) {
    TempFolder temp;
    // The presence of the entry is what counts, so an empty pyproject.toml will do. Markers can be
    // files or folders, and a bundle such as App.xcodeproj is known by its extension in exact
    // case, which is why App.XCODEPROJ marks nothing.
    temp.write(QStringLiteral("py/pyproject.toml"), "");
    QDir().mkpath(temp.file(QStringLiteral("git/.git")));
    QDir().mkpath(temp.file(QStringLiteral("xcode/App.xcodeproj")));
    QDir().mkpath(temp.file(QStringLiteral("upper/App.XCODEPROJ")));
    temp.write(QStringLiteral("plain/notes.txt"), "");
    EXPECT_TRUE(Rules::isProjectRoot(temp.file(QStringLiteral("py"))));
    EXPECT_TRUE(Rules::isProjectRoot(temp.file(QStringLiteral("git"))));
    EXPECT_TRUE(Rules::isProjectRoot(temp.file(QStringLiteral("xcode"))));
    EXPECT_FALSE(Rules::isProjectRoot(temp.file(QStringLiteral("upper"))));
    EXPECT_FALSE(Rules::isProjectRoot(temp.file(QStringLiteral("plain"))));
    EXPECT_FALSE(Rules::isProjectRoot(temp.file(QStringLiteral("missing"))));
    // One entry name at a time, as the crawl asks of the listing it made.
    for (const char* name : {".git", "package.json", "CMakeLists.txt", "App.xcodeproj"})
        EXPECT_TRUE(Rules::isProjectMarker(QString::fromLatin1(name))) << name;
    // A bundle needs a name before its extension, so .xcodeproj alone is no marker. Fixed names
    // must match to the end, which rules out package.json.bak, and an empty name is simply
    // refused.
    for (const char* name : {"App.XCODEPROJ", "package.json.bak", ".xcodeproj", "notes.txt", ""})
        EXPECT_FALSE(Rules::isProjectMarker(QString::fromLatin1(name))) << name;
}

TEST(RulesMachineNames, HashesAndCountersButNotCameraNames) {
    // Names come without their extension. Hexadecimal runs pass as hashes, also with a hyphen
    // between groups, and zero-padded numbers pass as counters, alone or after a short word or a
    // dot.
    for (const char* name : {"3f9a0c2e", "a1b2c3d4-e5f6", "frame_000123", "000123", "sample.0042", "x 123-4"})
        EXPECT_TRUE(Rules::looksMachineNamed(QString::fromUtf8(name))) << name;
    // 3f9a0c2 has seven digits, one fewer than the 3f9a0c2e accepted above. Names given by cameras
    // and messengers are kept out although they carry long numbers, because such pictures are
    // someone's own; a counter after a very long word doesn't count either.
    for (const char* name : {"img_1234", "DSC01234", "holiday", "3f9a0c2", "averyveryverylongword_123",
                             "PXL_20240501_123456789", "WhatsApp Image 2024"})
        EXPECT_FALSE(Rules::looksMachineNamed(QString::fromUtf8(name))) << name;
}

TEST(RulesDatasetFolders, ThresholdsAndRoots) {
    // Makes entries for one folder: the first ones, as many as machine says, get names like
    // frame_000007, and the rest get names like holiday210x, which don't look machine-made.
    auto group = [](const QString& folder, int total, int machine, FileKind kind) {
        std::vector<Rules::DatasetEntry> entries;
        for (int i = 0; i < total; ++i)
            entries.push_back({folder, i < machine ? QStringLiteral("frame_%1").arg(i, 6, 10, QLatin1Char('0'))
                                                   : QStringLiteral("holiday%1x").arg(i), kind});
        return entries;
    };
    std::vector<Rules::DatasetEntry> all;
    auto add = [&](std::vector<Rules::DatasetEntry> more) { all.insert(all.end(), more.begin(), more.end()); };
    // Each group tests one limit. With 299 files a folder is below the minimum of 300 even if
    // every name is machine-made. In a folder of 300, 210 such names are 70 percent and suffice,
    // while 209 fall just short.
    add(group(QStringLiteral("/d/small"), 299, 299, FileKind::image));
    add(group(QStringLiteral("/d/exact"), 300, 210, FileKind::image));
    add(group(QStringLiteral("/d/below"), 300, 209, FileKind::image));
    add(group(QStringLiteral("/d/both"), 400, 400, FileKind::image));
    // A second group for the same folder with another kind. 400 pictures and 350 sounds are
    // reported as one folder with 750 files. The same number of documents or screenshots makes no
    // dataset.
    add(group(QStringLiteral("/d/both"), 350, 350, FileKind::audio));
    add(group(QStringLiteral("/d/docs"), 400, 400, FileKind::doc));
    add(group(QStringLiteral("/d/shots"), 400, 400, FileKind::screenshot));
    add(group(QStringLiteral("/root"), 400, 400, FileKind::image));
    // /root has 400 machine-named pictures but is passed as a root, so it must be missing from the
    // result: a folder chosen for indexing isn't taken for a dataset itself.
    const QHash<QString, int> result = Rules::datasetFolders(all, {QStringLiteral("/root")}, 300);
    const QHash<QString, int> expected{{QStringLiteral("/d/exact"), 300}, {QStringLiteral("/d/both"), 750}};
    EXPECT_EQ(result, expected);
}

TEST(RulesSearchDrop, ExtensionsSecretsAndFolders) {
    TempFolder temp;
    // A folder whose name ends like a picture's. It has to exist on disk, because the name alone
    // would be accepted.
    QDir().mkpath(temp.file(QStringLiteral("photos.png")));
    // The drop test goes by name, in any case, and these paths don't exist. Key files and hidden
    // names are refused even where the extension would do, and a path that ends in a slash has no
    // file name to judge.
    EXPECT_TRUE(Rules::isSupportedSearchDrop(QStringLiteral("/x/Photo.JPG")));
    EXPECT_TRUE(Rules::isSupportedSearchDrop(QStringLiteral("/x/deck.pptx")));
    EXPECT_FALSE(Rules::isSupportedSearchDrop(QStringLiteral("/x/Notes.key")));
    EXPECT_FALSE(Rules::isSupportedSearchDrop(QStringLiteral("/x/.hidden.png")));
    EXPECT_FALSE(Rules::isSupportedSearchDrop(QStringLiteral("/x/archive.zip")));
    EXPECT_FALSE(Rules::isSupportedSearchDrop(QStringLiteral("/x/")));
    EXPECT_FALSE(Rules::isSupportedSearchDrop(temp.file(QStringLiteral("photos.png"))));
}

TEST(RulesVerb, ClassifyPrintsVerdictAndReason) {
    QProcess furrow;
    furrow.start(furrowPath(), {QStringLiteral("classify"), QStringLiteral("--json"), QStringLiteral("/x/id_rsa"),
                                QStringLiteral("/x/Kaplan.jpg")});
    // Waits up to a minute and gives false if the program didn't start or is still running, so the
    // exit code and output are read only after a finished run.
    ASSERT_TRUE(furrow.waitForFinished(60000));
    EXPECT_EQ(furrow.exitCode(), 0);
    const QList<QByteArray> lines = furrow.readAllStandardOutput().trimmed().split('\n');
    // One line of JSON is printed for each path, in the order of the arguments. Checking the count
    // first keeps the two reads below within the list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray(R"({"path":"/x/id_rsa","verdict":"skip","reason":"key or password file"})"));
    EXPECT_EQ(lines[1], QByteArray(R"({"path":"/x/Kaplan.jpg","verdict":"index","kind":"image"})"));
    furrow.start(furrowPath(), {QStringLiteral("classify")});
    ASSERT_TRUE(furrow.waitForFinished(60000));
    // Without a path to judge the verb ends with exit code 2, where a skip verdict still ends with
    // 0.
    EXPECT_EQ(furrow.exitCode(), 2);
}

TEST(RulesVerb, ClassifyGivesTheCrawlsVerdictInsideACodeProject) {
    TempFolder temp;
    // The marker file makes app a code project, and files further down, in docs and assets, are
    // judged as part of it.
    temp.write(QStringLiteral("app/CMakeLists.txt"), "project(app)\n");
    const QString readme = temp.write(QStringLiteral("app/docs/README.md"), "# App\n");
    const QString logo = temp.write(QStringLiteral("app/assets/logo.png"), "png");
    const QString shot = temp.write(QStringLiteral("app/Screenshot 2024-05-01 at 10.00.00.png"), "png");
    const QString notes = temp.write(QStringLiteral("notes/README.md"), "# Notes\n");
    QProcess furrow;
    furrow.start(furrowPath(), {QStringLiteral("classify"), readme, logo, shot, notes});
    ASSERT_TRUE(furrow.waitForFinished(60000));
    EXPECT_EQ(furrow.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(furrow.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    // Without --json a line is the path, a tab and the verdict. The project rule outranks the kind
    // for the README and the logo, but a screenshot is indexed even inside the project. The same
    // README name outside it is an ordinary document.
    EXPECT_EQ(lines[0], readme + QStringLiteral("\tskip (inside a code project)"));
    EXPECT_EQ(lines[1], logo + QStringLiteral("\tskip (inside a code project)"));
    EXPECT_EQ(lines[2], shot + QStringLiteral("\tindex screenshot"));
    EXPECT_EQ(lines[3], notes + QStringLiteral("\tindex doc"));
}

TEST(RulesVerb, ClassifySkipsWhatIsNotARegularFileWhateverItsName) {
    TempFolder temp;
    const QString fifo = temp.file(QStringLiteral("notes.txt"));
    // By its name the pipe would be a document, so the verdict has to come from the type of the
    // entry.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = temp.file(QStringLiteral("loop.pdf"));
    // The link names itself, so following it never reaches a file. Relative targets are resolved
    // from the folder that holds the link, which is why bare file names suffice here and below.
    ASSERT_EQ(symlink("loop.pdf", QFile::encodeName(loop).constData()), 0);
    const QString broken = temp.file(QStringLiteral("gone.jpg"));
    ASSERT_EQ(symlink("nothing-here.jpg", QFile::encodeName(broken).constData()), 0);
    const QString target = temp.write(QStringLiteral("real.txt"), "text");
    const QString link = temp.file(QStringLiteral("alias.txt"));
    ASSERT_EQ(symlink("real.txt", QFile::encodeName(link).constData()), 0);

    struct Case {
        QString path;
        QByteArray line;
    };
    // Only the end of each line is listed, because the line begins with the path, and that changes
    // with the temporary folder.
    const Case cases[] = {
        {fifo, R"("verdict":"skip","reason":"named pipe"})"},
        {loop, R"("verdict":"skip","reason":"link that loops"})"},
        {broken, R"("verdict":"skip","reason":"broken link"})"},
        // A working link is judged as what it leads to.
        {link, R"("verdict":"index","kind":"doc"})"},
        {target, R"("verdict":"index","kind":"doc"})"},
    };
    // specialEntryReason judges the link itself and reports it, while the verb follows the same
    // alias.txt and calls it a document. Regular files, folders and missing paths have no special
    // reason.
    EXPECT_EQ(Rules::specialEntryReason(link), QStringLiteral("link, not followed"));
    EXPECT_EQ(Rules::specialEntryReason(target), std::nullopt);
    EXPECT_EQ(Rules::specialEntryReason(temp.path()), std::nullopt);
    EXPECT_EQ(Rules::specialEntryReason(temp.file(QStringLiteral("missing.txt"))), std::nullopt);

    QStringList args{QStringLiteral("classify"), QStringLiteral("--json")};
    for (const Case& c : cases) args << c.path;
    QProcess furrow;
    furrow.start(furrowPath(), args);
    // A pipe must never be opened: a reader would wait here for a writer.
    ASSERT_TRUE(furrow.waitForFinished(60000));
    EXPECT_EQ(furrow.exitCode(), 0);
    const QList<QByteArray> lines = furrow.readAllStandardOutput().trimmed().split('\n');
    // Must hold before the loop, which pairs each line with the case at the same position and
    // would otherwise read past the end of a shorter output.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(lines[qsizetype(i)].endsWith(cases[i].line)) << lines[qsizetype(i)].toStdString();
}
