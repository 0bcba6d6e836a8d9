// The intents: what search, inspect and find say and do with and without the
// application controller, the 35-character toast, the kind table, the limit
// clamp, skipped and hidden hits, and the plural of the find dialog.
#include "IntegrationFakes.h"
#include "shelf/ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "integration/IntentLogic.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Zero or negative times give an empty text.
QString repeated(const QString& unit, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

} // namespace

TEST(IntentLogic, SearchAnswersAndOpensTheWindow) {
    const QString forty = repeated(QStringLiteral("abcd"), 10);
    // "e" + combining acute is one character of two code units.
    const QString accents = repeated(QStringLiteral("e\u0301"), 36);
    // Each case pairs a query and the two switches with the spoken dialog and the exact log, in
    // order; an empty log means that the host was not asked to do anything visible.
    struct Case {
        const char* name;
        QString query;
        bool controller;
        bool window;
        QString dialog;
        QStringList log;
    };
    // The dialog quotes the whole query, while the toast keeps 35 characters as a reader counts
    // them. The plain query has 40 code units and is cut at 35; the accented one has 36 characters
    // in 72 code units and is cut at 70, so a cut by code units would fail here. Without a window
    // only the "show" step drops out; without a controller every step does, yet the dialog stays
    // the same.
    const Case cases[] = {
        {"trimmed", QStringLiteral("  red car \n"), true, true, QStringLiteral("Searching Tallow for \"red car\""),
         {"show:red car", "activate", "toast:Searching for \"red car\"|magnifyingglass"}},
        {"blank", QStringLiteral(" \n\t "), true, true, QStringLiteral("Please provide a query to search in Tallow."), {}},
        {"no controller", QStringLiteral("red"), false, true, QStringLiteral("Searching Tallow for \"red\""), {}},
        {"no window yet", QStringLiteral("red"), true, false, QStringLiteral("Searching Tallow for \"red\""),
         {"activate", "toast:Searching for \"red\"|magnifyingglass"}},
        {"40 characters", forty, true, true, QStringLiteral("Searching Tallow for \"%1\"").arg(forty),
         {"show:" + forty, "activate", "toast:Searching for \"" + forty.left(35) + "\"|magnifyingglass"}},
        {"35 of 36 accented", accents, true, true, QStringLiteral("Searching Tallow for \"%1\"").arg(accents),
         {"show:" + accents, "activate", "toast:Searching for \"" + accents.left(70) + "\"|magnifyingglass"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so the log starts empty and can be compared as a whole.
        RecordingHost fake;
        fake.controller = c.controller;
        fake.window = c.window;
        const IntentLogic logic(fake.host());
        EXPECT_EQ(logic.search(c.query), c.dialog);
        EXPECT_EQ(fake.log, c.log);
    }
}

TEST(IntentLogic, InspectKindsByExtension) {
    // Upper and lower case are alike, and only the last extension could matter in
    // "archive.tar.gz". What is not in the table, has no extension or is a dot file falls back to
    // doc, and so does ".mkv" although it is a video format.
    const std::pair<const char*, FileKind> cases[] = {
        {"/a/Photo.JPG", FileKind::image},   {"/a/Screenshot 2024.png", FileKind::image},
        {"/a/x.webp", FileKind::image},      {"/a/clip.M4V", FileKind::video},
        {"/a/film.mkv", FileKind::doc},      {"/a/song.wav", FileKind::audio},
        {"/a/paper.pdf", FileKind::pdf},     {"/a/main.cpp", FileKind::code},
        {"/a/x.h", FileKind::code},          {"/a/notes.txt", FileKind::doc},
        {"/a/notes.md", FileKind::doc},      {"/a/README", FileKind::doc},
        {"/a/archive.tar.gz", FileKind::doc}, {"/a/.bashrc", FileKind::doc},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(IntentLogic::inspectKind(QString::fromUtf8(path)), kind) << path;
}

TEST(IntentLogic, InspectDescribesTheFileAndPostsIt) {
    ScratchFiles files;
    const QString photo = files.make("Photo.JPG", "12345");
    const QString folder = files.folder("Reports");
    // Only the path is formed; no file is made there, which the missing-file step below depends
    // on.
    const QString missing = files.path("gone.txt");
    RecordingHost fake;
    const IntentLogic logic(fake.host());

    // The dialog repeats the name handed in, while the toast and the row take theirs from the
    // path. The two names differ here so that a mix-up would show.
    EXPECT_EQ(logic.inspectFile(photo, QStringLiteral("Holiday.JPG")), QStringLiteral("Opened Holiday.JPG in Tallow Inspector."));
    // The order counts: the window is shown without a query first, then the row is posted to it,
    // then the application comes forward.
    EXPECT_EQ(fake.log, (QStringList{"show:nil", "post:" + photo, "activate", "toast:Inspecting Photo.JPG|info.circle"}));
    ASSERT_EQ(fake.posted.size(), 1u);
    // A reference into the vector: the next inspectFile call appends to it and may move its
    // storage, so the row must not be read after that.
    const ResultRow& row = fake.posted[0];
    EXPECT_EQ(row.kind, FileKind::image);
    EXPECT_EQ(row.name, QStringLiteral("Photo.JPG"));
    // The five bytes of "12345".
    EXPECT_EQ(row.size, 5);
    EXPECT_EQ(row.segment, SegmentKind::name);
    // An inspected file did not come from a search, yet its row is marked as matched by meaning
    // and by nothing else.
    EXPECT_TRUE(row.matchedMeaning);
    EXPECT_FALSE(row.matchedWords || row.isSemanticGuess || row.isFolder);

    // A folder is described as no folder; a missing file takes now and size 0.
    logic.inspectFile(folder, QStringLiteral("Reports"));
    EXPECT_FALSE(fake.posted.back().isFolder);
    // Taken before the call, in whole seconds; the margin of 5 below absorbs the rounding and a
    // slow machine.
    const double now = double(QDateTime::currentSecsSinceEpoch());
    logic.inspectFile(missing, QStringLiteral("gone.txt"));
    EXPECT_EQ(fake.posted.back().size, 0);
    EXPECT_NEAR(fake.posted.back().modified, now, 5);
    EXPECT_EQ(fake.posted.back().kind, FileKind::doc);

    // The folder of a file under the home folder begins with "~".
    const ResultRow home = IntentLogic::inspectRow(QDir::homePath() + QStringLiteral("/Documents/a.pdf"));
    // Built from the path text alone through the static function; the test does not create the
    // PDF.
    EXPECT_EQ(home.folder, QStringLiteral("~/Documents"));

    // Without a location, or without a controller: the dialog only.
    fake.log.clear();
    // The controller is still on here, so it is the empty path that stops the steps. The log check
    // at the end covers this call and the next one together.
    EXPECT_EQ(logic.inspectFile(QString(), QStringLiteral("x")), QStringLiteral("Could not read target file."));
    // The existing logic object sees this change, because the host asks for the switch on each
    // call.
    fake.controller = false;
    EXPECT_EQ(logic.inspectFile(photo, QStringLiteral("Photo.JPG")), QStringLiteral("Opened Photo.JPG in Tallow Inspector."));
    EXPECT_TRUE(fake.log.isEmpty());
}

TEST(IntentLogic, FindClampsSkipsAndCounts) {
    ScratchFiles files;
    const QString a = files.make("a.pdf"), b = files.make("b.txt"), c = files.make("c.png");
    const QString gone = files.path("gone.pdf");
    struct Case {
        const char* name;
        QString query;
        qint64 limit;
        QStringList hits;
        bool fails;
        int engineLimit;  // 0: the engine is not asked
        QStringList paths;
        QString dialog;
    };
    // The limit is held between 1 and 20 before the engine is asked: 0 and -3 become 1, 50 becomes
    // 20, and 5 stays. Deleted files are dropped from the answer afterwards, so {a, gone, c} under
    // limit 5 gives two paths in the engine's order. Repeated paths are kept and counted twice. A
    // failed search reads just like one without hits, and one path takes "file" where two take
    // "files".
    const Case cases[] = {
        {"limit 0", "invoice", 0, {a}, false, 1, {a}, "Found 1 file matching \"invoice\" with Tallow."},
        {"limit -3", "invoice", -3, {a}, false, 1, {a}, "Found 1 file matching \"invoice\" with Tallow."},
        {"limit 50", "invoice", 50, {a, b}, false, 20, {a, b}, "Found 2 files matching \"invoice\" with Tallow."},
        {"default 5", " invoice\n", 5, {a, gone, c}, false, 5, {a, c}, "Found 2 files matching \"invoice\" with Tallow."},
        {"duplicates kept", "x", 5, {a, a}, false, 5, {a, a}, "Found 2 files matching \"x\" with Tallow."},
        {"every hit deleted", "invoice", 5, {gone}, false, 5, {}, "No files matching \"invoice\" were found in Tallow's index."},
        {"search failure", "invoice", 5, {a}, true, 5, {}, "No files matching \"invoice\" were found in Tallow's index."},
        {"blank", " \n ", 5, {a}, false, 0, {}, "Please provide a search query."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost fake;
        fake.engine.hits = c.hits;
        fake.engine.fails = c.fails;
        // Starts empty, so the assertion below also proves that the callback ran.
        std::optional<IntentLogic::FindResult> answer;
        // The logic object is a temporary that ends with this statement; that works here because
        // the engine replies before findFiles returns.
        IntentLogic(fake.host()).findFiles(c.query, c.limit, [&](IntentLogic::FindResult result) { answer = result; });
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->paths, c.paths);
        EXPECT_EQ(answer->dialog, c.dialog);
        // Ready even for a blank query and a failed search; only the missing controller, in the
        // next test, makes it false.
        EXPECT_TRUE(answer->ready);
        if (c.engineLimit == 0) {
            EXPECT_TRUE(fake.engine.searches.empty());
            // A blank query never reached the engine, so there is no recorded call to look at.
            continue;
        }
        ASSERT_EQ(fake.engine.searches.size(), 1u);
        const ScriptedEngine::SearchCall& call = fake.engine.searches[0];
        EXPECT_EQ(call.limit, c.engineLimit);
        EXPECT_EQ(call.text, IntentLogic::trimmed(c.query));
        // The encoder is asked exactly once, and with the same trimmed text as the search.
        EXPECT_EQ(fake.engine.embedded, QStringList{call.text});
        EXPECT_TRUE(call.vector.has_value());
        // Fails if even one of the three flags is set.
        EXPECT_FALSE(call.prefixLast || call.code || call.exact);
        // Find never opens anything.
        EXPECT_TRUE(fake.log.isEmpty());
    }
}

TEST(IntentLogic, FindWithoutControllerOrVector) {
    ScratchFiles files;
    const QString a = files.make("a.pdf");
    RecordingHost fake;
    fake.engine.hits = {a};
    // The engine is present and has a hit to offer, so the empty answer can only come from the
    // controller check.
    fake.controller = false;
    std::optional<IntentLogic::FindResult> answer;
    const auto keep = [&](IntentLogic::FindResult result) { answer = result; };
    IntentLogic(fake.host()).findFiles(QStringLiteral("x"), 5, keep);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ready);
    EXPECT_EQ(answer->dialog, QStringLiteral("Tallow search engine is not ready."));
    EXPECT_TRUE(answer->paths.isEmpty());
    // The refusal comes before any work: neither the encoder nor the search is asked.
    EXPECT_TRUE(fake.engine.embedded.isEmpty());
    EXPECT_TRUE(fake.engine.searches.empty());

    // No vector: the search runs on words alone.
    fake.controller = true;
    fake.engine.givesVector = false;
    IntentLogic(fake.host()).findFiles(QStringLiteral("x"), 5, keep);
    // One and not two, since the refused find above left no search behind.
    ASSERT_EQ(fake.engine.searches.size(), 1u);
    EXPECT_FALSE(fake.engine.searches[0].vector.has_value());
    // The first answer had no paths, so this also shows that the second find replaced it.
    EXPECT_EQ(answer->paths, QStringList{a});
}

// Hits in cloaked folders (while the shield hides them) and in the locked
// private collection never leave the application.
TEST(IntentLogic, FindLeavesOutCloakedAndVaultedHits) {
    ScratchFiles files;
    // The settings live in the scratch folder, so the shield starts from none of the user's own.
    UserDefaults defaults(QStringLiteral("IntentShield"), files.path("defaults"));
    PrivacyShieldStore shield(defaults);
    shield.setHideGhostFolders(true);
    shield.setCloakedFolderPaths({files.path("secret")});
    // "secret-not" begins with the same letters as the cloaked "secret" but is another folder. A
    // plain prefix comparison would hide it, and the expected lists below would catch that.
    const QString plain = files.make("plain.txt"), cloaked = files.make("secret/plan.txt"),
                  sibling = files.make("secret-not/plan.txt");
    // Two collections over one folder, differing only in the flag, so that the cases can switch
    // between locked and open without changing any file.
    SecretVaultManager locked(files.path("vault"), true);
    SecretVaultManager open(files.path("vault"), false);
    // Made after both collections, so neither adopts it at start.
    const QString vaulted = files.make("vault/hidden.txt");

    struct Case {
        const char* name;
        bool shieldActive;
        SecretVaultManager* vault;
        QStringList paths;
    };
    // The two rules work apart from each other: the shield decides only about the cloaked file and
    // the lock only about the vaulted one. With the shield on and the vault open, the vaulted file
    // appears while the cloaked one stays out.
    const Case cases[] = {
        {"shield on, vault locked", true, &locked, {plain, sibling}},
        {"shield off, vault locked", false, &locked, {plain, cloaked, sibling}},
        {"shield on, vault open", true, &open, {plain, sibling, vaulted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shield is shared by all cases, so each must set its state anew.
        shield.setIsActive(c.shieldActive);
        RecordingHost fake;
        // The engine offers all four files each time, so what is absent from the answer was
        // removed by the visibility test. The limit of 10 is above four and trims nothing.
        fake.engine.hits = {plain, cloaked, sibling, vaulted};
        fake.visible = IntegrationHost::visibilityTest(shield, *c.vault);
        std::optional<IntentLogic::FindResult> answer;
        IntentLogic(fake.host()).findFiles(QStringLiteral("plan"), 10,
                                           [&](IntentLogic::FindResult result) { answer = result; });
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->paths, c.paths);
        // Each case leaves two or three paths, so the plural is right throughout.
        EXPECT_EQ(answer->dialog, QStringLiteral("Found %1 files matching \"plan\" with Tallow.").arg(c.paths.size()));
    }
}
