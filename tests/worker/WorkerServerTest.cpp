#include "worker/WorkerServer.h"
#include "index/ScanPool.h"
#include "indexing/Indexer.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <set>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int fakeDim = 5; // 20 bytes: not a multiple of 3, so the Base64 carry is exercised

// Vectors that say which input they came from; "fail:..." inputs fail, "gate"
// waits for the test to open it, "short" gives too few floats.
class FakeBackend : public WorkerBackend {
public:
    bool textOnlyFlag = false;
    bool concurrent = false;
    bool concurrentPictures = false;
    bool batched = false;
    std::vector<size_t> batchSizes;
    // Kept once this many batches have been asked for.
    size_t awaitedBatches = 0;
    std::promise<void> batchesAsked;
    std::promise<void> gate;
    std::mutex threadsLock;
    std::set<std::thread::id> threads;
    std::atomic<int> calls = 0;
    int lastBudget = -1;

    nlohmann::json info() const override {
        return {{"model", "fake"}, {"revision", "r1"}, {"runtime", "test"}, {"dtype", "f32"}, {"dim", fakeDim}, {"textOnly", textOnlyFlag}};
    }
    int dim() const override { return fakeDim; }
    bool textOnly() const override { return textOnlyFlag; }
    bool concurrentText() const override { return concurrent; }
    bool concurrentImages() const override { return concurrentPictures; }
    bool batchedText() const override { return batched; }
    // A batch holding "throw" fails whole; the server must then embed its
    // texts one by one.
    std::vector<Result> embedTexts(std::span<const QString> texts, const ParallelRun& parallel) override {
        batchSizes.push_back(texts.size());
        if (batchSizes.size() == awaitedBatches) batchesAsked.set_value();
        EXPECT_GE(parallel.threads(), 1u);
        for (const QString& text : texts)
            if (text == QLatin1String("throw")) throw std::runtime_error("batch failed");
        return WorkerBackend::embedTexts(texts, parallel);
    }
    Result embedText(const QString& text) override {
        {
            const std::lock_guard guard(threadsLock);
            threads.insert(std::this_thread::get_id());
        }
        // Early inputs take longest, so later ones finish first on other threads.
        if (concurrent && text.startsWith(QLatin1Char('x')))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qsizetype>(0, 30 - text.size())));
        return make(text, 1.0f);
    }
    Result embedImage(const QString& path, int budget) override {
        {
            const std::lock_guard guard(threadsLock);
            threads.insert(std::this_thread::get_id());
        }
        if (concurrentPictures && path.startsWith(QLatin1Char('x')))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qsizetype>(0, 30 - path.size())));
        lastBudget = budget;
        return make(path, 2.0f);
    }
    Heard embedAudio(const QString& path) override { return {make(path, 3.0f), QStringLiteral("heard in ") + path}; }

private:
    Result make(const QString& input, float kind) {
        ++calls;
        if (input == QLatin1String("gate")) gate.get_future().wait();
        if (input.startsWith(QLatin1String("fail:"))) return input.mid(5);
        if (input == QLatin1String("short")) return std::vector<float>(2, 1.0f);
        return std::vector<float>{kind, float(input.size()), -0.5f, 0.25f, 1e-3f};
    }
};

int makePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC); }

// The server on its own thread between two pipes, as the worker process runs it.
class ServerRun {
public:
    explicit ServerRun(FakeBackend& backend, qsizetype maxLine = WorkerServer::defaultMaxLineBytes) {
        int in[2], out[2];
        if (makePipe(in) != 0 || makePipe(out) != 0) throw std::runtime_error("pipe");
        m_requests = in[1];
        m_replies = out[0];
        m_serverIn = in[0];
        m_serverOut = out[1];
        m_thread = std::thread([this, &backend, maxLine] {
            WorkerServer server(backend, m_serverIn, m_serverOut, nullptr, maxLine);
            m_status.set_value(server.run());
            ::close(m_serverOut);
        });
        m_exit = m_status.get_future();
    }
    ~ServerRun() {
        closeRequests();
        if (m_thread.joinable()) m_thread.join();
        ::close(m_serverIn);
        if (m_replies >= 0) ::close(m_replies);
    }

    void send(const QByteArray& bytes) { ASSERT_EQ(::write(m_requests, bytes.constData(), bytes.size()), bytes.size()); }
    void closeRequests() {
        if (m_requests >= 0) ::close(std::exchange(m_requests, -1));
    }
    void closeReplies() { ::close(std::exchange(m_replies, -1)); }
    // The replies' pipe down to one page, so that a client that doesn't
    // read soon holds the server's writes.
    // (the kernel rounds it up to its page size).
    void shrinkReplies() { ASSERT_GE(::fcntl(m_replies, F_SETPIPE_SZ, 4096), 4096); }

