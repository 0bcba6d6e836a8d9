// The indexing engine of one index (main or code) inside the indexing helper:
// the sync of its folders, the batch run that reads pending files by kind and
// writes their segments, full-text rows and vectors, the continuation of long
// PDFs and documents, and the embedding worker with the index's fingerprint.
//
// One instance per open index, used from one thread (the helper's): sync,
// commits and every index write run there. Jobs are read on the serial
// preparation queue at most one job ahead of the commit. The reading marker
// (`nowReading`) is process-wide and lock-guarded so that a watchdog thread
// can name the file that holds the helper up, during reading, embedding or
// writing alike.
#pragma once

#include "extract/CodeExtractor.h"
#include "extract/ImageExtractor.h"
#include "extract/PDFExtractor.h"
#include "extract/AudioMetadata.h"
#include "index/FileRecord.h"
#include "index/Model.h"
#include "index/SegmentText.h"
#include "index/Worker.h"
#include "indexing/IndexerSync.h"
#include "indexing/MediaPiece.h"
#include "indexing/MeasuredCosts.h"
#include "Platform/Error.h"
#include "Platform/PowerState.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

class IndexStore;
class LockFile;
class MarkerFile;

// The model or the settings that made the index's vectors differ from now,
// or another process writing the same index.
class IndexerError : public TallowmereError {
public:
    static IndexerError fingerprintMismatch(const QString& index, const QString& now);
    static IndexerError anotherWriter(const QString& index, std::optional<qint64> pid);

private:
    explicit IndexerError(QString message) : TallowmereError(std::move(message)) {}
};

class Indexer {
public:
    using MakeEmbedder = std::function<std::unique_ptr<Embedder>()>;
    using SyncSummary = ::SyncSummary;

    // A half-open range of 0-based page or chunk numbers.
    struct Range {
        int lower = 0;
        int upper = 0;
        int count() const { return upper > lower ? upper - lower : 0; }
        bool operator==(const Range&) const = default;
    };

    // Where the reading of a long plain text goes on: the byte offset of its
    // next step's text, the encoding it was read in, and the chunk and
    // character totals of its first reading.
    struct TextPlace {
        qint64 byte = 0;
        QString codec;
        int total = 0;
        int characters = 0;
        bool operator==(const TextPlace&) const = default;
    };

    struct Job {
        std::vector<FileRecord> files;  // never empty
        std::optional<Range> step;      // a continuation step, or none for whole files
        std::optional<TextPlace> from;  // a step of a plain text: where its text starts
        bool operator==(const Job&) const = default;
    };

    struct Outcome {
        QString state;  // "skipped" or "failed"
        std::optional<QString> detail;
        bool operator==(const Outcome&) const = default;
    };

    struct ReadyImage {
        int slot = 0;
        ImageExtractor::Prepared image;
        QString ocr;
        QString tags;
        QByteArray featurePrint;  // stored form; empty without the picture model
        bool operator==(const ReadyImage&) const = default;
    };

    struct Payload {
        struct Nothing {
            bool operator==(const Nothing&) const = default;
        };
        struct Images {
            bool screenshot = false;
            std::vector<ReadyImage> ready;
            bool operator==(const Images&) const = default;
        };
        struct Pdf {
            QList<PDFExtractor::Page> pages;
            Range read;
            int total = 0;
            std::optional<QString> title;
            bool operator==(const Pdf&) const = default;
        };
        struct Doc {
            QStringList chunks;
            Range read;
            int total = 0;
            int characters = 0;
            std::optional<TextPlace> next;  // where the next step's text starts
            bool operator==(const Doc&) const = default;
        };
        struct Audio {
            std::vector<MediaPiece> pieces;  // the windows of its sound, when a speech model is installed
            double duration = 0;
            std::optional<AudioMetadata> metadata;
            bool operator==(const Audio&) const = default;
        };
        struct Video {
            std::vector<MediaPiece> frames;
            std::vector<MediaPiece> sound;  // the windows of its sound, when a speech model is installed
            double duration = 0;
            bool operator==(const Video&) const = default;
        };
        using Code = CodeExtractor::File;

