#include "SentenceEncoder.h"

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
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

struct SentenceEncoder::Layer {
    PackedMatrix qkv; // hidden × 3·hidden: the queries', keys' and values' columns side by side
    std::vector<float> qkvBias;
    PackedMatrix output;
    std::vector<float> outputBias, attentionNorm, attentionNormBias;
    PackedMatrix up, down;
    std::vector<float> upBias, downBias, outputNorm, outputNormBias;
};

// The activations of every row of a pass (the windows' tokens stacked),
// and per thread the attention's scratch. Kept by each thread between
// passes: it only ever grows, so a pass allocates nothing.
struct SentenceEncoder::Scratch {
    std::vector<float> x, y, qkv, context, hidden;
    std::vector<std::vector<float>> scores, keys, values, queries; // per part of the attention
    void reserve(int n, unsigned parts, int hidden, int intermediate, int depth) {
        const size_t rows = size_t(std::max(n, 1));
        grow(x, rows * size_t(hidden));
        grow(y, rows * size_t(hidden));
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
            grow(scores[part], Layers::attentionRows * size_t(maxTokens));
            grow(keys[part], size_t(maxTokens) * size_t(depth));
            grow(values[part], size_t(maxTokens) * size_t(depth));
            grow(queries[part], Layers::attentionRows * size_t(depth));
        }
    }
    static void grow(std::vector<float>& values, size_t count) {
        if (values.size() < count) values.resize(count);
    }
};

