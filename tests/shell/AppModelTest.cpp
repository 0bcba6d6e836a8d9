// Every status text of the application model, from one table of engine
// states, and the folder answers it takes from FolderHealth.
#include "appcore/AppModel.h"

#include "appcore/FolderHealth.h"

#include "ShellTestSupport.h"
#include <gtest/gtest.h>

#include <array>

namespace {

// Feeds engine states, download states and settings edits into an AppModel and compares the texts,
// counts and signals that come back. The fixture gives the model canned folder answers, a fixed
// locale and a finished download, so a test changes just the input it is about. Status enters
// through setStatus or editStatus and comes out of statusLine, activityBadge, resultsCaveat or
// indexBreakdown, with folder answers taken from the FolderHealth the model points to. The table
// tests build a new Model for each case, which keeps one case's state out of the next. The last
// test uses no canned answers and waits for a real folder check.
struct Model {
    FolderHealth health;
    AppSettings settings;
    // Declared last so it is destroyed first: the model was given a pointer to health, which must
    // outlive it.
    std::unique_ptr<AppModel> model;
    explicit Model(const QStringList& roots = {"/data/a", "/data/b"}) {
        settings.roots = roots;
        // Set before the model exists, so the made-up paths count as reachable from the start and
        // no test depends on the machine's disk.
        for (const QString& root : roots) health.setAnswerForTesting(root, {true, std::nullopt});
        model = std::make_unique<AppModel>(settings, &health);
        // The expected texts group digits as in 1,234. Without a fixed locale they would follow
        // the machine's own.
        model->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        DownloadState ready;
        ready.phase = DownloadState::Phase::ready;
        // A default DownloadState stands for a model that isn't downloaded, and with files pending
        // that takes over the status line. The ready phase keeps it out of cases about something
        // else.
        model->setDownload(ready);
    }
    // Replaces the canned answer of one root. It also works after a status was set: the model's
    // next answer takes it into account without another setStatus.
    void gone(const QString& root) { health.setAnswerForTesting(root, {false, FolderDiagnostic{root, FolderAccessIssue::pathMissing}}); }
};

// An engine at rest with the given counts. Callers add paused, waitingFor, unfinished or code
// progress to the copy they get back, so a row shows just what differs from plain idle.
IndexStatus idle(qint64 searchable, qint64 pending = 0) {
    IndexStatus s;
    s.activity = IndexActivity::idle();
    s.searchable = searchable;
    s.pending = pending;
    return s;
}

// The table fixes both the wording and which state wins when several apply. With every root gone
// the folder text replaces the count of 5 files, but with one of two gone the engine's line stays.
TEST(AppModel, StatusLineTable) {
    struct Case {
        const char* name;
        // Runs on a fresh fixture and makes all the changes of the case. An empty body, as in the
        // starting case, leaves the model as the fixture built it.
        std::function<void(Model&)> setUp;
        QString line;
    };
    const QString dot = QStringLiteral(" \u00B7 ");
    // Percentages are cut, not rounded: 1234 of 5000 is 24.68 and shows as 24%. An estimate of 150
    // seconds is 2.5 minutes and reads as 3. Pending files come before unfinished long files, and
    // both before the plain count of indexed files. A waiting reason is not passed on word for
    // word in every case: "Mac is warm" comes out as "computer is warm".
    const std::vector<Case> cases{
        {"no folders", [](Model& m) { m.model->editSettings([](AppSettings& s) { s.roots.clear(); }); }, "No folders chosen yet"},
        {"all gone", [](Model& m) { m.gone("/data/a"); m.gone("/data/b"); m.model->setStatus(idle(5)); },
         "Folders unavailable \u00B7 choose a folder to search"},
        {"one gone follows the engine", [](Model& m) { m.gone("/data/a"); m.model->setStatus(idle(5)); }, "5 files indexed"},
        {"indexing with grouping", [](Model& m) { IndexStatus s; s.activity = IndexActivity::indexing(1234, 5000); m.model->setStatus(s); },
         "Indexing 24% \u00B7 1,234 of 5,000"},
        {"indexing with estimate", [](Model& m) { IndexStatus s; s.activity = IndexActivity::indexing(1, 4); s.estimatedSecondsRemaining = 150; m.model->setStatus(s); },
         "Indexing 25% \u00B7 1 of 4 \u00B7 about 3 minutes remaining"},
        {"finishing no count", [](Model& m) { IndexStatus s; s.activity = IndexActivity::finishing(1, 2, 0); m.model->setStatus(s); },
         "Reading the rest of long files \u00B7 50%"},
        {"finishing count", [](Model& m) { IndexStatus s; s.activity = IndexActivity::finishing(3, 4, 2); m.model->setStatus(s); },
         "Reading the rest of 2 long files \u00B7 75%"},
        {"failed", [](Model& m) { IndexStatus s; s.activity = IndexActivity::failed("Can't open the index"); m.model->setStatus(s); }, "Can't open the index"},
        {"starting", [](Model&) {}, "Starting\u2026"},
        {"syncing", [](Model& m) { IndexStatus s; s.activity.kind = IndexActivity::Kind::syncing; m.model->setStatus(s); }, "Checking folders\u2026"},
        {"upgrading", [](Model& m) { IndexStatus s; s.activity = {IndexActivity::Kind::upgrading, 42, 100}; m.model->setStatus(s); },
         "Upgrading the index \u00B7 42%"},
        {"download", [](Model& m) { DownloadState d; d.phase = DownloadState::Phase::downloading; d.received = 50; d.total = 200; d.secondsLeft = 30;
                                   // 50 of 200 gives 25%, and 30 seconds is under the 45 where
                                   // minutes begin. The idle status that follows must not push the
                                   // download off the line.
                                   m.model->setDownload(d); m.model->setStatus(idle(1)); },
         "Downloading the model \u00B7 25% \u00B7 less than a minute remaining"},
        {"model needed nothing pending", [](Model& m) { DownloadState d; m.model->setDownload(d); m.model->setStatus(idle(7)); }, "7 files indexed"},
        {"model needed pending", [](Model& m) { DownloadState d; m.model->setDownload(d); m.model->setStatus(idle(7, 2)); }, "The model isn't downloaded yet"},
        {"code progress", [](Model& m) { IndexStatus s = idle(3); s.code.progressDone = 10; s.code.progressTotal = 40; m.model->setStatus(s); },
         "Indexing code 25% \u00B7 10 of 40"},
        {"paused pending", [](Model& m) { IndexStatus s = idle(3, 3); s.paused = true; m.model->setStatus(s); }, "Paused \u00B7 3 files waiting"},
        {"waiting reason", [](Model& m) { IndexStatus s = idle(3, 4); s.waitingFor = "on battery"; m.model->setStatus(s); }, "4 files waiting \u00B7 on battery"},
        {"pending", [](Model& m) { m.model->setStatus(idle(3, 4)); }, "4 files waiting to be indexed"},
        {"unfinished paused", [](Model& m) { IndexStatus s = idle(3); s.unfinished = 2; s.paused = true; m.model->setStatus(s); }, "Paused \u00B7 2 long files to finish"},
        {"unfinished waiting", [](Model& m) { IndexStatus s = idle(3); s.unfinished = 2; s.waitingFor = "Mac is warm"; m.model->setStatus(s); },
         "2 long files to finish \u00B7 computer is warm"},
        {"paused idle", [](Model& m) { IndexStatus s = idle(9); s.paused = true; m.model->setStatus(s); }, "9 files indexed \u00B7 paused"},
        {"idle", [](Model& m) { m.model->setStatus(idle(9)); }, "9 files indexed"},
        {"counts grouped by the locale", [](Model& m) { m.model->setStatus(idle(14620)); }, "14,620 files indexed"},
        {"waiting grouped by the locale", [](Model& m) { m.model->setStatus(idle(3, 12345)); },
         "12,345 files waiting to be indexed"},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one EXPECT.
        SCOPED_TRACE(c.name);
        Model m;
        c.setUp(m);
        EXPECT_EQ(m.model->statusLine(), c.line);
    }
}

// Each counted status text at 0, 1, 2 and 1234: one takes the singular,
// the others keep the plural with the locale's grouping.
TEST(AppModel, CountedTextsTakeTheSingularForOne) {
    // One row holds a way to apply a count, a way to read the text, and the text expected for each
    // count.
    struct Case {
        const char* name;
        std::function<void(Model&, qint64)> setUp;
        // Most rows read the status line; the caveat row reads resultsCaveat and turns an absent
        // one into "none", so that absence can be compared as text too.
        std::function<QString(Model&)> text;
        // The positions match the counts array below, so changing the order or length of one means
        // changing the other.
        std::array<const char*, 4> expected;  // at 0, 1, 2, 1234
    };
    const auto line = [](Model& m) { return m.model->statusLine(); };
    // At 0 the waiting rows fall through to the text for the 3 searchable files, and the finishing
    // row drops its number. The finishing and caveat rows expect 1234 without a comma, while the
    // others expect 1,234.
    const std::vector<Case> cases{
        {"indexed", [](Model& m, qint64 n) { m.model->setStatus(idle(n)); }, line,
         {"0 files indexed", "1 file indexed", "2 files indexed", "1,234 files indexed"}},
        {"indexed paused", [](Model& m, qint64 n) { IndexStatus s = idle(n); s.paused = true; m.model->setStatus(s); }, line,
         {"0 files indexed \u00B7 paused", "1 file indexed \u00B7 paused", "2 files indexed \u00B7 paused",
          "1,234 files indexed \u00B7 paused"}},
        {"waiting to be indexed", [](Model& m, qint64 n) { m.model->setStatus(idle(3, n)); }, line,
         {"3 files indexed", "1 file waiting to be indexed", "2 files waiting to be indexed",
          "1,234 files waiting to be indexed"}},
        {"paused waiting", [](Model& m, qint64 n) { IndexStatus s = idle(3, n); s.paused = true; m.model->setStatus(s); }, line,
         {"3 files indexed \u00B7 paused", "Paused \u00B7 1 file waiting", "Paused \u00B7 2 files waiting",
          "Paused \u00B7 1,234 files waiting"}},
        {"waiting with a reason", [](Model& m, qint64 n) { IndexStatus s = idle(3, n); s.waitingFor = "on battery"; m.model->setStatus(s); }, line,
         {"3 files indexed", "1 file waiting \u00B7 on battery", "2 files waiting \u00B7 on battery",
          "1,234 files waiting \u00B7 on battery"}},
        {"long files paused", [](Model& m, qint64 n) { IndexStatus s = idle(3); s.unfinished = n; s.paused = true; m.model->setStatus(s); }, line,
         {"3 files indexed \u00B7 paused", "Paused \u00B7 1 long file to finish", "Paused \u00B7 2 long files to finish",
          "Paused \u00B7 1,234 long files to finish"}},
        {"finishing", [](Model& m, qint64 n) { IndexStatus s; s.activity = IndexActivity::finishing(1, 2, n); m.model->setStatus(s); }, line,
         {"Reading the rest of long files \u00B7 50%", "Reading the rest of 1 long file \u00B7 50%",
          "Reading the rest of 2 long files \u00B7 50%", "Reading the rest of 1234 long files \u00B7 50%"}},
        {"caveat", [](Model& m, qint64 n) { m.model->setStatus(idle(3, n)); },
         [](Model& m) { return m.model->resultsCaveat().value_or(QStringLiteral("none")); },
         {"none", "1 file isn't indexed yet", "2 files aren't indexed yet", "1234 files aren't indexed yet"}},
    };
    // 0 tests the empty case, 1 the singular, 2 the smallest plural and 1234 the digit grouping.
    const std::array<qint64, 4> counts{0, 1, 2, 1234};
    for (const Case& c : cases) {
        for (size_t i = 0; i < counts.size(); ++i) {
            // The row name alone would not tell which of the four counts failed.
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(counts[i]));
            Model m;
            c.setUp(m, counts[i]);
            // The expected texts are narrow strings holding a middle dot, so they are decoded as
            // UTF-8 rather than Latin-1.
            EXPECT_EQ(c.text(m), QString::fromUtf8(c.expected[i]));
        }
    }
}

