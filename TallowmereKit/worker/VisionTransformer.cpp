/*
 * Classifies a square RGB picture with a ViT model, giving one raw score per class. The
 * constructor fills the members from a pack (a cached file with the matrices already in panel
 * form) or else from the model's own files, and then writes the pack for the next start. logits()
 * cuts the picture into patch rows, makes tokens of them, sends these through layerPass() once per
 * layer and scores the class token. Its working buffers sit in a Scratch kept per thread, so calls
 * on different threads don't meet. readPack() and writePack() must agree on section names, shapes
 * and the order of constants.
 */
#include "VisionTransformer.h"

#include "ModelChecksums.h"
#include "PackedModelFile.h"
#include "layers/Attention.h"
#include "layers/Gelu.h"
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

// The weights of one encoder layer, in the order layerPass() uses them. Matrices are stored input
// × output, so a row of values times the matrix gives a row of results, and each bias has one
// value per output column.
struct VisionTransformer::Layer {
    std::vector<float> normBefore, normBeforeBias;
    PackedMatrix qkv; // hidden × 3·hidden: the queries', keys' and values' columns side by side
    std::vector<float> qkvBias;
    PackedMatrix output;
    std::vector<float> outputBias, normAfter, normAfterBias;
    PackedMatrix up, down;
    std::vector<float> upBias, downBias;
};

// One picture's activations, and per thread the attention's scratch. Kept
// by each thread between pictures: made once, so a picture allocates nothing
// but its logits.
struct VisionTransformer::Scratch {
    // x holds the tokens between steps. A product that adds its input back reads x and writes y,
    // and the two are then swapped, so a pointer into either is stale in meaning after a swap.
    std::vector<float> pixels, patches, x, y, normed, qkv, context, hidden;
    // The outer index is the part's number: parts run at the same time and must not share these
    // buffers.
    std::vector<std::vector<float>> scores, keys, values, queries; // per part of the attention
    // Makes room for one picture. The buffers outlive the call and may have served a larger model
    // on this thread, so they can be longer than needed: take lengths from the model's shape, not
    // from size().
    void reserve(unsigned parts, int hidden, int intermediate, int depth) {
        const size_t rows = size_t(tokens), padded = (rows + 15) / 16 * 16;
        constexpr size_t patchValues = 3 * patchSide * patchSide;
        grow(pixels, 3 * size_t(inputSide) * inputSide);
        grow(patches, size_t(patchCount) * patchValues);
        grow(x, rows * size_t(hidden));
        grow(y, rows * size_t(hidden));
        grow(normed, rows * size_t(hidden));
        grow(qkv, rows * 3 * size_t(hidden));
        grow(context, rows * size_t(hidden));
        grow(this->hidden, rows * size_t(intermediate));
        if (scores.size() < parts) {
            scores.resize(parts);
            keys.resize(parts);
            values.resize(parts);
            queries.resize(parts);
        }
        for (unsigned part = 0; part < parts; ++part) {
            // Rows are rounded up to whole sixteens here: 197 tokens would take 208. Scores and
            // queries have room for attentionRows rows rather than one per token, which keeps the
            // scratch small.
            grow(scores[part], Layers::attentionRows * padded);
            grow(keys[part], padded * size_t(depth));
            grow(values[part], rows * size_t(depth));
            grow(queries[part], Layers::attentionRows * size_t(depth));
        }
    }
    // Grows but never shrinks, so repeated pictures of one model cause no further allocation.
    static void grow(std::vector<float>& values, size_t count) {
        if (values.size() < count) values.resize(count);
    }
};

