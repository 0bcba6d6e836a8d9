// `furrow index FOLDER... --index DIR [--code] [--limit N] [--exclude PATH]...
// [--exclude-ext EXT]... [--no-rest]`: indexes folders once from the command
// line. Syncs the folders with the index in DIR (the code index with --code),
// reads every pending file, reads on in long PDFs and documents, and prints
// one progress line per file and a summary. Runs on the main thread.
#include "IndexingSupport.h"
#include "Verb.h"

#include "Platform/PathText.h"
#include "Platform/TerminalText.h"
#include "extract/LibraryLog.h"
#include "index/IndexStore.h"
#include "index/LogCopier.h"
#include "indexing/Crawler.h"
#include "indexing/Indexer.h"

#include <QDir>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>

using namespace IndexingSupport;
using TerminalText::printable;

namespace {

const char* const usage = "usage: furrow index FOLDER... --index DIR [--code] [--limit N] [--exclude PATH]... "
                          "[--exclude-ext EXT]... [--no-rest]\n";

QString states(const std::map<QString, int>& counts) {
    QStringList parts;
    for (const auto& [state, n] : counts) parts << QStringLiteral("%1 %2").arg(n).arg(state);
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}

// The verb's standard output, written out in bursts: a line waits at most
// `longest` (a thread of its own writes it out even while the run is busy
// or waits for the worker) and at most `most` lines wait together; flush
// writes out at once (after the sync line, before the index is closed,
// before an error). Lines keep their order and are never cut; a reader
// that reads them as they come sees them a little later, where each was
// written out by itself before.
//
// SIGINT and SIGTERM are blocked in every thread of the run (made while this
// is) and taken by a watcher thread: it writes out the lines held, then lets
// the signal end the process as it would have (SIGTERM through the reading
// marker's handler, which empties the marker), so every line of a file
// committed before the signal is printed. The writing is done there, never
// in a signal handler. A second signal while the watcher waits (output that
// cannot be written) ends the process at once.
//
// Test hook (FURROW_TEST_HOLD_OUTPUT): lines wait for `most` or a flush,
// never for the time, and each line held is counted on standard error.
class HeldOutput {
public:
    static constexpr int most = 64;
    static constexpr std::chrono::milliseconds longest{50};

    explicit HeldOutput(FILE* file) : m_out(file), m_holdForTests(qEnvironmentVariableIsSet("FURROW_TEST_HOLD_OUTPUT")) {
        sigemptyset(&m_ending);
        sigaddset(&m_ending, SIGINT);
        sigaddset(&m_ending, SIGTERM);
        sigset_t watched = m_ending;
        sigaddset(&watched, SIGUSR1);  // the watcher's own "run over"
        pthread_sigmask(SIG_BLOCK, &watched, &m_previous);
        m_writer = std::thread([this] { writeOnTime(); });
        m_watcher = std::thread([this, watched] { writeOutOnSignal(watched); });
    }
    ~HeldOutput() {
        pthread_kill(m_watcher.native_handle(), SIGUSR1);
        m_watcher.join();
        {
            std::lock_guard guard(m_lock);
            m_over = true;
        }
        m_changed.notify_one();
        m_writer.join();
        if (m_last) m_out << *m_last << '\n';
        flush();
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    void line(const QString& text) {
        std::lock_guard guard(m_lock);
        m_out << text << '\n';
        if (++m_held >= most) return writeOut();
        if (m_holdForTests) std::fprintf(stderr, "furrow: holding %d lines\n", m_held);
        if (m_held == 1) m_changed.notify_one();
    }
    void flush() {
        std::lock_guard guard(m_lock);
        writeOut();
    }
    // A line written out as this ends, after everything else: the
    // summary's last line, once the index is closed.
    void atEnd(const QString& text) {
        std::lock_guard guard(m_lock);
        m_last = text;
    }

private:
    void writeOut() {
        m_out.flush();
        m_held = 0;
    }
    void writeOnTime() {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_over || m_held > 0; });
            if (m_over) return;
            if (m_holdForTests) {
                m_changed.wait(lock, [&] { return m_over || m_held == 0; });
                continue;
            }
            // Written out by `line` or `flush` meanwhile: nothing is left to wait for.
            m_changed.wait_for(lock, longest, [&] { return m_over || m_held == 0; });
            if (m_held > 0) writeOut();
        }
    }
    void writeOutOnSignal(const sigset_t& watched) {
        int received = 0;
        if (sigwait(&watched, &received) != 0 || received == SIGUSR1) return;
        pthread_sigmask(SIG_UNBLOCK, &m_ending, nullptr);
        // The lock is held while a line is written: output that is not
        // being read (a full pipe, a stopped terminal) holds it, and the run
        // then ends without the lines.
        if (std::unique_lock lock(m_lock, std::chrono::seconds(2)); lock.owns_lock()) writeOut();
        // Unblocked in this thread alone: the signal is handled here, now.
        pthread_kill(pthread_self(), received);
        // A signal whose handler returns (not this program's) leaves the run
        // as it was; the process ends as the run ends.
    }

    std::timed_mutex m_lock;
    std::condition_variable_any m_changed;
    QTextStream m_out;
    const bool m_holdForTests;
    int m_held = 0;
    std::optional<QString> m_last;
    bool m_over = false;
    sigset_t m_ending{};
    sigset_t m_previous{};
    std::thread m_writer;
    std::thread m_watcher;
};

