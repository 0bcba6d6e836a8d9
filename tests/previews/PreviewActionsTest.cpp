// The preview's action bar: the tools and pill buttons of each kind of file,
// the host callbacks that replace the built-in behaviour (and the
// notifications sent without them), the two arrangements, the sheets and
// the private-collection confirmation.
#include "PreviewsFixture.h"

#include "Platform/Error.h"

#include "collections/CollectionsStore.h"
#include "index/SafeSpecManager.h"
#include "prefs/SecretVaultManager.h"
#include "previews/PDFPreviewState.h"

#include "components/TactileButton.h"
#include "previews/PreviewNotifications.h"
#include "previews/PreviewSheets.h"
#include "prefs/CoreNotifications.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using Bar = PreviewActions;
using S = PreviewActions::SecondaryBarAction;

QStringList toolTitles(const QList<Bar::Tool>& tools)
{
    QStringList list;
    for (const auto& tool : tools) list << tool.title;
    return list;
}

// Sets the bar's services for one test and puts the defaults back after.
struct BarRig : PreviewServicesRig {
    // The base class is built first, so its services are ready to be copied into the shared
    // defaults. Create the rig before any bar that is to use them.
    BarRig() { Bar::defaultServices() = services; }
    // Runs before the base class's members are destroyed, so the shared defaults do not keep
    // pointing at them.
    ~BarRig() { Bar::defaultServices() = {}; }
};

} // namespace

TEST(PreviewActions, ToolsFollowTheKindAndAGenericName)
{
    struct Case {
        const char* name;
        std::optional<FileKind> kind;
        const char* path;
        QStringList tools;
    };
    const QString crop = "Crop & Search…", rename = "Rename from Contents…", pages = "Extract Pages…",
                  clip = "Cut Clip…";
    // The order of the tools matters, because the first one becomes the pill's primary tool.
    // Pictures offer renaming under any name; the other kinds do so only for a generic name such
    // as scan_0001, Untitled or IMG_0001, and then it comes last.
    const std::vector<Case> cases{
        {"picture, any name", FileKind::image, "/p/holiday.png", {crop, rename}},
        {"screenshot", FileKind::screenshot, "/p/Screenshot 2024.png", {crop, rename}},
        {"scanned PDF", FileKind::pdf, "/p/scan_0001.pdf", {pages, crop, rename}},
        {"ordinary PDF", FileKind::pdf, "/p/report.pdf", {pages, crop}},
        {"video", FileKind::video, "/p/talk.mp4", {clip, crop}},
        {"audio", FileKind::audio, "/p/song.mp3", {clip}},
        {"document", FileKind::doc, "/p/notes.txt", {}},
        {"code", FileKind::code, "/p/main.cpp", {}},
        {"generic document", FileKind::doc, "/p/Untitled.txt", {rename}},
        {"no kind, generic", std::nullopt, "/p/IMG_0001.dat", {rename}},
        {"no kind", std::nullopt, "/p/thing.dat", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolTitles(Bar::tools(c.kind, c.path)), c.tools);
        // These static lists go by kind and name alone. Whether the tool's sheet can open is not
        // considered here; shownActions() of a bar adds that.
        const QList<S> full = Bar::secondaryBarActions(c.kind, c.path, false);
        const QList<S> compact = Bar::secondaryBarActions(c.kind, c.path, true);
        EXPECT_EQ(compact, (QList<S>{S::findSimilar, S::showInFinder, S::share, S::more}));
        // Four actions are fixed, and a file with at least one tool gets its primary tool in front
        // of them, which makes five.
        EXPECT_EQ(full.size(), c.tools.isEmpty() ? 4 : 5);
        EXPECT_EQ(full.front(), c.tools.isEmpty() ? S::findSimilar : S::primaryTool);
    }
}

TEST(PreviewActions, NamesRoundTripAndUnknownTextsGiveNoCase)
{
    // The result is dereferenced without a check, so this list may hold only names that
    // sheetFromText knows. The texts differ from the C++ names in one place: "export" stands for
    // export_, as export is a keyword.
    for (const char* text : {"export", "collection", "crop", "smartRename", "pdfCut", "rename", "moveToFolder", "fileInfo"})
        EXPECT_EQ(Bar::toText(*Bar::sheetFromText(text)), QString::fromLatin1(text));
    for (const char* text : {"primaryTool", "findSimilar", "showInFinder", "share", "more"})
        EXPECT_EQ(Bar::toText(*Bar::actionFromText(text)), QString::fromLatin1(text));
    // The lookup is case-sensitive, and unknown or empty text gives an empty optional rather than
    // a default case.
    EXPECT_FALSE(Bar::sheetFromText("Export"));
    EXPECT_FALSE(Bar::sheetFromText(""));
    EXPECT_FALSE(Bar::actionFromText("primarytool"));
    EXPECT_EQ(Bar::extractPages().sheet, Bar::ActiveSheet::pdfCut);
    EXPECT_EQ(Bar::cutClip().symbol, QStringLiteral("scissors"));
}