        std::variant<Nothing, Images, Pdf, Doc, Audio, Video, Code> value;
        bool operator==(const Payload&) const = default;
    };

    // The texts a text or code job's writer embeds, made once as the job is
    // read: a prompt for each chunk or stretch that has words, and its place
    // among the payload's chunks or stretches. For a text job also what its
    // writer stores of every chunk, made there too so that the writer's
    // thread only writes: the excerpt and the full-text body.
    struct PiecePrompts {
        QStringList texts;
        std::vector<int> pieces;
        // Made on the reading thread, in the form the rows take, so the
        // writing thread only binds them: one for each chunk, or none.
        QList<QByteArray> excerpts;      // UTF-8
        std::vector<SegmentText> bodies; // each chunk's text as the full-text index holds it
        bool operator==(const PiecePrompts&) const = default;
    };

    struct Prepared {
        std::vector<FileRecord> batch;
        std::optional<Range> step;
        QString folder;
        std::map<int, Outcome> outcomes;  // slot -> decided during preparation
        Payload payload;
        bool cancelled = false;  // the reading was abandoned (cancelReading, or the run ended)
        PiecePrompts prompts;    // for a text or code payload
    };

    // What a reader or writer reports for one file: the state and a note for its event.
    struct Result {
        QString state;
        std::optional<QString> note;
        bool operator==(const Result&) const = default;
    };

    struct Event {
        int done = 0;
        int total = 0;
        QString path;
        FileKind kind = FileKind::doc;
        QString state;
        double seconds = 0;
        std::optional<QString> note;
        bool operator==(const Event&) const = default;
    };

    struct Step {
        int done = 0;
        int total = 0;
        int files = 0;
        QString path;
        FileKind kind = FileKind::doc;
        QString state;
        double seconds = 0;
        std::optional<QString> note;
        bool operator==(const Step&) const = default;
    };

    // The file the helper is busy with, and since when; `index` is the index
    // file it belongs to, so that a watchdog can mark it there.
    struct Reading {
        QString path;
        double since = 0;
        QString index;
        bool operator==(const Reading&) const = default;
    };

    // A file that ended the helper this many times (it died while reading
    // the file, or the embedding worker died on it) is marked failed and left
    // out. An orderly stop (a stop request, SIGTERM) never counts.
    static constexpr int maximumAttempts = 3;
    // Inputs per embedding request: a read-ahead group's worth of texts, so
    // that the worker stacks them into one matrix and keeps every core busy;
    // it answers in slices as they are made, so a request never waits longer
    // than the client's time-out allows. Pictures: two per core of a usual
    // machine, each on a core of its own.
    static constexpr int textsPerRequest = 64;
    // Texts of one embedding ahead of the writers (IndexerGroups.cpp), sent
    // as one request: the worker embeds them in slices and writes each
    // slice's vectors while it embeds the next, so the cores wait for the
    // client once per flight instead of once per slice.
    static constexpr int textsPerFlight = 3 * textsPerRequest;
    static constexpr int imagesPerRequest = 16;

    // Takes the index's writer lock (one writer per index file at a time;
    // IndexerError::anotherWriter when it is taken) and counts an attempt
    // against the file an earlier helper died reading.
    Indexer(std::shared_ptr<IndexStore> store, IndexOptions options, MakeEmbedder makeEmbedder);
    ~Indexer();
    Indexer(const Indexer&) = delete;
    Indexer& operator=(const Indexer&) = delete;

    IndexStore& store() const { return *m_store; }
    const IndexOptions& options() const { return m_options; }
    const QString& scratch() const { return m_scratch; }