// Compares just the start of the line, because the clock time for a given moment depends on the
// time zone of the machine.
TEST(AppModel, HeldUntilNamesTheTime) {
    Model m;
    IndexStatus s = idle(12);
    s.heldUntil = 1'800'000'000;
    m.model->setStatus(s);
    EXPECT_TRUE(m.model->statusLine().startsWith(QStringLiteral("12 files indexed \u00B7 indexing from ")));
    // With files pending the line counts those 2 instead of the 12 indexed, and the hold time
    // still follows.
    s.pending = 2;
    m.model->setStatus(s);
    EXPECT_TRUE(m.model->statusLine().startsWith(QStringLiteral("2 files waiting \u00B7 indexing from ")));
}

TEST(AppModel, FormatDuration) {
    EXPECT_EQ(AppModel::formatDuration(44.9), QStringLiteral("less than a minute remaining"));
    EXPECT_EQ(AppModel::formatDuration(45), QStringLiteral("about 1 minute remaining"));
    EXPECT_EQ(AppModel::formatDuration(90), QStringLiteral("about 2 minutes remaining"));
    EXPECT_EQ(AppModel::formatDuration(150), QStringLiteral("about 3 minutes remaining"));
    EXPECT_EQ(AppModel::formatDuration(3600), QStringLiteral("about 1.0 hours remaining"));
}

