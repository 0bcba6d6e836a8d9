// `furrow worker` as the application runs it: a child process with pipes,
// driven line by line.
#include "worker/BuiltinTextEmbedder.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/SpeechModelFiles.h"
#include "worker/TextModelFiles.h"
#include "index/Model.h"
#include "index/Worker.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the worker program as a real child process and checks its protocol, one JSON object per
// line in each direction. Some tests drive the child by hand through `WorkerProcess`, others go
// through the application's `EmbeddingWorker`. A hand-driven exchange has a fixed order: read the
// ready line, send a request, read its reply, then end the child with a quit request or by closing
// its input. Expected model names and text vectors come from `localBackend()`, which runs inside
// the test process. What the child writes to standard error lands in a log file, which several
// tests search.
extern char** environ;

namespace {

// Owns one child process, the parent's ends of its two pipes and the bytes read but not yet handed
// out. The child's standard input and output are the pipes; its standard error is the log file.
class WorkerProcess {
public:
    // `environment`: variables set for the worker on top of this process's.
    explicit WorkerProcess(const QStringList& arguments, const QString& log, const QStringList& environment = {}) {
        int in[2], out[2];
        // Close-on-exec keeps the raw pipe ends out of the child; the copies made by dup2 at 0 and
        // 1 don't carry the flag. Without it the child would hold a write end of its own input and
        // would not see the end of that input after `closeInput()`.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const QByteArray logPath = QFile::encodeName(log);
        // Truncated on every start, so a log holds the words of the latest child only, even when a
        // test uses the same path twice.
        posix_spawn_file_actions_addopen(&actions, 2, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // `argv` only borrows pointers into `storage`, as `envp` does into `variables`. Both must
        // be filled before the pointers are taken and stay untouched until posix_spawn returns.
        std::vector<QByteArray> storage{QFile::encodeName(furrowPath())};
        for (const QString& argument : arguments) storage.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& item : storage) argv.push_back(item.data());
        argv.push_back(nullptr);
        std::vector<QByteArray> variables;
        // An inherited variable is dropped when an added one has the same name, so the child never
        // sees two values for it. The `=` is part of the compared prefix:
        // "FURROW_DETECTOR_MODEL=none" gives "FURROW_DETECTOR_MODEL=", which does not match a
        // longer name that merely begins alike. Each added entry must contain a `=`; otherwise the
        // prefix is empty and matches every inherited variable.
        for (char** entry = environ; *entry; ++entry) {
            const QByteArray variable(*entry);
            const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const QString& added) {
                return variable.startsWith(added.left(added.indexOf(u'=') + 1).toUtf8());
            });
            if (!replaced) variables.push_back(variable);
        }
        for (const QString& added : environment) variables.push_back(added.toUtf8());
        std::vector<char*> envp;
        for (QByteArray& item : variables) envp.push_back(item.data());
        envp.push_back(nullptr);
        // posix_spawn gives back the error number itself instead of setting errno, and takes
        // `argv[0]` as a path without searching PATH.
        const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // Only the parent's ends are kept. Because the parent has closed its copy of the child's
        // write end, reading reports the end of the stream once the child is gone, instead of
        // waiting for ever.
        m_input = in[1];
        m_output = out[0];
        if (failed != 0) throw std::runtime_error("spawn failed");
    }
    // Closing the input comes first, as that is what lets a healthy worker leave by itself. A
    // child still there after five seconds is killed and then reaped, so no process outlives the
    // test. When `waitExit()` has already reaped it, `m_pid` is -1 and the wait is skipped.
    ~WorkerProcess() {
        closeInput();
        if (m_output >= 0) ::close(m_output);
        if (m_pid > 0 && !waitExit(5)) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The line must bring its own newline, as `request()` does. The write blocks while the pipe is
    // full. A failed assertion here marks the test as failed but returns only from this method,
    // not from the test.
    void send(const QByteArray& line) { ASSERT_EQ(::write(m_input, line.constData(), line.size()), line.size()); }
    void closeInput() {
        // The exchange leaves -1 behind, so a second call, such as the destructor's after a test
        // closed the input itself, does nothing.
        if (m_input >= 0) ::close(std::exchange(m_input, -1));
    }

    // Reads more output, waiting at most `seconds`; counts the reads.
    bool readMore(double seconds) {
        pollfd poller{m_output, POLLIN, 0};
        // A time-out, a poll error and the end of the stream all come back as false. When the
        // child closes its output, poll wakes at once and the read below returns 0, so a dead
        // worker does not cost the full wait.
        if (::poll(&poller, 1, int(seconds * 1000)) <= 0) return false;
        char chunk[65536];
        const ssize_t count = ::read(m_output, chunk, sizeof chunk);
        if (count <= 0) return false;
        m_buffer.append(chunk, count);
        ++reads;
        return true;
    }
    // One line, parsed; null when none comes within the time-out. The
    // longest silence between two pieces of the line is kept in `longestWait`.
    // The worker's starting lines are counted in `startingLines` and passed over.
    nlohmann::json readLine(double seconds = 30) {
        QElapsedTimer silence;
        silence.start();
        for (;;) {
            // One read can bring several lines or part of one. The pipe is read only while the
            // buffer has no whole line, and whatever follows the newline stays for the next call.
            while (m_buffer.indexOf('\n') < 0) {
                // The time-out applies to each piece, not to the whole line: a reply may take far
                // longer than `seconds` as long as it keeps coming. The null pointer turns into a
                // JSON null, which callers test with `is_null()`.
                if (!readMore(seconds)) return nullptr;
                // `restart()` returns the elapsed milliseconds and begins anew. The first
                // measurement runs from the call itself, so it includes the time the worker needs
                // before its first piece.
                longestWait = std::max(longestWait, double(silence.restart()) / 1000.0);
            }
            const qsizetype end = m_buffer.indexOf('\n');
            const std::string line = m_buffer.left(end).toStdString();
            m_buffer.remove(0, end + 1);
            // Text that isn't JSON throws here, which fails the running test.
            nlohmann::json parsed = nlohmann::json::parse(line);
            if (parsed.is_object() && parsed.value("starting", false)) {
                ++startingLines;
                continue;
            }
            return parsed;
        }
    }
    int startingLines = 0;
    // Polls for the exit every 10 ms. Gives the exit code, or 128 plus the signal number for a
    // child ended by a signal, so SIGKILL (9) shows as 137; empty when the child is still running
    // after `seconds`.
    std::optional<int> waitExit(double seconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                // The process is reaped and its number may be reused by the system, so it must not
                // be waited for or killed again.
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 10); // the child's exit has no descriptor to wait on
        }
        return std::nullopt;
    }

    // This count and `longestWait` run on over all lines, the wait for the ready line included. A
    // test that measures a single reply sets both to zero first.
    int reads = 0;
    double longestWait = 0;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    QByteArray m_buffer;
};

