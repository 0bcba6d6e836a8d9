// The preview's backdrop modes: raw values, titles, symbols and the cycle.
#include "previews/PreviewCanvasMode.h"

#include "components/StringTable.h"

namespace PreviewCanvasModes {

// Turns a backdrop mode into its raw text, title and symbol, and steps to the next mode. The raw
// text is the base of the rest: reading compares against it and the title uses it as its string
// table key, so changing one text changes all three.
QString rawValue(PreviewCanvasMode mode) {
    switch (mode) {
    case PreviewCanvasMode::standard: return QStringLiteral("Default");
    case PreviewCanvasMode::checkerboard: return QStringLiteral("Checkerboard");
    case PreviewCanvasMode::black: return QStringLiteral("Black");
    case PreviewCanvasMode::white: return QStringLiteral("White");
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return QStringLiteral("Default");
}

std::optional<PreviewCanvasMode> fromRawValue(const QString& raw) {
    for (PreviewCanvasMode mode : allCases)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

QString title(PreviewCanvasMode mode) { return StringTable::localized(rawValue(mode)); }

QString symbol(PreviewCanvasMode mode) {
    switch (mode) {
    case PreviewCanvasMode::standard: return QStringLiteral("circle.slash");
    case PreviewCanvasMode::checkerboard: return QStringLiteral("checkerboard.rectangle");
    case PreviewCanvasMode::black: return QStringLiteral("circle.fill");
    case PreviewCanvasMode::white: return QStringLiteral("circle");
    }
    return QStringLiteral("circle.slash");
}

// Uses the enumerator's number as its index in allCases, so both must keep the same order: white
// is 3, and (3 + 1) % 4 = 0 leads back to standard.
PreviewCanvasMode next(PreviewCanvasMode mode) {
    const auto index = std::size_t(mode);
    return allCases[(index + 1) % allCases.size()];
}

} // namespace PreviewCanvasModes