TEST(AppModel, BadgesCaveatsAndProgress) {
    Model m;
    IndexStatus s;
    // One of three shows as 33% in the texts, while progress keeps the exact fraction.
    s.activity = IndexActivity::indexing(1, 3);
    m.model->setStatus(s);
    EXPECT_EQ(m.model->activityBadge(), QStringLiteral("Indexing 33%"));
    EXPECT_EQ(m.model->resultsCaveat(), QStringLiteral("Still indexing (33%): some files aren't in yet"));
    EXPECT_DOUBLE_EQ(*m.model->progress(), 1.0 / 3.0);
    EXPECT_EQ(m.model->meaningUnavailable(), std::nullopt);
    DownloadState d;
    d.phase = DownloadState::Phase::failed;
    // A failed download changes the caveat although the engine is still indexing: the missing
    // model outranks the unfinished index.
    m.model->setDownload(d);
    EXPECT_EQ(m.model->meaningUnavailable(), QStringLiteral("Matching words only: the model isn't downloaded"));
    EXPECT_EQ(m.model->resultsCaveat(), m.model->meaningUnavailable());
    d.phase = DownloadState::Phase::downloading;
    d.received = 30;
    d.total = 100;
    // While downloading, the badge and the progress both switch from the index's one third to the
    // download's 30 of 100.
    m.model->setDownload(d);
    EXPECT_EQ(m.model->activityBadge(), QStringLiteral("Downloading model \u00B7 30%"));
    EXPECT_EQ(m.model->meaningUnavailable(), QStringLiteral("Matching words only until the model has downloaded (30%)"));
    EXPECT_DOUBLE_EQ(*m.model->progress(), 0.3);
}

