/*
 * Returns a new titled menu; it has no parent until constructMainMenu sets one.
 */
#include "menus/HelpMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* HelpMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Help"));
}
