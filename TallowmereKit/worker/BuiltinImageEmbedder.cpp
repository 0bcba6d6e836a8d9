/*
 * Turns a picture into an embedding vector by fixed arithmetic, without a trained model. `decode`
 * reads a file into a small image, or returns an error text, and `embed` averages that image down
 * to a square thumbnail. Four groups of features (colours, coarse layout, low frequencies and edge
 * directions) are measured on the thumbnail and balanced against each other. They are then rounded
 * to integers, summed under the sign matrix filled by the constructor, and passed to
 * `EmbeddingMath::unitVector`. The order of the groups and the seed are part of the result:
 * vectors made with different ones can't be compared.
 */
#include "BuiltinImageEmbedder.h"

#include "EmbeddingMath.h"
#include "EmbedderHeifPicture.h"

#include "extract/libraries/FittedPicture.h"
#include "extract/libraries/PictureFile.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

using namespace BuiltinImageFeatures;

// The picture squeezed into a square, whatever its proportions. The four planes share the index
// `ty * thumbSide + tx`.
struct Thumb {
    // Composited on white, 0..255 per channel, row after row.
    std::array<int, thumbSide * thumbSide> red{}, green{}, blue{}, luma{};
};

// Each thumbnail pixel is the rounded mean of the source rectangle it covers. `source` must not be
// null, since at least one of its pixels is read for each place.
Thumb boxAverage(const QImage& source) {
    // This format holds colours not yet multiplied by alpha, which the blend with white below
    // relies on.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    Thumb thumb;
    for (int ty = 0; ty < thumbSide; ++ty) {
        const int y0 = ty * height / thumbSide;
        // At least one row is read even when the picture is smaller than the thumbnail. With
        // height 16 and a side of 64, place 1 gives y0 = 0 and an end of 0, raised to 1, so row 0
        // is repeated. The columns work the same way.
        const int y1 = std::max(y0 + 1, (ty + 1) * height / thumbSide);
        for (int tx = 0; tx < thumbSide; ++tx) {
            const int x0 = tx * width / thumbSide;
            const int x1 = std::max(x0 + 1, (tx + 1) * width / thumbSide);
            int64_t r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const QRgb pixel = line[x];
                    const int alpha = qAlpha(pixel);
                    // The share of white that shows through. A fully transparent pixel gives (0 +
                    // 65025 + 127) / 255 = 255, white whatever its stored colour; the 127 rounds
                    // to the nearest value.
                    const int white = 255 * (255 - alpha);
                    r += (qRed(pixel) * alpha + white + 127) / 255;
                    g += (qGreen(pixel) * alpha + white + 127) / 255;
                    b += (qBlue(pixel) * alpha + white + 127) / 255;
                }
            }
            const int64_t count = int64_t(y1 - y0) * (x1 - x0);
            const int at = ty * thumbSide + tx;
            thumb.red[at] = int((r + count / 2) / count);
            thumb.green[at] = int((g + count / 2) / count);
            thumb.blue[at] = int((b + count / 2) / count);
            // The weights add up to 256, so the shift divides by their sum and white stays 255.
            thumb.luma[at] = (77 * thumb.red[at] + 150 * thumb.green[at] + 29 * thumb.blue[at] + 128) >> 8;
        }
    }
    return thumb;
}

// Soft colour histogram: each pixel shares itself between the two nearest
// levels of each channel, so recompression noise near a bin edge moves little.
void colourFeatures(const Thumb& thumb, double* out) {
    std::array<double, colourCount> bins{};
    const auto split = [](int value, int& low, double& upper) {
        // With four levels, value 100 gives scaled = 300, low = 1 and upper = 45 / 255, about
        // 0.18. Value 255 would give low = 3, so it is capped at 2 with upper = 1.0, which keeps
        // `low + 1` a valid level.
        const int scaled = value * (colourLevels - 1); // 0 .. 255 × 3
        low = std::min(scaled / 255, colourLevels - 2);
        upper = double(scaled - low * 255) / 255.0;
    };
    for (int i = 0; i < thumbSide * thumbSide; ++i) {
        int r, g, b;
        double fr, fg, fb;
        split(thumb.red[i], r, fr);
        split(thumb.green[i], g, fg);
        split(thumb.blue[i], b, fb);
        for (int dr = 0; dr < 2; ++dr)
            for (int dg = 0; dg < 2; ++dg)
                for (int db = 0; db < 2; ++db) {
                    // The eight shares of a pixel add up to 1, so all bins together hold the
                    // number of pixels.
                    const double share = (dr ? fr : 1.0 - fr) * (dg ? fg : 1.0 - fg) * (db ? fb : 1.0 - fb);
                    bins[((r + dr) * colourLevels + (g + dg)) * colourLevels + (b + db)] += share;
                }
    }
    // After the division the bins sum to 1; the square root then keeps a few large areas from
    // drowning out the small ones.
    for (int i = 0; i < colourCount; ++i) out[i] = std::sqrt(bins[i] / double(thumbSide * thumbSide));
}

