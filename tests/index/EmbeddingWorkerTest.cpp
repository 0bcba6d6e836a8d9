/*
 * Runs EmbeddingWorker against a fake worker program in a real child process and checks the
 * line-by-line JSON exchange, the time-outs, the error texts and the clean-up of the child. The
 * constructor launches the program and waits for its ready line; embed calls then write a request
 * and read its reply, while submitTexts and collectTexts split those two halves so that requests
 * can queue. The scenario name passed to the fake decides how it behaves, and failures come back
 * as WorkerError, which the tests compare by kind and exact text. Checks on the recorded requests
 * need the worker closed or destroyed first, because closing is what sends the final quit line.
 */
#include "index/Worker.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

// Generous waits for workers that answer (a loaded machine must not trip
// them); short ones where the test waits for a time-out on purpose.
const WorkerTimeouts quick{10, 5, 0.5};
// The values are, in order, the wait for the ready line once the worker has begun to speak, the
// wait for a reply, the grace period that close allows, and the allowance for the whole start, in
// seconds. With this set a silent start fails after 2 s and a silent reply after 1 s; `quick`
// leaves the fourth value at its default. The error texts expected below contain these numbers, so
// changing one means changing the other.
const WorkerTimeouts hangs{2, 1, 0.5, 2};

// The scenario is the program's first argument, and the worker adds flags such as --text-only
// after it. FAKE_WORKER_PATH must be defined by the build as a string literal, since
// QStringLiteral accepts nothing else.
WorkerConfig fake(const QString& scenario) {
    return WorkerConfig(QStringLiteral(FAKE_WORKER_PATH), {scenario});
}

// True when no child of this process is left unreaped.
bool noZombie() {
    // With WNOHANG the call returns at once: -1 when there are no children, 0 when children exist
    // but none has exited, and a pid when an exited child was waiting to be reaped. Only the last
    // counts as a zombie, and the call has then reaped it, so asking again can give a different
    // answer. The -1 covers the whole test process, so a child left over from an earlier test
    // shows up here too.
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    return pid <= 0;
}

bool processGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Keeps the parts of a WorkerError that tests compare, so that they can be checked after the catch
// block has ended.
struct Failure {
    WorkerError::Case kind;
    QString description;
};

// Turns a throw into a value: nullopt means that the call returned normally. Only WorkerError is
// caught; a SystemError or anything else passes through and fails the test that made the call.
template <typename F>
std::optional<Failure> failureOf(F&& call) {
    try {
        call();
    } catch (const WorkerError& error) {
        return Failure{error.kind(), error.message()};
    }
    return std::nullopt;
}

// Gives the requests the fake wrote to its record file, one element for each non-empty line. A
// file that can't be opened gives an empty list, so callers check the count before indexing.
// Skipping empty lines drops the piece that split leaves after the last newline.
std::vector<QByteArray> recordedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<QByteArray> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

} // namespace

TEST(WorkerRecords, VectorSourceAndInfoJson) {
    // The vector source shortens the revision to seven characters, so "abcdefghij" becomes
    // "abcdefg", while a shorter one such as "abc" is kept whole.
    WorkerInfo info{QStringLiteral("m"), QStringLiteral("abcdefghij"), QStringLiteral("r"), QStringLiteral("f16")};
    EXPECT_EQ(info.vectorSource(), QStringLiteral("m@abcdefg r f16"));
    info.revision = QStringLiteral("abc");
    EXPECT_EQ(info.vectorSource(), QStringLiteral("m@abc r f16"));
    // Compared byte for byte, so key order counts as well as values. loadSeconds is left out until
    // it has a value, whereas dim and textOnly appear with their defaults of 768 and false.
    EXPECT_EQ(info.toJson(), QByteArray(R"({"model":"m","revision":"abc","runtime":"r","dtype":"f16","dim":768,"textOnly":false})"));
    info.loadSeconds = 1.5;
    EXPECT_TRUE(info.toJson().endsWith(R"("textOnly":false,"loadSeconds":1.5})"));
    EXPECT_EQ(WorkerError(WorkerError::Case::died, QStringLiteral("exited")).message(),
              QStringLiteral("worker stopped: exited"));
    EXPECT_EQ(WorkerError(WorkerError::Case::notFound, QStringLiteral("x")).message(), QStringLiteral("worker not found: x"));
    EXPECT_EQ(WorkerError(WorkerError::Case::failed, QStringLiteral("x")).message(), QStringLiteral("worker error: x"));
}

