// SubmenuPlacement: see SubmenuPlacement.h.
#include "components/SubmenuPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QAction>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

// Menus share a pixel or two of frame where they meet; only more counts as covering.
constexpr int sharedEdge = 4;

bool covers(const QRect& menu, const QList<QRect>& others)
{
    return std::any_of(others.begin(), others.end(), [&menu](const QRect& other) {
        return menu.intersects(other.adjusted(sharedEdge, sharedEdge, -sharedEdge, -sharedEdge));
    });
}

// The open menu that holds `menu` as one of its entries, if any.
QMenu* openedFrom(const QMenu& menu)
{
    for (QObject* holder : menu.menuAction()->associatedObjects())
        if (auto* above = qobject_cast<QMenu*>(holder); above && above != &menu && above->isVisible()) return above;
    return nullptr;
}

} // namespace

void SubmenuPlacement::watch(QMenu* menu)
{
    static SubmenuPlacement* const watcher = new SubmenuPlacement(qApp);
    if (menu) menu->installEventFilter(watcher);
}

QPoint SubmenuPlacement::position(const QRect& proposed, const QList<QRect>& ancestors, const QRect& screen)
{
    if (ancestors.isEmpty() || !covers(proposed, ancestors)) return proposed.topLeft();
    const QRect& parent = ancestors.front();
    const QRect right(QPoint(parent.right() + 1, proposed.top()), proposed.size());
    const QRect left(QPoint(parent.left() - proposed.width(), proposed.top()), proposed.size());
    // A chain that turned left keeps going left.
    const bool leftFirst = ancestors.size() > 1 && parent.center().x() < ancestors[1].center().x();
    const QList<QRect> sides = leftFirst ? QList<QRect>{left, right} : QList<QRect>{right, left};
    auto fits = [&screen](const QRect& side) { return side.left() >= screen.left() && side.right() <= screen.right(); };
    for (const QRect& side : sides)
        if (fits(side) && !covers(side, ancestors)) return side.topLeft();
    for (const QRect& side : sides)
        if (fits(side)) return side.topLeft();
    return proposed.topLeft();
}

void SubmenuPlacement::place(QMenu& menu)
{
    QList<QRect> ancestors;
    for (QMenu* above = openedFrom(menu); above && ancestors.size() < 16; above = openedFrom(*above))
        ancestors.append(above->geometry());
    if (ancestors.isEmpty()) return;
    QScreen* screen = menu.screen() ? menu.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint corner = position(menu.geometry(), ancestors, screen->availableGeometry());
    if (corner != menu.pos()) menu.move(corner);
}

bool SubmenuPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* menu = qobject_cast<QMenu*>(watched)) place(*menu);
    return QObject::eventFilter(watched, event);
}
