// The preview's action bar: the tools and pill buttons of each kind of file,
// the host callbacks that replace the built-in behaviour (and the
// notifications sent without them), the two arrangements, the sheets and
// the private-collection confirmation.
#include "PreviewsFixture.h"

#include "Platform/Error.h"

#include "components/TactileButton.h"
#include "previews/PreviewNotifications.h"
#include "previews/PreviewSheets.h"
#include "prefs/CoreNotifications.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

using Bar = PreviewActions;
using S = PreviewActions::SecondaryBarAction;

QStringList titles(const QList<Bar::Tool>& tools)
{
    QStringList list;
    for (const auto& tool : tools) list << tool.title;
    return list;
}

// Sets the bar's services for one test and puts the defaults back after.
struct BarRig : PreviewServicesRig {
    BarRig() { Bar::defaultServices() = services; }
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
        EXPECT_EQ(titles(Bar::tools(c.kind, c.path)), c.tools);
        const QList<S> full = Bar::secondaryBarActions(c.kind, c.path, false);
        const QList<S> compact = Bar::secondaryBarActions(c.kind, c.path, true);
        EXPECT_EQ(compact, (QList<S>{S::findSimilar, S::showInFinder, S::share, S::more}));
        EXPECT_EQ(full.size(), c.tools.isEmpty() ? 4 : 5);
        EXPECT_EQ(full.front(), c.tools.isEmpty() ? S::findSimilar : S::primaryTool);
    }
}

TEST(PreviewActions, NamesRoundTripAndUnknownTextsGiveNoCase)
{
    for (const char* text : {"export", "collection", "crop", "smartRename", "pdfCut", "rename", "moveToFolder", "fileInfo"})
        EXPECT_EQ(Bar::toText(*Bar::sheetFromText(text)), QString::fromLatin1(text));
    for (const char* text : {"primaryTool", "findSimilar", "showInFinder", "share", "more"})
        EXPECT_EQ(Bar::toText(*Bar::actionFromText(text)), QString::fromLatin1(text));
    EXPECT_FALSE(Bar::sheetFromText("Export"));
    EXPECT_FALSE(Bar::sheetFromText(""));
    EXPECT_FALSE(Bar::actionFromText("primarytool"));
    EXPECT_EQ(Bar::extractPages().sheet, Bar::ActiveSheet::pdfCut);
    EXPECT_EQ(Bar::cutClip().symbol, QStringLiteral("scissors"));
}

TEST(PreviewActions, FileSpecificActionsFollowTheKind)
{
    BarRig rig;
    auto has = [](FileKind kind, const char* path) {
        return Bar(previewRow(path, kind), {}, true).hasFileSpecificActions();
    };
    EXPECT_TRUE(has(FileKind::image, "/p/a.png"));
    EXPECT_TRUE(has(FileKind::pdf, "/p/a.pdf"));
    EXPECT_TRUE(has(FileKind::video, "/p/a.mp4"));
    EXPECT_TRUE(has(FileKind::audio, "/p/a.mp3"));  // Cut Clip
    EXPECT_FALSE(has(FileKind::doc, "/p/notes.txt"));
    EXPECT_FALSE(has(FileKind::code, "/p/main.cpp"));
    EXPECT_TRUE(has(FileKind::doc, "/p/Untitled.txt"));
}

TEST(PreviewActions, ThePillShowsThePrimaryToolOnlyWhenItsSheetCanOpen)
{
    BarRig rig;
    const ResultRow pdf = previewRow("/p/report.pdf", FileKind::pdf);
    EXPECT_EQ(Bar(pdf, {}, false).shownActions().front(), S::findSimilar);
    std::optional<PreviewSheets::Request> opened;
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
    opened->closed();
    EXPECT_FALSE(full.activeSheet());
    // A sheet nobody provides never becomes the state.
    full.setActiveSheet(Bar::ActiveSheet::export_);
    EXPECT_FALSE(full.activeSheet());
    PreviewSheets::unregisterSheet("pdfCut");

    // The buttons carry the names and tooltips of their actions.
    QStringList names;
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

    PostedNotifications posted;
    Bar withHost(row, hosted, true);
    withHost.perform(S::findSimilar);
    withHost.perform(S::showInFinder);
    withHost.findMatchingBRoll();
    withHost.searchCroppedImage(QImage(7, 5, QImage::Format_ARGB32));
    withHost.copyFile();
    withHost.fileActions().trashFile(row, withHost.callbacks().onTrash);
    for (auto* button : withHost.findChildren<TactileButton*>())
        if (button->objectName() == "PreviewOpenButton") button->click();
    EXPECT_EQ(called, (QStringList{"findSimilar", "reveal", "bRoll", "crop 7", "copy", "trash", "open"}));
    EXPECT_TRUE(posted.names.isEmpty());
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());  // the host's copy wrote nothing itself
    EXPECT_TRUE(rig.announced.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(row.url));

    // Without callbacks: the window-wide notifications, with the row.
    Bar bare(row, {}, false);
    bare.perform(S::findSimilar);
    bare.findMatchingBRoll();
    bare.searchCroppedImage(QImage(3, 3, QImage::Format_ARGB32));
    bare.toggleFileInfo();
    EXPECT_EQ(posted.names, (QStringList{PreviewNotifications::findSimilar, PreviewNotifications::findMatchingBRoll,
                                         PreviewNotifications::searchCroppedImage, PreviewNotifications::toggleFileInfo}));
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
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.show();
    bar.resize(420, 30);
    EXPECT_FALSE(bar.isStacked());
    const int needed = bar.sizeHint().width();
    bar.resize(needed - 1, 66);
    EXPECT_TRUE(bar.isStacked());
    bar.resize(needed, 30);
    EXPECT_FALSE(bar.isStacked());
}

TEST(PreviewActions, ThePrivateCollectionConfirmationMovesOnlyWhenConfirmed)
{
    BarRig rig;
    QStringList moved;
    Bar::defaultServices().moveToVault = [&](const QString& path) { moved << path; };
    const ResultRow row = previewRow(rig.temp.write("secret.pdf", "x"), FileKind::pdf);
    Bar bar(row, {}, true);
    bar.setShowingVaultConfirm(true);
    EXPECT_TRUE(bar.showingVaultConfirm());
    bar.answerVaultConfirm(false);
    EXPECT_FALSE(bar.showingVaultConfirm());
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_FALSE(bar.activeSheet());
    EXPECT_TRUE(rig.announced.isEmpty());

    bar.setShowingVaultConfirm(true);
    bar.answerVaultConfirm(true);
    EXPECT_EQ(moved, QStringList{row.url});
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Moved to Private Collection · Not encrypted"));

    // A refusal is reported with the reason and changes nothing.
    Bar::defaultServices().moveToVault = [](const QString&) { throw TallowmereError("The collection is locked."); };
    Bar refused(row, {}, true);
    refused.setShowingVaultConfirm(true);
    refused.answerVaultConfirm(true);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Vault error: The collection is locked."));
}