// Writes three means for each grid cell: brightness, blue minus brightness and red minus
// brightness. `thumbSide` should be a multiple of `gridSide`, as the rounded-down cell size would
// leave the last rows and columns out.
void layoutFeatures(const Thumb& thumb, double* out) {
    const int cell = thumbSide / gridSide;
    for (int gy = 0; gy < gridSide; ++gy)
        for (int gx = 0; gx < gridSide; ++gx) {
            int64_t y = 0, cb = 0, cr = 0;
            for (int py = gy * cell; py < (gy + 1) * cell; ++py)
                for (int px = gx * cell; px < (gx + 1) * cell; ++px) {
                    const int at = py * thumbSide + px;
                    y += thumb.luma[at];
                    cb += thumb.blue[at] - thumb.luma[at];
                    cr += thumb.red[at] - thumb.luma[at];
                }
            // Dividing by 255 as well brings brightness to 0..1 and the two differences to -1..1.
            const double pixels = double(cell * cell) * 255.0;
            double* place = out + (gy * gridSide + gx) * 3;
            place[0] = double(y) / pixels;
            place[1] = double(cb) / pixels;
            place[2] = double(cr) / pixels;
        }
}

// cos(π·m/64) for m = 0..127 by the Chebyshev recurrence from one constant:
// only additions and multiplications, so no libm rounding differences.
const std::array<double, 128>& cosineTable() {
    static const std::array<double, 128> table = [] {
        std::array<double, 128> t{};
        const double c1 = 0.99879545620517239271; // cos(π/64)
        t[0] = 1.0;
        t[1] = c1;
        // Uses cos(mθ) = 2·cos θ·cos((m-1)θ) - cos((m-2)θ), so the entries must be filled in
        // rising order.
        for (int m = 2; m < 128; ++m) {
            const double twice = 2.0 * c1;
            const double product = twice * t[m - 1];
            t[m] = product - t[m - 2];
        }
        return t;
    }();
    return table;
}

// A two-dimensional cosine transform of the brightness, done as two one-dimensional passes, that
// keeps only the lowest `dctKeep` frequencies in each direction.
void dctFeatures(const Thumb& thumb, double* out) {
    std::array<double, dctSide * dctSide> grey{};
    for (int y = 0; y < dctSide; ++y)
        for (int x = 0; x < dctSide; ++x) {
            // Each grey value is the mean of a 2 × 2 block of the thumbnail, which must therefore
            // be at least twice `dctSide` wide and high. Dividing by 1020 = 4 × 255 brings it to
            // 0..1.
            const int at = 2 * y * thumbSide + 2 * x;
            grey[y * dctSide + x] =
                double(thumb.luma[at] + thumb.luma[at + 1] + thumb.luma[at + thumbSide] + thumb.luma[at + thumbSide + 1]) / 1020.0;
        }
    const auto& table = cosineTable();
    // The cosine repeats after 128 table steps, so the remainder is exact: position 31 at
    // frequency 3 gives 63 × 3 = 189, entry 61. The step of π/64 fits a `dctSide` of 32 only.
    const auto basis = [&](int position, int frequency) { return table[((2 * position + 1) * frequency) % 128]; };
    // Rows first, then columns; only the kept frequencies.
    std::array<double, dctSide * dctKeep> rows{};
    for (int y = 0; y < dctSide; ++y)
        for (int u = 0; u < dctKeep; ++u) {
            double sum = 0.0;
            for (int x = 0; x < dctSide; ++x) {
                const double term = grey[y * dctSide + x] * basis(x, u);
                sum += term;
            }
            rows[y * dctKeep + u] = sum;
        }
    int place = 0;
    for (int v = 0; v < dctKeep; ++v)
        for (int u = 0; u < dctKeep; ++u) {
            // The constant term is just the overall brightness. Without it dctKeep² - 1 values are
            // written, and `dctCount` has to agree or the next group is overwritten.
            if (u == 0 && v == 0) continue;
            double sum = 0.0;
            for (int y = 0; y < dctSide; ++y) {
                const double term = rows[y * dctKeep + u] * basis(y, v);
                sum += term;
            }
            out[place++] = sum / double(dctSide);
        }
}

