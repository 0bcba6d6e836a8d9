#include "TagsTestEnvironment.h"

#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"
#include "Platform/NotificationCenter.h"
#include "tags/TagWriteError.h"

#include <QFile>
#include <QStringList>
#include <mutex>

namespace {

// ---- Colours and names ----

TEST(FinderTagNames, StandardColorIndexTable) {
    const struct {
        const char* name;
        std::optional<int> expected;
    } cases[] = {
        {"Red", 6},     {"orange", 7},  {"YELLOW", 5}, {"Green", 2}, {"blue", 4},   {"Purple", 3},
        {"Gray", 1},    {"grey", 1},    {"GREY ", 1},  {" gray\n", 1}, {"Grün", std::nullopt},
        {"Work", std::nullopt}, {"", std::nullopt}, {"Red2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinderTag::standardColorIndex(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(FinderTagNames, AreTagsEqualTable) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Gray", "grey", true},   {"Gray", " gray ", true}, {"grey", "GREY", true}, {"Work", "work", true},
        {"Work", " Work", false}, {"Work", "Work2", false}, {"Red", "Orange", false}, {"Grün", "GRÜN", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinderTag::areTagsEqual(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal)
            << c.a << " / " << c.b;
}

TEST(FinderTagNames, CasesRawValuesAndOrder) {
    EXPECT_EQ(FinderTag::standardNames(),
              (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    EXPECT_FALSE(FinderTag::fromRawValue(u"red"));
    ASSERT_TRUE(FinderTag::fromRawValue(u"Red"));
    EXPECT_EQ(FinderTag::fromRawValue(u"Red")->value(), FinderTag::red);
    EXPECT_EQ(FinderTag(FinderTag::gray).colorIndex(), 1);
    EXPECT_EQ(FinderTag(FinderTag::orange).id(), QStringLiteral("Orange"));
}

// ---- One stored entry ----

TEST(FinderTagEntries, ParseTagStringTable) {
    // Registry colours come from the shared registry; "Work" is unknown there.
    const struct {
        const char* entry;
        const char* name;
        int colour;
    } cases[] = {
        {"Red\n3", "Red", 6},          // a standard name always takes its own index
        {"Work", "Work", 0},           // no number: the registry's colour (none known)
        {"Work\n0", "Work", 0},        // a stored 0 takes the registry's colour
        {"Work\n-3", "Work", 0},       {"Work\nx", "Work", 0}, {"Work\n 4", "Work", 0},
        {"Work\n12", "Work", 7},       // clamped
        {"Work\n+5", "Work", 5},       {"Work\n4\n9", "Work", 4},
        {"Work\n99999999999999999999", "Work", 7},
        {" grey \n2", " grey ", 1},    // the name is kept exactly as stored
    };
    for (const auto& c : cases) {
        const FileTag tag = FinderTag::parseTagString(QString::fromUtf8(c.entry));
        EXPECT_EQ(tag.name, QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(tag.colorIndex, c.colour) << c.entry;
    }
}

// ---- Tags on files ----

// Records every change notice posted while it lives.
class NoticeRecorder {
public:
    NoticeRecorder()
        : m_token(NotificationCenter::defaultCenter().addObserver(
              QString::fromLatin1(FinderTag::tagsDidChangeNotification),
              [this](const QString& name, const NotificationCenter::Payload& payload) {
                  std::lock_guard guard(m_lock);
                  m_notices << name + QLatin1Char(' ') + payload.value(QStringLiteral("path")).toString();
              })) {}
    QStringList notices() {
        std::lock_guard guard(m_lock);
        return m_notices;
    }

private:
    std::mutex m_lock;
    QStringList m_notices;
    ObserverToken m_token;  // last: unregistered before the list goes
};

QByteArray storedTags(const QString& path) {
    return FileAttributes::read(path, FinderTag::userTagsXattrKey).value_or(QByteArray());
}

class FinderTagFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_USER_ATTRIBUTES(folder);
        file = folder.write(QStringLiteral("note.txt"), "hello");
        FinderTag::invalidateTagCache();
    }
    TempFolder folder;
    QString file;
};

TEST_F(FinderTagFiles, UntaggedFileHasNoTags) {
    EXPECT_TRUE(FinderTag::readTags(file).isEmpty());
    EXPECT_TRUE(FinderTag::readTags(folder.file(QStringLiteral("missing"))).isEmpty());
}

TEST_F(FinderTagFiles, ReadsNamesSharedWithFileManagers) {
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Blue,Project,,grey"), 0);
    const QList<FileTag> tags = FinderTag::readTags(file);
    EXPECT_EQ(tags, (QList<FileTag>{{"Blue", 4}, {"Project", 0}, {"grey", 1}}));
    EXPECT_EQ(FinderTag::tags(file), (QStringList{"Blue", "Project", "grey"}));
    EXPECT_TRUE(FinderTag::hasTag(QStringLiteral("Gray"), file));
    EXPECT_FALSE(FinderTag::hasTag(QStringLiteral("Red"), file));
}

TEST_F(FinderTagFiles, InvalidUtf8ReadsAsNoTags) {
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", QByteArray("Work,\xff\xfe", 7)), 0);
    EXPECT_TRUE(FinderTag::readTags(file).isEmpty());
}

TEST_F(FinderTagFiles, WritesNamesInOrderAndNotifies) {
    NoticeRecorder recorder;
    FinderTag::writeTags({{"Blue", 4}, {"Work", 0}}, file);
    EXPECT_EQ(storedTags(file), QByteArray("Blue,Work"));
    EXPECT_EQ(recorder.notices(), QStringList{QStringLiteral("com.tallowmere.fileTagsDidChange ") + file});
    EXPECT_EQ(FinderTag::readTags(file), (QList<FileTag>{{"Blue", 4}, {"Work", 0}}));
}

TEST_F(FinderTagFiles, WritingNoTagsRemovesTheAttributeAndStillNotifies) {
    FinderTag::writeTags({{"Work", 0}}, file);
    NoticeRecorder recorder;
    FinderTag::writeTags({}, file);
    EXPECT_FALSE(FileAttributes::read(file, "user.xdg.tags"));
    EXPECT_EQ(recorder.notices().size(), 1);
    // Again, with no attribute left to remove: no error, still a notice.
    FinderTag::writeTags({}, file);
    EXPECT_EQ(recorder.notices().size(), 2);
}

TEST_F(FinderTagFiles, FailedWriteThrowsWithTheSystemErrorAndStillNotifies) {
    NoticeRecorder recorder;
    const QString missing = folder.file(QStringLiteral("gone.txt"));
    try {
        FinderTag::writeTags({{"Work", 0}}, missing);
        FAIL() << "expected an error";
    } catch (const TagWriteError& error) {
        EXPECT_EQ(error.systemError(), ENOENT);
        EXPECT_EQ(error.message(), QStringLiteral("Failed to write user tags xattr: %1").arg(ENOENT));
    }
    EXPECT_EQ(recorder.notices().size(), 1);
}

TEST_F(FinderTagFiles, NamesThatTheSharedFormatCannotHoldAreRefused) {
    FinderTag::writeTags({{"Keep", 0}}, file);
    NoticeRecorder recorder;
    EXPECT_THROW(FinderTag::addTag(QStringLiteral("a,b"), std::nullopt, file), TagWriteError);
    EXPECT_EQ(storedTags(file), QByteArray("Keep"));
    EXPECT_EQ(recorder.notices().size(), 1);
}

TEST_F(FinderTagFiles, ReadsAreCachedForFiveSecondsAndWritesInvalidate) {
    FinderTag::writeTags({{"One", 0}}, file);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"One"});
    // Another program changes the tags: the cached answer stands.
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Other"), 0);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"One"});
    FinderTag::invalidateTagCache(file);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Other"});
    FinderTag::writeTags({{"Two", 0}}, file);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Two"});
}

TEST_F(FinderTagFiles, ReadThroughALinkIsCachedUnderBothPaths) {
    const QString link = folder.file(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Shared"), 0);
    EXPECT_EQ(FinderTag::tags(link), QStringList{"Shared"});
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Changed"), 0);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Shared"});  // stored under the target too
    FinderTag::invalidateTagCache(link);                        // drops link and target
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Changed"});
}

TEST_F(FinderTagFiles, AddingReadsTheFileFreshSoAnotherProgramsTagSurvives) {
    FinderTag::writeTags({{"Mine", 0}}, file);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Mine"});  // now cached
    // A file manager adds a tag a moment later, within the cache lifetime.
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Mine,Theirs"), 0);
    FinderTag::addTag(QStringLiteral("Added"), std::nullopt, file);
    EXPECT_EQ(storedTags(file), QByteArray("Mine,Theirs,Added"));

    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Mine,Theirs,Added,Late"), 0);
    FinderTag::removeTag(QStringLiteral("Mine"), file);
    EXPECT_EQ(storedTags(file), QByteArray("Theirs,Added,Late"));
}

TEST_F(FinderTagFiles, AddingAnExistingTagWithoutColourWritesNothing) {
    FinderTag::writeTags({{"Gray", 1}}, file);
    NoticeRecorder recorder;
    FinderTag::addTag(QStringLiteral("grey"), std::nullopt, file);
    EXPECT_TRUE(recorder.notices().isEmpty());
    EXPECT_EQ(storedTags(file), QByteArray("Gray"));
}

TEST_F(FinderTagFiles, AddingAnExistingTagWithANewColourKeepsItsNameAndPlace) {
    FinderTag::writeTags({{"Plan", 0}, {"Gray", 1}, {"Last", 0}}, file);
    NoticeRecorder recorder;
    FinderTag::addTag(QStringLiteral("gray"), 4, file);
    EXPECT_EQ(recorder.notices().size(), 1);
    EXPECT_EQ(storedTags(file), QByteArray("Plan,Gray,Last"));
}

TEST_F(FinderTagFiles, AddingANewTagClampsTheColourAndRegistersIt) {
    FinderTag::addTag(QStringLiteral("Clamped"), 9, file);
    EXPECT_EQ(storedTags(file), QByteArray("Clamped"));
    // The registry keeps the colour as given; readers clamp it.
    EXPECT_EQ(FinderTagRegistry::shared().colorIndex(QStringLiteral("Clamped")), 9);
    FinderTag::invalidateTagCache();
    EXPECT_EQ(FinderTag::readTags(file), (QList<FileTag>{{"Clamped", 7}}));
    const auto all = FinderTagRegistry::shared().allTags();
    const auto it = std::find_if(all.cbegin(), all.cend(), [](const FinderTagItem& item) {
        return item.name == QLatin1String("Clamped");
    });
    ASSERT_NE(it, all.cend());
    EXPECT_TRUE(it->isDiscovered);
    EXPECT_EQ(it->colorIndex, 7);
}

TEST_F(FinderTagFiles, AddingAStandardColourNameUsesItsColour) {
    FinderTag::addTag(QStringLiteral("orange"), std::nullopt, file);
    EXPECT_EQ(FinderTag::readTags(file), (QList<FileTag>{{"orange", 7}}));
}

TEST_F(FinderTagFiles, RemovingATagTheFileDoesNotCarryWritesNothing) {
    FinderTag::writeTags({{"Keep", 0}}, file);
    NoticeRecorder recorder;
    FinderTag::removeTag(QStringLiteral("Absent"), file);
    EXPECT_TRUE(recorder.notices().isEmpty());
    FinderTag::removeTag(QStringLiteral("keep"), file);
    EXPECT_EQ(recorder.notices().size(), 1);
    EXPECT_FALSE(FileAttributes::read(file, "user.xdg.tags"));
}

TEST_F(FinderTagFiles, ToggleAddsThenRemoves) {
    FinderTag::toggleTag(QStringLiteral("Flip"), std::nullopt, file);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Flip"});
    FinderTag::toggleTag(QStringLiteral("flip"), std::nullopt, file);
    EXPECT_TRUE(FinderTag::tags(file).isEmpty());
}

TEST_F(FinderTagFiles, ColourGivenOnWriteIsRememberedForTheName) {
    FinderTag::writeTags({{"Colourful", 3}}, file);
    FinderTag::invalidateTagCache();
    const QString other = folder.write(QStringLiteral("other.txt"), "x");
    ASSERT_EQ(FileAttributes::write(other, "user.xdg.tags", "colourful"), 0);
    EXPECT_EQ(FinderTag::readTags(other), (QList<FileTag>{{"colourful", 3}}));
}

// ---- Listing tagged files ----

TEST_F(FinderTagFiles, FindsTaggedFilesWithinAFolder) {
    const QString a = folder.write(QStringLiteral("a/one.txt"), "1");
    const QString b = folder.write(QStringLiteral("b/c/two.txt"), "2");
    const QString hidden = folder.write(QStringLiteral(".hidden/three.txt"), "3");
    folder.write(QStringLiteral("b/untagged.txt"), "4");
    for (const QString& path : {a, b, hidden}) ASSERT_EQ(FileAttributes::write(path, "user.xdg.tags", "x,Grey"), 0);
    ASSERT_TRUE(QFile::link(a, folder.file(QStringLiteral("link.txt"))));

    QStringList found = FinderTag::spotlightFind(QStringLiteral("gray"), folder.path(), 300);
    found.sort();
    EXPECT_EQ(found, (QStringList{a, b}));
    EXPECT_EQ(FinderTag::spotlightFind(QStringLiteral("GREY"), folder.path(), 1).size(), 1);
    EXPECT_TRUE(FinderTag::spotlightFind(QStringLiteral("gray"), folder.path(), 0).isEmpty());
    EXPECT_TRUE(FinderTag::spotlightFind(QStringLiteral("y"), folder.path(), 10).isEmpty());
    EXPECT_TRUE(FinderTag::spotlightFind(QStringLiteral("x\""), folder.path(), 10).isEmpty());
}

TEST_F(FinderTagFiles, AWalkStoppedByItsBudgetSaysSo) {
    // Six entries in all: the fixture's note, a folder and four tagged files.
    for (int i = 0; i < 4; ++i) {
        const QString path = folder.write(QStringLiteral("d/%1.txt").arg(i), "x");
        ASSERT_EQ(FileAttributes::write(path, "user.xdg.tags", "Work"), 0);
    }
    const struct {
        const char* name;
        int maxEntries;
        int limit;
        qsizetype files;
        bool cutShort;
    } cases[] = {
        {"budget larger than the folder", 100, 100, 4, false},
        {"budget exactly the folder", 6, 100, 4, false},
        {"budget smaller than the folder", 3, 100, -1, true},
        {"limit reached first is no cut", 100, 2, 2, false},
    };
    for (const auto& c : cases) {
        const TaggedFiles found = FinderTag::findTagged(QStringLiteral("work"), folder.path(), c.limit,
                                                        TagWalkBudget{c.maxEntries, 8'000});
        EXPECT_EQ(found.cutShort, c.cutShort) << c.name;
        if (c.files >= 0) {
            EXPECT_EQ(found.files.size(), c.files) << c.name;
        } else {
            EXPECT_LT(found.files.size(), 4) << c.name;
        }
    }
    // No time at all: cut short before the first entry.
    EXPECT_TRUE(FinderTag::findTagged(QStringLiteral("work"), folder.path(), 100, TagWalkBudget{100, -1}).cutShort);
}

} // namespace

namespace {

TEST_F(FinderTagFiles, TheReadCacheIsBounded) {
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "Before"), 0);
    EXPECT_EQ(FinderTag::tags(file), QStringList{"Before"});
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.tags", "After"), 0);
    // Past 2000 cached paths the cache is emptied, so the changed file is read again.
    for (int i = 0; i < 2001; ++i) FinderTag::readTags(folder.file(QStringLiteral("missing-%1").arg(i)));
    EXPECT_EQ(FinderTag::tags(file), QStringList{"After"});
}

} // namespace
