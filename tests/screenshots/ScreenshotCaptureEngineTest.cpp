// The capture engine over a stand-in screenshot portal on a private bus and
// its fallback to maim with a stand-in runner: the program gets an argument
// list, the picture lands in the scratch folder under its capture name, and
// a cancelled or missing tool gives nothing.
#include "capture/ScreenshotCaptureEngine.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Engine with its outside contacts replaced by lambdas that capture this, so a rig has to stay
// where it was built: a copy or a move would leave them reading the old object. The portal is off
// here, which sends a capture straight to findProgram and runner.
struct EngineRig {
    EngineRig() {
        engine.usesPortal = false;
        engine.scratchDirectory = [this] { return scratch.path(); };
        // A null string means the program is not installed. Otherwise the name gets a fixed
        // prefix, "maim" becoming "/usr/bin/maim", and nothing looks at the real disk.
        engine.findProgram = [this](const QString& name) { return toolPresent ? "/usr/bin/" + name : QString(); };
        engine.runner = [this](const ChildProcess::Options& options, double) {
            ++runs;
            executable = options.executable;
            arguments = options.arguments;
            ChildProcess::Outcome outcome;
            outcome.exitCode = exitCode;
            // The last argument is the output file. A real PNG has to land there, because the
            // engine takes the picture from that file and not from the outcome. Its 30 x 20 size
            // differs from the portal's 12 x 8, so a test can tell the sources apart.
            if (exitCode == 0 && !options.arguments.isEmpty()) {
                QImage picture(30, 20, QImage::Format_RGB32);
                picture.fill(Qt::green);
                picture.save(options.arguments.last(), "PNG");
            }
            return outcome;
        };
    }

    // Turns the callback interface into a blocking call. An empty result can mean that the engine
    // answered with nothing or that time ran out; only the check on answered tells these apart.
    std::optional<ScreenshotCaptureEngine::Capture> capture(bool interactive) {
        bool answered = false;
        std::optional<ScreenshotCaptureEngine::Capture> result;
        engine.capture("Area", interactive, nullptr, [&](std::optional<ScreenshotCaptureEngine::Capture> capture) {
            answered = true;
            result = std::move(capture);
        });
        // No event loop runs in these tests, so timers and bus messages are delivered only by the
        // processEvents() loop below. The flag is tested first, so an answer given inside
        // capture() also works, and 30 seconds bound the wait if none comes.
        QElapsedTimer timer;
        timer.start();
        while (!answered && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(engine.isCapturing());
        return result;
    }

    // Declared before the engine and therefore destroyed after it, since the engine's
    // scratchDirectory lambda reads this folder.
    TempFolder scratch;
    ScreenshotCaptureEngine engine;
    bool toolPresent = true;
    int exitCode = 0;
    // Counts calls of the rig's own runner, so 0 shows that no tool was started. A test that
    // replaces the runner without calling the old one leaves it at 0.
    int runs = 0;
    QString executable;
    QStringList arguments;
};

TEST(ScreenshotCaptureEngineTest, MaimWritesIntoTheScratchFolder) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "area" : "whole screen");
        EngineRig rig;
        const auto capture = rig.capture(interactive);
        ASSERT_TRUE(capture);
        EXPECT_EQ(capture->picture.size(), QSize(30, 20));
        EXPECT_EQ(rig.executable, "/usr/bin/maim");
        // The name holds the time and a changing hex part, so it can't be predicted. The test
        // takes it from the recorded arguments and then checks that the capture reports the same
        // file.
        const QString file = rig.arguments.last();
        const QStringList expected = interactive ? QStringList{"-s", "-u", file} : QStringList{"-u", file};
        EXPECT_EQ(rig.arguments, expected);
        EXPECT_EQ(capture->file, file);
        EXPECT_EQ(QFileInfo(file).path(), rig.scratch.path());
        // "Area" is the capture name the rig passes in. A fitting name is "Screenshot Area
        // 2024-05-12 at 10.15.33 [0A1B2C].png", with dots in the time and six upper-case hex
        // digits.
        EXPECT_TRUE(QRegularExpression(R"(^Screenshot Area \d{4}-\d\d-\d\d at \d\d\.\d\d\.\d\d \[[0-9A-F]{6}\]\.png$)")
                        .match(QFileInfo(file).fileName())
                        .hasMatch())
            << file.toStdString();
    }
}

