/*
 * Turns a window of sound samples into text with a Whisper encoder and decoder. Construction reads
 * the model folder, checks the configuration and packs the weights; transcribe() then chains
 * features(), encode() and decode() and has the vocabulary turn the chosen tokens into text. The
 * encoder works on all positions of the window together, the decoder on one token per step,
 * leaning on the keys and values that earlier steps left in a DecoderState. The passes are const
 * and keep their activations in local scratch objects. The embedding tables are pointers into the
 * weights file, which m_weights must keep alive.
 */
#include "SpeechRecognizer.h"

#include "layers/Attention.h"
#include "layers/Gelu.h"
#include "layers/LayerNorm.h"
#include "layers/SafetensorsFile.h"

#include "Platform/Error.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

// A layer's query, key and value projections side by side (the key has no
// bias in this family: its share of the bias is zeros).
struct SpeechRecognizer::EncoderLayer {
    std::vector<float> attentionNorm, attentionNormBias;
    // Width in, three widths out: with a width of 384, a product row holds the query in columns 0
    // to 383, the key from 384 and the value from 768. encoderLayer() relies on these offsets.
    PackedMatrix qkv;
    std::vector<float> qkvBias;
    PackedMatrix output;
    std::vector<float> outputBias;
    std::vector<float> feedForwardNorm, feedForwardNormBias;
    PackedMatrix up, down;
    std::vector<float> upBias, downBias;
};

struct SpeechRecognizer::DecoderLayer {
    std::vector<float> selfNorm, selfNormBias;
    PackedMatrix selfQkv;
    std::vector<float> selfQkvBias;
    PackedMatrix selfOutput;
    std::vector<float> selfOutputBias;
    std::vector<float> crossNorm, crossNormBias;
    // Kept apart from the keys and values, because the query comes from the decoder's current
    // token and changes each step, while the other two come from the encoder's states and stay
    // fixed for the window.
    PackedMatrix crossQuery;
    std::vector<float> crossQueryBias;
    PackedMatrix crossKv; // keys' then values' columns, applied once per window to the encoder's states
    std::vector<float> crossKvBias;
    PackedMatrix crossOutput;
    std::vector<float> crossOutputBias;
    std::vector<float> feedForwardNorm, feedForwardNormBias;
    PackedMatrix up, down;
    std::vector<float> upBias, downBias;
};

// One window's activations through the encoder, and each part's scratch
// for the attention (keys, values, queries, scores).
struct SpeechRecognizer::EncoderScratch {
    std::vector<float> x, y, qkv, context, hidden;
    // One entry per part, its four vectors in the order keys, values, queries, scores, which is
    // the order encoderLayer() unpacks them in.
    std::vector<std::array<std::vector<float>, 4>> attention;
};

// One transcription's decoder: each layer's keys and values of the tokens so
// far, and of the encoder's states; the current token's activations.
struct SpeechRecognizer::DecoderState {
    // The row of position p starts at float p · 2 · width. decoderStep() writes it before any
    // attention reads it.
    std::vector<std::vector<float>> selfKv;  // per layer: targetPositions rows of keys then values
    // Per layer and head, the encoder states' keys turned over (depth ×
    // sourcePositions) and values (sourcePositions × depth), packed once per
    // window: each step's attention to the sound is two products.
    std::vector<std::vector<PackedMatrix>> soundKeys, soundValues;
    // x and x2 take turns holding the residual sum within a layer and are swapped at its end, so x
    // is the input of each layer.
    std::vector<float> x, x2, y, qkv, context, hidden, scores, logits;
    std::vector<std::vector<float>> headScores; // per head
};

