// The built-in picture embedder of `furrow worker`: colour, layout, DCT and
// gradient features of a small copy of the picture, projected by a fixed-seed
// ±1 matrix to 768 values. It stands in for a neural image model, so a resized
// or recompressed copy lands close to its original. Called on the worker's one
// thread, once per picture; the cost is the decode, which is asked for at
// reduced size so a huge picture never decodes whole.
#pragma once

#include "EmbeddingMath.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// Changing any constant here changes the vectors, so signature() lists them
// all and the revision follows.
namespace BuiltinImageFeatures {
constexpr int thumbSide = 64;      // the box-averaged copy every feature reads
constexpr int gridSide = 8;        // layout cells per side
constexpr int dctSide = 32;        // grey copy the DCT runs on
constexpr int dctKeep = 8;         // low frequencies kept per axis (DC dropped)
constexpr int gradientCells = 4;   // gradient cells per side
constexpr int orientations = 8;
constexpr int colourLevels = 4;    // soft colour bins per channel
constexpr double colourWeight = 1.0;
constexpr double layoutWeight = 1.0;
constexpr double dctWeight = 0.8;
constexpr double gradientWeight = 0.8;
constexpr double quantum = 1048576.0; // features enter the projection as integers of 2^-20
constexpr uint64_t projectionSeed = 0x7069'6374'7572'6501ULL;

constexpr int colourCount = colourLevels * colourLevels * colourLevels;
constexpr int layoutCount = gridSide * gridSide * 3;
constexpr int dctCount = dctKeep * dctKeep - 1;
constexpr int gradientCount = gradientCells * gradientCells * orientations;
constexpr int totalFeatures = colourCount + layoutCount + dctCount + gradientCount;
} // namespace BuiltinImageFeatures

class BuiltinImageEmbedder {
public:
    BuiltinImageEmbedder();

    // A unit vector of 768 floats, or the reason the picture can't be read.
    std::variant<std::vector<float>, QString> embed(const QString& path) const;
    // The same for a picture already in memory.
    std::vector<float> embed(const QImage& picture) const;

    // Reads a picture with its longer side at most `maxSide` pixels (HEIC and
    // HEIF through libheif, everything else through QImageReader), upright.
    static std::variant<QImage, QString> decode(const QString& path, int maxSide);

    // Every constant that shapes the vectors, as text; part of the revision.
    static QByteArray signature();

    // Longer side of the decoded copy the features are taken from.
    static constexpr int decodeSide = 512;
    // Number of features before the projection.
    static int featureCount();

private:
    std::vector<uint64_t> m_signs; // dimension rows of featureCount() bits
    int m_wordsPerRow = 0;
};

// The leading number counts changes to the algorithm itself; raise it with
// any change that moves a vector (the pinned-vector tests notice).
inline QByteArray BuiltinImageEmbedder::signature() {
    using namespace BuiltinImageFeatures;
    return QByteArrayLiteral("picture features 1; decode ") + QByteArray::number(decodeSide) + " box " + QByteArray::number(thumbSide)
        + " colour soft " + QByteArray::number(colourLevels) + "^3 sqrt w" + QByteArray::number(colourWeight)
        + " layout ycbcr " + QByteArray::number(gridSide) + " w" + QByteArray::number(layoutWeight) + " dct "
        + QByteArray::number(dctSide) + "/" + QByteArray::number(dctKeep) + " w" + QByteArray::number(dctWeight)
        + " gradient " + QByteArray::number(gradientCells) + "x" + QByteArray::number(orientations) + " w"
        + QByteArray::number(gradientWeight) + " quantum " + QByteArray::number(quantum) + " projection ±1 splitmix64 "
        + EmbeddingMath::hex(projectionSeed);
}
