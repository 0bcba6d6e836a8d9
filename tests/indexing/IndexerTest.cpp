// The Indexer over a generated fixture tree with a fake embedder: job
// grouping, the rows each kind writes, the long PDF left partial and read on
// in steps, moves and deletions, the fingerprint and its reset, a worker that
// fails on a file, the attempts limit, and the private scratch folder.
#include "indexing/Indexer.h"

#include "extract/Fixtures.h"
#include "extract/MediaFixtures.h"
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "cleanup/DuplicateScanner.h"
#include "extract/PictureFeaturePrinter.h"
#include "search/Searcher.h"
#include "support/ScopedVariable.h"
#include "Platform/CPUPriority.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>

namespace {

// Deterministic vectors: one hashed direction per input. `failOn` makes the
// worker fail (as a dead worker does) when an input contains that text;
// `spoilOn` gives such an input a vector with a NaN, which the index refuses.
class FakeEmbedder : public Embedder {
public:
    // The four fields identify the vectors an index holds. With the default revision the index
    // records its vector source as "fake@abcdef0 builtin f32", so two revisions that differ only
    // after the seventh character look the same to it.
    explicit FakeEmbedder(QString revision = QStringLiteral("abcdef0123")) {
        m_info.model = QStringLiteral("fake");
        m_info.revision = std::move(revision);
        m_info.runtime = QStringLiteral("builtin");
        m_info.dtype = QStringLiteral("f32");
    }
    const WorkerInfo& info() const override { return m_info; }
    // Returns one vector per text, in the order given. The counters rise before the loop, so a
    // request that ends in the throw is counted too. The throw discards the vectors already built:
    // a dead worker leaves its caller nothing for the whole request, including the texts that came
    // before the poisoned one.
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        ++requests;
        largestRequest = std::max(largestRequest, int(texts.size()));
        std::vector<std::vector<float>> out;
        for (const QString& text : texts) {
            if (!failOn.isEmpty() && text.contains(failOn))
                throw WorkerError(WorkerError::Case::died, QStringLiteral("the worker died"));
            out.push_back(vector(qHash(text)));
            // The spoiled text still gets a vector of full length and the request succeeds, so its
            // neighbours in the same request keep good vectors and the fault first shows when the
            // index is handed this one.
            if (!spoilOn.isEmpty() && text.contains(spoilOn)) out.back()[1] = std::numeric_limits<float>::quiet_NaN();
        }
        return out;
    }
    // The path is hashed, not the pixels: the same picture at another path gets another vector.
    // Tests that compare two indexes must therefore not compare picture vectors byte by byte.
    std::vector<Embedding> embedImages(const QStringList& paths, int) override {
        ++requests;
        largestRequest = std::max(largestRequest, int(paths.size()));
        std::vector<Embedding> out;
        for (const QString& path : paths) out.push_back(Embedding{vector(qHash(path)), std::nullopt});
        return out;
    }
    // Answers each clip with a message in place of a vector, without throwing. This is the
    // per-file kind of failure, as opposed to the WorkerError that ends a run; the test over every
    // kind of file accordingly expects its audio row under the modality "none".
    std::vector<Embedding> embedAudio(const QStringList& paths) override {
        return std::vector<Embedding>(size_t(paths.size()), Embedding{std::nullopt, QStringLiteral("no audio")});
    }
    void close() override { closed = true; }

    // Builds a unit vector with a single component set: seed 770 gives 770 % 768 = 2, so component
    // 2 is 1 and the rest are 0. Equal inputs give equal vectors within a process, which lets
    // separate runs be compared; different inputs can still share a direction when their hashes
    // agree modulo 768.
    static std::vector<float> vector(size_t seed) {
        std::vector<float> v(768, 0.0f);
        v[seed % 768] = 1.0f;
        return v;
    }

    // The switches and counters are static because the indexer makes its embedder through a
    // factory and the test holds no pointer to it. They therefore outlive each embedder and carry
    // over from one test to the next: a test that sets failOn or spoilOn clears it after its run,
    // and one that reads a counter resets it first.
    inline static QString failOn;
    inline static QString spoilOn;
    inline static int requests = 0;
    inline static int largestRequest = 0;
    bool closed = false;

private:
    WorkerInfo m_info;
};

// The page number makes each page's text, and so its hash, its own. The sentence is long on
// purpose: a page with too few words would not count as having a text layer.
QString pageText(int page) {
    return QStringLiteral("Page %1 of the long report about river surveys and sediment sampling, with enough "
                          "words on every line to count as a real text layer for the reader.")
        .arg(page);
}

// The files to index lie in "files" under one temporary folder and the index in another, so a sync
// of root does not come upon the index's own database.
struct Tree {
    TempFolder folder;
    TempFolder indexFolder;
    QString root;

    Tree() {
        root = folder.path() + QStringLiteral("/files");
        QDir().mkpath(root);
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        return folder.write(QStringLiteral("files/") + name, bytes);
    }
    // Fills the picture with one flat colour, so there are no words in it to recognise. The size
    // decides how the tests expect it to be treated: 400 by 300 is read, while 100 by 80 and 64 by
    // 64 are skipped as too small.
    QString picture(const QString& name, int width, int height, QColor colour) const {
        const QString path = root + QLatin1Char('/') + name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        Fixtures::savePicture(image, path);
        return path;
    }
    // Pages are numbered from 1 in their text, although the list starts at 0. Each page carries
    // its sentence three times and no picture (the empty second field), so it is read through its
    // text layer and not as an image.
    QString longPdf(const QString& name, int pages) const {
        QList<Fixtures::PdfPage> list;
        for (int i = 1; i <= pages; ++i)
            list.append(Fixtures::PdfPage{{pageText(i), pageText(i), pageText(i)}, {}});
        const QString path = root + QLatin1Char('/') + name;
        Fixtures::writePdf(path, list);
        return path;
    }
};

// Counts the segments for each pair of kind and modality. A pair without rows is absent from the
// map, so size() tells how many different pairs exist, while indexing the returned map with an
// absent pair gives 0. The tests use both.
std::map<std::pair<QString, QString>, int> rowsByKind(IndexStore& store) {
    std::map<std::pair<QString, QString>, int> rows;
    store.db().query(QStringLiteral("SELECT kind, modality, count(*) FROM segments GROUP BY 1, 2"), {},
                     [&](Statement& s) { rows[{*s.text(0), *s.text(1)}] = int(s.int64(2)); });
    return rows;
}

// Gives an empty string when the path has no row, which no expected state equals, so a file the
// sync missed fails a comparison instead of crashing the test.
QString stateOf(IndexStore& store, const QString& path) {
    QString state;
    store.db().query(QStringLiteral("SELECT state FROM files WHERE path = ?"), {path},
                     [&](Statement& s) { state = s.text(0).value_or(QString()); });
    return state;
}

