// The browsing window's sheets over the rig's model: every sheet state opens
// its window-modal dialog and Escape clears the state again; a tool's own
// completion clears it too; crop closes before its search; the PDF tool opens
// on the page the preview shows; the export sheet gets the selection in
// display order; the compare sheet names both versions.
#include "StudioWindowRig.h"

#include "files/MoveToFolderSheet.h"
#include "workflows/organizer/SmartRenameSheet.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewSheets.h"
#include "studio/window/SaveSmartBinSheet.h"
#include "tools/MediaDiffSheet.h"
#include "studio/window/StudioWindowSheets.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "tools/PDFCutSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Sheet = StudioWindowSheets::Sheet;

// The id doubles as the name, so a test can recognise a row by its file name, and two calls with
// the same id give rows that stand for the same file. The path under /files/ is only text here;
// nothing is written to disk.
ResultRow sheetFileRow(const QString& id, FileKind kind = FileKind::image)
{
    ResultRow row = ResultRow::fromFile(QStringLiteral("/files/") + id, kind);
    row.id = id;
    row.name = id;
    return row;
}

// sendEvent delivers the key before it returns, so a test can check the model on the very next
// line. QDialog answers an Escape press with reject(), which is the way out a user would take.
void pressEscape(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Outside a running event loop processEvents leaves deleteLater requests pending, so the second
// call sends them by hand; a null receiver means those of all objects. Without it the checks that
// a closed sheet is really gone would fail.
void settleSheets()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window with its sheets, the application's sheets registered; the sheets
// a test registers itself are taken out again at the end.
struct SheetsFixture : ::testing::Test {
    // The application's sheets go in before the test body runs, so a later fake() under the same
    // name is the one that answers. The StudioWindowSheets object is not made here; build() does
    // that when the test is ready.
    SheetsFixture()
    {
        registerPanelSheets();
        host.resize(900, 600);
        host.show();
    }
    // The order matters. The sheets object uses the host and the rig's context, so it goes first.
    // The fake factories capture this fixture and must be unregistered before it dies. Pool work
    // is then given up to 20 seconds to end, and the last settleSheets() delivers what it posted
    // while the rig still exists.
    ~SheetsFixture() override
    {
        sheets.reset();
        for (const QString& name : registered) PreviewSheets::unregisterSheet(name);
        QThreadPool::globalInstance()->waitForDone(20000);
        settleSheets();
    }
    // Puts a plain QDialog in place of a real sheet and keeps the request it was opened with, so a
    // test can read the rows handed over or call the tool's callbacks itself. The request is
    // stored before seen runs, so seen may already look at last.
    void fake(const QString& name, std::function<void(const PreviewSheets::Request&)> seen = {})
    {
        registered.append(name);
        PreviewSheets::registerDialog(name, [this, seen](const PreviewSheets::Request& request) -> QDialog* {
            last = request;
            if (seen) seen(request);
            return new QDialog(request.parent);
        });
    }
    // Kept apart from the constructor so that a test can register fakes, or set a model state,
    // before the sheets object first looks at either.
    void build() { sheets = std::make_unique<StudioWindowSheets>(*rig.context, &host); }

    StudioWindowRig rig;
    QWidget host;
    // Declared after rig and host, which it refers to, so it would be destroyed ahead of them even
    // without the reset in the destructor.
    std::unique_ptr<StudioWindowSheets> sheets;
    QStringList registered;
    // Empty until a fake opens, then replaced by each new request. It is a copy, callbacks
    // included, so it stays usable after the dialog it came with has closed.
    std::optional<PreviewSheets::Request> last;
};

using StudioSheets = SheetsFixture;

TEST_F(StudioSheets, EachStateOpensItsDialogAndEscapeClearsIt)
{
    build();
    SearchModel& search = *rig.search;
    const ResultRow picture = sheetFileRow(QStringLiteral("a.png"));
    const ResultRow paper = sheetFileRow(QStringLiteral("b.pdf"), FileKind::pdf);
    // Each case reaches its sheet through the model alone: set turns the state on and isSet reads
    // it back. The loop can then run the same steps for targets, flags and the compare pair.
    struct Case {
        Sheet sheet;
        // Compared with the meta-object's class name, so a sheet registered under the wrong name
        // is caught even though it is a QDialog too.
        const char* dialogClass;
        std::function<void()> set;
        std::function<bool()> isSet;
    };
    // The real sheets run here, no fakes. The lambdas capture picture, paper and search by
    // reference, which holds because all three outlive the loop.
    const std::vector<Case> cases = {
        {Sheet::rename, "RenameItemSheet", [&] { search.setRenameTargetRow(picture); },
         [&] { return search.renameTargetRow().has_value(); }},
        {Sheet::smartRename, "SmartRenameSheet", [&] { search.setSmartRenameTarget(paper); },
         [&] { return search.smartRenameTarget().has_value(); }},
        {Sheet::crop, "ImageCropSearchSheet", [&] { search.setCropTargetRow(picture); },
         [&] { return search.cropTargetRow().has_value(); }},
        {Sheet::pdfCut, "PDFCutSheet", [&] { search.setPdfCutTargetRow(paper); },
         [&] { return search.pdfCutTargetRow().has_value(); }},
        {Sheet::moveToFolder, "MoveToFolderSheet", [&] { search.setMoveToFolderTarget(picture); },
         [&] { return search.moveToFolderTarget().has_value(); }},
        {Sheet::timelineExport, "NLEExportSheet", [&] { search.setShowingNLEExportSheet(true); },
         [&] { return search.showingNLEExportSheet(); }},
        {Sheet::compare, "MediaDiffSheet",
         [&] { search.triggerCompare(picture, sheetFileRow(QStringLiteral("c.png"))); },
         [&] { return search.compareTarget().has_value(); }},
        {Sheet::cheatSheet, "KeyboardShortcutsCheatSheet", [&] { search.setIsShowingCheatSheet(true); },
         [&] { return search.isShowingCheatSheet(); }},
        {Sheet::saveSmartBin, "SaveSmartBinSheet", [&] { search.setIsShowingSaveSmartBinSheet(true); },
         [&] { return search.isShowingSaveSmartBinSheet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogClass);
        SCOPED_TRACE(StudioWindowSheets::registryName(c.sheet).toStdString());
        // Must be null at the start of each pass; a dialog here would mean that an earlier case
        // had opened this sheet as a side effect.
        ASSERT_EQ(sheets->openSheet(c.sheet), nullptr);
        c.set();
        ASSERT_TRUE(c.isSet());
        // Guarded: the closed sheet is deleted, and a new one may take its address.
        const QPointer<QDialog> dialog = sheets->openSheet(c.sheet);
        ASSERT_TRUE(dialog);
        EXPECT_STREQ(dialog->metaObject()->className(), c.dialogClass);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget(), &host);
        pressEscape(dialog);
        EXPECT_FALSE(c.isSet());
        // The sheet stops counting as open as soon as its state is cleared, while the dialog
        // object itself may live on until settleSheets() below.
        EXPECT_EQ(sheets->openSheet(c.sheet), nullptr);
        settleSheets();
        EXPECT_TRUE(dialog.isNull()) << "the closed sheet was not deleted";
        // Asking again opens a fresh sheet.
        c.set();
        // The second round shows that closing by Escape leaves nothing behind that would block the
        // same state from opening its sheet again.
        const QPointer<QDialog> reopened = sheets->openSheet(c.sheet);
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(reopened->isVisible());
        pressEscape(sheets->openSheet(c.sheet));
        EXPECT_FALSE(c.isSet());
        settleSheets();
    }
}

// Follows one sheet through the ways its target can change: same row, other row, completion
// callback and clearing from outside. The fake keeps the real rename dialog out of it, so what is
// tested is the link between target and sheet.
TEST_F(StudioSheets, ATargetDecidesTheSheetItsCompletionAndItsClosing)
{
    fake(QStringLiteral("rename"));
    build();
    SearchModel& search = *rig.search;
    search.setRenameTargetRow(sheetFileRow(QStringLiteral("one.txt")));
    QPointer<QDialog> first = sheets->openSheet(Sheet::rename);
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->row.id, QStringLiteral("one.txt"));

    // The same row again keeps the sheet; another row replaces it.
    search.setRenameTargetRow(sheetFileRow(QStringLiteral("one.txt")));
    // The row was built anew, so the sheet is kept because the rows match in content, not because
    // they are one object.
    EXPECT_EQ(sheets->openSheet(Sheet::rename), first.data());
    search.setRenameTargetRow(sheetFileRow(QStringLiteral("two.txt")));
    QPointer<QDialog> second = sheets->openSheet(Sheet::rename);
    ASSERT_TRUE(second);
    // Both pointers are read before settleSheets(), since the replaced dialog may still be waiting
    // for its deletion at this point.
    EXPECT_NE(second.data(), first.data());
    EXPECT_EQ(last->row.id, QStringLiteral("two.txt"));
    settleSheets();
    EXPECT_FALSE(first);

    // The tool finishing clears the target, which closes the sheet.
    ASSERT_TRUE(last->renamed);
    // Plays the part of the tool reporting success: the callback came with the request, and
    // calling it must clear the target, which in turn closes the dialog.
    last->renamed(QStringLiteral("/files/renamed.txt"));
    EXPECT_FALSE(search.renameTargetRow());
    EXPECT_EQ(sheets->openSheet(Sheet::rename), nullptr);
    settleSheets();
    EXPECT_FALSE(second);

    // Clearing the target from outside closes the sheet without reopening it.
    search.setRenameTargetRow(sheetFileRow(QStringLiteral("three.txt")));
    ASSERT_NE(sheets->openSheet(Sheet::rename), nullptr);
    search.setRenameTargetRow(std::nullopt);
    EXPECT_EQ(sheets->openSheet(Sheet::rename), nullptr);
}

