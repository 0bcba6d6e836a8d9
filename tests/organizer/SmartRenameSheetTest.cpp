// The rename-from-contents sheet on real files in a scratch folder: the live
// checks of the typed name, clashes and their numbered names, the rename with
// its announcement and notification, a file that vanishes, and how arriving
// suggestions fill the field.
#include "workflows/organizer/SmartRenameSheet.h"

#include "Platform/NotificationCenter.h"
#include "components/ResultRow.h"
#include "components/SmoothActionButton.h"
#include "workflows/organizer/RenameSuggestionChip.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/StudioNotifications.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Polls the predicate on the calling thread and pumps the Qt event loop between checks, so timers
// and results queued from other threads can reach the sheet while a test waits. The predicate is
// tried before the clock, so a condition that already holds returns true at once. The limit is
// tested once per pass, so a wait can run slightly past it.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Builds suggestions in falling order of score. The subtraction happens before the value is
// passed, so the first name gets 0.9, the second 0.8 and a sixth about 0.4. List order and score
// order therefore agree.
QList<SmartRenameCandidate> candidates(const QStringList& names, const QString& extension) {
    QList<SmartRenameCandidate> list;
    double score = 1.0;
    for (const QString& name : names) list.append(SmartRenameCandidate(name, extension, score -= 0.1, {}));
    return list;
}

class SmartRenameSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is static, so it has to be in place before a sheet is built. An empty list is
        // the default here; a test that wants suggestions replaces it before opening its sheet.
        SmartRenameSheet::setSuggestionSource([](const QString&) { return QList<SmartRenameCandidate>(); });
    }
    void TearDown() override {
        // Both hooks are static and would outlive the test. A follower may hold references to a
        // test's local variables, so it must not stay installed once they are gone.
        SmartRenameSheet::setSuggestionSource({});
        SmartRenameSheet::setCollectionsFollower({});
    }

    // Creates the file, or truncates one of the same name, and returns its full path. The content
    // is flushed when the QFile is destroyed on return. The check is an EXPECT because a gtest
    // ASSERT cannot be used in a function that returns a value.
    QString touch(const QString& name, const QByteArray& content = "x") {
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // A sheet on `name` whose suggestions have arrived.
    std::unique_ptr<SmartRenameSheet> open(const QString& name, SmartRenameSheet::RenamedHandler onRenamed = {}) {
        // The kind is pdf whatever the name, even for "notes" or "photo.jpg". A test that needs
        // another kind, or has to act before the suggestions arrive, builds its sheet directly.
        auto sheet = std::make_unique<SmartRenameSheet>(ResultRow::fromFile(folder.file(name), FileKind::pdf),
                                                        std::move(onRenamed));
        EXPECT_TRUE(waitUntil([&] { return !sheet->isAnalyzing(); }));
        return sheet;
    }

    // gtest builds a new fixture for each test, so each test has its own folder object. The
    // helpers resolve their bare names against it.
    TempFolder folder;
};

