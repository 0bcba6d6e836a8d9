// Colours written as six hexadecimal digits ("#F59E0B", "f59e0b"): the
// palette dots, the colour swatches and the search panel's copied-colour
// offer all read their colours here. Read by hand, not by a library number
// parser, because those also take "0x" prefixes and blanks inside the text.
// Any thread.
#pragma once

#include <QColor>
#include <QStringView>
#include <optional>

namespace HexColor {

// An opaque sRGB colour, or none for text that is not a colour. Blanks and
// line breaks around the text are ignored and one leading "#" is dropped;
// what is left must be exactly six characters, read as one radix-16 number:
// an optional sign ("+" adds nothing, "-" is allowed only for a zero value)
// then hexadecimal digits of either case. There is no short form, no alpha
// pair and no "0x" prefix.
std::optional<QColor> parse(QStringView text);

// parse(), or `fallback` when the text is no colour.
QColor parseOr(QStringView text, const QColor& fallback);

} // namespace HexColor
