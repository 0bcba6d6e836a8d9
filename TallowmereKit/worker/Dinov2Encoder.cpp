/*
 * Turns square RGB pictures into unit vectors with a DINOv2 vision transformer. The constructor
 * fills the weights either from a pack written earlier (readPack) or from the model's own files
 * (readFiles, then writePack), and both ways have to leave the same members set. encodeMany cuts a
 * few pictures at a time into patches, stacks their tokens in one Scratch, sends them through
 * layerPass once per layer and pools the result. The weights don't change after construction; the
 * buffers of a pass belong to the calling thread. writePack and readPack share section names and
 * sizes, and packTag ties a pack to both.
 */
#include "Dinov2Encoder.h"

#include "ModelChecksums.h"
#include "PackedModelFile.h"
#include "layers/Attention.h"
#include "layers/Gelu.h"
#include "layers/LayerNorm.h"
#include "layers/RowRanges.h"
#include "layers/SafetensorsFile.h"

#include "Platform/AppPaths.h"
#include "Platform/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

// One transformer layer in the form layerPass multiplies with: matrices are in × out. Vectors hold
// hidden values, except qkvBias with 3·hidden and upBias with intermediate ones.
struct Dinov2Encoder::Layer {
    std::vector<float> norm1, norm1Bias;
    PackedMatrix qkv; // hidden × 3·hidden: queries', keys' and values' columns side by side
    std::vector<float> qkvBias;
    PackedMatrix output; // the first layer scale folded into its columns
    std::vector<float> outputBias;
    std::vector<float> norm2, norm2Bias;
    PackedMatrix up, down; // the second layer scale folded into down's columns
    std::vector<float> upBias, downBias;
};

// The activations of a pass (its pictures' tokens stacked) and per thread
// the attention's scratch; kept by each thread between passes, only growing.
struct Dinov2Encoder::Scratch {
    // x carries the token stream into and out of each layer; y takes normalised input and then the
    // stream between a layer's two halves. patches holds pixels before the embedding.
    std::vector<float> x, y, qkv, context, hidden, patches;
    // Indexed by part first, so threads working on different heads at once never write to the same
    // buffer.
    std::vector<std::vector<float>> scores, keys, values, queries;
    // Has to run before any pointer into the buffers is taken, since growing one may move it.
    // parts must be no less than the number of parts layerPass starts.
    void reserve(size_t rows, unsigned parts, size_t hidden, size_t intermediate, size_t depth, size_t tokens, size_t patchValues) {
        grow(x, rows * hidden);
        grow(y, rows * hidden);
        grow(qkv, rows * 3 * hidden);
        grow(context, rows * hidden);
        grow(this->hidden, rows * intermediate);
        grow(patches, rows * patchValues);
        if (scores.size() < parts) {
            scores.resize(parts);
            keys.resize(parts);
            values.resize(parts);
            queries.resize(parts);
        }
        // Rounded up to a multiple of 16: 257 tokens give 272, and 256 stay 256.
        const size_t padded = (tokens + 15) / 16 * 16;
        for (unsigned part = 0; part < parts; ++part) {
            // Room for one block of attentionRows rows of scores, not for a whole tokens × tokens
            // table.
            grow(scores[part], Layers::attentionRows * padded);
            grow(keys[part], padded * depth);
            grow(values[part], tokens * depth);
            grow(queries[part], Layers::attentionRows * depth);
        }
    }
    static void grow(std::vector<float>& values, size_t count) {
        // Old values stay in place, so each stage must write every row it later reads; nothing is
        // cleared between passes.
        if (values.size() < count) values.resize(count);
    }
};

