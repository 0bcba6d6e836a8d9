// The look-alike print of a picture: small copies of it as it is, turned a
// quarter, half and three quarters, and with a little cut off its edges and
// its middle, each a grey copy (its pattern of light and dark) and a colour
// copy. Two pictures are as far apart as the closest of their copies; the
// pattern is compared by correlation, so a flat photo (a sky, a wall) is told
// by its gentle shades rather than by the noise around them, and the colour
// keeps two flat pictures of other colours apart. The look-alike duplicate
// scan makes one print per picture on its background task; stateless, any
// thread.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class LookAlikePrint {
public:
    // Grey copies are this many pixels square, colour copies `colourSide`.
    static constexpr int greySide = 32;
    static constexpr int colourSide = 8;

    // A print from a perceptual hash alone (no copies): compared by its bits.
    LookAlikePrint(std::uint64_t hash) : m_hash(hash) {}

    // The print of a decoded picture; none for a null picture.
    static std::optional<LookAlikePrint> of(const QImage& picture);
    // The print of the picture file at `path`; none when it is no picture or
    // cannot be decoded.
    static std::optional<LookAlikePrint> ofFile(const QString& path);

    // 0 for the same picture, growing as pictures differ; at most 1.
    static float distance(const LookAlikePrint& first, const LookAlikePrint& second);
    // The quarter turns (0, 90, 180 or 270 degrees, clockwise) that stand
    // `second` the way `first` stands, judged by their closest copies.
    static int turnBetween(const LookAlikePrint& first, const LookAlikePrint& second);

private:
    struct Copy {
        std::array<float, greySide * greySide> grey;       // zero mean, unit length
        std::array<float, colourSide * colourSide * 3> colour;  // 0..1
        bool oneShade = false;
    };
    LookAlikePrint() = default;
    static Copy copyOf(const QImage& picture);
    static float distance(const Copy& first, const Copy& second);
    struct Match {
        float distance;
        int turn;
    };
    static Match match(const LookAlikePrint& first, const LookAlikePrint& second);

    std::uint64_t m_hash = 0;
    // The first copy is the picture as it is, the next three it turned by
    // 90, 180 and 270 degrees.
    std::vector<Copy> m_copies;
};
