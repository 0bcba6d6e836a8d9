// furrow index-service as the application drives it: the events on standard
// output in order with their counts, the code index's events (a code folder
// renamed outside followed where it is chosen again), commands on
// standard input, end of input, bad usage, and a reader that hangs (test
// hook) giving exit status 75 with the right file named and marked failed;
// "stop" heard between files and during a long reading, and a huge unknown
// command kept out of the log. The worker's start: a slow one still indexes,
// one that keeps dying is retried with pauses and then named, and every core
// kept busy by other programs slows indexing without failing it. Its end
// leaves the write-ahead logs for the next writer, which loses nothing.
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/IndexedFiles.h"
#include "support/OldIndex.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

using nlohmann::json;

namespace {

class Service {
public:
    Service(const QStringList& arguments, const QMap<QString, QString>& environment = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.begin(); it != environment.end(); ++it) env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(furrowPath(), QStringList{QStringLiteral("index-service")} + arguments);
        m_process.waitForStarted();
    }
    ~Service() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Events up to and including the first whose "event" is `until` (and,
    // when `code` is set, that carries "code": true).
    std::vector<json> readUntil(const std::string& until, bool code = false, int timeoutMs = 240000) {
        std::vector<json> events;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine();
                json event = json::parse(line.toStdString(), nullptr, false);
                EXPECT_TRUE(event.is_object()) << line.toStdString();
                if (!event.is_object()) continue;
                events.push_back(event);
                if (event.value("event", "") == until && (!code || event.value("code", false))) return events;
            }
            if (m_process.state() == QProcess::NotRunning) break;
            m_process.waitForReadyRead(500);
        }
        ADD_FAILURE() << "no \"" << until << "\" event; stderr: " << m_process.readAllStandardError().toStdString();
        return events;
    }
    void send(const QByteArray& command) { m_process.write(command + '\n'); m_process.waitForBytesWritten(); }
    void closeInput() { m_process.closeWriteChannel(); }
    int exitCode(int timeoutMs = 60000) {
        if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning) return -2;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

std::vector<std::string> names(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events) out.push_back(e.value("event", ""));
    return out;
}

} // namespace

TEST(IndexService, ReportsSyncFilesSummaryAndIdleInOrder) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway and its tunnels.");
    tree.write(QStringLiteral("docs/b.txt"), "Minutes of the choir meeting about the spring concert.");
    const QString missing = tree.path() + QStringLiteral("/unplugged");
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs"), missing});
    const std::vector<json> events = service.readUntil("idle");
    EXPECT_EQ(names(events), (std::vector<std::string>{"missing", "sync", "file", "file", "summary", "idle"}));
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]["folders"], json::array({missing.toStdString()}));
    EXPECT_EQ(events[1]["new"], 2);
    EXPECT_EQ(events[1]["added"], 2);
    EXPECT_EQ(events[1]["files"], 2);
    EXPECT_TRUE(events[1]["started"].is_number());
    EXPECT_EQ(events[2]["done"], 1);
    EXPECT_EQ(events[3]["done"], 2);
    EXPECT_EQ(events[3]["total"], 2);
    EXPECT_EQ(events[3]["state"], "done");
    EXPECT_EQ(events[3]["new"], true);
    EXPECT_EQ(events[4]["states"], (json{{"done", 2}}));
    EXPECT_EQ(events[5]["files"], 2);
    EXPECT_EQ(events[5]["searchable"], 2);
    EXPECT_EQ(events[5]["pending"], 0);
    EXPECT_EQ(events[5]["vectors"], 2);
    EXPECT_EQ(events[5]["unfinished"], 0);

    // A new file and "sync": only the new file is read.
    tree.write(QStringLiteral("docs/c.txt"), "A recipe for walnut bread with honey and rye.");
    service.send("sync");
    const std::vector<json> again = service.readUntil("idle");
    EXPECT_EQ(names(again), (std::vector<std::string>{"missing", "sync", "file", "summary", "idle"}));
    // A file moved outside: the pair comes before the sync that counts it.
    const QString from = tree.path() + QStringLiteral("/docs/a.txt");
    const QString to = tree.path() + QStringLiteral("/docs/old/railway.txt");
    ASSERT_TRUE(QDir().mkpath(tree.path() + QStringLiteral("/docs/old")));
    ASSERT_TRUE(QFile::rename(from, to));
    service.send("sync");
    const std::vector<json> moved = service.readUntil("sync");
    EXPECT_EQ(names(moved), (std::vector<std::string>{"missing", "moved", "sync"}));
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1]["moves"], json::array({json::array({from.toStdString(), to.toStdString()})}));
    EXPECT_EQ(moved[2]["moved"], 1);
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
}

