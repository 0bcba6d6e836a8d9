/*
 * Downloads a 5000-byte pattern over loopback HTTP and checks the outcome, the progress reports,
 * the requests sent and the partial file left on disk. Typically a LoopbackServer handler writes
 * the answer, a FetchRun collects the fetcher's callbacks under its lock, and the test blocks in
 * waitDone() before it reads them. A partial file written before start() sets up a resume. The
 * server and the FetchRun are declared ahead of the fetcher, so the fetcher is destroyed while
 * both still exist. One test leaves the network out and checks how a finished file gets its final
 * name.
 */
#include "index/FileFetcher.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A plain-HTTP server on 127.0.0.1 for the fetcher's tests: each connection
// gets its request parsed and handed to the test's handler, which writes the
// answer on the socket itself (so it can also stall or hang up).
class LoopbackServer {
public:
    struct Request {
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // lower-case names
    };
    using Handler = std::function<void(const Request&, int fd, LoopbackServer&)>;

    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back for url().
    // The socket already listens when the constructor returns, so a client may connect at once.
    // The thread starts last, since it uses the listener and the lock from its first steps.
    explicit LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    // The order matters. The flag and the wake-up release stalled handlers; joining the acceptor
    // first means m_connections can no longer grow while it is walked; the listener is closed last
    // because the acceptor polls it. A handler that never returned would block here.
    ~LoopbackServer() {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_acceptor.join();
        for (std::thread& connection : m_connections) connection.join();
        close(m_listener);
    }

    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
    }

    std::vector<Request> requests() {
        std::lock_guard guard(m_lock);
        return m_requests;
    }

    // Blocks a handler until the server shuts down (a stalled connection).
    void stallUntilStopped() {
        std::unique_lock guard(m_lock);
        // The wait gives up m_lock while it sleeps, so other connections and the destructor can
        // take it. The predicate covers a stop that came before the wait began.
        m_wake.wait_for(guard, std::chrono::seconds(30), [this] { return m_stopping; });
    }

    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. The error is dropped, as a client that cancels or times out may
    // hang up mid-answer.
    static void send(int fd, const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0) return;
            done += n;
        }
    }

    // The caller states the length separately from the body, so a handler can announce 5000 bytes
    // and send 2500. Each line in extra must bring its own line end; the last one added here
    // closes the header block.
    static QByteArray head(int status, const QByteArray& reason, qint64 length, const QByteArray& extra = {}) {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Length: "
            + QByteArray::number(length) + "\r\nConnection: close\r\n" + extra + "\r\n";
    }

private:
    void acceptLoop() {
        for (;;) {
            {
                std::lock_guard guard(m_lock);
                if (m_stopping) return;
            }
            pollfd entry{m_listener, POLLIN, 0};
            // Waiting at most 20 ms per round gets the loop back to the m_stopping check; a plain
            // blocking accept would leave the destructor's join hanging.
            if (poll(&entry, 1, 20) <= 0) continue;
            const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        QByteArray raw;
        char chunk[4096];
        while (!raw.contains("\r\n\r\n")) {
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            raw.append(chunk, n);
        }
        Request request;
        const QList<QByteArray> lines = raw.left(raw.indexOf("\r\n\r\n")).split('\n');
        if (!lines.isEmpty()) request.path = lines[0].split(' ').value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splits at the first colon only, so Host: localhost:4000 keeps its port. Trimming
            // also takes off the carriage return left by splitting at the line feed.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        {
            std::lock_guard guard(m_lock);
            // Recorded before the handler answers, so once a client has an answer its request is
            // already in requests().
            m_requests.push_back(request);
        }
        // Runs without m_lock held: stallUntilStopped() takes it, and one thread can't lock a
        // std::mutex twice.
        m_handler(request, fd, *this);
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::list<std::thread> m_connections;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<Request> m_requests;
};

