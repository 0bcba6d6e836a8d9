// EmbeddingWorker and its records: see Worker.h.
#include "index/Worker.h"

#include "Platform/AppPaths.h"
#include "Platform/ChildProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

using nlohmann::json;

namespace {

// developmentWorker hands this name to the worker and looks the same name up in the model cache,
// so the offline switch it sets fits the model that is loaded.
const QString developmentModel = QStringLiteral("google/embeddinggemma-300m");

QString prefixOf(WorkerError::Case kind) {
    switch (kind) {
    case WorkerError::Case::notFound: return QStringLiteral("worker not found: ");
    case WorkerError::Case::failed: return QStringLiteral("worker error: ");
    case WorkerError::Case::died: return QStringLiteral("worker stopped: ");
    }
    // Reached just for a value outside the enumeration; without a default label the compiler can
    // point out a case added later.
    return QString();
}

// "30", "1.5": whole seconds without a fraction, others to a tenth.
QString secondsText(double seconds) { return QString::number(std::round(seconds * 10) / 10, 'g', 6); }

// A higher niceness yields the processor to other programs; classes not listed run at the normal
// 0.
int nicenessOf(QualityOfService qos) {
    switch (qos) {
    case QualityOfService::background: return 10;
    case QualityOfService::utility: return 5;
    default: return 0;
    }
}

// Reply keys may come in snake case: "text_only" reads as "textOnly"; a
// leading underscore stays as it is.
std::string camelCase(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // The letter after the underscore is consumed here by the ++i below: "load_seconds"
        // becomes "loadSeconds". An underscore at the start, at the end or before a digit is
        // copied, so "_id" and "a_1" stay as they are.
        if (c == '_' && i > 0 && i + 1 < key.size() && std::isalpha(static_cast<unsigned char>(key[i + 1]))) {
            out += char(std::toupper(static_cast<unsigned char>(key[++i])));
        } else {
            out += c;
        }
    }
    return out;
}

// Renames the top level only; a nested object keeps its keys, which is why decodeInfo calls this
// again for "info". When two spellings of a key meet, the one later in key order wins: "text_only"
// sorts after "textOnly" and replaces it.
json camelKeys(const json& object) {
    json out = json::object();
    for (const auto& item : object.items()) out[camelCase(item.key())] = item.value();
    return out;
}

// A reply line that does not fit the record: the worker and the client no
// longer agree, so the caller ends the worker.
struct DecodeError {
    std::string message;
};

// A missing key and an explicit null read the same. The pointer leads into `object`, so it must
// not outlive it.
const json* field(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// For optional keys: absent or null gives nullptr, while a value of the wrong type throws instead
// of being converted, so "ok": 1 does not pass for true.
template <typename Check>
const json* typed(const json& object, const char* key, Check check, const char* type) {
    const json* value = field(object, key);
    if (value && !check(*value)) throw DecodeError{std::string("\"") + key + "\" is not " + type};
    return value;
}

QString text(const json& value) { return QString::fromStdString(value.get<std::string>()); }

// Every key but "loadSeconds" must be there, and unknown keys are ignored. Throws DecodeError,
// which both users of it turn into a WorkerError: WorkerInfo::fromJson directly, and readReply for
// a line decoded by Reply::decode.
WorkerInfo decodeInfo(const json& raw) {
    if (!raw.is_object()) throw DecodeError{"\"info\" is not an object"};
    // Must stay alive to the end of the function: `required` returns references into this copy.
    const json object = camelKeys(raw);
    auto required = [&](const char* key) -> const json& {
        const json* value = field(object, key);
        if (!value) throw DecodeError{std::string("\"info\" lacks \"") + key + "\""};
        return *value;
    };
    auto requiredText = [&](const char* key) {
        const json& value = required(key);
        if (!value.is_string()) throw DecodeError{std::string("\"info\".\"") + key + "\" is not a string"};
        return text(value);
    };
    WorkerInfo info;
    info.model = requiredText("model");
    info.revision = requiredText("revision");
    info.runtime = requiredText("runtime");
    info.dtype = requiredText("dtype");
    const json& dim = required("dim");
    // A number written with a fraction is refused even when it is whole: 768 passes, 768.0 does
    // not.
    if (!dim.is_number_integer()) throw DecodeError{"\"info\".\"dim\" is not an integer"};
    info.dim = dim.get<int>();
    const json& textOnly = required("textOnly");
    if (!textOnly.is_boolean()) throw DecodeError{"\"info\".\"textOnly\" is not a Boolean"};
    info.textOnly = textOnly.get<bool>();
    if (const json* load = typed(object, "loadSeconds", [](const json& v) { return v.is_number(); }, "a number"))
        info.loadSeconds = load->get<double>();
    return info;
}

} // namespace