// Gives 0 when the path has no row; the deletion test relies on this to see that a file has left
// the index.
std::int64_t idOf(IndexStore& store, const QString& path) {
    std::int64_t id = 0;
    store.db().query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {path}, [&](Statement& s) { id = s.int64(0); });
    return id;
}

std::unique_ptr<Indexer> makeIndexer(const std::shared_ptr<IndexStore>& store, IndexOptions options = {},
                                     QString revision = QStringLiteral("abcdef0123")) {
    // The factory runs later, when the indexer needs a worker, and again after one has been
    // closed. It captures the revision by value because the parameter is gone by then.
    auto indexer = std::make_unique<Indexer>(store, options, [revision] {
        return std::make_unique<FakeEmbedder>(revision);
    });
    indexer->pause = 0;
    return indexer;
}

// Makes a record such as id 5 with path "/f5". No such file exists on disk: the grouping is worked
// out from the records alone.
FileRecord record(std::int64_t id, FileKind kind) { return FileRecord{id, QStringLiteral("/f%1").arg(id), kind}; }

} // namespace

// The 20 screenshots split into 8, 8 and 4. The 3 images that follow start a job of their own
// although the last screenshot job has room, since a job holds one kind. The two PDFs stand alone,
// and the final image is not gathered back to the earlier three: the order of the pending files is
// kept.
TEST(Indexer, GroupsUpToEightPicturesOfOneKindAndEveryOtherFileAlone) {
    std::vector<FileRecord> pending;
    for (int i = 0; i < 20; ++i) pending.push_back(record(i, FileKind::screenshot));
    for (int i = 20; i < 23; ++i) pending.push_back(record(i, FileKind::image));
    pending.push_back(record(23, FileKind::pdf));
    pending.push_back(record(24, FileKind::pdf));
    pending.push_back(record(25, FileKind::image));
    std::vector<size_t> sizes;
    for (const auto& job : Indexer::batches(pending)) sizes.push_back(job.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{8, 8, 4, 3, 1, 1, 1}));
}

TEST(Indexer, PlansContinuationSteps) {
    // Ranges are half open, so each one starts where the one before ends. From 60 to 135 in steps
    // of 30 the last range is cut to 120..135, and an end that falls exactly on a step, as 40 with
    // step 40, leaves no empty range behind it.
    struct Case {
        int from, end, step;
        std::vector<Indexer::Range> expected;
    };
    const Case cases[] = {
        {60, 135, 30, {{60, 90}, {90, 120}, {120, 135}}},
        {5, 0, 30, {{5, 6}}},          // no end known: one unit
        {0, 40, 40, {{0, 40}}},
        {40, 100, 40, {{40, 80}, {80, 100}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Indexer::plannedSteps(c.from, c.end, c.step), c.expected);
}

TEST(Indexer, ScratchFolderIsPrivateAndOutsideSharedTemp) {
    TempFolder index;
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    // The keyword struct is needed here: the function stat has the same name and hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(indexer->scratch()).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions. 0700
    // gives the owner full access and everyone else none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(indexer->scratch().startsWith(QStringLiteral("/tmp/Tallowmere")));
    // The path is copied before finish(), which removes the folder, so that its absence can be
    // checked afterwards.
    const QString scratch = indexer->scratch();
    indexer->finish();
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

// Takes one index through its whole course: sync adds the files, run() reads each once but only
// the first 30 pages of the 120-page PDF, and finishLongFiles() reads the remaining 90. The order
// matters, as each call works on the state the one before left in the database.
TEST(Indexer, ReadsEveryKindAndReadsTheLongPdfOnInSteps) {
    Tree tree;
    const QString note = tree.write(QStringLiteral("notes.txt"),
                                    "Meeting notes about the harbour bridge repairs and the budget for next spring.");
    // An empty file is still added and still gets its name row, so it counts among the 6 files,
    // but it yields no chunk: the single chunk expected below comes from notes.txt.
    tree.write(QStringLiteral("punctuation.txt"), "");
    const QString longPdf = tree.longPdf(QStringLiteral("survey.pdf"), 120);
    tree.picture(QStringLiteral("beach.jpg"), 640, 480, QColor(30, 120, 200));
    tree.picture(QStringLiteral("forest.png"), 500, 400, QColor(20, 160, 40));
    const QString tiny = tree.picture(QStringLiteral("icon.png"), 64, 64, QColor(200, 20, 20));
    // The clip and the song are made with ffmpeg. Without it they are left out, and the expected
    // number of files drops from 8 to 6 instead of the test failing.
    bool media = Fixtures::haveFfmpeg();
    if (media) {
        MediaFixtures::video(tree.root + QStringLiteral("/clip.mp4"), 3, false);
        MediaFixtures::tone(tree.root + QStringLiteral("/song.mp3"), 3, {QStringLiteral("title=Harbour Song")});
    }

    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    const Indexer::SyncSummary summary = indexer->sync({tree.root});
    EXPECT_EQ(summary.added, media ? 8 : 6);

    std::vector<Indexer::Event> events;
    const auto counts = indexer->run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) { events.push_back(e); });
    ASSERT_EQ(events.size(), size_t(summary.added));
    // Progress is counted in files, not in jobs: done rises by one with each event even where
    // several pictures were read as one job, and the skipped icon is counted too.
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].done, int(i) + 1);
        EXPECT_EQ(events[i].total, summary.added);
    }
    EXPECT_EQ(stateOf(*store, tiny), QStringLiteral("skipped"));
    EXPECT_EQ(stateOf(*store, note), QStringLiteral("done"));
    EXPECT_EQ(stateOf(*store, longPdf), QStringLiteral("partial"));
    const auto longEvent = std::find_if(events.begin(), events.end(), [&](auto& e) { return e.path == longPdf; });
    ASSERT_NE(longEvent, events.end());
    EXPECT_EQ(longEvent->note, QStringLiteral("30/120 pages, 0 as images"));
    // The place to read on from is kept in the file's info, so it survives between calls. Pages
    // are counted from 0 there: read_to 30 means pages 0 to 29 are read and page 30 is next.
    const QMap<QString, QString> info = store->info(idOf(*store, longPdf));
    EXPECT_EQ(info.value(QStringLiteral("read_to")), QStringLiteral("30"));
    EXPECT_EQ(info.value(QStringLiteral("read_end")), QStringLiteral("120"));
    // A job that ended well leaves no attempt charged to its file. One left behind would bring the
    // file closer to being given up although nothing went wrong.
    EXPECT_FALSE(info.contains(QStringLiteral("attempts")));

    // The rows follow from the states: 30 pages of the PDF so far, two images because the icon was
    // skipped, and one name row for every file, whatever became of it.
    auto rows = rowsByKind(*store);
    EXPECT_EQ((rows[{"page", "text"}]), 30);
    EXPECT_EQ((rows[{"image", "image"}]), 2);
    EXPECT_EQ((rows[{"chunk", "text"}]), 1);
    EXPECT_EQ((rows[{"name", "none"}]), summary.added);
    if (media) {
        EXPECT_EQ((rows[{"audio", "none"}]), 1);
        EXPECT_GE((rows[{"frame", "image"}]), 1);
    }
    EXPECT_EQ(counts.at(QStringLiteral("partial")), 1);

    // With 30 of 120 pages read, 90 remain and make three steps. done and total count only the
    // pages of this call, so the last step says 90 of 90 and not 120 of 120. files is 1 while the
    // PDF is still partial and falls to 0 with the step that completes it.
    std::vector<Indexer::Step> steps;
    const auto rest = indexer->finishLongFiles({}, [&](const Indexer::Step& s) { steps.push_back(s); });
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].done, 30);
    EXPECT_EQ(steps[2].done, 90);
    EXPECT_EQ(steps[2].total, 90);
    EXPECT_EQ(steps[0].state, QStringLiteral("partial"));
    EXPECT_EQ(steps[0].files, 1);
    EXPECT_EQ(steps[0].note, QStringLiteral("pages 31\u201360 of 120, 0 as images"));
    EXPECT_EQ(steps[2].state, QStringLiteral("done"));
    EXPECT_EQ(steps[2].files, 0);
    EXPECT_EQ(rest.at(QStringLiteral("done")), 1);
    EXPECT_EQ(stateOf(*store, longPdf), QStringLiteral("done"));
    // The new pages join the 30 rows of the first pass, making 120. A step that read a range twice
    // or replaced the earlier rows would show here.
    EXPECT_EQ((rowsByKind(*store)[{"page", "text"}]), 120);
    // Once the file is done its read_to is removed. If it stayed, the info would still describe a
    // file to be read on.
    EXPECT_FALSE(store->info(idOf(*store, longPdf)).contains(QStringLiteral("read_to")));
    EXPECT_TRUE(store->meta(QStringLiteral("fingerprint")).has_value());
    EXPECT_EQ(store->meta(QStringLiteral("vector_source")), QStringLiteral("fake@abcdef0 builtin f32"));
}