namespace {

// The model's preprocessor: bytes over 255, less the mean, over the spread.
constexpr float channelMean[3] = {0.485f, 0.456f, 0.406f};
constexpr float channelSpread[3] = {0.229f, 0.224f, 0.225f};

nlohmann::json readConfig(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the model configuration %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The last argument turns the parser's exceptions off: malformed text comes back as a
    // discarded value and ends in the TallowmereError below.
    nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw TallowmereError(QStringLiteral("the model configuration %1 is not a JSON object").arg(path));
    return json;
}

// Accepts whole numbers from 1 to `most`; a ratio written as 4.0 is refused, being a float to the
// parser. The bounds also keep later int products in range: 4096 hidden values at a ratio of 16
// make 65536.
int positiveInteger(const nlohmann::json& config, const char* key, int most) {
    const auto found = config.find(key);
    if (found == config.end() || !found->is_number_integer() || found->get<int64_t>() <= 0 || found->get<int64_t>() > most)
        throw TallowmereError(QStringLiteral("the model's config.json has no usable %1").arg(QLatin1String(key)));
    return int(found->get<int64_t>());
}

// What a pack's bytes depend on besides the model's files: the pass's constants, the panel layout
// and the set of sections. The constructor opens with the tag writePack writes, so a change to the
// sections needs another number here.
QByteArray packTag() { return Dinov2Encoder::signature() + "; packed " + PackedMatrix::layout() + "; sections dinov2 1"; }

// A span owns nothing, and the SafetensorsFile behind readFiles' spans ends with that function, so
// what the encoder keeps is copied out.
std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

std::vector<float> copied(const PackedModelFile& pack, const std::string& name, size_t count) {
    return copied(pack.array<float>(name, count));
}

template <typename T>
std::span<const T> all(const std::vector<T>& values) {
    return {values.data(), values.size()};
}

// The bicubic resampling of the reference library (half-pixel centres, no
// corner alignment, the convolution's A = -0.75, edges clamped): the source
// position of output i is (i + 1/2) · in/out - 1/2, its four neighbours
// weighted by the cubic of the fraction, all in single precision.
struct CubicTaps {
    // Already clamped to the input, so the same index can appear more than once near an edge; the
    // four weights add up to 1 within rounding.
    int index[4];
    float weight[4];
};

std::vector<CubicTaps> cubicTaps(int in, int out) {
    constexpr float a = -0.75f;
    // The cubic for distances 0 to 1: 1 at distance 0, 0 at distance 1, and 0.59375 at one half.
    const auto near = [&](float x) { return ((a + 2.0f) * x - (a + 3.0f)) * x * x + 1.0f; };
    // The cubic for distances 1 to 2: 0 at both ends and negative between them, -0.09375 at 1.5.
    const auto far = [&](float x) { return ((a * x - 5.0f * a) * x + 8.0f * a) * x - 4.0f * a; };
    const float scale = float(in) / float(out);
    std::vector<CubicTaps> taps(static_cast<size_t>(out));
    for (int i = 0; i < out; ++i) {
        // From 4 inputs to 2 outputs the scale is 2, so output 0 lies at 0.5: floor 0, fraction
        // 0.5, weights -0.09375, 0.59375, 0.59375, -0.09375 on inputs -1, 0, 1, 2, the first
        // clamped to 0.
        const float real = scale * (float(i) + 0.5f) - 0.5f;
        // May be -1 when the grid is enlarged: from 2 to 4, output 0 lies at -0.25, which gives
        // floor -1 and fraction 0.75. The clamp of the indices below takes care of it.
        const int floor = std::min(int(std::floor(real)), in - 1);
        const float t = std::clamp(real - float(floor), 0.0f, 1.0f);
        CubicTaps& tap = taps[size_t(i)];
        tap.weight[0] = far(t + 1.0f);
        tap.weight[1] = near(t);
        tap.weight[2] = near(1.0f - t);
        tap.weight[3] = far(2.0f - t);
        for (int j = 0; j < 4; ++j) tap.index[j] = std::clamp(floor - 1 + j, 0, in - 1);
    }
    return taps;
}

// The position embeddings of a grid of `out` × `out` patches from those of
// `in` × `in` (row-major, `width` values each): rows weighted first, then
// columns within each row, as the reference sums them.
std::vector<float> resampledPositions(std::span<const float> grid, int in, int out, int width) {
    // Both grids are square, so one set of taps serves rows and columns. `grid` must hold
    // in·in·width values without the class token's row.
    const std::vector<CubicTaps> taps = cubicTaps(in, out);
    std::vector<float> result(size_t(out) * size_t(out) * size_t(width));
    for (int y = 0; y < out; ++y)
        for (int x = 0; x < out; ++x)
            for (int c = 0; c < width; ++c) {
                const CubicTaps& ty = taps[size_t(y)];
                const CubicTaps& tx = taps[size_t(x)];
                float sum = 0.0f;
                for (int j = 0; j < 4; ++j) {
                    // Each of the four rows is summed by itself before its weight is applied;
                    // merging the two loops into one sum would round differently.
                    float row = 0.0f;
                    for (int i = 0; i < 4; ++i)
                        row += grid[(size_t(ty.index[j]) * size_t(in) + size_t(tx.index[i])) * size_t(width) + size_t(c)] * tx.weight[i];
                    sum += row * ty.weight[j];
                }
                result[(size_t(y) * size_t(out) + size_t(x)) * size_t(width) + size_t(c)] = sum;
            }
    return result;
}

// The order of the two names is part of the result, so changing it would give the same model
// another checksum.
QByteArray checksumOfFiles(const QString& folder) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const char* name : {"config.json", "model.safetensors"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            throw TallowmereError(QStringLiteral("can't read %1: %2").arg(file.fileName(), file.errorString()));
        // The name goes in ahead of the contents, so the digest depends on which file held which
        // bytes.
        digest.addData(QByteArray(name) + '\n');
        if (!digest.addData(&file)) throw TallowmereError(QStringLiteral("can't read %1: %2").arg(file.fileName(), file.errorString()));
    }
    return digest.result().toHex();
}

} // namespace

