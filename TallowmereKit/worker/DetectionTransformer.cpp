/*
 * Runs an object detection network on an image: a convolutional backbone shrinks the pixels to a
 * small feature map, an encoder relates its places to each other, and a decoder lets a fixed
 * number of queries read from them, each giving class logits and a box. The weights are filled in
 * through visit(), which names the parts in one order for three visitors: one reads the model's
 * own files, one reads a packed copy, one writes that copy. The constructor reads the
 * configuration first, since its sizes shape what visit() and run() do. run() keeps its buffers
 * local to the call.
 */
#include "DetectionTransformer.h"

#include "ModelChecksums.h"
#include "PackedModelFile.h"
#include "layers/Attention.h"
#include "layers/Convolution.h"
#include "layers/LayerNorm.h"
#include "layers/RowRanges.h"
#include "layers/SafetensorsFile.h"

#include "Platform/AppPaths.h"
#include "Platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

using Activation = PackedMatrix::Activation;
using Layers::Convolution;

// A dense layer: in × out weights (the reference library's out × in turned
// over as it is packed) and out biases.
struct DetectionTransformer::Linear {
    PackedMatrix weights;
    std::vector<float> bias;
    // Takes m rows that lie inStride floats apart and writes rows outStride apart. A stride wider
    // than the layer's own output lets several layers fill neighbouring columns of one buffer, as
    // run() does with queries, keys and values. The residual is the skip connection's input, with
    // a row for each output row.
    void apply(const float* in, size_t inStride, int m, float* out, size_t outStride, Activation activation = Activation::none,
               const ParallelRun& parallel = {}, const float* residual = nullptr) const {
        weights.multiply(in, inStride, m, out, outStride, bias.data(), activation, parallel, residual);
    }
};

struct DetectionTransformer::Norm {
    std::vector<float> scale, bias;
};

// A bottleneck of the backbone: 1×1 narrowing, 3×3 (with the stage's
// stride), 1×1 widening, plus the input (or its 1×1 projection, the first
// block of a stage), then a rectifier.
struct DetectionTransformer::Block {
    Convolution reduce, spatial, expand, downsample;
    // Set by visit() when it meets the block's projection; run() and products() go by it, as
    // downsample is left unfilled in the other blocks.
    bool projects = false;
};

struct DetectionTransformer::EncoderLayer {
    // Queries and keys share one matrix of twice the width, as both are made from the same input:
    // one product gives a row of d query values followed by d key values.
    Linear queryKey, value, output; // queries and keys of the pixels plus positions, values of the pixels
    Norm attentionNorm;
    Linear up, down;
    Norm outputNorm;
};

struct DetectionTransformer::DecoderLayer {
    Linear selfQueryKey, selfValue, selfOutput;
    Norm selfNorm;
    Linear crossQuery, crossKey, crossValue, crossOutput;
    Norm crossNorm;
    Linear up, down;
    Norm outputNorm;
};

namespace {

constexpr float normEpsilon = 1e-5f;      // the transformer's layer norms
constexpr double batchNormEpsilon = 1e-5; // the backbone's frozen batch norms
// Bottlenecks per stage, 16 in all. With three convolutions each, four projections and the stem
// that makes 53 convolutions.
constexpr int stageBlocks[4] = {3, 4, 6, 3};
constexpr int stageWidths[4] = {64, 128, 256, 512};
// A stage's output has four times its inner width, so the last gives 512 · 4 = 2048 channels, the
// input width that visit(), run() and products() write out for the projection.
constexpr int bottleneckWidening = 4;
const std::string backbone = "model.backbone.conv_encoder.model.";

QByteArray readWhole(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    return file.readAll();
}

nlohmann::json readJson(const QString& path, const char* what) {
    const QByteArray bytes = readWhole(path, what);
    nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw TallowmereError(QStringLiteral("the %1 %2 is not a JSON object").arg(QLatin1String(what), path));
    return json;
}

int positiveInteger(const nlohmann::json& config, const char* key, int most) {
    const auto found = config.find(key);
    // The type is checked before the value is read, and the value is compared as 64 bits before it
    // is narrowed, so a number too large for an int is refused rather than wrapped into a
    // plausible one.
    if (found == config.end() || !found->is_number_integer() || found->get<int64_t>() <= 0 || found->get<int64_t>() > most)
        throw TallowmereError(QStringLiteral("the detector's config.json has no usable %1").arg(QLatin1String(key)));
    return int(found->get<int64_t>());
}

// Given both when the packed file is written and when it is opened. It joins what the numbers
// depend on: the network's signature, the matrix layout and the scheme of section names. A change
// to sectionName() or to what PackWriter stores needs a new number at the end, or a file of the
// old scheme would carry the same tag.
QByteArray packTag() { return DetectionTransformer::signature() + "; packed " + PackedMatrix::layout() + "; sections detr 1"; }

std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

// Buffers a pass writes every value of before reading it: not zeroed.
std::unique_ptr<float[]> buffer(size_t count) { return std::unique_ptr<float[]>(new float[std::max<size_t>(count, 1)]); }

// Each convolution of the backbone with its batch norm, in the order the
// pass runs them: each(name, norm, shape, block, part), block -1 for the
// stem, part 0…2 for a bottleneck's convolutions in turn, 3 for its
// projection.
template <class Each>
void backboneShapes(Each&& each) {
    each(backbone + "conv1", backbone + "bn1", Convolution::Shape{7, 2, 3, 3, 64}, -1, 0);
    int in = 64, block = 0;
    for (int stage = 0; stage < 4; ++stage)
        for (int index = 0; index < stageBlocks[stage]; ++index, ++block) {
            const std::string at = backbone + "layer" + std::to_string(stage + 1) + '.' + std::to_string(index) + '.';
            // Only the first block of the second, third and fourth stages halves the sides; the
            // first stage follows the max pooling, which has already done so. The second stage's
            // first block, for example, takes 256 channels, works in 128, gives 512 and has stride
            // 2.
            const int width = stageWidths[stage], out = width * bottleneckWidening, stride = stage > 0 && index == 0 ? 2 : 1;
            each(at + "conv1", at + "bn1", Convolution::Shape{1, 1, 0, in, width}, block, 0);
            each(at + "conv2", at + "bn2", Convolution::Shape{3, stride, 1, width, width}, block, 1);
            each(at + "conv3", at + "bn3", Convolution::Shape{1, 1, 0, width, out}, block, 2);
            // The input of a stage's first block differs from its output in channels, and in the
            // later stages in size too, so it can't be added as it is. The projection has the same
            // stride as the 3×3 convolution, which makes both sums' sides agree.
            if (index == 0) each(at + "downsample.0", at + "downsample.1", Convolution::Shape{1, stride, 0, in, out}, block, 3);
            in = out;
        }
}

// SHA-256 (hex) of the files, each preceded by its name: the bytes the
// detector is made from.
QByteArray checksumOfFiles(const QString& folder) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        throw TallowmereError(QStringLiteral("can't start a SHA-256 digest"));
    // The sum depends on the order of this list and on the labels as well as on the contents:
    // reordering or renaming a file changes the checksum, and a packed file made under the old one
    // no longer counts as made from these files.
    for (const QString& name : DetectionTransformer::modelFiles()) {
        const QByteArray label = name.toUtf8() + '\n';
        EVP_DigestUpdate(digest.get(), label.constData(), size_t(label.size()));
        const QString path = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".safetensors"))) {
            const SafetensorsFile weights(path);
            EVP_DigestUpdate(digest.get(), weights.bytes().data(), weights.bytes().size());
        } else {
            const QByteArray bytes = readWhole(path, "model file");
            EVP_DigestUpdate(digest.get(), bytes.constData(), size_t(bytes.size()));
        }
    }
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int sumLength = 0;
    EVP_DigestFinal_ex(digest.get(), sum, &sumLength);
    return QByteArray(reinterpret_cast<const char*>(sum), int(sumLength)).toHex();
}

} // namespace