// The rename and the deletion happen between two syncs, and there is no second run. Whatever holds
// at the end is therefore the work of sync alone: the renamed file is still "done" under its old
// id without having been read again.
TEST(Indexer, MovedFilesKeepTheirIdAndDeletedFilesLeave) {
    Tree tree;
    const QString a = tree.write(QStringLiteral("a.txt"), "The first letter about the garden and its roses.");
    const QString b = tree.write(QStringLiteral("b.txt"), "The second letter about the orchard and its apples.");
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    indexer->run(std::nullopt, std::nullopt, {}, {});
    const std::int64_t id = idOf(*store, a);
    const QString moved = tree.root + QStringLiteral("/renamed.txt");
    ASSERT_TRUE(QFile::rename(a, moved));
    ASSERT_TRUE(QFile::remove(b));
    const Indexer::SyncSummary summary = indexer->sync({tree.root});
    EXPECT_EQ(summary.moved, 1);
    EXPECT_EQ(summary.removed, 1);
    EXPECT_EQ(idOf(*store, moved), id);
    EXPECT_EQ(stateOf(*store, moved), QStringLiteral("done"));
    EXPECT_EQ(idOf(*store, b), 0);
    // Each letter had one chunk. The chunk of the deleted file goes with it, and that of the moved
    // file stays because it hangs on the id and not on the path.
    EXPECT_EQ((rowsByKind(*store)[{"chunk", "text"}]), 1);
}

TEST(Indexer, CodeFilesInARepositoryBecomeStretches) {
    Tree tree;
    const QString repo = tree.root + QStringLiteral("/project");
    QDir().mkpath(repo);
    QString source;
    // Both %1 marks take the same number. Each function is two lines of code and one empty line,
    // so 120 of them make the 360 lines that the event's note must name.
    for (int i = 0; i < 120; ++i) source += QStringLiteral("def step_%1(value):\n    return value * %1 + offset\n\n").arg(i);
    tree.write(QStringLiteral("project/tool.py"), source.toUtf8());
    tree.write(QStringLiteral("project/braces.c"), "{\n}\n");
    // This makes the folder a repository, whose path the file's info then names. Nothing is added
    // or committed: the files are read although git does not track them yet.
    QProcess::execute(QStringLiteral("git"), {QStringLiteral("-C"), repo, QStringLiteral("init"), QStringLiteral("-q")});

    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::codeFile);
    IndexOptions options;
    options.code = true;
    auto indexer = makeIndexer(store, options);
    indexer->sync({tree.root});
    std::vector<Indexer::Event> events;
    indexer->run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) { events.push_back(e); });
    // The event is looked up by file name, since the tree holds a second source file and its place
    // in the order of events should not matter.
    const auto tool = std::find_if(events.begin(), events.end(), [](auto& e) { return e.path.endsWith("tool.py"); });
    ASSERT_NE(tool, events.end());
    EXPECT_EQ(tool->state, QStringLiteral("done"));
    EXPECT_TRUE(tool->note->contains(QStringLiteral("360 lines")));
    EXPECT_GE((rowsByKind(*store)[{"lines", "text"}]), 2);
    const QMap<QString, QString> info = store->info(idOf(*store, repo + QStringLiteral("/tool.py")));
    EXPECT_EQ(info.value(QStringLiteral("repo")), repo);
}

// Each block makes a fresh indexer over the same store, so what passes from one to the next is
// only what the database holds. The blocks depend on their order: the fingerprint written by the
// first is the one the others are measured against.
TEST(Indexer, FingerprintMismatchStopsOrResets) {
    Tree tree;
    tree.write(QStringLiteral("a.txt"), "Notes on the lighthouse keeper and the winter storms.");
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    {
        auto indexer = makeIndexer(store);
        indexer->sync({tree.root});
        indexer->run(std::nullopt, std::nullopt, {}, {});
    }
    const QString old = *store->meta(QStringLiteral("fingerprint"));
    // Puts the file back in line without touching the fingerprint. With nothing pending, the next
    // run would have nothing to read and would show little about the check.
    store->db().run(QStringLiteral("UPDATE files SET state = 'pending'"));
    {
        // Only the first seven characters of a revision count.
        auto indexer = makeIndexer(store, {}, QStringLiteral("abcdef0999"));
        EXPECT_NO_THROW(indexer->run(std::nullopt, std::nullopt, {}, {}));
    }
    store->db().run(QStringLiteral("UPDATE files SET state = 'pending'"));
    IndexOptions changed;
    // An option that changes what is read belongs to the fingerprint just as the model does, so
    // altering it alone, with the same embedder, is enough for a mismatch.
    changed.photoBudget = 100;
    {
        auto indexer = makeIndexer(store, changed);
        // FAIL() leaves the test by returning, not by throwing, so the catch below does not
        // swallow it. Without a resetOnModelChange callback the run must throw, and the message
        // must show both fingerprints.
        try {
            indexer->run(std::nullopt, std::nullopt, {}, {});
            FAIL() << "no mismatch";
        } catch (const IndexerError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\n  index: ") + old + QStringLiteral("\n  now:   ")));
        }
    }
    {
        // The same changed options again, now with a callback set: that is what turns the stop
        // into a reset. That from still equals old shows the refused run before it left the stored
        // fingerprint alone.
        auto indexer = makeIndexer(store, changed);
        int calls = 0;
        // The callback comes after the index has been emptied and before anything is read: the
        // fingerprint is gone, the file is pending again and one pair of kind and modality is
        // left. The new fingerprint is written later, which is why it is checked after run()
        // returns.
        indexer->resetOnModelChange = [&](const QString& from, const QString&) {
            ++calls;
            EXPECT_EQ(from, old);
            EXPECT_FALSE(store->meta(QStringLiteral("fingerprint")).has_value());
            EXPECT_EQ(store->pendingCount(), 1);
            EXPECT_EQ(rowsByKind(*store).size(), 1u);  // name rows only
        };
        indexer->run(std::nullopt, std::nullopt, {}, {});
        EXPECT_EQ(calls, 1);
        EXPECT_NE(store->meta(QStringLiteral("fingerprint")), old);
    }
}