QString Dinov2Encoder::defaultPackFile() { return AppPaths::caches() + QStringLiteral("/dinov2-encoder.bin"); }

Dinov2Encoder::Dinov2Encoder(const QString& folder, const QString& packFile) {
    // The pack is tried only when the folder can be identified and its checksum is already
    // remembered. A first start therefore reads and hashes the files, remembers the checksum and
    // writes the pack; a later one can skip all of that.
    const auto identity = ModelChecksums::identify(QStringLiteral("dinov2 encoder sha256"), folder);
    const std::optional<QByteArray> known = identity ? ModelChecksums::find(*identity) : std::nullopt;
    if (known) {
        if (auto pack = PackedModelFile::open(packFile, packTag(), *known)) {
            try {
                readPack(std::move(pack));
                m_checksum = *known;
                m_fromPack = true;
                return;
            } catch (const TallowmereError&) {
                // Sections that don't fit: made again from the files below.
                m_layers.clear();
                // readPack sets m_pack last, so the layers are what matters here: a failure at
                // layer 3 leaves layers 0 to 2 behind, and readFiles appends to m_layers.
                m_pack.reset();
            }
        }
    }
    // The weights are checked as they are read; the checksum names them.
    readFiles(folder);
    // Taken after readFiles, so a model that is refused is neither hashed nor remembered. A
    // checksum already known saves hashing the weights again when only the pack was unusable.
    m_checksum = known ? *known : checksumOfFiles(folder);
    // Without an identity no later start could look up the checksum, and a pack is opened only
    // with one, so writing it would gain nothing.
    if (!identity) return;
    if (!known) ModelChecksums::remember(*identity, m_checksum);
    try {
        writePack(packFile);
    } catch (const std::exception&) {
        // An unwritable cache only means reading the model's files next time.
    }
}

// Defined here because Layer, which m_layers holds, is a complete type only in this file.
Dinov2Encoder::~Dinov2Encoder() = default;