// One line from the worker, either a start line (starting, ready, info) or the answer to a request
// (id, ok, vectors, dim, errors, texts). The optionals keep "not said" apart from false or zero,
// which awaitReady and answer() rely on.
struct EmbeddingWorker::Reply {
    std::optional<qint64> id;
    std::optional<bool> ok;
    std::optional<bool> ready;
    std::optional<bool> starting;
    std::optional<QString> error;
    std::optional<qint64> dim;
    // Base64 of little-endian single-precision values, one input's vector after the other;
    // answer() decodes it.
    std::optional<std::string> vectors;
    // Entry i belongs to input i, and an empty entry means that input has no error. The list may
    // be shorter than the inputs, so answer() checks the index first.
    std::vector<std::optional<QString>> errors;
    std::vector<std::optional<QString>> texts;
    std::optional<WorkerInfo> info;

    static Reply decode(const QByteArray& line) {
        // The vectors' base64 text is nearly all of a reply (a quarter of a
        // megabyte for 64 texts), and the JSON reader takes it a character at
        // a time: when it stands at the top level before any other object or
        // array, holding no escape, it is cut out as it is and the rest read.
        std::optional<std::string> cut;
        // Declared outside the block below because `parsed` may point to it until the parse is
        // done.
        QByteArray rest;
        const QByteArray* parsed = &line;
        static const QByteArray vectorsKey = QByteArrayLiteral("\"vectors\":\"");
        // The key is matched without spaces around the colon; a line written otherwise is simply
        // parsed whole. A match at 0 could not lie inside an object, and -1 means no match.
        if (const qsizetype at = line.indexOf(vectorsKey); at > 0) {
            const QByteArrayView before = QByteArrayView(line).first(at);
            const qsizetype from = at + vectorsKey.size();
            const qsizetype end = line.indexOf('"', from);
            // With {"id":3,"vectors":"AAAA","dim":768} the text before the key is {"id":3, which
            // has a single brace, at the front, so the key belongs to the outer object. A brace or
            // bracket inside an earlier string fails the test too, which costs only the slower
            // path. `end` is tested before it is used to slice.
            if (before.count('{') == 1 && before.front() == '{' && !before.contains('[') && end >= 0
                && !QByteArrayView(line).sliced(from, end - from).contains('\\')) {
                cut = std::string(line.constData() + from, size_t(end - from));
                // Both quotes stay, so what is left is still valid JSON with an empty string:
                // {"id":3,"vectors":"","dim":768}.
                rest = line.first(from) + line.sliced(end);
                parsed = &rest;
            }
        }
        // The last argument turns exceptions off: malformed text comes back as a discarded value
        // and leaves as a DecodeError, the one type readReply catches.
        const json raw = json::parse(parsed->constBegin(), parsed->constEnd(), nullptr, false);
        if (raw.is_discarded()) throw DecodeError{"the reply is not valid JSON"};
        if (!raw.is_object()) throw DecodeError{"the reply is not a JSON object"};
        const json object = camelKeys(raw);
        auto isInteger = [](const json& v) { return v.is_number_integer(); };
        auto isBool = [](const json& v) { return v.is_boolean(); };
        auto isString = [](const json& v) { return v.is_string(); };
        Reply reply;
        if (auto v = typed(object, "id", isInteger, "an integer")) reply.id = v->get<qint64>();
        if (auto v = typed(object, "ok", isBool, "a Boolean")) reply.ok = v->get<bool>();
        if (auto v = typed(object, "ready", isBool, "a Boolean")) reply.ready = v->get<bool>();
        if (auto v = typed(object, "starting", isBool, "a Boolean")) reply.starting = v->get<bool>();
        if (auto v = typed(object, "error", isString, "a string")) reply.error = text(*v);
        if (auto v = typed(object, "dim", isInteger, "an integer")) reply.dim = v->get<qint64>();
        // After a cut the parsed string is empty and the cut text takes its place; without one the
        // parsed string is copied.
        if (auto v = typed(object, "vectors", isString, "a string"))
            reply.vectors = cut ? std::move(*cut) : v->get<std::string>();
        if (auto v = typed(object, "errors", [](const json& e) { return e.is_array(); }, "an array")) {
            for (const json& item : *v) {
                // A null still adds an entry, otherwise the errors after it would move to the
                // wrong inputs.
                if (item.is_null()) reply.errors.emplace_back();
                else if (item.is_string()) reply.errors.emplace_back(text(item));
                else throw DecodeError{"\"errors\" holds an entry that is neither a string nor null"};
            }
        }
        if (auto v = typed(object, "texts", [](const json& e) { return e.is_array(); }, "an array")) {
            for (const json& item : *v) {
                if (item.is_null()) reply.texts.emplace_back();
                else if (item.is_string()) reply.texts.emplace_back(text(item));
                else throw DecodeError{"\"texts\" holds an entry that is neither a string nor null"};
            }
        }
        if (auto v = field(object, "info")) reply.info = decodeInfo(*v);
        return reply;
    }
};

