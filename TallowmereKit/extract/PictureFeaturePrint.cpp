/*
 * Turns a picture into encoder pixels and a small colour grid, compares two prints, and packs a
 * print into bytes and back. match tries each pair of stored turns and serves both the learned
 * distance and turnBetween; distance then takes the larger of the learned and colour parts, so
 * both must be small for a close pair. The constructor takes arrays of any size, and wrong sizes
 * show up as distance 2 when compared. The blob holds no lengths: toBlob and fromBlob rely on the
 * same tag and size constants, so a change of layout needs a new tag.
 */
#include "extract/PictureFeaturePrint.h"

#include "index/HalfFloat.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

// Equals the cosine only for vectors of length one, which match relies on.
float dot(const float* a, const float* b, int n) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

} // namespace

PictureFeaturePrint::PictureFeaturePrint(std::vector<float> values, Colours colours)
    : m_values(std::move(values)), m_colours(std::move(colours)) {}

PictureFeaturePrint::Colours PictureFeaturePrint::coloursOf(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage grid = picture.convertToFormat(QImage::Format_RGB888)
                            .scaled(colourSide, colourSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Colours colours(size_t(colourSide) * colourSide * 3);
    for (int y = 0; y < colourSide; ++y) std::memcpy(colours.data() + size_t(y) * colourSide * 3, grid.constScanLine(y), size_t(colourSide) * 3);
    return colours;
}

// fromBlob compares this byte for byte, so any edit here makes the blobs already stored
// unreadable.
const QByteArray& PictureFeaturePrint::tag() {
    static const QByteArray value = QByteArrayLiteral("dinov2-small 224 turns3 cls+mean colours8 v1\n");
    return value;
}

PictureFeaturePrint::Match PictureFeaturePrint::match(const PictureFeaturePrint& first, const PictureFeaturePrint& second) {
    // 2 is the greatest distance a cosine allows. It is also the answer for prints of the wrong
    // size, together with turn 0.
    Match best{2.0f, 0};
    const size_t size = size_t(turns) * turnValues;
    if (first.m_values.size() != size || second.m_values.size() != size) return best;
    // first turned by i matches second turned by j: second stands as first
    // once turned by i - j more.
    for (int i = 0; i < turns; ++i)
        for (int j = 0; j < turns; ++j) {
            const float distance = 1.0f - dot(first.m_values.data() + i * turnValues, second.m_values.data() + j * turnValues, turnValues);
            // The turn is what `second` needs. With i = 1 and j = 0, first turned by 90 looks like
            // second as it stands, so second needs 270: (0 - 1) % 4 is -1, plus 4 is 3, times 90.
            // The added 4 is needed because % keeps the minus sign in C++. On a tie the earlier
            // pair stays.
            if (distance < best.distance) best = {distance, ((j - i) % 4 + 4) % 4 * 90};
        }
    // Rounding can push a dot product slightly past 1, which would give a distance below 0.
    best.distance = std::clamp(best.distance, 0.0f, 2.0f);
    return best;
}

float PictureFeaturePrint::learnedDistance(const PictureFeaturePrint& first, const PictureFeaturePrint& second) {
    return match(first, second).distance;
}

float PictureFeaturePrint::colourDistance(const PictureFeaturePrint& first, const PictureFeaturePrint& second) {
    constexpr int n = colourSide;
    // Real grids differ by 1 at most, so 2 sets a missing or odd-sized grid apart from each real
    // pair.
    if (first.m_colours.size() != size_t(n * n * 3) || second.m_colours.size() != size_t(n * n * 3)) return 2.0f;
    // Each of the grid's eight turns and mirrorings: where cell (x, y) of
    // `second` lies once it stands as `first`.
    float best = 2.0f;
    for (int way = 0; way < 8; ++way) {
        float squares = 0.0f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Bit 4 of `way` mirrors the column first; the low two bits then give the number
                // of quarter turns.
                int u = way & 4 ? n - 1 - x : x, v = y;
                // One turn takes (u, v) to (7 - v, u): cell (1, 0) goes to (7, 1), then to (6, 7).
                // make_pair copies both old values before tie assigns, so v gets the old u.
                for (int turn = 0; turn < (way & 3); ++turn) std::tie(u, v) = std::make_pair(n - 1 - v, u);
                const std::uint8_t* a = first.m_colours.data() + size_t(y * n + x) * 3;
                const std::uint8_t* b = second.m_colours.data() + size_t(v * n + u) * 3;
                for (int c = 0; c < 3; ++c) {
                    const float difference = (float(a[c]) - float(b[c])) / 255.0f;
                    squares += difference * difference;
                }
            }
        // The mean runs over 8 × 8 × 3 = 192 channel differences, each within -1 to 1.
        best = std::min(best, std::sqrt(squares / float(n * n * 3)));
    }
    return best;
}

