// The built-in picture embedder of `furrow worker`: colour, layout, DCT and
// gradient features of a small copy of the picture, projected by a fixed-seed
// ±1 matrix to 768 values. It stands in for a neural image model, so a resized
// or recompressed copy lands close to its original. Called on the worker's one
// thread, once per picture; the cost is the decode, which is asked for at
// reduced size so a huge picture never decodes whole.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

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
