// The panel's actions on results: what a trash that partly fails reports and
// prunes, its undo, and the wording of every copy.
#include "files/FileMenuActions.h"
#include "enginelink/SimilarSearchRequest.h"

#include "PanelTestSupport.h"
#include "Platform/Trash.h"
#include "Platform/UserDefaults.h"
#include "components/FakeScheduler.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs the panel's actions on result rows against real files in a temporary folder and records
// what they report. SetUp wires FileMenuActions to a trash inside that folder, a fake clock for
// the toasts, and lambdas that stand for the text index, the file manager and the search history.
// Signals fill the lists of notes, toast messages and trashed ids, which the tests then read.
// Trash, undo, new folder and archive finish after the call returns, so tests wait for their
// signals or files; copies and reveals are read right after the call.
class FileMenuActionsRows : public ::testing::Test {
protected:
    // The order matters: the shield is built on the defaults, and Services takes plain pointers,
    // so files, toasts and shield must exist before the actions are made from it.
    void SetUp() override {
        isolateUserFolders();
        defaults = std::make_unique<UserDefaults>(QStringLiteral("PanelActions"), temp.file(QStringLiteral("defaults")));
        shield = std::make_unique<PrivacyShieldStore>(*defaults, center);
        auto clock = std::make_unique<FakeScheduler>();
        toasts = std::make_unique<ToastManager>(std::move(clock));
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        const QString trash = temp.file(QStringLiteral("Trash"));
        // The mover returns where the file ended up in the trash, which is what an undo needs to
        // bring it back.
        files = std::make_unique<FileOperationManager>(
            [trash](const QString& path) { return Trash::moveToTrash(path, trash, true).trashedPath; });
        FileMenuActions::Services services;
        services.files = files.get();
        services.toasts = toasts.get();
        services.shield = shield.get();
        services.pasteboard = &pasteboard;
        // Answers within the call, so a test can read the note at once. An id absent from segments
        // gives no value, while one stored with an empty string gives an empty text; the two are
        // different answers.
        services.segmentText = [this](qint64 id, bool, std::function<void(std::optional<QString>)> answer) {
            answer(segments.count(id) ? std::optional<QString>(segments[id]) : std::nullopt);
        };
        services.reveal = [this](const QStringList& paths) { revealed = paths; };
        services.recordSearch = [this](const QString& query) { recorded << query; };
        actions = std::make_unique<FileMenuActions>(services);
        QObject::connect(actions.get(), &FileMenuActions::note, [this](const QString& text) { notes << text; });
        // The ids pile up over several trashes while trashReports counts the signals, so a test
        // can tell that no further report came.
        QObject::connect(actions.get(), &FileMenuActions::rowsTrashed,
                         [this](const QSet<QString>& ids) { trashedIDs.unite(ids); ++trashReports; });
    }

    // Writes a real file and describes it as a result. The id is the relative path with a prefix,
    // so "a.txt" has the id "id:a.txt", and a mix-up of ids and paths would show in the
    // comparisons.
    ResultRow row(const QString& relative, const QByteArray& contents = "x") {
        ResultRow r = ResultRow();
        r.url = temp.write(relative, contents);
        r.id = QStringLiteral("id:") + relative;
        r.name = QFileInfo(r.url).fileName();
        return r;
    }

    QString clipboardText() const { return pasteboard.mimeData().text(); }

    // Members are destroyed in reverse order, so the temporary folder goes last, and actions goes
    // before the files, toasts and shield it was given pointers to.
    TempFolder temp;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<ToastManager> toasts;
    std::unique_ptr<FileOperationManager> files;
    std::unique_ptr<FileMenuActions> actions;
    MimePasteboard pasteboard;
    std::map<qint64, QString> segments;
    QStringList notes;
    QStringList announced;  // every toast's message, shown or only spoken
    QStringList revealed;
    QStringList recorded;
    QSet<QString> trashedIDs;
    int trashReports = 0;
};

