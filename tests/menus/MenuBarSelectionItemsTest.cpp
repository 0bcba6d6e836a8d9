// The File and Item menus draw the selection model's items: as each opens,
// its items on the selection show the model's titles, keys and enabled
// states in the model's order, whatever the selection.
#include "MenuBarRig.h"

#include "Platform/StringTable.h"
#include "files/SelectionActions.h"
#include "support/ScopedDesktop.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// "title|key|on" per item ("-" for a divider, submenus by title alone).
QString line(const SelectionAction& item)
{
    if (item.isSeparator()) return QStringLiteral("-");
    if (!item.submenu.empty() || item.command == SelectionAction::Command::openWith ||
        item.command == SelectionAction::Command::tags || item.command == SelectionAction::Command::collections)
        return StringTable::asMenuText(item.title) + u'>';
    return StringTable::asMenuText(item.title) + u'|' + item.shortcut + u'|' +
           (item.enabled ? QStringLiteral("on") : QStringLiteral("off"));
}

QString line(const QAction* action)
{
    if (action->isSeparator()) return QStringLiteral("-");
    if (action->menu()) return action->text() + u'>';
    const QString key = action->shortcut().toString(QKeySequence::PortableText);
    return action->text() + u'|' + (key == QLatin1String("Del") || key == QLatin1String("Delete") ? QStringLiteral("Del") : key) +
           u'|' + (action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
}

// The model's lines, and the menu's visible lines whose titles the model
// has (the File menu keeps other items among them), in order.
QStringList modelLines(const std::vector<SelectionAction>& items, bool withSeparators)
{
    QStringList out;
    for (const SelectionAction& item : items)
        if (withSeparators || !item.isSeparator()) out << line(item);
    return out;
}

QStringList drawnLines(const QMenu* menu, const QStringList& titles, bool withSeparators)
{
    QStringList out;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        if (action->isSeparator()) {
            if (withSeparators) out << line(action);
            continue;
        }
        if (titles.contains(action->text())) out << line(action);
    }
    return out;
}

QStringList titlesOf(const std::vector<SelectionAction>& items)
{
    QStringList out;
    for (const SelectionAction& item : items)
        if (!item.isSeparator()) out << StringTable::asMenuText(item.title);
    return out;
}

} // namespace

TEST(MenuBarSelectionItems, TheFileAndItemMenusDrawTheModelsItemsForEachSelection)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    MenuBarRig rig;
    struct Case {
        const char* name;
        std::vector<ResultRow> rows;
        std::vector<int> selected;
    };
    const std::vector<Case> cases{
        {"nothing selected", {}, {}},
        {"a picture", {rig.row("shot.png", FileKind::screenshot)}, {0}},
        {"a PDF", {rig.row("paper.pdf", FileKind::pdf)}, {0}},
        {"a video", {rig.row("clip.mp4", FileKind::video)}, {0}},
        {"two pictures", {rig.row("a.png", FileKind::image), rig.row("b.png", FileKind::image)}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.hasModel = !c.rows.empty();
        if (!c.rows.empty()) rig.show(c.rows, c.selected);
        const MenuSelectionFacts facts = rig.builder.selectionFacts();
        SelectionBarFacts bar;
        bar.hasSelection = facts.hasSelection;
        bar.isPicture = facts.isPicture;
        bar.isPdf = bar.pagesFromPdf = facts.isPdf;
        bar.isVideo = facts.isVideo;
        bar.canCompare = facts.canCompare;
        bar.canPin = !rig.builder.resolvedSelectedRows().empty();
        bar.canSetWallpaper = true;

        // The Item menu is the model's list, dividers included.
        rig.open(rig.builder.itemMenu);
        const auto itemItems = SelectionActions::barItems(SelectionHost::itemMenu, bar);
        EXPECT_EQ(drawnLines(rig.builder.itemMenu, titlesOf(itemItems), true), modelLines(itemItems, true));

        // The File menu holds the model's items in the model's order among its own.
        rig.open(rig.builder.fileMenu);
        bar.canShare = MainMenuBuilder::findItem(rig.builder.fileMenu, QStringLiteral("file.share"))->isEnabled();
        const auto fileItems = SelectionActions::barItems(SelectionHost::fileMenu, bar);
        EXPECT_EQ(drawnLines(rig.builder.fileMenu, titlesOf(fileItems), false), modelLines(fileItems, false));
        // And the Open With submenu is the model's.
        const SelectionAction* openWith = MainMenuBuilder::itemOf(fileItems, SelectionAction::Command::openWith);
        ASSERT_NE(openWith, nullptr);
        EXPECT_EQ(drawnLines(rig.builder.openWithSubmenu, titlesOf(openWith->submenu), false),
                  modelLines(openWith->submenu, false));
    }
}