QByteArray content(qint64 bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    // The pattern repeats every 251 bytes: positions 0, 1 and 36 hold 3, 10 and 4. The resume
    // offsets 1000 and 2500 aren't multiples of 251, so bytes from the start of the file put there
    // would fail a comparison. A longer content() begins with the same bytes as a shorter one.
    for (qint64 i = 0; i < bytes; ++i) data[i] = char((i * 7 + 3) % 251);
    return data;
}

const ModelFiles::File modelFile{QStringLiteral("model.gguf"), 5000, QString()};
const QByteArray fullContent = content(5000);

// Serves the model file whole or from the asked-for offset.
void serveFile(const LoopbackServer::Request& request, int fd, LoopbackServer&) {
    const QByteArray range = request.headers.value("range");
    if (range.startsWith("bytes=")) {
        // For bytes=1000- the dash is at index 10, so four characters are taken and from is 1000.
        // The answer is then 4000 bytes marked bytes 1000-4999/5000. An end given after the dash
        // is ignored.
        const qint64 from = range.mid(6, range.indexOf('-') - 6).toLongLong();
        const QByteArray body = fullContent.mid(from);
        LoopbackServer::send(fd, LoopbackServer::head(206, "Partial Content", body.size(),
                                                      "Content-Range: bytes " + QByteArray::number(from) + '-'
                                                          + QByteArray::number(fullContent.size() - 1) + '/'
                                                          + QByteArray::number(fullContent.size()) + "\r\n")
                                     + body);
        return;
    }
    LoopbackServer::send(fd, LoopbackServer::head(200, "OK", fullContent.size()) + fullContent);
}

// Collects what the fetcher reports, which may come from its own thread or from inside start().
// The callbacks hold a pointer to this object, so it must outlive the fetcher. Nothing resets it,
// so each attempt takes a new one.
struct FetchRun {
    std::vector<qint64> progress;
    int waiting = 0;
    std::optional<FileFetcher::Outcome> outcome;
    bool finished = false;
    std::mutex lock;
    std::condition_variable changed;

    // Overwrites url and the loopback switch in the given options. The other overload passes them
    // on untouched, which is how a test leaves the switch off.
    FileFetcher make(const TempFolder& folder, const QString& url, FileFetcher::Options options = {}) {
        options.url = url;
        options.allowPlainHttpForLoopback = true;
        return make(folder, options);
    }
    FileFetcher make(const TempFolder& folder, FileFetcher::Options options) {
        return FileFetcher(
            modelFile, folder.path(),
            [this](qint64 written) {
                std::lock_guard guard(lock);
                progress.push_back(written);
                changed.notify_all();
            },
            [this] {
                std::lock_guard guard(lock);
                ++waiting;
                changed.notify_all();
            },
            [this](const FileFetcher::Outcome& result) {
                // The result and the flag change under one lock, so whoever sees finished also
                // sees the outcome.
                std::lock_guard guard(lock);
                outcome = result;
                finished = true;
                changed.notify_all();
            },
            options);
    }
    // The predicate runs with the lock held, so it reads the fields directly and must not lock
    // again. After 30 s a condition still unmet gives false, which turns a hang into a failed
    // assertion.
    template <typename Predicate>
    bool waitFor(Predicate predicate) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), predicate);
    }
    bool waitDone() { return waitFor([this] { return finished; }); }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// FileFetcher holds a thread and is not movable; the helper above builds it in place.