// --- records ---------------------------------------------------------------

WorkerError::WorkerError(Case kind, const QString& detail, bool atStart)
    : TallowmereError(prefixOf(kind) + detail), m_kind(kind), m_detail(detail), m_atStart(atStart) {}

// DecodeError is private to this source file, so it is turned into a WorkerError that callers can
// catch.
WorkerInfo WorkerInfo::fromJson(const QByteArray& bytes) {
    const json raw = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    try {
        if (raw.is_discarded()) throw DecodeError{"the info is not valid JSON"};
        return decodeInfo(raw);
    } catch (const DecodeError& error) {
        throw WorkerError(WorkerError::Case::failed, QStringLiteral("unreadable info: ") + QString::fromStdString(error.message));
    }
}

// Model "m", revision "0123456789", runtime "r" and dtype "f" give "m@0123456 r f"; a revision of
// fewer than seven characters is used whole. The dimension and the text-only flag are not part of
// the name.
QString WorkerInfo::vectorSource() const {
    return model + QLatin1Char('@') + revision.left(7) + QLatin1Char(' ') + runtime + QLatin1Char(' ') + dtype;
}

// The ordered object keeps the keys in the order written here, so equal infos give equal bytes.
// The keys are already in camel case and fromJson reads them back; "loadSeconds" is left out when
// it is not known.
QByteArray WorkerInfo::toJson() const {
    nlohmann::ordered_json object{{"model", model.toStdString()},     {"revision", revision.toStdString()},
                                  {"runtime", runtime.toStdString()}, {"dtype", dtype.toStdString()},
                                  {"dim", dim},                       {"textOnly", textOnly}};
    if (loadSeconds) object["loadSeconds"] = *loadSeconds;
    return QByteArray::fromStdString(object.dump());
}

WorkerConfig WorkerConfig::helper(const QString& executable) {
    return WorkerConfig(executable, {QStringLiteral("worker")});
}

// A worker folder from the environment is a development aid only: release
// builds never run a program named by an environment variable.
std::optional<WorkerConfig> WorkerConfig::fromEnvironment() {
#ifdef NDEBUG
    return std::nullopt;
#else
    // An unset variable gives nothing, but one naming a folder without a usable interpreter throws
    // notFound from developmentWorker.
    if (!qEnvironmentVariableIsSet("FURROW_WORKER_DIR")) return std::nullopt;
    return developmentWorker(qEnvironmentVariable("FURROW_WORKER_DIR"));
#endif
}

WorkerConfig WorkerConfig::developmentWorker(const QString& folder) {
    const QString interpreter = folder + QStringLiteral("/.venv/bin/python");
    const QFileInfo file(interpreter);
    // The tests follow symbolic links, as the interpreter of a virtual environment usually is one;
    // a link whose target has gone counts as missing.
    if (!file.isFile() || !file.isExecutable())
        throw WorkerError(WorkerError::Case::notFound,
                          QStringLiteral("worker environment missing; run: uv sync --project ") + folder);
    // -I starts Python in isolated mode, so PYTHON* variables and the user's own site-packages do
    // not change what the worker imports.
    WorkerConfig config(interpreter, {QStringLiteral("-I"), folder + QStringLiteral("/worker.py"),
                                      QStringLiteral("--model"), developmentModel});
    config.environment.insert(QStringLiteral("TOKENIZERS_PARALLELISM"), QStringLiteral("false"));
    // Offline mode is set only with a snapshot folder in place; set without one, it would keep a
    // first run from downloading the model.
    if (EmbeddingWorker::modelIsCached(developmentModel))
        config.environment.insert(QStringLiteral("HF_HUB_OFFLINE"), QStringLiteral("1"));
    return config;
}

