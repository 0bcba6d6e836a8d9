// Attempts against files that end the helper: only the file the reading
// marker names when the helper dies is counted (never a file read ahead,
// never an orderly stop or SIGTERM), and a file that used up its attempts is
// left out alone, without being read again, while the rest of its job is read.
#include "indexing/Indexer.h"

#include "extract/Fixtures.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/MarkerFile.h"
#include "indexing/UnitVectorEmbedder.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>
#include <mutex>
#include <set>

namespace {

// Files never charged are missing from the map, so comparing the whole map with an expected one
// also proves that no other file was charged. Rows whose info is null or not JSON are skipped.
// Counts come back as text, hence "1" and not 1.
std::map<QString, QString> attemptsByPath(IndexStore& store) {
    std::map<QString, QString> out;
    store.db().query(QStringLiteral("SELECT path, json_extract(info, '$.attempts') FROM files "
                                    "WHERE json_valid(info) AND json_extract(info, '$.attempts') IS NOT NULL"),
                     {}, [&](Statement& s) { out[*s.text(0)] = *s.text(1); });
    return out;
}

// A null detail reads as an empty string. A path the index doesn't hold gives two empty strings,
// so a lost row fails the comparison instead of passing unseen.
std::pair<QString, QString> stateAndDetail(IndexStore& store, const QString& path) {
    std::pair<QString, QString> out;
    store.db().query(QStringLiteral("SELECT state, coalesce(detail, '') FROM files WHERE path = ?"), {path},
                     [&](Statement& s) { out = {*s.text(0), *s.text(1)}; });
    return out;
}

// An absent marker reads the same as an empty one. The content is the path in the file system's
// encoding, so compare it with QFile::encodeName() of a path, not with a QString.
QByteArray markerOf(const QString& index) {
    return MarkerFile::named(Indexer::readingMarkerPath(index + QStringLiteral("/index.sqlite"))).value_or(QByteArray());
}

// Four photographs, `hang.jpg` the newest so that it leads its job.
QStringList fourPhotos(const TempFolder& tree) {
    QStringList paths;
    // The times start a day back and rise by 60 seconds a picture: p0.jpg gets the base, hang.jpg
    // the base plus 180 seconds.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < 4; ++i) {
        const QString path = tree.file(i == 3 ? QStringLiteral("photos/hang.jpg") : QStringLiteral("photos/p%1.jpg").arg(i));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(50 * i, 100, 200 - 40 * i));
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(Fixtures::savePicture(image, path));
        QFile file(path);
        // Setting a time needs an open file, and ReadWrite opens it without truncating the
        // picture. It has to follow the save, which would set the time anew.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime);
        paths << path;
    }
    return paths;
}

// furrow index-service with a reader that hangs on "hang.jpg", stopped by a
// signal once the reading marker names that file.
void hangAndSignal(const TempFolder& tree, const TempFolder& index, int signal) {
    // A failed ASSERT returns from this function alone, and the calling test goes on. The child
    // doesn't outlive such a return, since QProcess kills a running process when it is destroyed.
    QProcess service;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("hang.jpg"));
    service.setProcessEnvironment(environment);
    service.start(furrowPath(), {QStringLiteral("index-service"), QStringLiteral("--index"), index.path(),
                                 QStringLiteral("--backfill"), tree.file(QStringLiteral("photos"))});
    ASSERT_TRUE(service.waitForStarted());
    const QByteArray hang = QFile::encodeName(tree.file(QStringLiteral("photos/hang.jpg")));
    QElapsedTimer timer;
    timer.start();
    // After the sync the marker no longer holds what the previous helper left.
    QByteArray out;
    // One timer covers this loop and the next, so both waits share the 120 seconds.
    while (!out.contains("\"sync\"") && timer.elapsed() < 120000 && service.state() == QProcess::Running) {
        service.waitForReadyRead(100);
        // Output is gathered because the awaited word may arrive split over two reads.
        out += service.readAllStandardOutput();
    }
    while (markerOf(index.path()) != hang && timer.elapsed() < 120000) service.waitForFinished(100);
    ASSERT_EQ(markerOf(index.path()), hang) << service.readAllStandardError().toStdString();
    ::kill(pid_t(service.processId()), signal);
    ASSERT_TRUE(service.waitForFinished(30000));
    // CrashExit means the process was ended by a signal. It is expected for SIGTERM too, so the
    // helper may not turn that signal into a normal exit.
    EXPECT_EQ(service.exitStatus(), QProcess::CrashExit);
}

} // namespace

