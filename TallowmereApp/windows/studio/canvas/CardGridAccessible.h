// What assistive technology sees of a card grid: the grid as a list whose
// items are its cards, each named with the card's accessible text, whose
// default action selects the card as a plain click does and whose second
// action, "Open", opens it. Installed once for every CardGridView. GUI thread.
#pragma once

#include <QAccessibleWidget>
#include <QString>

class CardGridView;

namespace CardGridAccessible {

// The name of the second action of a card.
QString openActionName();
// Registers the factory that gives every CardGridView its interface.
void install();

} // namespace CardGridAccessible