namespace {

// What one index file holds, read through a connection of its own.
struct Held {
    std::int64_t done = -1, segments = -1, texts = -1;
    QStringList wordsFound;
    bool operator==(const Held&) const = default;
};

Held held(const QString& folder, const QString& file, Database::Access access, const QStringList& words) {
    IndexStore store(folder, file, access);
    Held out;
    const auto count = [&](const QString& sql, const std::vector<SQLValue>& values = {}) {
        std::int64_t n = -1;
        store.db().query(sql, values, [&](Statement& s) { n = s.int64(0); });
        return n;
    };
    out.done = count(QStringLiteral("SELECT count(*) FROM files WHERE state = 'done'"));
    out.segments = count(QStringLiteral("SELECT count(*) FROM segments"));
    out.texts = count(QStringLiteral("SELECT count(*) FROM fts"));
    for (const QString& word : words)
        if (count(QStringLiteral("SELECT count(*) FROM fts WHERE body LIKE ?"), {u'%' + word + u'%'}) > 0)
            out.wordsFound << word;
    return out;
}

} // namespace

// The service ends as the index verb does: its write-ahead logs are folded
// into the index files (at its idle and at its end), so that the next
// search opens the file alone. A reader finds every row, and so does the
// next writer; no log is left behind.
TEST(IndexService, ItsEndFoldsTheLogAndTheNextOpenFindsEveryRow) {
    TempFolder tree, index;
    const QStringList words{QStringLiteral("lighthouse"), QStringLiteral("sourdough"), QStringLiteral("glacier")};
    for (const QString& word : words)
        tree.write(QStringLiteral("docs/%1.txt").arg(word), (QStringLiteral("Notes about the ") + word).toUtf8());
    tree.write(QStringLiteral("src/tool.py"), "def greet(name):\n    return 'hello ' + name\n");
    Service service({QStringLiteral("--index"), index.path(), QStringLiteral("--code-root"),
                     tree.path() + QStringLiteral("/src"), tree.path() + QStringLiteral("/docs")});
    const std::vector<json> events = service.readUntil("idle");
    ASSERT_FALSE(events.empty());
    ASSERT_EQ(events.back()["files"], 3);
    ASSERT_EQ(events.back()["code_files"], 1);
    // The code folders' first sync cut the first pass short: it went on before the idle.
    EXPECT_EQ(events.back()["pending"], 0);
    service.send("stop");
    ASSERT_EQ(service.exitCode(), 0);

    struct Case {
        QString file;
        std::int64_t files;
        QStringList words;
    };
    for (const Case& c : {Case{IndexStore::mainFile, 3, words}, Case{IndexStore::codeFile, 1, {QStringLiteral("greet")}}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QString log = index.file(c.file + QStringLiteral("-wal"));
        EXPECT_EQ(QFileInfo(log).size(), 0) << "the log was left beside the index as the service ended";
        const Held read = held(index.path(), c.file, Database::Access::readOnly, c.words);
        EXPECT_EQ(read.done, c.files);
        EXPECT_EQ(read.wordsFound, c.words);
        EXPECT_GT(read.texts, 0);
        EXPECT_EQ(held(index.path(), c.file, Database::Access::readWrite, c.words), read);
        EXPECT_FALSE(QFileInfo::exists(log));
        EXPECT_EQ(held(index.path(), c.file, Database::Access::readOnly, c.words), read);
    }
}

// An index of an older version is converted as the service opens it,
// before anything else: "upgrade" events from its start to its end, then the
// first sync.
TEST(IndexService, AnOlderIndexIsUpgradedBeforeTheFirstSync) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway and its tunnels.");
    OldIndex::make(index.file(QStringLiteral("index.sqlite")), 5);
    OldIndex::addFiles(index.file(QStringLiteral("index.sqlite")), 3);
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs")},
                    {{QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none")}});
    const std::vector<json> events = service.readUntil("sync");
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front()["event"], "upgrade");
    EXPECT_EQ(events.front()["stage"], "started");
    EXPECT_EQ(events.front()["from"], 5);
    EXPECT_EQ(events.front()["to"], IndexSchema::version);
    size_t finished = 0;
    while (finished < events.size() && events[finished]["event"] == "upgrade" && events[finished]["stage"] != "finished")
        ++finished;
    ASSERT_LT(finished, events.size());
    EXPECT_EQ(events[finished]["stage"], "finished");
    EXPECT_EQ(events[finished]["done"], 1.0);
    const std::vector<std::string> rest = names({events.begin() + std::ptrdiff_t(finished) + 1, events.end()});
    EXPECT_EQ(rest, (std::vector<std::string>{"missing", "sync"}));
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
}

TEST(IndexService, CodeFoldersReportWithTheCodeKey) {
    TempFolder tree, index;
    tree.write(QStringLiteral("src/tool.py"), "def greet(name):\n    return 'hello ' + name\n");
    Service service({QStringLiteral("--index"), index.path(), QStringLiteral("--code-root"),
                     tree.path() + QStringLiteral("/src")});
    const std::vector<json> events = service.readUntil("idle");
    std::vector<std::string> code;
    for (const json& e : events)
        if (e.value("code", false)) code.push_back(e["event"]);
    EXPECT_EQ(code, (std::vector<std::string>{"missing", "sync", "file", "summary"}));
    EXPECT_EQ(events.back()["code_files"], 1);
    EXPECT_EQ(events.back()["code_searchable"], 1);
    service.closeInput();  // end of input ends the helper like "stop"
    EXPECT_EQ(service.exitCode(), 0);
}

// A code folder renamed outside and chosen again at its new place, with the
// prune that follows a change of the code folders: its files are moved in
// with their rows and reading times, the "moved" pairs come before the sync
// that counts them, nothing is read again, and only the rows of the code
// folder no longer chosen are pruned.
TEST(IndexService, ACodeFolderRenamedOutsideIsFollowedWhereItIsChosenAgain) {
    TempFolder tree, index;
    tree.write(QStringLiteral("src/tool.py"), "def greet(name):\n    return 'hello ' + name\n");
    tree.write(QStringLiteral("src/deep/maths.py"), "def double(x):\n    return 2 * x\n");
    tree.write(QStringLiteral("tools/old.py"), "print('retired')\n");
    const QString src = tree.file(QStringLiteral("src")), lib = tree.file(QStringLiteral("lib"));
    {
        Service first({QStringLiteral("--index"), index.path(), QStringLiteral("--code-root"), src,
                       QStringLiteral("--code-root"), tree.file(QStringLiteral("tools"))});
        ASSERT_EQ(first.readUntil("idle").back()["code_searchable"], 3);
        first.send("stop");
        ASSERT_EQ(first.exitCode(), 0);
    }
    const auto before = indexedFiles(index.path(), IndexStore::codeFile);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(QDir().rename(src, lib));

    Service again(
        {QStringLiteral("--index"), index.path(), QStringLiteral("--prune"), QStringLiteral("--code-root"), lib});
    const std::vector<json> events = again.readUntil("idle");
    std::vector<json> code;
    for (const json& e : events)
        if (e.value("code", false)) code.push_back(e);
    ASSERT_EQ(names(code), (std::vector<std::string>{"missing", "moved", "pruned", "sync"}));
    std::set<std::pair<std::string, std::string>> moves;
    for (const json& pair : code[1]["moves"])
        moves.insert({pair[0].get<std::string>(), pair[1].get<std::string>()});
    const auto moved = [&](const char* name) {
        const QString relative = u'/' + QLatin1String(name);
        return std::pair{(src + relative).toStdString(), (lib + relative).toStdString()};
    };
    EXPECT_EQ(moves, (std::set{moved("tool.py"), moved("deep/maths.py")}));
    EXPECT_EQ(code[2]["files"], 1);
    EXPECT_EQ(code[3]["moved"], 2);
    EXPECT_EQ(code[3]["added"], 0);
    EXPECT_EQ(code[3]["new"], 0);
    EXPECT_EQ(events.back()["code_files"], 2);
    again.send("stop");
    ASSERT_EQ(again.exitCode(), 0);

    std::map<QString, IndexedRead> followed;
    for (const auto& [path, read] : before)
        if (path.startsWith(src + u'/')) followed[lib + path.mid(src.size())] = read;
    EXPECT_EQ(indexedFiles(index.path(), IndexStore::codeFile), followed) << "the code folder was dropped and read again";
}

TEST(IndexService, AHungReaderEndsWith75NamingTheFile) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/fine.txt"), "A postcard from the seaside with gulls and sand.");
    const QString stuck = tree.write(QStringLiteral("docs/stuck.txt"), "This file hangs the reader.");
    Service service({QStringLiteral("--index"), index.path(), QStringLiteral("--stall-seconds"), QStringLiteral("1"),
                     tree.path() + QStringLiteral("/docs")},
                    {{QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("stuck.txt")}});
    const std::vector<json> events = service.readUntil("stopped");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["path"], stuck.toStdString());
    EXPECT_EQ(events.back()["why"], "took longer than 1 s to read");
    EXPECT_EQ(service.exitCode(), 75);

    IndexStore store(index.path(), IndexStore::mainFile);
    QString state, detail;
    store.db().query(QStringLiteral("SELECT state, detail FROM files WHERE path = ?"), {stuck}, [&](Statement& s) {
        state = s.text(0).value_or(QString());
        detail = s.text(1).value_or(QString());
    });
    EXPECT_EQ(state, QStringLiteral("failed"));
    EXPECT_EQ(detail, QStringLiteral("It took longer than 1 s to read"));
}

