// The model download against a plain-HTTP server on 127.0.0.1: phases, the
// cache copy, the SHA-256 check, retries, the free-space margin and the
// backup-exclusion tag.
#include "EngineHarness.h"

#include "engine/ModelDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Serves named bodies; a handler may answer otherwise for a request number.
class TinyServer {
public:
    using Answer = std::function<QByteArray(const QByteArray& path, const QByteArray& range, int number)>;
    // The port is left at 0, so the system picks a free one and getsockname reads it back for
    // url(). Listening starts before the thread does, so a client may connect as soon as the
    // constructor returns; it waits in the backlog until the loop accepts it.
    explicit TinyServer(Answer answer) : m_answer(std::move(answer)) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { loop(); });
    }
    // The thread is joined before the listener is closed, or the loop could poll a descriptor that
    // is closed or already belongs to something else. An idle loop notices the flag within about
    // 20 ms.
    ~TinyServer() {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }
    QString url(const QString& name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name); }
    int requests() const { return m_count; }

    // The length lets the client tell a whole body from a cut one, and the close header matches
    // the loop, which answers one request per connection.
    static QByteArray ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    // Connections are served one after another on this single thread, so the request numbers
    // follow the order in which they are accepted.
    void loop() {
        while (!m_stop) {
            pollfd entry{m_listener, POLLIN, 0};
            // The short timeout is what lets the loop see m_stop while no client comes.
            if (poll(&entry, 1, 20) <= 0) continue;
            const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            QByteArray raw;
            char chunk[4096];
            // A request head may arrive in several pieces, so reading goes on until the blank line
            // that ends it, or until the client hangs up.
            while (!raw.contains("\r\n\r\n")) {
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                raw.append(chunk, n);
            }
            // For "GET /text.gguf HTTP/1.1" the second word is "/text.gguf", and without its slash
            // the path is "text.gguf". value() gives an empty array when a broken request has no
            // second word.
            const QByteArray path = raw.split(' ').value(1).mid(1);
            QByteArray range;
            // Header names may come in any case. "Range: bytes=500-" becomes "bytes=500-";
            // trimming also takes off the carriage return left by the split.
            for (const QByteArray& line : raw.split('\n'))
                if (line.toLower().startsWith("range:")) range = line.mid(6).trimmed();
            // The count rises before the handler runs, so the first request has number 1. The
            // handler runs on the server's thread, not the test's, and anything it records for the
            // test needs a lock or an atomic.
            const QByteArray reply = m_answer(path, range, ++m_count);
            // send may take only part of a large reply, so it repeats from where it stopped.
            // MSG_NOSIGNAL turns a client that hung up into an error return; without it SIGPIPE
            // would end the whole test program.
            for (qsizetype done = 0; done < reply.size();) {
                const ssize_t n = ::send(fd, reply.constData() + done, size_t(reply.size() - done), MSG_NOSIGNAL);
                if (n <= 0) break;
                done += n;
            }
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
    }
    Answer m_answer;
    int m_listener = -1;
    int m_port = 0;
    // Counted on the server's thread and read by the test through requests().
    std::atomic<int> m_count{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Points the hub's cache variable at the cache scripts/fetch-models.sh filled
// (the one the build copied the model from) for one scope.
class RealHubCache {
public:
    // The old value is read in the initialisers, before the body overwrites the variable.
    RealHubCache() : m_saved(qgetenv("HF_HUB_CACHE")), m_wasSet(qEnvironmentVariableIsSet("HF_HUB_CACHE")) {
        qputenv("HF_HUB_CACHE", TALLOWMERE_HUB_CACHE);
    }
    ~RealHubCache() {
        if (m_wasSet) qputenv("HF_HUB_CACHE", m_saved);
        else qunsetenv("HF_HUB_CACHE");
    }
    // A copy's destructor would put the old value back while the original still needs the new one.
    RealHubCache(const RealHubCache&) = delete;
    RealHubCache& operator=(const RealHubCache&) = delete;

private:
    QByteArray m_saved;
    // qgetenv gives an empty array both for an unset and for an empty variable; this flag tells
    // the destructor whether to restore or to remove it.
    bool m_wasSet;
};

// Repeatable content: the same size and seed give the same bytes, and another seed gives other
// bytes of the same size. Seed 7 starts with 11, 18, 25.
QByteArray body(int size, int seed) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) data[i] = char((i * seed + 11) % 253);
    return data;
}