TEST_F(FileMenuActionsRows, aTrashThatPartlyFailsReportsWhatMovedOffersUndoAndPrunesOnlyThat) {
    ResultRow first = row(QStringLiteral("a.txt"));
    ResultRow held = row(QStringLiteral("locked/b.txt"));
    ResultRow probe = row(QStringLiteral("locked/probe.txt"));
    ResultRow last = row(QStringLiteral("c.txt"));
    LockedFolder lock(temp.file(QStringLiteral("locked")));
    // Tries the lock on a spare file first. Where a read-only folder does not keep its entries,
    // nothing would fail to move and the test would prove nothing, so it is skipped.
    if (!lock.holds(probe.url, temp.file(QStringLiteral("probe-away"))))
        GTEST_SKIP() << "this file system lets every entry of a read-only folder move";

    actions->trashSelected({first, held, last});
    ASSERT_TRUE(waitFor([&] { return trashReports > 0; }));

    // The panel removes rows by these ids, so the row whose file stayed behind must not be among
    // them.
    EXPECT_EQ(trashedIDs, (QSet<QString>{first.id, last.id}));
    EXPECT_FALSE(QFileInfo::exists(first.url));
    EXPECT_TRUE(QFileInfo::exists(held.url));
    ASSERT_TRUE(toasts->currentToast());
    // The toast and the note count differently: of three rows with one held back, the toast says 2
    // moved and 1 not, while the note says 2 of 3.
    EXPECT_EQ(toasts->currentToast()->message,
              QStringLiteral("Moved 2 items to Trash; couldn't move 1. Undo (Ctrl+Z) is available."));
    EXPECT_EQ(toasts->currentToast()->actionTitle, QStringLiteral("Undo"));
    EXPECT_EQ(notes, QStringList{QStringLiteral("Moved 2 of 3 items to Trash")});

    // The toast's Undo puts back exactly the two that moved.
    toasts->currentToast()->action();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(first.url) && QFileInfo::exists(last.url); }));
    // The files can be back before the toast says so, hence a second wait for the message.
    ASSERT_TRUE(waitFor([&] { return announced.contains(QStringLiteral("Restored 2 items")); }));
    // The undo used up its entry, and restoring did not leave a new one to undo.
    EXPECT_FALSE(files->canUndo());
}

TEST_F(FileMenuActionsRows, aTrashOfOneNamesItAndATrashWhereNothingMovedSaysSo) {
    ResultRow one = row(QStringLiteral("report.pdf"));
    actions->trashSelected({one});
    ASSERT_TRUE(waitFor([&] { return trashReports > 0; }));
    EXPECT_EQ(toasts->currentToast()->message, QStringLiteral("Moved “report.pdf” to Trash"));
    EXPECT_EQ(notes.last(), QStringLiteral("Moved to Trash"));

    // Built by hand because row() would create the file, and this one must not exist.
    ResultRow gone;
    gone.url = temp.file(QStringLiteral("never-there.txt"));
    gone.id = QStringLiteral("gone");
    gone.name = QStringLiteral("never-there.txt");
    actions->trashSelected({gone});
    // A trash where nothing moved sends no rowsTrashed, so the wait is for the second note, and
    // the count of reports below must still be 1.
    ASSERT_TRUE(waitFor([&] { return notes.size() == 2; }));
    EXPECT_EQ(notes.last(), QStringLiteral("Could not move to Trash"));
    EXPECT_EQ(trashReports, 1);
}