// An existing local path counts as cached. Otherwise "google/embeddinggemma-300m" is looked for as
// "models--google--embeddinggemma-300m/snapshots" below the hub folder; the test is that this
// folder exists, not that its files are complete.
bool EmbeddingWorker::modelIsCached(const QString& identifier) {
    if (QFileInfo::exists(identifier)) return true;
    QString root;
    // HF_HUB_CACHE names the hub folder itself and HF_HOME the folder above it, hence the added
    // "/hub"; the more specific variable goes first, as in the Hugging Face libraries.
    if (qEnvironmentVariableIsSet("HF_HUB_CACHE")) root = qEnvironmentVariable("HF_HUB_CACHE");
    else if (qEnvironmentVariableIsSet("HF_HOME")) root = qEnvironmentVariable("HF_HOME") + QStringLiteral("/hub");
    else root = AppPaths::cacheHome() + QStringLiteral("/huggingface/hub");
    QString name = identifier;
    name.replace(QLatin1Char('/'), QStringLiteral("--"));
    return QFileInfo(root + QStringLiteral("/models--") + name + QStringLiteral("/snapshots")).isDir();
}

// --- the text queue of any embedder ----------------------------------------

void Embedder::submitTexts(const QStringList& texts) {
    // Nothing is embedded yet: this version keeps the batch and the work is done in collectTexts,
    // on the thread that collects. EmbeddingWorker has its own pair, which sends each batch at
    // once.
    const std::lock_guard guard(m_queuedLock);
    m_queued.push_back(texts);
}

std::vector<std::vector<float>> Embedder::collectTexts() {
    QStringList texts;
    {
        // Held just to take the oldest batch out; embedding runs after the release, so other
        // threads can go on submitting meanwhile.
        const std::lock_guard guard(m_queuedLock);
        if (m_queued.empty()) throw WorkerError(WorkerError::Case::failed, QStringLiteral("no texts were submitted"));
        texts = std::move(m_queued.front());
        m_queued.pop_front();
    }
    // An empty batch takes its turn in the queue like the others but never reaches embedTexts.
    return texts.isEmpty() ? std::vector<std::vector<float>>() : embedTexts(texts);
}

// --- the client --------------------------------------------------------------

double WorkerTimeouts::defaultScale() {
    // Worked out on the first call and kept for the life of the process; a later change of the
    // variable has no effect.
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("FURROW_WORKER_TIME_SCALE").toDouble(&ok);
        // Text that is not a number, a value outside 0.01 to 100 and a NaN, which fails both
        // comparisons, all fall through to the build's default.
        if (ok && value >= 0.01 && value <= 100.0) return value;
#if defined(__SANITIZE_ADDRESS__)
        return 5.0;  // the sanitizer build runs the worker several times slower
#else
        return 1.0;
#endif
    }();
    return scale;
}

// Blocks until the worker has sent its ready line or failed, so a constructed object has the
// worker's own info.
EmbeddingWorker::EmbeddingWorker(const WorkerConfig& config, bool textOnly, WorkerTimeouts timeouts)
    : m_log(config.log), m_timeouts(timeouts) {
    // Holds until awaitReady replaces the whole info with what the worker reports.
    m_info.dim = 768;
    ChildProcess::Options options;
    options.executable = config.executable;
    options.arguments = config.arguments;
    if (textOnly) options.arguments.append(QStringLiteral("--text-only"));
    options.environment = config.environment;
    options.errorLog = config.log;
    options.niceness = nicenessOf(config.qos);
    // Stands outside the try block: if the launch itself throws there is no process to close yet.
    m_process = ChildProcess::launch(options);

    // From here on a throw leaves the constructor, so the destructor does not
    // run: close the worker on the way out ourselves.
    try {
        awaitReady();
    } catch (const WorkerError& error) {
        close();
        // Nothing was asked of it yet: no input is to blame.
        throw WorkerError(error.kind(), error.detail(), true);
    } catch (...) {
        close();
        throw;
    }
}

