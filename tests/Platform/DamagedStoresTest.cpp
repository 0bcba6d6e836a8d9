// The stores of the core read through StoreFile: a file nested past the
// depth limit, or a store that is a symbolic link, is damaged. Each store
// starts afresh without crashing, keeps what it found (set aside under a new
// name, or left untouched where that is the store's rule) and never reads
// or copies a link's target.
#include "Platform/StoreFile.h"
#include "Platform/UserDefaults.h"
#include "tags/FinderTagRegistry.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nestedStoreText(int depth, char open, char close, const QByteArray& inner) {
    QByteArray text;
    text.reserve(qsizetype(depth) * (open == '{' ? 6 : 1) + 2);
    for (int i = 0; i < depth; ++i) {
        text += open;
        if (open == '{') text += "\"a\":";
    }
    text += inner;
    text += QByteArray(depth, close);
    return text;
}

const QByteArray deepStoreObject = nestedStoreText(100000, '{', '}', "1");
const QByteArray storeSecret = R"({"secret":"someone else's file"})";

QByteArray storedBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// No regular file in `folder` holds the bytes of a link's target.
void expectNoCopyOfTarget(const QString& folder, const QByteArray& bytes, const char* store) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink()) continue;
        EXPECT_FALSE(storedBytes(path).contains("someone else")) << store << ": " << path.toStdString();
    }
}

TEST(StoreFile, ReadsWithADepthLimitAndNeverThroughALink) {
    TempFolder folder;
    const QString target = folder.write(QStringLiteral("target.json"), storeSecret);
    const QString link = folder.file(QStringLiteral("store.json"));
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"shallow", R"({"a":[1,{"b":2}]})", false},
        {"at the limit", nestedStoreText(StoreFile::jsonDepthLimit, '[', ']', "0"), false},
        {"one past the limit", nestedStoreText(StoreFile::jsonDepthLimit + 1, '[', ']', "0"), true},
        {"deep object", deepStoreObject, true},
        {"deep array", nestedStoreText(100000, '[', ']', ""), true},
        {"not JSON", "{\"a\":", true},
    };
    for (const Case& c : cases) {
        const QString path = folder.write(QStringLiteral("case.json"), c.bytes);
        const StoreFile::Json read = StoreFile::readJson(path);
        EXPECT_EQ(std::holds_alternative<StoreFile::Damaged>(read), c.damaged) << c.name;
        EXPECT_EQ(std::holds_alternative<nlohmann::json>(read), !c.damaged) << c.name;
    }
    EXPECT_TRUE(std::holds_alternative<StoreFile::Missing>(StoreFile::readJson(folder.file("none.json"))));

    const StoreFile::Json linked = StoreFile::readJson(link);
    ASSERT_TRUE(std::holds_alternative<StoreFile::Damaged>(linked));
    EXPECT_TRUE(std::get<StoreFile::Damaged>(linked).link);
    const StoreFile::Json pipe = [&] {
        const QString fifo = folder.file(QStringLiteral("pipe.json"));
        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        return StoreFile::readJson(fifo);  // never waits for a writer
    }();
    EXPECT_TRUE(std::holds_alternative<StoreFile::Damaged>(pipe));

    // Setting aside moves the link itself; its target stays where it was.
    const QString aside = StoreFile::setAside(link);
    EXPECT_EQ(aside, link + QStringLiteral(".damaged"));
    EXPECT_TRUE(QFileInfo(aside).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_EQ(storedBytes(target), storeSecret);
    // A second damaged store of the name keeps the first one set aside.
    folder.write(QStringLiteral("store.json"), "{");
    const QString second = StoreFile::setAside(link);
    EXPECT_TRUE(second.startsWith(link + QStringLiteral(".damaged-"))) << second.toStdString();
    EXPECT_TRUE(QFileInfo(aside).isSymLink());
}

// One case per store of the core: how to open it over its file in `folder`,
// use it once as the application would (a write), and what is left.
struct CoreStore {
    const char* name;
    QString file;                 // relative to the folder
    std::function<void(const TempFolder&)> use;
    QString aside;                // where the damaged file is kept; empty: left in place
};

std::vector<CoreStore> coreStores() {
    return {
        {"settings suite", QStringLiteral("suite.json"),
         [](const TempFolder& folder) {
             UserDefaults defaults(QStringLiteral("suite"), folder.path());
             EXPECT_FALSE(defaults.contains(QStringLiteral("a")));
             EXPECT_TRUE(defaults.setBool(QStringLiteral("flag"), true));
             EXPECT_EQ(UserDefaults(QStringLiteral("suite"), folder.path()).boolValue(QStringLiteral("flag")), true);
         },
         QStringLiteral("suite.json.corrupt")},
        {"tag registry", QStringLiteral("tag-registry.json"),
         [](const TempFolder& folder) {
             FinderTagRegistry registry(folder.file(QStringLiteral("tag-registry.json")));
             EXPECT_EQ(registry.allTags().size(), 7);  // the standard colours
             registry.registerDiscoveredTag(QStringLiteral("New"), 3);
             EXPECT_EQ(registry.colorIndex(QStringLiteral("New")), 3);
         },
         QString()},
    };
}

TEST(DamagedStores, ADeepStoreStartsAfreshAndIsKept) {
    for (const CoreStore& store : coreStores()) {
        TempFolder folder;
        const QString path = folder.write(store.file, deepStoreObject);
        store.use(folder);
        const QString kept = store.aside.isEmpty() ? path : folder.file(store.aside);
        EXPECT_EQ(storedBytes(kept), deepStoreObject) << store.name;
    }
}

TEST(DamagedStores, AStoreThatIsALinkIsSetAsideAndItsTargetUntouched) {
    for (const CoreStore& store : coreStores()) {
        TempFolder folder;
        TempFolder elsewhere;
        const QString target = elsewhere.write(QStringLiteral("target.json"), storeSecret);
        const QString path = folder.file(store.file);
        ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        store.use(folder);
        EXPECT_EQ(storedBytes(target), storeSecret) << store.name;
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << store.name << ": the link is still the store";
        // The link itself is kept aside, pointing where it pointed.
        QStringList links;
        for (const QFileInfo& entry : QDir(folder.path()).entryInfoList(QDir::System | QDir::Files | QDir::Hidden))
            if (entry.isSymLink()) links << entry.fileName();
        ASSERT_EQ(links.size(), 1) << store.name;
        EXPECT_TRUE(links.front().startsWith(store.file + QLatin1Char('.'))) << store.name;
        EXPECT_EQ(QFileInfo(folder.file(links.front())).symLinkTarget(), target) << store.name;
        expectNoCopyOfTarget(folder.path(), storeSecret, store.name);
    }
}

} // namespace