TEST(WorkerConfigs, HelperAndDevelopmentWorker) {
    EXPECT_EQ(WorkerConfig::helper(QStringLiteral("/opt/furrow")).arguments, QStringList{QStringLiteral("worker")});
    TempFolder temp;
    // The folder is still empty here, so the lookup has to fail; the message ends with the folder
    // path, as part of the command to run.
    const auto missing = failureOf([&] { WorkerConfig::developmentWorker(temp.path()); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, WorkerError::Case::notFound);
    EXPECT_TRUE(missing->description.startsWith(QStringLiteral("worker not found: worker environment missing; run: ")));
    EXPECT_TRUE(missing->description.endsWith(temp.path()));

    const QString python = temp.write(QStringLiteral(".venv/bin/python"), "#!/bin/sh\n");
    // setPermissions replaces the whole set, so reading and writing are listed again next to the
    // execute permission that makes the script a runnable program.
    QFile::setPermissions(python, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const WorkerConfig config = WorkerConfig::developmentWorker(temp.path());
    EXPECT_EQ(config.executable, python);
    EXPECT_TRUE(config.arguments.contains(QStringLiteral("--model")));
    EXPECT_EQ(config.environment.value(QStringLiteral("TOKENIZERS_PARALLELISM")), QStringLiteral("false"));
    EXPECT_TRUE(EmbeddingWorker::modelIsCached(temp.path()));
}

TEST(EmbeddingWorker, RequestsCarryIdsOpsAndBudgetsAndEmptyListsStayLocal) {
    TempFolder temp;
    const QString record = temp.file(QStringLiteral("requests.jsonl"));
    WorkerConfig config = fake(QStringLiteral("normal"));
    config.environment.insert(QStringLiteral("FAKE_RECORD"), record);
    config.environment.insert(QStringLiteral("FAKE_MODEL"), QStringLiteral("overridden"));
    // Set before the launch, because a child receives its environment when it starts, and removed
    // right after it so that workers started by later tests don't inherit it.
    qputenv("FAKE_MODEL", "parent");
    {
        // The worker lives in an inner scope so that its destructor has sent the quit request and
        // ended the child before the record is read and noZombie is asked.
        EmbeddingWorker worker(config, true, quick);
        qunsetenv("FAKE_MODEL");
        // The configuration's variable wins over the parent's; --text-only follows the arguments.
        EXPECT_EQ(worker.info().model, QStringLiteral("overridden"));
        EXPECT_EQ(worker.info().revision, QStringLiteral("normal --text-only"));
        EXPECT_EQ(worker.info().dim, 4);

        // Empty lists are answered without writing a request. The record proves it below: the
        // first request with inputs still has id 1.
        EXPECT_TRUE(worker.embedTexts({}).empty());
        EXPECT_TRUE(worker.embedImages({}, 140).empty());
        EXPECT_TRUE(worker.embedAudio({}).empty());
        // Results keep the position of their inputs, and an unreadable text leaves an empty vector
        // in its place instead of failing the batch. The fake puts the one-based position in the
        // first float, so "c" gives 3 even though "bad" before it gave nothing.
        const auto texts = worker.embedTexts({QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("c")});
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], (std::vector<float>{1, 0.5f, 0.25f, 0.125f}));
        EXPECT_TRUE(texts[1].empty());
        EXPECT_EQ(texts[2], (std::vector<float>{3, 0.5f, 0.25f, 0.125f}));
        // Images report failure one by one: each result carries either a vector or an error text.
        const auto images = worker.embedImages({QStringLiteral("/p/a.png"), QStringLiteral("bad")}, 280);
        ASSERT_EQ(images.size(), 2u);
        EXPECT_TRUE(images[0].vector && !images[0].error);
        EXPECT_EQ(images[1].error, QStringLiteral("cannot read bad"));
        EXPECT_FALSE(images[1].vector);
        EXPECT_EQ(worker.embedAudio({QStringLiteral("/p/a.wav")}).size(), 1u);
        EXPECT_EQ(worker.embedImage(QStringLiteral("/p/x.png"), 70), (std::vector<float>{1, 0.5f, 0.25f, 0.125f}));
        // The single-image call has no result slot for an error, so the same "cannot read bad"
        // that the list call returns arrives here as a WorkerError.
        const auto single = failureOf([&] { worker.embedImage(QStringLiteral("bad"), 70); });
        ASSERT_TRUE(single);
        EXPECT_EQ(single->description, QStringLiteral("worker error: cannot read bad"));
    }
    const auto lines = recordedLines(record);
    // Six lines: texts with id 1, two images with id 2, audio with id 3, the two single images
    // with 4 and 5, and quit. Quit uses id 0, outside the numbering of requests, which starts at
    // 1.
    ASSERT_EQ(lines.size(), 6u);
    using nlohmann::json;
    const json first = json::parse(lines[0].toStdString());
    // The exact bytes also show that a text request carries no budget; the image request on the
    // next line carries the 280 passed to embedImages.
    EXPECT_EQ(lines[0], QByteArray(R"({"id":1,"op":"text","inputs":["a","bad","c"]})"));
    EXPECT_EQ(first["id"], 1);
    EXPECT_EQ(json::parse(lines[1].toStdString())["budget"], 280);
    EXPECT_EQ(lines[2], QByteArray(R"({"id":3,"op":"audio","inputs":["/p/a.wav"]})"));
    EXPECT_EQ(lines[5], QByteArray(R"({"id":0,"op":"quit"})"));
    EXPECT_TRUE(noZombie());
}

