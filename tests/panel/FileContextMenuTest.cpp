// The file context menu's items for each kind of click.
#include "files/FileContextMenu.h"
#include "support/ScopedDesktop.h"

#include "files/FileMenuActions.h"
#include "support/MenuLines.h"

#include <QMenu>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Checks the file context menu first as plain data and then as a drawn QMenu.
// FileContextMenu::entries turns a clicked path, the title for opening, the marked paths and the
// facts about the file into a list of entries, and this helper flattens that list into strings
// that a literal list can be compared with. A separator becomes "-", a plain entry its title, and
// an entry with a submenu "Title [first, second]", so order, grouping and nesting are all compared
// at once. The last test hands the same entries to FileContextMenu::build and compares the menu
// with them, which leaves the wording to the tests on the data.
QStringList titles(const std::vector<SelectionAction>& entries) {
    QStringList out;
    for (const SelectionAction& entry : entries) {
        if (entry.isSeparator()) out << QStringLiteral("-");
        else if (entry.submenu.empty()) out << entry.title;
        else {
            QStringList inner;
            for (const SelectionAction& sub : entry.submenu) inner << sub.title;
            out << entry.title + QStringLiteral(" [") + inner.join(QStringLiteral(", ")) + u']';
        }
    }
    return out;
}

// The id also forms the path, so an application here is identified by its id and shown by its
// name. The command is a fixed placeholder, since these tests build menus and start nothing.
MimeApplications::Application app(const QString& id, const QString& name) {
    return {id, QStringLiteral("/usr/share/applications/") + id, name, QStringLiteral("true %F"), QString()};
}

