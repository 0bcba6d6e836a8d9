// The keyboard shortcuts sheet against the menu bar as built and the key
// tables of the browsing window and the search panel: every key the sheet
// shows for a command is the key that command's menu item binds, or one the
// window's or the panel's table acts on; every menu item of a command in
// CommandKeys binds the table's keys.
#include "MenuBarRig.h"

#include "components/CommandKeys.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "components/StudioViewMode.h"
#include "panel/PanelKeyMap.h"
#include "studio/window/StudioKeyCommands.h"
#include "studiowindow/RecordingKeyEnvironment.h"
#include "studiowindow/StudioWindowRig.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

QList<QAction*> itemsOf(const QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* action : menu->actions()) {
        if (action->menu()) out << itemsOf(action->menu());
        else out << action;
    }
    return out;
}

// The File menu names only its items that follow the selection; its other
// commands are found by their titles.
const std::pair<const char*, const char*> untitledIdentifiers[] = {{"file.newWindow", "New Search Window"}};

QAction* itemWithIdentifier(QMenuBar& bar, const QString& id)
{
    QString title;
    for (const auto& [identifier, itsTitle] : untitledIdentifiers)
        if (id == QLatin1String(identifier)) title = QString::fromUtf8(itsTitle);
    for (QAction* top : bar.actions())
        if (top->menu())
            for (QAction* action : itemsOf(top->menu()))
                if (title.isEmpty() ? action->objectName() == id : action->text() == title) return action;
    return nullptr;
}

// Keys with no menu item: the browsing window's key table takes them, or
// the search panel's key map those named "panel.".
const QStringList windowOnly = {
    QStringLiteral("view.gallery"), QStringLiteral("results.moveDown"), QStringLiteral("results.moveUp"),
    QStringLiteral("results.moveLeft"), QStringLiteral("results.moveRight"), QStringLiteral("history.back"),
    QStringLiteral("history.forward"), QStringLiteral("browse.parent"), QStringLiteral("results.open"),
    QStringLiteral("results.reveal"), QStringLiteral("results.quickLook"), QStringLiteral("results.stage"),
    QStringLiteral("results.compare"), QStringLiteral("results.splitPdf"), QStringLiteral("results.addToCollection"),
    QStringLiteral("results.floatingReference"), QStringLiteral("media.playPause"), QStringLiteral("view.dateGroups"),
    QStringLiteral("browse.openInTerminal"), QStringLiteral("browse.openInEditor"), QStringLiteral("panel.markNext"),
    QStringLiteral("panel.markBack")};