TEST(AppModel, LibraryReadyAndBreakdown) {
    Model m;
    // The code folder must not enter the folder counts: totalFolders below stays at the two
    // ordinary roots.
    m.model->editSettings([](AppSettings& s) { s.codeRoots = {QStringLiteral("/code")}; });
    IndexStatus s = idle(10, 2);
    s.files = 20;
    s.code.files = 5;
    s.code.searchable = 4;
    // The engine reports this root missing while the canned answer still calls it reachable. The
    // engine's word is enough to count it as needing attention, which leaves 2 - 1 = 1 accessible.
    s.missingRoots = {QStringLiteral("/data/b")};
    m.model->setStatus(s);
    EXPECT_TRUE(m.model->isLibraryReady());
    const IndexBreakdown b = m.model->indexBreakdown();
    EXPECT_EQ(b.totalFolders, 2);
    EXPECT_EQ(b.attentionFolders, 1);
    EXPECT_EQ(b.accessibleFolders, 1);
    // Ordinary and code files are added together: 20 + 5 found and 10 + 4 searchable.
    EXPECT_EQ(b.discoveredFiles, 25);
    EXPECT_EQ(b.searchableFiles, 14);
    // What is neither searchable nor pending: 25 - 14 - 2 = 9.
    EXPECT_EQ(b.skippedFiles, 9);
    EXPECT_FALSE(b.isSearchableHealthy);
    EXPECT_FALSE(b.isFoldersHealthy);
    m.gone("/data/a");
    m.gone("/data/b");
    // No new status is set in between; the changed folder answers alone end readiness.
    EXPECT_FALSE(m.model->isLibraryReady());
    EXPECT_EQ(m.model->unavailableRoots(), (QStringList{"/data/a", "/data/b"}));
}