namespace {

QByteArray readWhole(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    return file.readAll();
}

nlohmann::json readJson(const QString& path, const char* what) {
    const QByteArray bytes = readWhole(path, what);
    // Parsing is told not to throw: broken text comes back as a discarded value, and the next line
    // turns it into the same kind of error as every other unusable file.
    nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw TallowmereError(QStringLiteral("the %1 %2 is not a JSON object").arg(QLatin1String(what), path));
    return json;
}

// The tag a pack is written with and asked for by: the arithmetic, the panel layout and a number
// for the list of sections. A change to what writePack() stores needs a new number, or packs of
// both forms would carry one tag.
QByteArray packTag() { return VisionTransformer::signature() + "; packed " + PackedMatrix::layout() + "; sections vit 1"; }

// A view, not a copy: the vector must stay alive and unchanged while the span is used.
template <typename T>
std::span<const T> all(const std::vector<T>& values) {
    return {values.data(), values.size()};
}

// The result owns its floats, so it doesn't lean on the pack's memory as the array it is copied
// from does.
std::vector<float> copied(const PackedModelFile& pack, const std::string& name, std::size_t count) {
    const auto values = pack.array<float>(name, count);
    return {values.begin(), values.end()};
}

// Needed for tensors read in readFiles(), whose weights file is closed when that method ends while
// the members live on.
std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

// Accepts 1 to `most`. The value is compared as 64 bits before it is narrowed: 4294967297 is
// refused, where a plain conversion to int would make it 1.
int positiveInteger(const nlohmann::json& config, const char* key, int most) {
    const auto found = config.find(key);
    if (found == config.end() || !found->is_number_integer() || found->get<int64_t>() <= 0 || found->get<int64_t>() > most)
        throw TallowmereError(QStringLiteral("the model's config.json has no usable %1").arg(QLatin1String(key)));
    return int(found->get<int64_t>());
}

// The preprocessing the model was trained with: its own config must name
// exactly the input this code makes.
void checkPreprocessing(const QString& path) {
    const nlohmann::json config = readJson(path, "preprocessor configuration");
    // A missing key passes; one that is there must be a list of three numbers, all equal to
    // `expected`. Each is rounded to float first, so a decimal in the file matches the float
    // constant it stands for.
    const auto three = [&](const char* key, float expected) {
        const auto found = config.find(key);
        if (found == config.end()) return true;
        if (!found->is_array() || found->size() != 3) return false;
        return std::all_of(found->begin(), found->end(), [&](const nlohmann::json& v) { return v.is_number() && v.get<float>() == expected; });
    };
    const auto size = config.find("size");
    // The size may be absent, one integer, or an object with height and width. A missing side
    // counts as 0 and so never matches.
    const bool sizeRight = size == config.end() || (size->is_number_integer() && size->get<int>() == VisionTransformer::inputSide)
        || (size->is_object() && size->value("height", 0) == VisionTransformer::inputSide
            && size->value("width", 0) == VisionTransformer::inputSide);
    if (!sizeRight || !three("image_mean", VisionTransformer::pixelMean) || !three("image_std", VisionTransformer::pixelSpread)
        || !config.value("do_normalize", true))
        throw TallowmereError(QStringLiteral("the model in %1 expects an input this classifier doesn't make").arg(QFileInfo(path).path()));
}

} // namespace

