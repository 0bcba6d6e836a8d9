#include "WorkerServer.h"

#include "index/ScanPool.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

QByteArray littleEndianFloats(const std::vector<float>& vector) {
    QByteArray bytes(qsizetype(vector.size()) * 4, Qt::Uninitialized);
    for (size_t i = 0; i < vector.size(); ++i) {
        quint32 bits;
        std::memcpy(&bits, &vector[i], 4);
        qToLittleEndian(bits, bytes.data() + i * 4);
    }
    return bytes;
}

QString describe(const nlohmann::json& id) { return id.is_null() ? QStringLiteral("?") : QString::fromStdString(id.dump()); }

// Computes every input on up to `threads` threads of the process's pool
// (started once, not per request) and hands the results to `deliver` strictly
// in input order: the calling thread computes too and delivers each result as
// soon as it and all before it are done. A false from `deliver` stops the
// remaining work; returns false then.
bool inOrderOnThreads(size_t count, unsigned threads, const std::function<WorkerBackend::Result(size_t)>& compute,
                      const std::function<bool(WorkerBackend::Result&)>& deliver) {
    std::vector<std::optional<WorkerBackend::Result>> slots(count);
    std::mutex lock;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    size_t delivered = 0;  // touched by the calling thread only
    const auto deliverReady = [&] {
        while (delivered < count && !stop.load()) {
            std::optional<WorkerBackend::Result> result;
            {
                const std::lock_guard guard(lock);
                if (!slots[delivered]) return;
                result = std::move(slots[delivered]);
                slots[delivered].reset();
            }
            ++delivered;
            if (!deliver(*result)) stop.store(true);
        }
    };
    ScanPool::shared().run(threads, [&](unsigned part) {
        for (;;) {
            const size_t i = next.fetch_add(1);
            if (i >= count || stop.load()) return;
            WorkerBackend::Result result = compute(i);
            {
                const std::lock_guard guard(lock);
                slots[i] = std::move(result);
            }
            if (part == 0) deliverReady();
        }
    });
    deliverReady();
    return !stop.load();
}

} // namespace

WorkerServer::WorkerServer(WorkerBackend& backend, int input, int output, FILE* log, qsizetype maxLineBytes)
    : m_backend(backend), m_input(input), m_output(output), m_log(log), m_maxLineBytes(maxLineBytes) {}

int WorkerServer::run() {
    const nlohmann::json ready = {{"ready", true}, {"info", m_backend.info()}};
    if (!writeAll(QByteArray::fromStdString(ready.dump()) + '\n')) return 1;
    logLine(QStringLiteral("ready: ") + QString::fromStdString(m_backend.info().dump()));
    for (;;) {
        QByteArray line;
        const Read read = readLine(line);
        if (read == Read::end) {
            logLine(QStringLiteral("end of input"));
            return 0;
        }
        const Outcome outcome = read == Read::tooLong
            ? fail(nullptr, QStringLiteral("request longer than %1 bytes").arg(m_maxLineBytes))
            : handle(line);
        if (outcome == Outcome::quit) {
            logLine(QStringLiteral("quit"));
            return 0;
        }
        if (outcome == Outcome::outputFailed) {
            logLine(QStringLiteral("can't write the reply: ") + QString::fromLocal8Bit(std::strerror(errno)));
            return 1;
        }
    }
}

WorkerServer::Read WorkerServer::readLine(QByteArray& line) {
    bool skipping = false; // inside a line that is too long: drop it up to its end
    qsizetype scanned = 0; // bytes of m_pending known to hold no line feed
    for (;;) {
        const qsizetype newline = m_pending.indexOf('\n', scanned);
        if (newline >= 0) {
            line = m_pending.left(newline);
            m_pending.remove(0, newline + 1);
            scanned = 0;
            if (skipping || line.size() > m_maxLineBytes) return Read::tooLong;
            if (line.trimmed().isEmpty()) continue;
            return Read::line;
        }
        scanned = m_pending.size();
        if (m_pending.size() > m_maxLineBytes) {
            skipping = true;
            m_pending.clear();
            scanned = 0;
        }
        if (m_atEnd) {
            if (skipping) return Read::tooLong;
            line = std::exchange(m_pending, QByteArray());
            // A last request without its line feed is still answered.
            return line.trimmed().isEmpty() ? Read::end : Read::line;
        }
        char chunk[65536];
        const ssize_t count = ::read(m_input, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count < 0) logLine(QStringLiteral("can't read requests: ") + QString::fromLocal8Bit(std::strerror(errno)));
            m_atEnd = true;
            continue;
        }
        m_pending.append(chunk, count);
    }
}