TEST(PreviewActions, FileSpecificActionsFollowTheKind)
{
    BarRig rig;
    // The bars are built in the compact form, whose pill leaves out the primary tool. The answer
    // still has to be true for a file with tools, so it cannot be read off the visible buttons.
    auto has = [](FileKind kind, const char* path) {
        return Bar(previewRow(path, kind), {}, true).hasFileSpecificActions();
    };
    EXPECT_TRUE(has(FileKind::image, "/p/a.png"));
    EXPECT_TRUE(has(FileKind::pdf, "/p/a.pdf"));
    EXPECT_TRUE(has(FileKind::video, "/p/a.mp4"));
    EXPECT_TRUE(has(FileKind::audio, "/p/a.mp3"));  // Cut Clip
    EXPECT_FALSE(has(FileKind::doc, "/p/notes.txt"));
    EXPECT_FALSE(has(FileKind::code, "/p/main.cpp"));
    // A plain document has no tool of its own kind; the generic name alone brings in renaming, and
    // that is enough.
    EXPECT_TRUE(has(FileKind::doc, "/p/Untitled.txt"));
}

TEST(PreviewActions, ThePillShowsThePrimaryToolOnlyWhenItsSheetCanOpen)
{
    BarRig rig;
    const ResultRow pdf = previewRow("/p/report.pdf", FileKind::pdf);
    // No sheet is registered under "pdfCut" yet, so the pill starts with Find Similar even though
    // a PDF has Extract Pages as its first tool.
    EXPECT_EQ(Bar(pdf, {}, false).shownActions().front(), S::findSimilar);
    std::optional<PreviewSheets::Request> opened;
    // The handler keeps the request instead of showing anything. Its closed callback then lets the
    // test choose the moment at which the sheet ends.
    PreviewSheets::registerSheet("pdfCut", [&](const PreviewSheets::Request& request) { opened = request; });
    Bar full(pdf, {}, false, Bar::ControlSize::regular, 3);
    Bar compact(pdf, {}, true);
    EXPECT_EQ(full.shownActions().front(), S::primaryTool);
    EXPECT_EQ(compact.shownActions().front(), S::findSimilar);  // never in the compact form

    // The primary tool opens its sheet with the host's page; closing clears the state.
    full.perform(S::primaryTool);
    ASSERT_TRUE(opened);
    EXPECT_EQ(full.activeSheet(), Bar::ActiveSheet::pdfCut);
    EXPECT_EQ(opened->row.url, pdf.url);
    EXPECT_EQ(opened->currentPage, 3);
    full.setActiveSheet(Bar::ActiveSheet::rename);  // one sheet at a time
    EXPECT_EQ(full.activeSheet(), Bar::ActiveSheet::pdfCut);
    // The bar does not clear its state by itself after opening a sheet; the provider has to call
    // closed, or activeSheet() would go on naming pdfCut.
    opened->closed();
    EXPECT_FALSE(full.activeSheet());
    // A sheet nobody provides never becomes the state.
    full.setActiveSheet(Bar::ActiveSheet::export_);
    EXPECT_FALSE(full.activeSheet());
    // The registry is shared by all bars and the handler refers to the local variable opened, so
    // it has to be removed before the test ends.
    PreviewSheets::unregisterSheet("pdfCut");

    // The buttons carry the names and tooltips of their actions.
    QStringList names;
    // Searches inside the pill only, because the Open button is also a TactileButton but sits
    // outside it.
    for (auto* button : compact.findChild<QWidget*>("PreviewActionsPill")->findChildren<TactileButton*>())
        names << button->accessibleName() + " | " + button->toolTip();
    // The file manager's name is the Linux wording of the string table.
    EXPECT_EQ(names, (QStringList{"Find Similar | Find Similar (Ctrl+S)",
                                  "Show in File Manager | Show original file in File Manager (Ctrl+Enter)",
                                  "Share | Share file…", "More Actions | More Actions"}));
    EXPECT_EQ(compact.findChild<TactileButton*>("PreviewOpenButton")->accessibleName(), QStringLiteral("Open"));
}

