// What the organizer and the stores keep names the user's files: the journals
// of organizer runs hold every path they moved. Such files are mode 0600 and
// the folders holding them, down from the first one created, 0700, whatever
// the umask allows.
#include "cleanup/IgnoredDownloadsStore.h"
#include "organize/OrganizerAction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

// Checks the permission bits of what gets written, once through the furrow program in a child
// process and once through a store used directly. Both tests let the code create its folders under
// a temporary place, then compare modes read back from disk. The fixture sets the umask first,
// since a stricter one inherited from the shell could hide a missing chmod or mode argument.
int modeOf(const QString& path) {
    struct stat status {};
    // lstat reports the entry itself, not what a link leads to, and -1 equals no expected mode, so
    // a missing path fails the comparison.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return int(status.st_mode & 07777);
}

// Runs with the common umask 022, under which plain creation gives 0755 and 0644.
class PrivateData : public ::testing::Test {
protected:
    // The umask belongs to the whole process and is inherited by the child started below, so it
    // has to be put back after the test.
    void SetUp() override { m_saved = ::umask(022); }
    void TearDown() override { ::umask(m_saved); }
    mode_t m_saved = 0;
};

TEST_F(PrivateData, OrganizerJournalsAndTheirFoldersAreTheUsersAlone) {
    TempFolder home, root;
    root.write("a.pdf", "a");
    OrganizerAction action;
    action.sourceURL = root.file("a.pdf");
    action.targetURL = root.file("Documents/a.pdf");
    action.folderName = action.category = "Documents";
    action.sourceFingerprint = OrganizerFileFingerprint::capture(action.sourceURL);
    const nlohmann::ordered_json plan = {{"rootDirectory", root.path().toStdString()},
                                         {"recipe", "Tidy by Category"},
                                         {"actions", nlohmann::ordered_json::array({action.toJson()})}};
    const QString planFile = home.write("plan.json", QByteArray::fromStdString(plan.dump()));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.file("config"));
    environment.insert("XDG_DATA_HOME", home.file("data"));
    environment.insert("XDG_CACHE_HOME", home.file("cache"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), {"organize-run", planFile});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The first line of output is the run's id, which also names its journal file.
    const QString id = QString::fromUtf8(process.readAllStandardOutput().split('\n').first());

    const std::pair<QString, int> expected[] = {
        {home.file("data"), 0700},
        {home.file("data/Tallowmere"), 0700},
        {home.file("data/Tallowmere/OrganizerHistory"), 0700},
        {home.file("data/Tallowmere/OrganizerHistory/" + id + ".json"), 0600},
    };
    for (const auto& [path, mode] : expected) EXPECT_EQ(modeOf(path), mode) << path.toStdString();
}

TEST_F(PrivateData, StoresMakeTheirFoldersPrivate) {
    TempFolder base;
    const QString folder = base.file("share/Tallowmere");
    {
        IgnoredDownloadsStore store(folder);
        store.ignore(base.write("kept.zip", "z"));
        // The file must be on disk before its mode is read.
        store.flushSynchronously();
    }
    EXPECT_EQ(modeOf(base.file("share")), 0700);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/ignored_downloads.json"), 0600);
}

} // namespace
