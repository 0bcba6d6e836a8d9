// The menu bar as built: the whole bar against tests/golden/mainmenu.tsv, one
// key per action, the File menu's states from the selection (panel against
// window, no application at all), Open Recent, the keys a text field keeps,
// and the issue report address.
#include "components/ToastManager.h"
#include "menus/FileMenu.h"
#include "menus/HelpMenu.h"
#include "menus/MainMenuBuilder.h"
#include "menus/MenuKeyGuard.h"

#include "panel/PanelFakes.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One line per item of the bar: the menu path, the title, the key and the
// identifier; separators are "---".
QStringList rowsOf(QMenu* menu, const QString& path)
{
    QStringList rows;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            rows << path + QStringLiteral("\t---\t\t");
            continue;
        }
        // As the menu draws it: "&&" is a literal ampersand.
        const QString title = QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        rows << QStringList{path, title, action->shortcut().toString(QKeySequence::PortableText), action->objectName()}
                    .join(QLatin1Char('\t'));
        if (action->menu()) rows << rowsOf(action->menu(), path + QLatin1Char('/') + title);
    }
    return rows;
}

// The rows grouped by top-level menu, each group in its own order: the
// golden file may hold the menus' rows in any order of menus.
QMap<QString, QStringList> byMenu(const QStringList& rows)
{
    QMap<QString, QStringList> groups;
    for (const QString& row : rows) groups[row.section(QLatin1Char('\t'), 0, 0).section(QLatin1Char('/'), 0, 0)] << row;
    return groups;
}

TEST(MainMenu, BarMatchesTheGoldenTableAndNoKeyIsDoubled)
{
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar(builder.constructMainMenu());
    QStringList titles;
    QStringList rows;
    for (QAction* top : bar->actions()) {
        titles << top->text();
        rows << rowsOf(top->menu(), top->text());
    }
    EXPECT_EQ(titles, (QStringList{"Tallow", "File", "Edit", "View", "Item", "Tools", "Window", "Help"}));

    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/golden/mainmenu.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList golden = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(golden.takeFirst(), QStringLiteral("path\ttitle\tshortcut\tidentifier"));
    const auto built = byMenu(rows);
    const auto expected = byMenu(golden);
    EXPECT_EQ(built.keys(), expected.keys());
    for (const QString& menu : built.keys()) {
        SCOPED_TRACE(menu.toStdString());
        EXPECT_EQ(built.value(menu).join(QLatin1Char('\n')).toStdString(),
                  expected.value(menu).join(QLatin1Char('\n')).toStdString());
    }

    QMap<QString, QString> owners;
    for (QAction* action : builder.shortcutActions()) {
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        EXPECT_FALSE(owners.contains(key)) << key.toStdString() << " is on " << owners.value(key).toStdString()
                                           << " and " << action->text().toStdString();
        owners.insert(key, action->text());
        // Every key works from whichever window carries the bar's actions.
        EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut);
    }
}

TEST(MainMenu, FindItemIsExactAndKeepsToTheMenusOwnItems)
{
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar(builder.constructMainMenu());
    EXPECT_NE(MainMenuBuilder::findItem(builder.fileMenu, QStringLiteral("file.trash")), nullptr);
    EXPECT_EQ(MainMenuBuilder::findItem(builder.fileMenu, QStringLiteral("File.Trash")), nullptr);
    EXPECT_EQ(MainMenuBuilder::findItem(builder.fileMenu, QString()), nullptr);
    // Items of submenus are not the menu's own.
    QMenu submenu;
    builder.addCommand(&submenu, QStringLiteral("Inner"), {}, [] {}, QStringLiteral("inner.item"));
    QMenu outer;
    outer.addMenu(&submenu);
    EXPECT_EQ(MainMenuBuilder::findItem(&outer, QStringLiteral("inner.item")), nullptr);
}

