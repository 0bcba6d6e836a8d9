// The quick-action menu without its widget: which sections and items each
// kind of row gets (and which the panel's missing sheets take away), the
// header under the shield, the highlight that keys and the pointer move,
// confirming, and which panel callback each sheet item calls.
#include "QuickActionsFixture.h"

#include "files/SelectionActions.h"
#include "prefs/PrivacyMasker.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <gtest/gtest.h>

// Every case builds a menu for one row and compares the item ids, flattened across sections, with
// a list written out by hand. The comparison is exact, so an item that is added, dropped or moved
// in the menu fails each case whose list it touches.
TEST(QuickActionMenu, SectionsAndItemsPerKind)
{
    QuickRig rig;
    // The folder row below carries FileKind::doc, just as the text files do, so its kind does not
    // set it apart. The directory is made before the table that names it.
    QDir().mkpath(rig.temp.file("project"));
    const ResultRow staged = quickRow(rig.temp.write("staged.txt", "x"), FileKind::doc);
    // Staging and pinning happen before any menu is built. They change titles and icons but not
    // ids, which is why the staged and pinned cases below still expect the plain "stage" and
    // "pinHome".
    rig.shelf->stage(staged);
    const ResultRow pinned = quickRow(rig.temp.write("pinned.mp3", "x"), FileKind::audio);
    rig.pins->pin(QList<ResultRow>{pinned});
    struct Case {
        const char* name;
        ResultRow row;
        bool sheets;  // the panel offers its four sheets
        QStringList flat;  // every item id, in menu order
    };
    // These pieces are shared by the expected lists. The archive case spells its own organize list
    // out because "compress" is missing from the middle of it.
    const QStringList organize{"stage", "pinHome", "bin", "move", "newFolder", "compress", "duplicate"};
    const QStringList openFile{"open", "finder", "quicklook", "pip"};
    // Kept apart from the closing share and trash pair because "copyCitation" goes between the
    // two.
    const QStringList tail{"copyFile", "copyPath"};
    // Appends the parts in the order given, so named lists and literal braces can be mixed in one
    // call. Nothing is sorted or merged, and the result stands for the menu order.
    const auto join = [](std::initializer_list<QStringList> parts) {
        QStringList all;
        for (const QStringList& part : parts) all += part;
        return all;
    };
    const QStringList end{"share", "trash"};
    // Several rows are meant to be read against each other. The two PDFs differ only in the sheets
    // flag, which takes away "pdfCut" alone. minutes.txt is given a text and expects
    // "copyCitation", while staged.txt has none and expects only the editor. The 40-character name
    // (36 plus ".doc") expects no "smartRename", unlike the camera-style and screenshot names.
    const std::vector<Case> cases{
        {"picture", quickRow(rig.temp.write("IMG_0042.jpg", "x"), FileKind::image), true,
         join({openFile, {"visualSimilar", "desktopPic", "smartRename", "cutout", "tableExtract"}, organize, tail, end})},
        {"pdf with the cut sheet", quickRow(rig.temp.write("report.pdf", "x"), FileKind::pdf), true,
         join({openFile, {"visualSimilar", "tableExtract", "pdfCut"}, organize, tail, end})},
        {"pdf without the cut sheet", quickRow(rig.temp.write("report2.pdf", "x"), FileKind::pdf), false,
         join({openFile, {"visualSimilar", "tableExtract"}, organize, tail, end})},
        {"video with a generic name", quickRow(rig.temp.write("Screenshot 2024-05-01 at 10.mov", "x"), FileKind::video),
         true, join({openFile, {"visualSimilar", "smartRename"}, organize, tail, end})},
        {"plain text: editor, citation, no intelligence section",
         quickRow(rig.temp.write("minutes.txt", "x"), FileKind::doc, QStringLiteral("budget was approved")), true,
         join({openFile, {"editor"}, organize, tail, {"copyCitation"}, end})},
        {"code file: editor, terminal, citation", quickRow(rig.temp.write("tool.py", "x"), FileKind::code), true,
         join({openFile, {"editor", "terminal"}, organize, tail, {"copyCitation"}, end})},
        {"folder: editor and terminal", quickRow(rig.temp.file("project"), FileKind::doc), true,
         join({openFile, {"editor", "terminal"}, organize, tail, end})},
        {"archive: nothing to compress", quickRow(rig.temp.write("bundle.zip", "x"), FileKind::doc), true,
         join({openFile, {"stage", "pinHome", "bin", "move", "newFolder", "duplicate"}, tail, end})},
        {"40-character name", quickRow(rig.temp.write("the-annual-budget-review-final-v2-ok.doc", "x"), FileKind::doc),
         true, join({openFile, organize, tail, end})},
        {"staged row", staged, true, join({openFile, {"editor"}, organize, tail, end})},
        {"pinned row", pinned, true, join({openFile, organize, tail, end})},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure inside the loop, since most of the checks there
        // carry no message of their own.
        SCOPED_TRACE(c.name);
        const QuickActionMenu menu = rig.menu(c.row, false, c.sheets);
        const auto sections = menu.sections();
        // The static flatten works on the sections already fetched, while flatItems below starts
        // from the menu itself. Both must give the same order, because moveSelection steps through
        // a flat list handed to it by the caller.
        const QStringList flat = ids(QuickActionMenu::flatten(sections));
        EXPECT_EQ(flat, c.flat);
        // The intelligence section only when it has items; the rest always.
        const bool intel = !menu.intelligenceItems().empty();
        // Here the menu's own intelligenceItems decides what is expected, so this checks only that
        // the sections agree with it. Which rows have such items is settled by the flat list
        // above.
        EXPECT_EQ(sectionIDs(sections), intel ? QStringList({"open", "intel", "organize", "copy", "tags", "trash"})
                                              : QStringList({"open", "organize", "copy", "tags", "trash"}));
        EXPECT_EQ(ids(menu.flatItems()), flat);
        EXPECT_TRUE(sections.back().hasTopDivider);
        EXPECT_FALSE(sections.back().title.has_value());
        // Stops one short of the end, because the last section is the one with the divider: with
        // five sections, i runs from 0 to 3.
        for (std::size_t i = 0; i + 1 < sections.size(); ++i) EXPECT_FALSE(sections[i].hasTopDivider);
        // Only the trash is destructive; ids are unique across the menu.
        for (const QuickActionItem& item : menu.flatItems()) EXPECT_EQ(item.isDestructive, item.id == "trash") << item.id.toStdString();
        // A set drops repeats, so the sizes match only when all ids differ. Hovering, selecting
        // and confirming find an item by its id, and a repeated one would be ambiguous.
        EXPECT_EQ(QSet<QString>(flat.begin(), flat.end()).size(), flat.size());
    }
    // Builds a new menu on each call. The indexes used below rely on the organize order: 0 is
    // "stage" and 1 is "pinHome".
    const auto organizeOf = [&](const ResultRow& row) { return rig.menu(row).organizeItems(); };
    EXPECT_EQ(organizeOf(staged)[0].title, "Remove from Staging Shelf");
    EXPECT_EQ(organizeOf(pinned)[1].icon, "pin.slash");
    EXPECT_EQ(organizeOf(pinned)[0].title, "Add to Staging Shelf");
    EXPECT_EQ(organizeOf(pinned)[0].icon, "tray.and.arrow.down.fill");
}

