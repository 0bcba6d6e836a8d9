// The short texts of the folder chooser and the add-folders sheet: rough
// durations ("75 s", "10 min", "2.0 h"), sizes with one allowed unit, the
// home folder as "~", and the sheet's summary line.
#pragma once

#include "engine/Estimates.h"

#include <QString>

class FolderChoices;

namespace ChooserText {

// The estimates' rough duration, the one way the application says one.
using ::roughDuration;
// KB below 1,000,000 bytes, MB below 1,000,000,000, GB above; from
// 10,000,000 bytes on rounded to whole millions first.
QString sizeText(double bytes);
QString summary(const FolderChoices& choices);
// "< 1 s" below half a second, else "≈ " and the rough duration.
QString firstPass(double seconds);

} // namespace ChooserText