TEST(MainMenu, LaterCopiesOfAKeyLoseIt)
{
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar(builder.constructMainMenu());
    ASSERT_TRUE(builder.windowMenu);
    QAction* late = builder.addCommand(builder.windowMenu, QStringLiteral("Late"), QKeySequence(Qt::CTRL | Qt::Key_D), [] {});
    MainMenuBuilder::dropDoubledKeys(bar.get());
    EXPECT_TRUE(late->shortcut().isEmpty());
    QAction* duplicate = MainMenuBuilder::findItem(builder.fileMenu, QStringLiteral("file.duplicate"));
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

// A browsing model over the scripted engine and a panel given by its row.
class MenuSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        defaults = std::make_unique<UserDefaults>(QStringLiteral("menus"), dir.file(QStringLiteral("prefs")));
        model = std::make_unique<SearchModel>(engine, clock, *defaults);
        model->setGroupMode(ItemGroupMode::none);
        recents = std::make_unique<RecentlyOpenedStore>(dir.file(QStringLiteral("recents")));
        MainMenuBuilder::Surfaces surfaces;
        surfaces.searchModel = [this] { return withModel ? model.get() : nullptr; };
        surfaces.panelIsActive = [this] { return panelActive; };
        surfaces.panelSelectedRow = [this] { return panelRow; };
        surfaces.recents = recents.get();
        builder.setSurfaces(std::move(surfaces));
        bar.reset(builder.constructMainMenu());
    }

    static ResultRow row(const QString& name, FileKind kind)
    {
        ResultRow row;
        row.id = QStringLiteral("/files/") + name;
        row.url = row.id;
        row.name = name;
        row.kind = kind;
        return row;
    }

    void show(const std::vector<ResultRow>& rows, const QSet<QString>& selected = {})
    {
        ResultSet results;
        results.ranked = rows;
        model->setResults(results);
        model->setHasResults(true);
        model->setSelectedIDs(selected);
        // The row clicked first is the selection, as a click then a
        // Ctrl-click leaves it.
        model->setSelection(std::nullopt);
        for (const ResultRow& each : rows)
            if (selected.contains(each.id)) {
                model->setSelection(each.id);
                break;
            }
    }

    // The enabled identified File items, in menu order.
    QStringList enabledFileItems()
    {
        builder.menuNeedsUpdate(builder.fileMenu);
        QStringList enabled;
        for (QAction* action : builder.fileMenu->actions())
            if (!action->objectName().isEmpty() && action->isEnabled()) enabled << action->objectName();
        return enabled;
    }

    QStringList recentTitles()
    {
        builder.menuNeedsUpdate(builder.openRecentSubmenu);
        QStringList titles;
        for (QAction* action : builder.openRecentSubmenu->actions())
            titles << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return titles;
    }

    TempFolder dir;
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SearchModel> model;
    std::unique_ptr<RecentlyOpenedStore> recents;
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar;
    bool withModel = true;
    bool panelActive = false;
    std::optional<ResultRow> panelRow;
};

const QStringList allFileItems{"file.open",   "file.quicklook", "file.reveal", "file.duplicate",
                               "file.rename", "file.ocrRename", "file.trash",  "file.share"};

TEST_F(MenuSelection, FactsFollowThePanelWhileItIsActiveElseTheWindow)
{
    const ResultRow audio = row(QStringLiteral("song.m4a"), FileKind::audio);
    const ResultRow shot = row(QStringLiteral("shot.png"), FileKind::screenshot);
    const ResultRow pdf = row(QStringLiteral("paper.pdf"), FileKind::pdf);
    const ResultRow video = row(QStringLiteral("clip.mov"), FileKind::video);

    struct Case {
        const char* name;
        std::vector<ResultRow> windowRows;
        QSet<QString> windowSelection;
        bool panelActive;
        std::optional<ResultRow> panelRow;
        MenuSelectionFacts facts;
    } cases[] = {
        {"nothing anywhere", {}, {}, false, std::nullopt, {}},
        {"window shows rows, none chosen: the first counts", {audio, shot}, {}, false, std::nullopt, {true}},
        {"window selection", {audio, shot}, {shot.id}, false, std::nullopt, {true, true}},
        {"active panel row wins", {audio}, {audio.id}, true, pdf, {true, false, true}},
        {"inactive panel is ignored", {audio}, {audio.id}, false, video, {true}},
        {"active panel without a row: the window counts", {video}, {video.id}, true, std::nullopt, {true, false, false, true}},
        {"two comparable files", {pdf, row(QStringLiteral("b.pdf"), FileKind::pdf)}, {pdf.id, QStringLiteral("/files/b.pdf")},
         false, std::nullopt, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.windowRows, c.windowSelection);
        panelActive = c.panelActive;
        panelRow = c.panelRow;
        EXPECT_EQ(builder.selectionFacts(), c.facts);
    }
}

