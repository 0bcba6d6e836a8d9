// The request loop of `furrow worker`: writes the ready line, then reads one
// JSON request per line from its input and answers each with one JSON reply
// line, until "quit" or the end of its input. Replies stream: the head goes
// out first, then each vector's Base64 as soon as it is computed (768 floats
// are 3,072 bytes, exactly 4,096 Base64 characters without padding, so the
// pieces join into one valid string), then the per-input errors. A client
// waiting on a request of a thousand pictures so sees output every few
// milliseconds. Runs on the worker's main thread; logs go to `log`.
#pragma once

#include "WorkerBackend.h"

#include <QByteArray>
#include <cstdio>
#include <span>

class WorkerServer {
public:
    // A longer request line is refused whole (and skipped) rather than held.
    static constexpr qsizetype defaultMaxLineBytes = qsizetype(256) * 1024 * 1024;
    // Texts a batching model embeds together, before their vectors go out:
    // 64 texts of up to two windows, a few seconds on one slow core, well
    // within the client's time-out. A slice's vectors are written while the
    // next slice is embedded, so a longer request (the indexer's flights of
    // several slices) keeps the cores busy between slices; only its last
    // passes leave cores idle at the end of each slice.
    static constexpr size_t textsPerSlice = 64;
    // Texts of one slice on a pool of `threads`: textsPerSlice for every
    // four threads, up to three times as many (an indexer's whole flight,
    // Indexer::textsPerFlight), each four threads more taking 64 texts more
    // in the same time. On 15 threads 64 texts of a window each end with a
    // fifth round of 4 busy threads, 11 idle: a flight in one slice ends
    // only one round in 14 short.
    static size_t sliceTexts(unsigned threads);

    // Neither descriptor is closed by the server.
    WorkerServer(WorkerBackend& backend, int input, int output, FILE* log, qsizetype maxLineBytes = defaultMaxLineBytes);

    // Returns the exit status: 0 after "quit" or at the end of input, 1 when
    // a reply could not be written (the client has gone).
    int run();

private:
    enum class Outcome { carryOn, quit, outputFailed };
    enum class Read { line, tooLong, end };

    Read readLine(QByteArray& line);
    Outcome handle(const QByteArray& line);
    Outcome answer(const nlohmann::json& id, const std::string& op, const std::vector<QString>& inputs, int budget);
    Outcome fail(const nlohmann::json& id, const QString& error);
    bool writeAll(const QByteArray& bytes);
    void logLine(const QString& text);

    WorkerBackend& m_backend;
    int m_input;
    int m_output;
    FILE* m_log;
    qsizetype m_maxLineBytes;
    QByteArray m_pending;  // bytes read and not yet taken as a line
    bool m_atEnd = false;
};