// Splits the reply's Base64 into vectors of `dim` 32-bit floats. With 768 dimensions a vector
// takes 3,072 bytes, so 9,216 bytes give three. Invalid Base64 decodes to nothing and gives no
// vectors, which the callers' size checks catch.
std::vector<std::vector<float>> vectorsOf(const nlohmann::json& reply) {
    const int dim = reply.value("dim", 768);
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(reply.at("vectors").get<std::string>()),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    std::vector<std::vector<float>> vectors;
    for (qsizetype at = 0; at + dim * 4 <= bytes.size(); at += dim * 4) {
        std::vector<float> vector(static_cast<size_t>(dim), 0.0f);
        // Copied byte for byte, because the worker runs on the same machine with the same float
        // layout. This is what allows exact comparisons later.
        std::memcpy(vector.data(), bytes.constData() + at, size_t(dim) * 4);
        vectors.push_back(std::move(vector));
    }
    return vectors;
}

// Draws vertical stripes, light grey first and then `colour` in turn. With 6 stripes each is 20
// pixels wide: x = 19 gives 19 * 6 / 120 = 0, grey, and x = 20 gives 1, coloured. Varying colour
// and count makes pictures whose vectors can be told apart.
QString picture(const TempFolder& folder, const QString& name, QRgb colour, int stripes) {
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) image.setPixel(x, y, (x * stripes / 120) % 2 ? colour : qRgb(240, 240, 240));
    const QString path = folder.file(name);
    if (!image.save(path)) throw std::runtime_error("cannot write picture");
    return path;
}