// The configuration is checked before the weights are opened, and every tensor is asked for with
// the shape that configuration implies. Members are set along the way, so m_layers must be empty
// on entry.
void Dinov2Encoder::readFiles(const QString& folder) {
    const nlohmann::json config = readConfig(folder + QStringLiteral("/config.json"));
    if (config.value("model_type", std::string()) != "dinov2")
        throw TallowmereError(QStringLiteral("the model in %1 is not a DINOv2 model (model_type \"%2\")")
                                  .arg(folder, QString::fromStdString(config.value("model_type", std::string()))));
    if (config.value("hidden_act", std::string("gelu")) != "gelu" || config.value("use_swiglu_ffn", false)
        || !config.value("qkv_bias", true) || config.value("num_channels", 3) != 3)
        throw TallowmereError(QStringLiteral("the model in %1 uses an activation or layout this encoder doesn't run").arg(folder));
    m_hidden = positiveInteger(config, "hidden_size", 4096);
    m_heads = positiveInteger(config, "num_attention_heads", 256);
    const int layers = positiveInteger(config, "num_hidden_layers", 64);
    m_patch = positiveInteger(config, "patch_size", inputSide);
    const int imageSize = positiveInteger(config, "image_size", 4096);
    m_intermediate = m_hidden * positiveInteger(config, "mlp_ratio", 16);
    // Optional, unlike the sizes above: without it the member keeps the value it had.
    if (const auto eps = config.find("layer_norm_eps"); eps != config.end() && eps->is_number()) m_layerNormEpsilon = eps->get<float>();
    // Each head takes an equal share of the width, in whole panels, and the patches have to tile
    // the input side exactly, as encodeMany cuts no partial ones. readPack repeats these
    // conditions.
    if (m_hidden % m_heads != 0 || (m_hidden / m_heads) % PackedMatrix::panelWidth != 0 || inputSide % m_patch != 0)
        throw TallowmereError(QStringLiteral("the model's shape (%1 values in %2 heads, patches of %3) is not one this encoder runs")
                                  .arg(m_hidden)
                                  .arg(m_heads)
                                  .arg(m_patch));

    const SafetensorsFile weights(folder + QStringLiteral("/model.safetensors"));
    // The tensors may be named with or without the "dinov2." prefix; the class token's name
    // decides which for all of them.
    const std::string root = weights.contains("embeddings.cls_token") ? "" : "dinov2.";
    const auto tensor = [&](const std::string& name, std::vector<int64_t> shape) { return weights.floats(root + name, shape); };
    const int64_t h = m_hidden, wide = m_intermediate, patchValues = 3 * int64_t(m_patch) * m_patch;

    // The reference keeps a linear layer's weights as out × in; the products
    // here take in × out, so each is turned over as it is packed, each
    // output column scaled by `scale` when given.
    std::vector<float> turned;
    // Writes into `turned`, which the caller must have sized. `columns` is the full row width, so
    // several matrices can lie side by side: with h = 4, the key weight for output 1 and input 2
    // has columns 12 and firstColumn 4 and lands at 2·12 + 4 + 1 = 29.
    const auto transposed = [&](std::span<const float> outByIn, int64_t out, int64_t in, int64_t columns, int64_t firstColumn,
                                std::span<const float> scale) {
        for (int64_t o = 0; o < out; ++o)
            for (int64_t i = 0; i < in; ++i)
                turned[size_t(i * columns + firstColumn + o)] = scale.empty() ? outByIn[size_t(o * in + i)] : outByIn[size_t(o * in + i)] * scale[size_t(o)];
    };
    // For biases: scale·(Wx + b) equals (scale·W)x + scale·b, so folding a layer scale into a
    // matrix alone would leave the bias unscaled.
    const auto scaled = [](std::span<const float> values, std::span<const float> scale) {
        std::vector<float> result(values.size());
        for (size_t i = 0; i < values.size(); ++i) result[i] = values[i] * scale[i];
        return result;
    };

    // The patch embedding, a convolution of stride patch: one product of
    // each patch's values (channel, row, column) with the kernels.
    turned.assign(size_t(patchValues * h), 0.0f);
    transposed(tensor("embeddings.patch_embeddings.projection.weight", {h, 3, m_patch, m_patch}), h, patchValues, h, 0, {});
    m_patchEmbedding = PackedMatrix(turned.data(), int(patchValues), int(h));
    m_patchBias = copied(tensor("embeddings.patch_embeddings.projection.bias", {h}));
    m_classToken = copied(tensor("embeddings.cls_token", {1, 1, h}));

    // Position embeddings for the model's own grid, resampled to this one.
    const int trained = imageSize / m_patch;
    // Row 0 belongs to the class token and the grid follows: an image_size of 518 with patches of
    // 14 gives 37 × 37 + 1 = 1370 rows.
    const auto stored = tensor("embeddings.position_embeddings", {1, int64_t(trained) * trained + 1, h});
    // The class token has no place in the grid, so its row is taken over without resampling.
    m_positions.assign(stored.begin(), stored.begin() + h);
    const int side = grid();
    if (side == trained) {
        // Replaces the single row set above with all the rows, the class token's included.
        m_positions.assign(stored.begin(), stored.end());
    } else {
        const std::vector<float> resampled = resampledPositions(stored.subspan(size_t(h)), trained, side, m_hidden);
        m_positions.insert(m_positions.end(), resampled.begin(), resampled.end());
    }

    for (int index = 0; index < layers; ++index) {
        const std::string at = "encoder.layer." + std::to_string(index) + '.';
        Layer layer;
        layer.norm1 = copied(tensor(at + "norm1.weight", {h}));
        layer.norm1Bias = copied(tensor(at + "norm1.bias", {h}));
        // One buffer for all three matrices: each takes h of the 3·h columns, and the biases are
        // appended in the same order. layerPass relies on queries at 0, keys at h and values at
        // 2·h.
        turned.assign(size_t(h * 3 * h), 0.0f);
        int64_t column = 0;
        for (const char* part : {"query", "key", "value"}) {
            transposed(tensor(at + "attention.attention." + part + ".weight", {h, h}), h, h, 3 * h, column, {});
            const auto bias = tensor(at + "attention.attention." + part + ".bias", {h});
            layer.qkvBias.insert(layer.qkvBias.end(), bias.begin(), bias.end());
            column += h;
        }
        layer.qkv = PackedMatrix(turned.data(), int(h), int(3 * h));
        // The layer scale multiplies the sublayer's output before it joins the stream. Folded into
        // the matrix and the bias, it lets layerPass multiply and add to the stream in one call.
        const auto scale1 = tensor(at + "layer_scale1.lambda1", {h});
        turned.assign(size_t(h * h), 0.0f);
        transposed(tensor(at + "attention.output.dense.weight", {h, h}), h, h, h, 0, scale1);
        layer.output = PackedMatrix(turned.data(), int(h), int(h));
        layer.outputBias = scaled(tensor(at + "attention.output.dense.bias", {h}), scale1);
        layer.norm2 = copied(tensor(at + "norm2.weight", {h}));
        layer.norm2Bias = copied(tensor(at + "norm2.bias", {h}));
        turned.assign(size_t(h * wide), 0.0f);
        transposed(tensor(at + "mlp.fc1.weight", {wide, h}), wide, h, wide, 0, {});
        layer.up = PackedMatrix(turned.data(), int(h), int(wide));
        layer.upBias = copied(tensor(at + "mlp.fc1.bias", {wide}));
        // The second scale belongs to the block's end, so it goes into down and its bias; up lies
        // before the activation and must stay unscaled.
        const auto scale2 = tensor(at + "layer_scale2.lambda1", {h});
        turned.assign(size_t(wide * h), 0.0f);
        transposed(tensor(at + "mlp.fc2.weight", {h, wide}), h, wide, h, 0, scale2);
        layer.down = PackedMatrix(turned.data(), int(wide), int(h));
        layer.downBias = scaled(tensor(at + "mlp.fc2.bias", {h}), scale2);
        m_layers.push_back(std::move(layer));
    }
    // Too few layers in the weights already fail in `tensor`. Too many would go unnoticed, and the
    // pass would stop partway through the model, so the next index is probed.
    if (weights.contains(root + "encoder.layer." + std::to_string(layers) + ".norm1.weight"))
        throw TallowmereError(QStringLiteral("the model's weights have more layers than its config.json names"));
    m_finalNorm = copied(tensor("layernorm.weight", {h}));
    m_finalNormBias = copied(tensor("layernorm.bias", {h}));
}

