// SelectionActionMenu: see SelectionActionMenu.h.
#include "files/SelectionActionMenu.h"

#include "components/FinderTagColor.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace SelectionActionMenu {
namespace {

using Command = SelectionAction::Command;

QIcon tagDot(const QString& name, int colorIndex)
{
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(finderTagColor(name, colorIndex));
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(dot);
}

QIcon symbolIcon(const QMenu& menu, const QString& symbol)
{
    if (symbol.isEmpty()) return {};
    // Menus follow the application's palette, so symbols take its text colour.
    return QIcon(SymbolIcons::pixmap(symbol, 16, menu.palette().color(QPalette::Text), menu.devicePixelRatioF()));
}

} // namespace

void fill(QMenu& menu, const std::vector<SelectionAction>& items, const Perform& perform, const FillSubmenu& fillSubmenu)
{
    for (const SelectionAction& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        const bool isSubmenu = !item.submenu.empty() || item.command == Command::openWith;
        if (isSubmenu) {
            QMenu* sub = menu.addMenu(symbolIcon(menu, item.symbol), StringTable::asMenuText(item.title));
            if (!(fillSubmenu && fillSubmenu(*sub, item))) fill(*sub, item.submenu, perform, fillSubmenu);
            continue;
        }
        // A tag's check mark sits at the right edge, where keys go.
        QAction* action = menu.addAction(StringTable::asMenuText(item.title) + (item.checked ? QStringLiteral("\t✓") : QString()));
        action->setEnabled(item.enabled);
        if (!item.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        if (item.role == SelectionAction::Role::destructive) action->setProperty("destructive", true);
        if (item.command == Command::tag) {
            action->setIcon(tagDot(item.tagName, item.tagColorIndex));
            action->setProperty("tagChecked", item.checked);
        } else if (!item.symbol.isEmpty()) {
            action->setIcon(symbolIcon(menu, item.symbol));
            action->setIconVisibleInMenu(true);
        }
        action->setProperty("selectionCommand", int(item.command));
        QObject::connect(action, &QAction::triggered, &menu, [item, perform] {
            if (perform) perform(item);
        });
    }
}

} // namespace SelectionActionMenu
