/*
 * Checks how AppPaths chooses its folders, in three ways. Tests of this process's own paths change
 * environment variables and put them back, since later tests share the same environment. The rules
 * for falling back are tested through functions that take the values as arguments, with no
 * environment involved. Where a fresh process is needed, the furrow program itself is run with an
 * environment of its own.
 */
#include "Platform/AppPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(AppPaths, FoldersFollowTheXdgConventionOncePerProcess) {
    // Asked for before the variable changes, so there is a first answer to compare the later ones
    // with.
    const QString support = AppPaths::applicationSupport();
    const QString index = AppPaths::defaultIndex();
    EXPECT_EQ(index, support + QStringLiteral("/index.noindex"));
    EXPECT_TRUE(support.endsWith(QStringLiteral("/Tallowmere")));
    EXPECT_TRUE(support.startsWith(QLatin1Char('/')));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/elsewhere/data");
    // The new XDG_DATA_HOME must have no effect: data folders that moved while the program runs
    // would split its files between two places.
    EXPECT_EQ(AppPaths::applicationSupport(), support);
    EXPECT_EQ(AppPaths::defaultIndex(), index);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again rather than set to nothing.
    if (saved.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", saved);
}

// One home everywhere: $HOME as the desktop sets it, read at each call, the
// account's home only while $HOME names no absolute folder.
TEST(AppPaths, HomeIsTheDesktopsHome) {
    const QByteArray saved = qgetenv("HOME");
    // The trailing slash is deliberate: the result must come back without it, and match Qt's own
    // idea of the home folder.
    qputenv("HOME", "/tmp/other-home/");
    EXPECT_EQ(AppPaths::home(), QStringLiteral("/tmp/other-home"));
    EXPECT_EQ(AppPaths::home(), QDir::homePath());
    qunsetenv("HOME");
    const QString account = AppPaths::home();
    EXPECT_TRUE(account.startsWith(QLatin1Char('/'))) << account.toStdString();
    // Shows that home() reads the environment at each call and does not keep the earlier value.
    EXPECT_NE(account, QStringLiteral("/tmp/other-home"));
    qputenv("HOME", saved);
}

// An absolute first value wins and loses its trailing slash; an empty or relative one gives way to
// the account's home.
TEST(AppPaths, XdgDefaultsFollowHome) {
    EXPECT_EQ(AppPaths::xdgBaseHome("/tmp/other-home/", "/home/account"), QStringLiteral("/tmp/other-home"));
    EXPECT_EQ(AppPaths::xdgBaseHome(QByteArray(), "/home/account"), QStringLiteral("/home/account"));
    EXPECT_EQ(AppPaths::xdgBaseHome("relative", "/home/account"), QStringLiteral("/home/account"));
}

// A program started with another HOME and no XDG variables keeps its data,
// settings and caches below that HOME, not below the account's home.
TEST(AppPaths, FurrowKeepsItsFilesBelowHome) {
    TempFolder home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the developer's session would otherwise take precedence over HOME and
    // send the files outside the temporary folder.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(environment);
    const QString file = home.write("notes/kept.txt", "private");
    // vault-add suits this test because it writes to the data folder without asking for a
    // password.
    process.start(furrowPath(), {"vault-add", file});
    // Waits up to a minute; on failure the test ends here, as an exit code would mean nothing yet.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The file must be gone from its old place and exactly one .txt file must lie in the vault
    // below the new home, so it was moved there and not just copied.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(home.file(".local/share/Tallowmere/SecretVault")).entryList({"*.txt"}, QDir::Files).size(), 1);
}

// A relative value is ignored as if it were unset, and the default below home is used: "relative"
// gives /home/h/.local/share, while "/data/" is kept as /data.
TEST(AppPaths, XdgValuesMustBeAbsolute) {
    const QString home = QStringLiteral("/home/h");
    EXPECT_EQ(AppPaths::xdgFolder("/data/", home, QStringLiteral(".local/share")), QStringLiteral("/data"));
    EXPECT_EQ(AppPaths::xdgFolder("relative", home, QStringLiteral(".local/share")),
              QStringLiteral("/home/h/.local/share"));
    EXPECT_EQ(AppPaths::xdgFolder(QByteArray(), home, QStringLiteral(".cache")), QStringLiteral("/home/h/.cache"));
}