// Reads each part from the model's own files.
class DetectionTransformer::FileReader {
public:
    explicit FileReader(const SafetensorsFile& weights) : m_weights(weights) {}
    void convolution(const std::string& name, const std::string& norm, Convolution& conv, const Convolution::Shape& shape) {
        const int64_t out = shape.out;
        const auto filter = m_weights.floats(name + ".weight", {out, shape.in, shape.kernel, shape.kernel});
        const auto weight = m_weights.floats(norm + ".weight", {out}), bias = m_weights.floats(norm + ".bias", {out});
        const auto mean = m_weights.floats(norm + ".running_mean", {out}), variance = m_weights.floats(norm + ".running_var", {out});
        // The frozen norm, x · scale + shift per channel after the
        // convolution, folded into its filter and bias.
        std::vector<float> scale(static_cast<size_t>(out)), shift(static_cast<size_t>(out));
        for (size_t o = 0; o < size_t(out); ++o) {
            // The norm is (x - mean) / sqrt(variance + epsilon) · weight + bias, rewritten as one
            // factor and one offset. With weight 2, variance 4, mean 3 and bias 1 the scale is
            // about 1 and the shift 1 - 3 · 1 = -2, so a convolution result of 5 becomes 3 either
            // way.
            scale[o] = float(double(weight[o]) / std::sqrt(double(variance[o]) + batchNormEpsilon));
            // Uses the scale as already rounded to float, the one the filter is multiplied by, so
            // that the offset fits the factor really applied.
            shift[o] = float(double(bias[o]) - double(mean[o]) * double(scale[o]));
        }
        conv = Convolution(shape, filter, scale, std::move(shift));
    }
    // The linear layers `names` side by side (their outputs' columns in
    // turn), each `out` × `in` (or out × in × 1 × 1, a 1×1 convolution).
    void linear(const std::vector<std::string>& names, Linear& linear, int in, int out, bool convolution = false) {
        // The parts' outputs become neighbouring columns of one matrix. With two names and in =
        // out = 4 there are 8 columns, and output 3 of the second part for input 2 moves from
        // weights[3 · 4 + 2 = 14] to turned[2 · 8 + 4 + 3 = 23]. The biases are appended in the
        // same order, so column and bias keep the same index; run() relies on the first name's
        // columns coming first.
        const size_t columns = size_t(out) * names.size();
        std::vector<float> turned(size_t(in) * columns);
        linear.bias.clear();
        for (size_t part = 0; part < names.size(); ++part) {
            const auto weights = convolution ? m_weights.floats(names[part] + ".weight", {out, in, 1, 1})
                                             : m_weights.floats(names[part] + ".weight", {out, in});
            for (size_t o = 0; o < size_t(out); ++o)
                for (size_t i = 0; i < size_t(in); ++i) turned[i * columns + part * size_t(out) + o] = weights[o * size_t(in) + i];
            const auto bias = m_weights.floats(names[part] + ".bias", {out});
            linear.bias.insert(linear.bias.end(), bias.begin(), bias.end());
        }
        linear.weights = PackedMatrix(turned.data(), in, int(columns));
    }
    void values(const std::string& name, std::vector<float>& values, const std::vector<int64_t>& shape) {
        values = copied(m_weights.floats(name, shape));
    }

private:
    const SafetensorsFile& m_weights;
};

