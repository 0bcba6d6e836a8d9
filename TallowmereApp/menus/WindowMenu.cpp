/*
 * Returns a new menu with its translated title, left for constructMainMenu to parent.
 */
#include "menus/WindowMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* WindowMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Window"));
}
