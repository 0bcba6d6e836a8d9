/*
 * Makes the titled View menu with no parent; update is called with current selection facts each
 * time it opens.
 */
#include "menus/ViewMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* ViewMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "View"));
}

void ViewMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    (void)builder;
    (void)facts;
}