TEST(FileFetcher, CompletePartialFileFinishesWithinStartWithoutARequest) {
    TempFolder temp;
    LoopbackServer server(serveFile);
    temp.write(QStringLiteral("model.gguf.partial"), fullContent);
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    // No waitDone() comes after this: the checks hold only if the done callback ran before start()
    // returned.
    fetcher.start();
    EXPECT_TRUE(run.finished);  // synchronously
    EXPECT_EQ(run.outcome, FileFetcher::Outcome::downloaded(temp.file(QStringLiteral("model.gguf.partial"))));
    EXPECT_TRUE(run.progress.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST(FileFetcher, FreshDownloadAndOversizedPartial) {
    for (bool oversized : {false, true}) {
        TempFolder temp;
        LoopbackServer server(serveFile);
        // These 6000 bytes begin with the right 5000, so the final content alone wouldn't tell a
        // new download from a mere truncation. The single request without a Range header does.
        if (oversized) temp.write(QStringLiteral("model.gguf.partial"), content(6000));
        FetchRun run;
        FileFetcher fetcher = run.make(temp, server.url("/file"));
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        EXPECT_EQ(run.outcome, FileFetcher::Outcome::downloaded(fetcher.partial()));
        EXPECT_EQ(readAll(fetcher.partial()), fullContent);
        ASSERT_FALSE(run.progress.empty());
        EXPECT_EQ(run.progress.back(), 5000);
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_FALSE(server.requests()[0].headers.contains("range"));
    }
}

TEST(FileFetcher, ResumeSendsRangeAndAppends) {
    TempFolder temp;
    LoopbackServer server(serveFile);
    temp.write(QStringLiteral("model.gguf.partial"), fullContent.left(1000));
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(run.waitDone());
    EXPECT_EQ(run.outcome, FileFetcher::Outcome::downloaded(fetcher.partial()));
    EXPECT_EQ(server.requests().at(0).headers.value("range"), QByteArray("bytes=1000-"));
    EXPECT_EQ(readAll(fetcher.partial()), fullContent);
    // Progress counts the resumed part too.
    EXPECT_GE(run.progress.front(), 1000);
    EXPECT_EQ(run.progress.back(), 5000);
}

TEST(FileFetcher, WholeFileInsteadOfAPartRestartsTheFile) {
    TempFolder temp;
    LoopbackServer server([](const LoopbackServer::Request&, int fd, LoopbackServer&) {
        LoopbackServer::send(fd, LoopbackServer::head(200, "OK", fullContent.size()) + fullContent);
    });
    // Filler that differs from the real content, so keeping the old part would fail the
    // comparison. The handler ignores the Range header and answers 200.
    temp.write(QStringLiteral("model.gguf.partial"), QByteArray(1000, 'x'));
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(run.waitDone());
    EXPECT_EQ(run.outcome, FileFetcher::Outcome::downloaded(fetcher.partial()));
    EXPECT_EQ(readAll(fetcher.partial()), fullContent);
    EXPECT_EQ(run.progress.back(), 5000);
}

TEST(FileFetcher, WrongContentRangeDeletesThePartialFile) {
    TempFolder temp;
    LoopbackServer server([](const LoopbackServer::Request&, int fd, LoopbackServer&) {
        // The answer claims to start at 0 though 1000 was asked for; appending it would make 6000
        // bytes.
        LoopbackServer::send(fd, LoopbackServer::head(206, "Partial Content", fullContent.size(),
                                                      "Content-Range: bytes 0-4999/5000\r\n") + fullContent);
    });
    temp.write(QStringLiteral("model.gguf.partial"), fullContent.left(1000));
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(run.waitDone());
    // The second argument is the retry flag. With the partial file gone, a retry has no offset to
    // resume from and starts afresh.
    EXPECT_EQ(run.outcome, FileFetcher::Outcome::failed(QStringLiteral("The download couldn't resume"), true));
    EXPECT_FALSE(QFileInfo::exists(fetcher.partial()));
}

TEST(FileFetcher, StatusAnswersAndTheirRetryFlags) {
    struct Case { int status; bool retry; bool withBody; };
    // 404 and 403 are final, while 429 and the 5xx answers may be retried. Both kinds appear with
    // and without a body.
    for (const Case c : {Case{404, false, true}, Case{403, false, false}, Case{429, true, true}, Case{500, true, false},
                         Case{503, true, true}}) {
        TempFolder temp;
        LoopbackServer server([c](const LoopbackServer::Request&, int fd, LoopbackServer&) {
            const QByteArray body = c.withBody ? QByteArray("nope") : QByteArray();
            LoopbackServer::send(fd, LoopbackServer::head(c.status, "Status", body.size()) + body);
        });
        temp.write(QStringLiteral("model.gguf.partial"), fullContent.left(1000));
        FetchRun run;
        FileFetcher fetcher = run.make(temp, server.url("/file"));
        fetcher.start();
        ASSERT_TRUE(run.waitDone()) << c.status;
        EXPECT_EQ(run.outcome, FileFetcher::Outcome::failed(QStringLiteral("Hugging Face answered %1").arg(c.status),
                                                            c.retry)) << c.status;
        // An error body must not reach the partial file: with nope appended it would hold 1004
        // bytes, and the next resume would start at the wrong offset.
        EXPECT_EQ(readAll(fetcher.partial()), fullContent.left(1000)) << c.status;
    }
}

TEST(FileFetcher, RedirectKeepsTheRangeAndInsecureTargetsAreRefused) {
    TempFolder temp;
    LoopbackServer server([](const LoopbackServer::Request& request, int fd, LoopbackServer& self) {
        if (request.path == "/moved") {
            LoopbackServer::send(fd, LoopbackServer::head(302, "Found", 0, "Location: /content\r\n"));
        } else if (request.path == "/away") {
            LoopbackServer::send(fd, LoopbackServer::head(302, "Found", 0,
                                                          "Location: http://example.invalid/file\r\n"));
        } else {
            serveFile(request, fd, self);
        }
    });
    temp.write(QStringLiteral("model.gguf.partial"), fullContent.left(1000));
    {
        FetchRun run;
        FileFetcher fetcher = run.make(temp, server.url("/moved"));
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        EXPECT_EQ(run.outcome, FileFetcher::Outcome::downloaded(fetcher.partial()));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].path, QByteArray("/content"));
        EXPECT_EQ(requests[1].headers.value("range"), QByteArray("bytes=1000-"));
    }
    // The first block left a complete partial file. With it in place the next start() would finish
    // at once without a request, and the redirect wouldn't be tried.
    QFile::remove(temp.file(QStringLiteral("model.gguf.partial")));
    {
        FetchRun run;
        FileFetcher fetcher = run.make(temp, server.url("/away"));
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        ASSERT_TRUE(run.outcome);
        EXPECT_EQ(run.outcome->kind, FileFetcher::Outcome::Case::failed);
        EXPECT_FALSE(run.outcome->retry);
        EXPECT_TRUE(run.outcome->message.contains(QStringLiteral("http://example.invalid/file")));
    }
    {
        // Without the test-only switch, plain http is refused even on loopback.
        FetchRun run;
        FileFetcher::Options options;
        options.url = server.url("/content");
        FileFetcher fetcher = run.make(temp, options);
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        EXPECT_EQ(run.outcome->kind, FileFetcher::Outcome::Case::failed);
    }
    // The three are /moved, /content and /away; the last fetcher sent none.
    EXPECT_EQ(server.requests().size(), 3u);  // neither refusal reached a server
}