WorkerServer::Outcome WorkerServer::handle(const QByteArray& line) {
    const nlohmann::json request = nlohmann::json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
    if (request.is_discarded() || !request.is_object()) return fail(nullptr, QStringLiteral("malformed request"));
    nlohmann::json id;
    if (auto found = request.find("id"); found != request.end() && found->is_number_integer()) id = *found;
    const auto op = request.find("op");
    if (op == request.end() || !op->is_string()) return fail(id, QStringLiteral("request without an op"));
    const std::string name = op->get<std::string>();
    if (name == "quit") return Outcome::quit;
    if (name != "text" && name != "image" && name != "audio")
        return fail(id, QStringLiteral("unknown op: ") + QString::fromStdString(name));

    const auto inputs = request.find("inputs");
    if (inputs == request.end() || !inputs->is_array()) return fail(id, QStringLiteral("request without inputs"));
    std::vector<QString> texts;
    texts.reserve(inputs->size());
    for (const auto& input : *inputs) {
        if (!input.is_string()) return fail(id, QStringLiteral("inputs must be strings"));
        texts.push_back(QString::fromStdString(input.get<std::string>()));
    }
    int budget = 0;
    if (auto found = request.find("budget"); found != request.end() && found->is_number_integer())
        budget = int(std::clamp<int64_t>(found->get<int64_t>(), INT32_MIN, INT32_MAX));
    if (name == "image" && m_backend.textOnly())
        return fail(id, QStringLiteral("this worker was started with --text-only and embeds no pictures"));
    return answer(id, name, texts, budget);
}