TEST(PreviewActions, AHostCallbackReplacesTheBuiltInBehaviour)
{
    BarRig rig;
    // A real file, so that the copy has something to put on the pasteboard and the trash check can
    // see whether the file was touched.
    const ResultRow row = previewRow(rig.temp.write("clip.mp4", "x"), FileKind::video);
    QStringList called;
    Bar::Callbacks hosted;
    hosted.open = [&] { called << "open"; };
    hosted.reveal = [&] { called << "reveal"; };
    hosted.findSimilar = [&] { called << "findSimilar"; };
    hosted.findMatchingBRoll = [&] { called << "bRoll"; };
    hosted.searchCroppedImage = [&](const QImage& image) { called << QString("crop %1").arg(image.width()); };
    hosted.copy = [&] { called << "copy"; };
    hosted.onTrash = [&] { called << "trash"; };

    // Declared before the bars act, so that it also records notifications sent while the host's
    // callbacks are in place, of which there must be none.
    PostedNotifications posted;
    Bar withHost(row, hosted, true);
    withHost.perform(S::findSimilar);
    withHost.perform(S::showInFinder);
    withHost.findMatchingBRoll();
    withHost.searchCroppedImage(QImage(7, 5, QImage::Format_ARGB32));
    withHost.copyFile();
    // The trash callback is handed over explicitly here: the file actions are a separate object
    // that takes it as an argument.
    withHost.fileActions().trashFile(row, withHost.callbacks().onTrash);
    for (auto* button : withHost.findChildren<TactileButton*>())
        if (button->objectName() == "PreviewOpenButton") button->click();
    EXPECT_EQ(called, (QStringList{"findSimilar", "reveal", "bRoll", "crop 7", "copy", "trash", "open"}));
    EXPECT_TRUE(posted.names.isEmpty());
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());  // the host's copy wrote nothing itself
    EXPECT_TRUE(rig.announced.isEmpty());
    // The host's callback stands in for the move to the trash, so the file has to be still in
    // place.
    EXPECT_TRUE(QFileInfo::exists(row.url));

    // Without callbacks: the window-wide notifications, with the row.
    Bar bare(row, {}, false);
    bare.perform(S::findSimilar);
    bare.findMatchingBRoll();
    bare.searchCroppedImage(QImage(3, 3, QImage::Format_ARGB32));
    bare.toggleFileInfo();
    EXPECT_EQ(posted.names, (QStringList{PreviewNotifications::findSimilar, PreviewNotifications::findMatchingBRoll,
                                         PreviewNotifications::searchCroppedImage, PreviewNotifications::toggleFileInfo}));
    // The payload carries the row as its object and the path under a key of its own. For a cropped
    // image, the third notification, the object is the picture instead.
    EXPECT_EQ(posted.payloads[0].value(CoreNotifications::objectKey).value<ResultRow>().url, row.url);
    EXPECT_EQ(posted.payloads[0].value(PreviewNotifications::pathKey).toString(), row.url);
    EXPECT_EQ(posted.payloads[2].value(CoreNotifications::objectKey).value<QImage>().width(), 3);
    // ... and its own copy of the file, confirmed by name.
    bare.copyFile();
    EXPECT_TRUE(rig.pasteboard.mimeData().hasUrls());
    EXPECT_EQ(rig.pasteboard.mimeData().urls().value(0).toLocalFile(), row.url);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied “clip.mp4”"));
}

TEST(PreviewActions, ANarrowBarStacksTheOpenButtonAboveThePill)
{
    BarRig rig;
    Bar bar(previewRow("/p/report.pdf", FileKind::pdf), {}, true);
    // Lets the bar be shown and laid out without a window appearing on the screen.
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.show();
    bar.resize(420, 30);
    EXPECT_FALSE(bar.isStacked());
    // Read while the bar is in one row, so this is the width of the unstacked arrangement.
    const int needed = bar.sizeHint().width();
    // One pixel less than needed must stack the buttons, and exactly the needed width must put
    // them back in one row. Going both ways checks that the limit does not shift once the bar is
    // stacked.
    bar.resize(needed - 1, 66);
    EXPECT_TRUE(bar.isStacked());
    bar.resize(needed, 30);
    EXPECT_FALSE(bar.isStacked());
}

