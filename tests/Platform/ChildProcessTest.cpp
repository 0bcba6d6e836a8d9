#include "Platform/ChildProcess.h"
#include "Platform/CPUPriority.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = ChildProcess::Outcome::Failure;

ChildProcess::Options shell(const QString& script) {
    ChildProcess::Options options;
    options.executable = QStringLiteral("/bin/sh");
    options.arguments = {QStringLiteral("-c"), script};
    return options;
}

} // namespace

TEST(ChildProcessRun, CollectsBothOutputsAndTheExitCode) {
    ChildProcess::Options options = shell(QStringLiteral("printf \"$X\"; printf oops >&2; exit 3"));
    options.environment = {{QStringLiteral("X"), QStringLiteral("a b")}};
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 10, 1024);
    ASSERT_TRUE(outcome.finished());
    EXPECT_EQ(outcome.output, "a b");
    EXPECT_EQ(outcome.errors, "oops");
    EXPECT_EQ(outcome.exitCode, 3);
}

TEST(ChildProcessRun, PassesArgumentsLiterallyAndGivesNoInput) {
    // A shell would expand these; an argument list passes them as they are.
    ChildProcess::Options options = shell(QStringLiteral("printf '%s|' \"$@\"; cat"));
    options.arguments << QStringLiteral("name") << QStringLiteral("$HOME") << QStringLiteral("a b;rm x");
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 10, 1024);
    ASSERT_TRUE(outcome.finished());
    EXPECT_EQ(outcome.output, "$HOME|a b;rm x|");
    EXPECT_EQ(outcome.exitCode, 0);
}

TEST(ChildProcessRun, GivesExactlyTheEnvironmentAskedFor) {
    qputenv("TALLOWMERE_CHILD_TEST", "ours");
    ChildProcess::Options options = shell(QStringLiteral("printf '%s/%s' \"$TALLOWMERE_CHILD_TEST\" \"$Y\""));
    options.environment = {{QStringLiteral("Y"), QStringLiteral("given")}};
    EXPECT_EQ(ChildProcess::run(options, 10, 1024).output, "ours/given");
    options.inheritEnvironment = false;
    EXPECT_EQ(ChildProcess::run(options, 10, 1024).output, "/given");
    qunsetenv("TALLOWMERE_CHILD_TEST");
}