// Follows one rename from the warning to the closed sheet, checking that every listener gets the
// numbered name that was really used and not the one typed.
TEST_F(SmartRenameSheetTest, TakenNameIsNumberedRenamedAnnouncedAndFollowed) {
    const QString scan = touch(QStringLiteral("scan.pdf"), "scan");
    touch(QStringLiteral("Invoice.pdf"), "other");
    // Staged under the old path, so the checks after the rename can tell whether the shelf entry
    // moved to the new one.
    StagingShelfStore::shared().stage(scan);

    QStringList posted;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        StudioNotifications::fileWasRenamed, [&](const QString&, const NotificationCenter::Payload& payload) {
            // The paths travel in a nested "object" map, and the new one is also at the top level
            // of the payload. Each posting adds three strings, so the three-item comparison below
            // also proves there was just one.
            const QVariantMap object = payload.value(QStringLiteral("object")).toMap();
            posted << object.value(QStringLiteral("oldURL")).toString() << object.value(QStringLiteral("newURL")).toString()
                   << payload.value(QStringLiteral("newURL")).toString();
        });
    QStringList followed;
    SmartRenameSheet::setCollectionsFollower([&](const QString& from, const QString& to) { followed << from << to; });
    QString renamedTo;
    // Shared by the callback and the finished signal, to pin that the callback runs before the
    // dialog reports its end.
    QStringList order;
    auto sheet = open(QStringLiteral("scan.pdf"), [&](const QString& path) {
        renamedTo = path;
        order << QStringLiteral("onRenamed");
    });
    QStringList announcements;
    QObject::connect(sheet.get(), &SmartRenameSheet::announced, [&](const QString& text) { announcements << text; });
    QObject::connect(sheet.get(), &QDialog::finished, [&] { order << QStringLiteral("closed"); });

    EXPECT_EQ(sheet->baseName(), QStringLiteral("scan"));
    EXPECT_EQ(sheet->fileExtension(), QStringLiteral("pdf"));
    sheet->setBaseName(QStringLiteral("Invoice"));
    // The extension is not typed: "Invoice" joins the file's own "pdf" to give "Invoice.pdf",
    // which exists. A clash only warns, so the button stays enabled and the free name "Invoice
    // (1).pdf" is offered.
    EXPECT_TRUE(sheet->isCollision());
    EXPECT_EQ(sheet->fieldEdge(), QStringLiteral("clash"));
    EXPECT_EQ(sheet->messageText(), QStringLiteral("That name is taken, so it will be saved as “Invoice (1).pdf”"));
    EXPECT_TRUE(sheet->renameButton()->isEnabled());

    ASSERT_TRUE(sheet->submitRename());
    const QString expected = folder.file(QStringLiteral("Invoice (1).pdf"));
    EXPECT_EQ(renamedTo, expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_FALSE(QFile::exists(scan));
    // Reading the content back shows that the file already holding the name was not overwritten.
    QFile other(folder.file(QStringLiteral("Invoice.pdf")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("other"));
    EXPECT_EQ(announcements, QStringList{QStringLiteral("Renamed Invoice (1).pdf")});
    EXPECT_EQ(posted, (QStringList{scan, expected, expected}));
    EXPECT_EQ(followed, (QStringList{scan, expected}));
    EXPECT_TRUE(StagingShelfStore::shared().isStaged(expected));
    EXPECT_FALSE(StagingShelfStore::shared().isStaged(scan));
    EXPECT_EQ(order, (QStringList{QStringLiteral("onRenamed"), QStringLiteral("closed")}));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // The shelf is shared by the whole process and TearDown does not touch it, so the staged path
    // is removed here before other tests run.
    StagingShelfStore::shared().clear();
}

TEST_F(SmartRenameSheetTest, TypedNamesAreCheckedLive) {
    touch(QStringLiteral("report.pdf"));
    touch(QStringLiteral("notes"));
    touch(QStringLiteral("photo.jpg"));
    struct Case {
        const char* file;
        const char* typed;
        const char* message;  // under the field, "" for none
        // Separate from the message: an empty field and an unchanged name both disable the button
        // without any text.
        bool enabled;
    };
    // The checks apply to the final name, not just the typed text. "." is refused for "notes",
    // which has no extension, but accepted for "photo.jpg". A typed extension that matches the
    // file's own is not doubled, so "report.pdf" counts as the current name, while "Report.PDF"
    // differs in the case of its stem and may be renamed.
    const Case cases[] = {
        {"report.pdf", "", "", false},
        {"report.pdf", "   ", "Name cannot be empty", false},
        {"report.pdf", "a/b", "Name cannot contain slashes, backslashes, or colons", false},
        {"report.pdf", "a\\b", "Name cannot contain slashes, backslashes, or colons", false},
        {"report.pdf", "a:b", "Name cannot contain slashes, backslashes, or colons", false},
        {"notes", ".", "Name cannot be “.” or “..”", false},
        {"notes", "..", "Name cannot be “.” or “..”", false},
        {"photo.jpg", ".", "", true},            // "..jpg" is a name
        {"report.pdf", "report", "", false},     // the current name
        {"report.pdf", "report.pdf", "", false}, // the same, extension typed
        {"report.pdf", "Report.PDF", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " ← '" + c.typed + "'");
        // A new sheet for each row keeps one row's typed name and message from affecting the next.
        auto sheet = open(QString::fromUtf8(c.file));
        sheet->setBaseName(QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet->messageText(), QString::fromUtf8(c.message));
        EXPECT_EQ(sheet->renameButton()->isEnabled(), c.enabled);
        // isHidden reads the widget's own hidden state. isVisible would also depend on its parents
        // being on screen.
        EXPECT_EQ(sheet->caseButtons()->isHidden(), QString::fromUtf8(c.typed).isEmpty());
    }
    auto sheet = open(QStringLiteral("photo.jpg"));
    sheet->setBaseName(QStringLiteral("."));
    EXPECT_EQ(sheet->currentFinalName(), QStringLiteral("..jpg"));
}

// The typed ".PDF" is dropped and the file's own ".pdf" kept, so the first rename gives
// "Report.pdf". The second types a stem alone that differs from the current one only in case; the
// sheet must not take the file itself for a rival and number the name.
TEST_F(SmartRenameSheetTest, ExtensionKeepsItsSpellingAndCaseOnlyChangeIsNoClash) {
    touch(QStringLiteral("report.pdf"));
    auto sheet = open(QStringLiteral("report.pdf"));
    sheet->setBaseName(QStringLiteral("Report.PDF"));
    EXPECT_FALSE(sheet->isCollision());
    ASSERT_TRUE(sheet->submitRename());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Report.pdf"))));

    touch(QStringLiteral("invoice.pdf"));
    sheet = open(QStringLiteral("invoice.pdf"));
    sheet->setBaseName(QStringLiteral("Invoice"));
    EXPECT_FALSE(sheet->isCollision());
    EXPECT_EQ(sheet->messageText(), QString());
    ASSERT_TRUE(sheet->submitRename());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Invoice.pdf"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Invoice (1).pdf"))));
}

