// WindowMenu: the items and the window list.
#include "menus/WindowMenu.h"

#include "menus/MainMenuBuilder.h"

#include "components/StringTable.h"

#include "Platform/NotificationCenter.h"
#include "hotkeys/KeyCombo.h"
#include "panel/SearchPanelController.h"
#include "shell/AppController.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/SearchWindowController.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

// The window list's items carry this name, so a refill finds its own.
const QString windowListName = QStringLiteral("window.list");

// The summon combination in force as a menu key (the default before one is
// registered; none for a function key, which menus do not take).
QKeySequence summonKey(AppController* app)
{
    std::optional<KeyCombo> combo = app ? app->hotkeys().combo() : std::nullopt;
    if (!combo) combo = KeyCombo::parse(QStringLiteral("cmd+shift+space"));
    const std::optional<QString> text = combo ? combo->menuEquivalent() : std::nullopt;
    return text ? QKeySequence(*text, QKeySequence::PortableText) : QKeySequence();
}

} // namespace

QMenu* WindowMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(say("Window"));
    builder.windowMenu = menu;
    const QPointer<MainMenuBuilder> weak(&builder);
    builder.addCommand(menu, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* window = QApplication::activeWindow()) window->showMinimized();
    });
    builder.addCommand(menu, QStringLiteral("Zoom"), QKeySequence(), [] {
        QWidget* window = QApplication::activeWindow();
        if (!window) return;
        if (window->isMaximized()) window->showNormal();
        else window->showMaximized();
    });
    menu->addSeparator();
    // Ctrl+0 belongs to the View menu's "Actual Size", which comes first in
    // the bar; this item is reached by clicking.
    builder.addCommand(menu, QStringLiteral("Tallow Studio Window"), QKeySequence(), [weak] {
        if (!weak) return;
        if (SearchWindowController* window = weak->searchWindow()) window->show(std::nullopt, std::nullopt, std::nullopt);
    });
    // The panel's item carries the summon hot key in force, so inside the
    // application the key the user chose opens the panel, and no other.
    QAction* bar = builder.addCommand(menu, QStringLiteral("Tallow Bar"), summonKey(builder.app()), [weak] {
        if (!weak || !weak->surfaces().panel) return;
        if (SearchPanelController* panel = weak->surfaces().panel()) panel->show(false);
    });
    if (AppController* app = builder.app()) {
        const QPointer<QAction> item(bar);
        const QPointer<AppController> owner(app);
        app->hotkeys().addComboObserver([item, owner] {
            if (item && owner) item->setShortcut(summonKey(owner.data()));
        });
    }
    // The View menu's toggle carries the shelf's key; one key, one item.
    builder.addCommand(menu, QStringLiteral("Smart Staging Shelf HUD"), QKeySequence(),
                       [] { NotificationCenter::defaultCenter().post(StudioNotifications::toggleStagingHUD, {}); });
    menu->addSeparator();
    builder.addCommand(menu, QStringLiteral("Bring All to Front"), QKeySequence(), [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isWindow() && !window->isMinimized()) window->raise();
    });
    return menu;
}

void WindowMenu::update(MainMenuBuilder& builder)
{
    QMenu* menu = builder.windowMenu;
    if (!menu) return;
    for (QAction* action : menu->actions())
        if (action->objectName() == windowListName) delete action;
    QWidget* active = QApplication::activeWindow();
    bool first = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Titled windows the user sees; menus, tooltips and toasts are not
        // windows of their own to the user.
        if (!window->isVisible() || window->windowTitle().isEmpty()) continue;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog) continue;
        if (first) {
            menu->addSeparator()->setObjectName(windowListName);
            first = false;
        }
        QAction* item = menu->addAction(window->windowTitle());
        item->setObjectName(windowListName);
        item->setCheckable(true);
        item->setChecked(window == active);
        QObject::connect(item, &QAction::triggered, menu, [target = QPointer<QWidget>(window)] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            target->raise();
            target->activateWindow();
        });
    }
}
