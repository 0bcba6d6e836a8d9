// The single-instance lock: taking it, finding it held (with the holder's
// id, and only a trustworthy id), the fallback when the support folder can't
// hold a lock, and a descriptor no child inherits.
#include "shell/PrimaryInstanceLock.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Kind = PrimaryInstanceLock::Acquisition::Kind;

// A child process that takes the lock and holds it until told to go.
struct Holder {
    pid_t pid = -1;
    // The child blocks reading this pipe and keeps the lock until the destructor writes a byte.
    int release[2] = {-1, -1};

    // Returns only once the child has the lock and its id is in the file: the read at the end
    // blocks until the child's ready byte arrives. Tests can therefore call acquire() straight
    // away without racing the child.
    explicit Holder(const QString& path) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        const QByteArray name = QFile::encodeName(path);
        pid = fork();
        if (pid == 0) {
            const int fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            flock(fd, LOCK_EX);
            // The same form acquire() writes: the decimal id and a newline.
            const QByteArray id = QByteArray::number(getpid()) + '\n';
            ftruncate(fd, 0);
            pwrite(fd, id.constData(), size_t(id.size()), 0);
            char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
            // Leaves without running destructors or exit handlers, so the child does not tear down
            // objects copied from the test. The end of the process closes the descriptor, which
            // releases the lock.
            _exit(0);
        }
        char byte;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }
    ~Holder() {
        char byte = 1;
        (void)!::write(release[1], &byte, 1);
        int status;
        // Once this returns the child is gone and the lock is free, and no zombie process is left.
        waitpid(pid, &status, 0);
        close(release[0]);
        close(release[1]);
    }
};

TEST(PrimaryInstanceLock, FirstCopyTakesTheLockAndWritesItsId) {
    TempFolder dir;
    // The "support" folder does not exist yet; acquire() has to create it.
    const QString path = dir.file(QStringLiteral("support/.primary-instance.lock"));
    auto result = PrimaryInstanceLock::acquire(path);
    ASSERT_EQ(result.kind, Kind::acquired);
    ASSERT_TRUE(result.lock);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::number(getpid()) + '\n');
    // Masks out the owner's bits and demands that nothing remains: 0600 passes, 0644 would not.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    // Never inherited by a child.
    EXPECT_TRUE(fcntl(result.lock->fileDescriptor(), F_GETFD) & FD_CLOEXEC);
    // Closing by hand frees the lock while the result is still in scope, so the last check can
    // take it again.
    result.lock->close();
    EXPECT_EQ(result.lock->fileDescriptor(), -1);
    // Released: the next copy takes it.
    EXPECT_EQ(PrimaryInstanceLock::acquire(path).kind, Kind::acquired);
}

TEST(PrimaryInstanceLock, SecondCopyLearnsTheHoldersId) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral(".primary-instance.lock"));
    // Declared after the folder and so destroyed before it: the child has ended by the time the
    // folder goes.
    Holder holder(path);
    const auto result = PrimaryInstanceLock::acquire(path);
    EXPECT_EQ(result.kind, Kind::heldByOther);
    // The id can only have come from the file, where the child wrote its own getpid(); fork() gave
    // the parent the same number.
    EXPECT_EQ(result.holderPid, holder.pid);
    EXPECT_FALSE(result.lock);
}

