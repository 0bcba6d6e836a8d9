// What `WorkerServer` asks of a model: its self-description and one vector per
// input. The built-in embedders implement it (`BuiltinWorkerBackend`); tests
// put in fakes to drive the request loop. Used on the worker's main thread;
// `embedText` also on helper threads when `concurrentText()` says it may.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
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

    virtual Result embedText(const QString& text) = 0;
    virtual Result embedImage(const QString& path, int budget) = 0;
    virtual Result embedAudio(const QString& path) = 0;
};