// A part's section in the packed file: its name in the model's files, the
// long common parts shortened (a section's name has fewer than 48 bytes).
static std::string sectionName(std::string name) {
    // The replacements run in turn, each on the first match only:
    // model.decoder.layers.0.encoder_attn.q_proj becomes d.0.ca.q_proj, and self_attn_layer_norm
    // becomes san. PackReader and PackWriter must both take their names from here, and two parts
    // must not shorten to the same name.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{backbone, "b."}, {"model.encoder.layers.", "e."},
                                   {"model.decoder.layers.", "d."}, {"self_attn", "sa"}, {"encoder_attn", "ca"}, {"_layer_norm", "n"},
                                   {"downsample", "ds"}})
        if (const size_t at = name.find(from); at != std::string::npos) name.replace(at, from.size(), to);
    return name;
}

// Reads each part from the packed file, by its name in the model's files.
class DetectionTransformer::PackReader {
public:
    explicit PackReader(const PackedModelFile& pack) : m_pack(pack) {}
    void convolution(const std::string& name, const std::string&, Convolution& conv, const Convolution::Shape& shape) {
        // A filter is stored as a packed matrix with a row for each input value under the kernel
        // and a column for each output channel: a 3×3 filter from 64 to 64 channels has 576 rows
        // and 64 columns.
        const int rows = shape.kernel * shape.kernel * shape.in;
        const float* filter = m_pack.array<float>(sectionName(name) + ".filter", PackedMatrix::packedFloats(rows, shape.out)).data();
        conv = Convolution(shape, filter, copy(sectionName(name) + ".bias", size_t(shape.out)));
    }
    void linear(const std::vector<std::string>& names, Linear& linear, int in, int out, bool = false) {
        const int columns = out * int(names.size());
        // Layers packed side by side lie in one section under the first name, so queries and keys
        // are both found under q_proj. The matrix is made from a pointer into the pack, which the
        // constructor keeps in m_pack after a successful load; the biases are copied.
        linear.weights = PackedMatrix::fromPacked(m_pack.array<float>(sectionName(names[0]) + ".packed", PackedMatrix::packedFloats(in, columns)).data(),
                                                  in, columns);
        linear.bias = copy(sectionName(names[0]) + ".bias", size_t(columns));
    }
    void values(const std::string& name, std::vector<float>& values, const std::vector<int64_t>& shape) {
        // The packed file is asked for a plain number of floats, so a shape of 100 × 256 becomes
        // 25600 values; the sides themselves are not compared here.
        size_t count = 1;
        for (const int64_t side : shape) count *= size_t(side);
        values = copy(sectionName(name), count);
    }

private:
    std::vector<float> copy(const std::string& name, size_t count) const {
        const auto values = m_pack.array<float>(name, count);
        return {values.begin(), values.end()};
    }
    const PackedModelFile& m_pack;
};

// Writes each part to the packed file.
class DetectionTransformer::PackWriter {
public:
    explicit PackWriter(PackedModelFile::Writer& writer) : m_writer(writer) {}
    void convolution(const std::string& name, const std::string&, Convolution& conv, const Convolution::Shape&) {
        // Stores the filter and bias as they stand after FileReader folded the batch norm into
        // them. That is why the norm's name goes unused here and in PackReader: folding it in
        // again on loading would apply it twice.
        m_writer.add(sectionName(name) + ".filter", conv.filter().packed());
        m_writer.add(sectionName(name) + ".bias", std::span<const float>(conv.bias()));
    }
    void linear(const std::vector<std::string>& names, Linear& linear, int, int, bool = false) {
        m_writer.add(sectionName(names[0]) + ".packed", linear.weights.packed());
        m_writer.add(sectionName(names[0]) + ".bias", std::span<const float>(linear.bias));
    }
    void values(const std::string& name, std::vector<float>& values, const std::vector<int64_t>&) {
        m_writer.add(sectionName(name), std::span<const float>(values));
    }

private:
    PackedModelFile::Writer& m_writer;
};

