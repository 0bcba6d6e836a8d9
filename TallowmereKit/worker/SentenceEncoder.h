// The neural half of the worker's text vectors: a BERT-class sentence encoder
// from the model hub (all-MiniLM-L6-v2 as shipped: 6 layers 384 wide, 12
// heads of 32, feed-forward 1536 with GELU, each sublayer's sum normalised
// after it, mean pooling over the window, a unit vector of 384 values), read
// from its folder: config.json (the shape), vocab.txt and tokenizer_config.json
// (WordPieceTokenizer), 1_Pooling/config.json (mean or first-token pooling)
// and model.safetensors (the weights, named as the reference library names
// them). The first process to read them keeps what it made of them (the
// vocabulary, the matrices packed for PackedMatrix, the small vectors) in one
// packed file ($XDG_CACHE_HOME/Tallowmere/sentence-encoder.bin,
// PackedModelFile) made for the files' SHA-256; every later start maps that
// file and checks its header, so it is ready in milliseconds. The SHA-256
// itself is remembered per file identity (ModelChecksums): the model's files
// are read and hashed again only when they change (or are copied elsewhere).
// A window is [CLS], at most windowPieces pieces, [SEP]; longer inputs are
// clipped to their first window. Many windows go through the layers together
// (encodeMany), which is how the worker embeds a request's texts on every core.
// Immutable after construction: `encode` may run on many threads at once.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"
#include "WordPieceTokenizer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PackedModelFile;
class SafetensorsFile;

class SentenceEncoder {
public:
    // Tokens of one window, [CLS] and [SEP] included.
    static constexpr int maxTokens = 128;
    static constexpr int windowPieces = maxTokens - 2;

    // Reads the model in `folder`: from `packFile` when it was made from
    // these very files by this build, else from the files (and then writes
    // `packFile` for the next process; failing to write it only costs that).
    // Throws TallowmereError when a file is missing, unreadable, short, or
    // not the model this code runs (another architecture, a weight's name,
    // shape or type differs).
    explicit SentenceEncoder(const QString& folder, const QString& packFile = defaultPackFile());
    ~SentenceEncoder();
    SentenceEncoder(const SentenceEncoder&) = delete;
    SentenceEncoder& operator=(const SentenceEncoder&) = delete;

    const WordPieceTokenizer& tokenizer() const { return *m_tokenizer; }
    // $XDG_CACHE_HOME/Tallowmere/sentence-encoder.bin.
    static QString defaultPackFile();
    // True when the weights came from the packed file.
    bool fromPack() const { return m_fromPack; }
    // True when the packed file was taken as one this code had opened whole
    // before, unchanged since: mapped, neither its tag nor its digest hashed.
    bool packOpenedBefore() const { return m_packOpenedBefore; }

    // Values per vector (the model's width).
    int outputSize() const { return m_hidden; }

    // The unit vector of the window of the first windowPieces pieces (ids
    // outside the vocabulary count as the unknown piece); none for no ids.
    std::optional<std::vector<float>> encode(std::span<const int32_t> pieces) const;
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
    // Tokens of one pass through the layers.
    static constexpr int passRows = 1024;
    // Tokens of one thread's own pass, when the inputs fill twice as many
    // passes of threadPassRows as `parallel` has threads: whole passes go to
    // the threads instead of every product being split. A pass then holds
    // up to threadPassMostRows tokens (and 2 · passRows over the threads
    // together) while the rows left fill two passes for each thread, fewer
    // towards the end, down to threadPassRows.
    static constexpr int threadPassRows = 128;
    static constexpr int threadPassMostRows = 512;

    // SHA-256 (hex) of the model's files, in the order of modelFiles()
    // (remembered between processes: ModelChecksums).
    const QByteArray& checksum() const { return m_checksum; }
    // The files the encoder is made from, relative to its folder; the
    // pooling file may be absent (mean pooling).
    static const QStringList& modelFiles();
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
    void readFiles(const QString& folder, const std::optional<std::string>& identity);
    void readPack(std::shared_ptr<const PackedModelFile> pack);
    void writePack(const QString& packFile) const;
    void checkShape() const;

    std::optional<WordPieceTokenizer> m_tokenizer;
    std::shared_ptr<const SafetensorsFile> m_weights;
    std::shared_ptr<const PackedModelFile> m_pack;
    const float* m_embeddings = nullptr; // vocabulary × hidden, row-major, in m_weights or m_pack
    const float* m_positions = nullptr;  // maxTokens × hidden
    std::vector<float> m_tokenType;      // the first segment's row
    std::vector<float> m_embeddingNorm, m_embeddingNormBias;
    int m_vocabulary = 0;
    int m_hidden = 0;
    int m_heads = 0;
    int m_intermediate = 0;
    bool m_firstTokenPooling = false;
    std::vector<Layer> m_layers;
    float m_layerNormEpsilon = 1e-12f;
    QByteArray m_checksum;
    bool m_fromPack = false;
    bool m_packOpenedBefore = false;
};
