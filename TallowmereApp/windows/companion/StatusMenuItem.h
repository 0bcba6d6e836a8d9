// One entry of the tray item's menu, as the status menu controller lists it
// for every opening: the companion panel's place, a separator, or a plain
// item with its title, its key equivalent and its action. The context menu,
// the popup, describeMenu() and performItem() all read the same list.
// Values only; main thread.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

struct StatusMenuItem {
    enum class Kind { panel, separator, action };

    Kind kind = Kind::action;
    // The English text the item is known by (its string-table key), and the
    // text shown.
    QString key;
    QString title;
    // The key equivalent shown beside the title; empty for none.
    QKeySequence shortcut;
    bool enabled = true;
    std::function<void()> action;

    static StatusMenuItem panel() { return {Kind::panel, {}, {}, {}, true, {}}; }
    static StatusMenuItem separator() { return {Kind::separator, {}, {}, {}, true, {}}; }
};
