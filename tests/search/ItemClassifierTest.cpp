/*
 * Pins which bucket a file falls into and the order in which the groups come out. The first tests
 * call the classifier directly and compare ids, titles and sort indexes. The grouping tests then
 * hand those same functions to ItemGrouping::group, which returns pairs of a bucket and its items.
 * The last test takes each group mode to its text and back.
 */
#include "search/ItemClassifier.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemClassifier, nameBuckets) {
    EXPECT_EQ(ItemClassifier::nameBucket("apple.txt"), GroupBucket("group-name-A", "A", 0, QString("textformat")));
    EXPECT_EQ(ItemClassifier::nameBucket("Apple.txt").id, "group-name-A");
    // Leading blanks are dropped before the first character is read.
    EXPECT_EQ(ItemClassifier::nameBucket("  zebra").title, "Z");
    EXPECT_EQ(ItemClassifier::nameBucket("2024 report").title, QString::fromUtf8("0\u20139"));
    EXPECT_EQ(ItemClassifier::nameBucket("_draft").sortIndex, 1001);
    EXPECT_EQ(ItemClassifier::nameBucket(QString::fromUtf8("\u03a9mega")).title, "#");
    // The accent is not folded away, so É lands among the symbols and not under E.
    EXPECT_EQ(ItemClassifier::nameBucket(QString::fromUtf8("\u00c9t\u00e9")).id, "group-name-symbol");
    // A name of blanks has no first character to read. It gets an id of its own and index 9999,
    // behind the 1001 of an ordinary symbol.
    EXPECT_EQ(ItemClassifier::nameBucket("   ").id, "group-symbol");
    EXPECT_EQ(ItemClassifier::nameBucket("   ").sortIndex, 9999);
    // Upper-casing ß gives two letters, so the part after the prefix can be longer than one
    // character.
    EXPECT_EQ(ItemClassifier::nameBucket(QString::fromUtf8("\u00df-notes")).id, "group-name-SS");
}

TEST(ItemClassifier, sizeBuckets) {
    // A size on a boundary belongs to the larger bucket: 102399 bytes is still micro, 102400 (100
    // * 1024) is small. A negative size counts as zero.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "size-zero"},          {-1, "size-zero"},         {1, "size-micro"},
        {102399, "size-micro"},    {102400, "size-small"},    {1048575, "size-small"},
        {1048576, "size-medium"},  {104857600, "size-large"}, {1073741824, "size-verylarge"},
        {4294967296, "size-huge"},
    };
    for (const auto& [bytes, id] : cases) EXPECT_EQ(ItemClassifier::sizeBucket(bytes).id, id) << bytes;
}

TEST(ItemClassifier, kindBuckets) {
    // The folder flag wins over both the kind and the .zip ending.
    EXPECT_EQ(ItemClassifier::kindBucket(FileKind::image, true, QString("photos.zip")).id, "kind-folder");
    // The archive ending overrides the image kind and is read without regard to case.
    EXPECT_EQ(ItemClassifier::kindBucket(FileKind::image, false, QString("shot.PNG.ZIP")).id, "kind-archive");
    EXPECT_EQ(ItemClassifier::kindBucket(FileKind::doc, false, QString("archive.tar.gz")).id, "kind-archive");
    EXPECT_EQ(ItemClassifier::kindBucket(FileKind::image, false, std::nullopt).title, "Images");
    EXPECT_EQ(ItemClassifier::kindBucket(std::nullopt, false, QString("a.bin")).id, "kind-other");
}

TEST(ItemClassifier, applicationAndTagBuckets) {
    EXPECT_EQ(ItemClassifier::applicationBucket("  Preview ").id, "app-preview");
    EXPECT_EQ(ItemClassifier::applicationBucket("  Preview ").title, "Preview");
    // A blank name falls back to a fixed title, and the id is built from that title in lower case,
    // space included.
    EXPECT_EQ(ItemClassifier::applicationBucket(" ").id, "app-other applications");
    // An empty tag list still gives one bucket, so an untagged file keeps a place in the grouping.
    // Index 9999 puts it behind custom tags at 100.
    EXPECT_EQ(ItemClassifier::tagBuckets({}),
              std::vector<GroupBucket>{GroupBucket("tag-untagged", "Untagged", 9999, QString("tag.slash"))});
    const auto buckets = ItemClassifier::tagBuckets({"Red", "Work"});
    EXPECT_EQ(buckets, (std::vector<GroupBucket>{
                           GroupBucket("tag-color-red", "Red", 1, QString("circle.fill"), QString("red")),
                           GroupBucket("tag-custom-work", "Work", 100, QString("tag.fill"))}));
    EXPECT_EQ(ItemClassifier::tagBuckets({"GREY"})[0],
              GroupBucket("tag-color-grey", "Grey", 7, QString("circle.fill"), QString("gray")));
}

TEST(ItemGrouping, ordersByIndexThenTitle) {
    const std::vector<QString> apps{"Safari", "Preview", "", "Safari"};
    const auto groups = ItemGrouping::group<QString>(
        apps, [](const QString& name) { return std::vector<GroupBucket>{ItemClassifier::applicationBucket(name)}; });
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first.title, "Other Applications");
    EXPECT_EQ(groups[1].first.title, "Preview");
    EXPECT_EQ(groups[2].first.title, "Safari");
    EXPECT_EQ(groups[2].second.size(), 2u);
    // Digits compare as numbers; as plain text, File 10 would come first.
    EXPECT_LT(GroupBucket("a", "File 2", 0), GroupBucket("b", "File 10", 0));
}

TEST(ItemGrouping, tagsPutOneFileIntoSeveralGroups) {
    // Three files make four groups: the first file is in two of them, and Work and work stay
    // apart.
    const std::vector<QStringList> files{{"Red", "Work"}, {}, {"work"}};
    const auto groups = ItemGrouping::group<QStringList>(files, ItemClassifier::tagBuckets);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].first.id, "tag-color-red");
    EXPECT_EQ(groups[1].first.title, "Work");
    EXPECT_EQ(groups[2].first.title, "work");
    EXPECT_EQ(groups[3].first.id, "tag-untagged");
}

TEST(ItemGroupMode, rawValues) {
    EXPECT_EQ(fromText<ItemGroupMode>(u"Date Added"), ItemGroupMode::dateAdded);
    // The text must match in case too, and the enumerator's own name is not accepted.
    EXPECT_FALSE(fromText<ItemGroupMode>(u"date added"));
    EXPECT_FALSE(fromText<ItemGroupMode>(u"dateAdded"));
    EXPECT_EQ(ItemGroupModes::date, ItemGroupMode::dateModified);
    for (ItemGroupMode mode : allItemGroupModes) EXPECT_EQ(fromText<ItemGroupMode>(toText(mode)), mode);
    EXPECT_EQ(ItemGroupModes::icon(ItemGroupMode::tags), "tag");
}

} // namespace
