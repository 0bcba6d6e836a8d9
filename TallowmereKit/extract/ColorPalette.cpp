// Colour families, hex parsing and the palette of pixels. Reading a picture's
// palette is in ColorPaletteReading.cpp, with the picture decoders, so that
// whatever names only the colour families links none of them.
#include "extract/ColorPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The fixed texts of one family; `rawValue` is the one that `fromRawValue` maps back to the
// family.
struct FamilyTexts {
    DominantColorName name;
    const char* rawValue;
    const char* shortTitle;
    const char* queryToken;
    const char* hex;
};

// `textsOf` uses the enum's value as the index, so the rows must keep the enum's declaration order
// and leave no family out.
constexpr FamilyTexts familyTexts[] = {
    {DominantColorName::red, "Red", "Red", "red", "#EF4444"},
    {DominantColorName::amber, "Amber / Orange", "Orange", "amber", "#F59E0B"},
    {DominantColorName::yellow, "Yellow", "Yellow", "yellow", "#EAB308"},
    {DominantColorName::green, "Green", "Green", "green", "#10B981"},
    {DominantColorName::cyan, "Cyan", "Cyan", "cyan", "#06B6D4"},
    {DominantColorName::blue, "Blue", "Blue", "blue", "#3B82F6"},
    {DominantColorName::purple, "Purple", "Purple", "purple", "#8B5CF6"},
    {DominantColorName::magenta, "Magenta / Pink", "Pink", "pink", "#EC4899"},
    {DominantColorName::monochrome, "Monochrome / Gray", "Gray", "monochrome", "#94A3B8"},
    {DominantColorName::dark, "Dark / Black", "Dark", "dark", "#1E293B"},
    {DominantColorName::light, "Light / White", "Light", "light", "#F1F5F9"},
};

const FamilyTexts& textsOf(DominantColorName name) { return familyTexts[static_cast<int>(name)]; }

struct TokenWords {
    DominantColorName name;
    std::initializer_list<const char*> words;
};

// The words must be lower case, since `fromToken` lower-cases the typed text before comparing
// whole strings. Row order does not matter as long as no word stands under two families.
const TokenWords tokenWords[] = {
    {DominantColorName::red, {"red", "crimson"}},
    {DominantColorName::amber, {"amber", "orange", "amber / orange"}},
    {DominantColorName::yellow, {"yellow", "gold"}},
    {DominantColorName::green, {"green", "emerald"}},
    {DominantColorName::cyan, {"cyan", "teal", "turquoise"}},
    {DominantColorName::blue, {"blue", "navy", "azure"}},
    {DominantColorName::purple, {"purple", "violet"}},
    {DominantColorName::magenta, {"magenta", "pink", "magenta / pink"}},
    {DominantColorName::monochrome,
     {"monochrome", "gray", "grey", "grayscale", "black and white", "monochrome / gray"}},
    {DominantColorName::dark, {"dark", "black", "dark / black"}},
    {DominantColorName::light, {"light", "white", "light / white"}},
};

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

namespace DominantColorNames {

// `analyze` fills its buckets in this order, which therefore decides between families with equal
// shares.
const std::array<DominantColorName, 11>& allCases() {
    static const std::array<DominantColorName, 11> cases{
        DominantColorName::red,    DominantColorName::amber,      DominantColorName::yellow,
        DominantColorName::green,  DominantColorName::cyan,       DominantColorName::blue,
        DominantColorName::purple, DominantColorName::magenta,    DominantColorName::monochrome,
        DominantColorName::dark,   DominantColorName::light};
    return cases;
}

QString rawValue(DominantColorName name) { return QString::fromUtf8(textsOf(name).rawValue); }
QString shortTitle(DominantColorName name) { return QString::fromUtf8(textsOf(name).shortTitle); }
QString queryToken(DominantColorName name) { return QString::fromUtf8(textsOf(name).queryToken); }
QString hex(DominantColorName name) { return QString::fromUtf8(textsOf(name).hex); }

std::optional<DominantColorName> fromRawValue(QStringView text) {
    for (const FamilyTexts& texts : familyTexts)
        if (text == QLatin1String(texts.rawValue)) return texts.name;
    return std::nullopt;
}

std::optional<DominantColorName> fromToken(const QString& token) {
    const QString text = token.trimmed().toLower();
    if (text.isEmpty()) return std::nullopt;
    // Hex is tried first and needs no "#", so any six letters from a to f count as a colour:
    // "facade" is read as #FACADE, whose hue of 335 makes it magenta.
    if (auto parsed = ColorPaletteExtractor::parseHex(text, false)) return parsed->color;
    for (const TokenWords& entry : tokenWords)
        for (const char* word : entry.words)
            if (text == QLatin1String(word)) return entry.name;
    for (DominantColorName name : allCases())
        if (rawValue(name).toLower() == text) return name;
    return std::nullopt;
}

bool isNeutral(DominantColorName name) {
    return name == DominantColorName::monochrome || name == DominantColorName::dark ||
           name == DominantColorName::light;
}

} // namespace DominantColorNames