float PictureFeaturePrint::distance(const PictureFeaturePrint& first, const PictureFeaturePrint& second) {
    return std::max(learnedDistance(first, second), colourDistance(first, second));
}

// Turn 0 also comes back for prints of the wrong size, so the answer means something only for a
// pair already found close.
int PictureFeaturePrint::turnBetween(const PictureFeaturePrint& first, const PictureFeaturePrint& second) {
    return match(first, second).turn;
}

std::vector<std::uint8_t> PictureFeaturePrint::inputOf(const QImage& picture, int turn, int side) {
    // Squeezed to a square before turning, so a quarter turn keeps it side × side, which the row
    // copy below counts on.
    QImage square = picture.convertToFormat(QImage::Format_RGB888).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (turn != 0) square = square.transformed(QTransform().rotate(turn));
    std::vector<std::uint8_t> rgb(size_t(side) * size_t(side) * 3);
    // Copied row by row because QImage pads each row to a multiple of 4 bytes: a side of 5 has 15
    // bytes of pixels in a 16-byte row.
    for (int y = 0; y < side; ++y) std::memcpy(rgb.data() + size_t(y) * size_t(side) * 3, square.constScanLine(y), size_t(side) * 3);
    return rgb;
}

// After the tag come 3 × 768 half floats (4608 bytes) and 192 colour bytes. The halves are in the
// machine's byte order, and narrowing drops precision, so a print read back may differ slightly
// from the one stored.
QByteArray PictureFeaturePrint::toBlob() const {
    std::vector<std::uint16_t> halves(m_values.size());
    HalfFloat::narrow(m_values.data(), halves.data(), m_values.size());
    QByteArray blob = tag();
    blob.append(reinterpret_cast<const char*>(halves.data()), qsizetype(halves.size() * sizeof(std::uint16_t)));
    blob.append(reinterpret_cast<const char*>(m_colours.data()), qsizetype(m_colours.size()));
    return blob;
}

std::optional<PictureFeaturePrint> PictureFeaturePrint::fromBlob(const QByteArray& blob) {
    const qsizetype bytes = qsizetype(turns) * turnValues * qsizetype(sizeof(std::uint16_t));
    const qsizetype colourBytes = qsizetype(colourSide) * colourSide * 3;
    // The exact size is settled here, before the copies below read at fixed offsets.
    if (!blob.startsWith(tag()) || blob.size() != tag().size() + bytes + colourBytes) return std::nullopt;
    std::vector<std::uint16_t> halves(size_t(turns) * turnValues);
    // Copied out, not read in place, since the bytes after the tag need not be aligned for 16-bit
    // values.
    std::memcpy(halves.data(), blob.constData() + tag().size(), size_t(bytes));
    const auto* colourData = reinterpret_cast<const std::uint8_t*>(blob.constData() + tag().size() + bytes);
    Colours colours(colourData, colourData + colourBytes);
    std::vector<float> values(halves.size());
    HalfFloat::widen(halves.data(), values.data(), values.size());
    // Damaged halves can widen to NaN or infinity. A NaN distance would lose each comparison in
    // match without a sign of trouble, so the whole blob is refused.
    for (const float value : values)
        if (!std::isfinite(value)) return std::nullopt;
    return PictureFeaturePrint(std::move(values), std::move(colours));
}