TEST(ShortcutsSheetKeys, EveryCommandKeyOnTheSheetIsTheKeyItsMenuItemBinds)
{
    MenuBarRig rig;
    QMenuBar& bar = *rig.bar;
    int checked = 0;
    for (const auto& group : KeyboardShortcutsCheatSheet::groups(std::nullopt)) {
        ASSERT_EQ(group.commands.size(), group.items.size());
        for (std::size_t row = 0; row < group.items.size(); ++row) {
            const QString& shown = group.items[row].first;
            const QStringList& alternatives = group.keys[row];
            const QStringList& ids = group.commands[row];
            ASSERT_EQ(ids.size(), alternatives.size()) << shown.toStdString();
            for (qsizetype i = 0; i < ids.size(); ++i) {
                if (ids[i].isEmpty() || windowOnly.contains(ids[i])) continue;
                const QAction* item = itemWithIdentifier(bar, ids[i]);
                ASSERT_NE(item, nullptr) << ids[i].toStdString();
                EXPECT_EQ(alternatives[i], item->shortcut().toString(QKeySequence::PortableText))
                    << group.items[row].second.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    // The view modes: the sheet's row, the picker's tooltips and the View
    // menu name the same keys.
    const auto tools = KeyboardShortcutsCheatSheet::groups(std::nullopt)[2];
    EXPECT_EQ(tools.items[1].first, "Ctrl+Shift+1 / Ctrl+Shift+2 / Ctrl+Shift+3 / Ctrl+Shift+4");
    EXPECT_EQ(StudioViewModes::tooltip(StudioViewMode::columns),
              QStringLiteral("Columns (") + itemWithIdentifier(bar, QStringLiteral("view.columns"))->shortcut().toString() +
                  u')');
}

TEST(ShortcutsSheetKeys, MenuItemsBindTheTablesKeys)
{
    MenuBarRig rig;
    for (const QString& id : CommandKeys::identifiers()) {
        const QAction* item = itemWithIdentifier(*rig.bar, id);
        if (windowOnly.contains(id)) {
            EXPECT_EQ(item, nullptr) << id.toStdString();
            continue;
        }
        ASSERT_NE(item, nullptr) << id.toStdString();
        EXPECT_EQ(item->shortcuts(), CommandKeys::keys(id)) << id.toStdString();
    }
}

// A printed key as its key name: the arrows are printed as arrows.
QString keyName(const QString& printed)
{
    static const QHash<QString, QString> arrows{{QStringLiteral("\u2193"), QStringLiteral("Down")},
                                                {QStringLiteral("\u2191"), QStringLiteral("Up")},
                                                {QStringLiteral("\u2190"), QStringLiteral("Left")},
                                                {QStringLiteral("\u2192"), QStringLiteral("Right")}};
    return arrows.value(printed, printed);
}

// Every key the sheet prints past its first row (the summon hot key) is read
// from CommandKeys; those no menu item binds, read back from the printed
// text, act in the browsing window (results shown and moved to, one PDF
// selected, two files that can be compared, something playing) or, for the
// bar's rows, in the search panel (rows shown, one selected).
TEST(ShortcutsSheetKeys, EveryKeyPrintedWithoutAMenuItemActsWhereItIsPrinted)
{
    StudioWindowRig rig;
    RecordingKeyEnvironment environment;
    const StudioKeyCommands window(*rig.search, *rig.appModel, environment);
    StudioKeyFacts facts;
    facts.resultsContext = facts.navigated = facts.anySelected = facts.canCompare = true;
    ResultRow row;
    row.url = row.id = QStringLiteral("/files/tides.pdf");
    row.name = QStringLiteral("tides.pdf");
    row.kind = FileKind::pdf;
    facts.row = row;
    row.kind = FileKind::audio;
    facts.playingRow = row;
    facts.query = QStringLiteral("tides");
    PanelKeyState panel;
    panel.query = QStringLiteral("tides");
    panel.rowsEmpty = panel.resultsEmpty = false;
    panel.hasSelection = panel.hasSelectedRow = panel.hasTargetActionRows = true;

    QStringList acted;
    const auto groups = KeyboardShortcutsCheatSheet::groups(std::nullopt);
    for (const auto& group : groups) {
        for (std::size_t item = 0; item < group.items.size(); ++item) {
            if (&group == &groups.front() && item == 0) continue;
            const QString& shown = group.items[item].first;
            const QStringList& alternatives = group.keys[item];
            const QStringList& ids = group.commands[item];
            ASSERT_EQ(ids.size(), alternatives.size()) << shown.toStdString();
            for (qsizetype i = 0; i < ids.size(); ++i) {
                EXPECT_FALSE(ids[i].isEmpty()) << alternatives[i].toStdString() << " is not read from CommandKeys";
                if (!windowOnly.contains(ids[i])) continue;
                const std::optional<PanelKeyPress> printed = PanelKeyPress::fromText(keyName(alternatives[i]));
                ASSERT_TRUE(printed) << alternatives[i].toStdString();
                if (ids[i].startsWith(QLatin1String("panel."))) {
                    EXPECT_TRUE(PanelKeyMap::handle(*printed, panel).consumed) << alternatives[i].toStdString();
                } else {
                    const StudioKeyPress press{printed->key, StudioKeyPress::modifiersFor(printed->modifiers)};
                    EXPECT_TRUE(window.decide(press, facts).consumes())
                        << alternatives[i].toStdString() << " (" << group.items[item].second.toStdString()
                        << ") does nothing in the window";
                }
                acted << alternatives[i];
            }
        }
    }
    for (const char* key : {"\u2193", "Ctrl+[", "Ctrl+Up", "Enter", "Ctrl+Enter", "Space", "Shift+Tab", "Alt+D",
                            "Super+Ctrl+0", "Ctrl+Shift+4"})
        EXPECT_TRUE(acted.contains(QString::fromUtf8(key))) << key << " is not on the sheet as expected";
}

} // namespace

// A command with a menu item acts through that item alone: with its key
// moved in the table, the old key does nothing in the browsing window
// (results shown and moved to, one row selected, in the field or out of
// it) and the item binds the new key. The window keeps the presses of the
// few commands it does more with than their items, and follows the move.
TEST(ShortcutsSheetKeys, AMenuCommandMovedInTheTableLeavesItsOldKey)
{
    const QStringList keptByTheWindow = {QStringLiteral("edit.copy"), QStringLiteral("edit.quoteWithCitation"),
                                         QStringLiteral("tools.privacyShield")};
    const QKeySequence moved(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F9);
    const StudioKeyPress movedPress = *StudioKeyPress::from(moved[0]);

    StudioWindowRig windowRig;
    RecordingKeyEnvironment environment;
    const StudioKeyCommands window(*windowRig.search, *windowRig.appModel, environment);
    StudioKeyFacts browsing;
    browsing.resultsContext = browsing.navigated = browsing.anySelected = true;
    ResultRow row;
    row.url = row.id = QStringLiteral("/files/harbour.png");
    row.name = QStringLiteral("harbour.png");
    row.kind = FileKind::image;
    browsing.row = row;
    StudioKeyFacts typing = browsing;
    typing.textEditorFocused = typing.searchFieldFocused = true;

    QStringList moves;
    for (const QString& id : CommandKeys::identifiers()) {
        if (windowOnly.contains(id)) continue;
        const QList<QKeySequence> old = CommandKeys::keys(id);
        // Alt+D is also the staging key the window takes (results.stage).
        if (id == QLatin1String("view.shelf")) continue;
        moves << id;
        const CommandKeys::Rebinding rebinding(id, {moved});
        for (const QKeySequence& key : old) {
            const std::optional<StudioKeyPress> press = StudioKeyPress::from(key[0]);
            ASSERT_TRUE(press) << id.toStdString();
            for (const StudioKeyFacts* facts : {&browsing, &typing})
                EXPECT_EQ(window.decide(*press, *facts).command, QString())
                    << key.toString().toStdString() << " still acts in the window after " << id.toStdString()
                    << " moved";
        }
        EXPECT_EQ(window.decide(movedPress, browsing).consumes(), keptByTheWindow.contains(id)) << id.toStdString();
        MenuBarRig rig;
        const QAction* item = itemWithIdentifier(*rig.bar, id);
        ASSERT_NE(item, nullptr) << id.toStdString();
        EXPECT_EQ(item->shortcuts(), QList<QKeySequence>{moved}) << id.toStdString();
    }
    for (const char* id : {"file.trash", "edit.undo", "view.grid", "view.zoomIn", "help.shortcuts"})
        EXPECT_TRUE(moves.contains(QString::fromLatin1(id))) << id;
}

// The file managers' keys the File menu prints reach its items' effects.
TEST(ShortcutsSheetKeys, DeleteAndF2ReachTheFileMenusItems)
{
    MenuBarRig rig;
    const ResultRow kept = rig.row(QStringLiteral("kept.txt"));
    const ResultRow named = rig.row(QStringLiteral("named.txt"));
    rig.show({kept, named}, {1});
    const QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QAction* rename = rig.builder.actionForKey(f2);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->objectName(), QStringLiteral("file.rename"));
    rig.builder.refreshIdentifiedItems();
    rename->trigger();
    EXPECT_EQ(rig.search->renameTargetRow(), named);
    const QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    const QAction* trash = rig.builder.actionForKey(del);
    ASSERT_NE(trash, nullptr);
    EXPECT_EQ(trash->objectName(), QStringLiteral("file.trash"));
}