// Size and digest come from the bytes themselves, so exactly this content passes the check.
ModelFiles::File fileFor(const QString& name, const QByteArray& data) {
    return {name, data.size(), QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex())};
}

struct DownloadTest : ::testing::Test {
    TempFolder folder;
    // The two sizes must differ, because files chosen by hand are recognised by size.
    QByteArray text = body(30'000, 7), media = body(20'000, 13);
    QStringList log;
    int ready = 0;

    // A setup in which both local lookups find nothing and the disk has ample space, so files come
    // from the server unless a test replaces one of these functions. The server is captured by
    // reference and has to outlive the download; the tests declare it first, so it is destroyed
    // last.
    ModelDownload::Config config(TinyServer& server) {
        ModelDownload::Config c;
        c.folder = folder.file(QStringLiteral("models"));
        c.builtInEmbedder = false;
        c.files = {fileFor(QStringLiteral("text.gguf"), text), fileFor(QStringLiteral("media.gguf"), media)};
        c.cachedCopy = [](const ModelFiles::File&) { return std::nullopt; };
        c.legacyCopy = [](const ModelFiles::File&) { return std::nullopt; };
        c.freeSpace = [](const QString&) { return std::optional<qint64>(1'000'000'000'000); };
        c.fetcher.allowPlainHttpForLoopback = true;
        c.urlFor = [&server](const ModelFiles::File& f) { return server.url(f.name); };
        // Tests that look for delays in the log still expect the full 2 s and 5 s there.
        c.retryScale = 0.01;
        c.log = [this](const QString& line) { log << line; };
        return c;
    }
    // Anything but text.gguf gets the media bytes; there is no 404 here.
    QByteArray served(const QByteArray& path) const { return path == "text.gguf" ? text : media; }
};

} // namespace

TEST_F(DownloadTest, DownloadsChecksAndInstallsEveryFileThenCallsOnReadyOnce) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    ModelDownload download(config(server));
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::needed);
    EXPECT_EQ(download.progressText(), QStringLiteral("Not downloaded yet"));
    std::vector<ModelDownload::Phase::Case> phases;
    // Connected before start() so that the first phase isn't missed. The signal may come many
    // times within one phase, so only a change of phase is recorded.
    QObject::connect(&download, &ModelDownload::changed, [&] {
        if (phases.empty() || phases.back() != download.phase().kind) phases.push_back(download.phase().kind);
    });
    download.onReady = [&] { ++ready; };
    download.start();
    ASSERT_TRUE(waitUntil([&] { return ready == 1; }));
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::ready);
    EXPECT_EQ(download.received(), download.total());
    QFile installed(folder.file(QStringLiteral("models/text.gguf")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), text);
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("models/CACHEDIR.TAG"))));
    // The exact list also shows that no .partial file is left beside the installed ones.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("models"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("CACHEDIR.TAG"), QStringLiteral("media.gguf"), QStringLiteral("text.gguf")}));
    // Only the first phase and the presence of verifying are asserted; how the two files alternate
    // between phases is left open.
    EXPECT_EQ(phases.front(), ModelDownload::Phase::Case::downloading);
    EXPECT_NE(std::find(phases.begin(), phases.end(), ModelDownload::Phase::Case::verifying), phases.end());
    EXPECT_TRUE(log.contains(QStringLiteral("model: downloading text.gguf")));
    download.start();  // nothing more to do
    EXPECT_EQ(ready, 1);
}

