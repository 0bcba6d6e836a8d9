// The quick-action menu without its widget: which sections and items each
// kind of row gets (and which the panel's missing sheets take away), the
// header under the shield, the highlight that keys and the pointer move,
// confirming, and which panel callback each sheet item calls.
#include "QuickActionsFixture.h"

#include "prefs/PrivacyMasker.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(QuickActionMenu, SectionsAndItemsPerKind)
{
    QuickRig rig;
    struct Case {
        const char* name;
        ResultRow row;
        QStringList sections;
        QStringList open, intel, organize, copy;
    };
    const QStringList organize{"stage", "pinHome", "bin", "move", "newFolder", "compress", "duplicate"};
    const QStringList openFile{"open", "finder", "quicklook"};
    QDir().mkpath(rig.temp.file("project"));
    const std::vector<Case> cases{
        {"picture", quickRow(rig.temp.write("IMG_0042.jpg", "x"), FileKind::image),
         {"open", "intel", "organize", "copy", "tags", "trash"},
         openFile,
         {"visualSimilar", "desktopPic", "smartRename", "cutout", "tableExtract"},
         organize,
         {"copyFile", "copyPath"}},
        {"pdf", quickRow(rig.temp.write("report.pdf", "x"), FileKind::pdf),
         {"open", "intel", "organize", "copy", "tags", "trash"},
         openFile,
         {"visualSimilar", "tableExtract", "pdfCut"},
         organize,
         {"copyFile", "copyPath"}},
        {"video with a generic name", quickRow(rig.temp.write("Screenshot 2024-05-01 at 10.mov", "x"), FileKind::video),
         {"open", "intel", "organize", "copy", "tags", "trash"},
         openFile,
         {"visualSimilar", "smartRename"},
         organize,
         {"copyFile", "copyPath"}},
        {"plain document: no intelligence section",
         quickRow(rig.temp.write("minutes.txt", "x"), FileKind::doc, QStringLiteral("budget was approved")),
         {"open", "organize", "copy", "tags", "trash"},
         openFile,
         {},
         organize,
         {"copyFile", "copyPath", "copyCitation"}},
        {"code file: terminal, citation", quickRow(rig.temp.write("tool.py", "x"), FileKind::code),
         {"open", "organize", "copy", "tags", "trash"},
         {"open", "finder", "quicklook", "terminal"},
         {},
         organize,
         {"copyFile", "copyPath", "copyCitation"}},
        {"folder", quickRow(rig.temp.file("project"), FileKind::doc),
         {"open", "organize", "copy", "tags", "trash"},
         {"open", "finder", "quicklook", "terminal"},
         {},
         organize,
         {"copyFile", "copyPath"}},
        {"archive: nothing to compress", quickRow(rig.temp.write("bundle.zip", "x"), FileKind::doc),
         {"open", "organize", "copy", "tags", "trash"},
         openFile,
         {},
         {"stage", "pinHome", "bin", "move", "newFolder", "duplicate"},
         {"copyFile", "copyPath"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuickActionMenu menu = rig.menu(c.row);
        EXPECT_EQ(sectionIDs(menu.sections()), c.sections);
        EXPECT_EQ(ids(menu.openAndRevealItems()), c.open);
        EXPECT_EQ(ids(menu.intelligenceItems()), c.intel);
        EXPECT_EQ(ids(menu.organizeItems()), c.organize);
        EXPECT_EQ(ids(menu.copyItems()), c.copy);
        // The first item is always the open item; the last the trash.
        const auto flat = menu.flatItems();
        ASSERT_FALSE(flat.empty());
        EXPECT_EQ(flat.front().id, "open");
        EXPECT_EQ(flat.back().id, "trash");
        EXPECT_TRUE(flat.back().isDestructive);
        // Ids are unique across the menu.
        const QStringList all = ids(flat);
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    }
}

TEST(QuickActionMenu, TitlesHintsAndLeftOutServices)
{
    QuickRig rig;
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
    EXPECT_EQ(find("newFolder").shortcut, "Meta+Ctrl+N");
    EXPECT_EQ(find("pdfCut").shortcut, "Ctrl+Shift+X");
    EXPECT_EQ(find("compress").title, QString("Compress “a-very-long-quar…r-the-board.pdf”"));
    EXPECT_TRUE(find("compress").shortcut.isEmpty());

    // Staged and pinned rows offer the way back.
    rig.shelf->stage(pdf);
    rig.pins->pin(QList<ResultRow>{pdf});
    const auto organize = rig.menu(pdf).organizeItems();
    EXPECT_EQ(organize[0].title, "Remove from Staging Shelf");
    EXPECT_EQ(organize[0].icon, "tray.and.arrow.up.fill");
    EXPECT_EQ(organize[1].title, "Unpin from Home");

    // Without the panel's sheets and services their items are not offered.
    QuickActionServices bare = rig.services();
    bare.quickLook = nullptr;
    bare.findSimilar = nullptr;
    bare.setDesktopPicture = nullptr;
    const ResultRow picture = quickRow(rig.temp.write("IMG_1.png", "x"), FileKind::image);
    const QuickActionMenu plain(picture, false, 400, [] {}, nullptr, nullptr, nullptr, nullptr, bare);
    EXPECT_EQ(ids(plain.openAndRevealItems()), QStringList({"open", "finder"}));
    EXPECT_EQ(ids(plain.intelligenceItems()), QStringList({"cutout", "tableExtract"}));
    EXPECT_EQ(ids(plain.organizeItems()), QStringList({"stage", "pinHome", "newFolder", "compress", "duplicate"}));
    EXPECT_FALSE(plain.shareItem().has_value());
}

TEST(QuickActionMenu, HeaderUnderTheShield)
{
    QuickRig rig;
    const QString path = rig.temp.write("Reports/plan.pdf", "x");
    const ResultRow row = quickRow(path, FileKind::pdf);
    rig.shield.setMaskTitles(true);
    rig.shield.setMaskPaths(true);
    const QuickActionMenu shielded = rig.menu(row, true);
    EXPECT_EQ(shielded.nameLine(), PrivacyMasker::mask("plan.pdf"));
    EXPECT_EQ(shielded.pathLine(), "~/…/Reports/" + PrivacyMasker::mask("plan.pdf"));
    const QuickActionMenu open = rig.menu(row, false);
    EXPECT_EQ(open.nameLine(), "plan.pdf");
    EXPECT_EQ(open.pathLine(), path);
    // Switched-off options leave the lines as they are.
    rig.shield.setMaskTitles(false);
    rig.shield.setMaskPaths(false);
    EXPECT_EQ(rig.menu(row, true).pathLine(), path);

    ResultRow app = quickRow(rig.temp.file("Calculator.app"), FileKind::doc);
    EXPECT_EQ(rig.menu(app).nameLine(), "Calculator");
    EXPECT_EQ(rig.menu(app).flatItems().front().title, "Launch Application");
    // A bound under 120 counts as 120.
    EXPECT_EQ(rig.menu(row, false, true, 50).maxContentHeight(), 120);
}

TEST(QuickActionMenu, HighlightMovesWithinTheEnds)
{
    QuickRig rig;
    QuickActionMenu menu = rig.menu(quickRow(rig.temp.write("notes.txt", "x"), FileKind::doc));
    const auto items = menu.flatItems();
    EXPECT_FALSE(menu.selectedActionID());
    menu.appear();
    EXPECT_EQ(menu.selectedActionID(), "open");

    menu.moveSelection(-1, items);
    EXPECT_EQ(menu.selectedActionID(), "open") << "never wraps to the end";
    menu.moveSelection(2, items);
    EXPECT_EQ(menu.selectedActionID(), items[2].id);
    menu.moveSelection(1000, items);
    EXPECT_EQ(menu.selectedActionID(), "trash");
    menu.moveSelection(1, items);
    EXPECT_EQ(menu.selectedActionID(), "trash") << "never wraps to the start";

    // The pointer highlights and selects; a key takes over from it.
    menu.pointerEntered("copyPath");
    EXPECT_EQ(menu.highlightedActionID(), "copyPath");
    menu.moveSelection(1, items);
    EXPECT_FALSE(menu.hoveredActionID());
    EXPECT_EQ(menu.highlightedActionID(), items[std::size_t(ids(items).indexOf("copyPath")) + 1].id);
    // Leaving a row that is not the hovered one changes nothing.
    menu.pointerEntered("duplicate");
    menu.pointerLeft("copyFile");
    EXPECT_EQ(menu.hoveredActionID(), "duplicate");
    menu.pointerLeft("duplicate");
    EXPECT_FALSE(menu.hoveredActionID());
    EXPECT_EQ(menu.selectedActionID(), "duplicate");

    // A stale selection starts again at the first item, whatever the step.
    QuickActionMenu fresh = rig.menu(quickRow(rig.temp.write("b.txt", "x"), FileKind::doc));
    fresh.pointerEntered("gone");
    fresh.pointerLeft("gone");
    fresh.moveSelection(3, fresh.flatItems());
    EXPECT_EQ(fresh.selectedActionID(), "open");
    // Nothing moves in an empty list.
    fresh.moveSelection(1, {});
    EXPECT_EQ(fresh.selectedActionID(), "open");

    struct Step {
        QVariant object;
        int steps;
    };
    for (const Step& step : {Step{1, 1}, Step{-1, -1}, Step{qint64(3), 3}, Step{QStringLiteral("1"), 0},
                             Step{1.5, 0}, Step{QVariant(), 0}})
        EXPECT_EQ(QuickActionMenu::stepCount(step.object), step.steps) << QString(step.object.typeName()).toStdString();
}

TEST(QuickActionMenu, ConfirmRunsTheHighlightedOrTheFirstItem)
{
    QuickRig rig;
    const ResultRow row = quickRow(rig.temp.write("notes.txt", "x"), FileKind::doc);
    {
        QuickActionMenu menu = rig.menu(row);
        menu.confirm();  // nothing selected yet: the first item
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "open " + row.url}));
    }
    rig.calls.clear();
    {
        QuickActionMenu menu = rig.menu(row);
        menu.appear();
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
        menu.pointerEntered("noSuchItem");
        menu.confirm();
        EXPECT_EQ(rig.calls, QStringList({"dismiss", "open " + row.url}));
    }
}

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
