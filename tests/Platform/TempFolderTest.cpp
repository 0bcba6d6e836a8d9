// The temporary folder of the tests and picture programs: random names and
// the files' own times normally; while pictures are taken, names numbered in
// the order made and every fixture dated the start of today, so two runs draw
// the same paths and times.
#include "Platform/TempFolder.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one check, restoring it afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

QDateTime modified(const QString& path) { return QFileInfo(path).fileTime(QFileDevice::FileModificationTime); }

// The same, as text (readable in a failure).
QString stamp(const QString& path) { return modified(path).toString(Qt::ISODate); }

// A file written behind the folder's back, dated an hour ago.
QString writeElsewise(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("tide") != 4) return {};
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    return path;
}

} // namespace

TEST(TempFolder, NormallyRandomNamesAndTheFilesOwnTimes) {
    const TempFolder scratch;
    const ScopedVariable tmp("TMPDIR", scratch.path().toUtf8());
    qunsetenv("TALLOWMERE_SHOTS");
    ASSERT_FALSE(TempFolder::takingPictures());
    QString kept;
    {
        const TempFolder one(QStringLiteral("harbour")), two(QStringLiteral("harbour"));
        kept = one.path();
        const QRegularExpression random(QStringLiteral("^harbour-[A-Za-z0-9]{6}$"));
        EXPECT_TRUE(random.match(QFileInfo(one.path()).fileName()).hasMatch()) << one.path().toStdString();
        EXPECT_NE(one.path(), two.path());
        EXPECT_EQ(QFileInfo(one.path()).path(), scratch.path());
        const QString written = one.write(QStringLiteral("minutes.txt"), "bridge");
        EXPECT_LE(modified(written).secsTo(QDateTime::currentDateTime()), 60);
        const QString other = writeElsewise(one.file(QStringLiteral("tides.txt")));
        ASSERT_FALSE(other.isEmpty());
        const QDateTime before = modified(other);
        one.settleTimes();
        EXPECT_EQ(modified(other), before);
        EXPECT_EQ(TempFolder::fixtureTime(before), before);
    }
    EXPECT_FALSE(QFileInfo::exists(kept));
}

TEST(TempFolder, WhilePicturesAreTakenNamesAreNumberedAndTimesFixed) {
    const TempFolder scratch;
    const ScopedVariable tmp("TMPDIR", scratch.path().toUtf8());
    const ScopedVariable shots("TALLOWMERE_SHOTS", scratch.file(QStringLiteral("pictures")).toUtf8());
    ASSERT_TRUE(TempFolder::takingPictures());
    const QDateTime startOfToday(QDate::currentDate(), QTime(0, 0));
    const QString today = startOfToday.toString(Qt::ISODate);
    EXPECT_EQ(TempFolder::pictureTime().toString(Qt::ISODate), today);
    EXPECT_EQ(TempFolder::fixtureTime(QDateTime::currentDateTime()).toString(Qt::ISODate), today);

    QString firstPath;
    {
        const TempFolder first(QStringLiteral("harbour"));
        const TempFolder second(QStringLiteral("harbour"));
        firstPath = first.path();
        const QRegularExpression numbered(QStringLiteral("^harbour-(\\d+)$"));
        const auto a = numbered.match(QFileInfo(first.path()).fileName());
        const auto b = numbered.match(QFileInfo(second.path()).fileName());
        ASSERT_TRUE(a.hasMatch()) << first.path().toStdString();
        ASSERT_TRUE(b.hasMatch()) << second.path().toStdString();
        EXPECT_EQ(b.captured(1).toInt(), a.captured(1).toInt() + 1);
        EXPECT_EQ(QFileInfo(first.path()).path(), scratch.path());

        // Written here or otherwise, every fixture carries the one time.
        const QString written = first.write(QStringLiteral("Drafts/minutes.txt"), "bridge");
        EXPECT_EQ(stamp(written), today);
        const QString other = writeElsewise(first.file(QStringLiteral("Drafts/tides.txt")));
        ASSERT_FALSE(other.isEmpty());
        EXPECT_NE(stamp(other), today);
        first.settleTimes();
        EXPECT_EQ(stamp(other), today);
        EXPECT_EQ(stamp(first.file(QStringLiteral("Drafts"))), today);
        EXPECT_EQ(stamp(first.path()), today);
    }
    // Gone with the object, as a random one would be.
    EXPECT_FALSE(QFileInfo::exists(firstPath));

    // What an earlier run left under the name a folder takes is cleared
    // (only this check numbers folders in this program: the next is 3).
    const QString leftover = scratch.file(QStringLiteral("leftover-3"));
    ASSERT_TRUE(QDir().mkpath(leftover));
    ASSERT_FALSE(writeElsewise(leftover + QStringLiteral("/old.txt")).isEmpty());
    const TempFolder reused(QStringLiteral("leftover"));
    EXPECT_EQ(reused.path(), leftover);
    EXPECT_TRUE(QDir(reused.path()).isEmpty());
}