TEST(FileFetcher, DroppedConnectionKeepsTheHalfAndTheNextAttemptResumes) {
    TempFolder temp;
    // Each connection runs on its own thread, hence the atomic. It is declared before the server
    // so that it outlives the handler that refers to it.
    std::atomic<int> calls{0};
    LoopbackServer server([&](const LoopbackServer::Request& request, int fd, LoopbackServer& self) {
        if (calls++ == 0) {
            // Announces 5000 bytes and sends 2500, so the client can tell that the answer was cut
            // short.
            LoopbackServer::send(fd, LoopbackServer::head(200, "OK", fullContent.size()) + fullContent.left(2500));
            return;  // hang up mid-body
        }
        serveFile(request, fd, self);
    });
    {
        FetchRun run;
        FileFetcher fetcher = run.make(temp, server.url("/file"));
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        EXPECT_EQ(run.outcome->kind, FileFetcher::Outcome::Case::failed);
        EXPECT_TRUE(run.outcome->retry);
        EXPECT_FALSE(run.outcome->message.isEmpty());
        EXPECT_EQ(readAll(fetcher.partial()), fullContent.left(2500));
    }
    FetchRun again;
    FileFetcher fetcher = again.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(again.waitDone());
    EXPECT_EQ(again.outcome, FileFetcher::Outcome::downloaded(fetcher.partial()));
    EXPECT_EQ(server.requests().at(1).headers.value("range"), QByteArray("bytes=2500-"));
    EXPECT_EQ(readAll(fetcher.partial()), fullContent);
}