TEST(QuickActionMenu, TitlesHintsAndLeftOutServices)
{
    QuickRig rig;
    // The lambda is called on the spot so that the row can be const and still have its place
    // filled in. The page segment and loc 3 are what turn the open title into "Open at Page 3".
    const ResultRow pdf = [&] {
        ResultRow row = quickRow(rig.temp.write("a-very-long-quarterly-report-for-the-board.pdf", "x"), FileKind::pdf);
        row.segment = SegmentKind::page;
        row.loc = 3;
        return row;
    }();
    const QuickActionMenu menu = rig.menu(pdf);
    const auto flat = menu.flatItems();
    auto find = [&](const QString& id) {
        return *std::find_if(flat.begin(), flat.end(), [&](const QuickActionItem& item) { return item.id == id; });
    };
    EXPECT_EQ(find("open").title, "Open at Page 3");
    EXPECT_EQ(find("open").shortcut, "Enter");
    EXPECT_EQ(find("finder").title, "Show in File Manager");
    EXPECT_EQ(find("finder").shortcut, "Ctrl+Enter");
    EXPECT_EQ(find("trash").title, "Move to Trash");
    EXPECT_EQ(find("trash").shortcut, "Ctrl+Backspace");
    EXPECT_EQ(find("newFolder").shortcut, "Super+Ctrl+N");
    EXPECT_EQ(find("pdfCut").shortcut, "Ctrl+Shift+X");
    // The 46-character name is shortened in the middle, to its first 16 characters, an ellipsis
    // and its last 15, 32 in all. The extension therefore stays readable.
    EXPECT_EQ(find("compress").title, QString("Compress “a-very-long-quar…r-the-board.pdf”"));
    EXPECT_TRUE(find("compress").shortcut.isEmpty());

    // Staged and pinned rows offer the way back.
    rig.shelf->stage(pdf);
    rig.pins->pin(QList<ResultRow>{pdf});
    // Asks a menu built after the row was staged and pinned. The items keep their positions and
    // only the wording and the icon turn round.
    const auto organize = rig.menu(pdf).organizeItems();
    EXPECT_EQ(organize[0].title, "Remove from Staging Shelf");
    EXPECT_EQ(organize[0].icon, "tray.and.arrow.up.fill");
    EXPECT_EQ(organize[1].title, "Unpin from Home");

    // Without the panel's sheets and services the items stay and only close
    // the menu; the PDF cut needs its sheet, the desktop picture a desktop
    // whose setting can be reached.
    QuickActionServices bare = rig.services();
    bare.quickLook = nullptr;
    bare.findSimilar = nullptr;
    bare.setDesktopPicture = nullptr;
    const ResultRow picture = quickRow(rig.temp.write("IMG_1.png", "x"), FileKind::image);
    rig.calls.clear();
    // Built directly instead of through the rig so that the panel callbacks can be null. Only
    // dismiss is still wired to the call log.
    const QuickActionMenu plain(picture, false, 400, [&] { rig.calls << "dismiss"; }, nullptr, nullptr, nullptr,
                                nullptr, bare);
    EXPECT_EQ(ids(plain.openAndRevealItems()), QStringList({"open", "finder", "quicklook", "pip"}));
    // Compared with the picture case of the first test, only "desktopPic" is gone, because its
    // setter was cleared above.
    EXPECT_EQ(ids(plain.intelligenceItems()), QStringList({"visualSimilar", "smartRename", "cutout", "tableExtract"}));
    EXPECT_EQ(ids(plain.organizeItems()),
              QStringList({"stage", "pinHome", "bin", "move", "newFolder", "compress", "duplicate"}));
    EXPECT_EQ(plain.shareItem().title, "Share…");
    // Runs seven items and expects seven "dismiss" entries. An item missing from the menu would
    // leave the log short, and one that still reached a logged callback would make it longer.
    for (const QuickActionItem& item : plain.flatItems())
        if (QStringList{"quicklook", "pip", "visualSimilar", "smartRename", "bin", "move", "share"}.contains(item.id))
            item.action();
    EXPECT_EQ(rig.calls, QStringList(7, "dismiss"));
}

