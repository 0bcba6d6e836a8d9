// PopoverPlacement: one clamp of a popover into the screen's free room.
#include "components/PopoverPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace PopoverPlacement {

namespace {
// Room kept between a popover and the screen's edge.
constexpr int margin = 4;
}

QPoint origin(const QRect& anchor, const QSize& size, const QRect& room, Align align, int gap) {
    int x = align == Align::centre ? anchor.center().x() - size.width() / 2 : anchor.right() + 1 - size.width();
    int y = anchor.bottom() + 1 + gap;
    if (room.isEmpty()) return {x, y};
    x = std::clamp(x, room.left() + margin, std::max(room.left() + margin, room.right() + 1 - margin - size.width()));
    if (y + size.height() > room.bottom() + 1) {
        // Above the control when it fits there, else as low as the screen lets it.
        const int above = anchor.top() - gap - size.height();
        y = above >= room.top() ? above : std::max(room.top(), room.bottom() + 1 - size.height());
    }
    return {x, y};
}

void place(QWidget* popover, const QRect& anchor, Align align, int gap) {
    if (!popover) return;
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    popover->move(origin(anchor, popover->size(), screen ? screen->availableGeometry() : QRect(), align, gap));
}

} // namespace PopoverPlacement
