// The text half of the model behind `furrow worker`: texts through the
// sentence encoder plus the feature hash (NeuralTextEmbedder) when the
// encoder's files are installed, else through the feature hash alone. On its
// own it is the text-only model (`furrow search` embeds its query with it in
// its own process): it links no picture code, yet describes itself exactly as
// the whole worker does (model, revision), pictures included, so its vectors
// meet the index's. BuiltinWorkerBackend adds the pictures. Texts may be
// embedded on several threads at once.
#pragma once

#include "BuiltinTextEmbedder.h"
#include "NeuralTextEmbedder.h"
#include "WorkerBackend.h"

#include <memory>
#include <optional>

class BuiltinTextBackend : public WorkerBackend {
public:
    // `textModel`: the sentence encoder's folder, or none for hashing alone.
    // Throws TallowmereError when the text embedders can't be built (the
    // encoder's files damaged or unreadable). Made for a few texts (a
    // query): no text is embedded to warm it up (the query itself would pay
    // the same first-call costs after a second pass through the weights).
    explicit BuiltinTextBackend(const std::optional<QString>& textModel);

    nlohmann::json info() const override;
    int dim() const override;
    bool textOnly() const override { return m_textOnly; }
    bool concurrentText() const override { return true; }
    bool batchedText() const override { return m_neural != nullptr; }

    Result embedText(const QString& text) override;
    std::vector<Result> embedTexts(std::span<const QString> texts, const ParallelRun& parallel) override;
    Result embedImage(const QString& path, int budget) override;
    Heard embedAudio(const QString& path) override;

    bool neural() const { return m_neural != nullptr; }
    QString modelName() const;
    // Changes whenever an algorithm or a constant of an embedder changes, and
    // with the encoder's and the detector's weights (or whether the detector
    // is installed at all): a hash of their signatures and checksums. The
    // text-only model names the same detector without loading it, so both
    // report one revision.
    QString revision() const;

    // The name and revision without the sentence encoder; the revision with
    // the detector this process finds, or with the one whose checksum is
    // given (none: no detector installed).
    static QString hashModelName();
    static QString hashRevision();
    static QString hashRevision(const std::optional<QByteArray>& detectorChecksum);
    static QString neuralModelName();

protected:
    // For the whole worker, which adds pictures after the texts and embeds
    // many texts: one text embedded to warm it up before the first request.
    BuiltinTextBackend(const std::optional<QString>& textModel, bool textOnly, bool warmUp = true);
    // Seconds spent building the embedders and warming them up (the ready
    // line's "loadSeconds"); the pictures' start adds its own.
    double m_loadSeconds = 0.0;
    // A text's vector: 768 floats, zeros for a text without words.
    std::vector<float> textVector(const QString& text) const;

private:
    bool m_textOnly;
    BuiltinTextEmbedder m_text;
    std::unique_ptr<NeuralTextEmbedder> m_neural;
};
