// What `WorkerServer` asks of a model: its self-description and one vector per
// input. The built-in embedders implement it (`BuiltinWorkerBackend`); tests
// put in fakes to drive the request loop. Used on the worker's main thread;
// `embedText` also on helper threads when `concurrentText()` says it may,
// `embedImage` when `concurrentImages()` does.
#pragma once

#include "ParallelRun.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <span>
#include <variant>
#include <vector>

class WorkerBackend {
public:
    // A vector of `dim()` floats, or the text of the input's failure.
    using Result = std::variant<std::vector<float>, QString>;

    virtual ~WorkerBackend() = default;

    // The ready line's "info" object.
    virtual nlohmann::json info() const = 0;
    virtual int dim() const = 0;
    virtual bool textOnly() const = 0;

    // True when embedText() may run on several threads at once: the request
    // loop then embeds the texts of one request on every core.
    virtual bool concurrentText() const { return false; }
    // True when embedImage() may run on several threads at once: the pictures
    // of one request then go to every core, as texts do.
    virtual bool concurrentImages() const { return false; }
    // True when embedTexts() is faster than embedText() text by text (a
    // neural model that stacks the texts of a batch into one matrix).
    virtual bool batchedText() const { return false; }

    virtual Result embedText(const QString& text) = 0;
    // The results of embedText() for every text, in order, using the
    // threads of `parallel`; the default embeds them one by one.
    virtual std::vector<Result> embedTexts(std::span<const QString> texts, const ParallelRun& parallel) {
        (void)parallel;
        std::vector<Result> results;
        results.reserve(texts.size());
        for (const QString& text : texts) results.push_back(embedText(text));
        return results;
    }
    virtual Result embedImage(const QString& path, int budget) = 0;
    // A sound file's answer: the vector, and the words heard in it (empty
    // when the model hears none or has no speech recogniser).
    struct Heard {
        Result vector;
        QString transcript;
    };
    virtual Heard embedAudio(const QString& path) = 0;
};