    std::function<void(const QString& old, const QString& now)> resetOnModelChange;
    std::optional<QString> embedderSource;
    std::optional<QString> costsFolder;
    // Seconds the run yields before every job, so that indexing never crowds
    // out what the user is doing; tests and benchmarks set 0. A warm machine
    // ("fair") makes it 0.15 s; a hot one or Low Power Mode stops the run.
    double pause = 0.02;
    static constexpr double warmPause = 0.15;
    // Small documents (whole text and code files) read ahead and written in
    // groups of up to this many jobs, each file in its own savepoint and the
    // group made durable by one COMMIT (a process that dies mid-group loses
    // only the group's files, which stay pending); their texts are embedded
    // together, several files per worker request, while the files after them
    // are read. 1: every job is read one ahead and committed by itself, as
    // the background helper does.
    int groupJobs = 1;
    // A group is committed once it is this old, so the index's readers see
    // progress and other writers wait at most this long for the lock.
    static constexpr double groupSeconds = 0.25;
    // The background helper's manners: the run's threads at the indexing
    // niceness and its reads at the background I/O priority. False for a run
    // a person starts in the foreground and waits for (`furrow index`),
    // which keeps the caller's priority; heat and power saving still pace it.
    bool background = true;
    // The machine's power conditions, read before every job; none: the
    // process's PowerState.
    std::function<PowerConditions()> power;

    // --- sync (the crawl and the comparison live in IndexerSync)
    // `leaving`: see IndexerSync::sync.
    SyncSummary sync(const QStringList& folders, const std::vector<FileRecord>& leaving = {});
    // With the crawl of `folders` made already, with options() (see IndexerSync).
    SyncSummary sync(const QStringList& folders, CrawlReport crawled);

    // --- batch run
    std::map<QString, int> run(std::optional<std::int64_t> limit, const std::optional<QSet<std::int64_t>>& only,
                               const std::function<bool()>& shouldStop,
                               const std::function<void(const Event&)>& onEvent);
    static std::vector<std::vector<FileRecord>> batches(const std::vector<FileRecord>& pending);

    using Committed = std::function<void(int index, const Job& job, const std::vector<Result>& results,
                                         double secondsPerFile)>;
    void process(const std::vector<Job>& jobs, const std::function<bool()>& shouldStop, const Committed& committed,
                 const std::function<bool(const Prepared&)>& skip = {});

    // Reads one job; slots in `decided` are not read and keep their outcome.
    static Prepared prepare(const Job& job, const IndexOptions& options, const QString& folder,
                            const std::map<int, Outcome>& decided = {});
    std::vector<Result> commit(const Prepared& prepared);
    void images(const std::vector<FileRecord>& files, bool screenshot, const std::vector<ReadyImage>& ready,
                std::vector<Result>& results);
    void measure(const Prepared& prepared, double seconds);
    Result stopReading(const FileRecord& file, int place, const QString& reason);

    // --- continuation of long files
    std::map<QString, int> finishLongFiles(const std::function<bool()>& shouldStop,
                                           const std::function<void(const Step&)>& onStep);
    // The steps of one partial file; exposed for tests.
    static std::vector<Range> plannedSteps(int from, int end, int stepSize);

    // --- kind writers
    Result pdf(const FileRecord& file, const QList<PDFExtractor::Page>& pages, Range read, int total,
               const std::optional<QString>& title, bool later);
    Result doc(const FileRecord& file, const QStringList& chunks, Range read, int total, int characters, bool later,
               const std::optional<TextPlace>& next = std::nullopt);
    // As above with the chunks' prompts made already (by promptsOf).
    Result doc(const FileRecord& file, const QStringList& chunks, Range read, int total, int characters, bool later,
               const std::optional<TextPlace>& next, const PiecePrompts& prompts);
    Result audio(const FileRecord& file, const std::vector<MediaPiece>& pieces, double duration,
                 const std::optional<AudioMetadata>& metadata);
    Result video(const FileRecord& file, const std::vector<MediaPiece>& frames, const std::vector<MediaPiece>& sound,
                 double duration);
    // The worker's hearing of each window of sound, in order: an empty
    // Embedding for a window in which no words were heard (AudioReading.cpp).
    std::vector<Embedding> hear(const std::vector<MediaPiece>& windows);
    // The heard windows' rows (inside the caller's transaction); how many.
    int addHeardWindows(const FileRecord& file, const std::vector<MediaPiece>& windows, const std::vector<Embedding>& heard);
    Result code(const FileRecord& file, const CodeExtractor::File& read);
    Result code(const FileRecord& file, const CodeExtractor::File& read, const PiecePrompts& prompts);

