/*
 * Runs DuplicateScanner::findExactDuplicates over real files in a temporary folder and checks
 * which ones it groups, in what order and under which id. A Fixture writes the files and builds
 * the matching item list by hand, so a test can record a size or time that disagrees with the
 * disk, or list a file that is not there. names() flattens a returned group, so members and order
 * are checked in one comparison. The later tests pass a cancel flag or a progress callback to step
 * in during a scan or to count the bytes read.
 */
#include "cleanup/DuplicateScanner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Fixture {
    TempFolder folder;
    std::vector<DuplicateItem> items;

    // The returned reference points into items, so the next add or addMissing may leave it
    // dangling when the vector grows. Copy what is needed at once, as the tests do with .path.
    const DuplicateItem& add(const QString& name, const QByteArray& contents, double modified,
                             std::optional<std::int64_t> recordedSize = {})
    {
        const auto path = folder.write(name, contents);
        items.push_back({std::int64_t(items.size() + 1), path, recordedSize.value_or(contents.size()), modified, {}, {}});
        return items.back();
    }
    const DuplicateItem& addMissing(const QString& name, std::int64_t size, double modified)
    {
        // Nothing is written: the item claims a size for a path with no file behind it, so only an
        // attempt to read it shows that it is gone.
        items.push_back({std::int64_t(items.size() + 1), folder.file(name), size, modified, {}, {}});
        return items.back();
    }
};

std::vector<QString> names(const DuplicateGroup& group)
{
    std::vector<QString> result;
    for (const auto& item : group.files)
        result.push_back(item.name());
    return result;
}

} // namespace

TEST(DuplicateScanner, NothingToCompare)
{
    Fixture f;
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates({}).empty());
    f.add("a", "1", 1);
    f.add("b", "22", 1);
    // Two empty files agree in size and contents, yet they must not form a group.
    f.add("e1", "", 1);
    f.add("e2", "", 1);
    f.add("c", "abc", 1);
    f.add("d", "abd", 1);  // same size, other bytes
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(f.items).empty());
}

TEST(DuplicateScanner, GroupsIdenticalFilesOldestFirst)
{
    Fixture f;
    f.add("new", "same bytes", 30);
    f.add("old", "same bytes", 10);
    // Also 10 bytes long, so size alone cannot tell it from the rest; as the oldest file it would
    // stand first if it were let in.
    f.add("other", "diff bytes", 5);
    f.add("mid", "same bytes", 20);
    const auto groups = DuplicateScanner::findExactDuplicates(f.items);
    ASSERT_EQ(groups.size(), 1u);
    const auto& group = groups[0];
    EXPECT_EQ(names(group), (std::vector<QString>{"old", "mid", "new"}));
    EXPECT_EQ(group.kind, DuplicateGroup::MatchKind::exact);
    EXPECT_EQ(group.similarity, 1.0);
    EXPECT_FALSE(group.chosenKeeperID);
    const auto digest = QCryptographicHash::hash("same bytes", QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(group.id, "exact-" + QString::fromLatin1(digest.left(12)));
    // "exact-" has 6 characters and the shortened digest 12.
    EXPECT_EQ(group.id.size(), 18);
    EXPECT_EQ(DuplicateScanner::findExactDuplicates(f.items).at(0).id, group.id);
}

TEST(DuplicateScanner, EqualTimesKeepCandidateOrder)
{
    Fixture f;
    // The names run against the alphabet, so sorting ties by name would turn the expected order
    // round.
    f.add("z", "xx", 7);
    f.add("a", "xx", 7);
    EXPECT_EQ(names(DuplicateScanner::findExactDuplicates(f.items).at(0)), (std::vector<QString>{"z", "a"}));
}

TEST(DuplicateScanner, StaleRecordedSizeIsNotGrouped)
{
    Fixture f;
    f.add("a", "contents", 1);
    // Both files hold the same 8 bytes, but this one is recorded with 99, and equal contents do
    // not make up for differing recorded sizes.
    f.add("b", "contents", 2, 99);
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(f.items).empty());
}

TEST(DuplicateScanner, UnreadableFilesAreLeftOut)
{
    Fixture three;
    three.add("a", "abc", 1);
    three.addMissing("gone", 3, 2);
    three.add("c", "abc", 3);
    const auto groups = DuplicateScanner::findExactDuplicates(three.items);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(groups[0]), (std::vector<QString>{"a", "c"}));

    // With one of two files gone, a single readable file is left, and one file is no group.
    Fixture two;
    two.add("a", "abc", 1);
    two.addMissing("gone", 3, 2);
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(two.items).empty());
}

TEST(DuplicateScanner, HardLinksAreOneFile)
{
    Fixture f;
    const auto original = f.add("a", "linked", 1).path;
    const auto link = f.folder.file("link");
    ASSERT_EQ(::link(original.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    // The link is 6 bytes long like "linked" and has its own path and id, so only the file system
    // can show that it is the same file as "a". Deleting it would free nothing.
    f.items.push_back({9, link, 6, 2, {}, {}});
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(f.items).empty());

    // A real copy makes a group, and the link still stays out: with time 2 it would otherwise
    // stand between "a" (1) and "copy" (3).
    f.add("copy", "linked", 3);
    const auto groups = DuplicateScanner::findExactDuplicates(f.items);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(groups[0]), (std::vector<QString>{"a", "copy"}));
}

TEST(DuplicateScanner, LargestReclaimableFirst)
{
    Fixture f;
    f.add("b1", "fifteen bytes!!", 1);
    f.add("b2", "fifteen bytes!!", 2);
    f.add("a1", "ten bytes!", 1);
    f.add("a2", "ten bytes!", 2);
    f.add("a3", "ten bytes!", 3);
    const auto groups = DuplicateScanner::findExactDuplicates(f.items);
    ASSERT_EQ(groups.size(), 2u);
    // Keeping one file of each group frees 2 x 10 = 20 bytes here and 1 x 15 = 15 in the other, so
    // the group with the smaller files comes first.
    EXPECT_EQ(groups[0].reclaimableBytes(), 20);
    EXPECT_EQ(groups[1].reclaimableBytes(), 15);
}