TEST_F(FileMenuActionsRows, newFolderArchiveAndUndoSpeakTheLinuxWording) {
    // Undo with an empty history must still answer, or the shortcut would seem dead.
    actions->undoLastFileAction();
    ASSERT_TRUE(waitFor([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced.last(), QStringLiteral("Nothing to undo"));

    ResultRow report = row(QStringLiteral("docs/report.pdf"));
    actions->newFolderWithSelected(report);
    // The waits in this test compare the exact number of messages, so a step that announced
    // nothing would time out here.
    ASSERT_TRUE(waitFor([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced.last(), QStringLiteral("Created “New Folder with Items” with “report.pdf”"));
    EXPECT_EQ(toasts->currentToast()->actionTitle, QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_FALSE(QFileInfo::exists(report.url));
    toasts->currentToast()->action();
    ASSERT_TRUE(waitFor([&] { return announced.size() == 3; }));
    EXPECT_EQ(announced.last(), QStringLiteral("Restored “report.pdf”"));
    EXPECT_TRUE(QFileInfo::exists(report.url));

    // Both files lie in docs, and the archive is expected beside them. The undo just before is
    // needed for this step, since it put report.pdf back at its old path.
    actions->zipMarkedRows({report, row(QStringLiteral("docs/notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return announced.size() == 4; }));
    EXPECT_EQ(announced.last(), QStringLiteral("Created Archive.zip"));
    EXPECT_EQ(notes.last(), QStringLiteral("Created Archive.zip"));
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("docs/Archive.zip"))));

    actions->trashSelected({report});
    ASSERT_TRUE(waitFor([&] { return trashReports == 1; }));
    // Ctrl+Z undoes the panel's newest entry, the one the trash's toast offers.
    actions->undoLastFileAction();
    // The same words were announced earlier, after the new folder was undone, so this looks at the
    // last message; searching the whole list would succeed too early.
    ASSERT_TRUE(waitFor([&] { return announced.last() == QStringLiteral("Restored “report.pdf”"); }));
    EXPECT_TRUE(QFileInfo::exists(report.url));
}

TEST_F(FileMenuActionsRows, copiesAreCalledMaskedOnlyWhenMaskingRanAndFileCopiesNeverPaths) {
    // One setting of the shield with the notes it must lead to; emailMasked says whether the
    // address in the excerpt has to be gone from the clipboard.
    struct Case {
        const char* name;
        bool shieldOn;
        bool redact;
        const char* quoteNote;
        const char* textNote;
        bool emailMasked;
    };
    // "Transient" follows the shield alone, while "masked" needs the shield and the masking
    // setting together. The first row has masking set but the shield off, so its copies must be
    // plain.
    const Case cases[] = {
        {"shield off", false, true, "Copied quote with citation", "Copied text from notes.txt", false},
        {"shield on, masking off", true, false, "Copied quote (transient)", "Copied text (transient)", false},
        {"shield on, masking on", true, true, "Copied masked quote (transient)", "Copied masked text (transient)", true},
    };
    ResultRow passage = row(QStringLiteral("notes.txt"));
    passage.excerpt = QStringLiteral("write to ada.lovelace@example.org today");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shield->setRedactSensitiveText(c.redact);
        shield->setIsActive(c.shieldOn);
        // The list is emptied for each case, because the checks below count from its start: first
        // the quote, then the text, then the two file copies.
        notes.clear();
        actions->copyCitationSelected(passage);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.last(), QString::fromUtf8(c.quoteNote));
        EXPECT_EQ(clipboardText().contains(QStringLiteral("ada.lovelace@")), !c.emailMasked) << clipboardText().toStdString();
        actions->copyTextSelected(passage);
        EXPECT_EQ(notes.last(), QString::fromUtf8(c.textNote));
        EXPECT_EQ(clipboardText().contains(QStringLiteral("ada.lovelace@")), !c.emailMasked) << clipboardText().toStdString();

        // File items are files in every note, never paths.
        actions->copySelected({passage});
        actions->copySelected({passage, row(QStringLiteral("other.txt"))});
        // mid(2) skips the notes for the quote and the text and leaves those of the two file
        // copies.
        for (const QString& note : notes.mid(2)) EXPECT_FALSE(note.contains(QStringLiteral("path"), Qt::CaseInsensitive)) << note.toStdString();
        EXPECT_EQ(notes.last(), c.shieldOn ? QStringLiteral("Copied 2 files (transient)") : QStringLiteral("Copied 2 files"));
        EXPECT_EQ(pasteboard.mimeData().urls().size(), 2);
    }
}

TEST_F(FileMenuActionsRows, passagesComeFromTheExcerptThenTheSegmentElseThePath) {
    ResultRow bare = row(QStringLiteral("bare.txt"));
    // A row with neither excerpt nor segment still gives the citation something to copy, its path.
    // Copying the text has no such fallback, because a path in place of the words would mislead.
    actions->copyCitationSelected(bare);
    EXPECT_EQ(notes.last(), QStringLiteral("Copied path"));
    EXPECT_EQ(clipboardText(), bare.url);
    actions->copyTextSelected(bare);
    EXPECT_EQ(notes.last(), QStringLiteral("No text available to copy"));

    ResultRow segment = row(QStringLiteral("segment.txt"));
    segment.segment = SegmentKind::chunk;  // a passage of the text, not a match on the name
    segment.segmentID = 7;
    // The blanks around the words show that the text is trimmed before it reaches the clipboard.
    segments[7] = QStringLiteral("  the segment's own words  ");
    actions->copyTextSelected(segment);
    EXPECT_EQ(notes.last(), QStringLiteral("Copied text from segment.txt"));
    EXPECT_EQ(clipboardText(), QStringLiteral("the segment's own words"));

    segments[8] = QString();  // an empty text counts as none
    segment.segmentID = 8;
    actions->copyTextSelected(segment);
    EXPECT_EQ(notes.last(), QStringLiteral("No text available to copy"));
}

TEST_F(FileMenuActionsRows, revealKeepsThePanelForAMissingFileAndRemembersOnlyRealQueries) {
    int hides = 0;
    QObject::connect(actions.get(), &FileMenuActions::hideRequested, [&] { ++hides; });
    // The row names a file that was never written, so the panel must stay open with its note and
    // the query must not be remembered.
    ResultRow gone;
    gone.url = temp.file(QStringLiteral("deleted.txt"));
    actions->revealSelected(gone, QStringLiteral("query"));
    EXPECT_EQ(notes.last(), QStringLiteral("Original file is missing or unavailable"));
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(recorded.isEmpty());

    ResultRow here = row(QStringLiteral("here.txt"));
    // All three reveals hide the panel, but only the first query is recorded, and trimmed: the
    // second is blank, and the third comes while the shield is active.
    actions->revealSelected(here, QStringLiteral("  holiday  "));
    actions->revealSelected(here, QStringLiteral("   "));
    shield->setIsActive(true);
    actions->revealSelected(here, QStringLiteral("secret plans"));
    EXPECT_EQ(recorded, QStringList{QStringLiteral("holiday")});
    EXPECT_EQ(revealed, QStringList{here.url});
    EXPECT_EQ(hides, 3);
}

TEST_F(FileMenuActionsRows, similarSearchesOfCodeStayInCode) {
    ResultRow code = row(QStringLiteral("main.cpp"));
    code.kind = FileKind::code;
    code.segmentID = 3;
    // Without a filter, a code row limits the search to code. A filter the user has set wins, as
    // with video below, and a picture gets no limit at all.
    const auto request = SimilarSearchRequest::forRow(code, std::nullopt);
    EXPECT_EQ(request.kinds, (QSet<FileKind>{FileKind::code}));
    EXPECT_EQ(request.matchText, QStringLiteral("Similar to main.cpp"));
    EXPECT_EQ(request.limit, 40);
    EXPECT_EQ(SimilarSearchRequest::forRow(code, QSet<FileKind>{FileKind::video}).kinds, QSet<FileKind>{FileKind::video});
    ResultRow picture = row(QStringLiteral("a.png"));
    picture.kind = FileKind::image;
    EXPECT_FALSE(SimilarSearchRequest::forRow(picture, std::nullopt).kinds);
    EXPECT_EQ(SimilarSearchRequest::note(0), QStringLiteral("No similar items found"));
    EXPECT_EQ(SimilarSearchRequest::note(3), QStringLiteral("Found 3 similar items"));
}

} // namespace