TEST(EmbeddingWorker, SnakeCaseKeysAndBlankLinesBeforeTheReadyLine) {
    EmbeddingWorker worker(fake(QStringLiteral("snake")), false, quick);
    EXPECT_TRUE(worker.info().textOnly);
    EXPECT_EQ(worker.info().loadSeconds, 1.5);
    EXPECT_EQ(worker.info().vectorSource(), QStringLiteral("m@r rt f16"));
}

TEST(EmbeddingWorker, TwoRepliesInOneReadServeTwoRequests) {
    EmbeddingWorker worker(fake(QStringLiteral("two-replies")), false, quick);
    // Reading this answer also brings in the following one. Bytes after the first newline must be
    // kept, or the next call would wait for output that never comes.
    EXPECT_EQ(worker.embedTexts({QStringLiteral("a")}).size(), 1u);
    // The second answer was already in the buffer; the worker writes nothing more.
    EXPECT_EQ(worker.embedTexts({QStringLiteral("b")}).front(), (std::vector<float>{1, 0.5f, 0.25f, 0.125f}));
}

TEST(EmbeddingWorker, SubmittedTextsAreAnsweredInOrderWhileTheNextWaits) {
    TempFolder temp;
    const QString record = temp.file(QStringLiteral("requests.jsonl"));
    // Requests and answers each larger than a pipe holds: the second request
    // can only be written once the worker has answered the first, and the
    // worker can only finish that answer while the client reads it.
    WorkerConfig config = fake(QStringLiteral("no-dim"));
    config.environment.insert(QStringLiteral("FAKE_RECORD"), record);
    // The first request holds 40 × 2000 = 80,000 bytes of text and the second 35 × 2000 = 70,000,
    // both above the 65,536 bytes that a Linux pipe holds by default. Without a dimension the fake
    // answers with 768 floats of 4 bytes for each text, so 40 vectors take 122,880 bytes even
    // before encoding. Smaller sizes would fit the pipes and no longer test the case where both
    // sides have to make progress together.
    const QString longText(2000, QLatin1Char('w'));
    const QStringList first(40, longText), second(35, longText);
    {
        EmbeddingWorker worker(config, false, quick);
        worker.submitTexts(first);
        // An empty submission writes no request but keeps its turn: the second collectTexts
        // returns an empty list, and the third returns the answer to `second`.
        worker.submitTexts({});
        worker.submitTexts(second);
        const auto one = worker.collectTexts();
        ASSERT_EQ(one.size(), 40u);
        EXPECT_EQ(one.back().size(), 768u);
        // The first float is the one-based position within its own request, so 40 and then 35 show
        // that the answers were not swapped.
        EXPECT_EQ(one.back().front(), 40.0f);
        EXPECT_TRUE(worker.collectTexts().empty());
        const auto two = worker.collectTexts();
        ASSERT_EQ(two.size(), 35u);
        EXPECT_EQ(two.back().front(), 35.0f);
        // Back to one request at a time, in step.
        EXPECT_EQ(worker.embedTexts({QStringLiteral("a")}).size(), 1u);
        // Each collectTexts needs an earlier submitTexts that has not been collected yet. With
        // none left it throws at once and writes nothing, so the worker stays usable.
        const auto nothing = failureOf([&] { worker.collectTexts(); });
        ASSERT_TRUE(nothing);
        EXPECT_EQ(nothing->kind, WorkerError::Case::failed);
    }
    const auto lines = recordedLines(record);
    // Four lines: the two long requests, the single "a" and quit. Neither the empty submission nor
    // the failed collectTexts left a trace.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0].toStdString())["id"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[1].toStdString())["id"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[1].toStdString())["inputs"].size(), 35u);
    EXPECT_EQ(lines[3], QByteArray(R"({"id":0,"op":"quit"})"));
    EXPECT_TRUE(noZombie());
}

