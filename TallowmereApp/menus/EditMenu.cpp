/*
 * Returns a new titled menu without a parent, which the caller must adopt.
 */
#include "menus/EditMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* EditMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Edit"));
}
