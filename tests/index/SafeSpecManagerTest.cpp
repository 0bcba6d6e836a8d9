/*
 * Suppression marks are paths with a deadline, and these tests follow them through a manager, its
 * JSON ledger in the scratch folder and the notification it posts. Time is a plain variable in the
 * fixture, so a test moves the clock by changing it instead of waiting. Where two processes
 * matter, two managers share a clock and a scratch folder but not a notification center, which
 * leaves the ledger file to carry marks between them. The later tests turn to the scratch folder
 * itself.
 */
#include "index/SafeSpecManager.h"
#include "support/TestSupport.h"
#include "Platform/ClaimedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Members are built in this order and destroyed in reverse, so the manager comes last: it is given
// the center, and its clock reads now through the captured this. That pointer also means a fixture
// must stay where it was built.
struct SpecFixture {
    double now = 1'000'000.0;
    NotificationCenter center;
    TempFolder temp;
    SafeSpecManager manager{[this] { return now; }, center};
    SpecFixture() { manager.setCustomScratchDirectory(temp.file(QStringLiteral("Scratch"))); }
    QString ledger() const { return temp.file(QStringLiteral("Scratch/.suppressed_paths.json")); }
};

// An ASSERT in a helper ends only the helper, so after a failed open or rename the calling test is
// marked failed but runs on.
void writeLedger(const QString& path, const QByteArray& bytes) {
    QFile file(path + QStringLiteral(".new"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Replaced whole, as the other process does: a new inode every time.
    ASSERT_EQ(rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}

} // namespace

TEST(SafeSpecManager, ALongerSuppressionIsNeverShortened) {
    SpecFixture f;
    const QString path = QStringLiteral("/Users/a/Movies/clip.mov");
    f.manager.suppress(path, 30);
    // The shorter request asks for 1,000,005 while 1,000,030 is already held, so the later
    // deadline stands.
    f.manager.suppress(path, 5);
    EXPECT_EQ(f.manager.suppressionDeadline(path), f.now + 30);
    f.manager.suppress(path, 60);
    EXPECT_EQ(f.manager.suppressionDeadline(path), f.now + 60);
}

TEST(SafeSpecManager, PathsAreStandardisedAndExact) {
    SpecFixture f;
    // The dot goes and x/.. cancels out, leaving /Users/a/Movies/clip.mov, the spelling asked for
    // next. The parent folder is not covered by the mark.
    f.manager.suppress(QStringLiteral("/Users/a/Movies/./x/../clip.mov"), 30);
    EXPECT_TRUE(f.manager.isSuppressed(QStringLiteral("/Users/a/Movies/clip.mov")));
    EXPECT_FALSE(f.manager.isSuppressed(QStringLiteral("/Users/a/Movies")));
}

TEST(SafeSpecManager, DeadlineIsInclusiveAndExpiredEntriesLeave) {
    SpecFixture f;
    const QString path = QStringLiteral("/a/b");
    f.manager.suppress(path, 10);
    // The clock now equals the deadline, 1,000,010, which still counts as suppressed; a thousandth
    // of a second later it does not.
    f.now += 10;
    EXPECT_TRUE(f.manager.isSuppressed(path));
    f.now += 0.001;
    EXPECT_FALSE(f.manager.isSuppressed(path));
    // The next write leaves the expired entry out of the ledger.
    f.manager.suppress(QStringLiteral("/a/c"), 10);
    QFile file(f.ledger());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("/a/b"));
    EXPECT_TRUE(text.contains("/a/c"));
}

TEST(SafeSpecManager, NotificationCarriesPathsAndDeadlineAndEmptyListIsSilent) {
    SpecFixture f;
    int calls = 0;
    QVariantMap last;
    auto token = f.center.addObserver(SafeSpecManager::safeSpecDidSuppressPaths,
                                      [&](const QString&, const QVariantMap& payload) {
                                          ++calls;
                                          last = payload;
                                      });
    f.manager.suppress(QStringList{}, 30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(QFileInfo::exists(f.ledger()));
    f.manager.suppress(QStringList{QStringLiteral("/x/./a"), QStringLiteral("/x/b")}, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last.value(QStringLiteral("paths")).toStringList(),
              QStringList({QStringLiteral("/x/a"), QStringLiteral("/x/b")}));
    EXPECT_EQ(last.value(QStringLiteral("deadline")).toDouble(), f.now + 30);
}

TEST(SafeSpecManager, LedgerOfAnotherProcessIsSeenWhenItChanges) {
    SpecFixture writer;
    NotificationCenter otherCenter;
    SafeSpecManager reader([&] { return writer.now; }, otherCenter);
    reader.setCustomScratchDirectory(writer.temp.file(QStringLiteral("Scratch")));

    const QString path = QStringLiteral("/shared/x");
    // Asked before the writer has made a mark, the reader must not settle on this answer: its next
    // lookup has to pick up the changed ledger.
    EXPECT_FALSE(reader.isSuppressed(path));
    writer.manager.suppress(path, 30);
    EXPECT_EQ(reader.suppressionDeadline(path), writer.now + 30);

    // Only past deadlines: nothing changes.
    writeLedger(writer.ledger(), QByteArray("{\"/shared/old\":") + QByteArray::number(writer.now - 5, 'f', 3) + "}");
    EXPECT_FALSE(reader.isSuppressed(QStringLiteral("/shared/old")));
}

TEST(SafeSpecManager, AHeldLookupAnswersFromMemoryUntilTheLedgerIsReloaded) {
    SpecFixture writer;
    NotificationCenter otherCenter;
    SafeSpecManager reader([&] { return writer.now; }, otherCenter);
    reader.setCustomScratchDirectory(writer.temp.file(QStringLiteral("Scratch")));
    const QString path = QStringLiteral("/shared/x");
    writer.manager.suppress(path, 30);
    // The mark is already in the ledger, but a held lookup does not read the file, so the reader
    // knows nothing of it until reloadLedger.
    EXPECT_EQ(reader.heldSuppressionDeadline(path), std::nullopt);
    reader.reloadLedger();
    EXPECT_EQ(reader.heldSuppressionDeadline(QStringLiteral("/shared/./x")), writer.now + 30);
    // Past its deadline the entry is gone, with no ledger read in between.
    writer.now += 31;
    EXPECT_EQ(reader.heldSuppressionDeadline(path), std::nullopt);
    // With the clock turned back, the deadline lies ahead again. The lookup still finds nothing,
    // which shows that the expired entry was dropped from memory and not just hidden by the time
    // check.
    writer.now -= 31;
    EXPECT_EQ(reader.heldSuppressionDeadline(path), std::nullopt);
}

// A released path is free at once here and, at its next ledger read, in the
// other process; other paths keep their marks, and so does a mark the other
// process set for its own write.
TEST(SafeSpecManager, AReleasedPathIsFreeInBothProcesses) {
    SpecFixture app;
    NotificationCenter otherCenter;
    SafeSpecManager helper([&] { return app.now; }, otherCenter);
    helper.setCustomScratchDirectory(app.temp.file(QStringLiteral("Scratch")));
    const QString restored = QStringLiteral("/docs/notes.txt");
    const QString other = QStringLiteral("/docs/export.mov");
    const QString helpersOwn = QStringLiteral("/docs/sheet.pdf");
    app.manager.suppress(QStringList{restored, other}, 30);
    // Each side adds to the same ledger, so this write must keep the two marks already there; the
    // helper finds restored after its reload below.
    helper.suppress(helpersOwn, 30);
    // Both have read the marks before one is released.
    ASSERT_TRUE(app.manager.isSuppressed(helpersOwn));
    helper.reloadLedger();
    ASSERT_TRUE(helper.heldSuppressionDeadline(restored));

    // The list names the helper's own path too. The app's release must not take away a mark the
    // helper set, so at the end the helper still reports the full deadline for that path, while
    // restored is gone for both.
    app.manager.release({QStringLiteral("/docs/./notes.txt"), helpersOwn});
    EXPECT_FALSE(app.manager.isSuppressed(restored));
    helper.reloadLedger();
    EXPECT_EQ(helper.heldSuppressionDeadline(restored), std::nullopt);
    EXPECT_FALSE(helper.isSuppressed(restored));
    EXPECT_EQ(helper.suppressionDeadline(other), app.now + 30);
    EXPECT_EQ(app.manager.suppressionDeadline(other), app.now + 30);
    EXPECT_EQ(helper.suppressionDeadline(helpersOwn), app.now + 30);
}

TEST(SafeSpecManager, BrokenLedgerIsIgnoredUntilItChanges) {
    SpecFixture f;
    NotificationCenter otherCenter;
    SafeSpecManager reader([&] { return f.now; }, otherCenter);
    reader.setCustomScratchDirectory(f.temp.file(QStringLiteral("Scratch")));
    QDir().mkpath(f.temp.file(QStringLiteral("Scratch")));
    const QByteArray future = QByteArray::number(f.now + 100, 'f', 3);
    writeLedger(f.ledger(), "{not json");
    EXPECT_FALSE(reader.isSuppressed(QStringLiteral("/p")));
    // This one parses as JSON, but the deadline is a string instead of a number, and it must not
    // count as a mark.
    writeLedger(f.ledger(), "{\"/p\": \"soon\"}");
    EXPECT_FALSE(reader.isSuppressed(QStringLiteral("/p")));
    // A changed file is read again.
    QByteArray good = "{\"/p\":" + future + "}";
    writeLedger(f.ledger(), good);
    EXPECT_EQ(reader.suppressionDeadline(QStringLiteral("/p")), f.now + 100);
}

TEST(SafeSpecManager, ScratchFolderIsPrivateAndFlushKeepsDotEntries) {
    SpecFixture f;
    const QString scratch = f.manager.scratchDirectory();
    struct stat status {};
    ASSERT_EQ(lstat(QFile::encodeName(scratch).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    f.manager.suppress(QStringLiteral("/a"), 30);
    f.temp.write(QStringLiteral("Scratch/capture.png"), "x");
    f.temp.write(QStringLiteral("Scratch/export/part/frame.jpg"), "x");
    f.temp.write(QStringLiteral("Scratch/.keep"), "x");
    // A link that leads out of the scratch folder: the link goes, the target stays.
    const QString outside = f.temp.write(QStringLiteral("outside/precious.txt"), "keep me");
    ASSERT_EQ(symlink(QFile::encodeName(f.temp.file(QStringLiteral("outside"))).constData(),
                      QFile::encodeName(scratch + QStringLiteral("/escape")).constData()), 0);
    // A clip an export is still writing (another process's, say) is held.
    const auto running = ClaimedFile::create(scratch + QStringLiteral("/running.mp4"));
    f.manager.autoFlushScratchDirectory();
    // Hidden is needed for the names that begin with a dot; without it neither .keep nor the
    // ledger would show up in the list.
    QStringList left = QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral(".keep"), QStringLiteral(".suppressed_paths.json"),
                                 QStringLiteral("running.mp4")}));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST(SafeSpecManager, PlantedLinkInPlaceOfTheScratchFolderIsNotFollowed) {
    TempFolder temp;
    NotificationCenter center;
    // The fixture is not used because its constructor names the scratch folder at once, and here
    // the link must be in place before the manager is pointed at it.
    SafeSpecManager manager(SafeSpecManager::systemClock, center);
    const QString target = temp.write(QStringLiteral("victim/file.txt"), "x");
    const QString scratch = temp.file(QStringLiteral("Scratch"));
    ASSERT_EQ(symlink(QFile::encodeName(temp.file(QStringLiteral("victim"))).constData(),
                      QFile::encodeName(scratch).constData()), 0);
    manager.setCustomScratchDirectory(scratch);
    manager.autoFlushScratchDirectory();
    EXPECT_TRUE(QFileInfo::exists(target));
    // isDir follows links and would also be true for the planted one, so the isSymLink check is
    // what proves that a real folder took its place.
    EXPECT_TRUE(QFileInfo(scratch).isDir());
    EXPECT_FALSE(QFileInfo(scratch).isSymLink());
}

TEST(SafeSpecManager, ARemovedScratchFolderIsMadeAgainForTheLedger) {
    SpecFixture f;
    f.manager.suppress(QStringLiteral("/a"), 30);
    ASSERT_TRUE(QDir(f.temp.file(QStringLiteral("Scratch"))).removeRecursively());
    // The ledger went with the folder, so this write has to create both again.
    f.manager.suppress(QStringLiteral("/b"), 30);
    EXPECT_TRUE(QFileInfo::exists(f.ledger()));
}