TEST(EmbeddingWorker, AWorkerThatDiesWithTwoRequestsOutstandingFailsBoth) {
    // `ended` tells whether the first failure also finishes the worker, which decides what the
    // second collectTexts must report.
    struct Case { const char* scenario; QString first; bool ended; };
    const Case cases[] = {
        {"exit-mid-request", QStringLiteral("worker stopped: exited"), true},
        {"out-of-order", QStringLiteral("worker error: reply out of order"), true},
        // A failed answer keeps the worker in step: the next is answered.
        {"fail", QStringLiteral("worker error: out of memory"), false},
    };
    for (const Case& c : cases) {
        EmbeddingWorker worker(fake(QString::fromUtf8(c.scenario)), false, quick);
        worker.submitTexts({QStringLiteral("a")});
        worker.submitTexts({QStringLiteral("b"), QStringLiteral("c")});
        const auto first = failureOf([&] { worker.collectTexts(); });
        ASSERT_TRUE(first) << c.scenario;
        EXPECT_EQ(first->description, c.first) << c.scenario;
        // Every submission gets an outcome of its own, so the second collectTexts has to throw as
        // well and must not wait for an answer that can't come.
        const auto second = failureOf([&] { worker.collectTexts(); });
        ASSERT_TRUE(second) << c.scenario;
        if (c.ended) {
            // As for a request made after the first answer: whatever the
            // worker wrote before it went is not taken.
            EXPECT_EQ(second->kind, WorkerError::Case::died) << c.scenario;
            EXPECT_EQ(second->description, QStringLiteral("worker stopped: can't write to the worker")) << c.scenario;
        } else {
            EXPECT_EQ(second->description, c.first) << c.scenario;
        }
        // Closed by hand because the destructor runs only at the end of the loop body, after
        // noZombie has looked.
        worker.close();
        EXPECT_TRUE(noZombie()) << c.scenario;
    }
}

