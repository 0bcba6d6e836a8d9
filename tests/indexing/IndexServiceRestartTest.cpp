// New files a killed index-service left pending are read by the next one
// without a backfill: the set of new files lives in the index.
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Gathers standard output until the event text appears, the time runs out or the process ends, and
// returns what it has in each case, so callers check the content themselves. The search covers
// everything gathered so far, so an event split between two reads is still found.
QByteArray runUntil(QProcess& service, const QByteArray& event, int timeoutMs = 240000) {
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains(event) && timer.elapsed() < timeoutMs && service.state() != QProcess::NotRunning) {
        service.waitForReadyRead(200);
        out += service.readAllStandardOutput();
    }
    return out;
}

} // namespace

TEST(IndexServiceRestart, NewFilesLeftByAKilledServiceAreReadByTheNextOne) {
    TempFolder tree, index;
    tree.write(QStringLiteral("docs/a.txt"), "A letter about the mountain railway.");
    tree.write(QStringLiteral("docs/b.txt"), "Minutes of the choir meeting.");
    const QString stuck = tree.write(QStringLiteral("docs/stuck.txt"), "This one holds the first service up.");
    {
        // The newest file is read first: the service hangs before reading the others.
        QFile file(stuck);
        // Setting a file time needs an open file, and this mode keeps the text already written.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
    }
    const QStringList args{QStringLiteral("index-service"), QStringLiteral("--index"), index.path(),
                           tree.file(QStringLiteral("docs"))};
    {
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the first process gets this variable; the second can therefore read stuck.txt
        // normally.
        environment.insert(QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("stuck.txt"));
        first.setProcessEnvironment(environment);
        first.start(furrowPath(), args);
        ASSERT_TRUE(first.waitForStarted());
        const QByteArray out = runUntil(first, "\"sync\"");
        ASSERT_TRUE(out.contains("\"new\":3")) << out.toStdString();
        first.kill();
        // The first process must be gone before the second one opens the same index.
        first.waitForFinished();
    }
    QProcess second;
    second.start(furrowPath(), args);
    ASSERT_TRUE(second.waitForStarted());
    const QByteArray out = runUntil(second, "\"idle\"");
    // The tree has not changed between the runs, so a count of 3 comes from what the index
    // remembered.
    EXPECT_TRUE(out.contains("\"new\":3")) << out.toStdString();
    second.write("stop\n");
    EXPECT_TRUE(second.waitForFinished(60000));

    IndexStore store(index.path(), IndexStore::mainFile);
    // Once all three files are read, nothing is pending and the stored set is gone, not merely
    // empty.
    EXPECT_EQ(store.pendingCount(), 0);
    EXPECT_EQ(store.newFiles(), std::nullopt);
}
