/*
 * Checks how a finished file is moved to its final name under three rules: publish refuses a name
 * that is taken, publishStagedPDF replaces only when told to, and publishReplacing replaces a
 * regular file but refuses folders, links and the file itself. Small helpers turn a SystemError
 * into its errno value, with 0 for success, so that cases can be compared by code. After a refusal
 * the tests also check that the staged file is still there and that the other files are unchanged.
 */
#include "Platform/SystemError.h"
#include "documents/ExportPublication.h"
#include "documents/PDFManipulator.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Gives "<missing>" for a file that cannot be opened, to tell it apart from an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int publishError(const QString& from, const QString& to) {
    try {
        ExportPublication::publish(from, to);
    } catch (const SystemError& e) {
        return e.code();
    }
    return 0;
}

TEST(ExportPublication, MovesOntoAFreeName) {
    TempFolder folder;
    const QString staged = folder.write(QStringLiteral(".staged"), "new");
    EXPECT_EQ(publishError(staged, folder.file(QStringLiteral("out.pdf"))), 0);
    EXPECT_EQ(contents(folder.file(QStringLiteral("out.pdf"))), "new");
    EXPECT_FALSE(QFile::exists(staged));
}

TEST(ExportPublication, NeverReplacesAnythingAndNeverFollowsALink) {
    TempFolder folder;
    const QString staged = folder.write(QStringLiteral(".staged"), "new");
    const QString existing = folder.write(QStringLiteral("taken.pdf"), "old");
    const QString dangling = folder.file(QStringLiteral("dangling.pdf"));
    const QString outside = folder.file(QStringLiteral("elsewhere/target.pdf"));
    ASSERT_TRUE(QFile::link(outside, dangling));
    // The link's target folder is made so that following the link would succeed and create
    // target.pdf, which the check after the loop would notice. The ".." case needs the folder as
    // well.
    QDir().mkpath(folder.file(QStringLiteral("elsewhere")));
    const QString selfLink = folder.file(QStringLiteral("self.pdf"));
    ASSERT_TRUE(QFile::link(staged, selfLink));

    // The cases share one staged file, so each refusal has to leave it in place for the next. A
    // taken name gives EEXIST, even when it leads back to the staged file; a missing folder gives
    // ENOENT.
    const struct {
        const char* name;
        QString destination;
        int error;
    } cases[]{
        {"existing file", existing, EEXIST},
        {"dangling link", dangling, EEXIST},
        {"itself", staged, EEXIST},
        {"itself through ..", folder.file(QStringLiteral("elsewhere/../.staged")), EEXIST},
        {"link to itself", selfLink, EEXIST},
        {"missing folder", folder.file(QStringLiteral("no/such/out.pdf")), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publishError(staged, c.destination), c.error);
        EXPECT_EQ(contents(staged), "new");
    }
    EXPECT_EQ(contents(existing), "old");
    EXPECT_FALSE(QFile::exists(outside)) << "the link was followed";
    // The missing folder must not be created on the way to the refusal.
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("no"))).exists());
}

TEST(ExportPublication, StagedPDFReplacesOnlyWhenAsked) {
    TempFolder folder;
    const QString destination = folder.write(QStringLiteral("out.pdf"), "old");
    QString staged = folder.write(QStringLiteral(".s1"), "new");
    // The refusal must leave the staged file where it is, because the next call publishes the same
    // one.
    EXPECT_THROW(PDFManipulator::publishStagedPDF(staged, destination, false), SystemError);
    EXPECT_EQ(contents(destination), "old");

    PDFManipulator::publishStagedPDF(staged, destination, true);
    EXPECT_EQ(contents(destination), "new");
    EXPECT_FALSE(QFile::exists(staged));

    // Overwriting allowed but nothing there: a plain publication.
    staged = folder.write(QStringLiteral(".s2"), "fresh");
    PDFManipulator::publishStagedPDF(staged, folder.file(QStringLiteral("fresh.pdf")), true);
    EXPECT_EQ(contents(folder.file(QStringLiteral("fresh.pdf"))), "fresh");

    // A folder in the way cannot be replaced; the retry's copy is cleaned up.
    QDir().mkpath(folder.file(QStringLiteral("folder.pdf/inside")));
    staged = folder.write(QStringLiteral(".s3"), "x");
    EXPECT_THROW(PDFManipulator::publishStagedPDF(staged, folder.file(QStringLiteral("folder.pdf")), true), SystemError);
    // Names that begin with a dot are listed only with QDir::Hidden; without it this loop would
    // find nothing to check.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(QStringLiteral(".tallowmere-replace-"))) << name.toStdString();
}

} // namespace

