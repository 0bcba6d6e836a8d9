// One row of the code results, painted: the file's 30-pt icon; the name
// (an application's without its extension, after a left-to-right mark,
// masked under the privacy shield), the match's place and reason badges and
// the folder on one line; under it, when the row has one, the excerpt in
// monospaced type with the query's words in bold, at most two lines. Drawn
// on the selectable card look. Pure painting and measuring of a row and
// the texts it shows; the list owns the rows and the input. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <utility>

// The state a row is drawn in.
struct CodeRowLook {
    bool selected = false;
    bool hovered = false;
    bool windowActive = true;
    ShieldState shield;
    // The frame's colours while they ease toward a new state (none: the
    // resting look of the flags above).
    std::optional<QColor> frameFill;
    std::optional<QColor> frameBorder;
};

namespace CodeResultRow {

inline constexpr double iconSide = 30;
inline constexpr double paddingX = 10;
inline constexpr double paddingY = 7;
inline constexpr double cornerRadius = 12;

// The name line's text: U+200E and the name, an application's without its
// extension, masked while the shield masks titles.
QString title(const ResultRow& row, const ShieldState& shield);
// The folder as shown ("~/…/<parent>" while the shield masks paths).
QString folder(const ResultRow& row, const ShieldState& shield);
// "Code, <name>, <reason>", the name with its extension and masked like
// the visible one.
QString accessibleLabel(const ResultRow& row, const ShieldState& shield);
// The excerpt's text lines as drawn into `width` (at most two; the second
// ends in "…" when text is left over); empty without an excerpt.
QStringList excerptLines(const ResultRow& row, const ShieldState& shield, double width);
// The row's height for a row `width` wide.
double height(const ResultRow& row, const ShieldState& shield, double width);
// Paints the row filling `rect`.
void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const CodeRowLook& look);
// The frame's fill and border at rest for the look's flags.
std::pair<QColor, QColor> restingFrame(const CodeRowLook& look);

} // namespace CodeResultRow