// The SHA-256 of the model as 64 hex digits. Each file's name and a newline go in before its
// bytes, so the same bytes under another name give another sum. The files are taken in the order
// of modelFiles(), which makes that order part of the result.
QByteArray VisionTransformer::checksumOf(const QString& folder) {
    // Freed by the pointer on every way out, including the exceptions that reading the files may
    // throw.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        throw TallowmereError(QStringLiteral("can't start a SHA-256 digest"));
    for (const QString& name : VisionTransformer::modelFiles()) {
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

// Reordering or adding names changes checksumOf(), and with it the sum by which a pack is found to
// belong to the model.
const QStringList& VisionTransformer::modelFiles() {
    static const QStringList files{QStringLiteral("config.json"), QStringLiteral("preprocessor_config.json"), QStringLiteral("model.safetensors")};
    return files;
}

QString VisionTransformer::defaultPackFile() { return AppPaths::caches() + QStringLiteral("/vision-transformer.bin"); }

VisionTransformer::VisionTransformer(const QString& folder, const QString& packFile) {
    // Before anything is read: see ModelChecksums.
    const auto identity = ModelChecksums::identify(checksumKind(), folder);
    std::optional<QByteArray> known = identity ? ModelChecksums::find(*identity) : std::nullopt;
    // Without a remembered sum the files are hashed here just when there is a pack to compare
    // with. With no pack they have to be read anyway, and readFiles() finds the sum itself.
    if (identity && !known && QFileInfo::exists(packFile)) {
        try {
            known = checksumOf(folder);
            ModelChecksums::remember(*identity, *known);
        } catch (const TallowmereError&) {
            // Unreadable files: reading them below says why.
        }
    }
    if (known) {
        // The pack is opened by tag and by checksum, so one made from other weights or by other
        // arithmetic is not what is asked for. No pack leads on to the model's files.
        if (auto pack = PackedModelFile::open(packFile, packTag(), *known)) {
            try {
                readPack(std::move(pack));
                m_checksum = *known;
                m_fromPack = true;
                return;
            } catch (const TallowmereError&) {
                // Sections that don't fit: made again from the files below.
                m_pack.reset();
                // readFiles() appends to both lists. Layers or names left from a half-read pack
                // would stay in front of the new ones, giving too many layers and shifted class
                // names.
                m_layers.clear();
                m_classNames.clear();
            }
        }
    }
    readFiles(folder, identity);
    // Without an identity no pack was looked for above, so none is written either.
    if (!identity) return;
    try {
        writePack(packFile);
    } catch (const std::exception&) {
        // An unwritable cache only means reading the model's files next time.
    }
}

// Defined here because destroying m_layers needs the whole of Layer, which this file defines.
VisionTransformer::~VisionTransformer() = default;

// Each head must get an equal share of the columns, and that share must fill whole panels. With
// panels of 16, 768 values in 12 heads give 64 each, four panels; 384 in 16 heads give 24 and are
// refused. m_heads must already be known to be above zero, since it divides here.
void VisionTransformer::checkShape() const {
    if (m_hidden % m_heads != 0 || (m_hidden / m_heads) % PackedMatrix::panelWidth != 0)
        throw TallowmereError(QStringLiteral("the model's %1 values in %2 heads are not heads of whole 16-value panels").arg(m_hidden).arg(m_heads));
}

void VisionTransformer::readFiles(const QString& folder, const std::optional<std::string>& identity) {
    const nlohmann::json config = readJson(folder + QStringLiteral("/config.json"), "model configuration");
    if (config.value("model_type", std::string()) != "vit")
        throw TallowmereError(QStringLiteral("the model in %1 is not a ViT model (model_type \"%2\")")
                                  .arg(folder, QString::fromStdString(config.value("model_type", std::string()))));
    // An absent activation, bias flag or channel count is read as the value this code runs. The
    // image and patch sizes have no such default and must be stated.
    if (config.value("hidden_act", std::string("gelu")) != "gelu" || !config.value("qkv_bias", true)
        || positiveInteger(config, "image_size", 4096) != inputSide || positiveInteger(config, "patch_size", 4096) != patchSide
        || config.value("num_channels", 3) != 3)
        throw TallowmereError(QStringLiteral("the model in %1 has an activation, input or patches this classifier doesn't run").arg(folder));
    checkPreprocessing(folder + QStringLiteral("/preprocessor_config.json"));
    m_hidden = positiveInteger(config, "hidden_size", 4096);
    m_heads = positiveInteger(config, "num_attention_heads", 256);
    m_intermediate = positiveInteger(config, "intermediate_size", 16384);
    const int layers = positiveInteger(config, "num_hidden_layers", 64);
    if (const auto eps = config.find("layer_norm_eps"); eps != config.end() && eps->is_number()) m_layerNormEpsilon = eps->get<float>();
    checkShape();
    const auto labels = config.find("id2label");
    if (labels == config.end() || !labels->is_object() || labels->empty() || labels->size() > 100000)
        throw TallowmereError(QStringLiteral("the model's config.json names no classes"));
    // Looked up by number because the JSON object is sorted as text, where "10" comes before "2".
    // The name at place i must belong to the classifier's output i. A gap is refused: labels 0, 1
    // and 3 fail at 2.
    for (size_t id = 0; id < labels->size(); ++id) {
        const auto label = labels->find(std::to_string(id));
        if (label == labels->end() || !label->is_string())
            throw TallowmereError(QStringLiteral("the model's config.json has no name for class %1").arg(id));
        m_classNames << QString::fromStdString(label->get<std::string>());
    }

    const SafetensorsFile weights(folder + QStringLiteral("/model.safetensors"));
    // Gives a view into `weights`, to be copied or packed before this method returns.
    const auto tensor = [&](const std::string& name, std::vector<int64_t> shape) { return weights.floats(name, shape); };
    const int64_t h = m_hidden, classes = m_classNames.size();

    // The constructor may have found or remembered the sum already; asking again then saves
    // hashing all the weights a second time.
    if (const auto known = identity ? ModelChecksums::find(*identity) : std::nullopt) {
        m_checksum = *known;
    } else {
        m_checksum = checksumOf(folder);
        if (identity) ModelChecksums::remember(*identity, m_checksum);
    }

    // The reference library keeps a linear layer's weights as out × in (and
    // the patches' convolution as out × channel × row × column, the same
    // thing for a patch read in that order); the products here take in ×
    // out, so each is turned over as it is packed.
    std::vector<float> turned;
    // Writes one out × in tensor into `turned`, whose rows are `columns` wide, starting at
    // `firstColumn`. With 768 values, the key weight for output 5 and input 2 moves from 5·768 + 2
    // = 3842 to 2·2304 + 768 + 5 = 5381. The caller sizes `turned` first.
    const auto transposed = [&](std::span<const float> outByIn, int64_t out, int64_t in, int64_t columns, int64_t firstColumn) {
        for (int64_t o = 0; o < out; ++o)
            for (int64_t i = 0; i < in; ++i) turned[size_t(i * columns + firstColumn + o)] = outByIn[size_t(o * in + i)];
    };
    // Overwrites `turned`, the one buffer all the matrices are turned over in, so anything built
    // up there must be packed before this is called.
    const auto linear = [&](const std::string& name, int64_t out, int64_t in) {
        turned.assign(size_t(in * out), 0.0f);
        transposed(tensor(name, {out, in}), out, in, out, 0);
        return PackedMatrix(turned.data(), int(in), int(out));
    };
    constexpr int64_t patchValues = 3 * patchSide * patchSide;
    turned.assign(size_t(patchValues * h), 0.0f);
    // The four dimensions are read as h rows of patchValues, which holds because logits() lays out
    // a patch by channel, then row, then column.
    transposed(tensor("vit.embeddings.patch_embeddings.projection.weight", {h, 3, patchSide, patchSide}), h, patchValues, h, 0);
    m_patchEmbedding = PackedMatrix(turned.data(), int(patchValues), int(h));
    m_patchBias = copied(tensor("vit.embeddings.patch_embeddings.projection.bias", {h}));
    m_classToken = copied(tensor("vit.embeddings.cls_token", {1, 1, h}));
    m_positions = copied(tensor("vit.embeddings.position_embeddings", {1, tokens, h}));
    for (int index = 0; index < layers; ++index) {
        const std::string at = "vit.encoder.layer." + std::to_string(index) + '.';
        Layer layer;
        layer.normBefore = copied(tensor(at + "layernorm_before.weight", {h}));
        layer.normBeforeBias = copied(tensor(at + "layernorm_before.bias", {h}));
        turned.assign(size_t(h * 3 * h), 0.0f);
        int64_t column = 0;
        // This order is fixed by layerPass(), which looks for queries at column 0, keys at h and
        // values at 2h. The biases are appended in the same order to stay with their columns.
        for (const char* part : {"query", "key", "value"}) {
            transposed(tensor(at + "attention.attention." + part + ".weight", {h, h}), h, h, 3 * h, column);
            const auto bias = tensor(at + "attention.attention." + part + ".bias", {h});
            layer.qkvBias.insert(layer.qkvBias.end(), bias.begin(), bias.end());
            column += h;
        }
        // Packed before the next line, as linear() reuses `turned`.
        layer.qkv = PackedMatrix(turned.data(), int(h), int(3 * h));
        layer.output = linear(at + "attention.output.dense.weight", h, h);
        layer.outputBias = copied(tensor(at + "attention.output.dense.bias", {h}));
        layer.normAfter = copied(tensor(at + "layernorm_after.weight", {h}));
        layer.normAfterBias = copied(tensor(at + "layernorm_after.bias", {h}));
        const int64_t wide = m_intermediate;
        layer.up = linear(at + "intermediate.dense.weight", wide, h);
        layer.upBias = copied(tensor(at + "intermediate.dense.bias", {wide}));
        layer.down = linear(at + "output.dense.weight", h, wide);
        layer.downBias = copied(tensor(at + "output.dense.bias", {h}));
        m_layers.push_back(std::move(layer));
    }
    // A configuration that names too few layers would otherwise run without an error and give the
    // scores of a cut-off model.
    if (weights.contains("vit.encoder.layer." + std::to_string(layers) + ".output.dense.weight"))
        throw TallowmereError(QStringLiteral("the model's weights have more layers than its config.json names"));
    m_finalNorm = copied(tensor("vit.layernorm.weight", {h}));
    m_finalNormBias = copied(tensor("vit.layernorm.bias", {h}));
    m_classifier = linear("classifier.weight", classes, h);
    m_classifierBias = copied(tensor("classifier.bias", {classes}));
}

// Fills the same members as readFiles(), from sections named as in writePack(). It may throw
// halfway with some members set; the constructor then goes on to the model's files.
void VisionTransformer::readPack(std::shared_ptr<const PackedModelFile> pack) {
    pack->populateExcept({});
    // In writePack()'s order: hidden size, layers, heads, feed-forward size, classes, input side,
    // patch side, and a last value that is not read.
    const auto integers = pack->array<int32_t>("constants.int", 8);
    const auto reals = pack->array<float>("constants.float", 1);
    m_hidden = integers[0];
    const int layers = integers[1];
    m_heads = integers[2];
    m_intermediate = integers[3];
    const int classes = integers[4];
    // Tested before the numbers serve as array sizes and before checkShape() divides by the heads.
    if (m_hidden <= 0 || m_hidden > 4096 || m_heads <= 0 || layers <= 0 || layers > 64 || m_intermediate <= 0 || m_intermediate > 16384
        || classes <= 0 || classes > 100000 || integers[5] != inputSide || integers[6] != patchSide)
        throw TallowmereError(QStringLiteral("the packed model's shape is damaged"));
    checkShape();
    m_layerNormEpsilon = reals[0];
    const auto names = pack->section("classNames");
    m_classNames = QString::fromUtf8(names.data(), qsizetype(names.size())).split(QLatin1Char('\n'));
    // The names are joined by newlines, so a name that held one would split in two. The count then
    // differs and the model's files are read instead.
    if (m_classNames.size() != classes) throw TallowmereError(QStringLiteral("the packed model's class names are damaged"));
    const size_t h = size_t(m_hidden), wide = size_t(m_intermediate);
    constexpr size_t patchValues = 3 * patchSide * patchSide;
    // The floats to ask for follow from the shape, by the same PackedMatrix rule that laid them
    // out. Rows are inputs and columns outputs, as in readFiles().
    const auto matrix = [&](const std::string& name, size_t rows, size_t cols) {
        return PackedMatrix::fromPacked(pack->array<float>(name, PackedMatrix::packedFloats(int(rows), int(cols))).data(), int(rows), int(cols));
    };
    m_patchEmbedding = matrix("patch", patchValues, h);
    m_patchBias = copied(*pack, "patchBias", h);
    m_classToken = copied(*pack, "classToken", h);
    m_positions = copied(*pack, "positions", size_t(tokens) * h);
    for (int index = 0; index < layers; ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        Layer layer;
        layer.normBefore = copied(*pack, at + "normBefore", h);
        layer.normBeforeBias = copied(*pack, at + "normBeforeBias", h);
        layer.qkv = matrix(at + "qkv", h, 3 * h);
        layer.qkvBias = copied(*pack, at + "qkvBias", 3 * h);
        layer.output = matrix(at + "output", h, h);
        layer.outputBias = copied(*pack, at + "outputBias", h);
        layer.normAfter = copied(*pack, at + "normAfter", h);
        layer.normAfterBias = copied(*pack, at + "normAfterBias", h);
        layer.up = matrix(at + "up", h, wide);
        layer.upBias = copied(*pack, at + "upBias", wide);
        layer.down = matrix(at + "down", wide, h);
        layer.downBias = copied(*pack, at + "downBias", h);
        m_layers.push_back(std::move(layer));
    }
    m_finalNorm = copied(*pack, "finalNorm", h);
    m_finalNormBias = copied(*pack, "finalNormBias", h);
    m_classifier = matrix("classifier", h, size_t(classes));
    m_classifierBias = copied(*pack, "classifierBias", size_t(classes));
    // Last, because `matrix` and the copies above still read through `pack`, and so that the
    // member is set just for a pack that fitted throughout. The matrices were made from pointers
    // into its data.
    m_pack = std::move(pack);
}

// Stores the matrices in packed form, so that reading them back needs no turning over. A failure
// is thrown to the constructor, which carries on with the model it has.
void VisionTransformer::writePack(const QString& packFile) const {
    // Eight values, the number readPack() asks for; the closing 0 fills the last place.
    const std::vector<int32_t> integers{m_hidden, int32_t(m_layers.size()), m_heads, m_intermediate, int32_t(m_classNames.size()),
                                        inputSide, patchSide, 0};
    const std::vector<float> reals{m_layerNormEpsilon};
    const QByteArray names = m_classNames.join(QLatin1Char('\n')).toUtf8();
    PackedModelFile::Writer writer;
    writer.add("constants.int", all(integers));
    writer.add("constants.float", all(reals));
    writer.add("classNames", names.constData(), size_t(names.size()));
    writer.add("patch", m_patchEmbedding.packed());
    writer.add("patchBias", all(m_patchBias));
    writer.add("classToken", all(m_classToken));
    writer.add("positions", all(m_positions));
    for (size_t index = 0; index < m_layers.size(); ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        const Layer& layer = m_layers[index];
        writer.add(at + "normBefore", all(layer.normBefore));
        writer.add(at + "normBeforeBias", all(layer.normBeforeBias));
        writer.add(at + "qkv", layer.qkv.packed());
        writer.add(at + "qkvBias", all(layer.qkvBias));
        writer.add(at + "output", layer.output.packed());
        writer.add(at + "outputBias", all(layer.outputBias));
        writer.add(at + "normAfter", all(layer.normAfter));
        writer.add(at + "normAfterBias", all(layer.normAfterBias));
        writer.add(at + "up", layer.up.packed());
        writer.add(at + "upBias", all(layer.upBias));
        writer.add(at + "down", layer.down.packed());
        writer.add(at + "downBias", all(layer.downBias));
    }
    writer.add("finalNorm", all(m_finalNorm));
    writer.add("finalNormBias", all(m_finalNormBias));
    writer.add("classifier", m_classifier.packed());
    writer.add("classifierBias", all(m_classifierBias));
    // The checksum ties the pack to the model's files, so m_checksum must be set before this runs,
    // as readFiles() does.
    writer.write(packFile, packTag(), m_checksum);
}

// One pre-norm layer over the picture's tokens in s.x: x += attention(norm(x)),
// then x += feed-forward(norm(x)).
void VisionTransformer::layerPass(const Layer& layer, Scratch& s, const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const int n = tokens;
    const size_t h = size_t(m_hidden);
    const size_t depth = h / size_t(m_heads);
    // Keeps the size of the dot products from growing with the head's depth: 64 values give 1/8.
    const float scale = 1.0f / std::sqrt(float(depth));
    Layers::layerNorm(s.x.data(), s.normed.data(), n, m_hidden, layer.normBefore.data(), layer.normBeforeBias.data(), m_layerNormEpsilon,
                      parallel);
    // Each token's row comes out 3h wide, its queries, keys and values one after another, and
    // within each third the heads lie side by side.
    layer.qkv.multiply(s.normed.data(), h, n, s.qkv.data(), 3 * h, layer.qkvBias.data(), Activation::none, parallel);
    // One task per head, taken in turn by the parts.
    const unsigned parts = std::min<unsigned>(unsigned(m_heads), parallel.threads());
    // Parts draw head numbers from this counter until none are left, so a slow part doesn't hold
    // up the rest. Who computes a head makes no difference: each writes its own columns of the
    // context.
    std::atomic<int> next{0};
    parallel(parts, [&](unsigned part) {
        for (int head = next.fetch_add(1); head < m_heads; head = next.fetch_add(1)) {
            // With 768 values in heads of 64, head 2 reads its queries from column 128, its keys
            // from 896 and its values from 1664, stepping 2304 floats per token. It writes columns
            // 128 to 191 of the context.
            const float* rows = s.qkv.data() + size_t(head) * depth;
            Layers::attend(rows, rows + h, rows + 2 * h, 3 * h, size_t(n), depth, scale, s.context.data() + size_t(head) * depth, h,
                           s.keys[part].data(), s.values[part].data(), s.queries[part].data(), s.scores[part].data());
        }
    });
    // The last argument is added to the product, so y becomes x plus the attention's output. x is
    // still being read meanwhile, which is why the sum goes to the other buffer.
    layer.output.multiply(s.context.data(), h, n, s.y.data(), h, layer.outputBias.data(), Activation::none, parallel, s.x.data());
    std::swap(s.x, s.y);
    Layers::layerNorm(s.x.data(), s.normed.data(), n, m_hidden, layer.normAfter.data(), layer.normAfterBias.data(), m_layerNormEpsilon,
                      parallel);
    const size_t wide = size_t(m_intermediate);
    layer.up.multiply(s.normed.data(), h, n, s.hidden.data(), wide, layer.upBias.data(), Activation::none, parallel);
    // Applied in place to the widened rows, between the two products.
    Layers::gelu(s.hidden.data(), n, m_intermediate, wide, parallel);
    layer.down.multiply(s.hidden.data(), wide, n, s.y.data(), h, layer.downBias.data(), Activation::none, parallel, s.x.data());
    // The second swap leaves the layer's result in s.x, where the next layer and logits() look for
    // it.
    std::swap(s.x, s.y);
}

// Takes the picture as rows of interleaved red, green and blue bytes. The scores are returned as
// the classifier gives them, not turned into probabilities, and score i belongs to class name i.
std::vector<float> VisionTransformer::logits(std::span<const uint8_t> rgb, const ParallelRun& parallel) const {
    if (rgb.size() != size_t(inputSide) * inputSide * 3)
        throw TallowmereError(QStringLiteral("the classifier's input is not one %1×%1 colour picture").arg(inputSide));
    thread_local Scratch scratch;
    // Passed on by reference so that the parallel parts work in the calling thread's buffers.
    // Naming the thread_local itself inside their code would give each thread its own.
    Scratch& s = scratch;
    s.reserve(std::max(1u, parallel.threads()), m_hidden, m_intermediate, m_hidden / m_heads);
    const size_t h = size_t(m_hidden);
    constexpr size_t plane = size_t(inputSide) * inputSide;
    constexpr int across = inputSide / patchSide;
    constexpr size_t patchValues = 3 * patchSide * patchSide;

    // Each channel as a plane of (x / 255 − mean) / spread, then every patch
    // as one row in the convolution's order: channel, row, column.
    for (size_t i = 0; i < plane; ++i)
        for (size_t c = 0; c < 3; ++c) s.pixels[c * plane + i] = (float(rgb[i * 3 + c]) / 255.0f - pixelMean) / pixelSpread;
    for (int p = 0; p < patchCount; ++p) {
        // Patches are numbered row by row. With 14 across and a side of 16, patch 15 is the second
        // in the second row: top 16, left 16.
        const int top = p / across * patchSide, left = p % across * patchSide;
        // Moves on by patchSide after each copied line; three channels of patchSide lines fill
        // exactly one row of patchValues.
        float* row = s.patches.data() + size_t(p) * patchValues;
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < patchSide; ++y, row += patchSide)
                std::memcpy(row, s.pixels.data() + size_t(c) * plane + size_t(top + y) * inputSide + size_t(left), patchSide * sizeof(float));
    }
    // Token 0 is the class token, tokens 1… the patches; each plus its position.
    m_patchEmbedding.multiply(s.patches.data(), patchValues, patchCount, s.x.data() + h, h, m_patchBias.data(), PackedMatrix::Activation::none,
                              parallel);
    // The product above began one row down, leaving row 0 for this. Both must be in place before
    // the positions are added, as there is one for every token. Together they overwrite all that
    // the previous picture left in x.
    std::memcpy(s.x.data(), m_classToken.data(), h * sizeof(float));
    for (size_t i = 0; i < size_t(tokens) * h; ++i) s.x[i] += m_positions[i];

    // In order, as each layer starts from what the one before left in s.x.
    for (const Layer& layer : m_layers) layerPass(layer, s, parallel);

    // Only the class token reaches the classifier.
    Layers::layerNorm(s.x.data(), s.normed.data(), 1, m_hidden, m_finalNorm.data(), m_finalNormBias.data(), m_layerNormEpsilon);
    // Allocated afresh because it is handed to the caller, unlike the scratch.
    std::vector<float> out(size_t(m_classNames.size()));
    m_classifier.multiply(s.normed.data(), h, 1, out.data(), out.size(), m_classifierBias.data());
    return out;
}

double VisionTransformer::flops() const {
    const double n = tokens, h = m_hidden, wide = m_intermediate;
    // A multiply and an add count two. Per token the terms are the fused product (3h²), the output
    // product (h²) and the two feed-forward products; then come the attention's scores and its
    // weighted sums, 2n²h each. For 197 tokens, 768 values and 3072 wide that is 2.79 + 0.12,
    // about 2.91 billion a layer. Norms, GELU and softmax are left out.
    const double perLayer = 2.0 * n * (3 * h * h + h * h + 2 * h * wide) + 2.0 * 2.0 * n * n * h;
    // The patch product runs once per patch, the classifier once per picture, for the class token
    // alone.
    return 2.0 * patchCount * (3 * patchSide * patchSide) * h + double(m_layers.size()) * perLayer
        + 2.0 * h * double(m_classNames.size());
}

// Describes the arithmetic in words and numbers. It is part of packTag(), so a change that alters
// the results should alter this text too.
QByteArray VisionTransformer::signature() {
    // Nine significant digits are enough to tell any two floats apart, so a change of either
    // constant shows in the text.
    return QByteArrayLiteral("vit 1; ") + QByteArray::number(inputSide) + " square, patches " + QByteArray::number(patchSide)
        + " as a product, (x/255 - " + QByteArray::number(double(pixelMean), 'g', 9) + ") / " + QByteArray::number(double(pixelSpread), 'g', 9)
        + "; class token + positions; pre-norm layers, fused qkv, gelu erf rational 13/8; final norm of the class token; classifier; "
          "fma panels "
        + QByteArray::number(PackedMatrix::panelWidth);
}