// Takes the sections by the names writePack gives them. The constants come first, because the size
// asked for in every other section follows from them.
void Dinov2Encoder::readPack(std::shared_ptr<const PackedModelFile> pack) {
    pack->populateExcept("");
    // The order is writePack's: hidden size, layers, heads, patch side.
    const auto integers = pack->array<int32_t>("constants.int", 4);
    const auto reals = pack->array<float>("constants.float", 1);
    m_hidden = integers[0];
    const int layers = integers[1];
    m_heads = integers[2];
    m_patch = integers[3];
    // Checked before anything is sized by these numbers. The tests for zero heads and a zero patch
    // stand ahead of the remainders that divide by them.
    if (m_hidden <= 0 || m_hidden > 4096 || layers <= 0 || layers > 64 || m_heads <= 0 || m_hidden % m_heads != 0
        || (m_hidden / m_heads) % PackedMatrix::panelWidth != 0 || m_patch <= 0 || inputSide % m_patch != 0)
        throw TallowmereError(QStringLiteral("the packed model's shape is damaged"));
    m_intermediate = 4 * m_hidden;
    m_layerNormEpsilon = reals[0];
    const size_t h = size_t(m_hidden), wide = size_t(m_intermediate), patchValues = 3 * size_t(m_patch) * size_t(m_patch);
    const auto matrix = [&](const std::string& name, size_t rows, size_t cols) {
        return PackedMatrix::fromPacked(pack->array<float>(name, PackedMatrix::packedFloats(int(rows), int(cols))).data(), int(rows),
                                        int(cols));
    };
    m_patchEmbedding = matrix("patchEmbedding", patchValues, h);
    m_patchBias = copied(*pack, "patchBias", h);
    m_classToken = copied(*pack, "classToken", h);
    // Stored already resampled to this encoder's grid, so no interpolation happens here. The input
    // side is named in the signature, so a pack made for another one carries another tag.
    m_positions = copied(*pack, "positions", size_t(tokens()) * h);
    m_finalNorm = copied(*pack, "finalNorm", h);
    m_finalNormBias = copied(*pack, "finalNormBias", h);
    for (int index = 0; index < layers; ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        Layer layer;
        layer.norm1 = copied(*pack, at + "norm1", h);
        layer.norm1Bias = copied(*pack, at + "norm1Bias", h);
        layer.qkv = matrix(at + "qkv", h, 3 * h);
        layer.qkvBias = copied(*pack, at + "qkvBias", 3 * h);
        layer.output = matrix(at + "output", h, h);
        layer.outputBias = copied(*pack, at + "outputBias", h);
        layer.norm2 = copied(*pack, at + "norm2", h);
        layer.norm2Bias = copied(*pack, at + "norm2Bias", h);
        layer.up = matrix(at + "up", h, wide);
        layer.upBias = copied(*pack, at + "upBias", wide);
        layer.down = matrix(at + "down", wide, h);
        layer.downBias = copied(*pack, at + "downBias", h);
        m_layers.push_back(std::move(layer));
    }
    // The matrices were handed only addresses inside the pack, so it is held for as long as the
    // encoder lives.
    m_pack = std::move(pack);
}

