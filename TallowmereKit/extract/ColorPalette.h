// The eleven colour families that pictures are filtered by, and everything
// that maps into them: a pixel colour, a hex text, a typed word and a whole
// picture (its palette of families with their shares).
//
// Callers: the query parser ("color:" words), the engine's colour filter and
// the results grid. Everything here is stateless apart from the palette
// cache, which is process-wide, bounded and safe for concurrent use; any
// thread may call any function.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

class QImage;

enum class DominantColorName { red, amber, yellow, green, cyan, blue, purple, magenta, monochrome, dark, light };

namespace DominantColorNames {
// The eleven families in declaration order.
const std::array<DominantColorName, 11>& allCases();
// The long display title ("Amber / Orange"); also the family's id.
QString rawValue(DominantColorName name);
inline QString id(DominantColorName name) { return rawValue(name); }
QString shortTitle(DominantColorName name);
QString queryToken(DominantColorName name);
// The family's swatch colour, "#" and six upper-case hex digits.
QString hex(DominantColorName name);
// Exactly one of the raw values, case-sensitive.
std::optional<DominantColorName> fromRawValue(QStringView text);
// A typed word or hex text ("teal", "ff8800", "#3b82f6") to a family.
std::optional<DominantColorName> fromToken(const QString& token);
bool isNeutral(DominantColorName name);
} // namespace DominantColorNames

struct ColorBucket {
    DominantColorName name = DominantColorName::monochrome;
    float ratio = 0;
    QString hex;

    // Without a hex text the bucket takes the family's swatch colour.
    ColorBucket(DominantColorName name, float ratio, std::optional<QString> hex = std::nullopt);
    QString id() const { return DominantColorNames::rawValue(name); }
    bool operator==(const ColorBucket&) const = default;
};

struct ColorPalette {
    DominantColorName dominant = DominantColorName::monochrome;
    // At most one per family, largest ratio first.
    std::vector<ColorBucket> buckets;

    // Whether the palette counts as showing the family: dominant, at least
    // minRatio, or (chromatic families) a quarter of the coloured part and 5 %
    // of the whole.
    bool matches(DominantColorName color, float minRatio) const;
    bool operator==(const ColorPalette&) const = default;
};

struct ParsedHexColor {
    QString hex;  // "#" and six upper-case hex digits
    DominantColorName color;
    bool operator==(const ParsedHexColor&) const = default;
};

namespace ColorPaletteExtractor {
// The two readers below and clearCache() live in ColorPaletteReading.cpp.
// Palette of a picture file, decoded as a thumbnail of at most 64 pixels on
// its longer side. Cached by path, size and modification time; absent when
// the file cannot be decoded as a picture.
std::optional<ColorPalette> extract(const QString& path);
// Palette of a decoded picture (uncached).
std::optional<ColorPalette> extract(const QImage& image);
// Tallies `count` RGBA pixels (bytes red, green, blue, alpha with straight
// alpha); pixels less than 20 % opaque are left out.
ColorPalette analyze(const std::vector<unsigned char>& pixels, int count);
ColorPalette analyze(const unsigned char* pixels, std::size_t size, int count);
DominantColorName classifyRGB(float r, float g, float b);
std::optional<ParsedHexColor> parseHex(const QString& text, bool requireHashPrefix);
// Drops every cached palette (tests, memory warnings).
void clearCache();
} // namespace ColorPaletteExtractor