TEST(IndexService, BadUsageExitsWith2) {
    QProcess process;
    process.start(furrowPath(), {QStringLiteral("index-service"), QStringLiteral("--bogus")});
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 2);
    process.start(furrowPath(), {QStringLiteral("index-service"), QStringLiteral("/some/root")});
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 2);
}

namespace {

QString stateInIndex(const QString& index, const QString& path) {
    IndexStore store(index, IndexStore::mainFile);
    QString state;
    store.db().query(QStringLiteral("SELECT state FROM files WHERE path = ?"), {path},
                     [&](Statement& s) { state = s.text(0).value_or(QString()); });
    return state;
}

} // namespace

TEST(IndexService, StopIsHeardBetweenFilesOfAPass) {
    TempFolder tree, index;
    constexpr int files = 150;
    for (int i = 0; i < files; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i, 3, 10, QLatin1Char('0')),
                   QStringLiteral("Note %1 about the harbour, the ferry timetable and the lighthouse.").arg(i).toUtf8());
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/notes")});
    const std::vector<json> first = service.readUntil("file");
    ASSERT_FALSE(first.empty());
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
    int read = 1;
    while (service.process().canReadLine()) {
        const json event = json::parse(service.process().readLine().toStdString(), nullptr, false);
        if (event.is_object() && event.value("event", "") == "file") ++read;
    }
    EXPECT_LT(read, files / 2) << "the pass went on after \"stop\"";
}