// `dump()` escapes line breaks inside strings, so the request stays on one line whatever the
// inputs hold. Without a budget the key is left out altogether.
QByteArray request(int id, const char* op, const QStringList& inputs, std::optional<int> budget = std::nullopt) {
    nlohmann::json line = {{"id", id}, {"op", op}, {"inputs", nlohmann::json::array()}};
    for (const QString& input : inputs) line["inputs"].push_back(input.toStdString());
    if (budget) line["budget"] = *budget;
    return QByteArray::fromStdString(line.dump()) + '\n';
}

// The backend the worker child builds, here in the test: the same model files.
BuiltinWorkerBackend& localBackend() {
    // Built at the first call and then shared by the tests of this process, so the model is loaded
    // here only once.
    static BuiltinWorkerBackend backend(true, TextModelFiles::locate());
    return backend;
}

QString readAll(const QString& path) {
    QFile file(path);
    // A file that can't be opened reads like an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the whole worker answers for a file that holds no sound.
QString unheardSound() {
    // Looks for the speech model from the test process, whose environment the child inherits, so
    // the expected words follow what is installed on the machine.
    return SpeechModelFiles::locate() ? QStringLiteral("no sound track that decodes") : QStringLiteral("no speech model installed");
}

} // namespace

TEST(BuiltinWorkerBackend, ReadyLineDescribesTheBuiltInModel) {
    TempFolder folder;
    // The child is destroyed at the end of each round, before the next one opens the same log.
    for (const bool textOnly : {false, true}) {
        WorkerProcess worker(textOnly ? QStringList{"worker", "--text-only"} : QStringList{"worker"}, folder.file("log"));
        const auto ready = worker.readLine();
        ASSERT_FALSE(ready.is_null());
        EXPECT_EQ(ready.at("ready"), true);
        // It said it was starting before anything else.
        EXPECT_GE(worker.startingLines, 1);
        const auto& info = ready.at("info");
        EXPECT_EQ(info.at("model"), localBackend().modelName().toStdString());
        EXPECT_EQ(info.at("revision"), localBackend().revision().toStdString());
        EXPECT_EQ(info.at("runtime"), "builtin");
        EXPECT_EQ(info.at("dtype"), "f32");
        EXPECT_EQ(info.at("dim"), 768);
        EXPECT_EQ(info.at("textOnly"), textOnly);
        EXPECT_TRUE(info.at("loadSeconds").is_number());
        EXPECT_GE(info.at("loadSeconds").get<double>(), 0.0);
    }
}