TEST_F(DownloadTest, ACachedCopyIsCopiedAndCheckedWithoutTheNetwork) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    ModelDownload::Config c = config(server);
    const QString cached = folder.write(QStringLiteral("hub/text.gguf"), text);
    // Only the text file is found in the cache, so the media file still has to come from the
    // server.
    c.cachedCopy = [cached](const ModelFiles::File& f) {
        return f.name == QLatin1String("text.gguf") ? std::optional<QString>(cached) : std::nullopt;
    };
    ModelDownload download(c);
    download.onReady = [&] { ++ready; };
    download.start();
    ASSERT_TRUE(waitUntil([&] { return ready == 1; }));
    EXPECT_TRUE(log.contains(QStringLiteral("model: text.gguf copied from the Hugging Face cache")));
    EXPECT_EQ(server.requests(), 1);  // the media file only
}

TEST_F(DownloadTest, ADamagedDownloadIsFetchedAgainAndASecondDamageStops) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) {
        QByteArray data = served(path);
        // One flipped bit keeps the size right, so only the SHA-256 check can notice it. The
        // change is made to a copy; the fixture's own bytes stay intact.
        if (path == "text.gguf") data[100] = char(data[100] ^ 1);
        return TinyServer::ok(data);
    });
    ModelDownload download(config(server));
    download.start();
    ASSERT_TRUE(waitUntil([&] { return download.phase().kind == ModelDownload::Phase::Case::failed; }));
    EXPECT_EQ(download.progressText(), QStringLiteral("The download was damaged twice. Try again later."));
    // Both requests are for text.gguf. A third would mean another attempt, or that the media file
    // was fetched after the failure.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("models/text.gguf"))));
    EXPECT_EQ(log.filter(QStringLiteral("FAILED its check")).size(), 2);
}

TEST_F(DownloadTest, TransientFailuresRetryWithGrowingDelays) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int number) {
        // Numbers count over all files: requests 1 and 2 are the first two attempts at the text
        // file, 3 delivers it and 4 the media file.
        if (number <= 2) return QByteArray("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return TinyServer::ok(served(path));
    });
    ModelDownload download(config(server));
    download.onReady = [&] { ++ready; };
    download.start();
    ASSERT_TRUE(waitUntil([&] { return ready == 1; }));
    EXPECT_EQ(log.filter(QStringLiteral("trying again in 2 s")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("trying again in 5 s")).size(), 1);
}

TEST_F(DownloadTest, TooLittleFreeSpaceFailsWithTheMarginCounted) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    ModelDownload::Config c = config(server);
    // The two files need 50,000 bytes, which would fit easily on their own. With a margin of
    // 200,000,000 the need is 200,050,000, shown as 200.1 MB, and the disk is 10,000 bytes short.
    c.freeSpace = [](const QString&) { return std::optional<qint64>(200'040'000); };  // the margin and a little
    ModelDownload download(c);
    download.start();
    // Read without waiting: the space check has to fail within start() itself, before any request
    // goes out.
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::failed);
    EXPECT_EQ(download.progressText(), QStringLiteral("Needs 200.1 MB free on this disk"));
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(DownloadTest, WithTheBuiltInEmbedderTheModelCountsAsPresent) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    ModelDownload::Config c = config(server);
    c.builtInEmbedder = true;
    ModelDownload download(c);
    download.onReady = [&] { ++ready; };
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::ready);
    download.start();
    // The phase was ready from the beginning, so start() has no change to report and onReady stays
    // silent.
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(server.requests(), 0);
}