TEST(IndexerAttempts, TheNextWriterChargesOnlyTheFileTheDeadHelperWasReading) {
    TempFolder tree, index;
    tree.write(QStringLiteral("a.txt"), "Notes on the lighthouse keeper.");
    const QString b = tree.write(QStringLiteral("b.txt"), "Minutes of the choir meeting.");
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    unitVectorIndexer(store)->sync({tree.path()});
    {
        // The inner block closes the file, which flushes the path to disk before the next indexer
        // is made.
        QFile marker(Indexer::readingMarkerPath(store->file()));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(QFile::encodeName(b));
    }
    // Making the indexer is enough to charge the file and empty the marker: both are checked
    // before anything is run.
    auto indexer = unitVectorIndexer(store);
    EXPECT_EQ(attemptsByPath(*store), (std::map<QString, QString>{{b, QStringLiteral("1")}}));
    EXPECT_EQ(markerOf(index.path()), QByteArray());
    // A stop after the first job: the job read ahead is not charged.
    int jobs = 0;
    // The stop condition turns true with the first event, so one of the two files is read and the
    // other stays pending.
    indexer->run(std::nullopt, std::nullopt, [&] { return jobs > 0; }, [&](const Indexer::Event&) { ++jobs; });
    EXPECT_EQ(store->pendingCount(), 1);
    const auto attempts = attemptsByPath(*store);
    // A map without b.txt passes as well; what the loop rules out is a charge on a.txt.
    for (const auto& [path, n] : attempts) EXPECT_EQ(path, b) << "charged: " << path.toStdString();
    EXPECT_EQ(markerOf(index.path()), QByteArray());
}

TEST(IndexerAttempts, APictureThatUsedUpItsAttemptsIsLeftOutAloneWithoutBeingRead) {
    TempFolder tree, index;
    const QStringList photos = fourPhotos(tree);
    const QString hang = photos.back();
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    auto indexer = unitVectorIndexer(store);
    indexer->sync({tree.path()});
    // The row must exist by now, so this follows the sync. The count is stored as text, and it
    // replaces whatever info held.
    store->db().run(QStringLiteral("UPDATE files SET info = '{\"attempts\":\"3\"}' WHERE path = ?"), {hang});

    std::mutex lock;
    std::set<QString> read;
    // The hook is static and captures locals by reference, so it has to be cleared before this
    // test returns. The lock lets it be called from several threads.
    Indexer::setReadHook([&](const QString& path) {
        std::lock_guard guard(lock);
        read.insert(path);
    });
    const auto counts = indexer->run(std::nullopt, std::nullopt, {}, {});
    Indexer::setReadHook({});
    EXPECT_EQ(read.count(hang), 0u);
    EXPECT_EQ(read.size(), 3u);
    // The picture left out still counts as failed, so the totals add up to all four.
    EXPECT_EQ(counts, (std::map<QString, int>{{QStringLiteral("done"), 3}, {QStringLiteral("failed"), 1}}));
    EXPECT_EQ(stateAndDetail(*store, hang),
              (std::pair<QString, QString>{"failed", "left out: reading it stopped the indexer 3 times"}));
    for (const QString& photo : photos.mid(0, 3)) EXPECT_EQ(stateAndDetail(*store, photo).first, QStringLiteral("done"));
}

TEST(IndexerAttempts, SigtermBlamesNobodyAndThreeKillsLeaveOutOnlyTheHangingPicture) {
    TempFolder tree, index;
    const QStringList photos = fourPhotos(tree);
    const QString hang = photos.back();

    hangAndSignal(tree, index, SIGTERM);
    EXPECT_EQ(markerOf(index.path()), QByteArray());  // emptied on the way out
    // A kill is charged when the next service starts, not when the store is opened here. After the
    // first kill nothing is charged, after the second "1", after the third "2"; the service
    // started below adds the last one.
    for (int kill = 0; kill < Indexer::maximumAttempts; ++kill) {
        SCOPED_TRACE(kill);
        hangAndSignal(tree, index, SIGKILL);
        IndexStore store(index.path(), IndexStore::mainFile);
        // Counted by the next writer; the previous kills are counted by now.
        std::map<QString, QString> charged;
        if (kill > 0) charged[hang] = QString::number(kill);
        EXPECT_EQ(attemptsByPath(store), charged);
    }

    // This service would still hang on hang.jpg, so reaching "idle" shows that the picture was
    // passed over.
    QProcess service;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("hang.jpg"));
    service.setProcessEnvironment(environment);
    service.start(furrowPath(), {QStringLiteral("index-service"), QStringLiteral("--index"), index.path(),
                                 QStringLiteral("--backfill"), tree.file(QStringLiteral("photos"))});
    ASSERT_TRUE(service.waitForStarted());
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains("\"idle\"") && timer.elapsed() < 240000) {
        service.waitForReadyRead(200);
        out += service.readAllStandardOutput();
    }
    EXPECT_TRUE(out.contains("\"idle\"")) << out.toStdString() << service.readAllStandardError().toStdString();
    service.write("stop\n");
    EXPECT_TRUE(service.waitForFinished(60000));

    IndexStore store(index.path(), IndexStore::mainFile);
    EXPECT_EQ(stateAndDetail(store, hang),
              (std::pair<QString, QString>{"failed", "left out: reading it stopped the indexer 3 times"}));
    for (const QString& photo : photos.mid(0, 3)) EXPECT_EQ(stateAndDetail(store, photo).first, QStringLiteral("done"));
}