// A dead worker ends the run with an exception, so the count of attempts has to live in the
// database to be known to the next call. After three throws the following run gives the file up as
// "failed", reads the other one and returns normally.
TEST(Indexer, AFileThatKillsTheWorkerIsLeftOutAfterThreeAttempts) {
    Tree tree;
    const QString poison = tree.write(QStringLiteral("poison.txt"), "This letter carries the word nightshade twice: nightshade.");
    const QString fine = tree.write(QStringLiteral("fine.txt"), "An ordinary letter about the village fair and its cakes.");
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    FakeEmbedder::failOn = QStringLiteral("nightshade");
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    int thrown = 0;
    std::map<QString, int> last;
    // Six rounds are more than the limit needs. If the indexer never gave the file up, the loop
    // would still end, and the count of throws would show the fault instead of a test that hangs.
    for (int attempt = 0; attempt < 6; ++attempt) {
        try {
            last = indexer->run(std::nullopt, std::nullopt, {}, {});
            break;
        } catch (const WorkerError&) {
            ++thrown;
            // The worker has died, so the indexer must let go of it before the next run can start
            // a new one.
            indexer->closeWorker();
        }
    }
    FakeEmbedder::failOn.clear();
    EXPECT_EQ(thrown, Indexer::maximumAttempts);
    EXPECT_EQ(stateOf(*store, poison), QStringLiteral("failed"));
    EXPECT_EQ(stateOf(*store, fine), QStringLiteral("done"));
}

// Small documents written in groups (read ahead, embedded together, one
// COMMIT per group) leave what one job at a time leaves, report the same
// events in the same order, and a file that kills the worker inside a group
// is the only one charged for it. The foreground run (the caller's priority,
// the worker started early, texts embedded while the job before is written)
// leaves the same.
TEST(Indexer, GroupedSmallDocumentsWriteWhatSingleJobsWrite) {
    Tree tree;
    for (int i = 0; i < 40; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("Note %1 on the harbour ledger and the lantern market.").arg(i).toUtf8());
    tree.write(QStringLiteral("notes/empty.txt"), "");
    tree.picture(QStringLiteral("notes/beach.jpg"), 640, 480, QColor(30, 120, 200));
    tree.longPdf(QStringLiteral("notes/report.pdf"), 3);
    // By name this file falls between n17.txt and n18.txt, so it sits among good notes inside a
    // group and not at an edge. That is the case where a whole group could be charged for the
    // fault of one file.
    const QString poison = tree.write(QStringLiteral("notes/n17x.txt"), "A note on nightshade in the herb garden.");

    // Picture vectors are left out: the fake embedder hashes the path of the
    // picture's copy, whose batch folder is numbered by jobs read.
    using Rows = std::multiset<QString>;
    // Renders the index as one line per file and segment. The multiset makes the order in which
    // SQLite returns the rows irrelevant but still counts duplicates, so a segment written twice
    // shows as a difference.
    const auto contents = [](IndexStore& store) {
        Rows rows;
        // Files are named by path and row ids are left out of the lines. The left joins keep files
        // that have no segment or no text. A text vector is compared byte by byte as hex, any
        // other only for being there or not.
        store.db().query(QStringLiteral("SELECT f.path, f.state, coalesce(f.detail, ''), coalesce(f.info, ''), "
                                        "coalesce(s.kind, ''), coalesce(s.loc, -1), coalesce(s.excerpt, ''), "
                                        "CASE WHEN s.modality = 'text' THEN coalesce(hex(s.vec), '') ELSE s.vec IS NOT NULL END, "
                                        "coalesce(t.body, '') FROM files f LEFT JOIN "
                                        "segments s ON s.file = f.id LEFT JOIN fts t ON t.rowid = s.id"),
                         {}, [&](Statement& s) {
                             QStringList row;
                             // The 9 must match the number of columns selected above; a column
                             // added there without raising it would go uncompared.
                             for (int c = 0; c < 9; ++c) row << s.text(c).value_or(QString());
                             rows.insert(row.join(QLatin1Char('|')));
                         });
        return rows;
    };
    // Gathers what one whole indexing leaves, retries included. charged counts files other than
    // the poisoned one that still carry an attempt in their info at the end, and must be 0.
    struct Run {
        std::vector<QString> events;
        Rows rows;
        int thrown = 0;
        QString poisonState;
        int charged = 0;
    };
    // Foreground: the run at the caller's priority, with the worker started
    // before the sync (as `furrow index` runs it).
    const auto indexWith = [&](int groupJobs, bool foreground = false) {
        // Each call gets an index folder of its own over the same tree, so the three ways of
        // running start from nothing and their results can be set side by side.
        TempFolder index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        auto indexer = makeIndexer(store);
        indexer->groupJobs = groupJobs;
        indexer->background = !foreground;
        // Starting the worker is the first thing done, ahead of the sync, so that it can get ready
        // while the files are still being listed.
        if (foreground) indexer->startWorkerEarly();
        indexer->sync({tree.root});
        Run run;
        FakeEmbedder::failOn = QStringLiteral("nightshade");
        // The events of all attempts collect in one list. A file reported before the worker died
        // and again after it, or one not reported at all, would therefore make this list differ
        // from that of single jobs.
        for (int attempt = 0; attempt < 6; ++attempt) {
            try {
                indexer->run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) {
                    run.events.push_back(e.path + QLatin1Char(' ') + e.state + QLatin1Char(' ') + e.note.value_or(QString()));
                });
                break;
            } catch (const WorkerError&) {
                ++run.thrown;
                indexer->closeWorker();
            }
        }
        FakeEmbedder::failOn.clear();
        run.rows = contents(*store);
        run.poisonState = stateOf(*store, poison);
        store->db().query(QStringLiteral("SELECT count(*) FROM files WHERE path != ? AND info LIKE '%attempts%'"),
                          {poison}, [&](Statement& s) { run.charged = int(s.int64(0)); });
        indexer->finish();
        return run;
    };
    const Run single = indexWith(1);
    const Run grouped = indexWith(64);
    EXPECT_EQ(grouped.thrown, Indexer::maximumAttempts);
    EXPECT_EQ(grouped.poisonState, QStringLiteral("failed"));
    EXPECT_EQ(grouped.charged, 0);
    EXPECT_EQ(grouped.events, single.events);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not both sets of
    // rows in full.
    EXPECT_TRUE(grouped.rows == single.rows) << "grouped writes differ from single jobs";
    EXPECT_EQ(single.thrown, Indexer::maximumAttempts);
    const Run foreground = indexWith(64, true);
    EXPECT_EQ(foreground.thrown, Indexer::maximumAttempts);
    EXPECT_EQ(foreground.poisonState, QStringLiteral("failed"));
    EXPECT_EQ(foreground.charged, 0);
    EXPECT_EQ(foreground.events, single.events);
    EXPECT_TRUE(foreground.rows == single.rows) << "foreground writes differ from single jobs";
}

