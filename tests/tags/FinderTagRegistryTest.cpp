/*
 * Checks the tag registry against real files in a temporary folder: what it lists, which colour it
 * gives a name, and what it writes back. A test stages a JSON file or leaves it out, opens a
 * registry on the path and reads the full list, the sidebar list and the colour lookup, which can
 * differ for the same tag. Tests of saving open a second registry on the same path, since only the
 * file can carry a change over to it. The label names of a tag and the natural order of names are
 * checked at the end.
 */
#include "TagsTestEnvironment.h"

#include "tags/FinderTagRegistry.h"

#include <QFile>

namespace {

QStringList names(const QList<FinderTagItem>& items) {
    QStringList result;
    for (const FinderTagItem& item : items) result << item.name;
    return result;
}

// Matches the exact spelling, so a test can tell "Work" from "work". The pointer leads into
// `items` and is valid only as long as that list.
const FinderTagItem* find(const QList<FinderTagItem>& items, const QString& name) {
    for (const FinderTagItem& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

class FinderTagRegistryTest : public ::testing::Test {
protected:
    // Writes the staged registry and gives its path, ready for the constructor.
    QString registryFile(const QByteArray& contents) {
        return folder.write(QStringLiteral("Tallowmere/tag-registry.json"), contents);
    }
    TempFolder folder;
};

TEST_F(FinderTagRegistryTest, NoDataGivesTheSevenStandardColoursPinned) {
    // Nothing was written at this path, so the registry starts from its built-in tags.
    FinderTagRegistry registry(folder.file(QStringLiteral("none/tag-registry.json")));
    EXPECT_EQ(names(registry.allTags()), (QStringList{"Blue", "Gray", "Green", "Orange", "Purple", "Red", "Yellow"}));
    // The full list is sorted by name, while the sidebar keeps the standard colours in their own
    // order, from red to gray.
    EXPECT_EQ(names(registry.sidebarTags()),
              (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    for (const FinderTagItem& item : registry.allTags()) {
        EXPECT_TRUE(item.isPinned) << item.name.toStdString();
        EXPECT_FALSE(item.isDiscovered);
        EXPECT_TRUE(item.hasColor());
    }
    EXPECT_EQ(find(registry.allTags(), QStringLiteral("Gray"))->labelColorName(), QStringLiteral("Gray"));
}

TEST_F(FinderTagRegistryTest, BlankFavouritesPinNothing) {
    // A list of blank names is not the same as no list: it pins nothing, where a missing file pins
    // all seven. The sidebar still falls back to the standard colours, so it is never empty here.
    FinderTagRegistry registry(registryFile(R"({"FavoriteTagNames": ["", "  "]})"));
    EXPECT_EQ(names(registry.sidebarTags()),
              (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    for (const FinderTagItem& item : registry.allTags()) EXPECT_FALSE(item.isPinned) << item.name.toStdString();
}

TEST_F(FinderTagRegistryTest, FavouriteSpellingNamesTheStandardColour) {
    // "Grey" is taken as the standard colour "Gray" and lends it its spelling: it gets colour 1,
    // and no second entry named "Gray" remains. "Work" has no stored colour, so it gets 0.
    FinderTagRegistry registry(registryFile(R"({"FavoriteTagNames": ["Grey", "Work"]})"));
    const FinderTagItem* grey = find(registry.allTags(), QStringLiteral("Grey"));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->isPinned);
    EXPECT_EQ(grey->colorIndex, 1);
    EXPECT_FALSE(find(registry.allTags(), QStringLiteral("Gray")));
    EXPECT_EQ(names(registry.sidebarTags()), (QStringList{"Grey", "Work"}));
    EXPECT_EQ(registry.sidebarTags().at(1).colorIndex, 0);
}

TEST_F(FinderTagRegistryTest, StoredTagsDuplicatesAndColours) {
    // The list and the colour map treat the same entries differently. For a name that differs only
    // in case the list keeps the first entry (Work, 4) and the map takes the last (2). Red shows
    // its stored 3 in the list, but its lookup stays at the standard 6. The entry without a name
    // and the bare text "junk" are skipped without spoiling the rest.
    FinderTagRegistry registry(registryFile(R"({"FinderTags": [
        {"n": "Work", "l": 4}, {"n": "work", "l": 2}, {"n": "Red", "l": 3},
        {"n": "NoColour"}, {"l": 5}, {"n": "Loud", "l": 12}, "junk"]})"));
    const auto all = registry.allTags();
    ASSERT_TRUE(find(all, QStringLiteral("Work")));
    EXPECT_EQ(find(all, QStringLiteral("Work"))->colorIndex, 4);
    EXPECT_FALSE(find(all, QStringLiteral("work")));
    EXPECT_EQ(registry.colorIndex(QStringLiteral("Work")), 2);  // the later entry set the map
    EXPECT_EQ(find(all, QStringLiteral("Red"))->colorIndex, 3);
    EXPECT_EQ(registry.colorIndex(QStringLiteral("Red")), 6);
    EXPECT_EQ(find(all, QStringLiteral("NoColour"))->colorIndex, 0);
    EXPECT_EQ(find(all, QStringLiteral("Loud"))->colorIndex, 7);  // clamped in the list
    EXPECT_EQ(registry.colorIndex(QStringLiteral("loud")), 12);   // kept in the map
    EXPECT_EQ(all.size(), 10);  // Work, Red, NoColour, Loud + six other standard colours
}

TEST_F(FinderTagRegistryTest, ColourLookups) {
    FinderTagRegistry registry(registryFile(R"({"FinderTags": [{"n": "Project", "l": 5}]})"));
    // Lookups trim blanks and line ends and ignore case, and the spelling "grey" works even when
    // no tag has it.
    EXPECT_EQ(registry.colorIndex(QStringLiteral(" GREY ")), 1);
    EXPECT_EQ(registry.colorIndex(QStringLiteral(" project\n")), 5);
    EXPECT_EQ(registry.colorIndex(QStringLiteral("Unknown")), 0);
}

TEST_F(FinderTagRegistryTest, SortIsCaseInsensitiveAndNumeric) {
    FinderTagRegistry registry(registryFile(R"({"FinderTags": [{"n": "item10"}, {"n": "Item2"}, {"n": "alpha"}]})"));
    const QStringList all = names(registry.allTags());
    // Compared character by character, "item10" would come first, as 1 is less than 2; read as
    // numbers, 2 comes before 10.
    EXPECT_LT(all.indexOf("Item2"), all.indexOf("item10"));
    EXPECT_EQ(all.first(), QStringLiteral("alpha"));
}

TEST_F(FinderTagRegistryTest, RegisteringADiscoveredTag) {
    const QString file = folder.file(QStringLiteral("Tallowmere/tag-registry.json"));
    {
        // The block ends this registry before the later one opens, so what is found then can only
        // come from the file.
        FinderTagRegistry registry(file);
        // The name is stored trimmed, and colour 0 is allowed: the tag is then known but has no
        // colour.
        registry.registerDiscoveredTag(QStringLiteral("  Fresh  "), 0);
        const FinderTagItem* fresh = find(registry.allTags(), QStringLiteral("Fresh"));
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->colorIndex, 0);
        EXPECT_TRUE(fresh->isDiscovered);
        EXPECT_FALSE(fresh->isPinned);
        registry.registerDiscoveredTag(QStringLiteral("fresh"), 5);  // known now: no change
        EXPECT_EQ(registry.colorIndex(QStringLiteral("Fresh")), 0);
        registry.registerDiscoveredTag(QStringLiteral("Blue"), 0);  // standard: no change
        // The seven standard colours and Fresh. Neither the second "fresh", nor "Blue", nor the
        // blank name below adds an entry.
        EXPECT_EQ(registry.allTags().size(), 8);
        registry.registerDiscoveredTag(QStringLiteral("   "), 3);
        EXPECT_EQ(registry.allTags().size(), 8);
        registry.registerDiscoveredTag(QStringLiteral("Tinted"), 6);
    }
    // Kept in the registry file, so a later start knows the tags and colours.
    FinderTagRegistry later(file);
    ASSERT_TRUE(find(later.allTags(), QStringLiteral("Fresh")));
    EXPECT_EQ(later.colorIndex(QStringLiteral("tinted")), 6);
}

TEST_F(FinderTagRegistryTest, RecordedColourReplacesTheKnownOneAndIsKept) {
    const QString file = registryFile(R"({"FavoriteTagNames": ["Work"], "FinderTags": [{"n": "Work", "l": 2}]})");
    {
        FinderTagRegistry registry(file);
        // Unlike registering, recording a colour overrides the stored one. All three views must
        // follow: the lookup, the full list and the sidebar.
        registry.recordTagColor(QStringLiteral("work"), 4);
        EXPECT_EQ(registry.colorIndex(QStringLiteral("Work")), 4);
        EXPECT_EQ(find(registry.allTags(), QStringLiteral("Work"))->colorIndex, 4);
        EXPECT_EQ(registry.sidebarTags().first().colorIndex, 4);
        registry.recordTagColor(QStringLiteral("Red"), 2);  // standard colours never change
        EXPECT_EQ(registry.colorIndex(QStringLiteral("Red")), 6);
    }
    FinderTagRegistry later(file);
    EXPECT_EQ(later.colorIndex(QStringLiteral("Work")), 4);
    EXPECT_EQ(names(later.sidebarTags()), QStringList{"Work"});  // other keys survive the rewrite
}

TEST_F(FinderTagRegistryTest, AnUnreadableFileIsNeverOverwritten) {
    const QString file = registryFile("{ not json");
    FinderTagRegistry registry(file);
    // Content that cannot be parsed counts as no data, which leaves the seven standard colours.
    EXPECT_EQ(registry.allTags().size(), 7);
    registry.registerDiscoveredTag(QStringLiteral("New"), 3);
    EXPECT_EQ(registry.colorIndex(QStringLiteral("New")), 3);  // known for this run
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte: registering a tag must not replace content the registry could not
    // read, or the user's tags would be lost.
    EXPECT_EQ(stored.readAll(), QByteArray("{ not json"));
}

TEST_F(FinderTagRegistryTest, ChangesFromAnotherCopyAreKept) {
    const QString file = folder.file(QStringLiteral("Tallowmere/tag-registry.json"));
    FinderTagRegistry first(file);
    // Both are opened before either one writes, so the second starts without FromFirst. Its save
    // has to take in what the file holds by then, or the first tag would vanish.
    FinderTagRegistry second(file);
    first.registerDiscoveredTag(QStringLiteral("FromFirst"), 2);
    second.registerDiscoveredTag(QStringLiteral("FromSecond"), 3);
    FinderTagRegistry later(file);
    EXPECT_EQ(later.colorIndex(QStringLiteral("FromFirst")), 2);
    EXPECT_EQ(later.colorIndex(QStringLiteral("FromSecond")), 3);
}

TEST(FinderTagItemTest, LabelColourNames) {
    // Indexed by the colour number. The last entry stands for 8, one past the highest colour,
    // which has no name of its own.
    const char* expected[] = {"None", "Gray", "Green", "Purple", "Blue", "Yellow", "Red", "Orange", "None"};
    for (int index = 0; index <= 8; ++index)
        EXPECT_EQ(FinderTagItem({QStringLiteral("t"), index, false, false}).labelColorName(),
                  QString::fromLatin1(expected[index]));
    EXPECT_FALSE(FinderTagItem({QStringLiteral("t"), 0, false, false}).hasColor());
    EXPECT_FALSE(FinderTagItem({QStringLiteral("t"), -1, false, false}).hasColor());
}

} // namespace

#include "tags/NaturalOrder.h"

namespace {

TEST(NaturalOrderTest, Table) {
    const struct {
        const char* a;
        const char* b;
        // Zero means equal in order, not in text: case and leading zeros do not count, so "x007"
        // and "x7" tie.
        int sign;
    } cases[] = {
        {"Item2", "item10", -1}, {"item10", "Item2", 1}, {"abc", "ABC", 0}, {"a", "ab", -1},
        {"x007", "x7", 0},       {"x7", "x08", -1},      {"b", "A", 1},     {"", "", 0},
        {"v1.10", "v1.9", 1},
    };
    for (const auto& c : cases) {
        const int order = NaturalOrder::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, since only its sign is being checked.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
