// The six shared fonts and the one way the components make a system font of
// a size given in device-independent pixels (the look's points), with the
// weight, monospaced digits and design the views ask for. GUI thread.
#pragma once

#include <QFont>

namespace AppTypography {

enum class Design { standard, monospaced, rounded };

// The system font at `pixels` (fractions kept), `weight`, `design`;
// `monospacedDigits` gives tabular figures (withTabularDigits).
QFont system(double pixels, QFont::Weight weight = QFont::Normal, Design design = Design::standard,
             bool monospacedDigits = false);

// Whether "0" to "9" all advance by the same width in `font`.
bool hasTabularDigits(const QFont& font);
// `font` when its digits are tabular; otherwise the same size, weight and
// style in a face whose digits are (`font` itself when none is installed).
QFont withTabularDigits(const QFont& font);

QFont pageTitle();     // 22 bold
QFont sectionTitle();  // 13 semibold
QFont fileName();      // 13 medium
QFont body();          // 12 regular
QFont metadata();      // 11 medium, monospaced digits
QFont caption();       // 11 medium

} // namespace AppTypography