TEST(IndexService, StopEndsALongReadingWithinSeconds) {
    TempFolder tree, index;
    // A long plain text (one line of words, as in a log dump): reading and
    // chunking it whole takes far longer than the time "stop" may take.
    const QString big = tree.file(QStringLiteral("big/dump.txt"));
    QDir().mkpath(tree.path() + QStringLiteral("/big"));
    {
        QFile out(big);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i) block += "token" + QByteArray::number(i % 977) + ' ';
        for (int i = 0; i < 160; ++i) ASSERT_EQ(out.write(block), block.size());
    }
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/big")});
    service.readUntil("sync");
    // Let the reading get under way.
    QThread::msleep(300);
    QElapsedTimer timer;
    timer.start();
    service.send("stop");
    EXPECT_EQ(service.exitCode(60000), 0);
    // Reading the whole file takes minutes in the sanitizer build; a very
    // busy machine can stretch the stop itself to ten seconds and more.
    EXPECT_LT(timer.elapsed(), 25000) << "\"stop\" waited for the whole file";
    // Nothing was read: the file is left for a later run, not failed.
    EXPECT_EQ(stateInIndex(index.path(), big), QStringLiteral("pending"));
}

TEST(IndexService, AHugeUnknownCommandIsNotEchoedWhole) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A short note about the garden.");
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs")});
    service.readUntil("idle");
    const QByteArray huge(10 * 1024 * 1024, 'x');
    service.send("\x1b[31m" + huge);
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
    const QByteArray log = service.process().readAllStandardError();
    EXPECT_LT(log.size(), 4096) << "the log echoed the command whole";
    EXPECT_TRUE(log.contains("unknown command")) << log.left(500).toStdString();
    EXPECT_TRUE(log.contains(QByteArray::number(huge.size() + 5) + " bytes")) << log.left(500).toStdString();
    EXPECT_FALSE(log.contains('\x1b'));
}

namespace {

std::vector<json> eventsNamed(const std::vector<json>& events, const std::string& name) {
    std::vector<json> out;
    for (const json& e : events)
        if (e.value("event", "") == name) out.push_back(e);
    return out;
}

// Busy loops on every core at normal priority until stopped (or for five
// minutes at most), as the other programs of a loaded machine would run.
class BusyCores {
public:
    BusyCores() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int i = 0; i < std::max(QThread::idealThreadCount(), 2); ++i)
            m_threads.emplace_back([this, until] {
                volatile std::uint64_t sink = 0;
                while (!m_stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < until)
                    for (int k = 0; k < 100000; ++k) sink = sink + std::uint64_t(k);
            });
    }
    ~BusyCores() { m_stop = true; }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::jthread> m_threads;
};

} // namespace