TEST(QuickActionMenu, HeaderUnderTheShield)
{
    // Masking needs two things at once: the shield's options and the flag passed to the menu. The
    // test switches each off in turn while the other stays on.
    QuickRig rig;
    const QString path = rig.temp.write("Reports/plan.pdf", "x");
    const ResultRow row = quickRow(path, FileKind::pdf);
    rig.shield.setMaskTitles(true);
    rig.shield.setMaskPaths(true);
    const QuickActionMenu shielded = rig.menu(row, true);
    EXPECT_EQ(shielded.nameLine(), PrivacyMasker::mask("plan.pdf"));
    // The expected text calls the masker itself, so the test does not depend on how a mask looks.
    // The path keeps just the last folder in clear, behind a shortened start.
    EXPECT_EQ(shielded.pathLine(), "~/…/Reports/" + PrivacyMasker::mask("plan.pdf"));
    // The shield's options are still on here, and the menu's false flag alone is enough to show
    // the full name and path.
    const QuickActionMenu open = rig.menu(row, false);
    EXPECT_EQ(open.nameLine(), "plan.pdf");
    EXPECT_EQ(open.pathLine(), path);
    // A name with a shape the masker hides: hidden in both lines and in the
    // compress title that names the file, never in the folder.
    const QString sensitive = rig.temp.write("Reports/return 123-45-6789.pdf", "x");
    const QuickActionMenu masked = rig.menu(quickRow(sensitive, FileKind::pdf), true);
    const QString hidden = PrivacyMasker::mask("return 123-45-6789.pdf");
    // Guards the checks that follow: if the masker left this name unchanged, they would pass
    // without showing that anything was hidden.
    EXPECT_NE(hidden, "return 123-45-6789.pdf");
    EXPECT_EQ(masked.nameLine(), hidden);
    EXPECT_EQ(masked.pathLine(), "~/…/Reports/" + hidden);
    const auto organize = masked.organizeItems();
    const auto compress = std::find_if(organize.begin(), organize.end(), [](const QuickActionItem& item) { return item.id == "compress"; });
    // Stops the test before the iterator is read when the organize section has no compress item.
    ASSERT_NE(compress, organize.end());
    EXPECT_EQ(compress->title, "Compress “" + hidden + "”");
    EXPECT_EQ(rig.menu(quickRow(sensitive, FileKind::pdf), false).pathLine(), sensitive);
    // Switched-off options leave the lines as they are.
    rig.shield.setMaskTitles(false);
    rig.shield.setMaskPaths(false);
    // The opposite half of the rule: the menu is flagged as shielded, but with both options off
    // the path comes out whole.
    EXPECT_EQ(rig.menu(row, true).pathLine(), path);

    // Nothing is written at this path here, unlike the other rows. The name line drops the ".app"
    // ending, and the first item launches instead of opening.
    ResultRow app = quickRow(rig.temp.file("Calculator.app"), FileKind::doc);
    EXPECT_EQ(rig.menu(app).nameLine(), "Calculator");
    EXPECT_EQ(rig.menu(app).flatItems().front().title, "Launch Application");
    // A bound under 120 counts as 120.
    EXPECT_EQ(rig.menu(row, false, true, 50).maxContentHeight(), 120);
}

