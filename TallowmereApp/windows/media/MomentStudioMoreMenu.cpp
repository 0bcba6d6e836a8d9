// MomentStudioMoreMenu: see MomentStudioMoreMenu.h.
#include "media/MomentStudioMoreMenu.h"

#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioLook.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>

using namespace MomentStudioMenus;

// The content callback reads side->facts() on each call, so the entries follow the page's state at
// that moment.
MomentStudioMoreMenu::MomentStudioMoreMenu(MomentStudioExportSide& side, QWidget* parent)
    : WorkflowMoreMenu(QStringLiteral("Clip and timeline actions"), {}, parent) {
    setFixedSize(sizeHint());
    // The button keeps the callback, so it holds a guarded pointer instead of the reference. The
    // pointer is tested when the menu is filled and again when an item is chosen, because the side
    // may be destroyed in between.
    QPointer<MomentStudioExportSide> guard(&side);
    setContent([guard](QMenu& menu) {
        if (!guard) return;
        MomentStudioExportSide* side = guard.data();
        populate(menu, moreActions(side->facts()), [guard](Action action) {
            if (guard) guard->run(action);
        });
    });
}

void MomentStudioMoreMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // Moving the origin to the centre and back makes the scale shrink the capsule evenly: 32
    // becomes 30.72, which leaves 0.64 free on each side.
    if (isDown()) {
        painter.setOpacity(0.88);
        painter.translate(bounds.center());
        painter.scale(0.96, 0.96);
        painter.translate(-bounds.center());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(MomentStudioLook::color(Tokens::tokenCapsule()));
    // A radius of half the height turns the 32 × 32 bounds into a full circle.
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    MomentStudioLook::symbol(painter, QStringLiteral("ellipsis"), bounds, 12, MomentStudioLook::color(SystemColors::primary()));
}

void MomentStudioMoreMenu::populate(QMenu& menu, const QList<Entry>& entries, const std::function<void(Action)>& run) {
    // Symbols are rendered at the menu's pixel ratio to stay sharp on scaled displays.
    const qreal ratio = menu.devicePixelRatioF();
    for (const Entry& entry : entries) {
        switch (entry.kind) {
        case Entry::Kind::section: menu.addSection(entry.title); break;
        case Entry::Kind::divider: menu.addSeparator(); break;
        case Entry::Kind::item: {
            // current() is resolved here and baked into the pixmap, so an icon keeps the colour it
            // had when the menu was filled.
            const TokenColor& tint = entry.destructive ? SystemColors::red() : SystemColors::primary();
            QAction* item = menu.addAction(QIcon(SymbolIcons::pixmap(entry.symbol, 16, tint.current(), ratio)), entry.title);
            item->setEnabled(entry.enabled);
            if (!entry.keys.isEmpty()) {
                // Shown, and served only while the menu is open: the page's key
                // monitor handles the keys otherwise.
                item->setShortcut(entry.keys);
                item->setShortcutContext(Qt::WidgetShortcut);
            }
            item->setData(int(entry.action));
            const Action action = entry.action;
            // The lambda copies both the function and the action, because the caller's function
            // and the entries may be gone by the time an item is chosen.
            QObject::connect(item, &QAction::triggered, &menu, [run, action] { run(action); });
            break;
        }
        }
    }
}