// The flag is set before the sheets object exists, so no change signal can reach it. The sheet
// opens only if construction also reads the states as they stand.
TEST_F(StudioSheets, AStateSetBeforeTheWindowShowsItsSheet)
{
    rig.search->setIsShowingCheatSheet(true);
    build();
    // qobject_cast gives null both for no dialog and for one of another class, so the next
    // assertion covers the two failures at once.
    auto* cheat = qobject_cast<KeyboardShortcutsCheatSheet*>(sheets->openSheet(Sheet::cheatSheet));
    ASSERT_NE(cheat, nullptr);
    // Its own button closes it and clears the flag.
    auto* done = cheat->findChild<QPushButton*>(QStringLiteral("done"));
    ASSERT_NE(done, nullptr);
    done->click();
    EXPECT_FALSE(rig.search->isShowingCheatSheet());
    EXPECT_EQ(sheets->openSheet(Sheet::cheatSheet), nullptr);
}

// Runs the crop sheet twice, first cancelled and then completed. The order inside the second run
// can't be seen from the end state, so a listener on the model samples it at the moment the search
// begins.
TEST_F(StudioSheets, CropClosesBeforeThePictureSearchStarts)
{
    fake(QStringLiteral("crop"));
    build();
    SearchModel& search = *rig.search;
    const ResultRow row = sheetFileRow(QStringLiteral("beach.png"));
    // Cancelling leaves the search as it was.
    search.setCropTargetRow(row);
    ASSERT_NE(sheets->openSheet(Sheet::crop), nullptr);
    pressEscape(sheets->openSheet(Sheet::crop));
    EXPECT_FALSE(search.cropTargetRow());
    EXPECT_FALSE(search.queryImageThumbnail());
    // Together with the missing thumbnail this shows that cancelling neither started a picture
    // search nor left half of one behind.
    EXPECT_EQ(search.imageQueryState(), ImageQueryState::idle);

    search.setCropTargetRow(row);
    QPointer<QDialog> dialog = sheets->openSheet(Sheet::crop);
    ASSERT_TRUE(dialog);
    // Checks the stored callback as well as the request, because calling an empty std::function
    // further down would throw.
    ASSERT_TRUE(last && last->searchCrop);
    EXPECT_EQ(last->row.url, row.url);

    // What the sheet and the target look like when the search starts.
    std::optional<bool> targetWhenSearching;
    std::optional<bool> sheetOpenWhenSearching;
    // The slot runs inside the model's setter, as sender and receiver share a thread, so it sees
    // the state exactly as the search starts. The test for an empty targetWhenSearching keeps the
    // first sample; later changes of the thumbnail can't overwrite it.
    QObject::connect(&search, &SearchModel::changed, &host, [&](SearchModel::Field field) {
        if (field == SearchModel::Field::queryImageThumbnail && !targetWhenSearching) {
            targetWhenSearching = search.cropTargetRow().has_value();
            sheetOpenWhenSearching = sheets->openSheet(Sheet::crop) != nullptr;
        }
    });
    QImage cropped(40, 30, QImage::Format_ARGB32);
    cropped.fill(Qt::red);
    last->searchCrop(cropped);

    // An empty value means the thumbnail never changed, so no search began and the two samples
    // below would have nothing to say.
    ASSERT_TRUE(targetWhenSearching.has_value());
    EXPECT_FALSE(*targetWhenSearching);
    EXPECT_FALSE(*sheetOpenWhenSearching);
    // The cropped picture exists in memory alone, so the query has a thumbnail but no file URL.
    // Its size of 40 by 30 shows that the crop itself arrived.
    EXPECT_FALSE(search.queryImageURL().has_value());
    ASSERT_TRUE(search.queryImageThumbnail().has_value());
    EXPECT_EQ(search.queryImageThumbnail()->size(), QSize(40, 30));
    settleSheets();
    EXPECT_FALSE(dialog);
}