// Sorts a gradient into one of eight 45° sectors by signs and sizes alone, without an angle
// function: (3, 1) gives 0, (1, 3) gives 1 and (-3, -1) gives 4. An exact diagonal goes to the
// higher sector, so (2, 2) gives 1.
int octant(int gx, int gy) {
    const int ax = std::abs(gx);
    const int ay = std::abs(gy);
    if (gx >= 0 && gy >= 0) return ay < ax ? 0 : 1;
    if (gx < 0 && gy >= 0) return ay > ax ? 2 : 3;
    if (gx < 0) return ay < ax ? 4 : 5;
    return ay > ax ? 6 : 7;
}

void gradientFeatures(const Thumb& thumb, double* out) {
    std::array<int64_t, gradientCount> bins{};
    int64_t total = 0;
    const int cell = thumbSide / gradientCells;
    // The outermost pixels are left out because they lack a neighbour on one side.
    for (int y = 1; y < thumbSide - 1; ++y)
        for (int x = 1; x < thumbSide - 1; ++x) {
            const int gx = thumb.luma[y * thumbSide + x + 1] - thumb.luma[y * thumbSide + x - 1];
            const int gy = thumb.luma[(y + 1) * thumbSide + x] - thumb.luma[(y - 1) * thumbSide + x];
            // A flat spot has no direction and would add nothing to its bin.
            if (gx == 0 && gy == 0) continue;
            const int magnitude = std::abs(gx) + std::abs(gy);
            bins[((y / cell) * gradientCells + x / cell) * orientations + octant(gx, gy)] += magnitude;
            total += magnitude;
        }
    // Shares of the total make the result independent of contrast; a picture without any edge
    // gives zeros instead of a division by zero.
    for (int i = 0; i < gradientCount; ++i) out[i] = total > 0 ? std::sqrt(double(bins[i]) / double(total)) : 0.0;
}

// Centred and scaled to length `weight`, so each kind of feature counts by
// its weight alone, whatever its size.
void balance(double* values, int count, double weight) {
    double mean = 0.0;
    for (int i = 0; i < count; ++i) mean += values[i];
    mean /= double(count);
    double squares = 0.0;
    for (int i = 0; i < count; ++i) {
        values[i] -= mean;
        const double square = values[i] * values[i];
        squares += square;
    }
    // A group whose values are all equal has no length to scale. It is set to zero, so rounding
    // residue isn't blown up to full weight.
    if (squares <= 1e-18) {
        for (int i = 0; i < count; ++i) values[i] = 0.0;
        return;
    }
    const double scale = weight / std::sqrt(squares);
    for (int i = 0; i < count; ++i) values[i] *= scale;
}

} // namespace

BuiltinImageEmbedder::BuiltinImageEmbedder() {
    // One sign bit for each feature, rounded up to whole words: 65 features would need (65 + 63) /
    // 64 = 2.
    m_wordsPerRow = (totalFeatures + 63) / 64;
    m_signs.resize(size_t(EmbeddingMath::dimension) * m_wordsPerRow);
    EmbeddingMath::BitStream stream(projectionSeed);
    for (uint64_t& word : m_signs) word = stream.next();
}

int BuiltinImageEmbedder::featureCount() { return totalFeatures; }