TEST(ChildProcessRun, EndsChildrenThatFailToFinish) {
    struct Case {
        const char* name;
        const char* script;
        qint64 maxOutput;
        Failure failure;
    };
    const Case cases[] = {
        {"runs past its time-out", "sleep 60", 1024, Failure::timedOut},
        {"closes its output and lingers", "exec >/dev/null 2>&1; sleep 60", 1024, Failure::timedOut},
        {"floods its output", "yes", 4096, Failure::tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const ChildProcess::Outcome outcome = ChildProcess::run(shell(QString::fromUtf8(c.script)), 0.3, c.maxOutput);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.exitCode, -1);
        EXPECT_LE(outcome.output.size(), c.maxOutput);
        EXPECT_LT(clock.elapsed(), 30'000);  // long before the script's own 60 s
    }
}

TEST(ChildProcessRun, CapsStandardErrorButReadsOn) {
    const ChildProcess::Outcome outcome =
        ChildProcess::run(shell(QStringLiteral("head -c 200000 /dev/zero >&2; printf done")), 10, 1024);
    ASSERT_TRUE(outcome.finished());
    EXPECT_EQ(outcome.errors.size(), ChildProcess::maxErrorBytes);
    EXPECT_EQ(outcome.output, "done");
}

TEST(ChildProcessRun, ReportsAProgramThatCannotStart) {
    ChildProcess::Options options;
    options.executable = QStringLiteral("/nonexistent/program");
    EXPECT_EQ(ChildProcess::run(options, 1, 1024).failure, Failure::launch);
    EXPECT_FALSE(ChildProcess::startDetached({QStringLiteral("/nonexistent/program")}));
    EXPECT_FALSE(ChildProcess::startDetached({}));
}

// A detached child's `ended` call reaches its caller while the application
// object is there; as the object goes, the call of a child still running is
// dropped with everything it holds, so it cannot run into the object's or the
// statics' teardown when that child ends.
TEST(ChildProcessDetached, EndedCallsAreDroppedAsTheApplicationGoes) {
    TempFolder folder;
    // Each child waits on this FIFO: the test's opening it for writing
    // returns once the child is running, and its closing ends the child.
    const QString gate = folder.file(QStringLiteral("gate"));
    ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    const QStringList child{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            QStringLiteral("read line < \"$0\"; exit 3"), gate};
    struct Ended {
        std::mutex lock;
        std::condition_variable changed;
        std::optional<int> status;
    };
    const auto startChild = [&](const std::shared_ptr<Ended>& ended) {
        return ChildProcess::startDetached(child, [ended](int status) {
            std::lock_guard guard(ended->lock);
            ended->status = status;
            ended->changed.notify_all();
        });
    };
    const auto endChild = [&](int writer) {
        EXPECT_EQ(::write(writer, "\n", 1), 1);
        ::close(writer);
    };

    const auto first = std::make_shared<Ended>();
    ASSERT_TRUE(startChild(first));
    const int firstGate = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(firstGate, 0);
    endChild(firstGate);
    {
        std::unique_lock guard(first->lock);
        ASSERT_TRUE(first->changed.wait_for(guard, std::chrono::minutes(1), [&] { return first->status.has_value(); }));
        EXPECT_EQ(*first->status, 3);
    }

    const auto second = std::make_shared<Ended>();
    ASSERT_TRUE(startChild(second));
    const int secondGate = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(secondGate, 0);
    ChildProcess::dropEndedCalls();  // as the application object's post routine does
    EXPECT_EQ(second.use_count(), 1) << "the reaper still holds the ended call of a child that outlives the application";
    endChild(secondGate);
    std::lock_guard guard(second->lock);
    EXPECT_FALSE(second->status.has_value());
}

TEST(ChildProcess, FindsExecutables) {
    EXPECT_EQ(ChildProcess::findExecutable(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
    TempFolder folder;
    EXPECT_TRUE(ChildProcess::findExecutable(folder.write(QStringLiteral("notes.txt"), "plain text")).isEmpty());
    EXPECT_TRUE(ChildProcess::findExecutable(QStringLiteral("sh")).endsWith(QStringLiteral("/sh")));
    EXPECT_TRUE(ChildProcess::findExecutable(QStringLiteral("no-such-program-here")).isEmpty());
}

// A child's error log is the user's alone, a new one and one left readable
// by an older run alike.
TEST(ChildProcess, ErrorLogIsPrivate) {
    TempFolder folder;
    const QString fresh = folder.file("fresh.log"), old = folder.write("old.log", "earlier\n");
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const QString& log : {fresh, old}) {
        ChildProcess::Options options = shell(QStringLiteral("echo said >&2"));
        options.errorLog = log;
        options.appendErrorLog = true;
        auto child = ChildProcess::launch(options);
        child->closeInput();
        EXPECT_EQ(child->waitForExit(), 0);
        EXPECT_EQ(QFile::permissions(log) & 0x0777, QFile::ReadUser | QFile::WriteUser) << log.toStdString();
    }
}

// A child runs at least at the niceness asked for, and never above the
// priority it inherits from a lowered thread (a privileged caller could
// otherwise undo the lowering). Read from outside once the launch returned.
TEST(ChildProcess, NicenessIsRaisedNeverLowered) {
    const int ours = CPUPriority::current().niceness;
    struct Case {
        bool lowered;
        int asked;
    };
    for (const Case& c : {Case{false, 5}, Case{true, 5}, Case{true, 15}}) {
        ChildProcess::Options options;
        options.executable = QStringLiteral("/bin/cat");  // waits for its input
        options.niceness = c.asked;
        std::unique_ptr<ChildProcess> child;
        if (c.lowered)
            CPUPriority::runLowered([&] { child = ChildProcess::launch(options); });
        else
            child = ChildProcess::launch(options);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child->pid()));
        ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
        const QByteArray line = stat.readAll();
        // Fields from the state on (the third) follow the name's last ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        ASSERT_GT(fields.size(), 16);
        const int expected = std::max({ours, c.asked, c.lowered ? CPUPriority::indexingNiceness : 0});
        EXPECT_EQ(fields[16].toInt(), expected) << "lowered " << c.lowered << ", asked " << c.asked;
        child->closeInput();
        EXPECT_EQ(child->waitForExit(), 0);
    }
}