TEST_F(StudioSheets, PDFToolOpensOnThePageThePreviewShows)
{
    build();
    SearchModel& search = *rig.search;
    ResultRow paged = sheetFileRow(QStringLiteral("paged.pdf"), FileKind::pdf);
    // The page is stored in state shared by the whole process and keyed by the row, so it has to
    // be set before the target opens the sheet.
    PDFPreviewState::shared().setPage(5, paged);
    search.setPdfCutTargetRow(paged);
    auto* cut = qobject_cast<PDFCutSheet*>(sheets->openSheet(Sheet::pdfCut));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->initialPage(), 5);
    EXPECT_EQ(cut->sourceURL(), paged.url);
    pressEscape(cut);
    EXPECT_FALSE(search.pdfCutTargetRow());

    // Never paged: the page the row itself points to, else 1.
    const ResultRow fresh = sheetFileRow(QStringLiteral("fresh.pdf"), FileKind::pdf);
    search.setPdfCutTargetRow(fresh);
    cut = qobject_cast<PDFCutSheet*>(sheets->openSheet(Sheet::pdfCut));
    ASSERT_NE(cut, nullptr);
    // The first check ties the sheet to whatever the preview would show; the second pins that
    // value to 1 for a row that names no page.
    EXPECT_EQ(cut->initialPage(), PDFPreviewState::shared().currentPage(fresh));
    EXPECT_EQ(cut->initialPage(), 1);
    pressEscape(cut);
    // Drops the stored pages, because the shared state outlives this fixture and would reach later
    // tests.
    PDFPreviewState::shared().setPages({});
}