TEST(BuiltinWorkerBackend, AnswersEachOpWithPerInputErrors) {
    TempFolder folder;
    const QString log = folder.file("worker.log");
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    // The file exists and opens, so its failure comes from decoding and is told apart from that of
    // the missing picture.
    const QString garbage = folder.write("garbage.jpg", QByteArray(2000, '\x11'));
    const QString drawing = folder.write("drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
                                                        "height=\"32\"><text y=\"20\">a</text></svg>");
    WorkerProcess worker({"worker"}, log);
    // The ready line must be taken off first, or it would be read as the reply to request 1.
    ASSERT_FALSE(worker.readLine().is_null());

    const QStringList texts = {Prompts::query("red boots"), Prompts::document(std::nullopt, "Red boots for winter"), ""};
    worker.send(request(1, "text", texts));
    const auto textReply = worker.readLine();
    EXPECT_EQ(textReply.at("id"), 1);
    EXPECT_EQ(textReply.at("ok"), true);
    const auto textVectors = vectorsOf(textReply);
    ASSERT_EQ(textVectors.size(), 3u);
    // Bit for bit what the embedder computes here: the wire keeps every float.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(textVectors[i], std::get<std::vector<float>>(localBackend().embedText(texts[i]))) << i;
    EXPECT_GT(dotProduct(textVectors[0], textVectors[1]), 0.5);

    // The failures sit between two uses of the same good picture. Equal vectors at 0 and 3 show
    // that a failed input keeps its place and doesn't shift those after it.
    worker.send(request(2, "image", {red, folder.file("missing.png"), garbage, red, drawing}, 140));
    const auto imageReply = worker.readLine();
    EXPECT_EQ(imageReply.at("id"), 2);
    EXPECT_EQ(imageReply.at("ok"), true);
    const auto imageVectors = vectorsOf(imageReply);
    ASSERT_EQ(imageVectors.size(), 5u);
    EXPECT_NEAR(dotProduct(imageVectors[0], imageVectors[0]), 1.0, 1e-5);
    EXPECT_EQ(imageVectors[0], imageVectors[3]);
    // When any input fails, `errors` has one entry per input, null for those that succeeded. When
    // all succeed the key is absent, as the streaming test checks.
    const auto& errors = imageReply.at("errors");
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_TRUE(errors[0].is_null());
    // `rfind` with position 0 can only match at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(errors[1].get<std::string>().rfind("can't open file: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].get<std::string>().rfind("can't read picture: ", 0), 0u) << errors[2];
    EXPECT_TRUE(errors[3].is_null());
    // A drawing is turned away as one, unread.
    EXPECT_EQ(errors[4], "can't read picture: vector drawings are not embedded");

    worker.send(request(3, "audio", {folder.file("song.mp3")}));
    const auto audioReply = worker.readLine();
    EXPECT_EQ(audioReply.at("id"), 3);
    // Not sound at all: said so, by the recogniser or for the want of one.
    EXPECT_EQ(audioReply.at("errors"), nlohmann::json::array({unheardSound().toStdString()}));
    EXPECT_FALSE(audioReply.contains("texts"));
    // A sound without a result still takes up one vector in the reply.
    EXPECT_EQ(vectorsOf(audioReply).size(), 1u);

    // The newline stands in an ordinary literal, because a raw one would send a backslash and an
    // n.
    worker.send(R"({"id":0,"op":"quit"})" "\n");
    // Waiting for the exit before reading the log makes sure that everything the worker writes is
    // there.
    EXPECT_EQ(worker.waitExit(20), 0);
    const QString written = readAll(log);
    EXPECT_TRUE(written.contains("image request 2: 5 inputs, budget 140, 3 failed")) << written.toStdString();
    // Inputs are counted from 0 in the log, so input 1 is the missing picture.
    EXPECT_TRUE(written.contains("image request 2, input 1: can't open file: ")) << written.toStdString();
}

TEST(BuiltinWorkerBackend, EndsAtTheEndOfItsInput) {
    TempFolder folder;
    WorkerProcess worker({"worker", "--text-only"}, folder.file("log"));
    ASSERT_FALSE(worker.readLine().is_null());
    worker.closeInput();
    EXPECT_EQ(worker.waitExit(20), 0);
}

TEST(BuiltinWorkerBackend, TextOnlyWorkerRefusesPictures) {
    TempFolder folder;
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    WorkerProcess worker({"worker", "--text-only"}, folder.file("log"));
    ASSERT_FALSE(worker.readLine().is_null());
    worker.send(request(1, "image", {red}, 280));
    const auto reply = worker.readLine();
    EXPECT_EQ(reply.at("id"), 1);
    // The request is refused as a whole, with `ok` false and a single `error`, unlike the
    // per-input `errors` of an accepted one. The text request that follows shows the worker goes
    // on serving.
    EXPECT_EQ(reply.at("ok"), false);
    EXPECT_FALSE(reply.value("error", "").empty());
    worker.send(request(2, "text", {"still here"}));
    EXPECT_EQ(worker.readLine().at("ok"), true);
}