// The crawl of the folders, on a thread of its own, made while the index is
// opened (the file, its schema, the writer lock, the embedder's start): the
// crawl reads nothing of the index. Abandoned at its next folder when the
// run ends without it (an index that cannot be opened, another writer).
class CrawlAhead {
public:
    CrawlAhead(const QStringList& folders, const IndexOptions& options)
        : m_thread([this, folders, options] {
              Crawler::Environment environment;
              environment.abandoned = &m_abandoned;
              try {
                  m_report = Crawler::crawl(folders, options, environment);
              } catch (...) {
                  m_error = std::current_exception();
              }
          }) {}
    ~CrawlAhead() {
        m_abandoned = true;
        if (m_thread.joinable()) m_thread.join();
    }
    CrawlAhead(const CrawlAhead&) = delete;
    CrawlAhead& operator=(const CrawlAhead&) = delete;

    CrawlReport take() {
        m_thread.join();
        if (m_error) std::rethrow_exception(m_error);
        return std::move(m_report);
    }

private:
    std::atomic<bool> m_abandoned{false};
    CrawlReport m_report;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// An index of an older version is converted as it opens, before the sync:
// a line as the conversion starts, one every so often while it runs, and one
// as it is done, each written out at once. A conversion that fails ends the
// run with its error, which names the version the index stays at.
SchemaUpgrade::Listener upgradeLines(HeldOutput& out) {
    return [&out](const SchemaUpgrade::Report& report) {
        using Stage = SchemaUpgrade::Report::Stage;
        switch (report.stage) {
        case Stage::started:
            out.line(QStringLiteral("upgrade: converting the index from version %1 to %2").arg(report.from).arg(report.to));
            break;
        case Stage::progressed:
            out.line(QString::asprintf("upgrade: %d%% after %.1f s", int(report.fraction * 100), report.seconds));
            break;
        case Stage::finished:
            out.line(QString::asprintf("upgrade: done in %.1f s", report.seconds));
            break;
        case Stage::failed:
            break;  // the run's error, printed as it ends
        }
        out.flush();
    };
}

int run(const QStringList& args) {
    QString index;
    QStringList folders, excluded, excludedTypes;
    bool code = false, readRest = true;
    std::optional<std::int64_t> limit;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--index") && hasValue) index = PathText::standardized(args[++i]);
        else if (arg == QLatin1String("--exclude") && hasValue) excluded << PathText::standardized(args[++i]);
        else if (arg == QLatin1String("--exclude-ext") && hasValue) excludedTypes << args[++i];
        else if (arg == QLatin1String("--code")) code = true;
        else if (arg == QLatin1String("--no-rest")) readRest = false;
        else if (arg == QLatin1String("--limit") && hasValue) {
            bool ok = false;
            limit = args[++i].toLongLong(&ok);
            if (!ok || *limit < 0) {
                QTextStream(stderr) << usage;
                return 2;
            }
        } else if (arg.startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << usage;
            return 2;
        } else folders << PathText::standardized(arg);
    }
    if (index.isEmpty() || folders.isEmpty()) {
        QTextStream(stderr) << usage;
        return 2;
    }
    // Before any thread of the run starts: see HeldOutput.
    HeldOutput out(stdout);
    QTextStream err(stderr);
    hangOnTestFiles();
    try {
        const RootCheck roots = checkRoots(folders);
        for (const QString& missing : roots.missing) err << "furrow: not found: " << printable(missing) << '\n';
        for (const QString& unreadable : roots.unreadable) err << "furrow: no access: " << printable(unreadable) << '\n';
        const IndexOptions indexOptions = options(code, excluded, excludedTypes);
        const double started = now();
        CrawlAhead crawl(folders, indexOptions);
        // A person runs this in the foreground and waits for it: the worker
        // runs at the caller's priority. Texts that the worker would only
        // hash are hashed here, on this process's threads. The embedder (the
        // worker, or the hashing here) starts now, while the index opens and
        // the folders are crawled and synced: a worker process starting and
        // loading its model is the longest part of the run's beginning, and
        // every core but one waited for it.
        const Indexer::MakeEmbedder makeEmbedder = embedderFactory(code, QualityOfService::standard, true);
        std::future<std::unique_ptr<Embedder>> embedderStarting = Indexer::startEmbedder(makeEmbedder, false);
        auto store = std::make_shared<IndexStore>(QDir(index).absolutePath(),
                                                  code ? IndexStore::codeFile : IndexStore::mainFile,
                                                  Database::Access::readWrite, upgradeLines(out));
        // Files an older reader read poorly are read again by this run, as
        // the background helper does; it then finds nothing left to redo
        // in an index made here.
        if (!code) store->readAgainOnce();
        // The decoders' complaints about damaged files go to the helper's
        // log beside the index, not between the progress lines.
        LibraryLog::writeTo(QDir(index).absoluteFilePath(QStringLiteral("indexer.log")));
        Indexer indexer(store, indexOptions, makeEmbedder);
        indexer.costsFolder = QDir(index).absolutePath();
        // For the same reason no yielding pause before each job, and the run
        // keeps the caller's processor and I/O priority (the background helper
        // keeps its pacing and its lowered priority; heat and power saving
        // still slow or stop the run).
        indexer.pause = 0;
        indexer.background = false;
        indexer.startWorkerEarly(std::move(embedderStarting));
        // Nobody else waits on this index's write lock for long: small
        // documents are written in groups, one COMMIT for many files.
        indexer.groupJobs = 64;
        // The write-ahead log is copied into the index (a checkpoint, which
        // waits for the disk twice) on a thread of its own as it passes 8 MB,
        // while the run goes on writing; what a crash keeps is the same. It
        // ends before the log is folded at the end of the run.
        std::optional<LogCopier> copier(std::in_place, store->db().shared_from_this(), store->file(), 2000);
        indexer.resetOnModelChange = [&](const QString& old, const QString&) {
            err << "furrow: the model or settings changed, indexing everything again (was: " << printable(old) << ")\n";
        };
        const Indexer::SyncSummary sync = indexer.sync(folders, crawl.take());
        for (const QString& name : sync.crawl.undecodableNames)
            err << "furrow: left out, its name is not valid UTF-8: " << printable(name) << '\n';
        out.line(QStringLiteral("sync: %1 new, %2 changed, %3 moved, %4 removed, %5 unchanged")
                     .arg(sync.added)
                     .arg(sync.changed)
                     .arg(sync.moved)
                     .arg(sync.removed)
                     .arg(sync.unchanged));
        out.flush();
        const auto printEvent = [&](int done, int total, const QString& state, const QString& path,
                                    const std::optional<QString>& note, double seconds) {
            QString line = QStringLiteral("[%1/%2] %3 %4").arg(done).arg(total).arg(state, printable(path));
            if (note) line += QStringLiteral(" (") + printable(*note) + QLatin1Char(')');
            out.line(line + QString::asprintf(" %.2f s", seconds));
        };
        // In a run of many files the copier is woken once as the last
        // twentieth of them is written: the log left at the end holds little
        // for the next writer to copy.
        bool nearTheEnd = false;
        const std::map<QString, int> files = indexer.run(limit, std::nullopt, {}, [&](const Indexer::Event& e) {
            if (!nearTheEnd && e.total >= 256 && e.done * 20 >= e.total * 19) {
                nearTheEnd = true;
                copier->copySoon();
            }
            printEvent(e.done, e.total, e.state, e.path, e.note, e.seconds);
        });
        out.line(QStringLiteral("files: ") + states(files));
        if (readRest) {
            const std::map<QString, int> rest = indexer.finishLongFiles({}, [&](const Indexer::Step& s) {
                printEvent(s.done, s.total, s.state, s.path, s.note, s.seconds);
            });
            if (!rest.empty()) out.line(QStringLiteral("long files: ") + states(rest));
        }
        out.flush();
        out.atEnd(QString::asprintf("done in %.1f s", now() - started));
        indexer.finish();
        // A copy the copier still has under way would make the fold below
        // busy and leave the whole log beside the index for every later
        // search to read through: the copier ends first.
        copier.reset();
        // Every file the run printed is kept from here on.
        leaveLogForTheNextWriter(*store);
        return 0;
    } catch (const std::exception& error) {
        out.flush();
        err << "furrow: " << printable(QString::fromUtf8(error.what()), true) << '\n';
        return 1;
    }
}

const VerbRegistration registration{
    Verb{QStringLiteral("index"),
         QStringLiteral("FOLDER... --index DIR [--code] [--limit N] [--exclude P] [--exclude-ext E] [--no-rest]"),
         QStringLiteral("indexes folders once into the index folder DIR and prints progress"), run}};

} // namespace