TEST_F(MenuSelection, FileItemsFollowTheSelectedRow)
{
    EXPECT_EQ(enabledFileItems(), QStringList{});
    show({row(QStringLiteral("song.m4a"), FileKind::audio)});
    QStringList withoutRename = allFileItems;
    withoutRename.removeAll(QStringLiteral("file.ocrRename"));
    // Sharing needs the mail program, which a test machine may lack.
    QStringList enabled = enabledFileItems();
    enabled.removeAll(QStringLiteral("file.share"));
    withoutRename.removeAll(QStringLiteral("file.share"));
    EXPECT_EQ(enabled, withoutRename);
    // A picture chosen in the active panel enables renaming from contents.
    panelActive = true;
    panelRow = row(QStringLiteral("shot.png"), FileKind::screenshot);
    EXPECT_TRUE(enabledFileItems().contains(QStringLiteral("file.ocrRename")));
    panelActive = false;
    EXPECT_FALSE(enabledFileItems().contains(QStringLiteral("file.ocrRename")));
}

TEST_F(MenuSelection, WithoutAnApplicationEverythingIsOffAndNothingRuns)
{
    withModel = false;
    EXPECT_EQ(builder.selectionFacts(), MenuSelectionFacts{});
    EXPECT_EQ(enabledFileItems(), QStringList{});
    for (QMenu* menu : {builder.editMenu.data(), builder.windowMenu.data(), builder.viewMenu.data(),
                        builder.itemMenu.data(), builder.toolsMenu.data(), builder.openRecentSubmenu.data()})
        builder.menuNeedsUpdate(menu);
    builder.menuNeedsUpdate(nullptr);
    // Every command of the bar with nothing to act on does nothing, quietly;
    // the ones that quit, close, show dialogs or open pages are left out.
    const QStringList skipped{"Quit Tallow", "About Tallow", "Close Window", "Minimize", "Minimize All Windows",
                              "Permission Assistant…", "Report an Issue / Submit Feedback…"};
    for (QAction* action : builder.shortcutActions()) {
        if (skipped.contains(action->text())) continue;
        SCOPED_TRACE(action->text().toStdString());
        action->trigger();
    }
    for (const char* identifier : {"file.open", "file.duplicate", "file.trash", "file.rename"}) {
        QAction* action = MainMenuBuilder::findItem(builder.fileMenu, QString::fromLatin1(identifier));
        ASSERT_NE(action, nullptr);
        action->setEnabled(true);
        action->trigger();
    }
}

TEST_F(MenuSelection, OpenRecentListsTwelveNamesOrSaysThereAreNone)
{
    EXPECT_EQ(recentTitles(), QStringList{"No Recent Items"});
    EXPECT_FALSE(builder.openRecentSubmenu->actions().front()->isEnabled());

    // Recent files that are gone are not listed: these exist.
    const auto file = [this](const QString& name) {
        ResultRow made = row(name, FileKind::doc);
        made.url = dir.file(name);
        made.id = made.url;
        QFile out(made.url);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return made;
    };
    ResultRow app = file(QStringLiteral("Preview.app"));
    ResultRow marked = file(QStringLiteral("Editor.bin"));
    marked.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    for (int i = 0; i < 12; ++i) recents->recordOpen(file(QStringLiteral("note %1.txt").arg(i)));
    recents->recordOpen(marked);
    recents->recordOpen(app);
    const QStringList titles = recentTitles();
    ASSERT_EQ(titles.size(), 14);  // twelve files, a separator, Clear Menu
    EXPECT_EQ(titles.mid(0, 3), (QStringList{"Preview", "Editor", "note 11.txt"}));
    EXPECT_EQ(titles.mid(12), (QStringList{"---", "Clear Menu"}));

    builder.openRecentSubmenu->actions().last()->trigger();
    EXPECT_TRUE(recents->visibleRows(false).empty());
    EXPECT_EQ(recentTitles(), QStringList{"No Recent Items"});
}