// An embedder that answers a flight only once the next one is in its hands
// (or every text has come): it counts the flights it was asked to answer
// with nothing behind them, where a worker would sit idle while its client
// read the answer, wrote the rows and sent the next texts, and the requests
// a writer waited for itself, which can have nothing behind them.
class PipelineProbe final : public FakeEmbedder {
public:
    // texts is the number of texts the whole run will send. It tells the probe when the last
    // flight has come, which rightly has nothing behind it.
    explicit PipelineProbe(qsizetype texts) : m_texts(texts) {}
    // Reached in two ways: called directly by a writer, or from inside collectTexts() to answer a
    // flight. Only the direct call is counted here, since the texts of a flight were already added
    // to m_sent when it was submitted.
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        {
            const std::lock_guard guard(m_lock);
            if (!m_collecting) {  // a writer's own request
                m_sent += texts.size();
                ++ownRequests;
            }
        }
        return FakeEmbedder::embedTexts(texts);
    }
    // The flight is counted before the base class takes it. The lock is released before the
    // notification, so a collector that wakes can take it at once.
    void submitTexts(const QStringList& texts) override {
        {
            const std::lock_guard guard(m_lock);
            m_sent += texts.size();
            ++m_outstanding;
        }
        m_changed.notify_all();
        Embedder::submitTexts(texts);
    }
    // Waits until the flight being answered has another behind it, then lets the base class
    // answer. The flight itself still counts as outstanding during the wait, hence the 2. With
    // three flights, the first two wait for a follower and the last goes through because every
    // text has been sent.
    std::vector<std::vector<float>> collectTexts() override {
        {
            std::unique_lock lock(m_lock);
            // The wait is limited so that an indexer which sends one flight and waits for its
            // answer does not block for ever: after 30 seconds the flight is counted as unfollowed
            // and answered anyway.
            if (!m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_outstanding >= 2 || m_sent >= m_texts; }))
                ++unfollowed;
            ++collected;
            m_collecting = true;
        }
        // The lock must be free here. The base class answers through embedTexts(), which takes the
        // same mutex, and std::mutex cannot be taken twice by one thread; further flights must
        // also be able to arrive meanwhile.
        auto vectors = Embedder::collectTexts();
        const std::lock_guard guard(m_lock);
        m_collecting = false;
        --m_outstanding;
        return vectors;
    }
    // Static, so that the test can read the counts although the probe itself belongs to the
    // indexer. The test sets them to 0 before its run.
    inline static int unfollowed = 0;
    inline static int collected = 0;
    inline static int ownRequests = 0;

private:
    const qsizetype m_texts;
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Texts handed over so far, whether in flights or in direct requests. Together with
    // m_outstanding, the flights submitted and not yet answered, it decides when a collector may
    // go on; both are changed under m_lock.
    qsizetype m_sent = 0;
    int m_outstanding = 0;
    bool m_collecting = false;
};

TEST(Indexer, TheWorkerHasTheNextFlightInHandAsItAnswersOne) {
    Tree tree;
    // Each note is short enough to be one text with one vector, so the number of notes is also the
    // number of texts the probe must expect. Three flights' worth leaves flights that must have a
    // follower as well as a last one that cannot.
    const int notes = 3 * Indexer::textsPerFlight;
    for (int i = 0; i < notes; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("Note %1 on the orchard survey.").arg(i).toUtf8());
    TempFolder index;
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    Indexer indexer(store, {}, [notes] { return std::make_unique<PipelineProbe>(notes); });
    indexer.pause = 0;
    indexer.groupJobs = 64;
    indexer.background = false;
    indexer.sync({tree.root});
    PipelineProbe::unfollowed = PipelineProbe::collected = PipelineProbe::ownRequests = 0;
    const std::map<QString, int> counts = indexer.run(std::nullopt, std::nullopt, {}, {});
    EXPECT_EQ(counts.at(QStringLiteral("done")), notes);
    // Guards the next check: with no flight collected at all, the count of unfollowed ones would
    // be 0 and prove nothing.
    EXPECT_GE(PipelineProbe::collected, 2);
    EXPECT_EQ(PipelineProbe::unfollowed, 0);
    // The run's first texts too: a flight with the next behind it, never a
    // request its writer waits for with nothing else in the worker's hands.
    EXPECT_EQ(PipelineProbe::ownRequests, 0);
    EXPECT_EQ(store->counts().vectors, notes);
    indexer.finish();
}