// Texts alone never make the pictures' embedder (the detector's model, the
// image plug-ins); the first picture does, once.
TEST(BuiltinWorkerBackend, PicturesAreMadeWhenTheFirstPictureComes) {
    TempFolder folder;
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    const QString log = folder.file("log");
    WorkerProcess worker({"worker"}, log);
    ASSERT_FALSE(worker.readLine().is_null());
    worker.send(request(1, "text", {"a text alone"}));
    EXPECT_EQ(worker.readLine().at("ok"), true);
    EXPECT_FALSE(readAll(log).contains("pictures ready")) << readAll(log).toStdString();
    // Two picture requests, so that a count of 1 below tells "made once" from "made for each
    // request".
    for (const int id : {2, 3}) {
        worker.send(request(id, "image", {red}, 280));
        EXPECT_EQ(worker.readLine().at("ok"), true);
    }
    EXPECT_EQ(readAll(log).count("pictures ready"), 1) << readAll(log).toStdString();
    worker.closeInput();
    EXPECT_EQ(worker.waitExit(20), 0);
}

TEST(BuiltinWorkerBackend, LongRequestsStreamTheirReply) {
    TempFolder folder;
    QStringList inputs;
    std::vector<QString> pictures;
    for (int i = 0; i < 5; ++i) pictures.push_back(picture(folder, QString("p%1.png").arg(i), qRgb(40 * i, 200 - 30 * i, 90), 2 + 3 * i));
    // Input i shows picture i % 5, so input 499 shows picture 4 and each vector can be checked
    // against one of the first five.
    for (int i = 0; i < 500; ++i) inputs << pictures[size_t(i) % pictures.size()];
    // The streaming is what is measured: without the detector, however the
    // test is run (a sanitizer build spends seconds detecting one picture).
    WorkerProcess worker({"worker"}, folder.file("log"), {QStringLiteral("FURROW_DETECTOR_MODEL=none")});
    ASSERT_FALSE(worker.readLine().is_null());
    // Leaves out the reads and the long wait of loading the model.
    worker.reads = 0;
    worker.longestWait = 0;
    worker.send(request(1, "image", inputs, 140));
    const auto reply = worker.readLine(20);
    ASSERT_FALSE(reply.is_null());
    EXPECT_EQ(reply.at("ok"), true);
    EXPECT_FALSE(reply.contains("errors"));
    const auto vectors = vectorsOf(reply);
    ASSERT_EQ(vectors.size(), 500u);
    for (size_t i = 5; i < vectors.size(); ++i) ASSERT_EQ(vectors[i], vectors[i % 5]) << i;
    // Without this the comparison above would also pass if every picture got the same vector.
    EXPECT_LT(dotProduct(vectors[0], vectors[4]), 0.99);
    // 2 MB of Base64 that came in many pieces, never with a long silence.
    EXPECT_GT(worker.reads, 10);
    EXPECT_LT(worker.longestWait, 5.0);
}

TEST(BuiltinWorkerBackend, RefusesUnknownArguments) {
    TempFolder folder;
    WorkerProcess worker({"worker", "--gpu"}, folder.file("log"));
    // No ready line is awaited: the worker exits with code 2 by itself, while its input is still
    // open.
    EXPECT_EQ(worker.waitExit(20), 2);
    EXPECT_TRUE(readAll(folder.file("log")).contains("unknown argument"));
}