WorkerServer::Outcome WorkerServer::answer(const nlohmann::json& id, const std::string& op,
                                           const std::vector<QString>& inputs, int budget) {
    QElapsedTimer clock;
    clock.start();
    const int dim = m_backend.dim();
    nlohmann::json head = {{"ok", true}, {"dim", dim}};
    if (!id.is_null()) head["id"] = id;
    std::string headText = head.dump();
    headText.pop_back(); // reopen the object for the streamed "vectors"
    if (!writeAll(QByteArray::fromStdString(headText) + ",\"vectors\":\"")) return Outcome::outputFailed;

    // Base64 turns every 3 bytes into 4 characters; bytes that don't fill a
    // group wait for the next vector, so the pieces join into one valid string
    // for any dim (768 floats fill whole groups and leave nothing over).
    QByteArray carry;
    const auto stream = [&](const std::vector<float>& vector) {
        carry += littleEndianFloats(vector);
        const qsizetype whole = carry.size() - carry.size() % 3;
        const bool written = writeAll(carry.left(whole).toBase64());
        carry.remove(0, whole);
        return written;
    };
    const std::vector<float> zeros(size_t(dim), 0.0f);
    nlohmann::json errors = nlohmann::json::array();
    int failed = 0;
    // The words heard in each sound (audio inputs go one at a time, in order).
    nlohmann::json texts = nlohmann::json::array();
    bool heardAny = false;
    const auto compute = [&](size_t i) -> WorkerBackend::Result {
        try {
            if (op == "audio") {
                WorkerBackend::Heard heard = m_backend.embedAudio(inputs[i]);
                texts.push_back(heard.transcript.isEmpty() ? nlohmann::json(nullptr) : nlohmann::json(heard.transcript.toStdString()));
                heardAny = heardAny || !heard.transcript.isEmpty();
                return std::move(heard.vector);
            }
            return op == "text" ? m_backend.embedText(inputs[i]) : m_backend.embedImage(inputs[i], budget);
        } catch (const std::exception& error) {
            if (op == "audio") texts.push_back(nullptr);
            return QString::fromUtf8(error.what());
        }
    };
    const auto deliver = [&](WorkerBackend::Result& result) -> bool {
        if (auto* vector = std::get_if<std::vector<float>>(&result); vector && vector->size() != size_t(dim))
            result = QStringLiteral("model gave %1 floats instead of %2").arg(vector->size()).arg(dim);
        if (auto* vector = std::get_if<std::vector<float>>(&result)) {
            errors.push_back(nullptr);
            if (!stream(*vector)) return false;
        } else {
            // The first few failures of a request are logged with their input;
            // a folder of broken files must not flood the log.
            if (++failed <= 10)
                logLine(QStringLiteral("%1 request %2, input %3: %4")
                            .arg(QString::fromStdString(op), describe(id))
                            .arg(errors.size())
                            .arg(std::get<QString>(result)));
            errors.push_back(std::get<QString>(result).toStdString());
            if (!stream(zeros)) return false;
        }
        return true;
    };
    // A model that embeds texts faster together gets them in slices, each
    // spread over every core (its multiplies split across the pool); each
    // slice's vectors leave as soon as it is done, so the client hears from
    // the worker well within its time-out however long the request.
    const unsigned threads = unsigned(std::min<size_t>(size_t(std::max(QThread::idealThreadCount(), 1)), inputs.size()));
    if (op == "text" && m_backend.batchedText()) {
        const ParallelRun pool(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
        const size_t sliceLength = sliceTexts(pool.threads());
        const auto embedSlice = [&](size_t from) {
            const std::span<const QString> slice = std::span(inputs).subspan(from, std::min(sliceLength, inputs.size() - from));
            std::vector<WorkerBackend::Result> results;
            try {
                results = m_backend.embedTexts(slice, pool);
            } catch (const std::exception&) {
                // One text's failure must not fail its neighbours: each alone.
                results.clear();
            }
            if (results.size() != slice.size()) {
                results.clear();
                for (size_t i = 0; i < slice.size(); ++i) results.push_back(compute(from + i));
            }
            return results;
        };
        // Each slice's vectors are written on a thread of their own while
        // the next slice is embedded here: the cores don't wait for a client
        // that is slow to read them. One delivery at a time, in order.
        std::future<bool> written;
        for (size_t from = 0; from < inputs.size(); from += sliceLength) {
            std::vector<WorkerBackend::Result> results = embedSlice(from);
            if (written.valid() && !written.get()) return Outcome::outputFailed;
            written = std::async(std::launch::async, [&deliver, results = std::move(results)]() mutable {
                for (WorkerBackend::Result& result : results)
                    if (!deliver(result)) return false;
                return true;
            });
        }
        if (written.valid() && !written.get()) return Outcome::outputFailed;
    } else if (((op == "text" && m_backend.concurrentText()) || (op == "image" && m_backend.concurrentImages())) && threads > 1) {
        // Otherwise texts (and pictures) of one request go to every core when
        // the model allows it (a neural pass or a picture's detection costs
        // milliseconds); the replies still leave in order.
        if (!inOrderOnThreads(inputs.size(), threads, compute, deliver)) return Outcome::outputFailed;
    } else {
        for (size_t i = 0; i < inputs.size(); ++i) {
            WorkerBackend::Result result = compute(i);
            if (!deliver(result)) return Outcome::outputFailed;
        }
    }
    QByteArray tail = carry.toBase64() + '"';
    if (failed > 0) tail += ",\"errors\":" + QByteArray::fromStdString(errors.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (heardAny) tail += ",\"texts\":" + QByteArray::fromStdString(texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!writeAll(tail + "}\n")) return Outcome::outputFailed;

    QString summary = QStringLiteral("%1 request %2: %3 inputs").arg(QString::fromStdString(op), describe(id)).arg(inputs.size());
    if (op == "image") summary += QStringLiteral(", budget %1").arg(budget);
    summary += QStringLiteral(", %1 failed, %2 s").arg(failed).arg(double(clock.nsecsElapsed()) / 1e9, 0, 'f', 3);
    logLine(summary);
    return Outcome::carryOn;
}

size_t WorkerServer::sliceTexts(unsigned threads) { return textsPerSlice * std::clamp(threads / 4, 1u, 3u); }

WorkerServer::Outcome WorkerServer::fail(const nlohmann::json& id, const QString& error) {
    nlohmann::json reply = {{"ok", false}, {"error", error.toStdString()}};
    if (!id.is_null()) reply["id"] = id;
    logLine(QStringLiteral("request %1 failed: %2").arg(describe(id), error));
    const std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return writeAll(QByteArray::fromStdString(text) + '\n') ? Outcome::carryOn : Outcome::outputFailed;
}

bool WorkerServer::writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(m_output, bytes.constData() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += count;
    }
    return true;
}

void WorkerServer::logLine(const QString& text) {
    if (!m_log) return;
    std::fprintf(m_log, "worker: %s\n", text.toLocal8Bit().constData());
    std::fflush(m_log);
}