TEST(FileFetcher, ShortCompleteAnswerStoppedEarly) {
    TempFolder temp;
    LoopbackServer server([](const LoopbackServer::Request&, int fd, LoopbackServer&) {
        // The announced length matches the body, so as HTTP this answer is complete. Only the
        // expected size of 5000 shows that 4900 bytes are missing.
        LoopbackServer::send(fd, LoopbackServer::head(200, "OK", 100) + fullContent.left(100));
    });
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(run.waitDone());
    EXPECT_EQ(run.outcome, FileFetcher::Outcome::failed(QStringLiteral("The download stopped early"), true));
}

// A server that sends more than the file holds sends another file: asking
// again would bring it again, so it fails for good and keeps nothing.
TEST(FileFetcher, AnAnswerLongerThanTheFileFailsWithoutRetrying) {
    TempFolder temp;
    LoopbackServer server([](const LoopbackServer::Request&, int fd, LoopbackServer&) {
        const QByteArray longer = fullContent + "and more";
        LoopbackServer::send(fd, LoopbackServer::head(200, "OK", longer.size()) + longer);
    });
    FetchRun run;
    FileFetcher fetcher = run.make(temp, server.url("/file"));
    fetcher.start();
    ASSERT_TRUE(run.waitDone());
    ASSERT_TRUE(run.outcome.has_value());
    EXPECT_EQ(run.outcome->kind, FileFetcher::Outcome::Case::failed);
    EXPECT_FALSE(run.outcome->retry);
    EXPECT_TRUE(run.outcome->message.startsWith(QStringLiteral("The server sent more than"))) << run.outcome->message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fetcher.partial()));
}

TEST(FileFetcher, StalledConnectionTimesOutAndCancelGivesNoOutcome) {
    LoopbackServer server([](const LoopbackServer::Request&, int fd, LoopbackServer& self) {
        LoopbackServer::send(fd, LoopbackServer::head(200, "OK", fullContent.size()) + fullContent.left(700));
        self.stallUntilStopped();
    });
    {
        TempFolder temp;
        FetchRun run;
        FileFetcher::Options options;
        options.requestTimeout = 1;
        FileFetcher fetcher = run.make(temp, server.url("/file"), options);
        fetcher.start();
        ASSERT_TRUE(run.waitDone());
        EXPECT_EQ(run.outcome->kind, FileFetcher::Outcome::Case::failed);
        EXPECT_TRUE(run.outcome->retry);
        EXPECT_EQ(readAll(fetcher.partial()), fullContent.left(700));
    }
    {
        TempFolder temp;
        FetchRun run;
        {
            FileFetcher fetcher = run.make(temp, server.url("/file"));
            fetcher.start();
            // Cancelling only after the first report makes sure that a transfer is under way.
            ASSERT_TRUE(run.waitFor([&] { return !run.progress.empty(); }));
            fetcher.cancel();
        }  // joins the transfer thread
        // The fetcher is gone and its thread joined, so the fields can be read without the lock.
        EXPECT_FALSE(run.finished);
        EXPECT_EQ(run.progress.back(), 700);
        EXPECT_GE(run.progress.size(), 2u);  // one more at the end
    }
}

