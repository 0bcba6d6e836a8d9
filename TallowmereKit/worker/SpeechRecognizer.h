// The worker's speech recogniser: a Whisper-class encoder-decoder from the
// model hub (whisper-tiny as shipped: 4 + 4 layers 384 wide, 6 heads of 64,
// feed-forward 1536), read from its folder: config.json (the shape),
// generation_config.json (the start, end and suppressed tokens), vocab.json
// and added_tokens.json (ByteLevelVocabulary), model.safetensors (the
// weights, named as the reference library names them, packed for
// PackedMatrix as they are read).
// One window is 30 s of 16 kHz mono sound: its log-mel spectrogram
// (LogMelSpectrogram), two convolutions of three taps with GELU (the second
// halving the frames, to 1500), the stored sinusoidal positions added, the
// encoder's layers each normalising before its attention and its
// feed-forward block, a last norm. The decoder starts from the tokens of an
// English transcription without timestamps and adds the likeliest token one
// step at a time (the reference's suppressed tokens never chosen, a space or
// the end not first) until the end of text, the most tokens the model
// places, or a run of one phrase repeated over and over (cut back to its
// first time): each step one token through its layers, every earlier
// token's keys and values kept, attention to the encoder's states, then the
// scores of every piece through the token embeddings turned over.
// Every product goes through PackedMatrix and the shared layers, so a
// transcript is the same bits whatever the threads. Immutable after
// construction: many threads may transcribe at once.
#pragma once

#include "ByteLevelVocabulary.h"
#include "LogMelSpectrogram.h"
#include "PackedMatrix.h"
#include "ParallelRun.h"
#include "layers/Convolution1d.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class SafetensorsFile;

class SpeechRecognizer {
public:
    static constexpr int sampleRate = LogMelSpectrogram::sampleRate;
    static constexpr int windowSamples = LogMelSpectrogram::chunkSamples;

    // Reads the model in `folder`. Throws TallowmereError when a file is
    // missing, unreadable, short, or not the model this code runs (another
    // architecture, a weight's name, shape or type differs).
    explicit SpeechRecognizer(const QString& folder);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    struct Transcript {
        std::vector<int> tokens; // chosen after the start tokens, the end of text not included
        QString text;            // trimmed
    };
    // The transcript of the first 30 s of `samples` (16 kHz mono, -1 to 1).
    Transcript transcribe(std::span<const float> samples, const ParallelRun& parallel = {}) const;

    // The steps of transcribe(), for the tests and benchmarks:
    // the spectrogram (LogMelSpectrogram::frames rows of melBands()),
    std::vector<float> features(std::span<const float> samples, const ParallelRun& parallel = {}) const;
    // the encoder's states (encoderFrames() rows of width()),
    std::vector<float> encode(std::span<const float> features, const ParallelRun& parallel = {}) const;
    // and the chosen tokens.
    std::vector<int> decode(std::span<const float> states, const ParallelRun& parallel = {}) const;

    // The start tokens: start of transcript, English, transcribe, no timestamps.
    const std::vector<int>& prompt() const { return m_prompt; }
    const ByteLevelVocabulary& vocabulary() const { return *m_vocabulary; }
    int width() const { return m_width; }
    int melBands() const { return m_bands; }
    int encoderFrames() const { return m_sourcePositions; }
    // Floating-point operations of one window through the encoder (a
    // multiply and an add count two): its products and its attention.
    double encoderFlops() const;

    // The files the recogniser is made from, relative to its folder.
    static const QStringList& modelFiles();

private:
    struct EncoderLayer;
    struct DecoderLayer;
    struct EncoderScratch;
    struct DecoderState;
    void readFiles(const QString& folder);
    void encoderLayer(const EncoderLayer& layer, EncoderScratch& scratch, const ParallelRun& parallel) const;
    void decoderStep(int token, int position, DecoderState& state, const ParallelRun& parallel) const;

    std::unique_ptr<LogMelSpectrogram> m_spectrogram;
    std::optional<ByteLevelVocabulary> m_vocabulary;
    std::shared_ptr<const SafetensorsFile> m_weights;
    Layers::Convolution1d m_conv1, m_conv2;
    const float* m_encoderPositions = nullptr; // sourcePositions × width, in m_weights
    std::vector<EncoderLayer> m_encoder;
    std::vector<float> m_encoderNorm, m_encoderNormBias;
    const float* m_tokenEmbeddings = nullptr; // vocabulary × width, in m_weights
    const float* m_decoderPositions = nullptr; // targetPositions × width
    std::vector<DecoderLayer> m_decoder;
    std::vector<float> m_decoderNorm, m_decoderNormBias;
    PackedMatrix m_scores; // width × vocabulary: the token embeddings turned over
    std::vector<int> m_prompt;
    std::vector<int> m_suppressed, m_suppressedFirst;
    int m_endOfText = 0;
    int m_width = 0;
    int m_heads = 0;
    int m_bands = 0;
    int m_encoderFeedForward = 0, m_decoderFeedForward = 0, m_decoderHeads = 0;
    int m_sourcePositions = 0, m_targetPositions = 0;
    int m_vocabularySize = 0;
    float m_layerNormEpsilon = 1e-5f;
};
