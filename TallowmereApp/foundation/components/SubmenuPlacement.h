// Where a submenu opens: beside its parent menu, never over it. Qt places a
// submenu that has no room on the right against the screen's edge, on top of
// the menu it came from (a "Formatted Path" under "Copy As" near the right
// edge hid "Copy As"); this puts it on the other side of its parent instead,
// following the side its parent opened on, and keeps it on the screen.
// The application style watches every menu; as one is shown while a menu
// that holds it is open, it is placed. GUI thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QMenu;

class SubmenuPlacement : public QObject {
    Q_OBJECT
public:
    // The one watcher; `menu` is placed each time it is shown.
    static void watch(QMenu* menu);

    // The top-left corner for a submenu Qt put at `proposed`, given the
    // menus it came from (`ancestors`, its parent first) and the screen's
    // available area: `proposed` itself while it covers none of them, else
    // the side of the parent that fits the screen and covers none of them,
    // else the side that fits the screen and leaves the parent clear.
    static QPoint position(const QRect& proposed, const QList<QRect>& ancestors, const QRect& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void place(QMenu& menu);
};
