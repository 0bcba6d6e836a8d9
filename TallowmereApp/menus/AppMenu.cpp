/*
 * Returns a new parentless menu carrying just its translated title; constructMainMenu gives it an
 * owner.
 */
#include "menus/AppMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* AppMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Tallow"));
}