namespace {

QByteArray readWhole(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the speech model's %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    return file.readAll();
}

nlohmann::json readJson(const QString& path, const char* what) {
    const QByteArray bytes = readWhole(path, what);
    // The last argument turns the parser's exceptions off: malformed or empty text gives a
    // discarded value, which the next line turns into this code's own error.
    nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw TallowmereError(QStringLiteral("the speech model's %1 %2 is not a JSON object").arg(QLatin1String(what), path));
    return json;
}

int positiveInteger(const nlohmann::json& config, const char* key, int most) {
    const auto found = config.find(key);
    // The range is tested on the 64-bit value, before it is narrowed to int. A number written as
    // 384.0 is refused, since the parser holds it as floating point.
    if (found == config.end() || !found->is_number_integer() || found->get<int64_t>() <= 0 || found->get<int64_t>() > most)
        throw TallowmereError(QStringLiteral("the speech model's config.json has no usable %1").arg(QLatin1String(key)));
    return int(found->get<int64_t>());
}

// Suppression lists are optional: a missing key or a value that isn't an array gives an empty
// list, and entries that aren't integers are skipped. The range is left to the caller.
std::vector<int> integers(const nlohmann::json& config, const char* key) {
    std::vector<int> values;
    const auto found = config.find(key);
    if (found == config.end() || !found->is_array()) return values;
    for (const auto& value : *found)
        if (value.is_number_integer()) values.push_back(value.get<int>());
    return values;
}

std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

// The attention of one query row over `n` keys and values (row j of the
// keys at keys + j · stride, of the values at values + j · stride), head by
// head of `depth` columns: each score the plain sum over the dimensions in
// order, the softmax's exponentials and sum in token order, each context
// value the plain sum over the tokens in order. A decoder step's attention
// to itself and the tokens before it (a few hundred at most).
void attendOne(const float* query, const float* keys, const float* values, size_t stride, int n, int heads, int depth, float scale,
               float* context, std::vector<float>& scores) {
    scores.resize(size_t(n));
    for (int head = 0; head < heads; ++head) {
        const float* q = query + size_t(head) * size_t(depth);
        // Subtracting the highest score before the exponential keeps every term at 1 or less, so
        // nothing overflows, and for finite scores the total is at least 1. Scores 3 and 1 become
        // 1 and 0.135, hence weights of about 0.881 and 0.119.
        float top = -std::numeric_limits<float>::infinity();
        for (int j = 0; j < n; ++j) {
            // With a width of 384, heads of 64 and a stride of 768, the key of row 3 for head 2
            // starts at float 3 · 768 + 2 · 64 = 2432.
            const float* k = keys + size_t(j) * stride + size_t(head) * size_t(depth);
            float sum = 0.0f;
            for (int d = 0; d < depth; ++d) sum += q[d] * k[d];
            scores[size_t(j)] = sum * scale;
            top = std::max(top, scores[size_t(j)]);
        }
        float total = 0.0f;
        for (int j = 0; j < n; ++j) {
            scores[size_t(j)] = std::exp(scores[size_t(j)] - top);
            total += scores[size_t(j)];
        }
        // Each head fills its own columns of the context, side by side in head order, as the
        // output projection expects. They are cleared first because the loop below adds to them.
        float* out = context + size_t(head) * size_t(depth);
        std::fill(out, out + depth, 0.0f);
        for (int j = 0; j < n; ++j) {
            const float* v = values + size_t(j) * stride + size_t(head) * size_t(depth);
            const float weight = scores[size_t(j)] / total;
            for (int d = 0; d < depth; ++d) out[d] += weight * v[d];
        }
    }
}

// The attention of one query row to the sound, head by head on the parts of
// `parallel`: the scores through the packed keys, scaled, their softmax (the
// exponentials and sum in token order), the context through the packed
// values.
void attendToSound(const float* query, const std::vector<PackedMatrix>& keys, const std::vector<PackedMatrix>& values, int depth,
                   float scale, float* context, std::vector<std::vector<float>>& scores, const ParallelRun& parallel) {
    const int heads = int(keys.size());
    // The outer list grows before the threads start. Growing it inside a task would move vectors
    // that other tasks are writing to.
    if (scores.size() < size_t(heads)) scores.resize(size_t(heads));
    parallel(unsigned(std::min<int>(heads, int(parallel.threads()))), [&](unsigned part) {
        // The same count as the one passed to `parallel`, used as the step between heads. With 6
        // heads and 4 threads, part 0 takes heads 0 and 4, part 1 takes 1 and 5, parts 2 and 3 one
        // each.
        const unsigned parts = std::min<unsigned>(unsigned(heads), parallel.threads());
        for (int head = int(part); head < heads; head += int(parts)) {
            std::vector<float>& p = scores[size_t(head)];
            const int n = keys[size_t(head)].cols();
            p.resize(size_t(n));
            // A row of depth values times a depth × positions matrix gives the head's scores for
            // the whole window in one product.
            keys[size_t(head)].multiply(query + size_t(head) * size_t(depth), size_t(depth), 1, p.data(), size_t(n));
            float top = -std::numeric_limits<float>::infinity();
            for (float& score : p) {
                score *= scale;
                top = std::max(top, score);
            }
            float total = 0.0f;
            for (float& score : p) {
                score = std::exp(score - top);
                total += score;
            }
            for (float& score : p) score /= total;
            // The weights, one row of n, times the n × depth values. Tasks write to separate
            // columns of the context, so they need no lock.
            values[size_t(head)].multiply(p.data(), size_t(n), 1, context + size_t(head) * size_t(depth), size_t(depth));
        }
    });
}

// Repeats of one phrase in a row at the end of `tokens` past which a
// transcript is taken to be looping (the model's known failure on silence
// and noise), and the longest such phrase looked for.
constexpr int loopRepeats = 5;
constexpr int loopLongestPhrase = 12;

// The length of the phrase repeated loopRepeats times at the end, or 0.
int loopingPhrase(const std::vector<int>& tokens) {
    // Shortest phrase first, so five equal tokens are reported as a phrase of 1. A longer phrase
    // needs still more tokens, hence the break when the transcript is too short.
    for (int length = 1; length <= loopLongestPhrase; ++length) {
        const size_t span = size_t(length) * loopRepeats;
        if (tokens.size() < span) break;
        const size_t first = tokens.size() - span;
        bool repeated = true;
        // Comparing each token with the one a phrase earlier proves all the copies equal. For A B
        // five times, length 1 fails at once; length 2 compares tokens 2 to 9 with tokens 0 to 7
        // and returns 2.
        for (size_t i = first + size_t(length); i < tokens.size() && repeated; ++i) repeated = tokens[i] == tokens[i - size_t(length)];
        if (repeated) return length;
    }
    return 0;
}

} // namespace