TEST(PreviewActions, ThePrivateCollectionConfirmationMovesOnlyWhenConfirmed)
{
    // A real collection on a scratch folder, locked or open, and collections
    // that hold the file: they follow it to where the collection put it, also
    // while the collection is locked.
    struct Case {
        const char* name;
        bool locked;
        bool folder;  // a folder may not move in: the move fails
        const char* message;
    };
    const std::vector<Case> cases{
        {"open collection", false, false, "Moved to Private Collection · Not encrypted"},
        {"locked collection", true, false, "Moved to Private Collection · Not encrypted"},
        {"refused move", false, true, "Vault error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarRig rig;
        // A separate center for each case keeps the notifications of this vault apart from those
        // of other cases and tests.
        NotificationCenter center;
        SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
        safeSpec.setCustomScratchDirectory(rig.temp.file("scratch"));
        // The second argument decides whether the vault starts locked; the assertion below makes
        // sure the case really begins in the state it names.
        SecretVaultManager vault(rig.temp.file("vault"), c.locked, {nullptr, &safeSpec, &center});
        ASSERT_EQ(vault.isUnlocked(), !c.locked);
        CollectionsStore collections(rig.temp.file("collections"));
        // Has to happen before the bar is built below, so that the bar finds this vault and these
        // collections among the defaults.
        Bar::defaultServices().vault = &vault;
        Bar::defaultServices().collections = &collections;

        // For the folder case this is only a path; the folder itself is made on the next line. The
        // row keeps the PDF kind either way, so isFolder is what tells the two apart.
        const QString path = c.folder ? rig.temp.file("drafts") : rig.temp.write("secret.pdf", "x");
        if (c.folder) QDir().mkpath(path);
        const QUuid bin = collections.createCollection("Taxes").id;
        ResultRow row = previewRow(path, FileKind::pdf);
        if (c.folder) row.isFolder = true;
        // The file must be in a collection before the move, as the test later reads this entry to
        // see whether it followed the file.
        ASSERT_TRUE(collections.add(path, bin));
        Bar bar(row, {}, true);
        int finished = 0;
        QObject::connect(&bar.fileActions(), &PreviewFileActions::finished, [&] { ++finished; });

        // Cancelling leaves the file, the sheet state and the collections alone.
        bar.setShowingVaultConfirm(true);
        EXPECT_TRUE(bar.showingVaultConfirm());
        // Answering closes the question in either case, so the flag goes back to false without a
        // click on a button of the box.
        bar.answerVaultConfirm(false);
        EXPECT_FALSE(bar.showingVaultConfirm());
        EXPECT_FALSE(bar.activeSheet());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(rig.announced.isEmpty());

        bar.setShowingVaultConfirm(true);
        bar.answerVaultConfirm(true);
        // The move may report its end later than the answer, so the test waits for the signal. A
        // refused move has to send it too, or the folder case would time out.
        ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
        // Only the start is compared, because a refusal adds its own reason after "Vault error: ".
        EXPECT_TRUE(rig.lastMessage().startsWith(QString::fromUtf8(c.message))) << rig.lastMessage().toStdString();
        const QString kept = collections.collection(bin)->items.front().filePath;
        // A refused move has to change nothing: the folder stays where it was, and the
        // collection's entry keeps its old path.
        if (c.folder) {
            EXPECT_TRUE(QFileInfo::exists(path));
            EXPECT_EQ(kept, path);
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
            // The name inside the vault is not fixed by the test; it is enough that the entry
            // points into the vault's folder and that a file exists there.
            EXPECT_TRUE(kept.startsWith(vault.vaultDirectory() + "/")) << kept.toStdString();
            EXPECT_TRUE(QFileInfo::exists(kept));  // never a path that is gone
        }
    }
}

TEST(PreviewActions, TheConfirmationNamesTheFileAsPlainText)
{
    BarRig rig;
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    // The tag in the name contains no slash, which would split the path and shorten the file name.
    // The bar belongs to host, which deletes it.
    auto* bar = new Bar(previewRow("/d/<img src=x.png>plan.pdf", FileKind::pdf), {}, false, Bar::ControlSize::regular,
                        std::nullopt, &host);
    bar->setShowingVaultConfirm(true);
    auto* box = host.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Move to Private Collection?"));
    // The name has to appear letter for letter, with its angle brackets, and not as the picture
    // the tag would produce.
    EXPECT_TRUE(box->informativeText().startsWith(QStringLiteral("“<img src=x.png>plan.pdf” will be moved out of its original folder")));
    QStringList buttons;
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    EXPECT_TRUE(buttons.contains("Move to Collection") && buttons.contains("Cancel"));
    // Return does not move the file: Cancel is the default.
    ASSERT_TRUE(box->defaultButton());
    // Since the move takes the file out of its folder, a Return pressed by habit has to end in
    // Cancel.
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
    // A QLabel by default guesses the format from its text, and a name with a tag could be drawn
    // as rich text. The label showing the name therefore has to be set to plain text explicitly.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text().contains("plan")) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Cancel") button->click();
    // Clicking the button in the box has to reset the same flag that answerVaultConfirm() resets
    // when called directly.
    EXPECT_FALSE(bar->showingVaultConfirm());
}

TEST(PreviewActions, SheetsGetThePageTheFrameAndTheShieldOfTheirRow)
{
    BarRig rig;
    std::vector<PreviewSheets::Request> log;
    // Becomes null by itself when the dialog is deleted, so the ASSERT checks below also catch a
    // dialog that is already gone.
    QPointer<QDialog> shown;
    for (const char* name : {"pdfCut", "fileInfo"})
        PreviewSheets::registerDialog(name, [&](const PreviewSheets::Request& request) -> QDialog* {
            log.push_back(request);
            shown = new QDialog(request.parent);
            return shown;
        });
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    const ResultRow pdf = previewRow("/d/report.pdf", FileKind::pdf);
    // The remembered page lives in a shared object and belongs to this row, so a bar without a
    // page from its host can find it.
    PDFPreviewState::shared().setPage(4, pdf);

    // No page from the host: the page the previews remember for the row.
    Bar drawer(pdf, {}, false, Bar::ControlSize::regular, std::nullopt, &host);
    // The primary tool is named by its title without the ellipsis.
    const auto buttons = drawer.findChild<QWidget*>("PreviewActionsPill")->findChildren<TactileButton*>();
    // Five buttons are the primary tool and the four fixed actions. The tool appears because
    // "pdfCut" was registered before the bar was built.
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons.front()->accessibleName(), QStringLiteral("Extract Pages"));
    drawer.perform(S::primaryTool);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].currentPage, 4);
    // Extract Pages asks for no particular frame, unlike file information further down.
    EXPECT_FALSE(log[0].frame.isValid());
    ASSERT_TRUE(shown);
    // Rejecting and accepting a dialog have to clear the state alike; the second is checked with
    // file information.
    shown->reject();
    EXPECT_FALSE(drawer.activeSheet());

    // The host's page wins.
    Bar hosted(pdf, {}, false, Bar::ControlSize::regular, 2, &host);
    hosted.perform(S::primaryTool);
    ASSERT_EQ(log.size(), 2u);
    // Page 4 is still remembered at this point, so 2 shows that the host's page was chosen and not
    // just the only one known.
    EXPECT_EQ(log[1].currentPage, 2);
    shown->reject();

    // File information: a 360 × 460 frame and the shield as it was when asked.
    rig.shield.setIsActive(true);
    hosted.setActiveSheet(Bar::ActiveSheet::fileInfo);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].privacyShieldActive, true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(360, 460));
    EXPECT_EQ(hosted.activeSheet(), Bar::ActiveSheet::fileInfo);
    shown->accept();
    EXPECT_FALSE(hosted.activeSheet());

    // Both factories refer to the local log and shown, so they have to leave the shared registry
    // before the test ends.
    PreviewSheets::unregisterSheet("pdfCut");
    PreviewSheets::unregisterSheet("fileInfo");
    // Empties the shared page memory, so that page 4 does not turn up for this row in another
    // test.
    PDFPreviewState::shared().setPages({});
}

TEST(PreviewActions, ReturnIsLeftToTheHost)
{
    BarRig rig;
    int opened = 0;
    Bar::Callbacks callbacks;
    callbacks.open = [&] { ++opened; };
    Bar bar(previewRow("/d/report.pdf", FileKind::pdf), callbacks, false);
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.show();
    auto* open = bar.findChild<TactileButton*>("PreviewOpenButton");
    ASSERT_TRUE(open);
    open->setFocus();
    // Covers the main Return key and the Enter key of the number pad, which Qt reports as
    // different keys.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the button, so the check does not depend on the window being active.
        // The release follows because a button may act on either half of a key stroke.
        QCoreApplication::sendEvent(open, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(open, &release);
    }
    EXPECT_EQ(opened, 0);
    // Shows that the callback is connected after all; otherwise the count of 0 above would prove
    // nothing about the keys.
    open->click();
    EXPECT_EQ(opened, 1);
}