// Every part of the model, by its name in the model's files, in one order
// for reading and writing.
template <class Visitor>
void DetectionTransformer::visit(Visitor& visitor) {
    // May run up to three times on one object: a failed read of the packed file, the read of the
    // model's files, then the writing. Resizing to the same count leaves the blocks in place, so
    // the writer finds what the reader filled. The encoder's and decoder's layers must have been
    // sized before, as they are indexed without growing.
    m_blocks.resize(size_t(stageBlocks[0] + stageBlocks[1] + stageBlocks[2] + stageBlocks[3]));
    backboneShapes([&](const std::string& name, const std::string& norm, const Convolution::Shape& shape, int block, int part) {
        if (block < 0) return visitor.convolution(name, norm, *m_stem, shape);
        Block& into = m_blocks[size_t(block)];
        Convolution* const parts[] = {&into.reduce, &into.spatial, &into.expand, &into.downsample};
        visitor.convolution(name, norm, *parts[part], shape);
        if (part == 3) into.projects = true;
    });
    const int w = m_width, wide = m_feedForward;
    // A 1×1 convolution over channels is the same as a dense layer applied to each pixel, so it is
    // read with the four-sided weight shape but kept as a Linear.
    visitor.linear({"model.input_projection"}, *m_projection, 2048, w, true);
    const auto norm = [&](const std::string& name, Norm& norm) {
        visitor.values(name + ".weight", norm.scale, {w});
        visitor.values(name + ".bias", norm.bias, {w});
    };
    for (int index = 0; index < m_encoderLayers; ++index) {
        const std::string at = "model.encoder.layers." + std::to_string(index) + '.';
        EncoderLayer& layer = m_encoder[size_t(index)];
        // The order of the two names matters: the attention in run() takes the first half of the
        // columns as queries and the second as keys. Swapped names would have the same shape and
        // raise no error.
        visitor.linear({at + "self_attn.q_proj", at + "self_attn.k_proj"}, layer.queryKey, w, w);
        visitor.linear({at + "self_attn.v_proj"}, layer.value, w, w);
        visitor.linear({at + "self_attn.out_proj"}, layer.output, w, w);
        norm(at + "self_attn_layer_norm", layer.attentionNorm);
        visitor.linear({at + "fc1"}, layer.up, w, wide);
        visitor.linear({at + "fc2"}, layer.down, wide, w);
        norm(at + "final_layer_norm", layer.outputNorm);
    }
    for (int index = 0; index < m_decoderLayers; ++index) {
        const std::string at = "model.decoder.layers." + std::to_string(index) + '.';
        DecoderLayer& layer = m_decoder[size_t(index)];
        visitor.linear({at + "self_attn.q_proj", at + "self_attn.k_proj"}, layer.selfQueryKey, w, w);
        visitor.linear({at + "self_attn.v_proj"}, layer.selfValue, w, w);
        visitor.linear({at + "self_attn.out_proj"}, layer.selfOutput, w, w);
        norm(at + "self_attn_layer_norm", layer.selfNorm);
        visitor.linear({at + "encoder_attn.q_proj"}, layer.crossQuery, w, w);
        visitor.linear({at + "encoder_attn.k_proj"}, layer.crossKey, w, w);
        visitor.linear({at + "encoder_attn.v_proj"}, layer.crossValue, w, w);
        visitor.linear({at + "encoder_attn.out_proj"}, layer.crossOutput, w, w);
        norm(at + "encoder_attn_layer_norm", layer.crossNorm);
        visitor.linear({at + "fc1"}, layer.up, w, wide);
        visitor.linear({at + "fc2"}, layer.down, wide, w);
        norm(at + "final_layer_norm", layer.outputNorm);
    }
    norm("model.decoder.layernorm", *m_decoderNorm);
    visitor.values("model.query_position_embeddings.weight", m_queryPositions, {m_queries, w});
    visitor.linear({"class_labels_classifier"}, *m_classes, w, m_logits);
    visitor.linear({"bbox_predictor.layers.0"}, *m_box[0], w, w);
    visitor.linear({"bbox_predictor.layers.1"}, *m_box[1], w, w);
    // Four outputs per query, the box's values before run() puts them through the logistic
    // function.
    visitor.linear({"bbox_predictor.layers.2"}, *m_box[2], w, 4);
}

const QStringList& DetectionTransformer::modelFiles() {
    static const QStringList files{QStringLiteral("config.json"), QStringLiteral("preprocessor_config.json"),
                                   QStringLiteral("model.safetensors")};
    return files;
}

QString DetectionTransformer::defaultPackFile() { return AppPaths::caches() + QStringLiteral("/object-detector.bin"); }

QByteArray DetectionTransformer::checksumOf(const QString& folder) {
    // Uses the same label as the constructor's own lookup. The hashing is passed as a function, so
    // it is left to ModelChecksums::of whether the files have to be read.
    return ModelChecksums::of(QStringLiteral("object detector sha256"), folder, [&] { return checksumOfFiles(folder); });
}

DetectionTransformer::DetectionTransformer(const QString& folder, const QString& packFile)
    : m_stem(std::make_unique<Convolution>()), m_projection(std::make_unique<Linear>()), m_decoderNorm(std::make_unique<Norm>()),
      m_classes(std::make_unique<Linear>()) {
    for (auto& layer : m_box) layer = std::make_unique<Linear>();
    // Before anything is read: see ModelChecksums.
    const auto identity = ModelChecksums::identify(QStringLiteral("object detector sha256"), folder);
    readConfig(folder);
    // The counts come from readConfig(), so these lines must follow it and precede the first
    // visit().
    m_encoder.resize(size_t(m_encoderLayers));
    m_decoder.resize(size_t(m_decoderLayers));
    // As SentenceEncoder: files whose checksum is known are read from the
    // packed file made from them; files not seen before are hashed first
    // when a packed file exists, so the same bytes elsewhere still use it.
    std::optional<QByteArray> known = identity ? ModelChecksums::find(*identity) : std::nullopt;
    if (identity && !known && QFileInfo::exists(packFile)) {
        try {
            known = checksumOfFiles(folder);
            // Remembered at once, before the packed file is tried, so the work of hashing is kept
            // even if that file turns out not to match.
            ModelChecksums::remember(*identity, *known);
        } catch (const TallowmereError&) {
            // Unreadable files: reading them below says why.
        }
    }
    if (known) {
        if (auto pack = PackedModelFile::open(packFile, packTag(), *known)) {
            try {
                pack->populateExcept("");
                PackReader reader(*pack);
                visit(reader);
                // The pack is kept only after a complete visit. If one throws midway, the pack
                // goes out of scope with some parts already filled from it; the visit with
                // FileReader below fills each part again, so nothing of the abandoned attempt is
                // used.
                m_pack = std::move(pack);
                m_checksum = *known;
                m_fromPack = true;
                return;
            } catch (const TallowmereError&) {
                // Sections that don't fit: made again from the files below.
            }
        }
    }
    const SafetensorsFile weights(folder + QStringLiteral("/model.safetensors"));
    // The sum is known here when the files were recognised but the packed file was absent, unfit
    // or incomplete; only unseen files are hashed now.
    if (known) {
        m_checksum = *known;
    } else {
        m_checksum = checksumOfFiles(folder);
        if (identity) ModelChecksums::remember(*identity, m_checksum);
    }
    FileReader reader(weights);
    visit(reader);
    // visit() asks only for the layers the configuration counts, so surplus ones would go
    // unnoticed and the results would be wrong. Layers count from 0: with 6 configured, the last
    // is 5 and a layer 6 is looked for. The check comes before the packed file is written, so such
    // a model leaves no packed copy that would skip it next time.
    if (weights.contains("model.encoder.layers." + std::to_string(m_encoderLayers) + ".fc1.weight")
        || weights.contains("model.decoder.layers." + std::to_string(m_decoderLayers) + ".fc1.weight"))
        throw TallowmereError(QStringLiteral("the detector's weights have more layers than its config.json names"));
    // Without an identity no checksum could be looked up at the next start, so a packed file would
    // not be opened; the model just read is complete without it.
    if (!identity) return;
    try {
        PackedModelFile::Writer writer;
        PackWriter packer(writer);
        visit(packer);
        writer.write(packFile, packTag(), m_checksum);
    } catch (const std::exception&) {
        // An unwritable cache only means reading the model's files next time.
    }
}