const QStringList& SpeechRecognizer::modelFiles() {
    // readFiles() spells these names out again, so a change to one place needs the same change in
    // the other.
    static const QStringList files{QStringLiteral("config.json"), QStringLiteral("generation_config.json"), QStringLiteral("vocab.json"),
                                   QStringLiteral("added_tokens.json"), QStringLiteral("model.safetensors")};
    return files;
}

// An error in readFiles() leaves the constructor, so no object ever exists with half a model in
// it.
SpeechRecognizer::SpeechRecognizer(const QString& folder) { readFiles(folder); }

// Defined here because destroying the lists of layers needs EncoderLayer and DecoderLayer
// complete, and they are defined only in this source.
SpeechRecognizer::~SpeechRecognizer() = default;

// The configuration comes first because the sizes it gives decide the spectrogram, the vocabulary
// check and the shape asked of each tensor after it.
void SpeechRecognizer::readFiles(const QString& folder) {
    const nlohmann::json config = readJson(folder + QStringLiteral("/config.json"), "configuration");
    if (config.value("model_type", std::string()) != "whisper")
        throw TallowmereError(QStringLiteral("the model in %1 is not a Whisper model (model_type \"%2\")")
                                  .arg(folder, QString::fromStdString(config.value("model_type", std::string()))));
    // A configuration that leaves these keys out passes, since the fallbacks are the GELU and the
    // unscaled embedding that the code below runs.
    if (config.value("activation_function", std::string("gelu")) != "gelu" || config.value("scale_embedding", false))
        throw TallowmereError(QStringLiteral("the speech model in %1 uses an activation or embedding this recogniser doesn't run").arg(folder));
    // The upper limits do more than catch nonsense: they keep later int arithmetic, such as
    // m_sourcePositions * 2, from overflowing.
    m_width = positiveInteger(config, "d_model", 4096);
    m_heads = positiveInteger(config, "encoder_attention_heads", 256);
    m_decoderHeads = positiveInteger(config, "decoder_attention_heads", 256);
    m_encoderFeedForward = positiveInteger(config, "encoder_ffn_dim", 16384);
    m_decoderFeedForward = positiveInteger(config, "decoder_ffn_dim", 16384);
    const int encoderLayers = positiveInteger(config, "encoder_layers", 64);
    const int decoderLayers = positiveInteger(config, "decoder_layers", 64);
    m_bands = positiveInteger(config, "num_mel_bins", 256);
    m_sourcePositions = positiveInteger(config, "max_source_positions", 1 << 16);
    m_targetPositions = positiveInteger(config, "max_target_positions", 1 << 16);
    m_vocabularySize = positiveInteger(config, "vocab_size", 1 << 22);
    // The second convolution moves two frames at a time, so the encoder has half as many positions
    // as the spectrogram has frames: 3000 frames would need 1500 positions.
    if (m_sourcePositions * 2 != LogMelSpectrogram::frames)
        throw TallowmereError(QStringLiteral("the speech model reads %1 frames, not 30 s").arg(m_sourcePositions * 2));
    // Both head counts must split the width evenly, into heads that are whole panels. A width of
    // 384 in 6 heads gives 64, which is four panels of 16; 32 heads would give 12 and be refused.
    for (const int heads : {m_heads, m_decoderHeads})
        if (m_width % heads != 0 || (m_width / heads) % PackedMatrix::panelWidth != 0)
            throw TallowmereError(QStringLiteral("the speech model's %1 values in %2 heads are not heads of whole 16-value panels").arg(m_width).arg(heads));
    m_spectrogram = std::make_unique<LogMelSpectrogram>(m_bands);

    m_vocabulary.emplace(readWhole(folder + QStringLiteral("/vocab.json"), "vocabulary"),
                         readWhole(folder + QStringLiteral("/added_tokens.json"), "special tokens"));
    // Fewer pieces than embeddings is accepted; more would mean ids with no row in the embedding
    // table.
    if (m_vocabulary->size() > m_vocabularySize)
        throw TallowmereError(QStringLiteral("the speech model's vocabulary has more pieces than the model has embeddings"));
    // Ids are looked up by name and not written as numbers, because they differ between models of
    // this family.
    const auto special = [&](const char* name) {
        const auto id = m_vocabulary->specialId(QString::fromLatin1(name));
        if (!id) throw TallowmereError(QStringLiteral("the speech model has no %1 token").arg(QLatin1String(name)));
        return *id;
    };
    const nlohmann::json generation = readJson(folder + QStringLiteral("/generation_config.json"), "generation configuration");
    // The order is the one the model was trained on: start, language, task, then no timestamps. It
    // fixes the recogniser to transcribing English.
    m_prompt = {special("<|startoftranscript|>"), special("<|en|>"), special("<|transcribe|>"), special("<|notimestamps|>")};
    m_endOfText = special("<|endoftext|>");
    m_suppressed = integers(generation, "suppress_tokens");
    m_suppressedFirst = integers(generation, "begin_suppress_tokens");
    // decoderStep() uses these ids as row numbers into the embeddings without a check of its own.
    for (const int id : m_prompt)
        if (id >= m_vocabularySize) throw TallowmereError(QStringLiteral("the speech model's start tokens lie outside its embeddings"));
    // decode() uses the remaining ids as indexes into the logits, so an entry such as -1 has to go
    // here.
    std::erase_if(m_suppressed, [&](int id) { return id < 0 || id >= m_vocabularySize; });
    std::erase_if(m_suppressedFirst, [&](int id) { return id < 0 || id >= m_vocabularySize; });

    m_weights = std::make_shared<const SafetensorsFile>(folder + QStringLiteral("/model.safetensors"));
    const SafetensorsFile& weights = *m_weights;
    // Some files put "model." before every tensor name and others don't; one known name settles it
    // for all of them.
    const std::string root = weights.contains("model.encoder.conv1.weight") ? "model." : "";
    const auto tensor = [&](const std::string& name, std::vector<int64_t> shape) { return weights.floats(root + name, shape); };
    const int64_t h = m_width;

    m_conv1 = Layers::Convolution1d(tensor("encoder.conv1.weight", {h, m_bands, 3}), tensor("encoder.conv1.bias", {h}), m_width, m_bands, 3, 1);
    m_conv2 = Layers::Convolution1d(tensor("encoder.conv2.weight", {h, h, 3}), tensor("encoder.conv2.bias", {h}), m_width, m_width, 3, 2);
    // Used in place and not copied, like the token embeddings and decoder positions below: these
    // pointers hold only as long as m_weights does.
    m_encoderPositions = tensor("encoder.embed_positions.weight", {m_sourcePositions, h}).data();
    m_encoderNorm = copied(tensor("encoder.layer_norm.weight", {h}));
    m_encoderNormBias = copied(tensor("encoder.layer_norm.bias", {h}));
    m_tokenEmbeddings = tensor("decoder.embed_tokens.weight", {m_vocabularySize, h}).data();
    m_decoderPositions = tensor("decoder.embed_positions.weight", {m_targetPositions, h}).data();
    m_decoderNorm = copied(tensor("decoder.layer_norm.weight", {h}));
    m_decoderNormBias = copied(tensor("decoder.layer_norm.bias", {h}));

    // The reference library keeps a linear layer's weights as out × in; the
    // products here take in × out, so each is turned over as it is packed,
    // several side by side when they read the same input.
    const auto packed = [&](const std::string& at, std::initializer_list<const char*> parts, int64_t in, int64_t out,
                            std::vector<float>& bias) {
        // Three projections of 384 outputs side by side make 1152 columns.
        const int64_t columns = out * int64_t(parts.size());
        std::vector<float> turned(size_t(in * columns));
        bias.clear();
        int64_t first = 0;
        for (const char* part : parts) {
            const auto values = tensor(at + part + ".weight", {out, in});
            // Weight (o, i) moves from o · in + i to i · columns + first + o. For the key part of
            // a 384-wide layer, where first is 384, output 5 of input 2 moves from 1922 to 2 ·
            // 1152 + 384 + 5 = 2693.
            for (int64_t o = 0; o < out; ++o)
                for (int64_t i = 0; i < in; ++i) turned[size_t(i * columns + first + o)] = values[size_t(o * in + i)];
            // contains() takes the full name, so root is added here, while tensor() adds it
            // itself.
            const std::string biasName = root + at + part + ".bias";
            if (weights.contains(biasName)) {
                const auto b = tensor(at + part + ".bias", {out});
                bias.insert(bias.end(), b.begin(), b.end());
            } else {
                // The zeros keep one bias per column. Without them the value projection's bias
                // would slide onto the key's columns.
                bias.insert(bias.end(), size_t(out), 0.0f);
            }
            first += out;
        }
        return PackedMatrix(turned.data(), int(in), int(columns));
    };
    for (int index = 0; index < encoderLayers; ++index) {
        const std::string at = "encoder.layers." + std::to_string(index) + '.';
        EncoderLayer layer;
        layer.attentionNorm = copied(tensor(at + "self_attn_layer_norm.weight", {h}));
        layer.attentionNormBias = copied(tensor(at + "self_attn_layer_norm.bias", {h}));
        // The order of the three names sets the column offsets that encoderLayer() reads; the
        // decoder's selfQkv depends on the same order in decoderStep().
        layer.qkv = packed(at + "self_attn.", {"q_proj", "k_proj", "v_proj"}, h, h, layer.qkvBias);
        layer.output = packed(at + "self_attn.", {"out_proj"}, h, h, layer.outputBias);
        // Despite its name in the weights file, this normalises the input of the feed-forward
        // block, not the layer's result.
        layer.feedForwardNorm = copied(tensor(at + "final_layer_norm.weight", {h}));
        layer.feedForwardNormBias = copied(tensor(at + "final_layer_norm.bias", {h}));
        layer.up = packed(at, {"fc1"}, h, m_encoderFeedForward, layer.upBias);
        layer.down = packed(at, {"fc2"}, m_encoderFeedForward, h, layer.downBias);
        m_encoder.push_back(std::move(layer));
    }
    for (int index = 0; index < decoderLayers; ++index) {
        const std::string at = "decoder.layers." + std::to_string(index) + '.';
        DecoderLayer layer;
        layer.selfNorm = copied(tensor(at + "self_attn_layer_norm.weight", {h}));
        layer.selfNormBias = copied(tensor(at + "self_attn_layer_norm.bias", {h}));
        layer.selfQkv = packed(at + "self_attn.", {"q_proj", "k_proj", "v_proj"}, h, h, layer.selfQkvBias);
        layer.selfOutput = packed(at + "self_attn.", {"out_proj"}, h, h, layer.selfOutputBias);
        layer.crossNorm = copied(tensor(at + "encoder_attn_layer_norm.weight", {h}));
        layer.crossNormBias = copied(tensor(at + "encoder_attn_layer_norm.bias", {h}));
        layer.crossQuery = packed(at + "encoder_attn.", {"q_proj"}, h, h, layer.crossQueryBias);
        // Keys first, then values: decode() takes the values one width after the keys.
        layer.crossKv = packed(at + "encoder_attn.", {"k_proj", "v_proj"}, h, h, layer.crossKvBias);
        layer.crossOutput = packed(at + "encoder_attn.", {"out_proj"}, h, h, layer.crossOutputBias);
        layer.feedForwardNorm = copied(tensor(at + "final_layer_norm.weight", {h}));
        layer.feedForwardNormBias = copied(tensor(at + "final_layer_norm.bias", {h}));
        layer.up = packed(at, {"fc1"}, h, m_decoderFeedForward, layer.upBias);
        layer.down = packed(at, {"fc2"}, m_decoderFeedForward, h, layer.downBias);
        m_decoder.push_back(std::move(layer));
    }
    // Extra layers would otherwise be ignored without a word and give wrong text. With 4 layers
    // configured, 0 to 3 are loaded and a layer 4 in the file is an error.
    if (weights.contains(root + "encoder.layers." + std::to_string(encoderLayers) + ".fc1.weight")
        || weights.contains(root + "decoder.layers." + std::to_string(decoderLayers) + ".fc1.weight"))
        throw TallowmereError(QStringLiteral("the speech model's weights have more layers than its config.json names"));
    // The scores of the pieces: the token embeddings, turned over.
    std::vector<float> turned(size_t(h) * size_t(m_vocabularySize));
    // The model has no output matrix of its own: a piece's score is the dot product of the final
    // state with that piece's embedding. The table is turned to width × vocabulary so that one
    // product gives every score.
    for (int v = 0; v < m_vocabularySize; ++v)
        for (int64_t i = 0; i < h; ++i) turned[size_t(i) * size_t(m_vocabularySize) + size_t(v)] = m_tokenEmbeddings[size_t(v) * size_t(h) + size_t(i)];
    m_scores = PackedMatrix(turned.data(), int(h), m_vocabularySize);
}