// A document whose vector the index refuses fails alone, with nothing of it
// written, inside a group as when read by itself: the refusal comes before
// the file's first write, which a group's file makes without a savepoint of
// its own. The files around it in the group are written as usual.
TEST(Indexer, ADocumentWithARefusedVectorFailsAloneInsideAGroup) {
    Tree tree;
    for (int i = 0; i < 12; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("Note %1 on the orchard survey and the station clock.").arg(i).toUtf8());
    // By name this falls between n05.txt and n06.txt, so in the grouped case there are good notes
    // on both sides of it.
    const QString spoiled = tree.write(QStringLiteral("notes/n05x.txt"), "A note on hemlock by the mill race.");
    struct Case {
        const char* name;
        int groupJobs;
    };
    std::vector<std::map<QString, std::pair<QString, int>>> outcomes;
    for (const Case& c : {Case{"alone", 1}, Case{"grouped", 64}}) {
        SCOPED_TRACE(c.name);
        TempFolder index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        auto indexer = makeIndexer(store);
        indexer->groupJobs = c.groupJobs;
        indexer->sync({tree.root});
        FakeEmbedder::spoilOn = QStringLiteral("hemlock");
        std::map<QString, int> counts;
        // A refused vector is the fault of one file and must not end the run, unlike a worker that
        // dies. The run therefore returns its counts at the first call, with 12 notes done and
        // this one failed.
        EXPECT_NO_THROW(counts = indexer->run(std::nullopt, std::nullopt, {}, {}));
        FakeEmbedder::spoilOn.clear();
        EXPECT_EQ(counts[QStringLiteral("done")], 12);
        EXPECT_EQ(counts[QStringLiteral("failed")], 1);
        // Each file's state and the segments beside its name row.
        std::map<QString, std::pair<QString, int>> outcome;
        store->db().query(QStringLiteral("SELECT f.path, f.state, (SELECT count(*) FROM segments s WHERE s.file = f.id "
                                         "AND s.kind != 'name') FROM files f"),
                          {}, [&](Statement& s) { outcome[*s.text(0)] = {*s.text(1), int(s.int64(2))}; });
        // Name rows are left out of the count, so 0 means that nothing of the document's content
        // was kept, neither chunk nor vector.
        EXPECT_EQ(outcome[spoiled], std::make_pair(QStringLiteral("failed"), 0));
        outcomes.push_back(outcome);
        indexer->finish();
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
}

// Each small document moves the vector stamp twice through its triggers (its
// chunk's vector, its info) when read alone; a group holds the vector and
// segments stamps and moves each once, whatever the number of its files (the
// run may cut its groups short on a slow machine), and leaves no hold.
TEST(Indexer, AGroupMovesTheVectorAndSegmentsStampsOncePerGroup) {
    Tree tree;
    const int notes = 6;
    for (int i = 0; i < notes; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i), QStringLiteral("Note %1 on the harbour ledger.").arg(i).toUtf8());
    struct Case {
        const char* name;
        int groupJobs;
    };
    for (const Case& c : {Case{"alone", 1}, Case{"grouped", 64}}) {
        SCOPED_TRACE(c.name);
        TempFolder index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        auto indexer = makeIndexer(store);
        indexer->groupJobs = c.groupJobs;
        indexer->sync({tree.root});
        // A stamp that was never written reads as 0, so the differences below hold for a new index
        // too.
        const auto stamp = [&](const QString& key) { return store->meta(key).value_or(QString()).toLongLong(); };
        // Taken after the sync, whose own writes may move the stamps as well, so that the
        // differences count the run's moves alone.
        const std::int64_t vector = stamp(IndexSchema::vectorStampKey), segments = stamp(IndexSchema::segmentsStampKey);
        const std::map<QString, int> counts = indexer->run(std::nullopt, std::nullopt, {}, {});
        EXPECT_EQ(counts.at(QStringLiteral("done")), notes);
        const std::int64_t vectorMoves = stamp(IndexSchema::vectorStampKey) - vector;
        const std::int64_t segmentsMoves = stamp(IndexSchema::segmentsStampKey) - segments;
        // Six notes read alone move the vector stamp 12 times and the segments stamp 6 times. In
        // groups each stamp moves once per group, so both counts equal the number of groups: 1 if
        // all six fit in one, at most 6 if each was cut off by itself.
        if (c.groupJobs == 1) {
            EXPECT_EQ(vectorMoves, 2 * notes);
            EXPECT_EQ(segmentsMoves, notes);
        } else {
            EXPECT_GE(vectorMoves, 1);
            EXPECT_LE(vectorMoves, notes);
            EXPECT_EQ(segmentsMoves, vectorMoves);
        }
        // The hold is recorded in the database, so one left behind would outlast the run and later
        // writes would find the stamps still held.
        EXPECT_EQ(store->meta(IndexSchema::stampsHeldKey), std::nullopt);
        indexer->finish();
    }
}

