// The six shared fonts and the one way the components make a system font of
// a size given in device-independent pixels (the look's points), with the
// weight, monospaced digits and design the views ask for. GUI thread.
#pragma once

#include <QFont>

namespace AppTypography {

enum class Design { standard, monospaced, rounded };

// The system font at `pixels` (fractions kept), `weight`, `design`;
// `monospacedDigits` gives tabular figures.
QFont system(double pixels, QFont::Weight weight = QFont::Normal, Design design = Design::standard,
             bool monospacedDigits = false);

QFont pageTitle();     // 22 bold
QFont sectionTitle();  // 13 semibold
QFont fileName();      // 13 medium
QFont body();          // 12 regular
QFont metadata();      // 11 medium, monospaced digits
QFont caption();       // 11 medium

} // namespace AppTypography
