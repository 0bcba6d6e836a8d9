// A menu written out one line per item, "title|key", submenus indented by
// two spaces and separators as "---": the same lines for a drawn QMenu and
// for the list of actions it was drawn from, so a host check compares them.
// Also finds a submenu by its title, for the checks that open one.
#pragma once

#include "components/StringTable.h"
#include "files/SelectionActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

inline QString menuLines(const QMenu& menu, int depth = 0)
{
    QString out;
    const QString indent(depth * 2, u' ');
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out += indent + QStringLiteral("---\n");
            continue;
        }
        const QString title = action->text().section(u'\t', 0, 0).replace(QStringLiteral("&&"), QStringLiteral("&"));
        out += indent + title + u'|' + action->shortcut().toString(QKeySequence::PortableText) + u'\n';
        if (action->menu() && !action->menu()->actions().isEmpty()) out += menuLines(*action->menu(), depth + 1);
    }
    return out;
}

inline QString menuLines(const std::vector<SelectionAction>& items, int depth = 0)
{
    QString out;
    const QString indent(depth * 2, u' ');
    for (const SelectionAction& item : items) {
        if (item.isSeparator()) {
            out += indent + QStringLiteral("---\n");
            continue;
        }
        out += indent + item.title + u'|' + QKeySequence(item.shortcut, QKeySequence::PortableText).toString(QKeySequence::PortableText) + u'\n';
        out += menuLines(item.submenu, depth + 1);
    }
    return out;
}

// The submenu of `menu` whose entry is titled `title` exactly; null when none is.
inline QMenu* submenuTitled(const QMenu& menu, const QString& title)
{
    for (const QAction* action : menu.actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}