TEST(FileContextMenuTest, itemsPerKindOfClick) {
    // It has a name so that it lives to the end of the test. An unnamed temporary would be gone at
    // the semicolon, before entries runs in the loop below.
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    const QStringList none;
    const QStringList threeMarked{QStringLiteral("/p/a.png"), QStringLiteral("/p/b.png"), QStringLiteral("/p/c.png")};
    // The list has viewer before Editor, while the expected submenu has Editor first, so the order
    // must come from entries. The default is passed a second time on its own and must still show
    // up once, as "viewer (default)".
    FileMenuFacts image{false, FileKind::image, {app("viewer.desktop", "viewer"), app("Editor.desktop", "Editor")},
                        app("viewer.desktop", "viewer")};
    // With no applications and no default, the whole "Open With" item is expected to be absent,
    // not shown with an empty submenu.
    FileMenuFacts pdf{false, FileKind::pdf, {}, std::nullopt};
    FileMenuFacts folder{true, FileKind::doc, {}, std::nullopt};
    // The txt, md, sh and ZIP cases share these facts, so the differences between their menus can
    // come only from the file's name: the code editor for notes, the terminal for a script, and no
    // Compress for an archive, even with its ending in capitals.
    FileMenuFacts plain{false, FileKind::doc, {}, std::nullopt};
    // One row of the table: the name labels a failure, selected holds the marked files, and
    // expected is in the form titles() produces.
    struct Case {
        const char* name;
        QString clicked;
        QStringList selected;
        FileMenuFacts facts;
        QStringList expected;
    };
    // A click on one of three marked files puts the count into the titles and drops what suits a
    // single picture: similar search, wallpaper and cutout. In the long-name case the 40
    // characters become 32: the first 16, an ellipsis and the last 15, so the file's ending stays
    // readable.
    const Case cases[] = {
        {"one picture, sorted applications with the default marked",
         "/p/a.png",
         none,
         image,
         {"Open", "Open With [Editor, viewer (default)]", "-", "Show in File Manager", "Preview", "-",
          "Compress “a.png”", "Duplicate", "-", "Search Similar in Tallow", "Set as Wallpaper", "-", "Copy",
          "Copy As [File Path, Transparent Subject Cutout]", "-", "Share…", "-", "Pin to Home", "-", "Move to Trash"}},
        {"one of three marked pictures",
         "/p/b.png",
         threeMarked,
         image,
         {"Open", "Open With [Editor, viewer (default)]", "-", "Show in File Manager", "Preview", "-",
          "Compress 3 Items", "Duplicate 3 Items", "-", "Copy 3 Items", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-",
          "Move 3 Items to Trash"}},
        {"an unmarked file while others are marked acts alone",
         "/p/z.txt",
         threeMarked,
         plain,
         {"Open", "Open in Code Editor", "-", "Show in File Manager", "Preview", "-", "Compress “z.txt”", "Duplicate",
          "-", "Copy", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-", "Move to Trash"}},
        {"a pdf offers similar files but no desktop picture",
         "/p/report.pdf",
         none,
         pdf,
         {"Open", "-", "Show in File Manager", "Preview", "-", "Compress “report.pdf”", "Duplicate", "-",
          "Search Similar in Tallow", "-", "Copy", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-",
          "Move to Trash"}},
        {"an archive offers no compress",
         "/p/bundle.ZIP",
         none,
         plain,
         {"Open", "-", "Show in File Manager", "Preview", "-", "Duplicate", "-", "Copy", "Copy As [File Path]", "-",
          "Share…", "-", "Pin to Home", "-", "Move to Trash"}},
        {"a folder opens a terminal",
         "/p/Photos",
         none,
         folder,
         {"Open in Tallow", "Open in Terminal", "Open in Code Editor", "-", "Show in File Manager", "Preview", "-",
          "Compress “Photos”", "Duplicate", "-", "Copy", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-",
          "Move to Trash"}},
        {"code opens a terminal, notes do not",
         "/p/build.sh",
         none,
         plain,
         {"Open", "Open in Terminal", "-", "Show in File Manager", "Preview", "-", "Compress “build.sh”",
          "Duplicate", "-", "Copy", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-", "Move to Trash"}},
        {"a long name is shortened in the middle",
         "/p/abcdefghijklmnopqrstuvwxyz0123456789.txt",
         none,
         plain,
         {"Open", "Open in Code Editor", "-", "Show in File Manager", "Preview", "-",
          "Compress “abcdefghijklmnop…z0123456789.txt”", "Duplicate", "-", "Copy", "Copy As [File Path]", "-", "Share…",
          "-", "Pin to Home", "-", "Move to Trash"}},
        {"notes in Markdown and JSON open in the code editor, not a terminal",
         "/p/notes.md",
         none,
         plain,
         {"Open", "Open in Code Editor", "-", "Show in File Manager", "Preview", "-", "Compress “notes.md”",
          "Duplicate", "-", "Copy", "Copy As [File Path]", "-", "Share…", "-", "Pin to Home", "-", "Move to Trash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The title of the first item is the caller's choice and entries takes it as given; the
        // facts alone would not turn "Open" into "Open in Tallow".
        const QString openTitle = c.facts.isFolder ? QStringLiteral("Open in Tallow") : QStringLiteral("Open");
        EXPECT_EQ(titles(FileContextMenu::entries(c.clicked, openTitle, c.selected, c.facts)), c.expected);
    }
}

TEST(FileContextMenuTest, targetsShortcutsAndThePreparatoryClick) {
    const QStringList marked{QStringLiteral("/a"), QStringLiteral("/b")};
    // A click on a marked file acts on all marked files in their marked order; a click elsewhere,
    // as with /c below, acts on that file alone and leaves the marked ones out.
    EXPECT_EQ(FileContextMenu::targets(QStringLiteral("/b"), marked), marked);
    EXPECT_EQ(FileContextMenu::targets(QStringLiteral("/c"), marked), QStringList{QStringLiteral("/c")});
    EXPECT_EQ(FileContextMenu::targets(QStringLiteral("/a"), {QStringLiteral("/a")}), QStringList{QStringLiteral("/a")});
    // This is the counterpart of targets: the clicked file has to be selected first exactly where
    // it is not among the marked ones, so that what is highlighted matches what the menu acts on.
    EXPECT_FALSE(FileContextMenu::selectsClickedFirst(QStringLiteral("/a"), marked));
    EXPECT_TRUE(FileContextMenu::selectsClickedFirst(QStringLiteral("/c"), marked));

    const auto entries = FileContextMenu::entries(QStringLiteral("/p/a.txt"), QStringLiteral("Open"), {}, FileMenuFacts{});
    QStringList shortcuts;
    // Collecting whatever has a shortcut, instead of looking up two known items, makes the test
    // fail as well when another top-level item gains one.
    for (const auto& entry : entries)
        if (!entry.shortcut.isEmpty()) shortcuts << entry.title + u'=' + entry.shortcut;
    EXPECT_EQ(shortcuts, (QStringList{QStringLiteral("Duplicate=Ctrl+D"), QStringLiteral("Move to Trash=Ctrl+Backspace")}));
}

// The menu the panel shows is the model's list, drawn; the pin item carries
// its symbol.
TEST(FileContextMenuTest, theMenuDrawsTheModelsItems) {
    FileMenuFacts facts{false, FileKind::image, {app("viewer.desktop", "viewer")}, app("viewer.desktop", "viewer")};
    FileMenuActions actions;
    // The first pass has nothing marked and the second has two files marked, so both the single
    // and the counted titles go through build.
    for (const QStringList& selected : {QStringList{}, QStringList{QStringLiteral("/p/a.png"), QStringLiteral("/p/b.png")}}) {
        const auto entries = FileContextMenu::entries(QStringLiteral("/p/a.png"), QStringLiteral("Open"), selected, facts);
        // The unique_ptr owns the menu, so each pass deletes its own before the next one starts.
        std::unique_ptr<QMenu> menu(FileContextMenu::build(entries, QStringLiteral("/p/a.png"), selected, actions, nullptr));
        EXPECT_EQ(menuLines(*menu), menuLines(entries));
        // Starting from false makes a missing pin item fail in the same way as one without an
        // icon.
        bool pinDrawn = false;
        for (const QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Pin to Home")) pinDrawn = !action->icon().isNull();
        EXPECT_TRUE(pinDrawn) << "Pin to Home has its symbol";
    }
    // A drawn icon only proves that some picture was found, so the symbol's name is checked on the
    // entries themselves.
    for (const auto& entry : FileContextMenu::entries(QStringLiteral("/p/a.png"), QStringLiteral("Open"), {}, facts))
        if (entry.command == SelectionAction::Command::pin) EXPECT_EQ(entry.symbol, QStringLiteral("pin"));
}

} // namespace