TEST_F(SmartRenameSheetTest, AnotherFileDifferingOnlyInCaseIsAClash) {
    // On a case-sensitive volume "Invoice.pdf" beside "invoice.pdf" is another
    // file: the rename numbers the name, so the sheet warns of it.
    touch(QStringLiteral("invoice.pdf"), "mine");
    // Needs a volume that keeps the two spellings apart; elsewhere this call would rewrite the
    // first file instead of making a second.
    touch(QStringLiteral("Invoice.pdf"), "theirs");
    auto sheet = open(QStringLiteral("invoice.pdf"));
    sheet->setBaseName(QStringLiteral("Invoice"));
    EXPECT_TRUE(sheet->isCollision());
    EXPECT_EQ(sheet->messageText(), QStringLiteral("That name is taken, so it will be saved as “Invoice (1).pdf”"));
    ASSERT_TRUE(sheet->submitRename());
    QFile theirs(folder.file(QStringLiteral("Invoice.pdf")));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("theirs"));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Invoice (1).pdf"))));
}

TEST_F(SmartRenameSheetTest, VanishedFileIsReportedAndNothingIsRenamed) {
    const QString path = touch(QStringLiteral("gone.pdf"));
    bool renamed = false;
    auto sheet = open(QStringLiteral("gone.pdf"), [&](const QString&) { renamed = true; });
    // A valid, changed name enables the button first, so its later disabling can only come from
    // the file's disappearance.
    sheet->setBaseName(QStringLiteral("Kept"));
    EXPECT_TRUE(sheet->renameButton()->isEnabled());
    ASSERT_TRUE(QFile::remove(path));
    // The sheet notices on its own, without an edit.
    EXPECT_TRUE(waitUntil([&] { return !sheet->renameButton()->isEnabled(); }, 30000));
    EXPECT_EQ(sheet->messageText(), QStringLiteral("“gone.pdf” no longer exists in this folder"));
    EXPECT_EQ(sheet->fieldEdge(), QStringLiteral("error"));
    // A direct call is refused too, not just the button, and the callback must not run for it.
    EXPECT_FALSE(sheet->submitRename());
    EXPECT_FALSE(renamed);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Kept.pdf"))));
}