TEST_F(MenuSelection, UndoWithoutFileHistoryUndoesTheFocusedField)
{
    QLineEdit field;
    field.show();
    field.setFocus();
    field.insert(QStringLiteral("typed"));
    ASSERT_TRUE(field.isUndoAvailable());
    QApplication::setActiveWindow(&field);
    QAction* undo = builder.editMenu->actions().front();
    ASSERT_EQ(undo->text(), QStringLiteral("Undo"));
    if (QApplication::focusWidget() != &field) GTEST_SKIP() << "no keyboard focus on this platform";
    undo->trigger();
    EXPECT_EQ(field.text(), QString());
}

TEST(MenuKeyGuard, TextFieldsKeepTheirKeysAndTheBarTakesTheRest)
{
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar(builder.constructMainMenu());
    MenuKeyGuard guard(builder);
    QLineEdit field;
    QLineEdit readOnly;
    readOnly.setReadOnly(true);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        bool barTakes;
    } cases[] = {
        {"Ctrl+C in a field copies text", Qt::Key_C, Qt::ControlModifier, &field, false},
        {"Ctrl+Z in a field undoes typing", Qt::Key_Z, Qt::ControlModifier, &field, false},
        {"Ctrl+A in a field selects its text", Qt::Key_A, Qt::ControlModifier, &field, false},
        {"Ctrl+Backspace in a field deletes a word", Qt::Key_Backspace, Qt::ControlModifier, &field, false},
        {"Escape in a field", Qt::Key_Escape, Qt::NoModifier, &field, false},
        {"Ctrl+D in a field is the bar's", Qt::Key_D, Qt::ControlModifier, &field, true},
        {"Ctrl+C on a read-only field is the bar's", Qt::Key_C, Qt::ControlModifier, &readOnly, true},
        {"Ctrl+Backspace outside fields trashes", Qt::Key_Backspace, Qt::ControlModifier, nullptr, true},
        {"Ctrl+Shift+C is the citation", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, &field, true},
        {"Ctrl+Shift+Z in a field redoes typing", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, &field, false},
        {"a key the bar lacks", Qt::Key_K, Qt::ControlModifier, nullptr, false},
        // The bar has no window of its own here: plain keys stay with the widget.
        {"Escape outside the bar's window", Qt::Key_Escape, Qt::NoModifier, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(guard.barTakes(event, c.focus), c.barTakes);
    }
}

TEST(MenuKeyGuard, KeysMatchAsTheShortcutMapMatchesThem)
{
    const QKeySequence plus(Qt::CTRL | Qt::Key_Plus);
    EXPECT_TRUE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier), plus));
    EXPECT_TRUE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier), plus));
    EXPECT_FALSE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::AltModifier), plus));
    EXPECT_TRUE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier),
                                            QKeySequence(Qt::SHIFT | Qt::Key_Tab)));
    EXPECT_TRUE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::KeypadModifier),
                                            QKeySequence(Qt::CTRL | Qt::Key_Return)));
    // A letter keeps its Shift: Ctrl+Shift+C is not Copy.
    EXPECT_FALSE(MainMenuBuilder::keyMatches(QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier),
                                             QKeySequence(Qt::CTRL | Qt::Key_C)));
}

// With no page to open the item says so, rather than doing nothing.
TEST(HelpMenu, WithoutAPageTheReportItemSaysSo)
{
    ASSERT_EQ(HelpMenu::issueReportAddress(), QString());
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar(builder.constructMainMenu());
    QAction* report = nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == QStringLiteral("Help"))
            for (QAction* item : top->menu()->actions())
                if (item->text().startsWith(QStringLiteral("Report an Issue"))) report = item;
    ASSERT_NE(report, nullptr);
    ToastManager::shared().dismiss();
    report->trigger();
    ASSERT_TRUE(ToastManager::shared().currentToast().has_value());
    EXPECT_EQ(ToastManager::shared().currentToast()->message, QStringLiteral("This build has no page for reporting issues"));
    ToastManager::shared().dismiss();
}

TEST(HelpMenu, OnlyHttpsAddressesAreOpened)
{
    const struct {
        const char* setting;
        bool opens;
    } cases[] = {
        {"https://tallowmere.example/issues/new", true},
        {"  https://tallowmere.example/issues  ", true},
        {"http://tallowmere.example/issues", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tallowmere://open", false},
        {"https://user:secret@tallowmere.example/", false},
        {"https:///no-host", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(HelpMenu::issueReportURL(QString::fromUtf8(c.setting)).has_value(), c.opens);
    }
}

} // namespace
