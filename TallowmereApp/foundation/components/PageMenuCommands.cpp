// Finds the menu commands of the page on screen.
#include "components/PageMenuCommands.h"

#include <QWidget>

PageMenuCommands* PageMenuCommands::of(QWidget* page)
{
    if (!page) return nullptr;
    if (auto* commands = dynamic_cast<PageMenuCommands*>(page)) return commands;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (auto* commands = dynamic_cast<PageMenuCommands*>(child)) return commands;
    return nullptr;
}