// A destination the user chose to replace: a regular file (or nothing) is
// replaced whole; a folder, a link and the completed file itself are refused
// and nothing moves; across file systems (/dev/shm) the copy lands whole.
TEST(ExportPublication, ReplacingTakesOnlyTheChosenRegularFile) {
    TempFolder folder;
    // Does for publishReplacing what publishError does for publish; exceptions other than
    // SystemError pass through and fail the test.
    const auto replacingError = [](const QString& from, const QString& to) {
        try {
            ExportPublication::publishReplacing(from, to);
        } catch (const SystemError& e) {
            return e.code();
        }
        return 0;
    };
    const QString old = folder.write(QStringLiteral("out.mp4"), "old");
    const QString staged = folder.write(QStringLiteral(".staged1"), "new");
    EXPECT_EQ(replacingError(staged, old), 0);
    EXPECT_EQ(contents(old), "new");
    EXPECT_FALSE(QFile::exists(staged));
    const QString fresh = folder.write(QStringLiteral(".staged2"), "fresh");
    EXPECT_EQ(replacingError(fresh, folder.file(QStringLiteral("free.mp4"))), 0);
    EXPECT_EQ(contents(folder.file(QStringLiteral("free.mp4"))), "fresh");

    struct Refused {
        const char* what;
        QString target;
        int code;
    };
    QDir().mkpath(folder.file(QStringLiteral("a folder.mp4")));
    const QString elsewhere = folder.write(QStringLiteral("precious.mov"), "precious");
    // The link leads to an existing file, so writing through it would destroy "precious"; the
    // check after the loop would show that.
    QFile::link(elsewhere, folder.file(QStringLiteral("link.mp4")));
    const QString self = folder.write(QStringLiteral(".staged3"), "self");
    const Refused cases[] = {
        {"folder", folder.file(QStringLiteral("a folder.mp4")), EISDIR},
        {"link", folder.file(QStringLiteral("link.mp4")), ELOOP},
        {"itself", self, EEXIST},
    };
    for (const Refused& c : cases) {
        // EEXIST marks the case where source and target are one file, so self is used as the
        // source. The other cases write .staged4 afresh.
        const QString staged3 = c.code == EEXIST ? self : folder.write(QStringLiteral(".staged4"), "new");
        EXPECT_EQ(replacingError(staged3, c.target), c.code) << c.what;
        EXPECT_TRUE(QFile::exists(staged3)) << c.what;
    }
    EXPECT_EQ(contents(elsewhere), "precious");

    // Another file system: the scratch file in /dev/shm, the target here.
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        QTemporaryDir shm(QStringLiteral("/dev/shm/publish-test-XXXXXX"));
        // Where no folder can be made in /dev/shm this part is left out and the test still passes.
        if (shm.isValid()) {
            QFile scratch(shm.filePath(QStringLiteral("scratch.mp4")));
            ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
            scratch.write("across");
            // Closing flushes QFile's buffer; before that the bytes may not have reached the file
            // that is about to be moved.
            scratch.close();
            // A rename cannot cross file systems, so the bytes have to be copied and the source
            // removed afterwards. The target still holds "new" from the first step, so "across"
            // proves the replacement.
            EXPECT_EQ(replacingError(scratch.fileName(), old), 0);
            EXPECT_EQ(contents(old), "across");
            EXPECT_FALSE(QFile::exists(scratch.fileName()));
            // A temporary copy beside the target must not stay behind once the move is done.
            const QStringList leftovers = QDir(folder.path()).entryList({QStringLiteral(".tallowmere-move-*")}, QDir::Hidden | QDir::Files);
            EXPECT_TRUE(leftovers.isEmpty());
        }
    }
}