DetectionTransformer::~DetectionTransformer() = default;

void DetectionTransformer::readConfig(const QString& folder) {
    const nlohmann::json config = readJson(folder + QStringLiteral("/config.json"), "detector configuration");
    const auto text = [&](const char* key, const char* otherwise) { return config.value(key, std::string(otherwise)); };
    if (text("model_type", "") != "detr")
        throw TallowmereError(QStringLiteral("the model in %1 is not a detection transformer (model_type \"%2\")")
                                  .arg(folder, QString::fromStdString(text("model_type", ""))));
    // A key that is absent counts as the value this code runs, so a configuration that leaves
    // these out is accepted; only one that names something else is refused.
    if (text("activation_function", "relu") != "relu" || text("position_embedding_type", "sine") != "sine"
        || text("backbone", "resnet50") != "resnet50" || config.value("dilation", false) || config.value("auxiliary_loss", false))
        throw TallowmereError(QStringLiteral("the detector in %1 has a backbone, activation or positions this code doesn't run").arg(folder));
    m_width = positiveInteger(config, "d_model", 4096);
    m_heads = positiveInteger(config, "encoder_attention_heads", 256);
    m_feedForward = positiveInteger(config, "encoder_ffn_dim", 16384);
    m_encoderLayers = positiveInteger(config, "encoder_layers", 64);
    m_decoderLayers = positiveInteger(config, "decoder_layers", 64);
    m_queries = positiveInteger(config, "num_queries", 4096);
    if (positiveInteger(config, "decoder_attention_heads", 256) != m_heads || positiveInteger(config, "decoder_ffn_dim", 16384) != m_feedForward)
        throw TallowmereError(QStringLiteral("the detector's encoder and decoder differ in shape"));
    // The first test makes both the heads and the two halves of the position code whole, the
    // second makes each head fill whole panels. A width of 256 with 8 heads passes, at 32 values a
    // head; 12 heads fail, since 256 is no multiple of 24.
    if (m_width % (2 * m_heads) != 0 || (m_width / m_heads) % PackedMatrix::panelWidth != 0)
        throw TallowmereError(QStringLiteral("the detector's %1 values in %2 heads are not heads of whole 16-value panels").arg(m_width).arg(m_heads));
    const auto labels = config.find("id2label");
    if (labels == config.end() || !labels->is_object() || labels->empty())
        throw TallowmereError(QStringLiteral("the detector's config.json names no classes"));
    m_labels.clear();
    for (const auto& [key, value] : labels->items()) {
        bool number = false;
        const int id = QString::fromStdString(key).toInt(&number);
        if (!number || id < 0 || id > 4096 || !value.is_string()) throw TallowmereError(QStringLiteral("the detector's class names are damaged"));
        m_labels[id] = QString::fromStdString(value.get<std::string>());
    }
    // Every id up to the largest, then "no object".
    m_logits = m_labels.rbegin()->first + 2;

    const nlohmann::json preprocessor = readJson(folder + QStringLiteral("/preprocessor_config.json"), "detector's preprocessing");
    const auto triple = [&](const char* key, std::array<float, 3>& into) {
        const auto found = preprocessor.find(key);
        if (found == preprocessor.end() || !found->is_array() || found->size() != 3)
            throw TallowmereError(QStringLiteral("the detector's preprocessor_config.json has no usable %1").arg(QLatin1String(key)));
        for (size_t c = 0; c < 3; ++c) {
            if (!(*found)[c].is_number() || (std::string(key) == "image_std" && (*found)[c].get<double>() <= 0))
                throw TallowmereError(QStringLiteral("the detector's preprocessor_config.json has no usable %1").arg(QLatin1String(key)));
            into[c] = (*found)[c].get<float>();
        }
    };
    triple("image_mean", m_mean);
    triple("image_std", m_spread);
}