    // Bytes available within `seconds`, or empty at the end or on time-out.
    QByteArray readSome(double seconds = 20) {
        pollfd poller{m_replies, POLLIN, 0};
        if (::poll(&poller, 1, int(seconds * 1000)) <= 0) return {};
        char chunk[65536];
        const ssize_t count = ::read(m_replies, chunk, sizeof chunk);
        return count > 0 ? QByteArray(chunk, count) : QByteArray();
    }
    // One reply line, parsed; null on time-out or end.
    nlohmann::json readReply() {
        while (m_buffer.indexOf('\n') < 0) {
            const QByteArray more = readSome();
            if (more.isEmpty()) return nullptr;
            m_buffer += more;
        }
        const qsizetype end = m_buffer.indexOf('\n');
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        return nlohmann::json::parse(line.toStdString());
    }
    QByteArray& buffer() { return m_buffer; }
    // The server's exit status once it has ended (waits up to 20 s).
    std::optional<int> exitStatus() {
        if (m_exit.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::nullopt;
        return m_exit.get();
    }

private:
    int m_requests = -1, m_replies = -1, m_serverIn = -1, m_serverOut = -1;
    std::promise<int> m_status;
    std::future<int> m_exit;
    std::thread m_thread;
    QByteArray m_buffer;
};

std::vector<float> floatsOf(const nlohmann::json& reply) {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(reply.at("vectors").get<std::string>()),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    std::vector<float> floats(size_t(bytes.size() / 4));
    std::memcpy(floats.data(), bytes.constData(), floats.size() * 4);
    return floats;
}

} // namespace

TEST(WorkerServer, ReadyLineThenOneReplyPerRequest) {
    FakeBackend backend;
    ServerRun run(backend);
    const auto ready = run.readReply();
    EXPECT_EQ(ready.at("ready"), true);
    EXPECT_EQ(ready.at("info").at("model"), "fake");

    run.send(R"({"id":1,"op":"text","inputs":["ab","fail:too odd","xyz"]})" "\n");
    const auto reply = run.readReply();
    EXPECT_EQ(reply.at("id"), 1);
    EXPECT_EQ(reply.at("ok"), true);
    EXPECT_EQ(reply.at("dim"), fakeDim);
    const auto floats = floatsOf(reply);
    const std::vector<float> expected = {1, 2, -0.5f, 0.25f, 1e-3f, 0, 0, 0, 0, 0, 1, 3, -0.5f, 0.25f, 1e-3f};
    EXPECT_EQ(floats, expected);
    EXPECT_EQ(reply.at("errors"), nlohmann::json::parse(R"([null,"too odd",null])"));

    run.send(R"({"id":2,"op":"image","inputs":["/a.png"],"budget":280})" "\n");
    const auto image = run.readReply();
    EXPECT_EQ(image.at("id"), 2);
    EXPECT_FALSE(image.contains("errors"));
    EXPECT_EQ(floatsOf(image).at(0), 2.0f);
    EXPECT_EQ(backend.lastBudget, 280);

    run.send(R"({"id":3,"op":"audio","inputs":[]})" "\n");
    const auto audio = run.readReply();
    EXPECT_EQ(audio.at("ok"), true);
    EXPECT_EQ(audio.at("vectors"), "");

    run.send(R"({"id":0,"op":"quit"})" "\n");
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.readReply(), nullptr); // nothing answers "quit"
}

TEST(WorkerServer, StreamsEachVectorBeforeTheNextIsComputed) {
    FakeBackend backend;
    ServerRun run(backend);
    run.readReply();
    run.send(R"({"id":7,"op":"text","inputs":["first","second","gate","last"]})" "\n");
    // The first two vectors (40 bytes) must arrive while the third input is
    // still being computed: 39 whole Base64 groups are out before the gate opens.
    const QByteArray head = R"({"dim":5,"id":7,"ok":true,"vectors":")";
    QElapsedTimer clock;
    clock.start();
    while (run.buffer().size() < head.size() + 52 && clock.elapsed() < 20000) run.buffer() += run.readSome(1);
    EXPECT_TRUE(run.buffer().startsWith(head)) << run.buffer().toStdString();
    EXPECT_GE(run.buffer().size(), head.size() + 52);
    EXPECT_EQ(run.buffer().indexOf('\n'), -1);
    backend.gate.set_value();
    const auto reply = run.readReply();
    const auto floats = floatsOf(reply);
    ASSERT_EQ(floats.size(), size_t(4 * fakeDim));
    EXPECT_EQ(floats[fakeDim], 1.0f);
    EXPECT_EQ(floats[3 * fakeDim + 1], 4.0f);
}