TEST(FileFetcher, UnreachableServerWaitsForTheNetwork) {
    // A port that was just closed refuses connections.
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port asks the kernel for a free one; getsockname must come before close, while
    // the socket still has it.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    TempFolder temp;
    FetchRun run;
    FileFetcher::Options options;
    options.connectivityRetry = 0.05;
    {
        FileFetcher fetcher =
            run.make(temp, QStringLiteral("http://127.0.0.1:%1/file").arg(ntohs(address.sin_port)), options);
        fetcher.start();
        // Two waiting reports show that the fetcher tried again, where a single one could be
        // followed by giving up. cancel() then ends the waiting, and no outcome comes.
        ASSERT_TRUE(run.waitFor([&] { return run.waiting >= 2; }));
        fetcher.cancel();
    }
    EXPECT_FALSE(run.finished);
}

TEST(ModelFilesInstall, OnlyAGenuineFileTakesItsFinalName) {
    TempFolder temp;
    const QByteArray bytes = content(64);
    const QString candidate = temp.write(QStringLiteral("m.gguf.partial"), bytes);
    QByteArray digest;
    {
        const QString hex = ModelFiles::sha256(candidate);
        digest = hex.toLatin1();
    }
    const ModelFiles::File unconfigured{QStringLiteral("m.gguf"), 64, QString()};
    // Right digest, wrong size; the next one has the right size and a wrong digest, so each
    // refusal tests one check.
    const ModelFiles::File wrongSize{QStringLiteral("m.gguf"), 65, QString::fromLatin1(digest)};
    const ModelFiles::File wrongDigest{QStringLiteral("m.gguf"), 64, QString(64, QLatin1Char('0'))};
    const ModelFiles::File genuine{QStringLiteral("m.gguf"), 64, QString::fromLatin1(digest)};
    // The result is an error text when the file is refused and nullopt when it was installed.
    const auto notConfigured = ModelFiles::installVerified(unconfigured, candidate, temp.path());
    ASSERT_TRUE(notConfigured);
    EXPECT_TRUE(notConfigured->contains(QStringLiteral("No expected SHA-256")));
    EXPECT_TRUE(ModelFiles::installVerified(wrongSize, candidate, temp.path()));
    EXPECT_TRUE(ModelFiles::installVerified(wrongDigest, candidate, temp.path()));
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("m.gguf"))));
    // Refusals leave the candidate where it is, so one file serves all four calls. The genuine one
    // must come last, because it moves the file away.
    EXPECT_TRUE(QFileInfo::exists(candidate));
    EXPECT_EQ(ModelFiles::installVerified(genuine, candidate, temp.path()), std::nullopt);
    EXPECT_EQ(readAll(temp.file(QStringLiteral("m.gguf"))), bytes);
    EXPECT_FALSE(QFileInfo::exists(candidate));
}

TEST(FileFetcher, MayBeReleasedFromInsideItsDoneCallback) {
    TempFolder temp;
    LoopbackServer server(serveFile);
    std::promise<FileFetcher::Outcome> finished;
    FileFetcher::Options options;
    options.url = server.url("/file");
    options.allowPlainHttpForLoopback = true;
    // A caller that owns the fetcher on the heap and drops it when it is done.
    FileFetcher* self = nullptr;
    // The callback refers to self itself, not to a copy, and self is assigned before start(), so
    // the callback finds the right pointer even if it runs inside start().
    self = new FileFetcher(
        modelFile, temp.path(), [](qint64) {}, [] {},
        [&](const FileFetcher::Outcome& outcome) {
            // The value is set after the delete, so a destructor that never returned, for instance
            // by waiting for the thread it runs on, would show as the 30 s wait running out.
            delete self;
            finished.set_value(outcome);
        },
        options);
    self->start();
    auto result = finished.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get().kind, FileFetcher::Outcome::Case::downloaded);
}
