// The forward pass of the worker's object detector: a detection transformer
// from the model hub (detr-resnet-50 as shipped) read from its folder:
// config.json (the shape and the class names), preprocessor_config.json (the
// pixels' mean and spread) and model.safetensors (the weights, named as the
// reference library names them). A ResNet-50 backbone (its frozen batch
// norms folded into the convolutions when read; Layers::Convolution), a 1×1
// projection to the transformer's width, sine positions of the feature
// map's rows and columns, six encoder layers over the map's pixels and six
// decoder layers over 100 learnt object queries (each sublayer's sum
// normalised after it), then per query the class logits (the classes and
// "no object") and a box (centre and size in fractions of the input, after
// a logistic). Like SentenceEncoder, the first process to read the files
// keeps what it made of them (the packed matrices and small vectors) in one
// packed file ($XDG_CACHE_HOME/Tallowmere/object-detector.bin,
// PackedModelFile) for the files' SHA-256 (remembered per file identity:
// ModelChecksums); later starts map it. Every value is the same sum in the
// same order however many threads `run` is given, so outputs are
// bit-identical across runs and thread counts. Immutable after
// construction: `run` may be called on many threads at once.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PackedModelFile;
class SafetensorsFile;
namespace Layers {
class Convolution;
}

class DetectionTransformer {
public:
    // What the pass gives for each object query.
    struct Output {
        int queries = 0;
        int logitsPerQuery = 0;     // the classes' ids, then "no object"
        std::vector<float> logits;  // queries × logitsPerQuery
        std::vector<float> boxes;   // queries × 4: centre x, centre y, width, height in fractions
    };

    // Reads the model in `folder`: from `packFile` when it was made from
    // these very files by this build, else from the files (and then writes
    // `packFile`; failing to write it only costs reading the files again).
    // Throws TallowmereError when a file is missing, unreadable, cut short
    // or not the model this code runs (another architecture, a weight's
    // name, shape or type differs).
    explicit DetectionTransformer(const QString& folder, const QString& packFile = defaultPackFile());
    ~DetectionTransformer();
    DetectionTransformer(const DetectionTransformer&) = delete;
    DetectionTransformer& operator=(const DetectionTransformer&) = delete;

    // $XDG_CACHE_HOME/Tallowmere/object-detector.bin.
    static QString defaultPackFile();
    bool fromPack() const { return m_fromPack; }

    // The pass over `pixels`: height × width × 3, red, green, blue, each
    // already less the mean and over the spread (normalise()).
    Output run(const float* pixels, int height, int width, const ParallelRun& parallel = {}) const;

    // Colour values 0…255 to the model's input: over 255, less the mean,
    // over the spread, per channel (preprocessor_config.json).
    float normalise(int channel, float value) const { return (value / 255.0f - m_mean[size_t(channel)]) / m_spread[size_t(channel)]; }

    // The class names of config.json by id (id2label), "no object" excluded.
    const std::map<int, QString>& labels() const { return m_labels; }

    // SHA-256 (hex) of the model's files, in the order of modelFiles().
    const QByteArray& checksum() const { return m_checksum; }
    static const QStringList& modelFiles();
    // The checksum of the files in `folder` (remembered between processes:
    // ModelChecksums), without reading the model.
    static QByteArray checksumOf(const QString& folder);

    // Floating-point operations of one pass at this input size (a multiply
    // and an add count two): the backbone's convolutions with the input
    // projection, and the transformer's products with its attention.
    double backboneFlops(int height, int width) const;
    double transformerFlops(int height, int width) const;
    // The matrix products of one pass (M rows, K, N), the backbone's with
    // their convolution's kernel, stride and input size, for the
    // benchmark's floor.
    struct Product {
        int m, k, n;
        bool backbone;
        int kernel = 1, stride = 1, height = 0, width = 0;
    };
    std::vector<Product> products(int height, int width) const;

    // Every constant of the forward pass, as text; part of the revision.
    static QByteArray signature();

private:
    struct Linear;
    struct Block;
    struct EncoderLayer;
    struct DecoderLayer;
    struct Norm;
    class FileReader;
    class PackReader;
    class PackWriter;
    template <class Visitor>
    void visit(Visitor& visitor);
    void readConfig(const QString& folder);

    std::shared_ptr<const PackedModelFile> m_pack;
    std::unique_ptr<Layers::Convolution> m_stem;
    std::vector<Block> m_blocks;
    std::unique_ptr<Linear> m_projection;
    std::vector<EncoderLayer> m_encoder;
    std::vector<DecoderLayer> m_decoder;
    std::unique_ptr<Norm> m_decoderNorm;
    std::vector<float> m_queryPositions; // queries × width
    std::unique_ptr<Linear> m_classes;
    std::array<std::unique_ptr<Linear>, 3> m_box;
    std::map<int, QString> m_labels;
    std::array<float, 3> m_mean{}, m_spread{};
    int m_width = 256;
    int m_heads = 8;
    int m_feedForward = 2048;
    int m_encoderLayers = 6;
    int m_decoderLayers = 6;
    int m_queries = 100;
    int m_logits = 92;
    QByteArray m_checksum;
    bool m_fromPack = false;
};
