// The PDF page tool sheet on small PDFs written by the tests: the document
// check, default output names, each of the four cuts run to its result,
// the feedback of the range field, and that nothing existing is replaced
// unless the user picked it.
#include "tools/PDFCutSheet.h"

#include "Platform/PowerState.h"
#include "components/ElidedLabel.h"
#include "components/SmoothActionButton.h"
#include "components/StudioSheetScaffold.h"
#include "documents/PDFManipulator.h"
#include "documents/PdfFixtures.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using SheetMode = PDFCutSheet::CutMode;
using Kind = PDFCutSheet::ProcessState::Kind;

// A file that cannot be opened reads as empty bytes, just like an empty file, so compare the
// result with content known not to be empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// GoogleTest builds a fresh fixture for each test, so the folder and both recording lists start
// out empty. The sheet's open and reveal requests land in those lists and can be checked as plain
// data.
class PDFCutSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Default-made readings stand in for the machine's own power state. The lambda captures
        // nothing, so it may stay installed after the fixture is gone.
        PowerState::shared().setSource([] { return PowerReadings{}; });
        // Both callbacks capture this fixture, so they must not outlive it; TearDown replaces them
        // before the lists they write to are destroyed.
        PDFCutSheet::setDesktop({[this](const QString& path) { opened << path; },
                                 [this](const QStringList& paths) { revealed << paths; }});
    }
    void TearDown() override { PDFCutSheet::setDesktop({}); }

    // Writes a fixture PDF into the test's own folder and returns its path. The cut's default
    // output lands beside the source, so each test sees only its own files there.
    QString pdf(const QString& name, int pages, int padding = 0) {
        return PdfFixtures::write(folder.file(name), pages, padding);
    }

    // A sheet whose document check has finished.
    std::unique_ptr<PDFCutSheet> open(const QString& path, int page = 1) {
        auto sheet = std::make_unique<PDFCutSheet>(path, page);
        // The check finishes while events are being processed, hence the wait here. A function
        // that returns a value cannot use the ASSERT macros, so a timeout is recorded as a failure
        // and the sheet is handed back all the same.
        EXPECT_TRUE(waitForEvents([&] { return !sheet->isValidating(); }, 20000, 20, 2));
        return sheet;
    }

    // Runs the cut and waits for its end; the states it went through.
    QList<PDFCutSheet::ProcessState> run(PDFCutSheet& sheet) {
        QList<PDFCutSheet::ProcessState> seen;
        // Connected before the click so that the very first processing state is caught too; the
        // split test relies on finding it at the front of the list.
        auto connection = QObject::connect(&sheet, &PDFCutSheet::stateChanged, [&] { seen << sheet.state(); });
        EXPECT_TRUE(sheet.runButton()->isEnabled());
        sheet.runButton()->click();
        // Waiting for "not processing" works only because the click itself already puts the sheet
        // into processing. If the state changed later, this would return at once with the sheet
        // still idle.
        EXPECT_TRUE(waitForEvents([&] { return sheet.state().kind != Kind::processing; }, 20000, 20, 2));
        // The lambda refers to the local list, while the sheet lives on in the caller. Without
        // this, a later state change, such as tryAgain() or a second run, would write to a list
        // that no longer exists.
        QObject::disconnect(connection);
        return seen;
    }

    TempFolder folder;
    QStringList opened;
    // One entry per reveal request, each holding the whole list of paths passed in that request.
    QList<QStringList> revealed;
};

