// The keyboard shortcuts sheet against the menu bar as built: every key the
// sheet shows for a command is the key that command's menu item binds, and
// every menu item of a command in CommandKeys binds the table's keys.
#include "MenuBarRig.h"

#include "components/CommandKeys.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "components/StudioViewMode.h"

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

// Keys the browsing window's own key table takes, with no menu item.
const QStringList windowOnly = {QStringLiteral("view.gallery")};

TEST(ShortcutsSheetKeys, EveryCommandKeyOnTheSheetIsTheKeyItsMenuItemBinds)
{
    MenuBarRig rig;
    QMenuBar& bar = *rig.bar;
    int checked = 0;
    for (const auto& group : KeyboardShortcutsCheatSheet::groups(std::nullopt)) {
        ASSERT_EQ(group.commands.size(), group.items.size());
        for (std::size_t row = 0; row < group.items.size(); ++row) {
            const QString& shown = group.items[row].first;
            const QStringList alternatives = shown.split(QStringLiteral(" / "));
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

} // namespace