DetectionTransformer::Output DetectionTransformer::run(const float* pixels, int height, int width, const ParallelRun& parallel) const {
    // The backbone halves the sides five times, so 32 pixels end as 16, 8, 4, 2 and finally 1: the
    // smallest input that goes through without a side being rounded up from less than a full step.
    // The upper limit bounds the buffers and the number of tokens, whose square the attention's
    // work grows with.
    if (height < 32 || width < 32 || height > 4096 || width > 4096)
        throw TallowmereError(QStringLiteral("the detector's input of %1×%2 pixels is not one it can take").arg(width).arg(height));
    // The backbone, pixels in NHWC.
    int h = m_stem->outputSide(height), w = m_stem->outputSide(width);
    const int ph = (h + 2 - 3) / 2 + 1, pw = (w + 2 - 3) / 2 + 1;
    // The largest map is either the stem's or the first stage's, depending on rounding. For
    // 800×1066 pixels the stem gives 400×533×64 = 13644800 values and the first stage 200×267×256
    // = 13670400, as 533 halves upwards. Later stages double the channels but quarter the area, so
    // they fit as well.
    const size_t wide = std::max(size_t(h) * size_t(w) * 64, size_t(ph) * size_t(pw) * 256);
    // Sized for the second stage's first block, whose narrowing convolution gives 128 channels
    // while the map still has its full size; the stride comes only in the convolution after it.
    const size_t narrow = size_t(ph) * size_t(pw) * 128;
    auto x = buffer(wide), out = buffer(wide), identity = buffer(wide), t1 = buffer(narrow), t2 = buffer(narrow);
    m_stem->apply(pixels, height, width, out.get(), Activation::relu, parallel);
    // Needs the stem's sides, so h and w move on to the pooled ones only afterwards.
    Layers::maxPool(out.get(), h, w, 64, 3, 2, 1, x.get(), parallel);
    h = ph;
    w = pw;
    for (const Block& block : m_blocks) {
        block.reduce.apply(x.get(), h, w, t1.get(), Activation::relu, parallel);
        block.spatial.apply(t1.get(), h, w, t2.get(), Activation::relu, parallel);
        const float* skip = x.get();
        if (block.projects) {
            block.downsample.apply(x.get(), h, w, identity.get(), Activation::none, parallel);
            skip = identity.get();
        }
        const int oh = block.spatial.outputSide(h), ow = block.spatial.outputSide(w);
        // The skip values go in before the rectifier, so the sum is what gets clipped. They lie in
        // x or identity, not in out, and are still intact while out is written.
        block.expand.apply(t2.get(), oh, ow, out.get(), Activation::relu, parallel, skip);
        // Exchanges the pointers only: this block's output is the next one's input, and the old
        // input becomes the buffer to write to.
        std::swap(x, out);
        h = oh;
        w = ow;
    }

    // The feature map's pixels as the transformer's tokens, and their
    // positions: per row and column, sines and cosines of its place (from
    // the first to 2π at the last) over a range of wavelengths, the rows'
    // in the first half of the width, the columns' in the second.
    const int n = h * w;
    const size_t d = size_t(m_width), half = d / 2;
    const size_t feed = size_t(m_feedForward);
    auto memory = buffer(size_t(n) * d);
    // With the channels last, each pixel already is a row of 2048 values, so the feature map
    // serves as a matrix of n rows without rearranging. An input of 800×1066 pixels gives 25×34 =
    // 850 tokens.
    m_projection->apply(x.get(), 2048, n, memory.get(), d, Activation::none, parallel);
    // The backbone's buffers are done with and are freed before the transformer takes its own,
    // which lowers the peak: at 800×1066 each of the three wide ones holds about 55 MB.
    x.reset();
    out.reset();
    identity.reset();
    t1.reset();
    t2.reset();
    std::vector<float> positions(size_t(n) * d);
    {
        const float scale = float(2.0 * M_PI);
        std::vector<float> wavelengths(half);
        // The whole-number division gives neighbours the same wavelength, one for the sine and one
        // for the cosine: 0 and 1 get 1, and with a half of 128 values 2 and 3 get 10000 to the
        // power 2/128.
        for (size_t i = 0; i < half; ++i) wavelengths[i] = std::pow(10000.0f, float(2 * (i / 2)) / float(half));
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                const float y = float(row + 1) / (float(h) + 1e-6f) * scale, xAt = float(column + 1) / (float(w) + 1e-6f) * scale;
                // Row by row, the order the tokens have in memory, since plus() adds the two
                // buffers value by value.
                float* to = positions.data() + (size_t(row) * size_t(w) + size_t(column)) * d;
                for (size_t i = 0; i < half; ++i) {
                    to[i] = i % 2 == 0 ? std::sin(y / wavelengths[i]) : std::cos(y / wavelengths[i]);
                    to[half + i] = i % 2 == 0 ? std::sin(xAt / wavelengths[i]) : std::cos(xAt / wavelengths[i]);
                }
            }
    }
    const auto plus = [](const float* a, const float* b, size_t count, float* to) {
        for (size_t i = 0; i < count; ++i) to[i] = a[i] + b[i];
    };

    // Attention of every head: queries `queryStride` apart, keys and values
    // `keyStride` apart, each head's columns in turn; one task per head.
    const size_t depth = d / size_t(m_heads);
    const float scale = 1.0f / std::sqrt(float(depth));
    const auto attendHeads = [&](const float* q, size_t queryStride, int queries, const float* k, const float* v, size_t keyStride,
                                 int keys, float* context) {
        // The number of keys rounded up to a multiple of 16, the room the scratch for keys and
        // scores is given: 850 keys take 864 places.
        const size_t padded = (size_t(keys) + 15) / 16 * 16;
        const unsigned parts = std::min<unsigned>(unsigned(m_heads), parallel.threads());
        std::atomic<int> next{0};
        parallel(parts, [&](unsigned) {
            // Made once per task and reused for each head it takes, so the tasks share no scratch.
            std::vector<float> keyScratch(depth * padded), values(size_t(keys) * depth), rows(Layers::attentionRows * depth),
                scores(Layers::attentionRows * padded);
            // Each head number is handed out once, so a faster task simply takes more heads. The
            // heads write different columns of context, at offset head · depth in rows d apart,
            // and so need no lock; a head's result doesn't depend on which task computed it.
            for (int head = next.fetch_add(1); head < m_heads; head = next.fetch_add(1)) {
                const size_t at = size_t(head) * depth;
                Layers::attend(q + at, queryStride, size_t(queries), k + at, v + at, keyStride, size_t(keys), depth, scale, context + at, d,
                               keyScratch.data(), values.data(), rows.data(), scores.data());
            }
        });
    };
    const auto norm = [&](float* rows, int count, const Norm& with) {
        Layers::layerNorm(rows, rows, count, m_width, with.scale.data(), with.bias.data(), normEpsilon, parallel);
    };

    // The encoder: each layer's queries and keys from the tokens plus their
    // positions, its values from the tokens alone.
    {
        auto withPositions = buffer(size_t(n) * d), qkv = buffer(size_t(n) * 3 * d), context = buffer(size_t(n) * d),
             y = buffer(size_t(n) * d), hidden = buffer(size_t(n) * feed);
        for (const EncoderLayer& layer : m_encoder) {
            // Added anew for each layer, because the tokens have changed since the last; the
            // positions are not carried along in memory itself.
            plus(memory.get(), positions.data(), size_t(n) * d, withPositions.get());
            layer.queryKey.apply(withPositions.get(), d, n, qkv.get(), 3 * d, Activation::none, parallel);
            // Fills the last third of each row, after the queries and keys: rows are 3 · d floats
            // apart, with queries at 0, keys at d and values at 2 · d.
            layer.value.apply(memory.get(), d, n, qkv.get() + 2 * d, 3 * d, Activation::none, parallel);
            attendHeads(qkv.get(), 3 * d, n, qkv.get() + d, qkv.get() + 2 * d, 3 * d, n, context.get());
            // Adds the layer's input back to the attention's result, so memory must stay untouched
            // until here. The norm comes after the sum, not before the attention.
            layer.output.apply(context.get(), d, n, y.get(), d, Activation::none, parallel, memory.get());
            norm(y.get(), n, layer.attentionNorm);
            layer.up.apply(y.get(), d, n, hidden.get(), feed, Activation::relu, parallel);
            // Writes over the layer's input, which is no longer needed: the skip connection now
            // comes from y. The next layer then finds its tokens in memory again.
            layer.down.apply(hidden.get(), feed, n, memory.get(), d, Activation::none, parallel, y.get());
            norm(memory.get(), n, layer.outputNorm);
        }
    }

    // The decoder: the object queries' own positions added to their queries
    // and keys, the tokens' to the keys they read from the encoder.
    const int m = m_queries;
    const size_t rows = size_t(m) * d;
    // The queries start with zero content; in the first layer only their learned positions tell
    // them apart.
    std::vector<float> target(rows, 0.0f), withPositions(rows), qkv(rows * 3), context(rows), y(rows), hidden(size_t(m) * feed);
    auto keysWithPositions = buffer(size_t(n) * d), crossKeyValue = buffer(size_t(n) * 2 * d);
    // Done once for all layers, as the encoder's output no longer changes. The keys and values are
    // still computed in each decoder layer, since each has weights of its own.
    plus(memory.get(), positions.data(), size_t(n) * d, keysWithPositions.get());
    for (const DecoderLayer& layer : m_decoder) {
        plus(target.data(), m_queryPositions.data(), rows, withPositions.data());
        layer.selfQueryKey.apply(withPositions.data(), d, m, qkv.data(), 3 * d, Activation::none, parallel);
        layer.selfValue.apply(target.data(), d, m, qkv.data() + 2 * d, 3 * d, Activation::none, parallel);
        attendHeads(qkv.data(), 3 * d, m, qkv.data() + d, qkv.data() + 2 * d, 3 * d, m, context.data());
        layer.selfOutput.apply(context.data(), d, m, y.data(), d, Activation::none, parallel, target.data());
        norm(y.data(), m, layer.selfNorm);

        plus(y.data(), m_queryPositions.data(), rows, withPositions.data());
        // Reuses the first m · d floats of qkv, now with rows d apart; the self-attention has
        // already been computed from the old contents. The stride passed to attendHeads() must
        // change with it.
        layer.crossQuery.apply(withPositions.data(), d, m, qkv.data(), d, Activation::none, parallel);
        layer.crossKey.apply(keysWithPositions.get(), d, n, crossKeyValue.get(), 2 * d, Activation::none, parallel);
        layer.crossValue.apply(memory.get(), d, n, crossKeyValue.get() + d, 2 * d, Activation::none, parallel);
        // The object queries read from the image here: m rows of queries against n tokens, whose
        // keys and values lie side by side in rows 2 · d apart.
        attendHeads(qkv.data(), d, m, crossKeyValue.get(), crossKeyValue.get() + d, 2 * d, n, context.data());
        layer.crossOutput.apply(context.data(), d, m, target.data(), d, Activation::none, parallel, y.data());
        norm(target.data(), m, layer.crossNorm);

        layer.up.apply(target.data(), d, m, hidden.data(), feed, Activation::relu, parallel);
        // The running result goes from target to y, back to target and to y again, each step
        // adding the one before. The swap at the end puts it in target, where the next layer and
        // the final norm expect it.
        layer.down.apply(hidden.data(), feed, m, y.data(), d, Activation::none, parallel, target.data());
        norm(y.data(), m, layer.outputNorm);
        std::swap(target, y);
    }
    norm(target.data(), m, *m_decoderNorm);

    // Per query the classes' logits and the box: a small perceptron, then
    // the logistic of each of the four values.
    Output result;
    result.queries = m;
    result.logitsPerQuery = m_logits;
    result.logits.resize(size_t(m) * size_t(m_logits));
    m_classes->apply(target.data(), d, m, result.logits.data(), size_t(m_logits));
    // From here y and context only serve as scratch for the box layers; the decoder has finished
    // with them, and both have room for m rows of d values.
    m_box[0]->apply(target.data(), d, m, y.data(), d, Activation::relu);
    m_box[1]->apply(y.data(), d, m, context.data(), d, Activation::relu);
    result.boxes.resize(size_t(m) * 4);
    m_box[2]->apply(context.data(), d, m, result.boxes.data(), 4);
    // Brings each value between 0 and 1: a raw 0 becomes 0.5. The class logits are returned as
    // they are.
    for (float& value : result.boxes) value = 1.0f / (1.0f + std::exp(-value));
    return result;
}

