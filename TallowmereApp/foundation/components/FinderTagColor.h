// The colour the browsing window gives a file tag: its label number when it
// has one (1 gray, 2 green, 3 purple, 4 blue, 5 yellow, 6 red, 7 orange),
// else a colour named by the tag itself, else the secondary label colour.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Without `colorIndex`, the standard index of a colour name and then the tag
// registry's index are used.
QColor finderTagColor(const QString& name, std::optional<int> colorIndex);
// The colour of a tag's label number (none, grey, green, purple, blue,
// yellow, red, orange).
QColor tagLabelColor(int colorIndex);