TEST_F(SmartRenameSheetTest, FailedRenameShowsTheErrorUntilTheNameIsEdited) {
    // A name longer than the file system holds passes the live checks; the
    // rename itself refuses it.
    const QString path = touch(QStringLiteral("long.pdf"));
    auto sheet = open(QStringLiteral("long.pdf"));
    // With ".pdf" the name comes to 304 characters, beyond the 255 that common file systems allow
    // for one name.
    sheet->setBaseName(QString(300, QLatin1Char('n')));
    EXPECT_TRUE(sheet->renameButton()->isEnabled());
    EXPECT_FALSE(sheet->submitRename());
    ASSERT_TRUE(sheet->errorMessage().has_value());
    EXPECT_EQ(*sheet->errorMessage(), QStringLiteral("Invalid filename: contains illegal path or separator characters."));
    EXPECT_EQ(sheet->messageText(), *sheet->errorMessage());
    EXPECT_EQ(sheet->fieldEdge(), QStringLiteral("error"));
    // A failed rename must not close the sheet as accepted, and the file must still be under its
    // old name.
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(path));
    sheet->setBaseName(QStringLiteral("short"));
    EXPECT_FALSE(sheet->errorMessage().has_value());
    EXPECT_EQ(sheet->messageText(), QString());
}

TEST_F(SmartRenameSheetTest, SuggestionsFillTheUntouchedFieldAndShowFourChips) {
    touch(QStringLiteral("scan.pdf"));
    SmartRenameSheet::setSuggestionSource([](const QString&) {
        // Six names, more than the sheet shows as chips: all six stay in the candidate list, but
        // only four chips are made.
        return candidates({"Annual Report", "Budget", "Minutes", "Agenda", "Letter", "Memo"}, QStringLiteral("pdf"));
    });
    auto sheet = open(QStringLiteral("scan.pdf"));
    EXPECT_EQ(sheet->candidates().size(), 6);
    // The first suggestion replaces the stem "scan" because nobody has edited the field yet.
    EXPECT_EQ(sheet->baseName(), QStringLiteral("Annual Report"));
    ASSERT_EQ(sheet->chips().size(), 4);
    EXPECT_TRUE(sheet->chips()[0]->isSelected());
    // Chips follow the field without regard to case, so "BUDGET" selects the "Budget" chip and
    // releases the first.
    sheet->setBaseName(QStringLiteral("BUDGET"));
    EXPECT_FALSE(sheet->chips()[0]->isSelected());
    EXPECT_TRUE(sheet->chips()[1]->isSelected());
    sheet->chips()[2]->click();
    EXPECT_EQ(sheet->baseName(), QStringLiteral("Minutes"));
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Minutes"));
    EXPECT_TRUE(sheet->noTextNotice()->isHidden());
}

TEST_F(SmartRenameSheetTest, LateSuggestionsLeaveATypedNameAlone) {
    touch(QStringLiteral("scan.pdf"));
    // Holds the source back until the test has typed. It is atomic because the source runs on
    // another thread, and shared so that it lives as long as the lambda that reads it.
    auto gate = std::make_shared<std::atomic<bool>>(false);
    SmartRenameSheet::setSuggestionSource([gate](const QString&) {
        while (!gate->load()) QThread::msleep(2);
        return candidates({"Annual Report"}, QStringLiteral("pdf"));
    });
    // Built directly, since open() would wait for suggestions that the closed gate is holding
    // back.
    SmartRenameSheet sheet(ResultRow::fromFile(folder.file(QStringLiteral("scan.pdf")), FileKind::pdf));
    EXPECT_TRUE(sheet.isAnalyzing());
    sheet.setBaseName(QStringLiteral("Mine"));
    gate->store(true);
    ASSERT_TRUE(waitUntil([&] { return !sheet.isAnalyzing(); }));
    EXPECT_EQ(sheet.baseName(), QStringLiteral("Mine"));
    // The late suggestion is still offered as a chip; only the field is left as typed.
    EXPECT_EQ(sheet.chips().size(), 1);
}

