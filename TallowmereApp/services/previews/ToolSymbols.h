// The symbols the tool and organizer sheets draw, some of them bundled here
// and some with the preview and panel symbols; registered once before the
// first sheet opens. GUI thread.
#pragma once

#include <QString>

class QLabel;
struct TokenColor;

namespace ToolSymbols {
void ensureRegistered();
// A label showing the symbol `name`, `pixels` high, in `color`, centred in
// a box 2 points larger.
QLabel* label(const QString& name, double pixels, const TokenColor& color);
} // namespace ToolSymbols
