// The BLAS thread pool of furrow processes: one thread unless the environment
// names a count. Counted on a running `furrow worker`, the longest-lived verb,
// once it has loaded the field libraries (OpenBLAS comes with them).
#include "Platform/FieldsModule.h"
#include "support/TestSupport.h"
#include "worker/EmbedderHeifPicture.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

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

// The thread count reaches BLAS without a change to the environment, which
// other threads read unlocked while the module loads (and programs started
// then would inherit). Run in a process of its own, the module's first load:
// the environment is an array of the test's, which is still the environment,
// unchanged, once the module is in.
TEST(BlasThreads, TheModuleLoadsWithoutChangingTheEnvironment) {
    static constexpr char child[] = "TALLOWMERE_TEST_FIRST_MODULE_LOAD";
    if (!qEnvironmentVariableIsSet(child)) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("OPENBLAS_NUM_THREADS"));
        environment.insert(QString::fromLatin1(child), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=BlasThreads.TheModuleLoadsWithoutChangingTheEnvironment")});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QByteArray output = run.readAllStandardOutput() + run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    ASSERT_FALSE(FieldsModule::isLoaded());
    // Kept to the end of the process: libraries read the environment as
    // they unload.
    static auto& entries = *new std::vector<std::string>;
    static auto& own = *new std::vector<char*>;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    for (std::string& entry : entries) own.push_back(entry.data());
    own.push_back(nullptr);
    environ = own.data();

    EmbedderHeifPicture::looksLikeHeif(QByteArray("\0\0\0\x18" "ftypheic", 12));  // loads the module
    ASSERT_TRUE(FieldsModule::isLoaded());
    EXPECT_EQ(environ, own.data());
    ASSERT_EQ(own.size(), entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(own[i], entries[i].data()) << entries[i];
    EXPECT_EQ(own.back(), nullptr);
    EXPECT_EQ(std::getenv("OPENBLAS_NUM_THREADS"), nullptr);
}
