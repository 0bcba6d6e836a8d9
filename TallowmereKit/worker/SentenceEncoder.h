// The neural half of the worker's text vectors: a Universal Sentence Encoder
// lite model (two transformer layers, the first 256 wide with 4 heads of 64,
// the second 512 wide with 4 heads of 128, mean pooling, a tanh projection to
// 512 values) read from its TensorFlow.js files: model.json, the weight shards
// it names and vocab.json. The first process to read them keeps what it made
// of them (the vocabulary's trie, the token embeddings, the matrices packed
// for PackedMatrix, the small vectors, the timing signal) in one packed file
// ($XDG_CACHE_HOME/Tallowmere/sentence-encoder.bin, PackedModelFile), made
// for the model files' SHA-256; every later start maps that file and checks
// its header, so it is ready in milliseconds. The SHA-256 itself is
// remembered per file identity (ModelChecksums): the model's files are read
// and hashed again only when they change (or are copied elsewhere), and a
// packed file made from the same bytes is then still used. The forward pass
// follows the model's graph, including its token embedding added twice (once
// plain, once with the timing signal).
// Inputs are clipped to their first 128 tokens, as the graph does.
// Many windows go through the layers together (encodeMany), which is how
// the worker embeds a request's texts on every core.
// Immutable after construction: `encode` may run on many threads at once.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"
#include "PieceTokenizer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class MappedShards;
class PackedModelFile;

class SentenceEncoder {
public:
    static constexpr int outputSize = 512;
    static constexpr int maxTokens = 128;

    // How the weight matrices are held when they are read from the model's
    // files (no packed file yet, or none can be written): packed (copied
    // once, the fastest for many tokens: indexing) or read in place from the
    // mapped shards (nothing copied: a query of a few tokens). From the packed
    // file they are always packed, and mapped. All give the same bits.
    enum class Matrices { packed, inPlace };

    // Reads the model in `folder`: from `packFile` when it was made from
    // these very files by this build, else from the files (and then writes
    // `packFile` for the next process; failing to write it only costs that).
    // Throws TallowmereError when a file is missing, unreadable, short, or
    // the graph's weights are not the expected ones (a name, shape or type
    // differs).
    explicit SentenceEncoder(const QString& folder, Matrices matrices = Matrices::packed,
                             const QString& packFile = defaultPackFile());
    ~SentenceEncoder();
    SentenceEncoder(const SentenceEncoder&) = delete;
    SentenceEncoder& operator=(const SentenceEncoder&) = delete;

    const PieceTokenizer& tokenizer() const { return *m_tokenizer; }
    // $XDG_CACHE_HOME/Tallowmere/sentence-encoder.bin.
    static QString defaultPackFile();
    // True when the weights came from the packed file.
    bool fromPack() const { return m_fromPack; }
    // True when the packed file was taken as one this code had opened whole
    // before, unchanged since: mapped, neither its tag nor its digest hashed.
    bool packOpenedBefore() const { return m_packOpenedBefore; }

    // The unit 512-value vector of the first maxTokens ids (ids outside the
    // vocabulary count as the unknown piece); none for no ids.
    std::optional<std::vector<float>> encode(std::span<const int32_t> ids) const;
    // The vectors of many inputs (each clipped to its first window) at once:
    // the tokens of up to passRows of them stacked into one matrix, each
    // multiply one product over all their rows split over the threads of
    // `parallel`, the attention per window and head; or, with inputs for
    // twice as many passes of threadPassRows tokens as `parallel` has
    // threads, such passes taken whole by each thread as it comes free.
    // Every value is the same sum in the same order as in encode(), so the
    // vectors are bit-identical to encoding each input alone.
    std::vector<std::optional<std::vector<float>>> encodeMany(std::span<const std::span<const int32_t>> inputs,
                                                              const ParallelRun& parallel = {}) const;
    // Tokens of one pass through the layers (about 22 KiB of activations each).
    static constexpr int passRows = 1024;
    // Tokens of one thread's own pass, when the inputs fill twice as many
    // passes of threadPassRows as `parallel` has threads: whole passes go to
    // the threads instead of every product being split. A pass then holds
    // up to threadPassMostRows tokens (and 2 · passRows over the threads
    // together) while the rows left fill two passes for each thread, fewer
    // towards the end, down to threadPassRows.
    static constexpr int threadPassRows = 128;
    static constexpr int threadPassMostRows = 512;

    // SHA-256 (hex) of model.json, the shards and vocab.json, in that order
    // (remembered between processes: ModelChecksums).
    const QByteArray& checksum() const { return m_checksum; }
    // Floating-point operations of one pass over `tokens` tokens (a multiply
    // and an add count two), for the benchmarks.
    double flops(int tokens) const;

    // Every constant of the forward pass, as text; part of the revision.
    static QByteArray signature();

private:
    struct Layer;
    struct Scratch;
    // Rows [first, first + count) of a pass.
    struct Window {
        int first = 0;
        int count = 0;
    };
    void layerPass(const Layer& layer, std::span<const Window> windows, int n, Scratch& scratch, const ParallelRun& parallel) const;
    void readFiles(const QString& folder, Matrices matrices, const std::optional<std::string>& identity);
    void readPack(std::shared_ptr<const PackedModelFile> pack);
    void writePack(const QString& packFile) const;
    void makeTiming();

    std::optional<PieceTokenizer> m_tokenizer;
    std::shared_ptr<const MappedShards> m_shards;
    std::shared_ptr<const PackedModelFile> m_pack;
    const float* m_embeddings = nullptr; // vocabulary × 256, row-major, in m_shards
    int m_vocabulary = 0;
    std::vector<float> m_timescales; // 128 inverse timescales
    // maxTokens × 256: the timing signal of each position, computed once
    // (m_ownTiming) when the model's files are read, kept in the packed file.
    std::span<const float> m_timing;
    std::vector<float> m_ownTiming;
    std::vector<Layer> m_layers;
    PackedMatrix m_projection;
    std::vector<float> m_projectionBias;
    float m_layerNormEpsilon = 1e-6f;
    float m_normEpsilon = 1e-12f;
    QByteArray m_checksum;
    bool m_fromPack = false;
    bool m_packOpenedBefore = false;
};
