// A hex colour found on the clipboard when the panel opens, offered as a
// colour filter: "#" and six upper-case hex digits, and its colour family.
#pragma once

#include "extract/ColorPalette.h"

#include <QString>

struct ClipboardColorHint {
    QString hex;
    DominantColorName color = DominantColorName::red;
    bool operator==(const ClipboardColorHint&) const = default;
};