std::vector<float> SpeechRecognizer::features(std::span<const float> samples, const ParallelRun& parallel) const {
    return m_spectrogram->compute(samples, parallel);
}

// Takes the window's activations in s.x and leaves the layer's result there. On the way, y holds
// the normalised input and then the first residual sum, while x is reused for the second
// normalisation.
void SpeechRecognizer::encoderLayer(const EncoderLayer& layer, EncoderScratch& s, const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const int n = m_sourcePositions;
    const size_t h = size_t(m_width), depth = h / size_t(m_heads);
    std::vector<float>& x = s.x;
    std::vector<float>& y = s.y;
    std::vector<float>& qkv = s.qkv;
    std::vector<float>& context = s.context;
    std::vector<float>& hidden = s.hidden;
    Layers::layerNorm(x.data(), y.data(), n, m_width, layer.attentionNorm.data(), layer.attentionNormBias.data(), m_layerNormEpsilon, parallel);
    layer.qkv.multiply(y.data(), h, n, qkv.data(), 3 * h, layer.qkvBias.data(), Activation::none, parallel);
    // One task per head, each part with scratch of its own.
    const size_t padded = (size_t(n) + 15) / 16 * 16;
    const unsigned parts = std::min<unsigned>(unsigned(m_heads), parallel.threads());
    // Grown before the tasks start, and never shrunk, so the next layer reuses the memory.
    if (s.attention.size() < parts) s.attention.resize(parts);
    // A shared counter hands each head to exactly one part, and a part that finishes early takes
    // the next. Which part gets which head doesn't affect the result, as each head writes only its
    // own columns.
    std::atomic<int> next{0};
    parallel(parts, [&](unsigned part) {
        auto& [keys, values, queries, scores] = s.attention[part];
        // The position count is rounded up to whole groups of 16 for the keys and scores: 1500
        // positions take 1504 places.
        keys.resize(depth * padded);
        values.resize(size_t(n) * depth);
        queries.resize(Layers::attentionRows * depth);
        scores.resize(Layers::attentionRows * padded);
        for (int head = next.fetch_add(1); head < m_heads; head = next.fetch_add(1)) {
            // The head's queries start here, its keys one width further and its values two, all
            // with rows three widths apart. The scale is 1 / √depth, so 0.125 for heads of 64.
            const float* rows = qkv.data() + size_t(head) * depth;
            Layers::attend(rows, rows + h, rows + 2 * h, 3 * h, size_t(n), depth, 1.0f / std::sqrt(float(depth)),
                           context.data() + size_t(head) * depth, h, keys.data(), values.data(), queries.data(), scores.data());
        }
    });
    // Each block's output added to what went in (the residual never the
    // product's own output: y holds the sum, then x again).
    layer.output.multiply(context.data(), h, n, y.data(), h, layer.outputBias.data(), Activation::none, parallel, x.data());
    // x may be overwritten from here on, because y already holds the attention's output plus the
    // old x.
    Layers::layerNorm(y.data(), x.data(), n, m_width, layer.feedForwardNorm.data(), layer.feedForwardNormBias.data(), m_layerNormEpsilon,
                      parallel);
    const size_t wide = size_t(m_encoderFeedForward);
    layer.up.multiply(x.data(), h, n, hidden.data(), wide, layer.upBias.data(), Activation::none, parallel);
    Layers::gelu(hidden.data(), n, m_encoderFeedForward, wide, parallel);
    layer.down.multiply(hidden.data(), wide, n, x.data(), h, layer.downBias.data(), Activation::none, parallel, y.data());
}