TEST(EmbeddingWorker, CloseWithAnswersUncollectedEndsTheWorker) {
    EmbeddingWorker worker(fake(QStringLiteral("hang")), false, hangs);
    // The fake never answers, so both requests are still outstanding when close is called. Close
    // must not wait for their replies; the 10 s limit is far above the 0.5 s grace period, to
    // leave room for a slow machine.
    worker.submitTexts({QStringLiteral("a")});
    worker.submitTexts({QStringLiteral("b")});
    const auto start = std::chrono::steady_clock::now();
    worker.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(noZombie());
}

TEST(EmbeddingWorker, ALongReplyInSlowPiecesRestartsTheClock) {
    // Eight pieces 0.3 s apart: 2.4 s for the line, each wait well under 2 s.
    EmbeddingWorker worker(fake(QStringLiteral("slow-pieces")), false, WorkerTimeouts{10, 2, 0.5});
    // A limit on the reply as a whole would throw after 2 s, before the last piece; the call
    // succeeds only because the wait begins again with each piece that arrives.
    EXPECT_EQ(worker.embedTexts({QStringLiteral("a"), QStringLiteral("b")}).size(), 2u);
}

TEST(EmbeddingWorker, StartFailures) {
    TempFolder temp;
    struct Case { const char* scenario; bool withLog; WorkerError::Case kind; QString description; };
    // never-ready waits out the ready time-out of `hangs`.
    const QString log = temp.file(QStringLiteral("worker.log"));
    const Case cases[] = {
        {"ready-error", false, WorkerError::Case::failed, QStringLiteral("worker error: model file missing")},
        {"ready-silent", true, WorkerError::Case::failed,
         QStringLiteral("worker error: didn't start; worker log (") + log
             + QStringLiteral("):\n  log line 3\n  log line 4\n  log line 5\n  log line 6\n  log line 7\n  log line 8")},
        {"never-ready", false, WorkerError::Case::failed,
         QStringLiteral("worker error: worker did not answer within 2s of its start")},
        {"exit-before-ready", true, WorkerError::Case::died,
         QStringLiteral("worker stopped: exited; worker log (") + log + QStringLiteral("):\n  loading\n  crashed")},
        {"exit-before-ready", false, WorkerError::Case::died, QStringLiteral("worker stopped: exited")},
        {"no-dtype", false, WorkerError::Case::failed,
         QStringLiteral("worker error: unreadable reply: \"info\" lacks \"dtype\"")},
    };
    for (const Case& c : cases) {
        WorkerConfig config = fake(QString::fromUtf8(c.scenario));
        if (c.withLog) config.log = log;
        const WorkerTimeouts& timeouts = QByteArray(c.scenario) == "never-ready" ? hangs : quick;
        // The constructor returns only once the worker is ready, so a failed start throws from
        // here and no object exists to be closed. The child must already be reaped by then, which
        // noZombie checks below.
        const auto failure = failureOf([&] { EmbeddingWorker worker(config, false, timeouts); });
        ASSERT_TRUE(failure) << c.scenario;
        EXPECT_EQ(failure->kind, c.kind) << c.scenario;
        EXPECT_EQ(failure->description, c.description) << c.scenario;
        EXPECT_TRUE(noZombie()) << c.scenario;
    }
}