TEST(ScreenshotCaptureEngineTest, NothingWhenCancelledOrUnavailable) {
    {
        SCOPED_TRACE("the user cancels the selection");
        EngineRig rig;
        // A non-zero exit code also keeps the runner from writing a picture. The count of 1 shows
        // that the engine takes this as final and does not start the tool again.
        rig.exitCode = 1;
        EXPECT_FALSE(rig.capture(true));
        EXPECT_EQ(rig.runs, 1);
    }
    {
        SCOPED_TRACE("neither the portal nor maim");
        EngineRig rig;
        rig.toolPresent = false;
        EXPECT_FALSE(rig.capture(true));
        EXPECT_EQ(rig.runs, 0);
    }
    {
        SCOPED_TRACE("the tool leaves no picture");
        EngineRig rig;
        // Exit code 0 without a file: success depends on a picture being there, not on the exit
        // code alone.
        rig.engine.runner = [](const ChildProcess::Options&, double) {
            ChildProcess::Outcome outcome;
            outcome.exitCode = 0;
            return outcome;
        };
        EXPECT_FALSE(rig.capture(true));
    }
}

// Our own windows stay off the picture and come back afterwards.
TEST(ScreenshotCaptureEngineTest, OwnWindowsHiddenWhileCapturing) {
    EngineRig rig;
    QWidget window;
    window.show();
    // A window docked into another program's (as Qt's XEmbed tray icon is)
    // stays: hiding it would undock it for good.
    QWidget docked(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    docked.show();
    // Both flags start at the opposite of what is expected, so the test also fails if the runner
    // is never called.
    bool visibleDuringCapture = true;
    bool dockedDuringCapture = false;
    // A copy taken before the replacement. Calling through rig.engine.runner inside the new lambda
    // would make it call itself without end.
    const ScreenshotCaptureEngine::Runner record = rig.engine.runner;
    rig.engine.runner = [&](const ChildProcess::Options& options, double limit) {
        visibleDuringCapture = window.isVisible();
        dockedDuringCapture = docked.isVisible();
        return record(options, limit);
    };
    EXPECT_TRUE(rig.capture(true));
    EXPECT_FALSE(visibleDuringCapture);
    EXPECT_TRUE(dockedDuringCapture);
    EXPECT_TRUE(window.isVisible());
}

// While an area selection waits the screen shows what to do; a full-screen
// shot needs no hint, and the hint goes with the capture.
TEST(ScreenshotCaptureEngineTest, AnAreaSelectionShowsItsHint) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "area" : "full screen");
        EngineRig rig;
        bool answered = false;
        // Calls the engine directly, because rig.capture() returns only once the answer is in, and
        // by then the hint is gone.
        rig.engine.capture("Area", interactive, nullptr, [&](auto) { answered = true; });
        // With no window to hide first, the selection tool starts at once.
        QWidget* hint = rig.engine.areaHint();
        // Read before any event is processed, while the area capture is still pending. The null
        // test comes first since a full-screen shot may have no hint widget at all.
        EXPECT_EQ(hint && hint->isVisible(), interactive);
        QElapsedTimer timer;
        timer.start();
        while (!answered && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(answered);
        EXPECT_EQ(rig.engine.areaHint(), nullptr);
    }
}

// A private message bus for one test; disconnected and ended at the end.
class PrivateBus {
public:
    PrivateBus() {
        // --nofork keeps the daemon as our own child, so kill() reaches it, and --print-address=1
        // writes its address to standard output. If starting or reading fails, address stays empty
        // and the test skips itself.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(30000) || !daemon.waitForReadyRead(30000)) return;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Qt keeps named connections for the whole process, so they are closed by name while the
        // daemon still runs. Merely dropping the QDBusConnection handles would leave them
        // registered.
        for (const QString& name : names) QDBusConnection::disconnectFromBus(name);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QDBusConnection connect(const QString& name) {
        // Remembered for the destructor. connectToBus() returns the existing connection when a
        // name is used again, so callers need a new name for each separate peer.
        names << name;
        return QDBusConnection::connectToBus(address, name);
    }
    QProcess daemon;
    QString address;
    QStringList names;
};

// The portal's Screenshot call: answers with the request path made from the
// caller's name and token, then sends the Response signal there, with a
// picture it wrote into its own folder (the stand-in of the user's pictures).
class FakeScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakeScreenshotPortal(QDBusConnection connection, QString folder)
        : m_connection(std::move(connection)), m_folder(std::move(folder)) {}