// Takes one window of frames × bands values and returns one state of `width` values per source
// position, in the form decode() requires.
std::vector<float> SpeechRecognizer::encode(std::span<const float> features, const ParallelRun& parallel) const {
    const int frames = LogMelSpectrogram::frames;
    if (features.size() != size_t(frames) * size_t(m_bands))
        throw TallowmereError(QStringLiteral("the speech encoder reads %1 frames of %2 bands").arg(frames).arg(m_bands));
    const size_t h = size_t(m_width);
    std::vector<float> first(size_t(frames) * h), padded;
    m_conv1.apply(features.data(), frames, first.data(), padded, parallel);
    Layers::gelu(first.data(), frames, m_width, h, parallel);
    EncoderScratch s;
    const size_t n = size_t(m_sourcePositions);
    s.x.resize(n * h);
    s.y.resize(n * h);
    s.qkv.resize(n * 3 * h);
    s.context.resize(n * h);
    s.hidden.resize(n * size_t(m_encoderFeedForward));
    std::vector<float>& x = s.x;
    // This halves the frames and so fills s.x exactly, which rests on the check of
    // max_source_positions at loading.
    m_conv2.apply(first.data(), frames, x.data(), padded, parallel);
    Layers::gelu(x.data(), m_sourcePositions, m_width, h, parallel);
    for (size_t i = 0; i < x.size(); ++i) x[i] += m_encoderPositions[i];
    // Each layer reads what the one before left in s.x, so they run one after another; the threads
    // work inside a layer.
    for (const EncoderLayer& layer : m_encoder) encoderLayer(layer, s, parallel);
    Layers::layerNorm(x.data(), x.data(), m_sourcePositions, m_width, m_encoderNorm.data(), m_encoderNormBias.data(), m_layerNormEpsilon,
                      parallel);
    // The move is needed: s.x is a member of a local and not a local itself, so returning it
    // plainly would copy the whole window.
    return std::move(s.x);
}

