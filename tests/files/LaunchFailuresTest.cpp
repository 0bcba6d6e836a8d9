// Opening, showing, sharing and opening with another program on a desktop
// that has no program for the job: the window says so in a toast, with the
// reason and what the user can do, never only a line on standard error.
//
// The desktop here is a scratch one: PATH holds only a stand-in xdg-open that
// ends as xdg-open does when no application handles the file (status 3), no
// xdg-email and no terminal; the XDG folders are empty, so no association
// or desktop entry names a handler; there is no session bus (no file manager
// to show a file).
#include "components/FileManagerReveal.h"
#include "components/MailComposer.h"
#include "components/ProgramLaunch.h"
#include "components/ToastManager.h"
#include "files/FileMenuActions.h"
#include "files/TerminalLauncher.h"
#include "opening/Opener.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LaunchFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : variables) saved.emplace_back(name, qgetenv(name));
        const QString bin = temp.path() + QStringLiteral("/bin");
        temp.write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", bin.toUtf8());
        for (const char* folder : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            qputenv(folder, (temp.path() + QStringLiteral("/") + QString::fromLatin1(folder)).toUtf8());
        qunsetenv("TERMINAL");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        file = temp.write(QStringLiteral("files/notes.xyz"), "plain words");
        connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                      [this](const QString& message) { toasts << message; });
    }
    void TearDown() override
    {
        QObject::disconnect(connection);
        for (const auto& [name, value] : saved) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
    }
    // Runs queued work until a toast came, at most ten seconds.
    QString nextToast()
    {
        QElapsedTimer timer;
        timer.start();
        while (toasts.isEmpty() && timer.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return toasts.isEmpty() ? QString() : toasts.takeFirst();
    }

    static constexpr const char* variables[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                                "XDG_CONFIG_DIRS", "TERMINAL", "DBUS_SESSION_BUS_ADDRESS"};
    std::vector<std::pair<const char*, QByteArray>> saved;
    TempFolder temp;
    QString file;
    QStringList toasts;
    QMetaObject::Connection connection;
};

TEST_F(LaunchFailures, EveryLaunchTellsItsFailureInTheWindow)
{
    using P = ProgramLaunch::Purpose;
    MimeApplications::Application gone;
    gone.id = QStringLiteral("gone.desktop");
    gone.name = QStringLiteral("Gone Viewer");
    gone.exec = QStringLiteral("gone-viewer %F");
    FileMenuActions actions;
    ResultRow row;
    row.url = file;
    row.id = file;
    row.name = QStringLiteral("notes.xyz");
    row.kind = FileKind::doc;

    struct Case {
        const char* what;
        std::function<void()> act;
        QString expected;
    } cases[] = {
        {"Open", [&] { Opener::shared().openRecorded(row); },
         ProgramLaunch::failureText(P::open, QStringLiteral("notes.xyz"), {})},
        {"Reveal", [&] { FileManagerReveal::show({file}); },
         ProgramLaunch::failureText(P::reveal, QStringLiteral("notes.xyz"), {})},
        {"Share", [&] { MailComposer::send({file}); },
         ProgramLaunch::failureText(P::share, QStringLiteral("notes.xyz"), QStringLiteral("xdg-email"))},
        {"Open With", [&] { actions.openWith(gone, {file}); },
         ProgramLaunch::failureText(P::openWith, QStringLiteral("Gone Viewer"), {})},
        {"Open in Terminal", [&] { actions.openInTerminal(file, false); },
         ProgramLaunch::failureText(P::terminal, {}, {})},
        // No editor chosen and none installed: the folder goes to the desktop's opener.
        {"Open in Code Editor", [&] { actions.openInEditor(file, false); },
         ProgramLaunch::failureText(P::open, QStringLiteral("files"), {})},
    };
    for (const Case& c : cases) {
        toasts.clear();
        c.act();
        EXPECT_EQ(nextToast(), c.expected) << c.what;
    }
    EXPECT_TRUE(cases[2].expected.contains(QStringLiteral("xdg-email is not installed")));
}

} // namespace
