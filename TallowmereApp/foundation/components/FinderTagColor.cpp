// Tag colours of the browsing window (see the header).
#include "components/FinderTagColor.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

QColor finderTagColor(const QString& name, std::optional<int> colorIndex)
{
    // A given index wins over both lookups by name, even when it is 0.
    int index = 0;
    if (colorIndex)
        index = *colorIndex;
    else if (const std::optional<int> standard = FinderTag::standardColorIndex(name))
        index = *standard;
    else
        index = FinderTagRegistry::shared().colorIndex(name);
    // Index 0 and numbers out of range fall through to the name: a tag "Red" passed with index 0
    // is still painted with label 6.
    if (index >= 1 && index <= 7)
        return tagLabelColor(index);

    // Lower case on both sides makes the match ignore case, but the whole name must be equal:
    // "dark red" gets the secondary colour.
    const QString lower = name.toLower();
    static const std::pair<const char*, int> named[] = {
        {"red", 6}, {"orange", 7}, {"yellow", 5}, {"green", 2}, {"blue", 4}, {"purple", 3}, {"gray", 1}, {"grey", 1}};
    for (const auto& [colourName, labelIndex] : named)
        if (lower == QLatin1String(colourName))
            return tagLabelColor(labelIndex);
    return ComponentPainter::color(SystemColors::secondary());
}

QColor tagLabelColor(int index) {
    // The label colours by their stored number: none, grey, green, purple,
    // blue, yellow, red, orange.
    static const char* const colours[] = {"#8E8E93", "#8E8E93", "#34C759", "#AF52DE",
                                          "#007AFF", "#FFCC00", "#FF3B30", "#FF9500"};
    // The table has eight entries, so the subscript must lie in 0 to 7.
    return Tokens::hex(colours[FinderTag::clampColorIndex(index)]);
}