    // --- embedder and fingerprint
    // Starts the embedding worker on a thread of its own, so that its start
    // overlaps the sync and the first readings; the first job that needs
    // vectors takes it (and an error in starting it surfaces there). A worker
    // started early and never used is closed by finish().
    void startWorkerEarly();
    // The same with a start begun before this indexer was made (by
    // startEmbedder, with this indexer's factory): a caller that opens the
    // index first starts the worker as it begins, so that the worker's
    // start overlaps the opening too. A start nobody takes ends with its
    // future, which waits for it and closes what it started.
    void startWorkerEarly(std::future<std::unique_ptr<Embedder>> starting);
    static std::future<std::unique_ptr<Embedder>> startEmbedder(MakeEmbedder make, bool lowered);
    Embedder& fullWorker();
    void checkModel();
    void adopt(const QString& fingerprint);
    void closeWorker();
    bool workerIsRunning() const { return m_worker != nullptr; }
    // Embedding split into short requests (see textsPerRequest). A file's
    // prompts (`file` given) take the vectors embedded ahead for them.
    std::vector<std::vector<float>> embedTexts(const QStringList& texts);
    std::vector<std::vector<float>> embedTexts(std::int64_t file, const PiecePrompts& prompts);
    std::vector<Embedding> embedImages(const QStringList& paths, int budget);

    // Closes the embedder and removes the scratch folder.
    void finish();

    // Abandons the reading in progress and every later one: the files stay
    // as they were, to be read by a later helper. For a helper that is
    // stopping; any thread.
    void cancelReading() { m_cancelled->store(true); }

    // --- reading marker
    // The oldest of the files being read (preparation) or embedded and
    // written (commit), or none while the helper is idle.
    static std::optional<Reading> nowReading();
    // A hook called with each file's path before it is read; tests use it to
    // stand in for a reader that hangs.
    static void setReadHook(std::function<void(const QString& path)> hook);
    // The files beside an index file that hold its writer lock and name the
    // file being read (left behind when the helper dies while reading).
    static QString writerLockPath(const QString& indexFile);
    static QString readingMarkerPath(const QString& indexFile);

    // Measurements of the current processing pass; exposed for tests.
    const MeasuredCosts& measured() const { return m_measured; }

    // Where the batch runs' time went, summed over this indexer's runs (wall
    // seconds on the thread that embeds and writes): waiting for readings,
    // starting the worker, embedding (what was not hidden behind writing),
    // writing rows and COMMITs; and the worker's requests in all, hidden or not.
    struct Timings {
        double waitingForReading = 0;
        double startingWorker = 0;
        double embedding = 0;
        double embeddingInAll = 0;
        double writing = 0;
        double committing = 0;
        bool operator==(const Timings&) const = default;
    };
    const Timings& timings() const { return m_timings; }

private:
    class PrepareQueue;
    class FlightQueue;
    // One job handed to the preparation queue.
    struct PendingBatch {
        std::shared_future<Prepared> ready;
        QString folder;
        Job job;
        // Its place in the run's jobs.
        size_t order = 0;
        // Set when the run ends before this job's turn: its reading is abandoned.
        std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
    };
    // Thrown by a writer that finds, inside its transaction, that its file was
    // read meanwhile (by another writer): nothing of the job is written.
    struct AlreadyRead {
        QString state;
    };

