// The menu that adds a tag to a file, shared by the browsing window's
// inspector and the file information drawer: its entries for the tags a
// file carries (the seven standard tags, the other known tags, "New Tag…")
// and the menu drawn from them. GUI thread.
#pragma once

#include "tags/FileTag.h"
#include "tags/FinderTagItem.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace TagAddMenu {

// One entry of the menu.
struct Item {
    enum class Kind { standard, known, divider, newTag };
    Kind kind = Kind::divider;
    QString title;
    QString symbol;  // "checkmark", "tag" or "plus"; empty for a divider
    QString name;    // the tag name written
    int colorIndex = 0;
    bool operator==(const Item&) const = default;
};

// The seven standard tags, a divider and the other known tags (those not the
// same tag as a standard one) when there are any, a divider and "New Tag…";
// the tags the file carries are checked.
std::vector<Item> items(const std::vector<FileTag>& tags, const QList<FinderTagItem>& known);
// A menu of `items` (symbols drawn for `parent`'s screen); `chosen` gets the
// item picked.
QMenu* make(const std::vector<Item>& items, QWidget* parent, const std::function<void(const Item&)>& chosen);

} // namespace TagAddMenu