TEST(QuickActionMenu, HighlightMovesWithinTheEnds)
{
    // Two states are followed here. Entering a row with the pointer sets both the hovered and the
    // selected id, leaving it clears only the hovered one, and the highlight shows the hovered id
    // while there is one.
    QuickRig rig;
    QuickActionMenu menu = rig.menu(quickRow(rig.temp.write("notes.txt", "x"), FileKind::doc));
    const auto items = menu.flatItems();
    // There is no selection until appear picks the first item. A menu confirmed before that has to
    // fall back by itself.
    EXPECT_FALSE(menu.selectedActionID());
    menu.appear();
    EXPECT_EQ(menu.selectedActionID(), "open");

    menu.moveSelection(-1, items);
    EXPECT_EQ(menu.selectedActionID(), "open") << "never wraps to the end";
    menu.moveSelection(2, items);
    // Two steps from index 0 land on items[2]. The step of 1000 after it is cut to the last index
    // instead of being refused.
    EXPECT_EQ(menu.selectedActionID(), items[2].id);
    menu.moveSelection(1000, items);
    EXPECT_EQ(menu.selectedActionID(), "trash");
    menu.moveSelection(1, items);
    EXPECT_EQ(menu.selectedActionID(), "trash") << "never wraps to the start";

    // The pointer highlights and selects; a key takes over from it.
    menu.pointerEntered("copyPath");
    EXPECT_EQ(menu.highlightedActionID(), "copyPath");
    menu.moveSelection(1, items);
    // A key must clear the hovered id, or the highlight would stay on "copyPath" while the
    // selection moved on beneath it.
    EXPECT_FALSE(menu.hoveredActionID());
    // The key steps on from the row the pointer was over, not from the earlier keyboard position.
    // The neighbour is looked up by index, so the check does not name the item after "copyPath".
    EXPECT_EQ(menu.highlightedActionID(), items[std::size_t(ids(items).indexOf("copyPath")) + 1].id);
    // Leaving a row that is not the hovered one changes nothing.
    menu.pointerEntered("duplicate");
    menu.pointerLeft("copyFile");
    EXPECT_EQ(menu.hoveredActionID(), "duplicate");
    menu.pointerLeft("duplicate");
    EXPECT_FALSE(menu.hoveredActionID());
    // Leaving takes back the hover but not the selection, so the keyboard carries on from
    // "duplicate".
    EXPECT_EQ(menu.selectedActionID(), "duplicate");

    // A stale selection starts again at the first item, whatever the step.
    QuickActionMenu fresh = rig.menu(quickRow(rig.temp.write("b.txt", "x"), FileKind::doc));
    // pointerEntered takes an id without checking it against the menu, which is how a selection
    // can name an item that is not there. Three steps from the first item would be "pip", but the
    // unknown id leads to "open".
    fresh.pointerEntered("gone");
    fresh.pointerLeft("gone");
    fresh.moveSelection(3, fresh.flatItems());
    EXPECT_EQ(fresh.selectedActionID(), "open");
    // Nothing moves in an empty list.
    fresh.moveSelection(1, {});
    EXPECT_EQ(fresh.selectedActionID(), "open");

    // A step count arrives as a QVariant, and 0 means no move.
    struct Step {
        QVariant object;
        int steps;
    };
    // Only whole-number types count. The string "1" is not parsed, although QVariant's own toInt
    // would accept it, and 1.5 is not rounded to a step.
    for (const Step& step : {Step{1, 1}, Step{-1, -1}, Step{qint64(3), 3}, Step{QStringLiteral("1"), 0},
                             Step{1.5, 0}, Step{QVariant(), 0}})
        EXPECT_EQ(QuickActionMenu::stepCount(step.object), step.steps) << QString(step.object.typeName()).toStdString();
}

