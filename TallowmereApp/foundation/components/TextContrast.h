// How well a text colour reads on its background (the 1-to-21 ratio of the
// readers' guidelines), and an ink moved just far enough to read where a
// look asks for a coloured label. The layout check and the views that draw
// accent-coloured words share it, so both speak of one figure.
#pragma once

#include <QColor>

namespace TextContrast {

// Small text needs 4.5:1.
inline constexpr double minimumRatio = 4.5;

// The contrast ratio of two opaque colours, 1 (the same) to 21.
double ratio(const QColor& a, const QColor& b);

// `ink` when it already reads on `background`; else `ink` mixed towards black
// on a light background or white on a dark one, the least that reaches
// `minimum`. Keeps the hue as long as it can; an ink that cannot get there
// ends as black or white.
QColor readable(const QColor& ink, const QColor& background, double minimum = minimumRatio);

} // namespace TextContrast
