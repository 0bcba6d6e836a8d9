// The BLAS thread pool of furrow processes: one thread unless the environment
// names a count. Counted on a running `furrow worker`, the longest-lived verb,
// once it has loaded the field libraries (OpenBLAS comes with them).
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Threads of process `pid` that carry the main thread's name, as BLAS pool
// threads do; threads that name themselves (Qt's, GLib's) are not counted.
// The fewest over a few looks, so a short-lived helper thread that happens to
// be running at one look is not taken for part of the pool.
int poolSizedThreads(qint64 pid) {
    const auto name = [](const QString& path) {
        QFile file(path + QStringLiteral("/comm"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    const QString process = QStringLiteral("/proc/%1").arg(pid);
    const QByteArray mainName = name(process);
    int fewest = -1;
    for (int look = 0; look < 5; ++look) {
        if (look > 0) QThread::msleep(60);
        int count = 0;
        const QDir tasks(process + QStringLiteral("/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name(tasks.filePath(task)) == mainName) ++count;
        if (fewest < 0 || count < fewest) fewest = count;
    }
    return fewest;
}

// Threads of a worker started with `blasThreads` in its environment (none:
// not set), counted once it has answered for a HEIF picture, which loads the
// field libraries (OpenBLAS among them, under OpenCV) into it; -1 when it
// never answered.
int workerThreads(std::optional<int> blasThreads, const QString& heif) {
    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OPENBLAS_NUM_THREADS"));
    if (blasThreads) environment.insert(QStringLiteral("OPENBLAS_NUM_THREADS"), QString::number(*blasThreads));
    worker.setProcessEnvironment(environment);
    worker.start(furrowPath(), {QStringLiteral("worker")});
    int count = -1;
    // Past the starting lines, to the ready line.
    bool ready = false;
    while (!ready && (worker.canReadLine() || worker.waitForReadyRead(60000)))
        while (!ready && worker.canReadLine()) ready = !worker.readLine().contains("\"starting\"");
    bool answered = false;
    if (ready) {
        worker.write("{\"op\":\"image\",\"inputs\":[\"" + heif.toUtf8() + "\"]}\n");
        while (!answered && (worker.canReadLine() || worker.waitForReadyRead(60000)))
            answered = worker.canReadLine() && worker.readLine().startsWith('{');
    }
    if (answered) count = poolSizedThreads(worker.processId());
    worker.closeWriteChannel();
    if (!worker.waitForFinished(20000)) {
        worker.kill();
        worker.waitForFinished();
    }
    return count;
}

} // namespace

TEST(BlasThreads, AFurrowProcessKeepsNoBlasPoolUnlessTheEnvironmentAsksForOne) {
    const int processors = QThread::idealThreadCount();
    if (processors < 2) GTEST_SKIP() << "one processor: no pool to tell apart";
    const int asked = std::min(processors, 4);
    QTemporaryDir folder;
    const QString heif = folder.filePath(QStringLiteral("fake.heic"));
    QFile file(heif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + QByteArray(100, '\0'));
    file.close();
    const int plain = workerThreads(std::nullopt, heif);
    const int pooled = workerThreads(asked, heif);
    ASSERT_GT(plain, 0);
    ASSERT_GT(pooled, 0);
    // The asked-for pool adds its threads beside the caller's; without the
    // setting there is none at all.
    EXPECT_EQ(pooled - plain, asked - 1) << "plain " << plain << ", with " << asked << ": " << pooled;
}