TEST(AppModel, EqualStatusIsAnnouncedOnce) {
    Model m;
    // Counting begins after the fixture's own set-up calls, so those can't add to the total.
    const auto count = countEmissions(m.model.get(), &AppModel::statusChanged);
    m.model->setStatus(idle(3));
    // A separate but equal object, so the model has to compare values to stay quiet.
    m.model->setStatus(idle(3));
    EXPECT_EQ(*count, 1);
}

// Observers of an edit read the written values, and an edit that writes
// what was there already announces nothing.
TEST(AppModel, EditsAnnounceAfterTheWrite) {
    Model m;
    QStringList seenRoots;
    QStringList seenMissing;
    // The slot runs during the signal and reads the model itself. Announcing before the write
    // would leave the old two roots in seenRoots.
    QObject::connect(m.model.get(), &AppModel::settingsChanged, m.model.get(),
                     [&] { seenRoots = m.model->settings().roots; });
    QObject::connect(m.model.get(), &AppModel::statusChanged, m.model.get(),
                     [&] { seenMissing = m.model->status().missingRoots; });
    const auto settingsCount = countEmissions(m.model.get(), &AppModel::settingsChanged);
    m.model->editSettings([](AppSettings& s) { s.roots = {QStringLiteral("/data/c")}; });
    EXPECT_EQ(seenRoots, QStringList{QStringLiteral("/data/c")});
    m.model->editSettings([](AppSettings& s) { s.roots = {QStringLiteral("/data/c")}; });
    // Covers both edits: the first changes the roots and the second writes the same list again.
    EXPECT_EQ(*settingsCount, 1);
    m.model->editStatus([](IndexStatus& s) { s.missingRoots = {QStringLiteral("/data/c")}; });
    EXPECT_EQ(seenMissing, QStringList{QStringLiteral("/data/c")});
}

TEST(AppModel, UncheckedFoldersAreAskedForOffTheMainThread) {
    FolderHealth health;
    AppSettings settings;
    settings.roots = {QStringLiteral("/definitely/not/here")};
    // Built without the fixture, so this root has no canned answer. The model file isn't ready
    // here either, but with nothing pending the line doesn't mention it.
    AppModel model(settings, &health);
    model.setStatus(idle(4));
    // Not checked yet: the line follows the engine, and a check is under way.
    EXPECT_EQ(model.statusLine(), QStringLiteral("4 files indexed"));
    const auto count = countEmissions(&health, &FolderHealth::changed);
    // Asserted, since the next line means nothing until the folder check has answered.
    ASSERT_TRUE(waitFor([&] { return *count > 0; }));
    // The only root is missing, so all are, and the folder text replaces the count without a new
    // status.
    EXPECT_EQ(model.statusLine(), QStringLiteral("Folders unavailable \u00B7 choose a folder to search"));
}

} // namespace
