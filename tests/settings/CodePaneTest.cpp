// The Code pane: the folder list follows the code summaries, removing goes
// to the backend and refreshes, and the editor menu offers the installed
// editors and the default app.
#include "PaneTestRig.h"
#include "support/TestSupport.h"
#include "settings/CodePane.h"
#include "settings/FolderStatusRow.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsEmptyRow.h"
#include "settings/SettingsRowDivider.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Sets the path alone and leaves the other fields at their defaults, so the rows in these tests
// differ by path and nothing else.
Engine::RootSummary codeRoot(const QString& path)
{
    Engine::RootSummary folder;
    folder.path = path;
    return folder;
}

// The folder rows of the list, in order, by path.
QStringList shownFolders(CodePane& pane)
{
    QStringList paths;
    // Rows are matched by object name among the list's direct children, and a hidden row does not
    // count. isHidden asks for the widget's own flag, not whether the window around it is on
    // screen.
    for (FolderStatusRow* row :
         pane.folderList()->findChildren<FolderStatusRow*>(QStringLiteral("codeFolder"), Qt::FindDirectChildrenOnly))
        if (!row->isHidden()) paths << row->summary().path;
    return paths;
}

// Takes plain QWidget pointers because a QList of a derived pointer type does not convert; callers
// copy their findChildren result into a new list first.
int shown(const QList<QWidget*>& widgets)
{
    return int(std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) { return !widget->isHidden(); }));
}

} // namespace

TEST(CodePaneTest, TheListShowsOneRowPerCodeFolderWithDividersBetween)
{
    struct Case {
        QStringList folders;
        // Dividers stand between rows only, so there is one fewer than the folders: three folders
        // give 2, a single folder gives 0.
        int dividers;
        bool empty;
    };
    const std::vector<Case> cases{
        {{}, 0, true},
        {{QStringLiteral("/code/a")}, 0, false},
        {{QStringLiteral("/code/a"), QStringLiteral("/code/b"), QStringLiteral("/code/c")}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folders.join(QLatin1Char(',')).toStdString());
        PaneTestRig<CodePane> rig;
        for (const QString& path : c.folders) rig.backend.codeSummaries.push_back(codeRoot(path));
        // The order matters: the backend gets its summaries, the refresh brings them into the
        // state, and the pane is then built over a state that already has them.
        rig.state.refresh();
        rig.build();
        EXPECT_EQ(shownFolders(*rig.pane), c.folders);
        const auto dividers = rig.pane->folderList()->findChildren<SettingsRowDivider*>();
        EXPECT_EQ(shown(QList<QWidget*>(dividers.begin(), dividers.end())), c.dividers);
        const auto empties = rig.pane->folderList()->findChildren<SettingsEmptyRow*>();
        // An assertion rather than an expectation, so that first() below is not reached with an
        // empty list.
        ASSERT_EQ(shown(QList<QWidget*>(empties.begin(), empties.end())), c.empty ? 1 : 0);
        if (c.empty) EXPECT_EQ(empties.first()->text(), QStringLiteral("No code folders yet."));
    }
}

TEST(CodePaneTest, RemovingAFolderGoesToTheBackendAndTheListFollowsTheRefresh)
{
    PaneTestRig<CodePane> rig;
    rig.backend.codeSummaries = {codeRoot(QStringLiteral("/code/only"))};
    rig.state.refresh();
    rig.build();
    // Drops the calls made by the refresh and the build, so the exact comparison after the click
    // sees the removal alone.
    rig.backend.calls.clear();
    rig.backend.codeSummaries.clear();  // what the engine counts after the removal

    auto* remove = rig.pane->folderList()->findChild<QAbstractButton*>(QStringLiteral("removeCodeFolder"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // Compared before any event is processed: the click itself makes this one call, and the
    // refresh comes later from the event loop.
    EXPECT_EQ(rig.backend.calls, QStringList{QStringLiteral("removeCodeFolder /code/only")});
    QApplication::processEvents();  // the refresh
    QApplication::processEvents();  // the new rows are shown
    // Only asks that the code summaries were read again, so the refresh is free to make other
    // calls as well.
    EXPECT_TRUE(rig.backend.calls.contains(QStringLiteral("rootSummaries code")));
    EXPECT_TRUE(shownFolders(*rig.pane).isEmpty());
    const auto empties = rig.pane->folderList()->findChildren<SettingsEmptyRow*>();
    EXPECT_EQ(shown(QList<QWidget*>(empties.begin(), empties.end())), 1);
}

TEST(CodePaneTest, AddFolderOpensTheCodeFoldersSheet)
{
    PaneTestRig<CodePane> rig;
    int sheets = 0;
    // The hook counts its calls instead of opening a sheet, and is in place before the pane is
    // built.
    rig.state.addCodeFolders = [&] { ++sheets; };
    rig.build();
    auto* add = rig.pane->findChild<QAbstractButton*>(QStringLiteral("addCodeFolder"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_EQ(sheets, 1);
}

TEST(CodePaneTest, TheEditorMenuListsInstalledEditorsThenTheDefaultAppAndStoresTheChoice)
{
    const CodeEditor zed{QStringLiteral("dev.zed.Zed"), QStringLiteral("Zed"), {}};
    const CodeEditor codium{QStringLiteral("com.vscodium"), QStringLiteral("VSCodium"), {}};
    struct Case {
        const char* name;
        QList<CodeEditor> installed;
        QString current;
        QStringList items;
        QString selected;
        int choose;  // index picked afterwards, -1 for none
        // The exact entry in the backend's log. The default app has an empty id, so its entry ends
        // in the space after the call's name.
        QString stored;
    };
    // Installed editors keep their order and the default app comes last, so its index equals the
    // number of editors: with Zed alone, index 1 picks the default app.
    const std::vector<Case> cases{
        {"nothing installed", {}, QString(), {QStringLiteral("The file's default app")},
         QStringLiteral("The file's default app"), -1, QString()},
        {"the current editor is selected", {zed, codium}, codium.id,
         {QStringLiteral("Zed"), QStringLiteral("VSCodium"), QStringLiteral("The file's default app")},
         QStringLiteral("VSCodium"), 0, QStringLiteral("setCodeEditor dev.zed.Zed")},
        {"choosing the default app stores the empty id", {zed}, zed.id,
         {QStringLiteral("Zed"), QStringLiteral("The file's default app")}, QStringLiteral("Zed"), 1,
         QStringLiteral("setCodeEditor ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneTestRig<CodePane> rig;
        rig.backend.editors = {c.installed, c.current};
        rig.build();
        QComboBox* menu = rig.pane->editorMenu();
        QStringList items;
        for (int index = 0; index < menu->count(); ++index) items << menu->itemText(index);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(menu->currentText(), c.selected);
        // Filling the menu and selecting the current editor must not store anything; only a choice
        // by the user may.
        EXPECT_TRUE(rig.backend.calls.filter(QStringLiteral("setCodeEditor")).isEmpty());
        if (c.choose < 0) continue;
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
        // emits it by hand. The one-entry list below also fails if a single choice is stored
        // twice.
        menu->setCurrentIndex(c.choose);
        Q_EMIT menu->activated(c.choose);
        EXPECT_EQ(rig.backend.calls.filter(QStringLiteral("setCodeEditor")), QStringList{c.stored});
    }
}
