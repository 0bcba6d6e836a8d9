// The forward pass of a ViT image classifier from the model hub
// (google/vit-base-patch16-224 as shipped: a 224×224 picture cut into 196
// patches of 16×16, each patch's 768 values one row of a packed product with
// the patch embedding, a class token in front, position embeddings added,
// 12 layers 768 wide with each sublayer's input normalised before it, 12
// heads of 64, feed-forward 3072 with GELU, a final norm, then the class
// token through the classifier to 1,000 logits), read from its folder:
// config.json (the shape and the class names) and model.safetensors (the
// weights, named as the reference library names them). Like SentenceEncoder,
// the first process to read them keeps what it made of them (the packed
// matrices, the small vectors, the class names) in one packed file
// ($XDG_CACHE_HOME/Tallowmere/vision-transformer.bin, PackedModelFile) made
// for the files' SHA-256 (remembered per file identity: ModelChecksums), so
// later starts only map it. Every value is the same sum in the same order on
// any number of threads, so the logits are the same bits on every run.
// Called by SceneClassifier, one picture at a time, on the worker's pool.
// Immutable after construction: `logits` may run on many threads at once.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PackedModelFile;
class SafetensorsFile;

class VisionTransformer {
public:
    // The input: inputSide × inputSide pixels, patchSide × patchSide each patch.
    static constexpr int inputSide = 224;
    static constexpr int patchSide = 16;
    static constexpr int patchCount = (inputSide / patchSide) * (inputSide / patchSide);
    static constexpr int tokens = patchCount + 1;
    // Each channel's x / 255 less this mean, over this spread (the model's
    // preprocessor_config.json; a config that says otherwise is refused).
    static constexpr float pixelMean = 0.5f;
    static constexpr float pixelSpread = 0.5f;

    // Reads the model in `folder`: from `packFile` when it was made from
    // these very files by this build, else from the files (and then writes
    // `packFile` for the next process; failing to write it only costs that).
    // Throws TallowmereError when a file is missing, unreadable, cut short,
    // or not the model this code runs (another architecture, input size or
    // preprocessing; a weight's name, shape or type differs).
    explicit VisionTransformer(const QString& folder, const QString& packFile = defaultPackFile());
    ~VisionTransformer();
    VisionTransformer(const VisionTransformer&) = delete;
    VisionTransformer& operator=(const VisionTransformer&) = delete;

    // $XDG_CACHE_HOME/Tallowmere/vision-transformer.bin.
    static QString defaultPackFile();
    // True when the weights came from the packed file.
    bool fromPack() const { return m_fromPack; }

    // The class names in the classifier's order, as config.json gives them.
    const QStringList& classNames() const { return m_classNames; }
    int classCount() const { return int(m_classNames.size()); }

    // The logits of one picture: `rgb` holds inputSide rows of inputSide
    // pixels of three bytes (red, green, blue). Throws TallowmereError when
    // it is not that many bytes.
    std::vector<float> logits(std::span<const uint8_t> rgb, const ParallelRun& parallel = {}) const;

    // SHA-256 (hex) of the model's files, in the order of modelFiles().
    const QByteArray& checksum() const { return m_checksum; }
    // The files the classifier is made from, relative to its folder.
    static const QStringList& modelFiles();
    // SHA-256 (hex) of those files in `folder`, each preceded by its name,
    // computed from the files (throws TallowmereError when one can't be read);
    // the kind under which ModelChecksums remembers it.
    static QByteArray checksumOf(const QString& folder);
    static QString checksumKind() { return QStringLiteral("vision transformer sha256"); }
    // Floating-point operations of one picture (a multiply and an add count
    // two): the patch embedding, every layer's products and attention, the
    // classifier.
    double flops() const;

    // Every constant of the forward pass, as text; part of the packed
    // file's tag and of the picture vectors' revision.
    static QByteArray signature();

private:
    struct Layer;
    struct Scratch;
    void layerPass(const Layer& layer, Scratch& scratch, const ParallelRun& parallel) const;
    void readFiles(const QString& folder, const std::optional<std::string>& identity);
    void readPack(std::shared_ptr<const PackedModelFile> pack);
    void writePack(const QString& packFile) const;
    void checkShape() const;

    std::shared_ptr<const PackedModelFile> m_pack;
    QStringList m_classNames;
    int m_hidden = 0;
    int m_heads = 0;
    int m_intermediate = 0;
    float m_layerNormEpsilon = 1e-12f;
    PackedMatrix m_patchEmbedding; // 3·16·16 (channel, row, column) × hidden
    std::vector<float> m_patchBias, m_classToken, m_positions;
    std::vector<Layer> m_layers;
    std::vector<float> m_finalNorm, m_finalNormBias;
    PackedMatrix m_classifier; // hidden × classes
    std::vector<float> m_classifierBias;
    QByteArray m_checksum;
    bool m_fromPack = false;
};