    // Code sent in the Response signal, to be set before the capture starts: 0 delivers a picture,
    // 1 is a cancel by the user and 2 another failure.
    uint response = 0;
    int calls = 0;
    QVariantMap lastOptions;
    QString written;

public Q_SLOTS:
    // Exported as a D-Bus method under its own name and parameter types, so renaming the slot or
    // changing its signature would keep the engine's call from reaching it.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options) {
        ++calls;
        lastOptions = options;
        // A caller ":1.42" becomes "1_42", and with the token "abc" the path ends in
        // "request/1_42/abc". message() has a caller to report only while a D-Bus call is being
        // handled.
        const QString sender = message().service().mid(1).replace('.', '_');
        const QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/"
                             + options.value("handle_token").toString();
        QVariantMap results;
        if (response == 0) {
            written = m_folder + "/Screenshot from the portal.png";
            QImage picture(12, 8, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            picture.save(written, "PNG");
            results.insert("uri", QUrl::fromLocalFile(written).toString());
        }
        const uint code = response;
        // Sent on a later turn of the event loop, so the reply with the request path leaves before
        // the signal. Path, code and results are copied because this call has returned by then,
        // and the context object drops the timer if the portal is destroyed first.
        QTimer::singleShot(0, this, [this, path, code, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << code << results;
            m_connection.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_connection;
    QString m_folder;
};

TEST(ScreenshotCaptureEngineTest, ThroughThePortal) {
    // Declared first so that it outlives the connections and engines of all rounds.
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    struct Case {
        const char* name;
        bool portalPresent;
        uint response;
        bool pictureFromPortal;
        int maimRuns;
    };
    const Case cases[]{
        {"the portal takes the shot", true, 0, true, 0},
        {"the user cancels in the portal", true, 1, false, 0},
        {"the portal cannot take it: maim", true, 2, false, 1},
        {"no portal on the bus: maim", false, 0, false, 1},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        TempFolder pictures;
        // Numbered names give every round fresh connections; a repeated name would hand back the
        // one from the round before.
        QDBusConnection service = bus.connect(QStringLiteral("portal %1").arg(round));
        ASSERT_TRUE(service.isConnected());
        // Portal and engine live on this one thread, so the loop inside rig.capture() delivers
        // both the method call and the signal that answers it.
        FakeScreenshotPortal portal(service, pictures.path());
        portal.response = c.response;
        if (c.portalPresent) {
            ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
            ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &portal,
                                               QDBusConnection::ExportAllSlots));
        }
        EngineRig rig;
        rig.engine.usesPortal = true;
        const QString client = QStringLiteral("client %1").arg(round);
        QDBusConnection clientBus = bus.connect(client);
        rig.engine.bus = [clientBus] { return clientBus; };

        const auto capture = rig.capture(true);
        EXPECT_EQ(portal.calls, c.portalPresent ? 1 : 0);
        EXPECT_EQ(rig.runs, c.maimRuns);
        if (c.portalPresent) {
            EXPECT_EQ(portal.lastOptions.value("interactive").toBool(), true);
        }
        // A picture is due from the portal or from maim. This has to be an ASSERT, because the
        // lines below dereference the capture.
        ASSERT_EQ(bool(capture), c.pictureFromPortal || c.maimRuns > 0);
        if (c.pictureFromPortal) {
            EXPECT_EQ(capture->picture.size(), QSize(12, 8));
            // Moved out of the user's pictures into the scratch folder.
            EXPECT_EQ(QFileInfo(capture->file).path(), rig.scratch.path());
            EXPECT_FALSE(QFileInfo::exists(portal.written));
        }
        // The portal object ends with this round, but its connection stays open until the bus
        // goes. Without giving up the name here, the last case would still find an owner for it
        // and would not test an absent portal.
        if (c.portalPresent) {
            service.unregisterObject("/org/freedesktop/portal/desktop");
            service.unregisterService("org.freedesktop.portal.Desktop");
        }
    }
}

} // namespace

#include "ScreenshotCaptureEngineTest.moc"