namespace {

const QString poolingFile = QStringLiteral("1_Pooling/config.json");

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

// SHA-256 (hex) of the model's files in the order of modelFiles(), each
// preceded by its name (a missing pooling file hashes as its name alone):
// the bytes the encoder is made from. Through the crypto library (the CPU's
// SHA extensions): a worker whose remembered checksum is gone computes it
// before it can answer.
QByteArray checksumOfFiles(const QString& folder) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        throw TallowmereError(QStringLiteral("can't start a SHA-256 digest"));
    for (const QString& name : SentenceEncoder::modelFiles()) {
        const QByteArray label = name.toUtf8() + '\n';
        EVP_DigestUpdate(digest.get(), label.constData(), size_t(label.size()));
        const QString path = folder + QLatin1Char('/') + name;
        if (name == poolingFile && !QFileInfo::exists(path)) continue;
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

// The packed file's form: the forward pass's constants, the packing of this
// build and the sections' layout.
QByteArray packTag() { return SentenceEncoder::signature() + "; packed " + PackedMatrix::layout() + "; sections bert 1"; }

// The identity of the packed file with that of the code that packs and
// reads it (the object holding this function, and the running program): a
// file this code has opened whole before is known by it (ModelChecksums).
// None when one of them can't be stat'ed.
std::optional<std::string> openedPackIdentity(const QString& packFile) {
    QStringList files{packFile, QStringLiteral("/proc/self/exe")};
    Dl_info code{};
    if (dladdr(reinterpret_cast<const void*>(&packTag), &code) == 0 || !code.dli_fname) return std::nullopt;
    // A bare name is the program's own as typed (found through PATH), which
    // /proc/self/exe already names; a shared object comes with its path.
    const QString object = QFile::decodeName(code.dli_fname);
    if (object.contains(u'/')) files.append(object);
    return ModelChecksums::identifyFiles(QStringLiteral("sentence encoder packed file opened"), files);
}

template <typename T>
std::span<const T> all(const std::vector<T>& values) {
    return {values.data(), values.size()};
}

std::vector<float> copied(const PackedModelFile& pack, const std::string& name, std::size_t count) {
    const auto values = pack.array<float>(name, count);
    return {values.begin(), values.end()};
}

std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

int positiveInteger(const nlohmann::json& config, const char* key, int most) {
    const auto found = config.find(key);
    if (found == config.end() || !found->is_number_integer() || found->get<int64_t>() <= 0 || found->get<int64_t>() > most)
        throw TallowmereError(QStringLiteral("the model's config.json has no usable %1").arg(QLatin1String(key)));
    return int(found->get<int64_t>());
}

} // namespace

const QStringList& SentenceEncoder::modelFiles() {
    static const QStringList files{QStringLiteral("config.json"), QStringLiteral("tokenizer_config.json"), QStringLiteral("vocab.txt"),
                                   poolingFile, QStringLiteral("model.safetensors")};
    return files;
}

QString SentenceEncoder::defaultPackFile() { return AppPaths::caches() + QStringLiteral("/sentence-encoder.bin"); }

SentenceEncoder::SentenceEncoder(const QString& folder, const QString& packFile) {
    // Before anything is read: see ModelChecksums.
    const auto identity = ModelChecksums::identify(QStringLiteral("sentence encoder sha256"), folder);
    // Files whose checksum is known (remembered for exactly these files) are
    // read from the packed file made from them, when it passes its checks.
    // Files not seen before (a new copy, a change) are hashed first when a
    // packed file exists: the same bytes elsewhere still use it.
    std::optional<QByteArray> known = identity ? ModelChecksums::find(*identity) : std::nullopt;
    if (identity && !known && QFileInfo::exists(packFile)) {
        try {
            known = checksumOfFiles(folder);
            ModelChecksums::remember(*identity, *known);
        } catch (const TallowmereError&) {
            // Unreadable files: reading them below says why.
        }
    }
    if (known) {
        // A packed file this very code opened whole before, unchanged since,
        // is mapped and checked without hashing anything: neither the tag
        // (the packing of a probe) nor the digest is computed again. Its
        // identity is taken before it is read, like the model files'.
        const auto packIdentity = openedPackIdentity(packFile);
        const bool openedBefore = packIdentity && ModelChecksums::find(*packIdentity) == known;
        if (auto pack = openedBefore ? PackedModelFile::openOpenedBefore(packFile, *known)
                                     : PackedModelFile::open(packFile, packTag(), *known)) {
            try {
                readPack(std::move(pack));
                m_checksum = *known;
                m_fromPack = true;
                m_packOpenedBefore = openedBefore;
                if (packIdentity && !openedBefore) ModelChecksums::remember(*packIdentity, *known);
                return;
            } catch (const TallowmereError&) {
                // Sections that don't fit: made again from the files below.
                m_tokenizer.reset();
                m_pack.reset();
                m_embeddings = m_positions = nullptr;
                m_layers.clear();
            }
        }
    }
    readFiles(folder, identity);
    if (!identity) return;
    try {
        writePack(packFile);
    } catch (const std::exception&) {
        // An unwritable cache only means reading the model's files next time.
    }
}

SentenceEncoder::~SentenceEncoder() = default;

void SentenceEncoder::checkShape() const {
    if (m_hidden % m_heads != 0 || (m_hidden / m_heads) % PackedMatrix::panelWidth != 0)
        throw TallowmereError(QStringLiteral("the model's %1 values in %2 heads are not heads of whole 16-value panels").arg(m_hidden).arg(m_heads));
}

void SentenceEncoder::readFiles(const QString& folder, const std::optional<std::string>& identity) {
    const nlohmann::json config = readJson(folder + QStringLiteral("/config.json"), "model configuration");
    if (config.value("model_type", std::string()) != "bert")
        throw TallowmereError(QStringLiteral("the model in %1 is not a BERT model (model_type \"%2\")")
                                  .arg(folder, QString::fromStdString(config.value("model_type", std::string()))));
    if (config.value("hidden_act", std::string("gelu")) != "gelu" || config.value("position_embedding_type", std::string("absolute")) != "absolute")
        throw TallowmereError(QStringLiteral("the model in %1 uses an activation or positions this encoder doesn't run").arg(folder));
    m_hidden = positiveInteger(config, "hidden_size", 4096);
    m_heads = positiveInteger(config, "num_attention_heads", 256);
    m_intermediate = positiveInteger(config, "intermediate_size", 16384);
    const int layers = positiveInteger(config, "num_hidden_layers", 64);
    const int positions = positiveInteger(config, "max_position_embeddings", 1 << 16);
    m_vocabulary = positiveInteger(config, "vocab_size", 1 << 22);
    if (positions < maxTokens) throw TallowmereError(QStringLiteral("the model reads fewer than %1 tokens").arg(maxTokens));
    if (const auto eps = config.find("layer_norm_eps"); eps != config.end() && eps->is_number()) m_layerNormEpsilon = eps->get<float>();
    checkShape();

    bool lowerCase = true;
    if (QFileInfo::exists(folder + QStringLiteral("/tokenizer_config.json"))) {
        const nlohmann::json tokenizerConfig = readJson(folder + QStringLiteral("/tokenizer_config.json"), "tokenizer configuration");
        if (const auto lower = tokenizerConfig.find("do_lower_case"); lower != tokenizerConfig.end() && lower->is_boolean())
            lowerCase = lower->get<bool>();
    }
    m_tokenizer.emplace(readWhole(folder + QStringLiteral("/vocab.txt"), "vocabulary"), lowerCase);
    if (m_tokenizer->vocabularySize() > m_vocabulary)
        throw TallowmereError(QStringLiteral("the vocabulary has more pieces than the model has embeddings"));
    if (QFileInfo::exists(folder + QLatin1Char('/') + poolingFile)) {
        const nlohmann::json pooling = readJson(folder + QLatin1Char('/') + poolingFile, "pooling configuration");
        m_firstTokenPooling = pooling.value("pooling_mode_cls_token", false);
        if (!m_firstTokenPooling && !pooling.value("pooling_mode_mean_tokens", true))
            throw TallowmereError(QStringLiteral("the model pools its tokens in a way this encoder doesn't run"));
    }

    m_weights = std::make_shared<const SafetensorsFile>(folder + QStringLiteral("/model.safetensors"));
    const SafetensorsFile& weights = *m_weights;
    const std::string root = weights.contains("bert.embeddings.word_embeddings.weight") ? "bert." : "";
    const auto tensor = [&](const std::string& name, std::vector<int64_t> shape) { return weights.floats(root + name, shape); };
    const int64_t h = m_hidden;

    // The checksum of the files: remembered from an earlier process for the
    // very same files, or computed over them.
    if (const auto known = identity ? ModelChecksums::find(*identity) : std::nullopt) {
        m_checksum = *known;
    } else {
        m_checksum = checksumOfFiles(folder);
        if (identity) ModelChecksums::remember(*identity, m_checksum);
    }

    // Read where the file is mapped: a query touches a few rows only.
    m_embeddings = tensor("embeddings.word_embeddings.weight", {m_vocabulary, h}).data();
    m_positions = tensor("embeddings.position_embeddings.weight", {positions, h}).data();
    const std::vector<int64_t> types = weights.shape(root + "embeddings.token_type_embeddings.weight");
    if (types.size() != 2 || types[0] < 1) throw TallowmereError(QStringLiteral("the model has no segment embeddings"));
    m_tokenType = copied(tensor("embeddings.token_type_embeddings.weight", types).first(size_t(h)));
    m_embeddingNorm = copied(tensor("embeddings.LayerNorm.weight", {h}));
    m_embeddingNormBias = copied(tensor("embeddings.LayerNorm.bias", {h}));

    // The reference library keeps a linear layer's weights as out × in; the
    // products here take in × out, so each is turned over as it is packed.
    std::vector<float> turned;
    const auto transposed = [&](std::span<const float> outByIn, int64_t out, int64_t in, int64_t columns, int64_t firstColumn) {
        for (int64_t o = 0; o < out; ++o)
            for (int64_t i = 0; i < in; ++i) turned[size_t(i * columns + firstColumn + o)] = outByIn[size_t(o * in + i)];
    };
    for (int index = 0; index < layers; ++index) {
        const std::string at = "encoder.layer." + std::to_string(index) + '.';
        Layer layer;
        turned.assign(size_t(h * 3 * h), 0.0f);
        layer.qkvBias.clear();
        int64_t column = 0;
        for (const char* part : {"query", "key", "value"}) {
            transposed(tensor(at + "attention.self." + part + ".weight", {h, h}), h, h, 3 * h, column);
            const auto bias = tensor(at + "attention.self." + part + ".bias", {h});
            layer.qkvBias.insert(layer.qkvBias.end(), bias.begin(), bias.end());
            column += h;
        }
        layer.qkv = PackedMatrix(turned.data(), int(h), int(3 * h));
        turned.assign(size_t(h * h), 0.0f);
        transposed(tensor(at + "attention.output.dense.weight", {h, h}), h, h, h, 0);
        layer.output = PackedMatrix(turned.data(), int(h), int(h));
        layer.outputBias = copied(tensor(at + "attention.output.dense.bias", {h}));
        layer.attentionNorm = copied(tensor(at + "attention.output.LayerNorm.weight", {h}));
        layer.attentionNormBias = copied(tensor(at + "attention.output.LayerNorm.bias", {h}));
        const int64_t wide = m_intermediate;
        turned.assign(size_t(h * wide), 0.0f);
        transposed(tensor(at + "intermediate.dense.weight", {wide, h}), wide, h, wide, 0);
        layer.up = PackedMatrix(turned.data(), int(h), int(wide));
        layer.upBias = copied(tensor(at + "intermediate.dense.bias", {wide}));
        turned.assign(size_t(wide * h), 0.0f);
        transposed(tensor(at + "output.dense.weight", {h, wide}), h, wide, h, 0);
        layer.down = PackedMatrix(turned.data(), int(wide), int(h));
        layer.downBias = copied(tensor(at + "output.dense.bias", {h}));
        layer.outputNorm = copied(tensor(at + "output.LayerNorm.weight", {h}));
        layer.outputNormBias = copied(tensor(at + "output.LayerNorm.bias", {h}));
        m_layers.push_back(std::move(layer));
    }
    if (weights.contains(root + "encoder.layer." + std::to_string(layers) + ".output.dense.weight"))
        throw TallowmereError(QStringLiteral("the model's weights have more layers than its config.json names"));
}

void SentenceEncoder::readPack(std::shared_ptr<const PackedModelFile> pack) {
    // A query reads a few rows of the embedding table, and every weight.
    pack->populateExcept("embeddings");
    const auto integers = pack->array<int32_t>("constants.int", 8);
    const auto reals = pack->array<float>("constants.float", 1);
    m_vocabulary = integers[0];
    m_hidden = integers[1];
    const int layers = integers[2];
    m_heads = integers[3];
    m_intermediate = integers[4];
    const bool lowerCase = integers[5] != 0;
    m_firstTokenPooling = integers[6] != 0;
    if (m_vocabulary <= 0 || m_vocabulary > (1 << 22) || m_hidden <= 0 || m_hidden > 4096 || m_heads <= 0 || layers <= 0
        || layers > 64 || m_intermediate <= 0 || m_intermediate > 16384)
        throw TallowmereError(QStringLiteral("the packed model's shape is damaged"));
    checkShape();
    m_layerNormEpsilon = reals[0];
    const auto vocabulary = pack->section("vocabulary");
    m_tokenizer.emplace(QByteArray(vocabulary.data(), qsizetype(vocabulary.size())), lowerCase);
    if (m_tokenizer->vocabularySize() > m_vocabulary) throw TallowmereError(QStringLiteral("the packed model's vocabulary is damaged"));
    const size_t h = size_t(m_hidden), wide = size_t(m_intermediate);
    m_embeddings = pack->array<float>("embeddings", size_t(m_vocabulary) * h).data();
    m_positions = pack->array<float>("positions", size_t(maxTokens) * h).data();
    m_tokenType = copied(*pack, "tokenType", h);
    m_embeddingNorm = copied(*pack, "embeddingNorm", h);
    m_embeddingNormBias = copied(*pack, "embeddingNormBias", h);
    const auto matrix = [&](const std::string& name, size_t rows, size_t cols) {
        return PackedMatrix::fromPacked(pack->array<float>(name, PackedMatrix::packedFloats(int(rows), int(cols))).data(), int(rows), int(cols));
    };
    for (int index = 0; index < layers; ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        Layer layer;
        layer.qkv = matrix(at + "qkv", h, 3 * h);
        layer.qkvBias = copied(*pack, at + "qkvBias", 3 * h);
        layer.output = matrix(at + "output", h, h);
        layer.outputBias = copied(*pack, at + "outputBias", h);
        layer.attentionNorm = copied(*pack, at + "attentionNorm", h);
        layer.attentionNormBias = copied(*pack, at + "attentionNormBias", h);
        layer.up = matrix(at + "up", h, wide);
        layer.upBias = copied(*pack, at + "upBias", wide);
        layer.down = matrix(at + "down", wide, h);
        layer.downBias = copied(*pack, at + "downBias", h);
        layer.outputNorm = copied(*pack, at + "outputNorm", h);
        layer.outputNormBias = copied(*pack, at + "outputNormBias", h);
        m_layers.push_back(std::move(layer));
    }
    m_pack = std::move(pack);
}

void SentenceEncoder::writePack(const QString& packFile) const {
    const std::vector<int32_t> integers{m_vocabulary, m_hidden, int32_t(m_layers.size()), m_heads, m_intermediate,
                                        m_tokenizer->lowerCase() ? 1 : 0, m_firstTokenPooling ? 1 : 0, 0};
    const std::vector<float> reals{m_layerNormEpsilon};
    const size_t h = size_t(m_hidden);
    PackedModelFile::Writer writer;
    writer.add("constants.int", all(integers));
    writer.add("constants.float", all(reals));
    writer.add("vocabulary", m_tokenizer->vocabulary().constData(), size_t(m_tokenizer->vocabulary().size()));
    writer.add("embeddings", m_embeddings, size_t(m_vocabulary) * h * sizeof(float));
    writer.add("positions", m_positions, size_t(maxTokens) * h * sizeof(float));
    writer.add("tokenType", all(m_tokenType));
    writer.add("embeddingNorm", all(m_embeddingNorm));
    writer.add("embeddingNormBias", all(m_embeddingNormBias));
    for (size_t index = 0; index < m_layers.size(); ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        const Layer& layer = m_layers[index];
        writer.add(at + "qkv", layer.qkv.packed());
        writer.add(at + "qkvBias", all(layer.qkvBias));
        writer.add(at + "output", layer.output.packed());
        writer.add(at + "outputBias", all(layer.outputBias));
        writer.add(at + "attentionNorm", all(layer.attentionNorm));
        writer.add(at + "attentionNormBias", all(layer.attentionNormBias));
        writer.add(at + "up", layer.up.packed());
        writer.add(at + "upBias", all(layer.upBias));
        writer.add(at + "down", layer.down.packed());
        writer.add(at + "downBias", all(layer.downBias));
        writer.add(at + "outputNorm", all(layer.outputNorm));
        writer.add(at + "outputNormBias", all(layer.outputNormBias));
    }
    writer.write(packFile, packTag(), m_checksum);
}

void SentenceEncoder::layerPass(const Layer& layer, std::span<const Window> windows, int n, Scratch& s,
                                const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const size_t h = size_t(m_hidden);
    const size_t depth = h / size_t(m_heads);
    const float scale = 1.0f / std::sqrt(float(depth));
    layer.qkv.multiply(s.x.data(), h, n, s.qkv.data(), 3 * h, layer.qkvBias.data(), Activation::none, parallel);

    // Attention within each window, head by head: one task per window and
    // head, taken in turn by the parts.
    const size_t tasks = windows.size() * size_t(m_heads);
    const unsigned parts = unsigned(std::min<size_t>(tasks, parallel.threads()));
    std::atomic<size_t> next{0};
    parallel(parts, [&](unsigned part) {
        for (size_t task = next.fetch_add(1); task < tasks; task = next.fetch_add(1)) {
            const Window& window = windows[task / size_t(m_heads)];
            const size_t head = task % size_t(m_heads);
            const float* rows = s.qkv.data() + size_t(window.first) * 3 * h + head * depth;
            Layers::attend(rows, rows + h, rows + 2 * h, 3 * h, size_t(window.count), depth, scale,
                           s.context.data() + size_t(window.first) * h + head * depth, h, s.keys[part].data(), s.values[part].data(),
                           s.queries[part].data(), s.scores[part].data());
        }
    });
    // The attention's output plus the residual, normalised; then the
    // feed-forward block's, the same way.
    layer.output.multiply(s.context.data(), h, n, s.y.data(), h, layer.outputBias.data(), Activation::none, parallel, s.x.data());
    Layers::layerNorm(s.y.data(), s.y.data(), n, m_hidden, layer.attentionNorm.data(), layer.attentionNormBias.data(),
                      m_layerNormEpsilon, parallel);
    const size_t wide = size_t(m_intermediate);
    layer.up.multiply(s.y.data(), h, n, s.hidden.data(), wide, layer.upBias.data(), Activation::none, parallel);
    Layers::gelu(s.hidden.data(), n, m_intermediate, wide, parallel);
    layer.down.multiply(s.hidden.data(), wide, n, s.x.data(), h, layer.downBias.data(), Activation::none, parallel, s.y.data());
    Layers::layerNorm(s.x.data(), s.x.data(), n, m_hidden, layer.outputNorm.data(), layer.outputNormBias.data(), m_layerNormEpsilon,
                      parallel);
}

std::optional<std::vector<float>> SentenceEncoder::encode(std::span<const int32_t> pieces) const {
    const std::span<const int32_t> one[] = {pieces};
    return std::move(encodeMany(one).front());
}

std::vector<std::optional<std::vector<float>>> SentenceEncoder::encodeMany(std::span<const std::span<const int32_t>> inputs,
                                                                           const ParallelRun& parallel) const {
    std::vector<std::optional<std::vector<float>>> results(inputs.size());
    // A window's tokens: its pieces with [CLS] and [SEP] around them.
    const auto rowsOf = [&](size_t i) { return inputs[i].empty() ? 0 : int(std::min<size_t>(inputs[i].size(), windowPieces)) + 2; };
    // Windows enough for every thread (a request of many texts): each
    // thread takes passes of its own, a few windows each, as it comes free,
    // instead of every thread meeting the others after each of a pass's
    // steps. One held up by other processes then holds up only its own
    // windows. A window's vector is the same either way.
    if (const unsigned threads = parallel.threads(); threads > 1) {
        size_t left = 0;
        int fewest = 0, rows = 0; // passes of threadPassRows
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (fewest == 0 || (rows > 0 && rows + rowsOf(i) > threadPassRows)) {
                ++fewest;
                rows = 0;
            }
            rows += rowsOf(i);
            left += size_t(rowsOf(i));
        }
        // Passes as long as the rows left fill two for each thread, up to
        // threadPassMostRows, and to twice passRows over all the threads
        // together (each thread keeps the scratch of its longest pass): a
        // thread runs fewer, longer passes closer to the machine's rate.
        // They shrink as the rows run out, down to threadPassRows, so the
        // threads end together.
        const size_t most = std::max<size_t>(threadPassRows, std::min<size_t>(threadPassMostRows, 2 * passRows / threads));
        std::vector<std::pair<size_t, size_t>> groups; // [begin, end) of inputs
        if (fewest >= 2 * int(threads)) {
            int limit = 0;
            rows = 0;
            for (size_t i = 0; i < inputs.size(); ++i) {
                if (groups.empty() || (rows > 0 && rows + rowsOf(i) > limit)) {
                    groups.push_back({i, i});
                    rows = 0;
                    limit = int(std::clamp<size_t>(left / (2 * size_t(threads)), threadPassRows, most));
                }
                groups.back().second = i + 1;
                rows += rowsOf(i);
                left -= size_t(rowsOf(i));
            }
            std::atomic<size_t> next{0};
            parallel(threads, [&](unsigned) {
                for (size_t g = next.fetch_add(1); g < groups.size(); g = next.fetch_add(1)) {
                    const auto [begin, end] = groups[g];
                    auto vectors = encodeMany(inputs.subspan(begin, end - begin));
                    for (size_t i = begin; i < end; ++i) results[i] = std::move(vectors[i - begin]);
                }
            });
            return results;
        }
    }
    thread_local Scratch scratch;
    Scratch& s = scratch; // this thread's, also where the parts run on others
    const size_t h = size_t(m_hidden);
    std::vector<Window> windows;
    std::vector<size_t> owners; // the input of each window
    for (size_t from = 0; from < inputs.size();) {
        // The inputs of one pass: whole windows, up to passRows tokens in all.
        windows.clear();
        owners.clear();
        int n = 0;
        for (; from < inputs.size(); ++from) {
            const int count = rowsOf(from);
            if (count == 0) continue;
            if (n > 0 && n + count > passRows) break;
            windows.push_back({n, count});
            owners.push_back(from);
            n += count;
        }
        if (windows.empty()) break;
        s.reserve(n, std::max(1u, parallel.threads()), m_hidden, m_intermediate, m_hidden / m_heads);

        // Each token's embedding plus its position's and the first segment's,
        // normalised.
        Layers::forRowRanges(parallel, int(windows.size()), [&](int begin, int end) {
            for (int w = begin; w < end; ++w) {
                const std::span<const int32_t> pieces = inputs[owners[size_t(w)]];
                const Window& window = windows[size_t(w)];
                for (int i = 0; i < window.count; ++i) {
                    int32_t id = i == 0 ? m_tokenizer->classId()
                        : i == window.count - 1 ? m_tokenizer->separatorId()
                                                : pieces[size_t(i - 1)];
                    if (id < 0 || id >= m_vocabulary) id = m_tokenizer->unknownId();
                    const float* embedding = m_embeddings + size_t(id) * h;
                    const float* position = m_positions + size_t(i) * h;
                    float* x = s.x.data() + size_t(window.first + i) * h;
                    for (size_t c = 0; c < h; ++c) x[c] = (embedding[c] + m_tokenType[c]) + position[c];
                }
                Layers::layerNorm(s.x.data() + size_t(window.first) * h, s.x.data() + size_t(window.first) * h, window.count, m_hidden,
                                  m_embeddingNorm.data(), m_embeddingNormBias.data(), m_layerNormEpsilon);
            }
        });
        for (const Layer& layer : m_layers) layerPass(layer, windows, n, s, parallel);

        // Pooling per window (the mean of its tokens, or its first), then a
        // unit vector.
        for (size_t w = 0; w < windows.size(); ++w) {
            std::vector<float> out(h, 0.0f);
            const int first = windows[w].first;
            if (m_firstTokenPooling) {
                std::memcpy(out.data(), s.x.data() + size_t(first) * h, h * sizeof(float));
            } else {
                for (int i = 0; i < windows[w].count; ++i) {
                    const float* x = s.x.data() + size_t(first + i) * h;
                    for (size_t c = 0; c < h; ++c) out[c] += x[c];
                }
                for (float& value : out) value /= float(windows[w].count);
            }
            float squares = 0.0f;
            for (const float value : out) squares += value * value;
            const float inverse = 1.0f / std::max(std::sqrt(squares), 1e-12f);
            for (float& value : out) value *= inverse;
            results[owners[w]] = std::move(out);
        }
    }
    return results;
}

double SentenceEncoder::flops(int tokens) const {
    const double n = std::min(tokens, maxTokens);
    const double h = m_hidden, wide = m_intermediate;
    // Per layer: the dense products, then the scores and the weighted values.
    const double perLayer = 2.0 * n * (3 * h * h + h * h + 2 * h * wide) + 2.0 * 2.0 * n * n * h;
    return double(m_layers.size()) * perLayer;
}

QByteArray SentenceEncoder::signature() {
    return QByteArrayLiteral("bert 1; word + type 0 + position embeddings, norm; post-norm layers, fused qkv, gelu erf rational 13/8; "
                             "wordpiece [CLS] ... [SEP]; mean or first-token pool; l2; window ")
        + QByteArray::number(maxTokens) + "; fma panels " + QByteArray::number(PackedMatrix::panelWidth);
}
