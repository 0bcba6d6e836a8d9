/*
 * Checks moving files to a trash folder and back, and which trash folder is chosen. A move yields
 * two paths, the stored file under files and a record under info, and restoring reads or removes
 * both, so the tests look at the pair after success and after failure. Where the file system
 * decides the outcome, the tests make real pipes, sockets, links and mounts, and skip when the
 * machine does not allow it. The last test covers the free name that a restored file gets when its
 * old one is taken.
 */
#include "Platform/Error.h"
#include "Platform/Trash.h"
#include "cleanup/RestoreNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstring>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TEST(Trash, RoundTripUnderAPrivateDataFolder)
{
    TempFolder folder;
    const QString trash = folder.file("data/Trash");  // made by the first move
    // The space and the percent sign both need escaping in the record but must stay as they are in
    // the stored file name.
    const QString original = folder.write("docs/a report%.txt", "hello");
    const auto item = Trash::moveToTrash(original, trash);
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(item.trashedPath, trash + "/files/a report%.txt");
    EXPECT_EQ(fileContents(item.trashedPath), "hello");
    const auto info = fileContents(item.infoPath);
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath="));
    // Builds the expected escaping, "a%20report%25.txt". The second replacement looks for "%." and
    // not for "%", so it does not escape the "%20" made by the first one again.
    EXPECT_TRUE(info.contains("Path=" + QFile::encodeName(original).replace(" ", "%20").replace("%.", "%25.")));
    EXPECT_TRUE(info.contains("\nDeletionDate="));
    EXPECT_EQ(Trash::originalPath(item.trashedPath), original);

    // A second file of the same name gets its own name in the trash.
    folder.write("docs/a report%.txt", "second");
    const auto second = Trash::moveToTrash(original, trash);
    EXPECT_NE(second.trashedPath, item.trashedPath);
    EXPECT_EQ(fileContents(second.trashedPath), "second");

    // Two files of the same origin are in the trash now. The trashed path picks the first one, and
    // "hello" instead of "second" proves it.
    Trash::restore(item.trashedPath, original);
    EXPECT_EQ(fileContents(original), "hello");
    EXPECT_FALSE(QFileInfo::exists(item.infoPath));
    EXPECT_FALSE(QFileInfo::exists(item.trashedPath));
}

TEST(Trash, FailuresLeaveNoRecord)
{
    TempFolder folder;
    const QString trash = folder.file("Trash");
    EXPECT_THROW(Trash::moveToTrash(folder.file("missing"), trash), TallowmereError);
    folder.write("dir/x", "x");
    EXPECT_THROW(Trash::moveToTrash(folder.file("dir"), trash), TallowmereError);
    // The failed moves above must not leave a record that describes a file the trash does not
    // hold.
    EXPECT_TRUE(QDir(trash + "/info").entryList(QDir::Files).isEmpty());

    // The Trash was emptied: restoring fails and nothing appears.
    const auto item = Trash::moveToTrash(folder.write("y.txt", "y"), trash);
    // Only the stored file is removed; its record stays, as if the trash had been emptied behind
    // the program's back.
    QFile::remove(item.trashedPath);
    EXPECT_THROW(Trash::restore(item.trashedPath, folder.file("y.txt")), TallowmereError);
    // A failed restore must not leave an empty file at the destination.
    EXPECT_FALSE(QFileInfo::exists(folder.file("y.txt")));
}

// A pipe or a socket (like a device) is refused by name, stays where it is and
// leaves no record; a link is taken as the link itself.
TEST(Trash, TakesFilesFoldersAndLinksOnly)
{
    TempFolder folder;
    const QString trash = folder.file("Trash");
    const QString pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socketPath = folder.file("s");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    // The path has to be strictly shorter than the fixed array, so that a zero byte from the
    // cleared structure ends it.
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding creates the socket file. It stays on disk after the descriptor is closed, so it can
    // be offered to the trash.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    for (const auto& [path, kind] : {std::pair{pipe, "a named pipe"}, std::pair{socketPath, "a socket"}}) {
        try {
            Trash::moveToTrash(path, trash);
            ADD_FAILURE() << kind << " was trashed";
        } catch (const TallowmereError& error) {
            EXPECT_TRUE(error.message().contains(kind)) << error.message().toStdString();
        }
        // lstat asks about the entry itself without opening it; opening a pipe for reading could
        // block until a writer came.
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << kind;
    }
    EXPECT_TRUE(QDir(trash + "/info").entryList(QDir::Files).isEmpty());
    // Qt lists pipes and sockets only with QDir::System. Without the flag this check would pass
    // even if one had been moved here.
    EXPECT_TRUE(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());

    ASSERT_TRUE(QFile::link(folder.write("target.txt", "t"), folder.file("link")));
    const auto item = Trash::moveToTrash(folder.file("link"), trash);
    EXPECT_TRUE(QFileInfo(item.trashedPath).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(folder.file("target.txt")));
}

