// The two records every quick action is made of: one action of the menu
// (id, symbol, title, key hint, whether it is destructive, what it does) and
// a group of them under an optional heading.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct QuickActionItem {
    QString id;        // unique within the menu; selection and confirm go by it
    QString icon;      // symbol name
    QString title;
    QString shortcut;  // key hint at the row's end; empty: none
    bool isDestructive = false;
    std::function<void()> action;  // GUI thread; closes the menu itself where it should
};

struct QuickActionSection {
    QString id;  // "open", "intel", "organize", "copy", "tags", "trash"
    std::optional<QString> title;
    bool hasTopDivider = false;
    std::vector<QuickActionItem> items;
};