    void processJobs(const std::vector<Job>& jobs, const std::function<bool()>& shouldStop, const Committed& committed,
                     const std::function<bool(const Prepared&)>& skip);
    // Whether a job is a whole text or code file, the kind written in groups.
    static bool isSmallDocument(const Job& job);
    // Runs `flight` on the run's flight queue, made for the run's first flight.
    void startFlight(std::function<void()> flight);
    // The prompts of a text or code payload (on the preparation queue).
    static PiecePrompts promptsOf(const Prepared& prepared);
    static PiecePrompts docPrompts(const FileRecord& file, const QStringList& chunks);
    static PiecePrompts codePrompts(const CodeExtractor::File& read);
    // A prompt embedded ahead of its writer: the file and the piece it is for.
    struct AheadKey {
        std::int64_t file = 0;
        int piece = 0;
        bool operator==(const AheadKey&) const = default;
        friend size_t qHash(const AheadKey& key, size_t seed = 0) { return qHashMulti(seed, key.file, key.piece); }
    };
    // Appends the prompts of `read` not embedded ahead yet, and their keys.
    void addNotEmbedded(const Prepared& read, QStringList& texts, std::vector<AheadKey>& keys) const;
    // Which of the jobs ahead addReadAhead waits for while they are read.
    enum class Await { none, first, all };
    // How long the run's first request, and the flight sent behind it, wait
    // for the reading of the small documents they gather (each read in well
    // under a millisecond).
    static constexpr std::chrono::milliseconds firstRequestReading{50};
    // Adds those of the read jobs ahead, in order from the first not sent
    // yet, up to `limit` texts and the first job not read (the first of
    // them waited for with Await::first, every one with Await::all, for
    // firstRequestReading in all); gives the place after the last job added
    // (0 when none was).
    size_t addReadAhead(const std::deque<std::shared_ptr<PendingBatch>>& ahead, QStringList& texts,
                        std::vector<AheadKey>& keys, qsizetype limit, Await await = Await::none) const;
    // Whether the jobs of a full flight after the last one sent are read.
    bool flightIsRead(const std::deque<std::shared_ptr<PendingBatch>>& ahead) const;
    // Submits the texts of the jobs ahead that no flight holds yet, up to a
    // flight's worth, to the worker, and collects their vectors on the
    // flight queue; nothing when there are none or flightsInTheAir are.
    void launchFlight(const std::deque<std::shared_ptr<PendingBatch>>& ahead, Await await);
    // Submits `texts` (with `keys`, the jobs before `upTo` sent) as a flight.
    void sendFlight(const QStringList& texts, std::vector<AheadKey> keys, size_t upTo);
    // Whether a flight in the air holds one of the pieces of `prepared`.
    bool inFlight(const Prepared& prepared) const;
    // Makes sure the texts of `prepared` are embedded (taking them from the
    // embedding in flight, or embedding them with those of the jobs after it
    // that are read already), then starts embedding the texts of the read
    // jobs after it on a thread of its own, while this job is written.
    void embedAhead(const Prepared& prepared, const std::deque<std::shared_ptr<PendingBatch>>& ahead);
    // Waits for the oldest flight in the air and keeps its vectors; a worker
    // that failed on it is closed (the flights after it dropped) and the
    // jobs it covered are written without embedding ahead (rethrows when the
    // worker could not start at all).
    void settleEmbedding(size_t jobsAhead);
    // Waits for the flights in the air and drops them, errors included.
    void abandonEmbedding();
    // Moves the reading marker to `path` and calls the read hook with it.
    static void startReading(const QString& path);
    std::shared_ptr<PendingBatch> prepare(const Job& job);
    // Whether the reader of this kind extracts into a batch folder.
    static bool usesBatchFolder(FileKind kind);
    // Slots whose file has used up its attempts, as decided outcomes.
    std::map<int, Outcome> leftOut(const Job& job) const;
    // The attempts charged to the files of `jobs` that have any, read by one
    // statement as a pass begins (process), for leftOut: during a pass
    // attempts are charged only when the worker dies, which ends the pass.
    void readAttempts(const std::vector<Job>& jobs);
    void chargeAttempt(std::int64_t id);
    void chargeLeftBehindReading();
    // Inside a writer's transaction: throws AlreadyRead unless the file is
    // still as the job found it (pending, or partial at `stepLower`).
    void ensureUnread(const FileRecord& file, std::optional<int> stepLower);
    // The last write of a whole file's transaction, and its check in one:
    // gives the file its state unless another writer read it since the job
    // found it pending (or its row is gone), and throws AlreadyRead then.
    void finishUnread(const FileRecord& file, const QString& state, const std::optional<QString>& detail,
                      const QMap<QString, QString>& info);
    // The file's state when it was read (or removed) since the job found it.
    std::optional<QString> readMeanwhile(const FileRecord& file, std::optional<int> stepLower);
    // For a file that failed because its folder is gone: the unchanged state
    // it keeps, as its result.
    static std::optional<Result> leftAsItWas(const FileRecord& file, const Outcome& outcome);
    static void prepareImages(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared);
    static void preparePdf(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared);
    static void prepareDoc(const Job& job, const IndexOptions& options, Prepared& prepared);
    static void prepareAudio(const Job& job, const QString& folder, Prepared& prepared);
    static void prepareVideo(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared);
    static void prepareCode(const Job& job, const IndexOptions& options, Prepared& prepared);
    void writeImage(const std::vector<FileRecord>& files, bool screenshot, const ReadyImage& ready,
                    const Embedding& embedding, const std::vector<float>* textVector,
                    std::vector<Result>& results);
    void markFailed(std::int64_t id, const QString& state, const std::optional<QString>& detail);

