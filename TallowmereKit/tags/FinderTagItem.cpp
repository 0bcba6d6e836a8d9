/*
 * Names the colour of a registry item, reversing FinderTag::colorIndex; 0 and any number outside 1
 * to 7 give "None".
 */
#include "tags/FinderTagItem.h"

QString FinderTagItem::labelColorName() const {
    switch (colorIndex) {
    case 1: return QStringLiteral("Gray");
    case 2: return QStringLiteral("Green");
    case 3: return QStringLiteral("Purple");
    case 4: return QStringLiteral("Blue");
    case 5: return QStringLiteral("Yellow");
    case 6: return QStringLiteral("Red");
    case 7: return QStringLiteral("Orange");
    default: return QStringLiteral("None");
    }
}