void Dinov2Encoder::writePack(const QString& packFile) const {
    // readPack picks these by position, so the order must change in both places together. The
    // layer count is stored because the section names alone don't tell readPack where to stop.
    const std::vector<int32_t> integers{m_hidden, int32_t(m_layers.size()), m_heads, m_patch};
    const std::vector<float> reals{m_layerNormEpsilon};
    PackedModelFile::Writer writer;
    writer.add("constants.int", all(integers));
    writer.add("constants.float", all(reals));
    writer.add("patchEmbedding", m_patchEmbedding.packed());
    writer.add("patchBias", all(m_patchBias));
    writer.add("classToken", all(m_classToken));
    writer.add("positions", all(m_positions));
    writer.add("finalNorm", all(m_finalNorm));
    writer.add("finalNormBias", all(m_finalNormBias));
    for (size_t index = 0; index < m_layers.size(); ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        const Layer& layer = m_layers[index];
        writer.add(at + "norm1", all(layer.norm1));
        writer.add(at + "norm1Bias", all(layer.norm1Bias));
        writer.add(at + "qkv", layer.qkv.packed());
        writer.add(at + "qkvBias", all(layer.qkvBias));
        writer.add(at + "output", layer.output.packed());
        writer.add(at + "outputBias", all(layer.outputBias));
        writer.add(at + "norm2", all(layer.norm2));
        writer.add(at + "norm2Bias", all(layer.norm2Bias));
        writer.add(at + "up", layer.up.packed());
        writer.add(at + "upBias", all(layer.upBias));
        writer.add(at + "down", layer.down.packed());
        writer.add(at + "downBias", all(layer.downBias));
    }
    writer.write(packFile, packTag(), m_checksum);
}