// The same worker through the application's client.
TEST(BuiltinWorkerBackend, ServesTheEmbeddingWorkerClient) {
    TempFolder folder;
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    const QString blue = picture(folder, "blue.png", qRgb(20, 20, 200), 10);
    // The PNG signature followed by plain text, so the file looks like a PNG but can't be decoded.
    // The 20 bytes are 8 of signature, 11 of text and the literal's closing zero.
    const QString broken = folder.write("broken.png", QByteArray("\x89PNG\r\n\x1a\n not really", 20));
    WorkerConfig config = WorkerConfig::helper(furrowPath());
    config.log = folder.file("worker-query.log");
    // A grace far longer than a sanitizer build's exit, so only an end by
    // force takes that long.
    WorkerTimeouts timeouts;
    timeouts.closeGrace = 30;
    EmbeddingWorker worker(config, false, timeouts);

    EXPECT_EQ(worker.info().runtime, QStringLiteral("builtin"));
    EXPECT_EQ(worker.info().dtype, QStringLiteral("f32"));
    EXPECT_FALSE(worker.info().textOnly);
    EXPECT_TRUE(worker.info().loadSeconds.has_value());
    // Only the first seven characters of the revision go into the source name.
    EXPECT_EQ(worker.info().vectorSource(),
              localBackend().modelName() + '@' + localBackend().revision().left(7) + QStringLiteral(" builtin f32"));

    const auto texts = worker.embedTexts({Prompts::query("winter boots"), Prompts::document(std::nullopt, "Boots for the winter"),
                                          Prompts::query("tax return deadline")});
    ASSERT_EQ(texts.size(), 3u);
    // Compared with a margin rather than a fixed value: the query must be clearly nearer to the
    // text on its own subject than to an unrelated query.
    EXPECT_GT(dotProduct(texts[0], texts[1]), dotProduct(texts[0], texts[2]) + 0.3);

    // The batch call does not throw for a bad picture. Each result holds a vector or an error, in
    // the order of the inputs.
    const auto pictures = worker.embedImages({red, folder.file("gone.png"), broken, blue}, 140);
    ASSERT_EQ(pictures.size(), 4u);
    ASSERT_TRUE(pictures[0].vector.has_value());
    EXPECT_NEAR(dotProduct(*pictures[0].vector, *pictures[0].vector), 1.0, 1e-5);
    EXPECT_TRUE(pictures[1].error.value_or(QString()).startsWith("can't open file: "));
    EXPECT_TRUE(pictures[2].error.value_or(QString()).startsWith("can't read picture: "));
    ASSERT_TRUE(pictures[3].vector.has_value());
    EXPECT_LT(dotProduct(*pictures[0].vector, *pictures[3].vector), 0.95);

    const auto sounds = worker.embedAudio({folder.file("song.mp3")});
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].error, unheardSound());
    EXPECT_FALSE(sounds[0].text);

    // The budget is 280 here and was 140 in the batch; for this picture of 120 by 80 pixels both
    // must give the same vector.
    EXPECT_EQ(worker.embedImage(red, 280), *pictures[0].vector);
    try {
        // The call for a single picture throws the error that the batch call returns in its
        // result.
        worker.embedImage(broken, 280);
        ADD_FAILURE() << "a broken picture gave a vector";
    } catch (const WorkerError& error) {
        EXPECT_EQ(error.kind(), WorkerError::Case::failed);
        EXPECT_TRUE(error.detail().startsWith("can't read picture: ")) << error.what();
    }

    QElapsedTimer clock;
    clock.start();
    worker.close();
    EXPECT_LT(clock.elapsed(), 25'000); // it left on "quit", nobody had to end it
    EXPECT_TRUE(readAll(folder.file("worker-query.log")).contains("worker: quit"));
}