// The worker's start is timed from its first line: one the machine gives no
// time to (silent for 8 s while the ready time-out, scaled to a fifth, is
// 6 s: 40 s against 30 s at full scale) still indexes, without a retry.
TEST(IndexServiceWorkerStart, AWorkerSlowToAnswerStillIndexes) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway and its tunnels.");
    tree.write(QStringLiteral("docs/b.txt"), "Minutes of the choir meeting about the spring concert.");
    tree.write(QStringLiteral("docs/c.txt"), "A recipe for walnut bread with honey and rye.");
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs")},
                    {{QStringLiteral("FURROW_WORKER_TIME_SCALE"), QStringLiteral("0.2")},
                     {QStringLiteral("FURROW_TEST_WORKER_START"), QStringLiteral("delay:8")}});
    const std::vector<json> events = service.readUntil("idle");
    EXPECT_EQ(names(events), (std::vector<std::string>{"missing", "sync", "file", "file", "file", "summary", "idle"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["searchable"], 3);
    EXPECT_EQ(events.back()["vectors"], 3);
    EXPECT_EQ(events.back()["pending"], 0);
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
}

// A worker that ends before it is ready every time: started again after
// growing pauses, each announced, then an error that names the failure; the
// files stay pending (not failed) for the next sync.
TEST(IndexServiceWorkerStart, AWorkerThatKeepsDyingIsRetriedThenNamed) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A postcard from the seaside with gulls and sand.");
    tree.write(QStringLiteral("docs/b.txt"), "A list of tools for the shed.");
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs")},
                    {{QStringLiteral("FURROW_WORKER_TIME_SCALE"), QStringLiteral("0.1")},
                     {QStringLiteral("FURROW_TEST_WORKER_START"), QStringLiteral("exit")}});
    std::vector<json> events = service.readUntil("error");
    const std::vector<json> after = service.readUntil("idle");
    events.insert(events.end(), after.begin(), after.end());
    const std::vector<json> retries = eventsNamed(events, "retry");
    ASSERT_EQ(retries.size(), 4u) << json(events).dump();
    for (size_t i = 0; i < retries.size(); ++i) {
        EXPECT_EQ(retries[i]["attempt"], int(i) + 2);
        EXPECT_EQ(retries[i]["attempts"], 5);
        EXPECT_DOUBLE_EQ(retries[i]["seconds"].get<double>(), 0.5 * double(1 << i));
        EXPECT_TRUE(retries[i]["message"].get<std::string>().starts_with("worker stopped: exited")) << retries[i].dump();
        EXPECT_EQ(retries[i]["pending"], 2);
    }
    const std::vector<json> errors = eventsNamed(events, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["fatal"], false);
    const std::string message = errors[0]["message"].get<std::string>();
    EXPECT_NE(message.find("the embedding worker did not start (5 attempts)"), std::string::npos) << message;
    EXPECT_NE(message.find("worker stopped: exited"), std::string::npos) << message;
    EXPECT_TRUE(eventsNamed(events, "file").empty());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back()["pending"], 2);
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
    EXPECT_EQ(stateInIndex(index.path(), tree.file(QStringLiteral("docs/a.txt"))), QStringLiteral("pending"));
}

// Every core kept busy by programs at normal priority while the helper and
// its worker run lowered: indexing slows, the worker's start never fails.
TEST(IndexServiceWorkerStart, IndexesWhileEveryCoreIsBusy) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway and its tunnels.");
    tree.write(QStringLiteral("docs/b.txt"), "Minutes of the choir meeting about the spring concert.");
    tree.write(QStringLiteral("docs/c.txt"), "A recipe for walnut bread with honey and rye.");
    const BusyCores busy;
    Service service({QStringLiteral("--index"), index.path(), tree.path() + QStringLiteral("/docs")});
    const std::vector<json> events = service.readUntil("idle", false, 600000);
    EXPECT_TRUE(eventsNamed(events, "retry").empty()) << json(events).dump();
    EXPECT_TRUE(eventsNamed(events, "error").empty()) << json(events).dump();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["searchable"], 3);
    EXPECT_EQ(events.back()["vectors"], 3);
    service.send("stop");
    EXPECT_EQ(service.exitCode(), 0);
}