// Groups are written with the connection's triggers off (the group moves the
// stamps it holds itself); a job outside a group, the attempt charged to a
// file the worker died on, and any write after the run (also after a run a
// worker ended) find them on. Triggers of the test's own count the segment
// rows and the files' info written with triggers on.
TEST(Indexer, GroupsAreWrittenWithTriggersOffAndEverythingElseWithThemOn) {
    struct Case {
        const char* name;
        int groupJobs;
        bool picture;     // one picture job, read before the notes
        bool workerDies;  // on the last note
        int segments;     // segment rows written with triggers on by the run
        int infos;        // files' info written with triggers on by the run
    };
    const int notes = 4;
    // Alone, each of the 4 notes writes one segment and one info with triggers on, giving 4 and 4.
    // In a group both counts are 0. When the worker dies, the group leaves no counted segment, and
    // the one info is the attempt charged to the last note.
    for (const Case& c : {Case{"alone", 1, false, false, notes, notes}, Case{"grouped", 64, false, false, 0, 0},
                          // The picture's image row and the row of its label (its colour).
                          Case{"picture then grouped notes", 64, true, false, 2, 1},
                          Case{"grouped, the worker dies", 64, false, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        Tree tree;
        for (int i = 0; i < notes; ++i)
            tree.write(QStringLiteral("notes/n%1.txt").arg(i),
                       QStringLiteral("Note %1 on the harbour ledger%2.").arg(i).arg(i == notes - 1 ? " nightshade" : "").toUtf8());
        if (c.picture) tree.picture(QStringLiteral("p.png"), 400, 300, QColor(30, 90, 160));
        auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
        auto indexer = makeIndexer(store);
        indexer->groupJobs = c.groupJobs;
        indexer->sync({tree.root});
        Database& db = store->db();
        // Created after the sync, so its name rows are not counted. These triggers fire on the
        // same connection the indexer writes through, and stay silent whenever it has turned
        // triggers off.
        db.execute(QStringLiteral("CREATE TABLE counted(what TEXT);\n"
                                  "CREATE TRIGGER counting AFTER INSERT ON segments BEGIN INSERT INTO counted "
                                  "VALUES('segment'); END;\n"
                                  "CREATE TRIGGER counting_info AFTER UPDATE OF info ON files BEGIN INSERT INTO counted "
                                  "VALUES('info'); END;"));
        const auto counted = [&](const char* what) {
            int n = 0;
            db.query(QStringLiteral("SELECT count(*) FROM counted WHERE what = ?"), {QString::fromLatin1(what)},
                     [&](Statement& s) { n = int(s.int64(0)); });
            return n;
        };
        if (c.workerDies) FakeEmbedder::failOn = QStringLiteral("nightshade");
        // Either way out is checked: returning normally is wrong when the worker should have died,
        // and throwing is wrong when it should not.
        try {
            indexer->run(std::nullopt, std::nullopt, {}, {});
            EXPECT_FALSE(c.workerDies);
        } catch (const WorkerError&) {
            EXPECT_TRUE(c.workerDies);
        }
        FakeEmbedder::failOn.clear();
        EXPECT_EQ(counted("segment"), c.segments);
        EXPECT_EQ(counted("info"), c.infos);
        const std::int64_t file = store->pending(std::nullopt).empty() ? 1 : store->pending(std::nullopt).front().id;
        const auto vector = store->meta(IndexSchema::vectorStampKey);
        // An ordinary write after the run, also after the one that ended in an exception. The
        // test's own count must rise by one and the vector stamp must move, which shows that
        // triggers are on again for whoever uses the store next.
        db.transaction([&] {
            store->addSegment(file, SegmentKind::chunk, Modality::text, 1.0, std::nullopt, QStringLiteral("later"),
                              std::nullopt, FakeEmbedder::vector(3), std::nullopt);
        });
        EXPECT_EQ(counted("segment"), c.segments + 1);
        EXPECT_NE(store->meta(IndexSchema::vectorStampKey), vector);
        indexer->finish();
    }
}

// A worker started early for a run with nothing to read is closed, never
// left running.
TEST(Indexer, AWorkerStartedEarlyAndNeverUsedIsClosed) {
    struct Counted : FakeEmbedder {
        // Keeps a reference to the test's counter, because the embedder may be destroyed before
        // the count is read. The counter is declared outside the block that holds the indexer and
        // so outlives both.
        explicit Counted(int& closes) : closes(closes) {}
        void close() override { ++closes; }
        int& closes;
    };
    // Started by the indexer, or begun before the indexer (and its index)
    // was made and handed to it.
    enum class Start { byTheIndexer, beforeTheIndexer };
    for (const Start start : {Start::byTheIndexer, Start::beforeTheIndexer}) {
        SCOPED_TRACE(int(start));
        Tree tree;
        int started = 0, closes = 0;
        const Indexer::MakeEmbedder make = [&] {
            ++started;
            return std::make_unique<Counted>(closes);
        };
        {
            std::future<std::unique_ptr<Embedder>> starting;
            if (start == Start::beforeTheIndexer) starting = Indexer::startEmbedder(make, false);
            auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
            Indexer indexer(store, {}, make);
            indexer.pause = 0;
            indexer.background = false;
            if (start == Start::byTheIndexer) indexer.startWorkerEarly();
            else indexer.startWorkerEarly(std::move(starting));
            indexer.sync({tree.root});
            // The tree is empty, so the run has no use for the worker and returns no counts.
            // finish() must still close it.
            EXPECT_TRUE(indexer.run(std::nullopt, std::nullopt, {}, {}).empty());
            indexer.finish();
            EXPECT_FALSE(indexer.workerIsRunning());
        }
        // Checked once the indexer is gone, so a second start or a second close made by its
        // destructor would be counted as well.
        EXPECT_EQ(started, 1);
        EXPECT_EQ(closes, 1);
    }
}

// An embedder begun before the indexer was made is the one its run embeds
// with: the indexer starts no other.
TEST(Indexer, ARunEmbedsWithTheWorkerBegunBeforeItsIndexer) {
    Tree tree;
    for (int i = 0; i < 3; ++i)
        tree.write(QStringLiteral("notes/n%1.txt").arg(i), QStringLiteral("Note %1 on the lantern market.").arg(i).toUtf8());
    int started = 0;
    const Indexer::MakeEmbedder make = [&] {
        ++started;
        return std::make_unique<FakeEmbedder>();
    };
    std::future<std::unique_ptr<Embedder>> starting = Indexer::startEmbedder(make, false);
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    Indexer indexer(store, {}, make);
    indexer.pause = 0;
    indexer.background = false;
    indexer.groupJobs = 64;
    // Handing the worker over comes before the run. If the run ignored it and called the factory
    // itself, started would be 2 at the end.
    indexer.startWorkerEarly(std::move(starting));
    indexer.sync({tree.root});
    EXPECT_EQ(indexer.run(std::nullopt, std::nullopt, {}, {}).at(QStringLiteral("done")), 3);
    EXPECT_EQ(store->counts().vectors, 3);
    indexer.finish();
    EXPECT_EQ(started, 1);
}

TEST(Indexer, EmbeddingRequestsStayShort) {
    Tree tree;
    QString text;
    // 480 sentences of about 50 characters come to some 24,000 characters, all in one file, so its
    // chunks have to be spread over requests and do not simply fit by being few.
    for (int i = 0; i < 40 * 12; ++i) text += QStringLiteral("Paragraph %1 tells of sailors, lanterns and maps. ").arg(i);
    tree.write(QStringLiteral("long.txt"), text.toUtf8());
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    // The counter keeps the largest request of earlier tests, so it starts again from 0. The check
    // that it is above 0 afterwards shows that texts were sent at all, without which the upper
    // limit would hold trivially.
    FakeEmbedder::largestRequest = 0;
    indexer->run(std::nullopt, std::nullopt, {}, {});
    EXPECT_GT(FakeEmbedder::largestRequest, 0);
    EXPECT_LE(FakeEmbedder::largestRequest, Indexer::textsPerRequest);
}

TEST(Indexer, StopBeforeTheFirstJobCommitsNothing) {
    Tree tree;
    tree.write(QStringLiteral("a.txt"), "Some words about the weather.");
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    int events = 0;
    // The stop function already says yes the first time it is asked. The run must then return with
    // no counts and no events, leave the file pending and have no worker running.
    const auto counts = indexer->run(std::nullopt, std::nullopt, [] { return true; }, [&](auto&) { ++events; });
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(store->pendingCount(), 1);
    EXPECT_FALSE(indexer->workerIsRunning());
}

TEST(Indexer, HeatAndLowPowerModePaceAndStopTheRun) {
    struct Case {
        const char* name;
        PowerConditions conditions;
        bool reads;
    };
    // The run goes on at nominal and fair heat and stops from serious upwards. Low power mode
    // stops it by itself even when the machine is cool. The warm case also sets the last flag,
    // which alone does not stop the run.
    const Case cases[] = {
        {"nominal", {ThermalState::nominal, false, false}, true},
        {"warm", {ThermalState::fair, false, true}, true},
        {"hot", {ThermalState::serious, false, false}, false},
        {"critical", {ThermalState::critical, false, false}, false},
        {"low power", {ThermalState::nominal, true, false}, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.write(QStringLiteral("a.txt"), "Some words about the weather.");
        auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
        auto indexer = makeIndexer(store);
        // The conditions come from the test and not from the machine, so the result does not
        // depend on how warm the computer running it is.
        indexer->power = [&] { return c.conditions; };
        indexer->sync({tree.root});
        int events = 0;
        const auto counts = indexer->run(std::nullopt, std::nullopt, {}, [&](auto&) { ++events; });
        EXPECT_EQ(events, c.reads ? 1 : 0) << c.name;
        EXPECT_EQ(counts.empty(), !c.reads) << c.name;
        // A run held back by heat or power returns without waiting for better conditions, and its
        // file stays pending for a later run.
        EXPECT_EQ(store->pendingCount(), c.reads ? 0 : 1) << c.name;
    }
}

TEST(Indexer, ReadsAtTheIndexingPriorityAndLeavesTheCallerAtItsOwn) {
    Tree tree;
    tree.write(QStringLiteral("a.txt"), "Some words about the weather.");
    tree.write(QStringLiteral("b.txt"), "More words about the tide tables.");
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    const CPUPriority::ThreadPolicy caller = CPUPriority::current();
    std::vector<int> reading;
    // The hook notes the priority in force as a file is read, and the event callback below does
    // the same at the time of reporting, so both halves of the work are covered.
    Indexer::setReadHook([&](const QString&) { reading.push_back(CPUPriority::current().niceness); });
    std::vector<int> writing;
    indexer->run(std::nullopt, std::nullopt, {}, [&](auto&) { writing.push_back(CPUPriority::current().niceness); });
    // The hook belongs to the class and not to this indexer, and it refers to a local vector. It
    // must be cleared before the test ends, or a later test would write into a vector that is
    // gone.
    Indexer::setReadHook({});
    // A higher niceness means a lower priority. The larger of the two is expected because the run
    // may lower the caller's priority but not raise it: a caller already nicer than the indexing
    // level keeps its own.
    const int lowered = std::max(caller.niceness, CPUPriority::indexingNiceness);
    EXPECT_EQ(reading, (std::vector<int>{lowered, lowered}));
    EXPECT_EQ(writing, (std::vector<int>{lowered, lowered}));
    EXPECT_EQ(CPUPriority::current(), caller);
}

TEST(Indexer, APictureJobReportsEverySlotInOrderWithSmallOnesSkipped) {
    Tree tree;
    for (int i = 0; i < 8; ++i) {
        // Slots 2 and 5 lie inside the job, not at its ends, so leaving them out makes the
        // positions of the embedded pictures differ from their places in the job.
        const bool small = i == 2 || i == 5;
        tree.picture(QStringLiteral("p%1.png").arg(i), small ? 100 : 400, small ? 80 : 300, QColor(i * 30, 90, 160));
    }
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    indexer->sync({tree.root});
    FakeEmbedder::requests = 0;
    std::vector<Indexer::Event> events;
    const auto counts = indexer->run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) { events.push_back(e); });
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(counts.at(QStringLiteral("done")), 6);
    EXPECT_EQ(counts.at(QStringLiteral("skipped")), 2);
    // The six pictures large enough are embedded in a single request; the two small ones neither
    // split it nor cost one of their own.
    EXPECT_EQ(FakeEmbedder::requests, 1);
    for (const auto& e : events) {
        if (e.state == QLatin1String("skipped")) {
            EXPECT_EQ(e.note, QStringLiteral("small image 100\u00d780"));
        }
    }
    int stamped = 0;
    store->db().query(QStringLiteral("SELECT count(*) FROM files WHERE state = 'skipped' AND indexed_at IS NOT NULL"), {},
                      [&](Statement& s) { stamped = int(s.int64(0)); });
    // Skipped files get their indexed_at as well: being skipped is a finished result and not a
    // file still waiting.
    EXPECT_EQ(stamped, 2);
    EXPECT_EQ((rowsByKind(*store)[{"image", "image"}]), 6);
}

// Puts the same words through two routes, a picture and a PDF page that has a picture but no text
// layer. Recognised words must end up as rows with the modality "text": an "ocr" row for the
// picture, a "page" row for the scan, each beside the row of its image vector.
TEST(Indexer, RecognisedTextGetsATextVectorLikeAnyOtherText) {
    Tree tree;
    const QStringList words{QStringLiteral("Invoice for the garden shed order"),
                            QStringLiteral("Delivery on Monday morning")};
    Fixtures::savePicture(Fixtures::textPicture(words), tree.root + QStringLiteral("/Screenshot 2024-05-01 at 10.00.00.png"));
    Fixtures::writePdf(tree.root + QStringLiteral("/scan.pdf"), {Fixtures::PdfPage{{}, Fixtures::textPicture(words)}});
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    ASSERT_EQ(indexer->sync({tree.root}).added, 2);
    indexer->run(std::nullopt, std::nullopt, {}, [](const Indexer::Event&) {});

    auto rows = rowsByKind(*store);
    EXPECT_EQ((rows[{"image", "image"}]), 1);
    EXPECT_EQ((rows[{"ocr", "text"}]), 1);
    EXPECT_EQ((rows[{"ocr", "none"}]), 0);
    EXPECT_EQ((rows[{"page_image", "image"}]), 1);
    EXPECT_EQ((rows[{"page", "text"}]), 1);
    // The words of the scanned page are in the full-text table once.
    int pageTexts = 0;
    store->db().query(QStringLiteral("SELECT count(*) FROM fts WHERE fts MATCH 'shed'"), {},
                      [&](Statement& s) { pageTexts = int(s.int64(0)); });
    // One match for the picture and one for the scanned page. A third would mean that the page's
    // words were stored with its page_image row as well as with its page row.
    EXPECT_EQ(pageTexts, 2);
}

// Each picture keeps its feature print in the index as it is read, and the
// duplicate scan reads it back. (The tests' environment turns the picture
// model off; this test turns it on.)
TEST(Indexer, PicturesKeepTheirFeaturePrints) {
    const ScopedVariable printsOn(PictureFeaturePrinter::switchVariable, QByteArray());
    if (!PictureFeaturePrinter::shared().available())
        GTEST_SKIP() << PictureFeaturePrinter::shared().error().toStdString() << ": run scripts/fetch-models.sh";
    Tree tree;
    tree.picture(QStringLiteral("beach.jpg"), 640, 480, QColor(30, 120, 200));
    auto store = std::make_shared<IndexStore>(tree.indexFolder.path(), IndexStore::mainFile);
    auto indexer = makeIndexer(store);
    ASSERT_EQ(indexer->sync({tree.root}).added, 1);
    indexer->run(std::nullopt, std::nullopt, {}, [](const Indexer::Event&) {});
    Searcher searcher(store, false);
    const auto items = searcher.duplicateItems();
    // The checks are ASSERTs here because each later line uses what the one before found: the
    // first item, its stored entry and the print in it.
    ASSERT_EQ(items.size(), 1u);
    const auto stored = searcher.storedPictures(items);
    ASSERT_TRUE(stored.count(items[0].id));
    ASSERT_TRUE(stored.at(items[0].id).print);
    const auto now = PictureFeaturePrinter::shared().printOfFile(items[0].path);
    ASSERT_TRUE(now);
    // Made from the picture's copy: as close as a re-encoded copy.
    EXPECT_LT(PictureFeaturePrint::distance(*stored.at(items[0].id).print, *now), 0.02f);
}
