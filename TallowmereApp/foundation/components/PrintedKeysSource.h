// A widget that prints key hints beside its items (a menu over a window) and
// tells the window which keys those are, so the window can hand them on
// while it shows. The window finds it among its children by this type and
// needs to know nothing else of it. GUI thread.
#pragma once

#include <QStringList>

class PrintedKeysSource {
public:
    virtual ~PrintedKeysSource() = default;
    // Every key printed beside an item, once each, in the items' order.
    virtual QStringList printedKeys() const = 0;
};