// Files fetched by other means: recognised by size whatever their name,
// copied in, checked like a download, and never fetched from the network.
TEST_F(DownloadTest, ChosenFilesAreRecognisedBySizeCheckedAndInstalledWithoutTheNetwork) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    const QString renamed = folder.write(QStringLiteral("downloads/renamed.bin"), text);
    // As long as the text file but with other content: if this one were taken, the check would
    // fail and ready would never come.
    const QString sameSize = folder.write(QStringLiteral("downloads/second.bin"), body(30'000, 3));
    const QString mediaCopy = folder.write(QStringLiteral("downloads/media.gguf"), media);
    ModelDownload download(config(server));
    download.onReady = [&] { ++ready; };
    download.use({renamed, sameSize, mediaCopy});  // two of the text file's size: the first is taken
    // No wait here either: use() enters the checking phase before it returns.
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::verifying);
    ASSERT_TRUE(waitUntil([&] { return ready == 1; })) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("model: chosen by hand: text.gguf, media.gguf")));
    QFile installed(folder.file(QStringLiteral("models/text.gguf")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), text);
    EXPECT_TRUE(QFileInfo::exists(renamed));  // copied, not taken away
    EXPECT_EQ(QDir(folder.file(QStringLiteral("models"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("CACHEDIR.TAG"), QStringLiteral("media.gguf"), QStringLiteral("text.gguf")}));
    // Once installed, choosing them again changes nothing.
    download.use({renamed});
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::ready);
}

TEST_F(DownloadTest, AChosenFileOfTheRightSizeButWrongContentFailsWithoutADownload) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    QByteArray damaged = text;
    // The size still matches, so the file is accepted as text.gguf at first and only its content
    // gives it away.
    damaged[5] = char(damaged[5] ^ 1);
    const QString chosen = folder.write(QStringLiteral("downloads/text.gguf"), damaged);
    ModelDownload download(config(server));
    download.use({chosen});
    ASSERT_TRUE(waitUntil([&] { return download.phase().kind == ModelDownload::Phase::Case::failed; }));
    EXPECT_EQ(download.progressText(), QStringLiteral("The chosen text.gguf isn't the right file"));
    // A bad choice ends in a failure and doesn't fall back to the server.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("models/text.gguf"))));
    // A leftover partial of full size would count as received data for the next download object,
    // as the test of the complete partial file shows.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("models/text.gguf.partial"))));
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

TEST_F(DownloadTest, ChoosingNoModelFileSetsTheReasonOnlyWhenNothingRuns) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    const QString shortText = folder.write(QStringLiteral("downloads/text.gguf"), "too short");
    const QString stray = folder.write(QStringLiteral("downloads/notes.txt"), "hello");
    ModelDownload download(config(server));
    // Neither name nor size fits a model file, so only the general reason can be given.
    download.use({stray});
    EXPECT_EQ(download.progressText(), QStringLiteral("Those aren't the model's files"));
    // Here a name does match, and the more exact reason wins over the stray file listed before it.
    // "too short" is 9 bytes long, and 30,000 bytes read as 30.0 kB in decimal units.
    download.use({stray, shortText});
    EXPECT_EQ(download.progressText(), QStringLiteral("The chosen text.gguf is 9 bytes, not 30.0 kB"));
    EXPECT_TRUE(log.contains(QStringLiteral("model: none of the chosen files is a model file ([\"notes.txt\", \"text.gguf\"]): "
                                            "The chosen text.gguf is 9 bytes, not 30.0 kB")));
    EXPECT_EQ(server.requests(), 0);
}

TEST(ModelDownloadFiles, SameFileByPathLinkOrInode) {
    TempFolder folder;
    const QString file = folder.write(QStringLiteral("a/model.bin"), "x");
    const QString other = folder.write(QStringLiteral("a/other.bin"), "x");
    QFile::link(file, folder.file(QStringLiteral("link.bin")));
    ::link(QFile::encodeName(file).constData(), QFile::encodeName(folder.file(QStringLiteral("hard.bin"))).constData());
    // The same path spelled with a detour, which a plain comparison of strings would miss.
    EXPECT_TRUE(ModelDownload::isSameFile(file, folder.file(QStringLiteral("a/../a/model.bin"))));
    EXPECT_TRUE(ModelDownload::isSameFile(file, folder.file(QStringLiteral("link.bin"))));
    // A hard link has a path of its own and nothing to resolve; only device and inode show that it
    // is the same file.
    EXPECT_TRUE(ModelDownload::isSameFile(file, folder.file(QStringLiteral("hard.bin"))));
    // Both files hold the same single byte, so equal content alone must not count as the same
    // file.
    EXPECT_FALSE(ModelDownload::isSameFile(file, other));
    EXPECT_FALSE(ModelDownload::isSameFile(file, folder.file(QStringLiteral("absent.bin"))));
}