// The stream enters and leaves in s.x, with the tokens of all pictures stacked as n rows. The
// matrix products treat the rows alike; only the attention has to keep the pictures apart.
void Dinov2Encoder::layerPass(const Layer& layer, int pictures, Scratch& s, const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const size_t h = size_t(m_hidden), wide = size_t(m_intermediate);
    const size_t depth = h / size_t(m_heads);
    const size_t perPicture = size_t(tokens());
    const int n = pictures * int(perPicture);
    // With 64 values per head this is 1/8; it keeps the size of the scores from growing with the
    // head's depth.
    const float scale = 1.0f / std::sqrt(float(depth));
    // Pre-norm attention, its scaled output added to the stream.
    Layers::layerNorm(s.x.data(), s.y.data(), n, m_hidden, layer.norm1.data(), layer.norm1Bias.data(), m_layerNormEpsilon, parallel);
    layer.qkv.multiply(s.y.data(), h, n, s.qkv.data(), 3 * h, layer.qkvBias.data(), Activation::none, parallel);
    // A task is one head of one picture. Threads draw the next number from a shared counter, and
    // as each task writes its own rows and columns of the context, it doesn't matter which thread
    // takes it.
    const size_t tasks = size_t(pictures) * size_t(m_heads);
    const unsigned parts = unsigned(std::min<size_t>(tasks, parallel.threads()));
    std::atomic<size_t> next{0};
    parallel(parts, [&](unsigned part) {
        for (size_t task = next.fetch_add(1); task < tasks; task = next.fetch_add(1)) {
            // With 6 heads of depth 64 and 257 tokens, task 8 is head 2 of picture 1: it starts at
            // row 257 and column 128.
            const size_t first = task / size_t(m_heads) * perPicture;
            const size_t head = task % size_t(m_heads);
            // Points at this head's queries; its keys and values lie h and 2·h further along the
            // same row, and 3·h leads to the next token.
            const float* rows = s.qkv.data() + first * 3 * h + head * depth;
            Layers::attend(rows, rows + h, rows + 2 * h, 3 * h, perPicture, depth, scale, s.context.data() + first * h + head * depth, h,
                           s.keys[part].data(), s.values[part].data(), s.queries[part].data(), s.scores[part].data());
        }
    });
    // The last argument is the stream to add to, so s.x must still hold the layer's input here.
    // The sum lands in s.y, which is the stream for the second half.
    layer.output.multiply(s.context.data(), h, n, s.y.data(), h, layer.outputBias.data(), Activation::none, parallel, s.x.data());
    // Pre-norm feed-forward block, the same way.
    Layers::layerNorm(s.y.data(), s.x.data(), n, m_hidden, layer.norm2.data(), layer.norm2Bias.data(), m_layerNormEpsilon, parallel);
    layer.up.multiply(s.x.data(), h, n, s.hidden.data(), wide, layer.upBias.data(), Activation::none, parallel);
    Layers::gelu(s.hidden.data(), n, m_intermediate, wide, parallel);
    // Adds the stream from s.y and puts the sum back into s.x, where the next layer expects it.
    layer.down.multiply(s.hidden.data(), wide, n, s.x.data(), h, layer.downBias.data(), Activation::none, parallel, s.y.data());
}

std::vector<float> Dinov2Encoder::encode(std::span<const std::uint8_t> rgb) const {
    const std::span<const std::uint8_t> one[] = {rgb};
    // front() names an element of a temporary list; the move takes its storage instead of copying
    // the values.
    return std::move(encodeMany(one).front());
}

