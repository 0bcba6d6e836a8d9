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

    const DuplicateItem& add(const QString& name, const QByteArray& contents, double modified,
                             std::optional<std::int64_t> recordedSize = {})
    {
        const auto path = folder.write(name, contents);
        items.push_back({std::int64_t(items.size() + 1), path, recordedSize.value_or(contents.size()), modified, {}, {}});
        return items.back();
    }
    const DuplicateItem& addMissing(const QString& name, std::int64_t size, double modified)
    {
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
    EXPECT_EQ(group.id.size(), 18);
    EXPECT_EQ(DuplicateScanner::findExactDuplicates(f.items).at(0).id, group.id);
}

TEST(DuplicateScanner, EqualTimesKeepCandidateOrder)
{
    Fixture f;
    f.add("z", "xx", 7);
    f.add("a", "xx", 7);
    EXPECT_EQ(names(DuplicateScanner::findExactDuplicates(f.items).at(0)), (std::vector<QString>{"z", "a"}));
}

TEST(DuplicateScanner, StaleRecordedSizeIsNotGrouped)
{
    Fixture f;
    f.add("a", "contents", 1);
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
    f.items.push_back({9, link, 6, 2, {}, {}});
    EXPECT_TRUE(DuplicateScanner::findExactDuplicates(f.items).empty());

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
    EXPECT_EQ(groups[0].reclaimableBytes(), 20);
    EXPECT_EQ(groups[1].reclaimableBytes(), 15);
}

TEST(DuplicateScanner, LargeFilesDifferingInTheLastByte)
{
    Fixture f;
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