// Runs one token through the decoder and leaves the scores for the token after it in s.logits.
// Calls must come with positions 0, 1, 2 and so on, since each reads the cache rows of the earlier
// ones; `token` must be below the vocabulary size and `position` below m_targetPositions.
void SpeechRecognizer::decoderStep(int token, int position, DecoderState& s, const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const size_t h = size_t(m_width);
    const int depth = m_width / m_decoderHeads;
    const float scale = 1.0f / std::sqrt(float(depth));
    for (size_t c = 0; c < h; ++c)
        s.x[c] = m_tokenEmbeddings[size_t(token) * h + c] + m_decoderPositions[size_t(position) * h + c];
    for (size_t index = 0; index < m_decoder.size(); ++index) {
        const DecoderLayer& layer = m_decoder[index];
        // Attention to this token and the ones before it.
        Layers::layerNorm(s.x.data(), s.y.data(), 1, m_width, layer.selfNorm.data(), layer.selfNormBias.data(), m_layerNormEpsilon);
        layer.selfQkv.multiply(s.y.data(), h, 1, s.qkv.data(), 3 * h, layer.selfQkvBias.data());
        float* cache = s.selfKv[index].data();
        // The key and value lie next to each other after the query, so one copy moves both. At
        // position 2 with a width of 384 they land at float 1536.
        std::memcpy(cache + size_t(position) * 2 * h, s.qkv.data() + h, 2 * h * sizeof(float));
        // The count includes the row just copied, so the copy has to come first. No mask is
        // needed, as later tokens aren't in the cache yet.
        attendOne(s.qkv.data(), cache, cache + h, 2 * h, position + 1, m_decoderHeads, depth, scale, s.context.data(), s.scores);
        layer.selfOutput.multiply(s.context.data(), h, 1, s.x2.data(), h, layer.selfOutputBias.data(), Activation::none, {}, s.x.data());
        // Attention to the sound.
        Layers::layerNorm(s.x2.data(), s.y.data(), 1, m_width, layer.crossNorm.data(), layer.crossNormBias.data(), m_layerNormEpsilon);
        // The front of qkv can be reused for this query, since the key and value it held are
        // already in the cache.
        layer.crossQuery.multiply(s.y.data(), h, 1, s.qkv.data(), h, layer.crossQueryBias.data());
        attendToSound(s.qkv.data(), s.soundKeys[index], s.soundValues[index], depth, scale, s.context.data(), s.headScores, parallel);
        layer.crossOutput.multiply(s.context.data(), h, 1, s.x.data(), h, layer.crossOutputBias.data(), Activation::none, {}, s.x2.data());
        // The feed-forward block.
        Layers::layerNorm(s.x.data(), s.y.data(), 1, m_width, layer.feedForwardNorm.data(), layer.feedForwardNormBias.data(),
                          m_layerNormEpsilon);
        const size_t wide = size_t(m_decoderFeedForward);
        layer.up.multiply(s.y.data(), h, 1, s.hidden.data(), wide, layer.upBias.data());
        Layers::gelu(s.hidden.data(), 1, m_decoderFeedForward, wide);
        layer.down.multiply(s.hidden.data(), wide, 1, s.x2.data(), h, layer.downBias.data(), Activation::none, {}, s.x.data());
        // After three residual sums the result lies in x2. Swapping the vectors puts it in x for
        // the next layer without copying values.
        std::swap(s.x, s.x2);
    }
    Layers::layerNorm(s.x.data(), s.y.data(), 1, m_width, m_decoderNorm.data(), m_decoderNormBias.data(), m_layerNormEpsilon);
    m_scores.multiply(s.y.data(), h, 1, s.logits.data(), size_t(m_vocabularySize), nullptr, PackedMatrix::Activation::none, parallel);
}

