// The application's JSON stores over a file nested 100,000 deep or a store
// that is a symbolic link: each decoder says the file is damaged (no stack
// overflow), and the shared keeping of a damaged file sets a link aside as
// itself instead of copying its target into the store's folder.
#include "collections/CollectionRecords.h"
#include "origins/OriginsCacheFile.h"
#include "shelf/RememberedFiles.h"
#include "workflows/duplicates/DuplicateCacheFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Feeds deliberately damaged or linked files to the JSON stores and checks how they are refused
// and set aside. Two builders make texts nested 100,000 deep, one of objects and one of arrays,
// and each decoder must report damage for both. The second test works on disk, where a link and a
// regular file are kept in different ways.
QByteArray deepStoreText() {
    QByteArray text;
    for (int i = 0; i < 100000; ++i) text += "{\"a\":";
    return text + "1" + QByteArray(100000, '}');
}

// The brackets balance, so only the depth is at fault. A store that expects an array at the top
// could refuse the object text for its type alone; this one gets past that check.
QByteArray deepStoreArray() { return QByteArray(100000, '[') + QByteArray(100000, ']'); }

TEST(DamagedStoreFiles, EveryDecoderRefusesADeepFile) {
    struct Case {
        const char* store;
        // The stores report damage differently, by a variant, an exception or an empty result;
        // each row reduces that to true or false.
        std::function<bool(const QByteArray&)> damaged;
    } cases[] = {
        {"remembered files",
         [](const QByteArray& bytes) {
             // This reader takes a path instead of bytes, so the text is first written to a folder
             // of its own.
             TempFolder folder;
             return std::holds_alternative<RememberedFiles::Damaged>(
                 RememberedFiles::readArray(folder.write(QStringLiteral("pinned_files.json"), bytes)));
         }},
        {"collections",
         [](const QByteArray& bytes) {
             try {
                 CollectionFiles::decodeCollections(bytes);
                 return false;
             } catch (const std::exception&) {
                 return true;
             }
         }},
        {"duplicate scan cache", [](const QByteArray& bytes) { return !DuplicateCacheFile::decode(bytes); }},
        {"origins cache", [](const QByteArray& bytes) { return !OriginsCacheFile::decode(bytes); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.damaged(deepStoreText())) << c.store;
        EXPECT_TRUE(c.damaged(deepStoreArray())) << c.store;
    }
}

TEST(DamagedStoreFiles, ALinkedStoreIsSetAsideAsTheLinkItself) {
    TempFolder folder;
    TempFolder elsewhere;
    // Valid JSON with an array at the top, so a reader that followed the link would find nothing
    // wrong with it.
    const QByteArray secret = R"([{"secret":"someone else's"}])";
    const QString target = elsewhere.write(QStringLiteral("target.json"), secret);
    const QString store = folder.file(QStringLiteral("pinned_files.json"));
    ASSERT_TRUE(QFile::link(target, store));

    const RememberedFiles::ReadResult read = RememberedFiles::readArray(store);
    ASSERT_TRUE(std::holds_alternative<RememberedFiles::Damaged>(read)) << "read through the link";
    const QString kept = RememberedFiles::keepDamagedCopy(store);
    EXPECT_EQ(kept, store + QStringLiteral(".damaged"));
    // The kept entry is still a link to the same target, not a file holding the target's contents.
    EXPECT_EQ(QFileInfo(kept).symLinkTarget(), target);
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well to
    // show that no entry is left under the old name.
    EXPECT_FALSE(QFileInfo(store).exists() || QFileInfo(store).isSymLink());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"pinned_files.json.damaged"});
    QFile untouched(target);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    // Setting the link aside must not change the file it points to.
    EXPECT_EQ(untouched.readAll(), secret);

    // A damaged regular file is still copied aside, owner-only, and stays.
    folder.write(QStringLiteral("recently_opened.json"), "[{");
    const QString copy = RememberedFiles::keepDamagedCopy(folder.file(QStringLiteral("recently_opened.json")));
    ASSERT_FALSE(copy.isEmpty());
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "[{");
    // Masks out all but the read rights of group and others; both must be off in the copy.
    EXPECT_EQ(copied.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("recently_opened.json"))));
}

} // namespace