// Texts, and pictures when the model allows it, are computed on several
// threads and still answered in request order; a model that does not allow
// it keeps them on one thread.
TEST(WorkerServer, ConcurrentInputsComeBackInRequestOrder) {
    struct Case {
        const char* op;
        bool concurrentText, concurrentPictures, spread;
        float kind;
    };
    for (const Case& c : {Case{"text", true, false, true, 1.0f}, Case{"image", false, true, true, 2.0f}, Case{"image", true, false, false, 2.0f}}) {
        FakeBackend backend;
        backend.concurrent = c.concurrentText;
        backend.concurrentPictures = c.concurrentPictures;
        ServerRun run(backend);
        run.readReply();
        nlohmann::json request = {{"id", 4}, {"op", c.op}, {"inputs", nlohmann::json::array()}};
        for (int i = 1; i <= 40; ++i) request["inputs"].push_back(i == 17 ? std::string("fail:odd one") : std::string(size_t(i), 'x'));
        run.send(QByteArray::fromStdString(request.dump()) + '\n');
        const auto reply = run.readReply();
        ASSERT_FALSE(reply.is_null()) << c.op;
        const auto floats = floatsOf(reply);
        ASSERT_EQ(floats.size(), size_t(40 * fakeDim));
        for (int i = 1; i <= 40; ++i) {
            EXPECT_EQ(floats[size_t((i - 1) * fakeDim + 1)], i == 17 ? 0.0f : float(i)) << c.op << " " << i;
            if (i != 17) {
                EXPECT_EQ(floats[size_t((i - 1) * fakeDim)], c.kind) << c.op << " " << i;
            }
        }
        EXPECT_EQ(reply.at("errors").at(16), "odd one");
        EXPECT_TRUE(reply.at("errors").at(15).is_null());
        if (!c.spread) {
            EXPECT_EQ(backend.threads.size(), 1u) << c.op;
        } else if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(backend.threads.size(), 1u) << c.op;
        }
    }
}

// A batching model gets the texts in slices and its vectors leave in order;
// a slice whose batch fails is embedded text by text, so only the text that
// fails is reported.
TEST(WorkerServer, BatchedTextsGoInSlicesAndAFailedBatchFallsBackToEachText) {
    FakeBackend backend;
    backend.batched = true;
    ServerRun run(backend);
    run.readReply();
    const size_t slice = WorkerServer::sliceTexts(ScanPool::shared().size());
    const size_t count = slice * 2 + 5;
    nlohmann::json request = {{"id", 9}, {"op", "text"}, {"inputs", nlohmann::json::array()}};
    for (size_t i = 1; i <= count; ++i)
        request["inputs"].push_back(i == 3 ? std::string("throw") : i == 4 ? std::string("fail:bad text") : std::string(i, 'y'));
    run.send(QByteArray::fromStdString(request.dump()) + '\n');
    const auto reply = run.readReply();
    ASSERT_FALSE(reply.is_null());
    const auto floats = floatsOf(reply);
    ASSERT_EQ(floats.size(), count * fakeDim);
    for (size_t i = 1; i <= count; ++i)
        EXPECT_EQ(floats[(i - 1) * fakeDim + 1], i == 4 ? 0.0f : i == 3 ? 5.0f : float(i)) << i;
    EXPECT_EQ(reply.at("errors").at(3), "bad text");
    EXPECT_TRUE(reply.at("errors").at(2).is_null());
    const std::vector<size_t> slices = {slice, slice, 5};
    EXPECT_EQ(backend.batchSizes, slices);
}

// An indexer's full request is one batch: every slice ends with cores idle
// while its last windows finish, so a request must not be cut in two.
TEST(WorkerServer, AnIndexersRequestIsOneBatchWithEveryVectorInOrder) {
    FakeBackend backend;
    backend.batched = true;
    ServerRun run(backend);
    run.readReply();
    const size_t count = size_t(Indexer::textsPerRequest);
    nlohmann::json request = {{"id", 3}, {"op", "text"}, {"inputs", nlohmann::json::array()}};
    for (size_t i = 1; i <= count; ++i) request["inputs"].push_back(std::string(i, 'z'));
    run.send(QByteArray::fromStdString(request.dump()) + '\n');
    const auto reply = run.readReply();
    ASSERT_FALSE(reply.is_null());
    const auto floats = floatsOf(reply);
    ASSERT_EQ(floats.size(), count * fakeDim);
    for (size_t i = 1; i <= count; ++i) EXPECT_EQ(floats[(i - 1) * fakeDim + 1], float(i)) << i;
    EXPECT_EQ(backend.batchSizes, std::vector<size_t>{count});
}