// The first output may take the whole start allowance: the process is
// running, and on a busy machine a lowered process can take long to be given
// the processor at all. From then on each line must come within `ready`
// ({"starting": true} lines keep coming while the model loads), and the ready
// line within the allowance.
void EmbeddingWorker::awaitReady() {
    using Clock = std::chrono::steady_clock;
    const auto launched = Clock::now();
    // Fixed once for the whole start, so "starting" lines renew the wait for the next line but
    // cannot push this deadline back.
    const auto deadline = launched + std::chrono::duration<double>(m_timeouts.launch);
    bool heard = false;
    const auto nextWait = [&]() -> Wait {
        // May be negative once the allowance is used up; readChunk takes that as zero and times
        // out at once.
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (!heard)
            return {left, QStringLiteral("worker did not answer within %1s of its start").arg(secondsText(m_timeouts.launch))};
        // With a launch allowance of 60 s and a ready wait of 10 s, output at 5 s leaves 55 s, so
        // the next wait is 10 s. At 53 s only 7 s are left, so the wait is 7 s and the message
        // speaks of the start.
        if (left < m_timeouts.ready)
            return {left, QStringLiteral("worker was not ready within %1s of its start").arg(secondsText(m_timeouts.launch))};
        return {m_timeouts.ready, QStringLiteral("worker timed out after %1s").arg(secondsText(m_timeouts.ready))};
    };
    for (;;) {
        // The function is called again before every chunk, so the first bytes of an unfinished
        // line already count as heard and end the long first wait.
        const Reply line = readReply([&] {
            heard = heard || !m_buffer.isEmpty();
            return nextWait();
        });
        heard = true;
        // An empty optional does not equal true, so a line without these keys fails both tests. A
        // ready line without "info" is not accepted either and ends in one of the throws below.
        if (line.starting == true && !line.ready) continue;
        if (line.ready == true && line.info) {
            m_info = *line.info;
            return;
        }
        if (line.error) throw WorkerError(WorkerError::Case::failed, *line.error);
        throw WorkerError(WorkerError::Case::failed, QStringLiteral("didn't start") + logTail());
    }
}

// Has to finish the pending writes while m_process still exists, because they run on other threads
// with a plain pointer to it.
EmbeddingWorker::~EmbeddingWorker() { close(); }

// Does not return. It is for failures after which the next line can no longer be matched to a
// request; m_ended then makes collectTexts refuse the batches still queued, even if their answers
// are already in the pipe.
void EmbeddingWorker::terminateAndThrow(WorkerError::Case kind, const QString& detail) {
    m_ended = true;
    if (m_process) m_process->terminate();
    throw WorkerError(kind, detail);
}

// Gives an empty string when there is no log, it cannot be opened or it does not decode as UTF-8,
// so callers append the result without a test.
QString EmbeddingWorker::logTail() const {
    if (!m_log) return QString();
    QFile file(*m_log);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // Only the end matters; a runaway log is not read whole.
    constexpr qint64 tailBytes = 64 * 1024;
    if (file.size() > tailBytes) file.seek(file.size() - tailBytes);
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString content = decoder.decode(bytes);
    if (decoder.hasError()) return QString();
    QStringList lines = content.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Of ten lines this drops the first four and keeps the last six.
    if (lines.size() > 6) lines = lines.mid(lines.size() - 6);
    const QString joined = lines.join(QStringLiteral("\n  "));
    if (joined.isEmpty()) return QString();
    return QStringLiteral("; worker log (") + *m_log + QStringLiteral("):\n  ") + joined;
}

// Returns at least one byte or throws. The deadline is set once on entry, so interrupted waits and
// wakes without data use up the same allowance.
QByteArray EmbeddingWorker::readChunk(const Wait& wait) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(wait.seconds, 0.0));
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) terminateAndThrow(WorkerError::Case::failed, wait.timedOut);
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Less than a millisecond left truncates to 0, and a wait of 0 would return at once as a
        // timeout; it is raised to 1. The upper bound keeps a long wait within an int.
        const int ready = m_process->waitReadable(int(std::clamp<long long>(remaining, 1, INT_MAX)));
        if (ready == -EINTR) continue;
        if (ready < 0)
            throw WorkerError(WorkerError::Case::failed, QStringLiteral("poll failed: ") + QString::number(-ready));
        if (ready == 0) terminateAndThrow(WorkerError::Case::failed, wait.timedOut);
        std::optional<QByteArray> bytes = m_process->readAvailable();
        if (!bytes) continue;  // woke without data; the deadline still holds
        // An empty chunk is the end of the output, unlike the missing value above, which means no
        // data yet. The worker can answer nothing more, so it is marked as ended as well.
        if (bytes->isEmpty()) {
            m_ended = true;
            m_process->terminate();
            throw WorkerError(WorkerError::Case::died, QStringLiteral("exited") + logTail());
        }
        return *bytes;
    }
}

// The time is granted anew for each chunk: it limits how long the worker may be silent, not how
// long a large reply takes in all.
EmbeddingWorker::Reply EmbeddingWorker::readReply(double timeoutSeconds) {
    const Wait wait{timeoutSeconds, QStringLiteral("worker timed out after %1s").arg(secondsText(timeoutSeconds))};
    return readReply([&] { return wait; });
}

