// Keeps every submenu of the application beside the menu that opened it.
// Qt places a submenu on the right of its parent where the screen has room
// and on the left otherwise, one level at a time; in a cascade that already
// turned left at the screen's edge the next level then opens on the right
// again, over the menu two levels up (Copy As ▸ Formatted Path of a result's
// context menu near the right edge). When a submenu is shown over a menu of
// its own cascade, this moves it to the other side of its parent, or, where
// neither side has room, as far from the cascade as the screen allows.
//
// Installed once on the application (AppAssembly); it looks only at the
// Show events of menus. GUI thread.
#pragma once

#include <QObject>

class QMenu;

class SubmenuPlacement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Moves `menu`, a submenu just shown, off the menus of its cascade.
    static void place(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