// Lists matrix products of a pass by size without running one. The sides are followed as in run(),
// so a change to the network's order, strides or pooling has to be made in both.
std::vector<DetectionTransformer::Product> DetectionTransformer::products(int height, int width) const {
    std::vector<Product> all;
    const auto convolution = [&](const Convolution& conv, int h, int w) {
        const auto& shape = conv.shape();
        // A convolution counts as one product: a row for each output pixel, as many inner values
        // as the kernel covers across the input channels, and a column for each output channel.
        // The last four values keep the kernel, the stride and the input's sides.
        all.push_back({conv.outputSide(h) * conv.outputSide(w), shape.kernel * shape.kernel * shape.in, shape.out, true, shape.kernel,
                       shape.stride, h, w});
    };
    convolution(*m_stem, height, width);
    int h = m_stem->outputSide(height), w = m_stem->outputSide(width);
    h = (h - 1) / 2 + 1;
    w = (w - 1) / 2 + 1;
    for (const Block& block : m_blocks) {
        const int oh = block.spatial.outputSide(h), ow = block.spatial.outputSide(w);
        convolution(block.reduce, h, w);
        convolution(block.spatial, h, w);
        convolution(block.expand, oh, ow);
        if (block.projects) convolution(block.downsample, h, w);
        h = oh;
        w = ow;
    }
    const int n = h * w, d = m_width, m = m_queries, feed = m_feedForward;
    all.push_back({n, 2048, d, true, 1, 1, h, w});
    // In the order run() applies them: queries with keys, values, output, then the two
    // feed-forward layers.
    for (int layer = 0; layer < m_encoderLayers; ++layer)
        for (const Product& product : {Product{n, d, 2 * d, false}, Product{n, d, d, false}, Product{n, d, d, false},
                                       Product{n, d, feed, false}, Product{n, feed, d, false}})
            all.push_back(product);
    // The rows show which side a product works on: the cross-attention's keys and values have n
    // rows, one per image token, the others m, one per object query.
    for (int layer = 0; layer < m_decoderLayers; ++layer)
        for (const Product& product : {Product{m, d, 2 * d, false}, Product{m, d, d, false}, Product{m, d, d, false},
                                       Product{m, d, d, false}, Product{n, d, d, false}, Product{n, d, d, false},
                                       Product{m, d, d, false}, Product{m, d, feed, false}, Product{m, feed, d, false}})
            all.push_back(product);
    return all;
}