// The start is timed from the worker's first line: a worker that is silent
// for longer than `ready` (a busy machine) or loads for longer while saying
// so still starts; one that never gets ready is ended once the whole start
// allowance has passed, and the error says which wait ran out. Failures
// before the ready line blame no input.
TEST(EmbeddingWorker, StartIsTimedFromTheWorkersFirstLine) {
    struct Case {
        const char* scenario;
        WorkerTimeouts timeouts;
        std::optional<QString> failure;
    };
    // The silent fake stays quiet for longer than 1.5 s: it starts when the whole allowance is 60
    // s, although `ready` is 1 s, and fails when the allowance is 1.5 s. The loading fake has
    // spoken already, so the first value limits each of its pauses: 1 s is enough, 0.1 s is not.
    const Case cases[] = {
        {"silent-start", {1, 5, 0.5, 60}, std::nullopt},
        {"slow-load", {1, 5, 0.5, 60}, std::nullopt},
        {"silent-start", {1, 5, 0.5, 1.5}, QStringLiteral("worker error: worker did not answer within 1.5s of its start")},
        {"starting-forever", {5, 5, 0.5, 2}, QStringLiteral("worker error: worker was not ready within 2s of its start")},
        {"slow-load", {0.1, 5, 0.5, 60}, QStringLiteral("worker error: worker timed out after 0.1s")},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<Failure> failure;
        // Caught here and not through failureOf, because Failure doesn't carry atStart and
        // blamesNoInput.
        try {
            EmbeddingWorker worker(fake(QString::fromUtf8(c.scenario)), false, c.timeouts);
            EXPECT_EQ(worker.embedTexts({QStringLiteral("a")}).size(), 1u) << c.scenario;
        } catch (const WorkerError& error) {
            failure = Failure{error.kind(), error.message()};
            EXPECT_TRUE(error.atStart()) << c.scenario;
            EXPECT_TRUE(error.blamesNoInput()) << c.scenario;
        }
        // nullopt on both sides means that the worker started and answered; otherwise the texts
        // must match, including which of the waits is named.
        EXPECT_EQ(failure ? std::optional(failure->description) : std::nullopt, c.failure) << c.scenario;
        // Half of the 60 s allowance, so a start that waited out the whole of it would fail here
        // even if it succeeded in the end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.scenario;
        EXPECT_TRUE(noZombie()) << c.scenario;
    }
}

TEST(EmbeddingWorker, LaunchAndLogErrorsComeFromTheSystem) {
    TempFolder temp;
    WorkerConfig missing(temp.file(QStringLiteral("no-such-program")), {});
    // A program that can't be launched, like a log that can't be opened, is reported as
    // SystemError and not as WorkerError, so code that handles only WorkerError will not catch it.
    EXPECT_THROW(EmbeddingWorker(missing, false, quick), SystemError);
    WorkerConfig badLog = fake(QStringLiteral("normal"));
    badLog.log = temp.file(QStringLiteral("no/such/folder/worker.log"));
    EXPECT_THROW(EmbeddingWorker(badLog, false, quick), SystemError);
}

TEST(EmbeddingWorker, ReplyFailures) {
    // `workerEnded` separates a reply that arrived in step but was unusable, after which the
    // worker goes on, from one that leaves the exchange out of step.
    struct Case { const char* scenario; QString description; bool workerEnded; };
    const Case cases[] = {
        {"wrong-count", QStringLiteral("worker error: got 7 floats"), false},
        {"fail", QStringLiteral("worker error: out of memory"), false},
        {"bad-base64", QStringLiteral("worker error: no vectors"), false},
        // Out of step with the worker: it is ended so that the caller starts a fresh one.
        {"out-of-order", QStringLiteral("worker error: reply out of order"), true},
        {"bad-json", QStringLiteral("worker error: unreadable reply: the reply is not valid JSON"), true},
        {"hang", QStringLiteral("worker error: worker timed out after 1s"), true},
    };
    for (const Case& c : cases) {
        EmbeddingWorker worker(fake(QString::fromUtf8(c.scenario)), false,
                               QByteArray(c.scenario) == "hang" ? hangs : quick);
        const auto failure = failureOf([&] { worker.embedTexts({QStringLiteral("a"), QStringLiteral("b")}); });
        ASSERT_TRUE(failure) << c.scenario;
        EXPECT_EQ(failure->description, c.description) << c.scenario;
        // The same request again shows the state the first failure left behind: a worker still in
        // step gives its own error once more, while an ended one can't even be written to.
        const auto next = failureOf([&] { worker.embedTexts({QStringLiteral("a"), QStringLiteral("b")}); });
        if (c.workerEnded) {
            ASSERT_TRUE(next) << c.scenario;
            EXPECT_EQ(next->kind, WorkerError::Case::died) << c.scenario;
            EXPECT_TRUE(next->description.startsWith(QStringLiteral("worker stopped: can't write to the worker")))
                << c.scenario;
            // The worker object is still alive here, so the child has to be reaped as part of
            // handling the failure, without waiting for the destructor.
            EXPECT_TRUE(noZombie()) << c.scenario;
        } else {
            ASSERT_TRUE(next) << c.scenario;  // these fakes fail every time, but stay in step
            EXPECT_EQ(next->description, c.description) << c.scenario;
        }
    }
}

