// One writer per index: a second indexer on the same index file is refused
// with the first one's process id, two `furrow index` runs at once never
// store a segment twice, a commit that finds its file read meanwhile
// writes nothing, and a finished run leaves no log beside the index.
#include "indexing/Indexer.h"

#include "extract/Fixtures.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "indexing/UnitVectorEmbedder.h"
#include "support/ScopedVariable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

std::int64_t count(IndexStore& store, const QString& sql) {
    std::int64_t n = 0;
    store.db().query(sql, {}, [&](Statement& s) { n = s.int64(0); });
    return n;
}

// Segments stored more than once: the same file, kind and place twice.
std::int64_t repeatedSegments(IndexStore& store) {
    return count(store, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM segments WHERE kind != 'name' "
                                       "GROUP BY file, kind, loc HAVING count(*) > 1)"));
}

struct FurrowRun {
    int status = -1;
    QByteArray out, err;
};

FurrowRun runFurrow(const QStringList& args) {
    QProcess process;
    process.start(furrowPath(), args);
    process.waitForFinished(240000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString paragraphs(int count, const QString& topic) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Paragraph %1 of the %2 notes, about tides, lanterns and harbour walls. ").arg(i).arg(topic);
    return text;
}

} // namespace

TEST(IndexWriters, OneIndexerPerIndexFileAtATime) {
    TempFolder index;
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    auto code = std::make_shared<IndexStore>(index.path(), IndexStore::codeFile);
    {
        auto first = unitVectorIndexer(store);
        try {
            unitVectorIndexer(store);
            FAIL() << "a second writer was let in";
        } catch (const IndexerError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("(pid %1)").arg(getpid()))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(store->file()));
        }
        EXPECT_NO_THROW(unitVectorIndexer(code));  // the code index has a writer of its own
    }
    EXPECT_NO_THROW(unitVectorIndexer(store));  // released with the first writer
}

TEST(IndexWriters, ACommitFindingItsFileReadMeanwhileAddsNothing) {
    TempFolder tree, index, scratch;
    tree.write(QStringLiteral("notes.txt"), paragraphs(30, QStringLiteral("river")).toUtf8());
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    Fixtures::savePicture(picture, tree.file(QStringLiteral("photo.png")));
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    auto indexer = unitVectorIndexer(store);
    indexer->sync({tree.path()});
    const std::vector<FileRecord> pending = store->pending();
    ASSERT_EQ(pending.size(), 2u);
    for (const FileRecord& file : pending) {
        SCOPED_TRACE(file.path.toStdString());
        const Indexer::Job job{{file}, std::nullopt};
        const Indexer::Prepared prepared
            = Indexer::prepare(job, indexer->options(), scratch.file(QString::number(file.id)));
        const std::vector<Indexer::Result> first = indexer->commit(prepared);
        ASSERT_EQ(first.front().state, QStringLiteral("done"));
        const std::int64_t segments = count(*store, QStringLiteral("SELECT count(*) FROM segments"));
        const std::int64_t words = count(*store, QStringLiteral("SELECT count(*) FROM fts"));
        // The same job committed again stands for a second writer that read the file too.
        const std::vector<Indexer::Result> again = indexer->commit(prepared);
        EXPECT_EQ(again.front(),
                  (Indexer::Result{QStringLiteral("done"), QStringLiteral("read meanwhile by another writer")}));
        EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM segments")), segments);
        EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM fts")), words);
    }
    EXPECT_EQ(repeatedSegments(*store), 0);
}

// Inside a group, where a file's writes have no savepoint of their own, the
// file found read meanwhile still adds nothing, and the group's other files
// are committed with it.
TEST(IndexWriters, AGroupedCommitFindingItsFileReadMeanwhileAddsNothing) {
    TempFolder tree, index, scratch;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        tree.write(QString::fromLatin1(name), paragraphs(3, QString::fromLatin1(name)).toUtf8());
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    auto indexer = unitVectorIndexer(store);
    indexer->sync({tree.path()});
    std::vector<Indexer::Prepared> prepared;
    for (const FileRecord& file : store->pending())
        prepared.push_back(Indexer::prepare(Indexer::Job{{file}, std::nullopt}, indexer->options(),
                                            scratch.file(QString::number(file.id))));
    ASSERT_EQ(prepared.size(), 4u);
    // The first writer: the first and the last file.
    for (const size_t early : {size_t(0), size_t(3)})
        ASSERT_EQ(indexer->commit(prepared[early]).front().state, QStringLiteral("done"));
    const std::int64_t segments = count(*store, QStringLiteral("SELECT count(*) FROM segments"));
    Database& db = store->db();
    db.beginGroup();
    std::vector<Indexer::Result> results;
    for (const Indexer::Prepared& job : prepared) results.push_back(indexer->commit(job).front());
    EXPECT_NO_THROW(db.commitGroup());
    const Indexer::Result meanwhile{QStringLiteral("done"), QStringLiteral("read meanwhile by another writer")};
    EXPECT_EQ(results[0], meanwhile);
    EXPECT_EQ(results[3], meanwhile);
    EXPECT_EQ(results[1].state, QStringLiteral("done"));
    EXPECT_EQ(results[2].state, QStringLiteral("done"));
    EXPECT_GT(count(*store, QStringLiteral("SELECT count(*) FROM segments")), segments);
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM files WHERE state = 'done'")), 4);
    EXPECT_EQ(repeatedSegments(*store), 0);
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM fts")),
              count(*store, QStringLiteral("SELECT count(*) FROM segments")));
}

