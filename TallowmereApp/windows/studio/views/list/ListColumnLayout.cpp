// ListColumnLayout: see ListColumnLayout.h.
#include "studio/views/list/ListColumnLayout.h"

#include <algorithm>

ListColumnLayout ListColumnLayout::forWidth(double width, double height)
{
    const double table = std::max(width, minimumTableWidth);
    ListColumnLayout layout;
    const double nameCell = std::max(nameMinimum + namePadding, table - fixedWidth);
    layout.name = QRectF(namePadding, 0, nameCell - namePadding, height);
    layout.nameEnd = nameCell;
    layout.kind = QRectF(nameCell + leadingPadding, 0, kindWidth, height);
    layout.kindEnd = layout.kind.right();
    layout.modified = QRectF(layout.kindEnd + leadingPadding, 0, modifiedWidth, height);
    layout.modifiedEnd = layout.modified.right();
    layout.size = QRectF(layout.modifiedEnd, 0, sizeWidth, height);
    return layout;
}