TEST(BuiltinWorkerBackend, TextOnlyWorkerThroughTheClient) {
    TempFolder folder;
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    EmbeddingWorker worker(WorkerConfig::helper(furrowPath()), true);
    EXPECT_TRUE(worker.info().textOnly);
    EXPECT_EQ(worker.embedTexts({"a few words"}).at(0).size(), 768u);
    try {
        // The whole request is refused, so even the batch call throws here. The worker must
        // survive that, which the last line checks.
        worker.embedImages({red}, 280);
        ADD_FAILURE() << "a text-only worker embedded a picture";
    } catch (const WorkerError& error) {
        EXPECT_EQ(error.kind(), WorkerError::Case::failed);
    }
    EXPECT_EQ(worker.embedTexts({"still serving"}).size(), 1u);
}

// A batch of 1,200 pictures takes longer than the client waits for output,
// but every wait is short because the reply streams.
TEST(BuiltinWorkerBackend, TwelveHundredPicturesNeverStallTheClient) {
    TempFolder folder;
    QStringList paths;
    for (int i = 0; i < 6; ++i) paths << picture(folder, QString("p%1.png").arg(i), qRgb(30 * i, 220 - 30 * i, 60 + 20 * i), 2 + 2 * i);
    QStringList inputs;
    for (int i = 0; i < 1200; ++i) inputs << paths[i % paths.size()];
    WorkerTimeouts timeouts;
    // Five seconds without output is the limit for the client, far less than the whole batch may
    // take.
    timeouts.reply = 5;
    // Without the detector, however the test is run: the streaming is measured.
    WorkerConfig config = WorkerConfig::helper(furrowPath());
    config.environment.insert(QStringLiteral("FURROW_DETECTOR_MODEL"), QStringLiteral("none"));
    EmbeddingWorker worker(config, false, timeouts);
    const auto embeddings = worker.embedImages(inputs, 140);
    ASSERT_EQ(embeddings.size(), 1200u);
    for (int i = 0; i < 1200; ++i) {
        ASSERT_TRUE(embeddings[size_t(i)].vector.has_value()) << i;
        // The first six vectors are the reference for the rest: input 1199 is compared with vector
        // 1199 % 6 = 5.
        if (i >= 6) ASSERT_EQ(*embeddings[size_t(i)].vector, *embeddings[size_t(i % 6)].vector) << i;
    }
}

// A scene classifier whose weights are cut short is left out with its reason
// in the log; pictures are still embedded, by their looks and words.
TEST(BuiltinWorkerBackend, ADamagedSceneModelLeavesPicturesWithoutScenes) {
    TempFolder folder;
    const QString red = picture(folder, "red.png", qRgb(200, 20, 20), 6);
    const QString models = folder.file("models");
    folder.write("models/vit-base-patch16-224/config.json", R"({"model_type": "vit"})");
    folder.write("models/vit-base-patch16-224/preprocessor_config.json", "{}");
    // A safetensors file starts with the length of its JSON header in 8 little-endian bytes. Here
    // they announce 64 bytes but only 5 follow, 13 in all. The size is passed explicitly because
    // the text contains zero bytes, at which a plain C string would end.
    folder.write("models/vit-base-patch16-224/model.safetensors", QByteArray("\x40\x00\x00\x00\x00\x00\x00\x00{\"a\":", 13));
    const QString log = folder.file("log");
    // Both variables replace whatever the test's own environment holds for them, so a scene model
    // set up on the machine can't take the place of the damaged one.
    WorkerProcess worker({"worker"}, log, {"FURROW_MODELS=" + models, QStringLiteral("FURROW_SCENE_MODEL=")});
    ASSERT_FALSE(worker.readLine().is_null());
    worker.send(request(1, "image", {red}, 280));
    // The first picture also makes the pictures' embedder, hence a longer wait than the default 30
    // seconds.
    const auto reply = worker.readLine(60);
    ASSERT_FALSE(reply.is_null());
    EXPECT_EQ(reply.at("ok"), true);
    EXPECT_EQ(vectorsOf(reply).size(), 1u);
    EXPECT_TRUE(readAll(log).contains("scene classifier in")) << readAll(log).toStdString();
    worker.closeInput();
    EXPECT_EQ(worker.waitExit(20), 0);
}
