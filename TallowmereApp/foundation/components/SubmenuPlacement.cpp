// SubmenuPlacement: see SubmenuPlacement.h.
#include "components/SubmenuPlacement.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

// The shown menu whose items hold `menu`'s action: the menu that opened it.
QMenu* openerOf(const QMenu* menu)
{
    // A submenu stands in its opener's list of actions as its own menuAction, so that action
    // identifies the link. A menu that no visible menu lists has no opener, and place() leaves it
    // alone.
    const QAction* action = menu->menuAction();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<QMenu*>(widget);
        if (candidate && candidate != menu && candidate->isVisible() && candidate->actions().contains(action))
            return candidate;
    }
    return nullptr;
}

// Submenus touch their parent by a pixel or two; more than that covers it.
constexpr int allowedOverlap = 4;

bool covers(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    // The tolerance applies to the width alone: 4 shared columns pass, 5 count as covering.
    return shared.width() > allowedOverlap && shared.height() > 0;
}

} // namespace

void SubmenuPlacement::place(QMenu* menu)
{
    QMenu* parent = openerOf(menu);
    if (!parent) return;
    QList<QRect> cascade;
    // Collects the open menus from the parent up to the root. The limit of 16 ends the walk in any
    // case.
    for (QMenu* up = parent; up && cascade.size() < 16; up = openerOf(up)) cascade << up->geometry();
    const QRect shown = menu->geometry();
    const auto coversCascade = [&cascade](const QRect& at) {
        return std::any_of(cascade.begin(), cascade.end(), [&at](const QRect& menu) { return covers(at, menu); });
    };
    if (!coversCascade(shown)) return;
    const QScreen* screen = parent->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QRect beside = parent->geometry();
    QRect left = shown;
    // QRect edges are inclusive, so the offset of 1 makes the menus abut without sharing a column.
    left.moveRight(beside.left() - 1);
    QRect right = shown;
    right.moveLeft(beside.right() + 1);
    for (const QRect& at : {left, right}) {
        if (room.isValid() && !room.contains(at)) continue;
        if (coversCascade(at)) continue;
        menu->move(at.topLeft());
        return;
    }
    // Neither side is free: the side with more room, kept on the screen.
    QRect fallback = (beside.left() - room.left() > room.right() - beside.right()) ? left : right;
    // The last allowed left edge needs the + 1 for the same inclusive edges: in a room of 0 to
    // 1919, a menu 300 wide may start at 1620. The inner max keeps the bounds in order when the
    // menu is wider than the screen, as std::clamp requires.
    if (room.isValid())
        fallback.moveLeft(
            std::clamp(fallback.left(), room.left(), std::max(room.left(), room.right() - fallback.width() + 1)));
    menu->move(fallback.topLeft());
}

bool SubmenuPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) place(menu);
    return QObject::eventFilter(watched, event);
}