// Returns the next line that is not blank. Bytes after its newline stay in m_buffer for the next
// call, so one chunk may serve several replies. The buffer has no lock, so replies must be read by
// one thread at a time.
EmbeddingWorker::Reply EmbeddingWorker::readReply(const std::function<Wait()>& nextWait) {
    if (!m_process) throw WorkerError(WorkerError::Case::died, QStringLiteral("exited") + logTail());
    for (;;) {
        qsizetype newline = m_buffer.indexOf('\n');
        while (newline < 0) {
            // Tested only while the buffer holds no newline, so several complete lines waiting
            // together do not count as one long line.
            if (m_buffer.size() > maximumLineBytes)
                terminateAndThrow(WorkerError::Case::failed, QStringLiteral("reply line too long"));
            // The next search starts at the new bytes; scanning a large reply from the front after
            // every chunk would cost time quadratic in its length.
            const qsizetype searched = m_buffer.size();
            m_buffer.append(readChunk(nextWait()));
            newline = m_buffer.indexOf('\n', searched);
        }
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        if (line.trimmed().isEmpty()) continue;
        try {
            return Reply::decode(line);
        } catch (const DecodeError& error) {
            // After a line the client cannot read it no longer knows which
            // reply answers which request: end the worker so it is restarted.
            terminateAndThrow(WorkerError::Case::failed,
                              QStringLiteral("unreadable reply: ") + QString::fromStdString(error.message));
        }
    }
}

// Builds for example {"id":5,"op":"text","inputs":["a"]} and a newline. A line break inside an
// input is escaped by the JSON writer, so a request stays on one line.
QByteArray EmbeddingWorker::requestLine(qint64 id, const QString& op, const QStringList& inputs,
                                        std::optional<int> budget) const {
    nlohmann::ordered_json object{{"id", id}, {"op", op.toStdString()}};
    json list = json::array();
    for (const QString& input : inputs) list.push_back(input.toStdString());
    object["inputs"] = std::move(list);
    if (budget) object["budget"] = *budget;
    // Input that is not valid UTF-8 gets replacement characters; the default handler would throw
    // instead.
    return QByteArray::fromStdString(object.dump(-1, ' ', false, json::error_handler_t::replace)) + '\n';
}

// Writes a request and takes the very next reply as its answer, so submitted texts must be
// collected first. With batch 1 still uncollected, request 2 would read reply 1, and answer()
// would end the worker as out of order.
std::vector<Embedding> EmbeddingWorker::request(const QString& op, const QStringList& inputs,
                                                std::optional<int> budget) {
    qint64 id = 0;
    {
        // submitTexts may draw a number on another thread at the same moment, and two requests
        // with one number could not be told apart.
        const std::lock_guard guard(m_submitLock);
        id = m_nextID++;
    }
    const QByteArray line = requestLine(id, op, inputs, budget);
    const auto written = m_process ? m_process->write(line, m_timeouts.reply) : ChildProcess::WriteResult::failed;
    // Part of the line may already be in the pipe, and whatever followed would be joined to it, so
    // the worker is ended.
    if (written == ChildProcess::WriteResult::timedOut)
        terminateAndThrow(WorkerError::Case::failed,
                          QStringLiteral("worker timed out after %1s").arg(secondsText(m_timeouts.reply)));
    if (written != ChildProcess::WriteResult::written)
        throw WorkerError(WorkerError::Case::died, QStringLiteral("can't write to the worker") + logTail());
    return answer(id, inputs.size());
}

