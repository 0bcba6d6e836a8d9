/*
 * Makes the titled Tools menu for the caller to adopt; menuNeedsUpdate calls update whenever it is
 * about to show.
 */
#include "menus/ToolsMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* ToolsMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "Tools"));
}

void ToolsMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    (void)builder;
    (void)facts;
}