// The item to run is the hovered one, then the selected one, then the first. The call log also
// fixes the order: dismiss comes before the action.
TEST(QuickActionMenu, ConfirmRunsTheHighlightedOrTheFirstItem)
{
    QuickRig rig;
    const ResultRow row = quickRow(rig.temp.write("notes.txt", "x"), FileKind::doc);
    {
        QuickActionMenu menu = rig.menu(row);
        menu.confirm();  // nothing selected yet: the first item
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "open " + row.url}));
    }
    // The blocks share one rig and its log keeps growing, so it is emptied before each new menu.
    rig.calls.clear();
    {
        QuickActionMenu menu = rig.menu(row);
        menu.appear();
        // One step from "open" reaches "finder", whose action is logged as "reveal".
        menu.moveSelection(1, menu.flatItems());
        menu.confirm();
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "reveal " + row.url}));
    }
    rig.calls.clear();
    {
        // The pointer's row wins over the keyboard's.
        QuickActionMenu menu = rig.menu(row);
        menu.appear();
        menu.pointerEntered("quicklook");
        menu.confirm();
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "quickLook " + row.url}));
    }
    rig.calls.clear();
    {
        QuickActionMenu menu = rig.menu(row);
        // The id is taken as hovered and selected but matches no item, so confirm falls through to
        // the first one.
        menu.pointerEntered("noSuchItem");
        menu.confirm();
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "open " + row.url}));
    }
}