TEST(PrimaryInstanceLock, IdsThatCannotBeTrustedAreNotReported) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("lock"));
    // Creates the file and keeps it locked. The lock is advisory, so the test can still rewrite
    // the content through a descriptor of its own.
    Holder holder(path);
    struct Case {
        QByteArray content;
        bool backdate;
    };
    // Garbage, zero, negative, too large, a dead process, and this test's own
    // live parent whose start is later than the (backdated) write.
    const std::vector<Case> cases{{"abc\n", false}, {"0\n", false}, {"-5\n", false}, {"99999999999\n", false},
                                  {"4194303\n", false}, {QByteArray::number(getppid()) + '\n', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Empties the file first, or a short text such as "0\n" would leave the tail of a longer
        // one behind it.
        ASSERT_EQ(ftruncate(fd, 0), 0);
        ASSERT_EQ(pwrite(fd, c.content.constData(), size_t(c.content.size()), 0), c.content.size());
        if (c.backdate) {
            // 1000 seconds after the epoch, long before the parent process started, so the id
            // can't have been written by it. This has to follow the write, which would set the
            // time to now.
            const timeval times[2] = {{1000, 0}, {1000, 0}};
            futimes(fd, times);
        }
        EXPECT_EQ(PrimaryInstanceLock::readPID(fd), std::nullopt);
        close(fd);
    }
}

TEST(PrimaryInstanceLock, FallsBackWhenTheSupportFolderCannotHoldTheLock) {
    TempFolder dir;
    // A file where the folder should be: the lock file can't be created.
    QFile blocker(dir.file(QStringLiteral("support")));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    const QString primary = dir.file(QStringLiteral("support/.primary-instance.lock"));
    // Neither "runtime" nor the folder inside it exists, so the fallback's folders are created on
    // the way.
    const QString fallback = dir.file(QStringLiteral("runtime/tallowmere/primary-instance.lock"));
    QStringList logged;
    auto result = PrimaryInstanceLock::acquire(primary, fallback, [&](const QString& line) { logged << line; });
    ASSERT_EQ(result.kind, Kind::acquired);
    // The kind is "acquired" for either place; only the path tells that the fallback was used.
    EXPECT_EQ(result.lock->path(), fallback);
    EXPECT_FALSE(logged.isEmpty());
    // A second copy meets the same fallback lock.
    EXPECT_EQ(PrimaryInstanceLock::acquire(primary, fallback).kind, Kind::heldByOther);
}

TEST(PrimaryInstanceLock, NoLockAnywhereIsNeverAcquired) {
    TempFolder dir;
    QFile blocker(dir.file(QStringLiteral("x")));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    // Both paths run through the plain file "x", so neither lock file can be created.
    const auto result = PrimaryInstanceLock::acquire(dir.file(QStringLiteral("x/a.lock")), dir.file(QStringLiteral("x/b.lock")));
    // Kept apart from heldByOther: no lock was obtained, but no other copy was found either.
    EXPECT_EQ(result.kind, Kind::unavailable);
    EXPECT_FALSE(result.lock);
    EXPECT_FALSE(result.reason.isEmpty());
}

TEST(PrimaryInstanceLock, LinksAreNotFollowed) {
    TempFolder dir;
    const QString target = dir.file(QStringLiteral("victim"));
    QFile victim(target);
    victim.open(QIODevice::WriteOnly);
    victim.write("keep me");
    victim.close();
    const QString path = dir.file(QStringLiteral("lock"));
    // Puts a link where the lock file belongs. Opening through it and writing an id would destroy
    // the target's text, which is read back below.
    QFile::link(target, path);
    const auto result = PrimaryInstanceLock::acquire(path);
    EXPECT_EQ(result.kind, Kind::unavailable);
    QFile check(target);
    check.open(QIODevice::ReadOnly);
    EXPECT_EQ(check.readAll(), QByteArray("keep me"));
}

TEST(PrimaryInstanceLock, EmptySuiteNameIsNoSuite) {
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("Std"), dir.path());
    EXPECT_EQ(PrimaryInstanceLock::activeDefaultsSuite(defaults), std::nullopt);
    // Stores an empty text, which is not the same as no entry, yet both have to read as no suite.
    defaults.setText(QStringLiteral("defaultsSuite"), QString());
    EXPECT_EQ(PrimaryInstanceLock::activeDefaultsSuite(defaults), std::nullopt);
    defaults.setText(QStringLiteral("defaultsSuite"), QStringLiteral("Dev"));
    EXPECT_EQ(PrimaryInstanceLock::activeDefaultsSuite(defaults), QStringLiteral("Dev"));
}

} // namespace