// A wrong number ends the worker, since replies and requests are out of step. A refused request,
// bad base64 or a wrong count throws but leaves it running, because the whole reply line has been
// read and the next one still fits its request.
std::vector<Embedding> EmbeddingWorker::answer(qint64 id, qsizetype inputs) {
    const Reply reply = readReply(m_timeouts.reply);
    if (!reply.id || *reply.id != id)
        terminateAndThrow(WorkerError::Case::failed, QStringLiteral("reply out of order"));

    std::optional<QByteArray> bytes;
    if (reply.ok == true && reply.vectors) {
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*reply.vectors),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) bytes = *decoded;
    }
    if (!bytes) throw WorkerError(WorkerError::Case::failed, reply.error.value_or(QStringLiteral("no vectors")));

    // Two inputs of 768 values need 1,536 floats, or 6,144 bytes. The check has to come before the
    // loop, which reads the bytes by computed offset without testing the end.
    const qint64 count = bytes->size() / 4;
    const qint64 dim = reply.dim.value_or(768);
    if (count != dim * qint64(inputs))
        throw WorkerError(WorkerError::Case::failed, QStringLiteral("got %1 floats").arg(count));

    std::vector<Embedding> result(static_cast<size_t>(inputs));
    const uchar* raw = reinterpret_cast<const uchar*>(bytes->constData());
    for (qsizetype i = 0; i < inputs; ++i) {
        Embedding& embedding = result[size_t(i)];
        if (size_t(i) < reply.texts.size()) embedding.text = reply.texts[size_t(i)];
        // A failed input still occupies its `dim` values in the block, as the count check demands;
        // they are skipped and the offsets of later inputs stay right.
        if (size_t(i) < reply.errors.size() && reply.errors[size_t(i)]) {
            embedding.error = reply.errors[size_t(i)];
            continue;
        }
        std::vector<float> values(static_cast<size_t>(dim));
        bool finite = true;
        for (qint64 k = 0; k < dim; ++k) {
            // With 768 values, input 1 starts at byte 4 × 768 = 3,072. This read works at any
            // alignment and on either byte order; the bits are then copied into a float unchanged.
            const quint32 word = qFromLittleEndian<quint32>(raw + 4 * (i * dim + k));
            float value;
            std::memcpy(&value, &word, sizeof value);
            finite = finite && std::isfinite(value);
            values[size_t(k)] = value;
        }
        // A NaN or infinity would poison every distance it takes part in.
        if (finite) embedding.vector = std::move(values);
        else embedding.error = QStringLiteral("the worker gave a vector with non-finite values");
    }
    return result;
}

// An input without a vector becomes an empty one, so result i still belongs to text i; the reason
// for the failure is not passed on.
std::vector<std::vector<float>> EmbeddingWorker::textVectors(std::vector<Embedding> embeddings) {
    std::vector<std::vector<float>> result;
    result.reserve(embeddings.size());
    for (Embedding& embedding : embeddings)
        result.push_back(embedding.vector ? std::move(*embedding.vector) : std::vector<float>());
    return result;
}

std::vector<std::vector<float>> EmbeddingWorker::embedTexts(const QStringList& texts) {
    if (texts.isEmpty()) return {};
    return textVectors(request(QStringLiteral("text"), texts, std::nullopt));
}

// Returns without waiting for the write. The lock is held from drawing the number to queueing the
// batch, so numbers, writes and queue entries keep one order even with several submitting threads.
void EmbeddingWorker::submitTexts(const QStringList& texts) {
    const std::lock_guard guard(m_submitLock);
    Submitted submitted;
    submitted.inputs = texts.size();
    // Queued without a number or a write, so that the matching collectTexts call gets its empty
    // result in turn.
    if (texts.isEmpty()) {
        m_submitted.push_back(std::move(submitted));
        return;
    }
    submitted.id = m_nextID++;
    // The write may wait as long as the requests before it take: the worker
    // reads it once it has answered them. Whether the worker is alive
    // meanwhile is for the collecting thread to find (its waits for their
    // answers are bounded), which ends a silent worker, and so this write.
    // A write that fails (a worker that has gone) is reported when its
    // answer is collected; the writes after it are not tried.
    submitted.written = std::async(std::launch::async, [process = m_process.get(), line = requestLine(submitted.id, QStringLiteral("text"), texts, std::nullopt),
                                                        before = m_lastWrite, allowance = m_timeouts.launch] {
                            // Waiting for the write before keeps lines whole and in order. After a
                            // failure this returns failed as well, which passes it along the
                            // chain. The first batch has no predecessor and an invalid future.
                            if (before.valid() && before.get() != int(ChildProcess::WriteResult::written))
                                return int(ChildProcess::WriteResult::failed);
                            return int(process ? process->write(line, allowance) : ChildProcess::WriteResult::failed);
                        }).share();
    // Shared because two sides wait for it: the next batch's write and the thread that collects
    // this batch.
    m_lastWrite = submitted.written;
    m_submitted.push_back(std::move(submitted));
}