// Returns the picture or a message saying why there is none. The file is checked and its first
// bytes are read before any image library gets to work on it.
std::variant<QImage, QString> BuiltinImageEmbedder::decode(const QString& path, int maxSide) {
    // A named pipe or a device would block the open or never end.
    const ReadableFile file(path);
    if (!file.isOpen()) {
        if (file.notRegular()) return QStringLiteral("can't read picture: not a regular file");
        return QStringLiteral("can't open file: ") + file.error();
    }
    QByteArray head(64, Qt::Uninitialized);
    // Reads at offset 0 without moving the file position. A failed read leaves `head` empty, which
    // fails the "ftyp" test and goes on to the general reader.
    const ssize_t got = ::pread(file.descriptor(), head.data(), size_t(head.size()), 0);
    head.truncate(got > 0 ? qsizetype(got) : 0);
    // A HEIF file is an ISO media file ("ftyp" box first): only such a file
    // is handed to libheif, so other pictures never load it.
    if (head.mid(4, 4) == "ftyp" && EmbedderHeifPicture::looksLikeHeif(head))
        return EmbedderHeifPicture::decode(file.libraryPath(), maxSide);

    const PictureFile picture(path);
    // Drawings are not photos, and rendering one reaches the font machinery
    // (which the worker, started without the GUI application, lacks): they
    // are not embedded.
    const QByteArray format = picture.format();
    if (format == "svg" || format == "svgz") return QStringLiteral("can't read picture: vector drawings are not embedded");
    const auto opened = picture.reader();
    QImageReader& reader = *opened;
    // Must be set before reading: it applies the stored orientation, so a photo turned only by its
    // metadata is embedded upright.
    reader.setAutoTransform(true);
    // A small copy up front (JPEG decodes at 1/2, 1/4 or 1/8 scale directly),
    // so a huge photo never exists at full size.
    const QImage image = FittedPicture::read(reader, maxSide);
    if (image.isNull()) return QStringLiteral("can't read picture: ") + reader.errorString();
    return image;
}

std::variant<std::vector<float>, QString> BuiltinImageEmbedder::embed(const QString& path) const {
    auto decoded = decode(path, decodeSide);
    if (auto* error = std::get_if<QString>(&decoded)) return *error;
    return embed(std::get<QImage>(decoded));
}

// A null picture is not an error here: its features stay zero, and so do all the sums passed on.
std::vector<float> BuiltinImageEmbedder::embed(const QImage& picture) const {
    std::array<double, totalFeatures> features{};
    if (!picture.isNull()) {
        const Thumb thumb = boxAverage(picture);
        double* colour = features.data();
        // The groups lie back to back, so their four counts must add up to no more than
        // `totalFeatures`.
        double* layout = colour + colourCount;
        double* dct = layout + layoutCount;
        double* gradient = dct + dctCount;
        colourFeatures(thumb, colour);
        layoutFeatures(thumb, layout);
        dctFeatures(thumb, dct);
        gradientFeatures(thumb, gradient);
        // Balanced one group at a time; done over the whole array, the group with the largest
        // numbers would dominate.
        balance(colour, colourCount, colourWeight);
        balance(layout, layoutCount, layoutWeight);
        balance(dct, dctCount, dctWeight);
        balance(gradient, gradientCount, gradientWeight);
    }
    // Integers from here on: the projection's sums are exact in any order.
    std::array<int64_t, totalFeatures> quantised{};
    for (int i = 0; i < totalFeatures; ++i) quantised[i] = std::llround(features[i] * quantum);
    EmbeddingMath::Accumulator sums{};
    for (int row = 0; row < EmbeddingMath::dimension; ++row) {
        const uint64_t* signs = m_signs.data() + size_t(row) * m_wordsPerRow;
        int64_t sum = 0;
        // Bit i % 64 of word i / 64 decides whether feature i is added (1) or subtracted (0);
        // feature 70 uses bit 6 of word 1.
        for (int i = 0; i < totalFeatures; ++i) sum += ((signs[i / 64] >> (i % 64)) & 1) ? quantised[i] : -quantised[i];
        sums[row] = sum;
    }
    return EmbeddingMath::unitVector(sums);
}