// Greedy decoding: packs the sound's keys and values once, feeds the prompt, then takes the
// best-scoring piece at each step until the end token, a loop or the last position. The end token
// is not part of the result.
std::vector<int> SpeechRecognizer::decode(std::span<const float> states, const ParallelRun& parallel) const {
    const size_t h = size_t(m_width);
    if (states.size() != size_t(m_sourcePositions) * h)
        throw TallowmereError(QStringLiteral("the speech decoder reads %1 states of %2 values").arg(m_sourcePositions).arg(m_width));
    DecoderState s;
    s.x.resize(h);
    s.x2.resize(h);
    s.y.resize(h);
    s.qkv.resize(3 * h);
    s.context.resize(h);
    s.hidden.resize(size_t(m_decoderFeedForward));
    s.logits.resize(size_t(m_vocabularySize));
    // Room for every position at once, so the cache never moves while decoding. With 448 positions
    // and a width of 384 that is 344064 floats per layer.
    s.selfKv.assign(m_decoder.size(), std::vector<float>(size_t(m_targetPositions) * 2 * h));
    const size_t n = size_t(m_sourcePositions), depth = h / size_t(m_decoderHeads);
    s.soundKeys.resize(m_decoder.size());
    s.soundValues.resize(m_decoder.size());
    std::vector<float> kv(n * 2 * h);
    for (size_t index = 0; index < m_decoder.size(); ++index) {
        m_decoder[index].crossKv.multiply(states.data(), h, m_sourcePositions, kv.data(), 2 * h, m_decoder[index].crossKvBias.data(),
                                          PackedMatrix::Activation::none, parallel);
        // Sized before the tasks start, so that each task only assigns its own head's entry.
        s.soundKeys[index].resize(size_t(m_decoderHeads));
        s.soundValues[index].resize(size_t(m_decoderHeads));
        parallel(unsigned(m_decoderHeads), [&](unsigned head) {
            std::vector<float> turned(depth * n), values(n * depth);
            for (size_t j = 0; j < n; ++j)
                for (size_t d = 0; d < depth; ++d) {
                    // The keys are turned to depth × positions and the values stay positions ×
                    // depth, because attendToSound() multiplies a query row by the first and a row
                    // of weights by the second.
                    turned[d * n + j] = kv[j * 2 * h + head * depth + d];
                    values[j * depth + d] = kv[j * 2 * h + h + head * depth + d];
                }
            s.soundKeys[index][head] = PackedMatrix(turned.data(), int(depth), int(n));
            s.soundValues[index][head] = PackedMatrix(values.data(), int(n), int(depth));
        });
    }
    int position = 0;
    // Every prompt token must pass through to fill the cache, but only the scores left by the last
    // one are used, for the first choice.
    for (const int token : m_prompt) decoderStep(token, position++, s, parallel);
    std::vector<int> chosen;
    while (true) {
        // Minus infinity loses to any finite score. The logits are written afresh by each step, so
        // this is repeated for each choice.
        for (const int id : m_suppressed) s.logits[size_t(id)] = -std::numeric_limits<float>::infinity();
        if (chosen.empty())
            for (const int id : m_suppressedFirst) s.logits[size_t(id)] = -std::numeric_limits<float>::infinity();
        // The first of the highest scores.
        int best = 0;
        for (int v = 1; v < m_vocabularySize; ++v)
            if (s.logits[size_t(v)] > s.logits[size_t(best)]) best = v;
        if (best == m_endOfText) break;
        chosen.push_back(best);
        if (const int phrase = loopingPhrase(chosen)) {
            // One copy of the phrase stays: for a phrase of 2 tokens repeated 5 times, 8 of the 10
            // tokens are dropped.
            chosen.resize(chosen.size() - size_t(phrase) * (loopRepeats - 1));
            break;
        }
        // Prompt and transcript share the position table. With 448 positions and 4 prompt tokens,
        // decoding stops at 444 chosen tokens, and the last step run was at position 446.
        if (int(m_prompt.size() + chosen.size()) >= m_targetPositions) break;
        decoderStep(best, position++, s, parallel);
    }
    return chosen;
}

SpeechRecognizer::Transcript SpeechRecognizer::transcribe(std::span<const float> samples, const ParallelRun& parallel) const {
    Transcript transcript;
    transcript.tokens = decode(encode(features(samples, parallel), parallel), parallel);
    // Pieces of this vocabulary usually carry their word's leading space, so the text is trimmed.
    // If the end token is chosen first, the text is empty.
    transcript.text = m_vocabulary->decode(transcript.tokens).trimmed();
    return transcript;
}

double SpeechRecognizer::encoderFlops() const {
    const double n = m_sourcePositions, h = m_width, wide = m_encoderFeedForward;
    // A multiply and an add count two. The first term covers the projections and the feed-forward
    // block, the second the scores and contexts; normalisation, softmax and GELU are left out. For
    // 1500 positions, a width of 384 and 1536 inside, a layer comes to about 8.8 billion, too much
    // for an int.
    const double perLayer = 2.0 * n * (3 * h * h + h * h + 2 * h * wide) + 2.0 * 2.0 * n * n * h;
    return m_conv1.flops(LogMelSpectrogram::frames) + m_conv2.flops(LogMelSpectrogram::frames) + double(m_encoder.size()) * perLayer;
}