// Inside the initialisers `name` and `hex` mean the parameters, not the members, so the fallback
// looks up the swatch of the family passed in.
ColorBucket::ColorBucket(DominantColorName name, float ratio, std::optional<QString> hex)
    : name(name), ratio(ratio), hex(hex ? *hex : DominantColorNames::hex(name)) {}

// A palette without buckets still matches monochrome, its default `dominant`. A family without a
// bucket has ratio 0, so it passes the second test only when `minRatio` is 0 or less.
bool ColorPalette::matches(DominantColorName color, float minRatio) const {
    if (dominant == color) return true;
    float ratio = 0;
    for (const ColorBucket& bucket : buckets) {
        if (bucket.name == color) {
            ratio = bucket.ratio;
            break;
        }
    }
    if (minRatio <= ratio) return true;
    if (DominantColorNames::isNeutral(color)) return false;
    // Small coloured areas on a neutral ground still count. With 70 % monochrome, 22 % blue and 8
    // % red the coloured part is 0.30, and red passes with 0.08 / 0.30 = 0.27. At 6 % red it would
    // be 0.20 and fail.
    float neutral = 0;
    for (const ColorBucket& bucket : buckets)
        if (DominantColorNames::isNeutral(bucket.name)) neutral += bucket.ratio;
    const float chromatic = 1.0f - neutral;
    // Checking `chromatic` first keeps an all-neutral palette from dividing by zero.
    return chromatic > 0 && ratio >= 0.05f && ratio / chromatic >= 0.25f;
}