TEST(EmbeddingWorker, MissingDimMeans768AndNonFiniteVectorsAreRefused) {
    EmbeddingWorker plain(fake(QStringLiteral("no-dim")), false, quick);
    // The ready line names no dimension here, so the reply is checked against the default of 768
    // floats.
    const auto vectors = plain.embedTexts({QStringLiteral("a")});
    EXPECT_EQ(vectors.front().size(), 768u);

    EmbeddingWorker nan(fake(QStringLiteral("nan")), false, quick);
    // Only the first vector holds a non-finite value. It is replaced by an error in its own slot,
    // and the second image keeps its vector, so one bad result does not cost the batch.
    const auto images = nan.embedImages({QStringLiteral("/a.png"), QStringLiteral("/b.png")}, 10);
    EXPECT_FALSE(images[0].vector);
    EXPECT_EQ(images[0].error, QStringLiteral("the worker gave a vector with non-finite values"));
    EXPECT_TRUE(images[1].vector);
}

TEST(EmbeddingWorker, ExitMidRequestReportsTheLogTail) {
    TempFolder temp;
    WorkerConfig config = fake(QStringLiteral("exit-mid-request"));
    config.log = temp.file(QStringLiteral("worker-query.log"));
    EmbeddingWorker worker(config, false, quick);
    // The worker was ready and goes away during the request, so the kind is died and not failed.
    // The six-line limit on the quoted log applies here as it does at the start: steps 3 to 8.
    const auto failure = failureOf([&] { worker.embedTexts({QStringLiteral("a")}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, WorkerError::Case::died);
    EXPECT_EQ(failure->description, QStringLiteral("worker stopped: exited; worker log (") + *config.log
                                        + QStringLiteral("):\n  step 3\n  step 4\n  step 5\n  step 6\n  step 7\n  step 8"));
    EXPECT_TRUE(noZombie());
}

TEST(EmbeddingWorker, HangEndsTheProcess) {
    EmbeddingWorker worker(fake(QStringLiteral("hang")), false, hangs);
    const auto start = std::chrono::steady_clock::now();
    // The reply wait in `hangs` is 1 s, which is the number in the message. The child is ended and
    // reaped before the error reaches the caller, so noZombie holds without a call to close.
    const auto failure = failureOf([&] { worker.embedTexts({QStringLiteral("a")}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description, QStringLiteral("worker error: worker timed out after 1s"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(noZombie());
}

TEST(EmbeddingWorker, CloseIsQuickForAnExitedWorkerAndBoundedForAStubbornOne) {
    EmbeddingWorker stubborn(fake(QStringLiteral("ignore-quit")), false, quick);
    auto start = std::chrono::steady_clock::now();
    stubborn.close();
    const auto took = std::chrono::steady_clock::now() - start;
    // Close gives the worker its 0.5 s grace period to leave by itself before ending it. The lower
    // bound of 450 ms shows that the wait took place, with 50 ms to spare for timing differences.
    EXPECT_GE(took, std::chrono::milliseconds(450));
    EXPECT_LT(took, std::chrono::seconds(20));  // bounded: the worker itself never leaves
    EXPECT_TRUE(noZombie());
    start = std::chrono::steady_clock::now();
    // Closing again is allowed and finds nothing left to wait for. The 400 ms limit lies below the
    // 450 ms demanded of the first close, so a second grace period would fail the test.
    stubborn.close();
    // Well under the grace period a first close waits out, even on a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}
