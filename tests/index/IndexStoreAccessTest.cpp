// Who may touch an index folder and how it is opened: the folder and its
// files are private whatever the umask (older ones are narrowed on open), a
// file of a newer schema is refused without a -wal or -shm file appearing
// beside it, and searching opens the index read-only, so an index this user
// may only read is searched all the same; opening a store leaves the
// connections already open here seeing what other processes write.
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return int(status.st_mode & 07777);
}

QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(IndexStoreAccess, TheFolderAndItsFilesArePrivateWhateverTheUmask) {
    Umask open(0022);
    TempFolder parent;
    const QString dir = parent.file(QStringLiteral("deep/index"));
    const QString file = dir + QStringLiteral("/index.sqlite");
    {
        IndexStore store(dir, IndexStore::mainFile);
        store.setMeta(QStringLiteral("probe"), QStringLiteral("1"));
        EXPECT_EQ(modeOf(dir), 0700);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            EXPECT_EQ(modeOf(file + suffix), 0600) << suffix.toStdString();
    }
    // What an older version left readable to everyone is narrowed on open.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    const QString costs = parent.write(QStringLiteral("deep/index/costs.json"), "{}");
    ASSERT_EQ(::chmod(QFile::encodeName(costs).constData(), 0644), 0);
    {
        IndexStore store(dir, IndexStore::mainFile);
        IndexStore code(dir, IndexStore::codeFile);
        EXPECT_EQ(modeOf(dir), 0700);
        EXPECT_EQ(modeOf(file), 0600);
        EXPECT_EQ(modeOf(costs), 0600);
        EXPECT_EQ(modeOf(dir + QStringLiteral("/code.sqlite")), 0600);
    }
}

TEST(IndexStoreAccess, ANewerSchemaIsRefusedWithoutTouchingTheFolder) {
    TempFolder dir;
    const QString file = dir.path() + QStringLiteral("/index.sqlite");
    {
        IndexStore store(dir.path(), IndexStore::mainFile);
        store.db().execute(QStringLiteral("PRAGMA user_version = 9"));
    }
    ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    const QByteArray before = digestOf(file);
    for (const Database::Access access : {Database::Access::readWrite, Database::Access::readOnly}) {
        try {
            IndexStore store(dir.path(), IndexStore::mainFile, access);
            ADD_FAILURE() << "a newer index was opened";
        } catch (const Database::Failure& failure) {
            EXPECT_EQ(failure.message(), IndexSchema::newerSchemaMessage(9));
        }
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-shm")));
        EXPECT_EQ(digestOf(file), before);
    }
}

// A connection this process keeps (a searcher's) sees what writers in other
// processes commit, whatever else opens the index here meanwhile. A store's
// open used to read the file's header through a descriptor of its own, whose
// close dropped this process's locks on the file: the next writer to end then
// found itself alone, folded the log and removed the -shm file this process
// still mapped, and from then on every connection here read the index as it
// was, blind to the following writer's commits.
TEST(IndexStoreAccess, ConnectionsHereSeeWhatAnotherProcessCommitsAfterAStoreOpens) {
    for (const Database::Access access : {Database::Access::readOnly, Database::Access::readWrite}) {
        TempFolder dir;
        const QString file = dir.path() + QStringLiteral("/index.sqlite");
        {
            IndexStore store(dir.path(), IndexStore::mainFile);
            store.setMeta(QStringLiteral("probe"), QStringLiteral("0"));
        }
        const auto write = [&](const char* value, bool keepLog) {
            QStringList arguments{file, QStringLiteral("probe"), QString::fromLatin1(value)};
            if (keepLog) arguments << QStringLiteral("keep-log");
            return QProcess::execute(QStringLiteral(INDEX_WRITER_PATH), arguments);
        };
        const IndexStore searcher(dir.path(), IndexStore::mainFile, Database::Access::readOnly);
        EXPECT_EQ(searcher.meta(QStringLiteral("probe")), QStringLiteral("0"));
        { const IndexStore other(dir.path(), IndexStore::mainFile, access); }
        // A writer that ends the ordinary way, then one stopped with its
        // write still in the log.
        ASSERT_EQ(write("1", false), 0);
        ASSERT_EQ(write("2", true), 0);
        EXPECT_EQ(searcher.meta(QStringLiteral("probe")), QStringLiteral("2"));
        EXPECT_EQ(IndexStore(dir.path(), IndexStore::mainFile, Database::Access::readOnly).meta(QStringLiteral("probe")),
                  QStringLiteral("2"));
    }
}

TEST(IndexStoreAccess, AReadOnlyStoreReadsAndNeverWrites) {
    TempFolder dir;
    EXPECT_THROW(IndexStore(dir.path(), IndexStore::mainFile, Database::Access::readOnly), Database::Failure);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/index.sqlite")));
    {
        IndexStore store(dir.path(), IndexStore::mainFile);
        store.insert(Candidate{QStringLiteral("/d/harbour.txt"), FileKind::doc, 1, 1, 1, 1});
    }
    IndexStore reader(dir.path(), IndexStore::mainFile, Database::Access::readOnly);
    EXPECT_EQ(reader.pendingCount(), 1);
    EXPECT_THROW(reader.setMeta(QStringLiteral("k"), QStringLiteral("v")), Database::Failure);
}

// `furrow search` on an index in a folder that this user may not write and
// whose files are read-only: as root, the search runs as "nobody".
TEST(IndexStoreAccess, SearchingAnIndexThisUserMayOnlyRead) {
    TempFolder parent;
    const QString dir = parent.file(QStringLiteral("index"));
    {
        IndexStore store(dir, IndexStore::mainFile);
        store.insert(Candidate{QStringLiteral("/d/harbour-lanterns.txt"), FileKind::doc, 1, 1, 1, 1});
    }
    ASSERT_FALSE(QFileInfo::exists(dir + QStringLiteral("/index.sqlite-wal")));
    const bool root = geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(parent.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir + QStringLiteral("/index.sqlite")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);

    QStringList command{furrowPath(), QStringLiteral("search"), QStringLiteral("--index"), dir,
                        QStringLiteral("--exact"), QStringLiteral("--json"), QStringLiteral("lanterns")};
    if (root) {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/setpriv"))) GTEST_SKIP() << "no setpriv to drop root";
        const QStringList asNobody{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups")};
        // That user must reach the programs: a build tree inside a home
        // folder only its owner may enter (Debian's default) is out of reach.
        const QString core = QFileInfo(furrowPath()).dir().filePath(QStringLiteral("furrow-core"));
        QProcess reach;
        reach.start(QStringLiteral("/usr/bin/setpriv"), asNobody + QStringList{QStringLiteral("/usr/bin/test"), QStringLiteral("-x"), core});
        reach.waitForFinished(120000);
        if (reach.exitCode() != 0)
            GTEST_SKIP() << "the user nobody cannot reach " << core.toStdString() << " (a private folder above the build)";
        command = asNobody + command;
        command.prepend(QStringLiteral("/usr/bin/setpriv"));
    }
    QProcess process;
    process.start(command.front(), command.mid(1));
    process.waitForFinished(120000);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().contains("harbour-lanterns.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/index.sqlite-shm")));
}
