// Folder problems decided from the file system, and what "Clean Missing
// Folders" removes.
#include "appcore/FolderDiagnostic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Checks folder diagnosis, volume lookup and mount-table parsing against set-up whose right answer
// is known. The diagnosis tests mostly make real entries in a temporary folder and compare the
// issue reported for each, a usable folder giving no diagnosis. The volume and mount-table tests
// work mainly on literal strings, so they need no drive attached. Each test builds its own state,
// so they can run in any order.
TEST(FolderDiagnostic, Table) {
    TempFolder dir;
    const QString folder = dir.file(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString file = dir.file(QStringLiteral("file.txt"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.close();
    const QString locked = dir.file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // An empty permission set clears every mode bit: the folder still exists, but an ordinary user
    // can't list it.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // Root passes over permission bits, so the locked folder would look fine to it and that check
    // is skipped.
    const bool root = geteuid() == 0;

    EXPECT_EQ(FolderDiagnostic::diagnose(folder), std::nullopt);
    EXPECT_EQ(FolderDiagnostic::diagnose(file)->issue, FolderAccessIssue::permissionDenied) << "a file where the folder was";
    if (!root) EXPECT_EQ(FolderDiagnostic::diagnose(locked)->issue, FolderAccessIssue::permissionDenied);
    EXPECT_EQ(FolderDiagnostic::diagnose(dir.file(QStringLiteral("gone")))->issue, FolderAccessIssue::pathMissing);
    EXPECT_EQ(badgeText(FolderAccessIssue::permissionDenied), QStringLiteral("Permission Needed"));
    EXPECT_EQ(badgeText(FolderAccessIssue::volumeUnmounted), QStringLiteral("Drive Disconnected"));
    // Gives the owner access back, so that whatever clears the temporary folder can list this one.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FolderDiagnostic, VolumesUnderTheMountRoots) {
    const QStringList roots{QStringLiteral("/media/ann/"), QStringLiteral("/run/media/ann/"), QStringLiteral("/mnt/")};
    // A volume is the mount root plus one name: "/media/ann/" and "Backup" are kept, "/Photos" is
    // dropped.
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/media/ann/Backup/Photos"), roots), QStringLiteral("/media/ann/Backup"));
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/run/media/ann/USB"), roots), QStringLiteral("/run/media/ann/USB"));
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/mnt/disk/x"), roots), QStringLiteral("/mnt/disk"));
    // The closing slash of "/mnt/" matters here: a bare "/mnt" prefix would also match
    // "/mntx/disk".
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/mntx/disk"), roots), QString());
    // The root itself has no name after it, so there is no volume to return.
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/mnt/"), roots), QString());
    EXPECT_EQ(FolderDiagnostic::volumeFolder(QStringLiteral("/home/ann/x"), roots), QString());
    // A drive that is not mounted.
    EXPECT_EQ(FolderDiagnostic::diagnose(QStringLiteral("/mnt/tallowmere-absent-drive/Photos"))->issue,
              FolderAccessIssue::volumeUnmounted);
}

TEST(FolderDiagnostic, DiagnoseAllKeepsTheRootsOrder) {
    TempFolder dir;
    const QString fine = dir.file(QStringLiteral("fine")), reported = dir.file(QStringLiteral("reported"));
    QDir().mkpath(fine);
    QDir().mkpath(reported);
    const QString gone = dir.file(QStringLiteral("gone"));
    // The second list holds the roots already reported unavailable. Three roots go in and two
    // diagnoses come out, since the usable one is left out.
    const auto all = FolderDiagnostic::diagnoseAll({gone, fine, reported}, {reported});
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], (FolderDiagnostic{gone, FolderAccessIssue::pathMissing}));
    // Listed unavailable by the indexer but listable here: a permission problem.
    EXPECT_EQ(all[1], (FolderDiagnostic{reported, FolderAccessIssue::permissionDenied}));
    EXPECT_TRUE(FolderDiagnostic::diagnoseAll({}, {}).isEmpty());
}

} // namespace

#include "folders/MountWatcher.h"
#include "Platform/TempFolder.h"

namespace {

TEST(MountWatcher, MountPointsOfATable) {
    // The doubled backslash puts the four characters \040 in the table, the octal escape for a
    // space (octal 40 is 32).
    const QByteArray table = "proc /proc proc rw 0 0\n/dev/sdb1 /media/ann/My\\040Backup ext4 rw 0 0\n/dev/sdc1 /mnt/x vfat rw 0 0\n";
    EXPECT_EQ(MountWatcher::mountPoints(table), (QSet<QString>{"/proc", "/media/ann/My Backup", "/mnt/x"}));
}

} // namespace
