/*
 * Makes the titled File menu without a parent, and provides the two calls that menuNeedsUpdate
 * makes when File or Open Recent is about to show.
 */
#include "menus/FileMenu.h"

#include "menus/MainMenuBuilder.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* FileMenu::make(MainMenuBuilder& builder)
{
    (void)builder;
    return new QMenu(QCoreApplication::translate("MainMenu", "File"));
}

void FileMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    (void)builder;
    (void)facts;
}

void FileMenu::populateOpenRecent(MainMenuBuilder& builder, QMenu* menu)
{
    (void)builder;
    (void)menu;
}
