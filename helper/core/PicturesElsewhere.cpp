// furrow-core links no picture decoder. The core library names one picture
// reader all the same: the palette of a picture file, which the searcher
// reads for a colour filter. `furrow search` hands every query with a colour
// filter to furrow-verbs before it searches (handToFurrowVerbs), so in this
// program that reader is never reached; should it be, it fails loudly rather
// than pass a picture by a wrong palette. Being defined here, the library's
// reader (ColorPaletteReading.cpp, with Qt Gui and libheif behind it) is
// never linked into furrow-core.
#include "extract/ColorPalette.h"

#include "Platform/Error.h"

namespace ColorPaletteExtractor {

std::optional<ColorPalette> extract(const QString&) {
    throw TallowmereError(QStringLiteral("furrow-core reads no pictures: a colour filter is furrow-verbs' to run"));
}

} // namespace ColorPaletteExtractor