std::vector<std::vector<float>> Dinov2Encoder::encodeMany(std::span<const std::span<const std::uint8_t>> pictures,
                                                          const ParallelRun& parallel) const {
    // All sizes are checked before any work, so one wrong picture throws without a partial result.
    // An empty list passes and gives an empty result.
    for (const auto& picture : pictures)
        if (picture.size() != inputBytes)
            throw TallowmereError(QStringLiteral("a picture for the feature print has %1 bytes, not %2").arg(picture.size()).arg(inputBytes));
    std::vector<std::vector<float>> results(pictures.size());
    thread_local Scratch scratch;
    // The lambdas below capture this reference and so reach the calling thread's buffers. Naming
    // the thread_local itself inside them would give each worker thread its own, empty Scratch.
    Scratch& s = scratch;
    const size_t h = size_t(m_hidden);
    const int side = grid(), perPicture = tokens();
    const size_t patchValues = 3 * size_t(m_patch) * size_t(m_patch);
    // Bounds the scratch memory by the pass, not by the list: if passPictures were 4, ten pictures
    // would go as 4, 4 and 2.
    for (size_t from = 0; from < pictures.size(); from += passPictures) {
        const int count = int(std::min<size_t>(passPictures, pictures.size() - from));
        const size_t rows = size_t(count) * size_t(perPicture);
        s.reserve(rows, std::max(1u, parallel.threads()), h, size_t(m_intermediate), h / size_t(m_heads), size_t(perPicture),
                  patchValues);
        // Each patch's values, normalised per channel, in the kernels' order
        // (channel, row, column); then one product for every patch.
        const int patchRows = count * side * side;
        Layers::forRowRanges(parallel, patchRows, [&](int begin, int end) {
            for (int p = begin; p < end; ++p) {
                const std::uint8_t* rgb = pictures[from + size_t(p / (side * side))].data();
                // With a grid of 16 × 16, p = 300 is patch 44 of picture 1: row 44 / 16 = 2,
                // column 12. Taking p % side directly works because every picture has a whole
                // number of rows.
                const int py = p % (side * side) / side, px = p % side;
                // Each patch has its own slice of the buffer, so row ranges on different threads
                // never overlap.
                float* out = s.patches.data() + size_t(p) * patchValues;
                for (int c = 0; c < 3; ++c)
                    for (int y = 0; y < m_patch; ++y)
                        for (int x = 0; x < m_patch; ++x) {
                            // The picture's bytes lie pixel by pixel with three channels each,
                            // while the kernels want one channel after another; this index reaches
                            // across the interleaving.
                            const size_t at = (size_t(py * m_patch + y) * inputSide + size_t(px * m_patch + x)) * 3 + size_t(c);
                            *out++ = (float(rgb[at]) * (1.0f / 255.0f) - channelMean[c]) / channelSpread[c];
                        }
            }
        });
        // The product goes to s.y because it has side² rows per picture; the stream in s.x needs
        // one more for the class token, so the rows are spread out below.
        m_patchEmbedding.multiply(s.patches.data(), patchValues, patchRows, s.y.data(), h, m_patchBias.data(),
                                  PackedMatrix::Activation::none, parallel);
        for (int picture = 0; picture < count; ++picture) {
            float* x = s.x.data() + size_t(picture) * size_t(perPicture) * h;
            for (size_t c = 0; c < h; ++c) x[c] = m_classToken[c] + m_positions[c];
            const float* patches = s.y.data() + size_t(picture) * size_t(side * side) * h;
            // Patch 0 goes to row 1 of the stream and takes row 1 of the positions, hence the
            // offset of h on both.
            for (size_t i = 0; i < size_t(side * side) * h; ++i) x[h + i] = patches[i] + m_positions[h + i];
        }
        for (const Layer& layer : m_layers) layerPass(layer, count, s, parallel);
        Layers::layerNorm(s.x.data(), s.x.data(), int(rows), m_hidden, m_finalNorm.data(), m_finalNormBias.data(), m_layerNormEpsilon,
                          parallel);

        // The class token beside the mean of the patch tokens, one unit vector.
        for (int picture = 0; picture < count; ++picture) {
            const float* x = s.x.data() + size_t(picture) * size_t(perPicture) * h;
            // Two halves of h values: the class token first, then the mean of the patches.
            std::vector<float> out(2 * h, 0.0f);
            std::memcpy(out.data(), x, h * sizeof(float));
            for (int t = 1; t < perPicture; ++t)
                for (size_t c = 0; c < h; ++c) out[h + c] += x[size_t(t) * h + c];
            // perPicture counts the class token too, which is not part of the mean.
            for (size_t c = 0; c < h; ++c) out[h + c] /= float(perPicture - 1);
            float squares = 0.0f;
            for (const float value : out) squares += value * value;
            // The length is taken over both halves together, so neither half is a unit vector by
            // itself: values 3 and 4 have squares 25 and become 0.6 and 0.8. The floor avoids a
            // division by zero and leaves an all-zero vector as zeros.
            const float inverse = 1.0f / std::max(std::sqrt(squares), 1e-12f);
            for (float& value : out) value *= inverse;
            // `from` turns the place within the pass into the place in the list, so results keep
            // the order of the pictures.
            results[from + size_t(picture)] = std::move(out);
        }
    }
    return results;
}

// Counts one picture, a multiply and an add as two. Per token and layer the terms are qkv (3·h²),
// output (h²), then up and down together; with h = 384 and wide = 1536 that is 1,769,472
// multiplies. The class token needs no embedding, hence tokens() - 1.
double Dinov2Encoder::productFlops() const {
    const double n = tokens(), h = m_hidden, wide = m_intermediate;
    const double patches = 2.0 * double(tokens() - 1) * (3.0 * m_patch * m_patch) * h;
    return patches + double(m_layers.size()) * 2.0 * n * (3 * h * h + h * h + 2 * h * wide);
}

// Two products per layer, the scores and the weighted sum of the values. Each takes n² · depth
// multiplies per head, which over all heads is n² · h.
double Dinov2Encoder::attentionFlops() const {
    const double n = tokens();
    return double(m_layers.size()) * 2.0 * 2.0 * n * n * m_hidden;
}

// Becomes part of packTag, so any change to this text makes the constructor ask for a pack with
// another tag. A change to the arithmetic that the pack's contents depend on has to show up here.
QByteArray Dinov2Encoder::signature() {
    return QByteArrayLiteral("dinov2 1; input ") + QByteArray::number(inputSide)
        + " rgb /255 imagenet mean/std; conv patches as product; class + bicubic A-0.75 half-pixel positions; pre-norm layers, "
          "layer scales folded, fused qkv, gelu erf rational 13/8; final norm; class + mean patch, l2; fma panels "
        + QByteArray::number(PackedMatrix::panelWidth);
}