TEST(DuplicateScanner, LargeFilesDifferingInTheLastByte)
{
    Fixture f;
    // The odd 17 bytes keep the size from being a multiple of a round block size, so the changed
    // byte of "z" falls in a short remainder.
    QByteArray big(3 * 1024 * 1024 + 17, 'q');
    f.add("x", big, 1);
    f.add("y", big, 2);
    big.back() = 'r';
    f.add("z", big, 3);
    const auto groups = DuplicateScanner::findExactDuplicates(f.items);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(groups[0]), (std::vector<QString>{"x", "y"}));
}

TEST(DuplicateScanner, CancelledScanReturnsNothing)
{
    Fixture f;
    // Even and odd numbers get different letters: two sets of 20 copies, which an uncancelled scan
    // would have to report. An empty result therefore comes from the flag.
    for (int i = 0; i < 40; ++i)
        f.add(QStringLiteral("f%1").arg(i), QByteArray(1000, char('a' + i % 2)), i);
    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(f.items, &cancelled).empty());

    // Cancelled part way, from the progress report of the first hashed file.
    std::atomic<bool> later{false};
    const auto groups = DuplicateScanner::findExactDuplicates(
        f.items, &later, [&](std::int64_t, std::int64_t, std::int64_t) { later = true; });
    EXPECT_TRUE(groups.empty());
}

// Same-size files that differ in one byte somewhere, or not at all: the
// answer is the whole-file comparison's wherever the byte lies, for sizes
// around the blocks read at each end first.
TEST(DuplicateScanner, OneByteApartAnywhere)
{
    struct Case {
        std::int64_t size;
        std::int64_t changed;  // -1: identical
    };
    // With 4096-byte blocks at each end, 20000 bytes have their last block at 15904, so 4095 and
    // 15904 are the inner edges and 10000 lies between. At size 8193 the blocks cover 0-4095 and
    // 4097-8192, which leaves byte 4096 as the only one outside both.
    const std::vector<Case> cases{
        {1, -1},           {1, 0},           {4096, 4095},         {4097, 4096},       {8192, 8191},
        {8193, 4096},      {8193, 8192},     {20000, 10000},       {20000, 4095},      {20000, 15904},
        {20000, -1},       {300000, 150000}, {300000, 299999},     {300000, 0},        {300000, -1},
    };
    for (const auto& [size, changed] : cases) {
        SCOPED_TRACE(testing::Message() << "size " << size << ", changed at " << changed);
        Fixture f;
        QByteArray bytes(qsizetype(size), '\0');
        // The pattern repeats every 251 bytes, which does not divide 4096, so blocks taken at
        // different offsets do not look alike by accident.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 % 251);
        f.add("a", bytes, 1);
        f.add("b", bytes, 2);
        const QByteArray original = bytes;
        // Flipping one bit always changes the byte, whatever value the pattern put there.
        if (changed >= 0)
            bytes[qsizetype(changed)] = char(bytes[qsizetype(changed)] ^ 0x20);
        f.add("c", bytes, 3);
        const auto groups = DuplicateScanner::findExactDuplicates(f.items);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(names(groups[0]), changed < 0 ? (std::vector<QString>{"a", "b", "c"})
                                                : (std::vector<QString>{"a", "b"}));
        // The id comes from the digest of the whole contents, even for sizes where the end blocks
        // already cover the file.
        EXPECT_EQ(groups[0].id,
                  "exact-" + QString::fromLatin1(QCryptographicHash::hash(original, QCryptographicHash::Sha256).toHex().left(12)));
    }
}

// Files told apart by their first or last block are not read whole.
TEST(DuplicateScanner, EndsTellFilesApartWithoutReadingThem)
{
    Fixture f;
    QByteArray bytes(4 * 1024 * 1024, 'm');
    f.add("a", bytes, 1);
    bytes.front() = 'x';
    f.add("b", bytes, 2);
    // Restored so that "c" differs from "a" in its last byte only.
    bytes.front() = 'm';
    bytes.back() = 'x';
    f.add("c", bytes, 3);
    std::int64_t read = 0, done = 0, total = 0;
    const auto groups = DuplicateScanner::findExactDuplicates(f.items, nullptr, [&](auto files, auto all, auto bytes) {
        done = files;
        total = all;
        read = bytes;
    });
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(done, 3);
    EXPECT_EQ(total, 3);
    // Two blocks for each of three files make at most 24576 bytes, against 12 MiB for reading them
    // whole. The files still count as done above.
    EXPECT_LE(read, 3 * 2 * 4096);
}

// A file removed after its ends were read but before it is read whole is
// left out; its copies still group.
TEST(DuplicateScanner, FileVanishingMidScan)
{
    Fixture f;
    const QByteArray bytes(100000, 'v');
    f.add("a", bytes, 1);
    f.add("b", bytes, 2);
    const auto gone = f.add("c", bytes, 3).path;
    bool removed = false;
    // The first progress report removes the file; the flag stops later reports from trying again
    // and overwriting the result with a failure.
    const auto groups = DuplicateScanner::findExactDuplicates(f.items, nullptr, [&](auto, auto, auto) {
        if (!removed)
            removed = QFile::remove(gone);
    });
    // Without this check the test could not tell a file that vanished from one that was never
    // removed.
    EXPECT_TRUE(removed);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(groups[0]), (std::vector<QString>{"a", "b"}));
}