TEST_F(SmartRenameSheetTest, NoTextLeavesTheStemAndSaysSo) {
    touch(QStringLiteral("blank.pdf"));
    auto sheet = open(QStringLiteral("blank.pdf"));
    EXPECT_EQ(sheet->baseName(), QStringLiteral("blank"));
    EXPECT_FALSE(sheet->noTextNotice()->isHidden());
    EXPECT_TRUE(sheet->chips().isEmpty());
}

// With the application's own suggestions, a plain text file and a Markdown
// note are named from their first lines, not called empty of text.
TEST_F(SmartRenameSheetTest, TextDocumentsAreNamedFromTheirOwnText) {
    // Removes the empty stub that SetUp installed.
    SmartRenameSheet::setSuggestionSource({});
    // The first row starts with a blank line and an indented title, so both must be skipped. The
    // second expects the Markdown "# " to be dropped from the heading.
    const struct {
        const char* name;
        QByteArray text;
        const char* suggested;
    } rows[] = {
        {"untitled.txt", "\n  Harbour Lighthouse Survey\nKeeper's notes for the spring.\n", "Harbour Lighthouse Survey"},
        {"note.md", "# Sourdough Starter Log\n\nDay one: flour and water.\n", "Sourdough Starter Log"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        touch(QString::fromUtf8(row.name), row.text);
        // Built directly because open() would mark the file as a pdf, and these rows need the
        // document kind.
        auto sheet = std::make_unique<SmartRenameSheet>(
            ResultRow::fromFile(folder.file(QString::fromUtf8(row.name)), FileKind::doc));
        ASSERT_TRUE(waitUntil([&] { return !sheet->isAnalyzing(); }));
        EXPECT_EQ(sheet->baseName(), QString::fromUtf8(row.suggested));
        EXPECT_TRUE(sheet->noTextNotice()->isHidden());
    }
}

TEST_F(SmartRenameSheetTest, CaseStyles) {
    touch(QStringLiteral("scan.pdf"));
    auto sheet = open(QStringLiteral("scan.pdf"));
    // "title" picks the method: title case when true, kebab case when false. Kebab case drops the
    // brackets in "Annual Report (Final)". "!!!" has no letter or digit to build a name from, so
    // it stays as typed instead of becoming empty.
    const struct {
        const char* typed;
        bool title;
        const char* result;
    } cases[] = {
        {"ANNUAL REPORT 2024", true, "Annual Report 2024"},
        {"hello world", true, "hello world"},
        {"Annual Report (Final)", false, "annual-report-final"},
        {"!!!", false, "!!!"},
    };
    for (const auto& c : cases) {
        // All rows share one sheet, so the name is set again before each conversion.
        sheet->setBaseName(QString::fromUtf8(c.typed));
        c.title ? sheet->applyTitleCase() : sheet->applyKebabCase();
        EXPECT_EQ(sheet->baseName(), QString::fromUtf8(c.result)) << c.typed;
    }
}

} // namespace

TEST_F(SmartRenameSheetTest, ClosingCancelsTheRecognition) {
    touch(QStringLiteral("scan.pdf"));
    auto sheet = open(QStringLiteral("scan.pdf"));
    // open() has already waited for the analysis to end, so finishing normally does not count as
    // cancelling. Rejecting the dialog sets the flag even though no suggestions are pending.
    EXPECT_FALSE(sheet->recognitionCancelled());
    sheet->reject();
    EXPECT_TRUE(sheet->recognitionCancelled());
}
