// Where folders come from: code folder candidates, connected drives, the
// autostart entry, and whether a launch came at login.
#include "shell/CodeFolders.h"
#include "folders/ConnectedStorageDetector.h"
#include "desktop/LaunchAtLogin.h"
#include "shell/Launch.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests folder discovery, drive detection, the autostart entry and the at-login decision on inputs
// the tests make themselves. Home folder, media folder, entry path and login times are all passed
// as arguments, and each file-based test lays out its files before it asks for an answer. This
// helper makes an empty file, creating the parent folders first because opening a file for writing
// does not create them.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

TEST(CodeFolders, RepositoriesAtTwoLevels) {
    TempFolder home;
    const QString h = home.path();
    QDir().mkpath(h + "/Project 10/.git");
    QDir().mkpath(h + "/Project 9/.git");
    touch(h + "/alpha/.git");  // a .git file counts too
    // Found one level further down, and listed as "Beta", the folder under home, not as "repo".
    QDir().mkpath(h + "/Beta/repo/.git");
    // Three levels below home, one too deep, so "deep" is missing from both expected lists.
    QDir().mkpath(h + "/deep/a/b/.git");
    // As deep as Beta/repo yet not expected, so the name "Music" is what rules it out.
    QDir().mkpath(h + "/Music/band/.git");
    QDir().mkpath(h + "/.config/x/.git");
    QDir().mkpath(h + "/Documents/GitHub/site/.git");
    // Placed just like GitHub/site, but "Work" is expected in neither list: being inside Documents
    // is not enough.
    QDir().mkpath(h + "/Documents/Work/repo/.git");
    const auto names = [&](const QStringList& paths) {
        QStringList result;
        for (const QString& p : paths) result << QFileInfo(p).fileName();
        return result;
    };
    // The order ignores case and compares numbers by value: "alpha" comes before "Beta" and 9
    // before 10, where a plain character sort would reverse both pairs.
    EXPECT_EQ(names(CodeFolders::candidates({}, h)), (QStringList{"alpha", "Beta", "Project 9", "Project 10"}));
    // With home itself in the first argument, the GitHub folder inside Documents is listed as
    // well.
    EXPECT_EQ(names(CodeFolders::candidates({h}, h)), (QStringList{"alpha", "Beta", "GitHub", "Project 9", "Project 10"}));
}

TEST(ConnectedStorage, NameRules) {
    TempFolder media;
    // The near misses pin the rules down: "Macintosh HD" is dropped but "macintosh hd" stays,
    // "Recovery" is dropped but "Recovery HD" stays, and "GoogleDrive-someone" is dropped but
    // "Google-Drive" stays.
    for (const char* name : {"Backup", "Macintosh HD", "macintosh hd", "Recovery", "Recovery HD", ".hidden",
                             "Backups of My Mac Time Machine", "GoogleDrive-someone", "My Dropbox", "Google-Drive"})
        QDir().mkpath(media.file(QLatin1String(name)));
    // A plain file is reported like a folder, so the name rules alone decide here.
    touch(media.file("plain-file"));
    QStringList names;
    for (const auto& location : ConnectedStorageDetector::detectAvailableLocations(media.path())) names << location.name;
    // Sorting makes the comparison independent of the detector's order. This sort is
    // case-sensitive, which puts "macintosh hd" after the capitalized names.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Backup", "Google-Drive", "Recovery HD", "macintosh hd", "plain-file"}));
    EXPECT_TRUE(ConnectedStorageDetector::detectAvailableLocations(media.file("absent")).isEmpty());
}

TEST(LaunchAtLogin, AutostartEntry) {
    TempFolder dir;
    // The autostart folder does not exist yet, so switching on has to create it too.
    const QString entry = dir.file("autostart/tallowmere.desktop");
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));
    EXPECT_EQ(LaunchAtLogin::setEnabled(true, QStringLiteral("/opt/my \"apps\"/tallowmere"), entry), std::nullopt);
    EXPECT_TRUE(LaunchAtLogin::isEnabled(entry));
    QFile file(entry);
    file.open(QIODevice::ReadOnly);
    // The path is quoted because of its space, and each quote inside it gets a backslash, so it
    // stays one argument ahead of --at-login.
    EXPECT_TRUE(file.readAll().contains("Exec=\"/opt/my \\\"apps\\\"/tallowmere\" --at-login\n"));
    EXPECT_EQ(LaunchAtLogin::setEnabled(false, QString(), entry), std::nullopt);
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));
}

TEST(LaunchAtLogin, EntriesTheDesktopSwitchedOffReadAsOff) {
    TempFolder dir;
    const QString entry = dir.file("tallowmere.desktop");
    // "HiddenFoo=true" reads as on, so a key has to match whole and not just by its beginning.
    const std::pair<const char*, bool> cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=tallowmere\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\n  Hidden = true\n", false}, // blanks around "=" are allowed
        {"[Desktop Entry]\nHiddenFoo=true\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled= false \n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
    };
    for (const auto& [text, enabled] : cases) {
        SCOPED_TRACE(text);
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing writes out the buffered text before isEnabled() opens the same path for itself.
        file.close();
        EXPECT_EQ(LaunchAtLogin::isEnabled(entry), enabled);
    }
    // Turning it on again writes an entry that reads as on.
    EXPECT_EQ(LaunchAtLogin::setEnabled(true, QStringLiteral("/usr/bin/tallowmere"), entry), std::nullopt);
    EXPECT_TRUE(LaunchAtLogin::isEnabled(entry));
}

TEST(Launch, AtLoginTable) {
    EXPECT_EQ(Launch::atLogin(true, std::nullopt, 1000), std::make_pair(true, QStringLiteral("the login item")));
    EXPECT_EQ(Launch::atLogin(false, std::nullopt, 1000), std::make_pair(false, QStringLiteral("no login time")));
    // The limit is strict: 1000 - 881 = 119 seconds counts as at login, while 1000 - 880 = 120 on
    // the next line does not.
    EXPECT_EQ(Launch::atLogin(false, 881.0, 1000), std::make_pair(true, QStringLiteral("logged in 119 s ago")));
    EXPECT_EQ(Launch::atLogin(false, 880.0, 1000), std::make_pair(false, QStringLiteral("logged in 120 s ago")));
    EXPECT_TRUE(Launch::atLogin(false, 2000.0, 1000).first) << "a login time in the future counts as at login";
}

} // namespace
