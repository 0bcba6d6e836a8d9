// AppMenu: the items of the application menu.
#include "menus/AppMenu.h"

#include "menus/MainMenuBuilder.h"

#include "components/StringTable.h"

#include "shell/AppController.h"
#include "appcore/AppQuit.h"
#include "studio/window/StudioAppLink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

void AppMenu::checkForUpdates(MainMenuBuilder& builder)
{
    if (StudioAppLink* link = builder.studioLink()) link->checkForUpdates();
}

QMenu* AppMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(say("Tallow"));
    const QPointer<MainMenuBuilder> weak(&builder);
    builder.addCommand(menu, QStringLiteral("About Tallow"), QKeySequence(), [] {
        QMessageBox::about(QApplication::activeWindow(), say("About Tallow"),
                           say("Tallow") + QStringLiteral(" ") + QCoreApplication::applicationVersion());
    });
    builder.addCommand(menu, QStringLiteral("Check for Updates…"), QKeySequence(), [weak] {
        if (weak) checkForUpdates(*weak);
    });
    menu->addSeparator();
    builder.addCommand(menu, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [weak] {
        if (!weak) return;
        if (AppController* app = weak->app()) app->showSettings(QStringLiteral("general"));
    });
    menu->addSeparator();
    // No key: Ctrl+H shows hidden files in Linux file managers.
    builder.addCommand(menu, QStringLiteral("Hide Tallow"), QKeySequence(), [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isWindow()) window->showMinimized();
    });
    menu->addSeparator();
    builder.addCommand(menu, QStringLiteral("Quit Tallow"), QKeySequence(Qt::CTRL | Qt::Key_Q), [] { AppQuit::quit(); });
    return menu;
}
