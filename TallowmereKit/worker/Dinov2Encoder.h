// The picture half of the look-alike scan: a self-supervised vision
// transformer from the model hub (facebook/dinov2-small as shipped: patches
// of 14 pixels, 12 layers 384 wide, 6 heads of 64, feed-forward 1536 with
// GELU, each sublayer normalised before it and scaled after it, a final
// norm), run on a picture of inputSide × inputSide pixels (a 16 × 16 grid of
// patches). Its feature print is the class token beside the mean of the patch
// tokens, one unit vector of 768 values: pictures that show the same thing
// lie close, whatever their size or compression.
//
// Read from its folder: config.json (the shape) and model.safetensors (the
// weights, named as the reference library names them). The position
// embeddings, made for a grid of 37 × 37, are resampled to the grid here once
// at load, bicubically as the reference resamples them. The first process to
// read the files keeps what it made of them (the matrices packed for
// PackedMatrix, the layer scales folded into them, the resampled positions)
// in one packed file ($XDG_CACHE_HOME/Tallowmere/dinov2-encoder.bin,
// PackedModelFile) made for the files' SHA-256; later starts map it.
// Immutable after construction: `encode` may run on many threads at once,
// and gives the same bits on every run, thread count and kernel.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class PackedModelFile;

class Dinov2Encoder {
public:
    // The picture's side in pixels; the model's preprocessor crops to 224.
    static constexpr int inputSide = 224;
    // Bytes of one input: inputSide rows of inputSide RGB pixels, 3 bytes each.
    static constexpr std::size_t inputBytes = std::size_t(inputSide) * inputSide * 3;

    // Reads the model in `folder`, from `packFile` when it was made from
    // these very files by this build. Throws TallowmereError naming the file
    // when one is missing, unreadable, cut short, or not the model this code
    // runs (another architecture, a weight's name, shape or type differs).
    explicit Dinov2Encoder(const QString& folder, const QString& packFile = defaultPackFile());
    ~Dinov2Encoder();
    Dinov2Encoder(const Dinov2Encoder&) = delete;
    Dinov2Encoder& operator=(const Dinov2Encoder&) = delete;

    // $XDG_CACHE_HOME/Tallowmere/dinov2-encoder.bin.
    static QString defaultPackFile();
    bool fromPack() const { return m_fromPack; }
    // Values per print: the class token and the mean patch token.
    int outputSize() const { return 2 * m_hidden; }
    int patchSide() const { return m_patch; }
    int grid() const { return inputSide / m_patch; }
    int tokens() const { return grid() * grid() + 1; }

    // The unit feature print of one picture (inputBytes of RGB).
    std::vector<float> encode(std::span<const std::uint8_t> rgb) const;
    // The prints of many pictures: their tokens stacked into passes of up to
    // passPictures pictures, every product split over the threads of
    // `parallel`. Bit-identical to encoding each alone.
    std::vector<std::vector<float>> encodeMany(std::span<const std::span<const std::uint8_t>> pictures,
                                               const ParallelRun& parallel = {}) const;
    static constexpr int passPictures = 4;

    // The position embeddings of the grid this encoder runs, class position
    // first (tokens() × hidden, row-major): for the tests.
    std::span<const float> positions() const { return m_positions; }
    // SHA-256 (hex) of config.json and model.safetensors.
    const QByteArray& checksum() const { return m_checksum; }
    // Floating-point operations of one picture (a multiply and an add count
    // two): the dense products, then the attention's.
    double productFlops() const;
    double attentionFlops() const;
    // Every constant of the forward pass, as text; part of the packed file's tag.
    static QByteArray signature();

private:
    struct Layer;
    struct Scratch;
    void readFiles(const QString& folder);
    void readPack(std::shared_ptr<const PackedModelFile> pack);
    void writePack(const QString& packFile) const;
    void layerPass(const Layer& layer, int pictures, Scratch& scratch, const ParallelRun& parallel) const;

    std::shared_ptr<const PackedModelFile> m_pack;
    PackedMatrix m_patchEmbedding; // 3·patch² × hidden, rows in (channel, row, column) order
    std::vector<float> m_patchBias, m_classToken, m_positions, m_finalNorm, m_finalNormBias;
    std::vector<Layer> m_layers;
    int m_hidden = 0;
    int m_heads = 0;
    int m_intermediate = 0;
    int m_patch = 0;
    float m_layerNormEpsilon = 1e-6f;
    QByteArray m_checksum;
    bool m_fromPack = false;
};
