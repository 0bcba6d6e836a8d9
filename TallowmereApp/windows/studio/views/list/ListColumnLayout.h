// The four columns of the list view, shared by its header and its rows so
// that they line up: Name (at least 220 wide, takes the rest, 24 of padding
// before it), Kind (110, 12 before), Modified (150, 12 before) and Size
// (85, trailing, 16 after). The table is never laid out narrower than
// `minimumTableWidth`. Pure; any thread.
#pragma once

#include <QRectF>

struct ListColumnLayout {
    static constexpr double minimumTableWidth = 700;
    static constexpr double nameMinimum = 220;
    static constexpr double namePadding = 24;
    static constexpr double kindWidth = 110;
    static constexpr double modifiedWidth = 150;
    static constexpr double sizeWidth = 85;
    static constexpr double leadingPadding = 12;
    static constexpr double sizeTrailingPadding = 16;
    // Everything but the Name column: 385.
    static constexpr double fixedWidth =
        leadingPadding + kindWidth + leadingPadding + modifiedWidth + sizeWidth + sizeTrailingPadding;

    // The content boxes (padding left out) of a row or header `height`
    // high in a table `width` wide (widths below the minimum count as it).
    static ListColumnLayout forWidth(double width, double height);

    QRectF name;
    QRectF kind;
    QRectF modified;
    QRectF size;
    // Where the column separators stand: after Name, Kind and Modified.
    double nameEnd = 0;
    double kindEnd = 0;
    double modifiedEnd = 0;
};