TEST(Trash, SystemInternalMountsAreRefused)
{
    struct Case {
        const char* point;
        const char* type;
        bool refused;
    };
    // Path and type decide together. A devtmpfs is refused wherever it is mounted, while a tmpfs
    // is fine at /tmp but not at /run. Below /run, the user and media folders are let through.
    // "/devices" shows that "/dev" must match as a whole path component and not as a mere prefix.
    for (const Case& c : {Case{"/dev", "devtmpfs", true}, Case{"/dev/shm", "tmpfs", true}, Case{"/proc", "proc", true},
                          Case{"/sys", "sysfs", true}, Case{"/sys/fs/cgroup", "cgroup2", true},
                          Case{"/run", "tmpfs", true}, Case{"/run/lock", "tmpfs", true},
                          Case{"/somewhere", "devtmpfs", true}, Case{"/", "ext4", false}, Case{"/tmp", "tmpfs", false},
                          Case{"/run/user/1000", "tmpfs", false}, Case{"/run/media/sam/USB", "vfat", false},
                          Case{"/home", "btrfs", false}, Case{"/devices", "ext4", false}})
        EXPECT_EQ(Trash::isSystemInternalMount(c.point, c.type), c.refused) << c.point << " " << c.type;

    // On a machine with a shared-memory mount, a file there stays put and no
    // trash folder is made beside it.
    struct stat shm {}, root {};
    // Equal device numbers mean /dev/shm is only a folder inside /dev and not a mount of its own,
    // so there would be nothing to test.
    if (::stat("/dev/shm", &shm) != 0 || ::stat("/dev", &root) != 0 || shm.st_dev == root.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/shm mount here";
    const QString trashBefore = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    // The user may already have a trash folder there, so the test compares before and after
    // instead of demanding that none exists.
    const bool hadTrash = QFileInfo::exists(trashBefore);
    QTemporaryFile file(QStringLiteral("/dev/shm/trash-test-XXXXXX"));
    ASSERT_TRUE(file.open());
    TempFolder home;
    // A usable home trash is offered, yet the move must throw and not fall back to it.
    EXPECT_THROW(Trash::moveToTrash(file.fileName(), home.file("Trash")), TallowmereError);
    EXPECT_TRUE(QFileInfo::exists(file.fileName()));
    EXPECT_EQ(QFileInfo::exists(trashBefore), hadTrash);
}

TEST(Trash, ANameTooLongForItsRecordIsShortenedAndRestoredWhole)
{
    TempFolder folder;
    const QString trash = folder.file("Trash");
    // 250 bytes: "<name>.trashinfo" would not fit a file name.
    const QString name = QString(240, QChar(0x00e9)).left(123) + QStringLiteral("-long.pdf");
    // The suffix ".trashinfo" takes 10 bytes, so 255 - 10 = 245 is the longest stored name whose
    // record still fits. This name has to exceed that, or nothing would be shortened.
    ASSERT_GT(name.toUtf8().size(), 245);
    ASSERT_LE(name.toUtf8().size(), 255);
    const QString original = folder.write(name, "long");
    const auto item = Trash::moveToTrash(original, trash);
    const QString stored = QFileInfo(item.trashedPath).fileName();
    EXPECT_LE(stored.toUtf8().size(), 245);
    // The cut is made before the extension, so the stored file keeps its type.
    EXPECT_TRUE(stored.endsWith(".pdf"));
    EXPECT_EQ(fileContents(item.trashedPath), "long");
    // The record holds the full path, so the shortened name does not carry over to the restored
    // file.
    EXPECT_EQ(Trash::originalPath(item.trashedPath), original);
    // A second one of the same name gets its own shortened name.
    folder.write(name, "again");
    const auto second = Trash::moveToTrash(original, trash);
    EXPECT_NE(second.trashedPath, item.trashedPath);
    // Whatever makes the second name different has to fit within the same 245 bytes.
    EXPECT_LE(QFileInfo(second.trashedPath).fileName().toUtf8().size(), 245);
    // The original path is free again because the second move took its file away.
    Trash::restore(item.trashedPath, Trash::originalPath(item.trashedPath));
    EXPECT_EQ(fileContents(original), "long");
}

// The trash folder at the top of another volume is used only when it is a
// real folder of this user that nobody else may enter; otherwise the file
// goes to the home trash and nothing is put where another user can reach it.
TEST(Trash, TheTrashOfAnotherVolumeIsCheckedBeforeUse)
{
    const QString uid = QString::number(::getuid());
    struct Case {
        const char* what;
        // Sets up the top of the volume before the move. The second argument is a folder outside
        // the volume that links can point to, and it must still be empty afterwards. The function
        // returns void, as the ASSERT macros inside it require.
        std::function<void(const QString& top, const QString& elsewhere)> prepare;
        QString expectedTrash;  // relative to the volume top, or "home"
    };
    const std::vector<Case> cases{
        {"nothing there: made private", [](const QString&, const QString&) {}, ".Trash-" + uid},
        {"a link to someone's folder",
         [&](const QString& top, const QString& elsewhere) {
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                 QFile::encodeName(top + "/.Trash-" + uid).constData()), 0);
         },
         "home"},
        {"owned by another user",
         [&](const QString& top, const QString&) {
             const QByteArray path = QFile::encodeName(top + "/.Trash-" + uid);
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             // The mode is already private, so the owner is the only thing wrong in this case.
             ASSERT_EQ(::chown(path.constData(), 4321, 4321), 0);
         },
         "home"},
        {"open to everyone",
         [&](const QString& top, const QString&) {
             const QByteArray path = QFile::encodeName(top + "/.Trash-" + uid);
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             // The umask takes bits away from the mode given to mkdir, so the wide mode is set by
             // a separate chmod.
             ASSERT_EQ(::chmod(path.constData(), 0777), 0);
         },
         "home"},
        {"its files folder a link",
         [&](const QString& top, const QString& elsewhere) {
             const QByteArray path = QFile::encodeName(top + "/.Trash-" + uid);
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             // The folder itself passes with its owner and mode; the link sits one level down, so
             // checking the top folder alone would not find it.
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), (path + "/files").constData()), 0);
         },
         "home"},
        {"a shared sticky .Trash",
         [&](const QString& top, const QString&) {
             const QByteArray path = QFile::encodeName(top + "/.Trash");
             ASSERT_EQ(::mkdir(path.constData(), 01777), 0);
             // The sticky bit lets users share the folder without removing each other's entries.
             // With it set, a folder named after the user id is made inside.
             ASSERT_EQ(::chmod(path.constData(), 01777), 0);
         },
         ".Trash/" + uid},
        {"a .Trash without the sticky bit",
         [&](const QString& top, const QString&) {
             // Without the sticky bit the shared folder is passed over, and the user's own .Trash-
             // folder at the volume top is used, not the home trash.
             ASSERT_EQ(::mkdir(QFile::encodeName(top + "/.Trash").constData(), 0777), 0);
         },
         ".Trash-" + uid},
        {"a sticky .Trash whose user folder is a link",
         [&](const QString& top, const QString& elsewhere) {
             const QByteArray path = QFile::encodeName(top + "/.Trash");
             ASSERT_EQ(::mkdir(path.constData(), 01777), 0);
             ASSERT_EQ(::chmod(path.constData(), 01777), 0);
             // Here the shared folder is fine but the entry for this user leads elsewhere, so the
             // choice again moves on to the .Trash- folder.
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), (path + "/" + uid.toLatin1()).constData()), 0);
         },
         ".Trash-" + uid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder, elsewhere;
        const QString top = folder.file("volume");
        QDir().mkpath(top);
        // The mount is tried only as root, since the first condition already ends the expression
        // otherwise. Each case mounts a new small tmpfs, so nothing is left from the case before.
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(top).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "a second volume needs root";
        // Declared after the temporary folders and so destroyed before them: the volume is
        // detached before the folder that holds its mount point is cleaned up. MNT_DETACH works
        // even while something on the volume is still open.
        struct Unmount {
            QString path;
            ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
        } unmount{top};
        const QString home = folder.file("home/Trash");
        c.prepare(top, elsewhere.path());
        // The file lies in a subfolder, so the expected paths also prove that the trash is put at
        // the top of the volume and not beside the file.
        const QString file = top + "/shared/f.txt";
        QDir().mkpath(top + "/shared");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("secret");
        out.close();

        const auto item = Trash::moveToTrash(file, home);
        const QString expected = c.expectedTrash == "home" ? home : top + "/" + c.expectedTrash;
        EXPECT_EQ(item.trashedPath, expected + "/files/f.txt");
        EXPECT_EQ(fileContents(item.trashedPath), "secret");
        EXPECT_FALSE(QFileInfo::exists(file));
        // Nothing may have been written through one of the links, hidden entries included.
        EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        struct stat status {};
        // lstat does not follow links, so the mode checked next belongs to the chosen folder
        // itself.
        ASSERT_EQ(::lstat(QFile::encodeName(expected).constData(), &status), 0);
        // The mask drops the file type and keeps the permission and special bits. The mode must be
        // exactly 0700 for the home trash as well.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
}

TEST(RestoreNames, FreeDestination)
{
    TempFolder folder;
    struct Case {
        QStringList existing;
        QString original;
        QString expected;
    };
    const std::vector<Case> cases{
        {{}, "free.pdf", "free.pdf"},
        {{"report.pdf", "report (Restored 1).pdf"}, "report.pdf", "report (Restored 2).pdf"},
        {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar (Restored 1).gz"},
        {{"README"}, "README", "README (Restored 1)"},
    };
    // The cases share one folder and their files add up, so a new case needs names the others do
    // not use.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original.toStdString());
        for (const auto& name : c.existing)
            folder.write(name, "x");
        EXPECT_EQ(RestoreNames::freeDestination(folder.file(c.original)), folder.file(c.expected));
    }
}