namespace ColorPaletteExtractor {

// Expects channels from 0 to 1. Brightness and saturation settle the neutral families first; the
// rest go by hue in degrees. #F59E0B has red as its maximum and a chroma of 234/255, so its hue is
// 60 * (158 - 11) / 234 = 37.7, which is amber.
DominantColorName classifyRGB(float r, float g, float b) {
    const float maximum = std::max({r, g, b});
    const float minimum = std::min({r, g, b});
    const float chroma = maximum - minimum;
    // Must come before the saturation test, which divides by `maximum`: pure black would give 0 /
    // 0.
    if (maximum < 0.14f) return DominantColorName::dark;
    if (chroma / maximum < 0.12f) return maximum > 0.85f ? DominantColorName::light : DominantColorName::monochrome;
    float hue = 0;
    if (chroma > 0.0001f) {
        if (r == maximum) {
            hue = 60.0f * (g - b) / chroma;
            // Hues between magenta and red come out negative when blue exceeds green. #EC4899
            // gives -29.6, which wraps to 330.4 and so to magenta.
            if (hue < 0) hue += 360.0f;
        } else if (g == maximum) {
            hue = 60.0f * ((b - r) / chroma + 2.0f);
        } else {
            hue = 60.0f * ((r - g) / chroma + 4.0f);
        }
    }
    // Each band includes its lower bound and excludes its upper one, so a hue of exactly 20 is
    // amber. Red lies on both sides of 0 and needs a second band at the end.
    if (hue >= 0 && hue < 20) return DominantColorName::red;
    if (hue >= 20 && hue < 48) return DominantColorName::amber;
    if (hue >= 48 && hue < 68) return DominantColorName::yellow;
    if (hue >= 68 && hue < 165) return DominantColorName::green;
    if (hue >= 165 && hue < 200) return DominantColorName::cyan;
    if (hue >= 200 && hue < 260) return DominantColorName::blue;
    if (hue >= 260 && hue < 315) return DominantColorName::purple;
    if (hue >= 315 && hue < 345) return DominantColorName::magenta;
    // 360 itself belongs here, because a tiny negative hue plus 360 can round to exactly 360.
    if (hue >= 345 && hue <= 360) return DominantColorName::red;
    return DominantColorName::monochrome;
}

std::optional<ParsedHexColor> parseHex(const QString& text, bool requireHashPrefix) {
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
    else if (requireHashPrefix) return std::nullopt;
    // Exactly six digits are required, so "#fff" is refused. After this check the number fits 24
    // bits and `toUInt` needs no error flag.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit)) return std::nullopt;
    const unsigned value = digits.toUInt(nullptr, 16);
    const float r = float((value >> 16) & 0xFF) / 255.0f;
    const float g = float((value >> 8) & 0xFF) / 255.0f;
    const float b = float(value & 0xFF) / 255.0f;
    return ParsedHexColor{QLatin1Char('#') + digits.toUpper(), classifyRGB(r, g, b)};
}

// `size` is in bytes and `count` in pixels. Each pixel that is opaque enough goes to one family,
// and the shares are taken of those pixels alone, so transparent areas do not dilute them.
ColorPalette analyze(const unsigned char* pixels, std::size_t size, int count) {
    struct Tally {
        // Sums of the raw bytes, from which the bucket's mean colour is made.
        std::int64_t count = 0;
        double red = 0, green = 0, blue = 0;
    };
    std::array<Tally, 11> tallies{};
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t start = std::size_t(i) * 4;
        // Stops at the first pixel not wholly inside the buffer: with 10 bytes and a `count` of 3,
        // the third pixel would need bytes 8 to 11, so two are read.
        if (start + 3 >= size) break;
        const unsigned char* pixel = pixels + start;
        // An alpha of 51 is exactly the limit and is kept; 50 is left out.
        if (float(pixel[3]) / 255.0f < 0.2f) continue;
        const DominantColorName name =
            classifyRGB(float(pixel[0]) / 255.0f, float(pixel[1]) / 255.0f, float(pixel[2]) / 255.0f);
        Tally& tally = tallies[static_cast<int>(name)];
        tally.count += 1;
        tally.red += pixel[0];
        tally.green += pixel[1];
        tally.blue += pixel[2];
        total += 1;
    }
    ColorPalette palette;
    // With no counted pixel the default palette goes back: monochrome and no buckets. The division
    // by `total` and the `front()` below rely on this return.
    if (total == 0) return palette;
    // Families enter in declaration order, so equal shares keep that order.
    for (DominantColorName name : DominantColorNames::allCases()) {
        const Tally& tally = tallies[static_cast<int>(name)];
        if (tally.count == 0) continue;
        const double n = double(tally.count);
        // A mean of bytes stays between 0 and 255, so each channel fits two hex digits. Halves
        // round up: 200.5 becomes 201, written C9.
        const auto mean = [n](double sum) { return int(std::lround(sum / n)); };
        const QString hex = QString::asprintf("#%02X%02X%02X", mean(tally.red), mean(tally.green), mean(tally.blue));
        palette.buckets.emplace_back(name, float(double(tally.count) / double(total)), hex);
    }
    // The sort must be stable to keep the order above: with red and blue at 40 % each, red stays
    // ahead and becomes dominant.
    std::stable_sort(palette.buckets.begin(), palette.buckets.end(),
                     [](const ColorBucket& a, const ColorBucket& b) { return a.ratio > b.ratio; });
    palette.dominant = palette.buckets.front().name;
    return palette;
}

ColorPalette analyze(const std::vector<unsigned char>& pixels, int count) {
    return analyze(pixels.data(), pixels.size(), count);
}

} // namespace ColorPaletteExtractor
