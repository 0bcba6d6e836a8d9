// The keys of the application's commands, in one table, by the identifier
// the menu bar gives the command's item ("view.grid"), or for a key with no
// menu item, a name of the same form ("results.stage"). The menus bind their
// items' keys from here, and the browsing window's key table and the search
// panel's key map match presses against the keys of the commands they take;
// the keyboard shortcuts sheet and the view picker's tooltips print them
// from here, so a key on show is always the key bound. A command with a
// menu item is that item's alone: no window matches its keys itself, except
// where the window does more with the press than the item would, and then
// it matches the table's key.
// Lookups over a constant table; any thread. A Rebinding (checks only) puts
// other keys in place of one command's while it lives.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace CommandKeys {

// The keys of the command `id`, the one shown first; none for an id the
// table does not hold.
QList<QKeySequence> keys(const QString& id);
// The first of them, or an empty sequence.
QKeySequence key(const QString& id);
// The first key as the menus print it ("Ctrl+Shift+1", "Del"), with the
// Super key under its desktop name, the main Enter key as "Enter" and a bare
// arrow key as its arrow ("↓"); empty when the command has none.
QString text(const QString& id);
// Every identifier in the table, in its order.
QStringList identifiers();

// While it lives, `keys` stand for the table's keys of the command `id`;
// checks use it to see that nothing still acts on the old keys. One at a
// time, made before the menus that should bind the new keys.
class Rebinding {
public:
    Rebinding(const QString& id, QList<QKeySequence> keys);
    ~Rebinding();
    Rebinding(const Rebinding&) = delete;
    Rebinding& operator=(const Rebinding&) = delete;
};

} // namespace CommandKeys