TEST(IndexWriters, ASecondFurrowOnABusyIndexExitsNamingTheWriter) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway.");
    tree.write(QStringLiteral("docs/stuck.txt"), "This file holds the first writer up.");
    QProcess service;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("stuck.txt"));
    service.setProcessEnvironment(environment);
    service.start(furrowPath(), {QStringLiteral("index-service"), QStringLiteral("--index"), index.path(),
                                 QStringLiteral("--backfill"), tree.file(QStringLiteral("docs"))});
    ASSERT_TRUE(service.waitForStarted());
    // The service holds the lock from its start; its "sync" event comes after.
    QElapsedTimer timer;
    timer.start();
    while (!service.readAllStandardOutput().contains("\"sync\"") && timer.elapsed() < 120000)
        service.waitForReadyRead(200);

    const FurrowRun second = runFurrow({QStringLiteral("index"), tree.file(QStringLiteral("docs")), QStringLiteral("--index"),
                               index.path()});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.contains(
        QStringLiteral("is being written by another process (pid %1)").arg(service.processId()).toUtf8()))
        << second.err.toStdString();
    service.kill();
    service.waitForFinished();

    const FurrowRun after = runFurrow({QStringLiteral("index"), tree.file(QStringLiteral("docs")), QStringLiteral("--index"),
                              index.path()});
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
}

TEST(IndexWriters, TwoFurrowIndexRunsAtOnceStoreEverySegmentOnce) {
    TempFolder tree, index, clean;
    for (int i = 0; i < 6; ++i)
        tree.write(QStringLiteral("docs/%1.txt").arg(i), paragraphs(40 + 20 * i, QString::number(i)).toUtf8());
    const QStringList args{QStringLiteral("index"), tree.file(QStringLiteral("docs")), QStringLiteral("--index")};

    std::vector<FurrowRun> runs(2);
    std::thread other([&] { runs[1] = runFurrow(args + QStringList{index.path()}); });
    runs[0] = runFurrow(args + QStringList{index.path()});
    other.join();
    int finished = 0;
    for (const FurrowRun& run : runs) {
        if (run.status == 0) ++finished;
        else EXPECT_TRUE(run.err.contains("is being written by another process")) << run.err.toStdString();
    }
    EXPECT_GE(finished, 1);
    ASSERT_EQ(runFurrow(args + QStringList{index.path()}).status, 0);  // whatever a refused run left is read now
    ASSERT_EQ(runFurrow(args + QStringList{clean.path()}).status, 0);

    IndexStore twice(index.path(), IndexStore::mainFile);
    IndexStore once(clean.path(), IndexStore::mainFile);
    EXPECT_EQ(repeatedSegments(twice), 0);
    const QString perFile = QStringLiteral("SELECT count(*) FROM segments");
    EXPECT_EQ(count(twice, perFile), count(once, perFile));
    EXPECT_EQ(count(twice, QStringLiteral("SELECT count(*) FROM fts")), count(once, QStringLiteral("SELECT count(*) FROM fts")));
}

// A run of many small notes wakes the log copier near its end; the fold at
// the end must not find that copy still under way and leave the log (6 MB
// for 1,000 notes, read through by every later search).
TEST(IndexWriters, AFinishedRunFoldsItsLogIntoTheIndex) {
    const ScopedVariable noModel("FURROW_TEXT_MODEL", "none");
    TempFolder tree, index;
    for (int i = 0; i < 1000; ++i)
        tree.write(QStringLiteral("notes/%1.txt").arg(i), paragraphs(12, QString::number(i)).toUtf8());
    const FurrowRun run = runFurrow({QStringLiteral("index"), tree.file(QStringLiteral("notes")), QStringLiteral("--index"),
                                     index.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QFileInfo log(index.file(IndexStore::mainFile + QStringLiteral("-wal")));
    EXPECT_TRUE(!log.exists() || log.size() == 0) << log.size() << " bytes left in the log";
    IndexStore store(index.path(), IndexStore::mainFile);
    EXPECT_EQ(count(store, QStringLiteral("SELECT count(*) FROM files")), 1000);
}