// Batches come back in the order they were submitted. A batch is taken off the queue before its
// outcome is known, so one that throws is not offered again.
std::vector<std::vector<float>> EmbeddingWorker::collectTexts() {
    Submitted next;
    {
        const std::lock_guard guard(m_submitLock);
        if (m_submitted.empty()) throw WorkerError(WorkerError::Case::failed, QStringLiteral("no texts were submitted"));
        next = std::move(m_submitted.front());
        m_submitted.pop_front();
    }
    if (next.inputs == 0) return {};
    // A worker ended on an earlier answer may have written this one already:
    // it is not read, as a request made after that answer could not be sent.
    if (m_ended) throw WorkerError(WorkerError::Case::died, QStringLiteral("can't write to the worker") + logTail());
    // Its answer comes only once it is written whole; those before it are
    // collected already, so the worker is not held up by an unread answer.
    const auto written = ChildProcess::WriteResult(next.written.get());
    if (written == ChildProcess::WriteResult::timedOut)
        terminateAndThrow(WorkerError::Case::failed,
                          QStringLiteral("worker timed out after %1s").arg(secondsText(m_timeouts.launch)));
    if (written != ChildProcess::WriteResult::written)
        throw WorkerError(WorkerError::Case::died, QStringLiteral("can't write to the worker") + logTail());
    return textVectors(answer(next.id, next.inputs));
}

// Leaves the queue empty and no write running. Waiting for the last write is enough, since each
// write waits for its predecessor; that wait is outside the lock.
void EmbeddingWorker::awaitWrites() {
    std::shared_future<int> last;
    bool answersDue = false;
    {
        const std::lock_guard guard(m_submitLock);
        last = m_lastWrite;
        // Empty batches were never sent, so no answer is owed for them and they are no reason to
        // end the worker.
        for (const Submitted& submitted : m_submitted) answersDue = answersDue || submitted.inputs > 0;
        m_submitted.clear();
    }
    // No batch with texts was ever submitted, so there is nothing to wait for.
    if (!last.valid()) return;
    // Answers nobody will read: a worker left to write them would never read
    // the write still waiting behind them.
    if (answersDue && m_process) m_process->terminate();
    last.wait();
}

// A picture that fails does not throw: its Embedding carries the error and the others keep their
// vectors. embedImage below throws instead.
std::vector<Embedding> EmbeddingWorker::embedImages(const QStringList& paths, int budget) {
    if (paths.isEmpty()) return {};
    return request(QStringLiteral("image"), paths, budget);
}

std::vector<Embedding> EmbeddingWorker::embedAudio(const QStringList& paths) {
    if (paths.isEmpty()) return {};
    return request(QStringLiteral("audio"), paths, std::nullopt);
}

std::vector<float> EmbeddingWorker::embedImage(const QString& path, int budget) {
    std::vector<Embedding> result = request(QStringLiteral("image"), {path}, budget);
    // answer() returns exactly one entry per input or throws, so there is a first entry here.
    Embedding& embedding = result.front();
    if (embedding.error) throw WorkerError(WorkerError::Case::failed, *embedding.error);
    if (!embedding.vector)
        throw WorkerError(WorkerError::Case::failed,
                          QStringLiteral("no vector generated for ") + path.section(QLatin1Char('/'), -1));
    // The vector is reached through a reference, so without the move it would be copied.
    return std::move(*embedding.vector);
}

// Asks first and forces last: a quit request, the end of input, a wait of up to closeGrace, then
// terminate. A call after the worker has gone returns early, having just waited for the writes.
void EmbeddingWorker::close() {
    // Comes before the quit line, which could otherwise land among text requests still being
    // written.
    awaitWrites();
    if (!m_process || !m_process->isRunning()) return;
    // The result is ignored: if the line does not get through, the closed input and, after the
    // grace time, terminate remain.
    m_process->write(QByteArrayLiteral("{\"id\":0,\"op\":\"quit\"}\n"), 0.1);
    m_process->closeInput();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(m_timeouts.closeGrace);
    // Its output closes as it exits: that is waited for, not a fixed pause
    // (a command-line run ends with this wait).
    bool outputOpen = true;
    while (m_process->isRunning()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        if (!outputOpen) {
            // A closed output would report itself readable at once on every wait and turn this
            // loop into a busy one, so the process is polled once a millisecond instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // At most 20 ms at a time, so isRunning() is asked again soon even when no output or end
        // of output arrives.
        const int ready = m_process->waitReadable(int(std::min<long long>(left, 20)));
        if (ready == -EINTR || ready == 0) continue;
        if (ready < 0) {
            outputOpen = false;
            continue;
        }
        // What it still says is dropped; empty means it closed its output.
        const std::optional<QByteArray> bytes = m_process->readAvailable();
        // Reading until the end also keeps the worker from blocking on a full pipe while it is
        // trying to exit.
        if (bytes && bytes->isEmpty()) outputOpen = false;
    }
    if (m_process->isRunning()) m_process->terminate();
}