TEST_F(StudioSheets, ExportGetsTheSelectedRowsInDisplayOrder)
{
    fake(QStringLiteral("timelineExport"));
    build();
    SearchModel& search = *rig.search;
    const std::vector<ResultRow> rows = {sheetFileRow(QStringLiteral("w3.mov"), FileKind::video),
                                         sheetFileRow(QStringLiteral("w1.mov"), FileKind::video),
                                         sheetFileRow(QStringLiteral("w4.mov"), FileKind::video),
                                         sheetFileRow(QStringLiteral("w2.mov"), FileKind::video)};
    search.setWorkflowRows(rows);
    QStringList shown;
    // The display order is read from the model and not assumed, so the test keeps its meaning if
    // visibleRows() sorts the rows in its own way.
    for (const ResultRow& row : search.visibleRows()) shown.append(row.id);
    ASSERT_EQ(shown.size(), 4);
    // Three selected, picked in another order than they show.
    search.setSelectedIDs({QStringLiteral("w2.mov"), QStringLiteral("w3.mov"), QStringLiteral("w1.mov")});
    search.setShowingNLEExportSheet(true);
    // Setting the flag has already opened the sheet by now; no event processing is needed before
    // the request can be read.
    ASSERT_TRUE(last);
    QStringList handed;
    for (const ResultRow& row : last->rows) handed.append(row.id);
    QStringList expected = shown;
    expected.removeAll(QStringLiteral("w4.mov"));
    EXPECT_EQ(handed, expected);
    pressEscape(sheets->openSheet(Sheet::timelineExport));
    EXPECT_FALSE(search.showingNLEExportSheet());
}

TEST_F(StudioSheets, CompareNamesBothVersionsAndClosingDropsThePair)
{
    build();
    SearchModel& search = *rig.search;
    search.triggerCompare(sheetFileRow(QStringLiteral("cut-1.mov"), FileKind::video),
                          sheetFileRow(QStringLiteral("cut-2.mov"), FileKind::video));
    ASSERT_TRUE(search.compareTarget());
    auto* sheet = qobject_cast<MediaDiffSheet*>(sheets->openSheet(Sheet::compare));
    ASSERT_NE(sheet, nullptr);
    // The first argument of triggerCompare is version A and the second version B; swapping them
    // would swap the titles.
    EXPECT_EQ(sheet->titleText(false), QStringLiteral("Version A: cut-1.mov"));
    EXPECT_EQ(sheet->titleText(true), QStringLiteral("Version B: cut-2.mov"));
    // The browsing window offers no keep action.
    EXPECT_EQ(sheet->keepButton(), nullptr);
    pressEscape(sheet);
    EXPECT_FALSE(search.compareTarget());
    EXPECT_EQ(sheets->openSheet(Sheet::compare), nullptr);
}

} // namespace