double DetectionTransformer::backboneFlops(int height, int width) const {
    double total = 0;
    for (const Product& product : products(height, width))
        if (product.backbone) total += 2.0 * product.m * double(product.k) * product.n;
    return total;
}

double DetectionTransformer::transformerFlops(int height, int width) const {
    double total = 0;
    for (const Product& product : products(height, width))
        if (!product.backbone) total += 2.0 * product.m * double(product.k) * product.n;
    // The attention's scores and weighted values.
    int h = m_stem->outputSide(height), w = m_stem->outputSide(width);
    h = (h - 1) / 2 + 1;
    w = (w - 1) / 2 + 1;
    // The stem and the pooling are followed by three halvings, as the first stage keeps its size;
    // the result must equal the token count in run(), such as 25×34 for 800×1066.
    for (int stage = 1; stage < 4; ++stage) {
        h = (h - 1) / 2 + 1;
        w = (w - 1) / 2 + 1;
    }
    const double n = double(h) * w, m = m_queries, d = m_width;
    // Scores take n · n · d multiply-adds over all heads together and the weighted values as many
    // again, at two operations each: hence 4. With 850 tokens of 256 values that is 739840000 per
    // encoder layer. A decoder layer has m · m for the queries among themselves and m · n for
    // those against the tokens.
    total += m_encoderLayers * 4.0 * n * n * d + m_decoderLayers * 4.0 * (m * m + m * n) * d;
    return total;
}

QByteArray DetectionTransformer::signature() {
    // Goes into packTag(), so changing the text also changes the tag of the packed file. It has to
    // change whenever the network's arithmetic does.
    return QByteArrayLiteral("detr 1; resnet50 frozen norms folded, nhwc, im2col runs; projection; sine positions normalised 2pi; "
                             "post-norm encoder and decoder, relu; softmax lanes; logistic boxes; fma panels ")
        + QByteArray::number(PackedMatrix::panelWidth);
}