    std::shared_ptr<IndexStore> m_store;
    std::unique_ptr<LockFile> m_writerLock;
    std::shared_ptr<MarkerFile> m_readingMarker;
    IndexOptions m_options;
    MakeEmbedder m_makeEmbedder;
    std::unique_ptr<Embedder> m_worker;
    // A worker being started by startWorkerEarly().
    std::future<std::unique_ptr<Embedder>> m_starting;
    QString m_scratch;
    MeasuredCosts m_measured;
    std::unique_ptr<PrepareQueue> m_preparing;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    int m_jobsPrepared = 0;
    std::unordered_map<std::int64_t, int> m_attempts;  // see readAttempts
    Timings m_timings;
    // Vectors embedded ahead of their writers (see embedAhead).
    QHash<AheadKey, std::vector<float>> m_embeddedAhead;
    // The jobs before this place in the run (all read ahead, in order) had
    // their prompts embedded ahead or sent to the embedding in flight: the
    // next request's texts are looked for after them. Back to 0 whenever
    // vectors embedded ahead are dropped.
    size_t m_embeddedUpTo = 0;
    // Jobs left to write without embedding ahead after a worker died on it.
    int m_embedAheadHeld = 0;
    // An embedding ahead of the writers: the pieces it is for and, once
    // collected, their vectors.
    struct Flight {
        std::future<std::pair<std::vector<AheadKey>, std::vector<std::vector<float>>>> vectors;
        QSet<AheadKey> keys;
    };
    // Flights submitted to the worker, which nothing else uses meanwhile,
    // oldest first, and collected in turn on the run's flight queue: one
    // thread for every flight of a run, as a flight may hold only the few
    // texts read since the last one. A second flight is submitted before the
    // writer waits for the first, so the worker has it in hand as it
    // finishes the first.
    std::deque<Flight> m_embedding;
    static constexpr size_t flightsInTheAir = 2;
    std::unique_ptr<FlightQueue> m_flights;
};