// An id that the menu does not hold would make confirm run the first item and log "open". Each
// case therefore also shows that its row offers the item, which is why "pdfCut" is paired with the
// PDF.
TEST(QuickActionMenu, SheetItemsCloseTheMenuThenCallThePanel)
{
    QuickRig rig;
    const ResultRow picture = quickRow(rig.temp.write("Screenshot 2024-01-02.png", "x"), FileKind::screenshot);
    const ResultRow pdf = quickRow(rig.temp.write("deck.pdf", "x"), FileKind::pdf);
    struct Case {
        ResultRow row;
        const char* id;
        const char* trigger;
    };
    // The item id and the callback name are listed separately because they can differ:
    // "smartRename" calls "rename".
    for (const Case& c : {Case{picture, "smartRename", "rename"}, Case{picture, "move", "move"},
                          Case{picture, "bin", "bin"}, Case{pdf, "pdfCut", "pdfCut"}}) {
        SCOPED_TRACE(c.id);
        rig.calls.clear();
        QuickActionMenu menu = rig.menu(c.row);
        menu.pointerEntered(QString::fromUtf8(c.id));
        menu.confirm();
        EXPECT_EQ(rig.calls, QStringList({"dismiss", QString::fromUtf8(c.trigger)}));
    }
}

// The menu's sections and items are the selection model's for the row:
// titles, key hints, symbols and the destructive mark, in the model's order.
TEST(QuickActionMenu, SectionsAreTheSelectionModelsItems)
{
    QuickRig rig;
    for (const ResultRow& row : {quickRow(rig.temp.write("IMG_0042.jpg", "x"), FileKind::image),
                                 quickRow(rig.temp.write("report.pdf", "x"), FileKind::pdf),
                                 quickRow(rig.temp.write("tool.py", "x"), FileKind::code)}) {
        SCOPED_TRACE(row.name.toStdString());
        SelectionFacts facts;
        // The facts must describe the same surroundings as the rig's menu, or the two lists would
        // differ for reasons outside the menu. The desktop setter is read from the rig, and PDF
        // cutting is true because rig.menu offers the sheets by default.
        facts.quick.canSetDesktopPicture = bool(rig.services().setDesktopPicture);
        facts.quick.canCutPdf = true;
        const auto model = SelectionActions::items(SelectionHost::quickActions, ContextualFileActionResolver(row, {}), facts);
        const auto sections = rig.menu(row).sections();
        // The loop below indexes both lists with the model's count, so a difference in size has to
        // end the test here.
        ASSERT_EQ(sections.size(), model.size());
        for (std::size_t s = 0; s < model.size(); ++s) {
            EXPECT_EQ(sections[s].id, model[s].name);
            // Each item becomes one string of title, shortcut and icon, with "|!" added when it is
            // destructive. A single list comparison then covers content, order and count, and a
            // failure prints readable text. An item without a shortcut shows two bars in a row.
            QStringList drawn, expected;
            for (const QuickActionItem& item : sections[s].items)
                drawn << item.title + u'|' + item.shortcut + u'|' + item.icon + (item.isDestructive ? "|!" : "");
            // The model names things differently: a section's items are its submenu, the icon is a
            // symbol, and the destructive mark is a role.
            for (const SelectionAction& item : model[s].submenu)
                expected << item.title + u'|' + item.shortcut + u'|' + item.symbol +
                                (item.role == SelectionAction::Role::destructive ? "|!" : "");
            EXPECT_EQ(drawn, expected) << model[s].name.toStdString();
        }
    }
}
