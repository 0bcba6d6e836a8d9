// Which terminal opens a folder, and how it is started (on a recording desktop).
#include "files/TerminalLauncher.h"

#include "RecordingWorkspace.h"
#include "Platform/TempFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TerminalLauncher, PrefersARunningTerminalThenTheListOrder) {
    const QString kitty = QStringLiteral("net.kovidgoyal.kitty");
    const QString alacritty = QStringLiteral("io.alacritty");
    const QString desktopTerminal = QStringLiteral("com.apple.Terminal");
    ASSERT_EQ(TerminalLauncher::known().size(), 6);
    // The last entry is also the one expected when nothing is installed.
    EXPECT_EQ(TerminalLauncher::known().back().name, QStringLiteral("Terminal"));
    struct Case {
        const char* name;
        QStringList installed;
        QStringList running;
        QString preferred;
    } cases[] = {
        {"first installed", {desktopTerminal, alacritty, kitty}, {}, kitty},
        {"a running one", {desktopTerminal, kitty, alacritty}, {alacritty}, alacritty},
        {"running but not installed counts for nothing", {desktopTerminal}, {kitty}, desktopTerminal},
        {"none installed: the desktop's own", {}, {}, desktopTerminal},
    };
    for (const Case& c : cases) {
        // A new desktop for each row, so nothing installed or running carries over.
        RecordingWorkspace desktop;
        // Installed without a launcher: the choice rests on the identifiers alone. The rows
        // install in an order other than the expected one, so kitty wins the first row though it
        // is installed last.
        for (const QString& id : c.installed) desktop.install(id);
        desktop.running = QSet<QString>(c.running.begin(), c.running.end());
        EXPECT_EQ(TerminalLauncher::preferred(desktop).id, c.preferred) << c.name;
    }
}

TEST(TerminalLauncher, OpensTheFolderAndNamesTheTerminal) {
    RecordingWorkspace desktop;
    // install returns a reference to the stored entry, so the arguments set here are the ones the
    // launcher later gets from the desktop.
    desktop.install(QStringLiteral("io.alacritty"), QStringLiteral("alacritty")).folderArguments = {
        QStringLiteral("--working-directory"), QStringLiteral("%f")};
    EXPECT_EQ(TerminalLauncher::open(QStringLiteral("/w/my project"), desktop), QStringLiteral("Alacritty"));
    // The record joins arguments with a bar, which shows that %f became one argument, with the
    // space in the folder's name kept.
    EXPECT_EQ(desktop.opened,
              QStringList{u"start /opt/alacritty --working-directory|/w/my project in /w/my project"_qs});

    RecordingWorkspace plain;
    plain.install(QStringLiteral("com.apple.Terminal"), QStringLiteral("x-terminal-emulator"));
    EXPECT_EQ(TerminalLauncher::open(QStringLiteral("/w"), plain), QStringLiteral("Terminal"));
    // With no folder arguments the joined list is empty, hence the two spaces. The folder then
    // reaches the terminal only as the one it is started in.
    EXPECT_EQ(plain.opened, QStringList{u"start /opt/x-terminal-emulator  in /w"_qs});

    // No terminal at all, none in PATH either: nothing else opens in its
    // place (the file manager is no terminal) and no name is given.
    TempFolder emptyBin;
    // Both variables belong to the whole process, so their values are kept to be put back for the
    // tests that follow.
    const QByteArray path = qgetenv("PATH"), chosen = qgetenv("TERMINAL");
    qputenv("PATH", emptyBin.path().toUtf8());
    qunsetenv("TERMINAL");
    RecordingWorkspace none;
    // This check and the next do not end the test when they fail, so the variables below are
    // restored either way.
    EXPECT_EQ(TerminalLauncher::open(QStringLiteral("/w"), none), QString());
    EXPECT_EQ(none.opened, QStringList{});
    qputenv("PATH", path);
    // qgetenv gives an empty value for an unset variable, so one that was unset stays unset.
    if (!chosen.isEmpty()) qputenv("TERMINAL", chosen);
}