TEST_F(DownloadTest, ChoosingTheCompletePartialFileUsesItInPlace) {
    TinyServer server([this](const QByteArray& path, const QByteArray&, int) { return TinyServer::ok(served(path)); });
    // Written before the download object exists, since the constructor already counts what lies in
    // the models folder: received() is 20,000 at once.
    const QString partial = folder.write(QStringLiteral("models/media.gguf.partial"), media);
    ModelDownload download(config(server));
    EXPECT_EQ(download.received(), media.size());
    download.use({partial});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(folder.file(QStringLiteral("models/media.gguf"))); }));
    // The chosen file already lies where a copy would go, so no import copy may remain next to it.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("models"))).entryList({QStringLiteral("*.import-*")}).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return download.phase().kind == ModelDownload::Phase::Case::ready; }));
    // Choosing only one of the files doesn't end the work: the missing text file is then
    // downloaded.
    EXPECT_EQ(server.requests(), 1);  // the text file only
}

// The real model on a new profile: every file of the manifest is taken from
// the hub's cache (filled by scripts/fetch-models.sh), checked and installed
// into an empty models folder, inside the model's own folder there, where the
// worker finds it; nothing is downloaded.
TEST_F(DownloadTest, TheRealModelComesFromTheHubCacheIntoAnEmptyModelsFolder) {
    // Declared first so that the variable is restored last, after the download and the server are
    // gone.
    const RealHubCache cache;
    if (!ModelFiles::cachedCopy(ModelFiles::text()))
        GTEST_SKIP() << "the model hub's cache has no " << ModelFiles::text().remotePath().toStdString()
                     << ": run scripts/fetch-models.sh";
    // An empty body would fail the check of a real file, so a stray request can't pass for
    // success.
    TinyServer server([](const QByteArray&, const QByteArray&, int) { return TinyServer::ok(QByteArray()); });
    ModelDownload::Config c = config(server);
    c.files = ModelFiles::all();
    // The fixture's empty lookup gives way to the real one, which reads the cache the variable
    // points to.
    c.cachedCopy = ModelFiles::cachedCopy;
    ModelDownload download(c);
    EXPECT_EQ(download.total(), ModelFiles::totalBytes());
    download.onReady = [&] { ++ready; };
    download.start();
    ASSERT_TRUE(waitUntil([&] { return ready == 1; }, 120)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(server.requests(), 0);
    for (const ModelFiles::File& file : ModelFiles::all()) {
        const QString installed = c.folder + QLatin1Char('/') + file.name;
        EXPECT_EQ(ModelFiles::problemWith(file, installed), std::nullopt) << file.name.toStdString();
        // The hub's cache keeps its files as links to stored blobs. A link installed here would
        // break once that cache is cleared, so a real copy is required.
        EXPECT_FALSE(QFileInfo(installed).isSymLink()) << file.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(c.folder + QStringLiteral("/all-MiniLM-L6-v2/model.safetensors")));
    EXPECT_EQ(download.phase().kind, ModelDownload::Phase::Case::ready);
}

// The real model downloaded from a hub of the test's own on loopback, serving
// the genuine bytes from the hub's cache: the weights' first transfer is cut
// in the middle, the retry resumes where it stopped with a range request, and
// every file ends genuine in the model's own folder.
TEST_F(DownloadTest, TheRealModelDownloadsAndACutTransferResumes) {
    const RealHubCache cache;
    // Filled completely before the server starts, so its thread can read the map without a lock.
    std::map<QByteArray, QByteArray> served;
    for (const ModelFiles::File& file : ModelFiles::all()) {
        const auto copy = ModelFiles::cachedCopy(file);
        if (!copy) GTEST_SKIP() << "the model hub's cache has no " << file.remotePath().toStdString() << ": run scripts/fetch-models.sh";
        QFile source(*copy);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // The key is repository and remote path joined by a slash, the same text urlFor puts after
        // the port; if the two differed, each request would get a 404.
        served[(file.repository + QLatin1Char('/') + file.remotePath()).toUtf8()] = source.readAll();
    }
    const QByteArray weights = (ModelFiles::text().repository + QLatin1Char('/') + ModelFiles::text().remotePath()).toUtf8();
    // exchange returns the old value, so exactly one request for the weights finds it false and is
    // cut.
    std::atomic<bool> cut{false};
    // Written on the server's thread and read by the test, hence the lock. Only requests for the
    // weights are recorded.
    QByteArrayList ranges;
    std::mutex rangesLock;
    TinyServer server([&](const QByteArray& path, const QByteArray& range, int) -> QByteArray {
        const auto found = served.find(path);
        if (found == served.end()) return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        const QByteArray& bytes = found->second;
        if (path == weights) {
            std::lock_guard guard(rangesLock);
            ranges << range;
        }
        if (path == weights && !cut.exchange(true))  // the whole file promised, half of it sent
            return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes.size()) + "\r\nConnection: close\r\n\r\n"
                + bytes.left(bytes.size() / 2);
        // For "bytes=500-" of a 1000-byte file, from is 500, the reply covers bytes 500-999/1000
        // and its length is 500. The 206 status tells the client that this is the rest and not the
        // whole file.
        if (range.startsWith("bytes=")) {
            const qint64 from = range.mid(6).split('-').value(0).toLongLong();
            return "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) + '-'
                + QByteArray::number(bytes.size() - 1) + '/' + QByteArray::number(bytes.size()) + "\r\nContent-Length: "
                + QByteArray::number(bytes.size() - from) + "\r\nConnection: close\r\n\r\n" + bytes.mid(from);
        }
        return TinyServer::ok(bytes);
    });
    // cachedCopy stays the fixture's empty lookup, so the files have to come over HTTP although
    // the real cache is set.
    ModelDownload::Config c = config(server);
    c.files = ModelFiles::all();
    // Each model's files under its own repository, as the hub serves them.
    c.urlFor = [&server](const ModelFiles::File& f) { return server.url(f.repository + QLatin1Char('/') + f.remotePath()); };
    ModelDownload download(c);
    download.onReady = [&] { ++ready; };
    download.start();
    ASSERT_TRUE(waitUntil([&] { return ready == 1; }, 300)) << log.join(QLatin1Char('\n')).toStdString();
    {
        std::lock_guard guard(rangesLock);
        // Exactly two requests: the cut one without a range, and one that resumes. A third would
        // mean that the resumed transfer failed too.
        ASSERT_EQ(ranges.size(), 2) << ranges.join(", ").toStdString();
        EXPECT_TRUE(ranges[0].isEmpty());
        // Both sides divide with integers, so odd sizes agree: of 1001 bytes, 500 are sent and the
        // retry starts at offset 500.
        EXPECT_EQ(ranges[1], "bytes=" + QByteArray::number(served[weights].size() / 2) + '-');
    }
    // The check covers the joined file, so a gap or an overlap where the halves meet would show up
    // here.
    for (const ModelFiles::File& file : ModelFiles::all())
        EXPECT_EQ(ModelFiles::problemWith(file, c.folder + QLatin1Char('/') + file.name), std::nullopt) << file.name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.folder + QLatin1Char('/') + ModelFiles::text().name + QStringLiteral(".partial")));
}
