/*
 * Makes the titled Item menu, unowned at first; menuNeedsUpdate calls update with fresh selection
 * facts as it opens.
 */
#include "menus/ItemMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* ItemMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Item"));
}

void ItemMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    (void)builder;
    (void)facts;
}