TEST_F(PDFCutSheetTest, ThisPageTakesTheClampedPageAndNeverReplacesADefaultName) {
    const QString source = pdf(QStringLiteral("Report.pdf"), 12);
    const QByteArray original = contents(source);
    // Nothing waits for this sheet's check, so the page count is not known yet and the requested
    // page 40 goes into the name unclamped. The sheet opened below has the count and brings 40
    // down to 12.
    PDFCutSheet early(source, 40);
    EXPECT_EQ(QFileInfo(early.destinationFileURL()).fileName(), QStringLiteral("Report (Page 40).pdf"));

    auto sheet = open(source, 40);
    EXPECT_EQ(sheet->currentPage(), 12);
    EXPECT_EQ(sheet->extractRangeText(), QStringLiteral("12"));
    EXPECT_EQ(sheet->sheetSubtitle(), QStringLiteral("Report.pdf · 12 pages"));
    // The header shows the line once the check is done (it began as the name).
    QStringList headerLines;
    // Only labels directly under a scaffold are collected, so an elided label nested deeper cannot
    // satisfy or spoil the two header checks.
    for (const auto* scaffold : sheet->findChildren<StudioSheetScaffold*>())
        for (const ElidedLabel* line : scaffold->findChildren<ElidedLabel*>(QString(), Qt::FindDirectChildrenOnly))
            headerLines << line->text();
    EXPECT_TRUE(headerLines.contains(QStringLiteral("Report.pdf · 12 pages")));
    EXPECT_FALSE(headerLines.contains(QStringLiteral("Report.pdf")));
    EXPECT_EQ(sheet->actionButtonTitle(), QStringLiteral("Extract Page 12"));
    const QString named = folder.file(QStringLiteral("Report (Page 12).pdf"));
    EXPECT_EQ(sheet->activeDestinationURL(), named);

    // The default name is taken after it was worked out: the cut numbers it.
    QFile taken(named);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("keep me");
    // Closing writes the bytes out before the cut looks at the folder, so it meets a finished file
    // at that name.
    taken.close();
    run(*sheet);
    ASSERT_EQ(sheet->state().kind, Kind::success) << sheet->state().message.toStdString();
    // With "Report (Page 12).pdf" taken, the cut appends " 2" before the extension. The message
    // and the output list must both carry this final name and not the one shown before the run.
    const QString written = folder.file(QStringLiteral("Report (Page 12) 2.pdf"));
    EXPECT_EQ(sheet->state().message, QStringLiteral("Saved Page 12 to “Report (Page 12) 2.pdf”"));
    EXPECT_EQ(sheet->state().outputURLs, QStringList{written});
    EXPECT_EQ(contents(named), QByteArray("keep me"));
    EXPECT_EQ(PdfFixtures::pdfinfoPages(written), 1);
    // Each fixture page carries its original number as text. Page 1 of the output reading "Marker
    // page 12" shows that the right page was copied, which a page count alone could not.
    EXPECT_EQ(PdfFixtures::pageText(written, 1), QStringLiteral("Marker page 12"));
    EXPECT_EQ(contents(source), original);
    EXPECT_EQ(sheet->shownTitle(), QStringLiteral("PDF Saved"));

    // "Open PDF" opens the file and closes the sheet.
    ASSERT_EQ(sheet->resultButtons().size(), 2);
    // Button 0 reveals the output and button 1 opens it. The size is asserted first because
    // indexing a shorter list would be invalid.
    sheet->resultButtons()[1]->click();
    EXPECT_EQ(opened, QStringList{written});
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(PDFCutSheetTest, AFileChosenInTheSaveDialogIsReplacedButNeverTheSource) {
    const QString source = pdf(QStringLiteral("Five.pdf"), 5);
    const QByteArray original = contents(source);
    auto sheet = open(source, 2);

    // Choosing the source is refused at once, before any run: the sheet goes to the failure state
    // and no custom destination is kept.
    sheet->applyChosenFile(source);
    EXPECT_EQ(sheet->state(), PDFCutSheet::ProcessState::failure(
                                  QStringLiteral("Cannot overwrite the source PDF. Please choose a different destination.")));
    EXPECT_FALSE(sheet->customFileURL().has_value());
    // Leaves the failure state so that the same sheet can take another destination and run.
    sheet->tryAgain();

    const QString chosen = folder.file(QStringLiteral("Chosen.pdf"));
    QFile existing(chosen);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // Picking an existing file here counts as consent to replace it, unlike a default name, which
    // gets numbered when it is taken.
    sheet->applyChosenFile(chosen);
    EXPECT_TRUE(sheet->hasCustomDestinationForCurrentMode());
    // The chosen file stays in force in the other file modes.
    sheet->setMode(SheetMode::customRange);
    sheet->setActiveRangeText(QStringLiteral("2-4"));
    EXPECT_EQ(sheet->activeDestinationURL(), chosen);
    run(*sheet);
    ASSERT_EQ(sheet->state().kind, Kind::success) << sheet->state().message.toStdString();
    EXPECT_EQ(sheet->state().message, QStringLiteral("Saved 3 pages to “Chosen.pdf”"));
    // Three readable pages, 2 to 4, also show that the "old" bytes were replaced and not kept or
    // added to.
    EXPECT_EQ(PdfFixtures::pdfinfoPages(chosen), 3);
    EXPECT_EQ(contents(source), original);

    sheet->tryAgain();
    // Dropping the chosen file brings back the default name, worked out from the current mode and
    // the range text, which has survived the run: "2-4" gives "Pages 2-4".
    sheet->resetCustomDestination();
    EXPECT_EQ(QFileInfo(sheet->activeDestinationURL()).fileName(), QStringLiteral("Five (Pages 2-4).pdf"));
}

// A range that comes to a single page must use the singular everywhere: "1 page" in the summary
// and message, "Page 4" in the file name. The preview follows the typed page 4 and not page 1, on
// which the sheet was opened.
TEST_F(PDFCutSheetTest, PageRangeOfOnePage) {
    auto sheet = open(pdf(QStringLiteral("Doc.pdf"), 5), 1);
    sheet->setMode(SheetMode::customRange);
    sheet->setActiveRangeText(QStringLiteral("4"));
    EXPECT_EQ(sheet->actionSummaryLine(), QStringLiteral("Extracts 1 page into a new document"));
    EXPECT_EQ(sheet->previewPageNumber(), 4);
    run(*sheet);
    ASSERT_EQ(sheet->state().kind, Kind::success) << sheet->state().message.toStdString();
    EXPECT_EQ(sheet->state().message, QStringLiteral("Saved 1 page to “Doc (Page 4).pdf”"));
}

TEST_F(PDFCutSheetTest, SplitAllReportsProgressAndWritesOneFilePerPage) {
    const QString source = pdf(QStringLiteral("Ten.pdf"), 10);
    auto sheet = open(source);
    sheet->setMode(SheetMode::splitAll);
    EXPECT_EQ(sheet->actionButtonTitle(), QStringLiteral("Split 10 Pages"));
    // Ten pages need two digits, so page 1 is written "01" and the names sort in page order.
    EXPECT_EQ(sheet->splitPatternDescription(), QStringLiteral("Files: “Ten (Page 01).pdf” … “(Page 10).pdf”"));
    EXPECT_EQ(sheet->actionSummaryLine(), QStringLiteral("Splits every page into 10 files"));
    // In split mode the destination is a folder for the page files, not a PDF.
    const QString folderPath = sheet->activeDestinationURL();
    EXPECT_EQ(QFileInfo(folderPath).fileName(), QStringLiteral("Ten (Split Pages)"));

    const QList<PDFCutSheet::ProcessState> seen = run(*sheet);
    ASSERT_EQ(sheet->state().kind, Kind::success) << sheet->state().message.toStdString();
    ASSERT_FALSE(seen.isEmpty());
    // The count starts at zero of ten, so the sheet knows the total before the first page is
    // reported.
    EXPECT_EQ(seen.first(), PDFCutSheet::ProcessState::processing(0, 10));
    int last = 0;
    for (const auto& state : seen) {
        // The list also holds the closing success state, whose count is no progress figure. Among
        // the processing states equal counts may repeat, but a lower one after a higher one fails.
        if (state.kind != Kind::processing) continue;
        EXPECT_GE(state.completed, last);
        last = state.completed;
    }
    EXPECT_EQ(sheet->state().message, QStringLiteral("Created 10 files in “Ten (Split Pages)”"));
    EXPECT_EQ(sheet->state().outputURLs.size(), 10);
    // Outputs are listed in page order, so index 6 is the file for page 7.
    EXPECT_EQ(PdfFixtures::pageText(sheet->state().outputURLs[6], 1), QStringLiteral("Marker page 7"));
    EXPECT_EQ(sheet->shownTitle(), QStringLiteral("Split Complete"));
    ASSERT_EQ(sheet->resultButtons().size(), 2);
    EXPECT_EQ(sheet->resultButtons()[1]->text(), QStringLiteral("Open Folder"));
    sheet->resultButtons()[0]->click();  // Show in the file manager
    // All ten paths go out in a single reveal request, not in ten separate ones.
    EXPECT_EQ(revealed, QList<QStringList>{sheet->state().outputURLs});
    // Revealing leaves the sheet open, whereas the open button in the first test accepts and
    // closes it.
    EXPECT_NE(sheet->result(), QDialog::Accepted);
}

TEST_F(PDFCutSheetTest, RemovePagesCountsWhatRemains) {
    const QString source = pdf(QStringLiteral("Five.pdf"), 5);
    const struct {
        const char* range;
        const char* message;
        // Original numbers of the pages that stay, in output order. Removing "2, 4" from five
        // pages leaves 1, 3, 5, so output page 2 must read "Marker page 3".
        QList<int> kept;
    } cases[] = {
        {"1-4", "Saved 1 remaining page to “Five (Without Pages 1-4).pdf”", {5}},
        {"2, 4", "Saved 3 remaining pages to “Five (Without Pages 2, 4).pdf”", {1, 3, 5}},
    };
    for (const auto& c : cases) {
        // Each case gets a new sheet on the same source, so no range text or result state carries
        // over from the case before.
        auto sheet = open(source);
        sheet->setMode(SheetMode::deletePages);
        sheet->setActiveRangeText(QString::fromUtf8(c.range));
        run(*sheet);
        ASSERT_EQ(sheet->state().kind, Kind::success) << sheet->state().message.toStdString();
        EXPECT_EQ(sheet->state().message, QString::fromUtf8(c.message));
        const QString written = sheet->state().outputURLs.value(0);
        // Stops here on a wrong page count, before the loop asks for the text of pages that are
        // not there.
        ASSERT_EQ(PdfFixtures::pdfinfoPages(written), c.kept.size());
        for (int i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(PdfFixtures::pageText(written, i + 1), QStringLiteral("Marker page %1").arg(c.kept[i]));
    }
}

TEST_F(PDFCutSheetTest, RangeFeedbackExplainsTheTextAndGuardsTheRun) {
    auto sheet = open(pdf(QStringLiteral("Ten.pdf"), 10));
    sheet->setMode(SheetMode::customRange);
    // Gives the parser's message for a text it rejects, or an empty string for one it accepts. The
    // expected error lines thus come from the parser itself and need no copy in the table.
    auto parserSays = [](const QString& text, int pages) {
        try {
            PDFManipulator::validateAndParsePageRange(text, pages);
        } catch (const PDFManipulatorError& error) {
            return error.message();
        }
        return QString();
    };
    // The rows fall into three groups. Blank or unfinished texts get a neutral hint and no red,
    // though the run stays blocked. Finished but wrong texts, such as "3-1" or "12" of 10 pages,
    // are errors. Valid ones show a count, where a repeated page counts once: "1,1,2" selects 2.
    // The escapes are en dash, em dash and minus sign, which must work like a typed hyphen.
    const struct {
        const char* text;
        const char* line;  // empty: the parser's own message, in red
        bool enabled;
    } cases[] = {
        {"", "Enter one or more page numbers to extract.", false},
        {"   ", "Enter one or more page numbers to extract.", false},
        {"1-", "Finish typing the page range…", false},
        {"1, ", "Finish typing the page range…", false},
        {"2\u2013", "Finish typing the page range…", false},
        {"3\u2014 ", "Finish typing the page range…", false},
        {"4\u2212", "Finish typing the page range…", false},
        {"3-1", "", false},
        {"3\u20131", "", false},
        {"0", "", false},
        {"12", "", false},
        {"a", "", false},
        {"1-2-3", "", false},
        {"1,,3", "", false},
        {"1 - 3", "3 of 10 pages selected", true},
        {"1\u20133", "3 of 10 pages selected", true},
        {"1,1,2", "2 of 10 pages selected", true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        sheet->setActiveRangeText(text);
        const PDFCutSheet::RangeFeedback feedback = sheet->rangeFeedback(false);
        // Tests the first character of the expected line: an empty string marks the rows that take
        // the parser's message.
        if (*c.line) {
            EXPECT_EQ(feedback.text, QString::fromUtf8(c.line));
            EXPECT_FALSE(feedback.isError);
        } else {
            EXPECT_EQ(feedback.text, parserSays(text.trimmed(), 10));
            // Needed because parserSays() returns an empty string for accepted text. If the parser
            // took a bad range and the sheet showed nothing, the comparison above would still
            // hold.
            EXPECT_FALSE(feedback.text.isEmpty());
            EXPECT_TRUE(feedback.isError);
        }
        // The query and the real button are checked side by side, since the two must agree for
        // every text.
        EXPECT_EQ(sheet->isActionDisabled(), !c.enabled);
        EXPECT_EQ(sheet->runButton()->isEnabled(), c.enabled);
    }
    EXPECT_EQ(sheet->rangeFeedback(false).text.isEmpty(), false);
    sheet->setActiveRangeText(QStringLiteral("1,,3"));
    // One message is spelled out here, as the table only compares the sheet with the parser and
    // would follow any change of wording.
    EXPECT_EQ(sheet->rangeFeedback(false).text, QStringLiteral("Empty page entry near a comma."));
    // Return in a faulty field starts nothing.
    sheet->submitRange();
    EXPECT_EQ(sheet->state().kind, Kind::idle);
    // An unfinished range names page 1 by default.
    sheet->setActiveRangeText(QStringLiteral("3-"));
    EXPECT_EQ(QFileInfo(sheet->activeDestinationURL()).fileName(), QStringLiteral("Ten (Page 1).pdf"));
}

TEST_F(PDFCutSheetTest, RemovalFeedbackNeedsOnePageLeft) {
    auto sheet = open(pdf(QStringLiteral("Three.pdf"), 3));
    sheet->setMode(SheetMode::deletePages);
    // Removing 1-3 of three pages is a well-formed range, yet nothing would remain. The line still
    // gives its counts but turns into an error, and the run is blocked.
    sheet->setActiveRangeText(QStringLiteral("1-3"));
    EXPECT_EQ(sheet->rangeFeedback(true).text, QStringLiteral("3 pages removed · 0 pages remaining"));
    EXPECT_TRUE(sheet->rangeFeedback(true).isError);
    EXPECT_TRUE(sheet->isActionDisabled());
    EXPECT_EQ(sheet->actionSummaryLine(), QStringLiteral("Keeps 0 pages after removing 3"));
    sheet->setActiveRangeText(QStringLiteral("2"));
    EXPECT_EQ(sheet->rangeFeedback(true).text, QStringLiteral("1 page removed · 2 pages remaining"));
    EXPECT_FALSE(sheet->rangeFeedback(true).isError);
    EXPECT_FALSE(sheet->isActionDisabled());
    // When removing, the preview shows the first page to be taken out, not the first one that
    // stays.
    EXPECT_EQ(sheet->previewPageNumber(), 2);
    EXPECT_EQ(QFileInfo(sheet->activeDestinationURL()).fileName(), QStringLiteral("Three (Without Page 2).pdf"));
}

TEST_F(PDFCutSheetTest, OnePageDocumentCannotBeSplitOrEmptied) {
    // Page 0 lies below the range and is raised to 1, the counterpart of page 40 being lowered to
    // 12 in the first test.
    auto sheet = open(pdf(QStringLiteral("One.pdf"), 1), 0);
    EXPECT_EQ(sheet->initialPage(), 1);
    EXPECT_TRUE(sheet->isSinglePageDocument());
    // The two range texts start differently: extraction is filled with the opening page, while
    // removal starts empty here.
    EXPECT_EQ(sheet->removeRangeText(), QString());
    EXPECT_EQ(sheet->extractRangeText(), QStringLiteral("1"));
    EXPECT_FALSE(sheet->isActionDisabled());
    for (SheetMode mode : {SheetMode::splitAll, SheetMode::deletePages}) {
        sheet->setMode(mode);
        EXPECT_TRUE(sheet->isCurrentModeUnavailableForSinglePage());
        EXPECT_FALSE(sheet->runButton()->isEnabled());
    }
    sheet->setMode(SheetMode::splitAll);
    EXPECT_EQ(sheet->actionButtonTitle(), QStringLiteral("Split Page"));
    EXPECT_EQ(sheet->actionSummaryLine(), QStringLiteral("Requires at least 2 pages to split"));
    sheet->setMode(SheetMode::customRange);
    sheet->setActiveRangeText(QStringLiteral("2"));
    EXPECT_TRUE(sheet->rangeFeedback(false).isError);
    // With only one page in the document the parser's message has to end in the singular.
    EXPECT_TRUE(sheet->rangeFeedback(false).text.endsWith(QStringLiteral(" page.")));
}

TEST_F(PDFCutSheetTest, UnreadableAndLockedDocumentsBlockTheRun) {
    const QString text = folder.file(QStringLiteral("fake.pdf"));
    QFile fake(text);
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The name ends in .pdf but the content is plain text, so the check has to go by what is in
    // the file.
    fake.write("not a pdf at all");
    fake.close();
    auto sheet = open(text);
    EXPECT_EQ(sheet->validationError(), QStringLiteral("File is not a valid PDF document."));
    EXPECT_EQ(sheet->sheetSubtitle(), QStringLiteral("fake.pdf · Unreadable"));
    EXPECT_FALSE(sheet->runButton()->isEnabled());
    // The count falls back to 1, not 0, when the document cannot be read.
    EXPECT_EQ(sheet->totalPages(), 1);

    auto missing = open(folder.file(QStringLiteral("missing.pdf")));
    EXPECT_EQ(missing->validationError(), QStringLiteral("File does not exist."));

    // The locked part depends on the qpdf tool. Skipping ends the test at this point, after the
    // unreadable and missing cases have already been checked.
    if (PdfFixtures::run(QStringLiteral("qpdf"), {QStringLiteral("--version")}).exitCode != 0)
        GTEST_SKIP() << "qpdf is not installed";
    const QString locked = PdfFixtures::writeLocked(pdf(QStringLiteral("Open.pdf"), 3), folder.file(QStringLiteral("Locked.pdf")));
    auto lockedSheet = open(locked);
    EXPECT_TRUE(lockedSheet->isLocked());
    // A locked file is a state of its own and not a validation error. Code that looks only at
    // validationError() would take it for a usable document, so isLocked() has to be asked as
    // well.
    EXPECT_FALSE(lockedSheet->validationError().has_value());
    EXPECT_EQ(lockedSheet->sheetSubtitle(), QStringLiteral("Locked.pdf · Locked"));
    EXPECT_FALSE(lockedSheet->runButton()->isEnabled());
    EXPECT_TRUE(lockedSheet->previewImage().isNull());
}

TEST_F(PDFCutSheetTest, CancelStopsTheSplitAndClosesTheSheet) {
    // Sixty padded pages give the split plenty left to do when Cancel is clicked right after the
    // start.
    const QString source = pdf(QStringLiteral("Long.pdf"), 60, 2000);
    auto sheet = open(source);
    sheet->setMode(SheetMode::splitAll);
    // Read now because the sheet is destroyed below, before the folder is examined.
    const QString output = sheet->activeDestinationURL();
    sheet->runButton()->click();
    EXPECT_EQ(sheet->state().kind, Kind::processing);
    EXPECT_FALSE(sheet->runButton()->isEnabled());
    sheet->cancelButton()->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // The sheet goes away while its split may still be working in the background, so the clean-up
    // must not depend on the sheet being alive.
    sheet.reset();
    // The stopped split takes back what it wrote.
    EXPECT_TRUE(waitForEvents([&] {
        // A folder that does not exist lists as empty too, so this holds whether the split removes
        // the folder or just its files.
        return QDir(output).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }, 20000, 20, 2));
    // The wait above can succeed before a first file has even appeared. Only after the pool has
    // run dry is the folder's state final, and the last check then counts hidden leftovers as
    // well.
    QThreadPool::globalInstance()->waitForDone(20000);
    EXPECT_TRUE(QDir(output).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(PDFCutSheetTest, PreviewThumbnailFollowsTheFirstPageOfTheRange) {
    auto sheet = open(pdf(QStringLiteral("Six.pdf"), 6), 3);
    ASSERT_TRUE(waitForEvents([&] { return !sheet->previewImage().isNull(); }, 20000, 20, 2));
    // The thumbnail's longer side is 180 pixels; taking the larger of the two works for upright
    // and wide pages alike.
    EXPECT_EQ(qMax(sheet->previewImage().width(), sheet->previewImage().height()), 180);
    EXPECT_EQ(sheet->previewPageNumber(), 3);
    sheet->setMode(SheetMode::customRange);
    sheet->setActiveRangeText(QStringLiteral("5\u20136"));
    EXPECT_EQ(sheet->previewPageNumber(), 5);
    // The range is typed with an en dash, but the file name is built with a plain hyphen.
    EXPECT_EQ(QFileInfo(sheet->activeDestinationURL()).fileName(), QStringLiteral("Six (Pages 5-6).pdf"));
}

TEST_F(PDFCutSheetTest, OnePageDocumentShowsItsPicture) {
    // Its picture key is the same before and after the document check.
    auto sheet = open(pdf(QStringLiteral("Single.pdf"), 1), 1);
    EXPECT_TRUE(waitForEvents([&] { return !sheet->previewImage().isNull(); }, 20000, 20, 2));
}

TEST_F(PDFCutSheetTest, ModesReadTheirTitles) {
    // Each mode must survive the trip to its raw value and back, so two modes can never share one.
    for (SheetMode mode : PDFCutSheet::allModes()) EXPECT_EQ(PDFCutSheet::cutMode(PDFCutSheet::rawValue(mode)), mode);
    // Text that matches no mode gives an empty result, not some default mode.
    EXPECT_FALSE(PDFCutSheet::cutMode(QStringLiteral("this page")).has_value());
    EXPECT_EQ(PDFCutSheet::pageCountText(0), QStringLiteral("0 pages"));
    EXPECT_EQ(PDFCutSheet::pageCountText(1), QStringLiteral("1 page"));
    EXPECT_EQ(PDFCutSheet::fileCountText(12), QStringLiteral("12 files"));
}

TEST_F(PDFCutSheetTest, SummaryLinesAndSplitPatternFollowModeAndRange) {
    struct Case {
        const char* name;
        int pages;
        SheetMode mode;
        const char* range;  // null: leave the text as it is
        QString summary;
    };
    // The summary is more lenient than the range feedback: "1-3, x" still counts the 3 readable
    // pages, and only a text with nothing readable, such as "x", asks for pages. For removal, "2,
    // 4-6" takes out 4 of 12 and keeps 8.
    const std::vector<Case> cases{
        {"this page", 12, SheetMode::extractCurrent, nullptr, QStringLiteral("Extracts page 5 into a new document")},
        {"range with junk", 12, SheetMode::customRange, "1-3, x", QStringLiteral("Extracts 3 pages into a new document")},
        {"range unreadable", 12, SheetMode::customRange, "x", QStringLiteral("Specify pages to extract")},
        {"remove some", 12, SheetMode::deletePages, "2, 4-6", QStringLiteral("Keeps 8 pages after removing 4")},
        {"remove all", 12, SheetMode::deletePages, "1-12", QStringLiteral("Keeps 0 pages after removing 12")},
        {"remove nothing", 12, SheetMode::deletePages, "", QStringLiteral("Specify pages to remove")},
        {"split", 12, SheetMode::splitAll, nullptr, QStringLiteral("Splits every page into 12 files")},
        {"split one page", 1, SheetMode::splitAll, nullptr, QStringLiteral("Requires at least 2 pages to split")},
    };
    const QString twelve = pdf(QStringLiteral("Twelve.pdf"), 12);
    const QString one = pdf(QStringLiteral("One.pdf"), 1);
    for (const Case& item : cases) {
        // Page 5 is what the "this page" row expects to read; for the one-page file it is beyond
        // the end.
        auto sheet = open(item.pages == 12 ? twelve : one, 5);
        sheet->setMode(item.mode);
        // Null and empty differ: null keeps the text the sheet started with, while "" clears it,
        // as the "remove nothing" row needs.
        if (item.range) sheet->setActiveRangeText(QString::fromUtf8(item.range));
        EXPECT_EQ(sheet->actionSummaryLine(), item.summary) << item.name;
    }
    // The split pattern pads both numbers to the page count's digits.
    for (const auto& [pages, first, last] : std::vector<std::tuple<int, QString, QString>>{
             {9, QStringLiteral("1"), QStringLiteral("9")},
             {12, QStringLiteral("01"), QStringLiteral("12")},
             {100, QStringLiteral("001"), QStringLiteral("100")}}) {
        // The counts 9, 12 and 100 have one, two and three digits. For 12 pages the line reads
        // “P12 (Page 01).pdf” … “(Page 12).pdf”.
        auto sheet = open(pdf(QStringLiteral("P%1.pdf").arg(pages), pages));
        EXPECT_EQ(sheet->splitPatternDescription(),
                  QStringLiteral("Files: “P%1 (Page %2).pdf” … “(Page %3).pdf”").arg(pages).arg(first, last));
    }
}

TEST_F(PDFCutSheetTest, CaretFollowsTheModeAndKeysFollowTheState) {
    auto sheet = open(pdf(QStringLiteral("Keys.pdf"), 4), 2);
    sheet->show();
    ASSERT_TRUE(waitForEvents([&] { return sheet->isVisible(); }, 20000, 20, 2));
    // A widget has keyboard focus only while its window is active, so without this the caret check
    // below could not succeed.
    sheet->activateWindow();
    sheet->setMode(SheetMode::customRange);
    // The caret arrives one turn of the event loop later, not at once.
    EXPECT_NE(QApplication::focusWidget(), sheet->rangeField());
    EXPECT_TRUE(waitForEvents([&] { return sheet->rangeField()->hasFocus(); }, 20000, 20, 2));
    sheet->setMode(SheetMode::extractCurrent);
    EXPECT_FALSE(sheet->findChild<QLineEdit*>() && sheet->findChild<QLineEdit*>()->hasFocus());

    // Return after a failure means Try Again; the inputs are kept.
    sheet->setMode(SheetMode::customRange);
    sheet->setActiveRangeText(QStringLiteral("2-3"));
    // Choosing the source is a quick way into the failure state, with no cut run and nothing
    // written.
    sheet->applyChosenFile(sheet->sourceURL());
    ASSERT_EQ(sheet->state().kind, Kind::failure);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event can live on the stack and the new state
    // can be checked on the very next line.
    QApplication::sendEvent(sheet.get(), &enter);
    EXPECT_EQ(sheet->state().kind, Kind::idle);
    EXPECT_EQ(sheet->extractRangeText(), QStringLiteral("2-3"));
    EXPECT_EQ(sheet->mode(), SheetMode::customRange);

    // Escape during a run cancels it and closes the sheet.
    sheet->setMode(SheetMode::splitAll);
    sheet->runButton()->click();
    ASSERT_EQ(sheet->state().kind, Kind::processing);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet.get(), &escape);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(sheet->isVisible());
    // The cancelled split may still be busy on the pool; it has to end before the fixture's folder
    // is cleared away.
    QThreadPool::globalInstance()->waitForDone(20000);
}

TEST_F(PDFCutSheetTest, LockedDocumentNeverTakesTheCaret) {
    if (PdfFixtures::run(QStringLiteral("qpdf"), {QStringLiteral("--version")}).exitCode != 0)
        GTEST_SKIP() << "qpdf is not installed";
    const QString locked =
        PdfFixtures::writeLocked(pdf(QStringLiteral("Open.pdf"), 3), folder.file(QStringLiteral("Locked.pdf")));
    auto sheet = open(locked);
    sheet->show();
    sheet->activateWindow();
    sheet->setMode(SheetMode::customRange);
    // In an unlocked document the caret arrives one turn of the event loop late. These passes give
    // it the time to turn up, so that its absence afterwards means something.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->rangeField()->hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return goes straight to the field although it lacks focus, to show that this route starts no
    // run on a locked document either.
    QApplication::sendEvent(sheet->rangeField(), &enter);
    EXPECT_EQ(sheet->state().kind, Kind::idle);
}

} // namespace