// A slice's vectors are written while the next slice is embedded: a client
// slow to read them (its pipe full after a slice or two) doesn't hold the
// cores. The pipe (a page) holds the vectors of `inPipe` whole slices: the
// slice two after them is asked for only while the one before is written.
TEST(WorkerServer, TheNextSliceIsEmbeddedWhileTheClientIsSlowToRead) {
    const size_t slice = WorkerServer::sliceTexts(ScanPool::shared().size());
    const size_t inPipe = 4096 / (slice * fakeDim * sizeof(float) * 4 / 3);
    FakeBackend backend;
    backend.batched = true;
    backend.awaitedBatches = inPipe + 2;
    ServerRun run(backend);
    run.shrinkReplies();
    run.readReply();
    const size_t count = slice * (inPipe + 2);
    nlohmann::json request = {{"id", 4}, {"op", "text"}, {"inputs", nlohmann::json::array()}};
    for (size_t i = 1; i <= count; ++i) request["inputs"].push_back(std::string(i % 50 + 1, 'w'));
    run.send(QByteArray::fromStdString(request.dump()) + '\n');
    // Nothing is read until the last slice has been asked for (the reply is
    // read either way, so that a server held by its writes can end).
    EXPECT_EQ(backend.batchesAsked.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto reply = run.readReply();
    ASSERT_FALSE(reply.is_null());
    const auto floats = floatsOf(reply);
    ASSERT_EQ(floats.size(), count * fakeDim);
    for (size_t i = 1; i <= count; ++i) EXPECT_EQ(floats[(i - 1) * fakeDim + 1], float(i % 50 + 1)) << i;
}

TEST(WorkerServer, BadRequestsGetAnErrorReplyAndTheLoopGoesOn) {
    struct Case { QByteArray line; nlohmann::json reply; };
    const Case cases[] = {
        {"not json", R"({"ok":false,"error":"malformed request"})"_json},
        {"[1,2]", R"({"ok":false,"error":"malformed request"})"_json},
        {R"({"id":4})", R"({"id":4,"ok":false,"error":"request without an op"})"_json},
        {R"({"id":5,"op":"dance","inputs":[]})", R"({"id":5,"ok":false,"error":"unknown op: dance"})"_json},
        {R"({"id":6,"op":"text"})", R"({"id":6,"ok":false,"error":"request without inputs"})"_json},
        {R"({"id":7,"op":"text","inputs":["a",3]})", R"({"id":7,"ok":false,"error":"inputs must be strings"})"_json},
        {R"({"id":"x","op":"text","inputs":5})", R"({"ok":false,"error":"request without inputs"})"_json},
        {QByteArray(300, 'x'), R"({"ok":false,"error":"request longer than 200 bytes"})"_json},
    };
    FakeBackend backend;
    ServerRun run(backend, 200);
    run.readReply();
    for (const Case& c : cases) {
        run.send("\n  \n" + c.line + "\n"); // blank lines are skipped
        EXPECT_EQ(run.readReply(), c.reply) << c.line.toStdString();
    }
    // Still serving; a last request without its line feed is answered at the end of input.
    run.send(R"({"id":8,"op":"text","inputs":["ok"]})");
    run.closeRequests();
    const auto reply = run.readReply();
    EXPECT_EQ(reply.at("id"), 8);
    EXPECT_EQ(reply.at("ok"), true);
    EXPECT_EQ(run.exitStatus(), 0);
}

TEST(WorkerServer, PerInputFailuresOfTheModelStayPerInput) {
    FakeBackend backend;
    ServerRun run(backend);
    run.readReply();
    run.send(R"({"id":1,"op":"text","inputs":["short","fine"]})" "\n");
    const auto reply = run.readReply();
    EXPECT_EQ(reply.at("ok"), true);
    EXPECT_EQ(reply.at("errors").at(0), "model gave 2 floats instead of 5");
    EXPECT_TRUE(reply.at("errors").at(1).is_null());
    EXPECT_EQ(floatsOf(reply).size(), size_t(2 * fakeDim));
}

TEST(WorkerServer, TextOnlyRefusesPictures) {
    FakeBackend backend;
    backend.textOnlyFlag = true;
    ServerRun run(backend);
    EXPECT_EQ(run.readReply().at("info").at("textOnly"), true);
    run.send(R"({"id":1,"op":"image","inputs":["/a.png"],"budget":140})" "\n");
    const auto reply = run.readReply();
    EXPECT_EQ(reply.at("id"), 1);
    EXPECT_EQ(reply.at("ok"), false);
    EXPECT_EQ(reply.at("error"), "this worker was started with --text-only and embeds no pictures");
    EXPECT_EQ(backend.calls, 0);
    run.send(R"({"id":2,"op":"text","inputs":["a"]})" "\n");
    EXPECT_EQ(run.readReply().at("ok"), true);
}

TEST(WorkerServer, EndsWithFailureWhenTheClientStopsReading) {
    FakeBackend backend;
    ServerRun run(backend);
    run.readReply();
    run.closeReplies();
    run.send(R"({"id":1,"op":"text","inputs":["a"]})" "\n");
    EXPECT_EQ(run.exitStatus(), 1);
}
