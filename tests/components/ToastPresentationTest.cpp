// What the toast presenter says and shows beyond its rules: every message
// reaches assistive technology with its text (as an accessible notification
// named with it, and heard by a real AT-SPI client in a private session:
// the Linux bridge drops alerts without text), and the capsule cuts a
// message longer than two lines with an ellipsis, but shows what a failed
// launch of another program says whole.
#include "FakeScheduler.h"
#include "SessionScenario.h"
#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/ProgramLaunch.h"
#include "components/StudioAnimation.h"
#include "components/StudioToastView.h"
#include "components/ToastAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

TEST(ToastAnnouncements, EveryMessageIsAnAccessibleNotificationNamedWithIt) {
    ToastManager manager{std::make_unique<FakeScheduler>()};
    // Only spoken (a plain success), then shown with an action, then the
    // first words again: each is an object of its own that keeps its words.
    const QStringList messages{QStringLiteral("Copied"), QStringLiteral("Moved “harbour.txt” to Trash"),
                               QStringLiteral("Copied")};
    manager.show(messages[0], "doc.on.doc");
    EXPECT_FALSE(manager.currentToast());
    manager.show(messages[1], "trash.fill", std::nullopt, QStringLiteral("Undo"), [] {});
    EXPECT_TRUE(manager.currentToast());
    manager.show(messages[2], "doc.on.doc");
    const auto& said = manager.announcer().announcements();
    ASSERT_EQ(said.size(), 3u);
    for (size_t i = 0; i < said.size(); ++i) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(said[i]);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Notification);
        EXPECT_EQ(iface->text(QAccessible::Name), messages[int(i)]);
        EXPECT_FALSE(iface->state().invisible);
    }
    EXPECT_EQ(manager.announcer().message(), "Copied");
    // Only the latest few are kept.
    for (int i = 0; i < 40; ++i)
        manager.show(QStringLiteral("Copied %1").arg(i), "doc.on.doc");
    EXPECT_EQ(int(said.size()), ToastAnnouncer::kept);
    EXPECT_EQ(manager.announcer().message(), "Copied 39");
}

TEST(ToastAnnouncements, AnAtSpiListenerHearsEveryMessage) {
    const SessionScenario::Outcome outcome =
        SessionScenario::run(QStringLiteral("toast-atspi"), true,
                             {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")});
    if (!outcome.skipReason.isEmpty())
        GTEST_SKIP() << outcome.skipReason.toStdString();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.failures().isEmpty()) << outcome.output.toStdString();
}

// The toast's motion read at its ends: it comes in growing from 0.95 and
// leaves shrinking to 0.9; under reduce motion it only fades.
TEST(StudioToastView, ComesInFromNinetyFivePercentAndLeavesAtNinety) {
    ToastManager manager{std::make_unique<FakeScheduler>()};
    StudioToastView view(manager);
    view.resize(520, 240);
    auto* motion = view.findChild<QVariantAnimation*>();
    ASSERT_NE(motion, nullptr);
    const struct {
        bool reduceMotion;
        double arriving, leaving;
    } cases[] = {{false, 0.95, 0.9}, {true, 1.0, 1.0}};
    for (const auto& c : cases) {
        PlatformFlags::shared().setReduceMotion(c.reduceMotion);
        manager.show(QStringLiteral("Moved 3 files"), QStringLiteral("folder"), ToastStyle::success);
        motion->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(view.currentScale(), c.arriving) << "arriving, reduce motion " << c.reduceMotion;
        motion->setCurrentTime(motion->duration());
        EXPECT_DOUBLE_EQ(view.currentScale(), 1.0);
        manager.dismiss();
        motion->setCurrentTime(motion->duration());
        EXPECT_DOUBLE_EQ(view.currentScale(), c.leaving) << "leaving, reduce motion " << c.reduceMotion;
    }
    PlatformFlags::shared().setReduceMotion(false);
}

// The way out runs through the scales between: halfway through the leave the
// capsule is smaller than at rest and larger than at its end; under instant
// motion it is gone at once.
TEST(StudioToastView, TheExitScaleAnimatesDownToNinetyPercent) {
    ToastManager manager{std::make_unique<FakeScheduler>()};
    StudioToastView view(manager);
    view.resize(520, 240);
    auto* motion = view.findChild<QVariantAnimation*>();
    ASSERT_NE(motion, nullptr);
    manager.show(QStringLiteral("Moved 3 files"), QStringLiteral("folder"), ToastStyle::success);
    motion->setCurrentTime(motion->duration());
    ASSERT_DOUBLE_EQ(view.currentScale(), 1.0);
    manager.dismiss();
    ASSERT_EQ(motion->state(), QAbstractAnimation::Running) << "the toast leaves with motion";
    EXPECT_EQ(motion->duration(), StudioAnimation::of(StudioAnimation::Motion::toast, false).milliseconds());
    double previous = view.currentScale();
    EXPECT_DOUBLE_EQ(previous, 1.0);
    for (const double part : {0.25, 0.5, 0.75, 1.0}) {
        motion->setCurrentTime(int(motion->duration() * part));
        const double scale = view.currentScale();
        EXPECT_LT(scale, previous) << "at " << part << " of the leave";
        previous = scale;
    }
    EXPECT_DOUBLE_EQ(previous, 0.9);

    StudioAnimation::setInstant(true);
    manager.show(QStringLiteral("Moved 2 files"), QStringLiteral("folder"), ToastStyle::success);
    EXPECT_DOUBLE_EQ(view.currentScale(), 1.0) << "instant motion arrives at once";
    manager.dismiss();
    EXPECT_DOUBLE_EQ(view.currentScale(), 0.9) << "instant motion leaves at once";
    EXPECT_EQ(motion->state(), QAbstractAnimation::Stopped);
    StudioAnimation::setInstant(false);
}

TEST(StudioToastView, MessagesPastTwoLinesEndInAnEllipsis) {
    ToastManager manager{std::make_unique<FakeScheduler>()};
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* view = new StudioToastView(manager);
    layout->addWidget(view);
    host.resize(520, 240);
    host.show();
    QApplication::processEvents();
    const QChar ellipsis(0x2026);
    const QString longMessage = QStringLiteral(
        "Could not move “Minutes of the harbour committee, spring session, with the bridge repairs and the new "
        "ferry timetable.txt” because the destination folder is on a drive that is no longer connected");
    const struct {
        QString message;
        int lines;
        bool cut;
    } cases[] = {
        {QStringLiteral("Moved 3 files"), 1, false},
        {longMessage, 2, true},
        // Hard line breaks: the second line takes the rest.
        {QStringLiteral("No results\nfor “walnut”\nin Documents"), 2, false},
        {QStringLiteral("No results\nfor “walnut bread with rye and honey”\nin Documents, Downloads, Desktop or Music"), 2,
         true},
    };
    for (const auto& c : cases) {
        manager.show(c.message, QStringLiteral("folder"), ToastStyle::error);
        QApplication::processEvents();
        const double width = view->capsuleRect().width() - (14 + 14 + 10 + 10 + 2 + 11 + 14);
        const QStringList lines = view->messageLines(width);
        EXPECT_EQ(lines.size(), c.lines) << c.message.toStdString();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last().endsWith(ellipsis), c.cut) << lines.join(u'|').toStdString();
        EXPECT_FALSE(lines.first().endsWith(ellipsis)) << lines.join(u'|').toStdString();
        // Every line fits the capsule, and the capsule is as tall as its lines.
        const QFontMetricsF metrics(AppTypography::system(12.5, QFont::Medium));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width + 1.5) << line.toStdString();
        EXPECT_NEAR(view->capsuleRect().height(), std::max(metrics.lineSpacing() * lines.size(), 16.0) + 18, 0.5);
        EXPECT_EQ(view->accessibleName(), c.message);
        EXPECT_FALSE(view->grab().isNull());
    }
}

// A program that could not be started for the user says why and what to do,
// and the panel (780 wide) shows all of it: a long file name is cut in its
// middle, never the reason or the advice after it.
TEST(StudioToastView, LaunchFailuresAreShownWhole) {
    using P = ProgramLaunch::Purpose;
    ToastManager manager{std::make_unique<FakeScheduler>()};
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* view = new StudioToastView(manager);
    layout->addWidget(view);
    host.resize(780, 240);
    host.show();
    QApplication::processEvents();
    const QChar ellipsis(0x2026);
    const QString longName =
        QStringLiteral("Minutes of the harbour committee, spring session, with the bridge repairs.txt");
    for (const QString& name : {QStringLiteral("red-barn.txt"), longName}) {
        for (const auto& [purpose, program] : {std::pair{P::open, QString()}, std::pair{P::reveal, QString()},
                                               std::pair{P::share, QStringLiteral("xdg-email")},
                                               std::pair{P::share, QStringLiteral("no-such-mailer")},
                                               std::pair{P::openWith, QString()}, std::pair{P::terminal, QString()}}) {
            const QString message = ProgramLaunch::failureText(purpose, name, program);
            // As ProgramLaunch::report shows it.
            manager.show(message, QStringLiteral("exclamationmark.triangle"));
            QApplication::processEvents();
            ASSERT_TRUE(manager.currentToast()) << message.toStdString();
            const double width = view->capsuleRect().width() - (14 + 14 + 10 + 10 + 2 + 11 + 14);
            const QStringList lines = view->messageLines(width);
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_FALSE(lines.last().endsWith(ellipsis)) << lines.join(u'|').toStdString();
            EXPECT_TRUE(lines.last().endsWith(u'.')) << lines.join(u'|').toStdString();
            if (name == longName) EXPECT_FALSE(message.contains(longName)) << message.toStdString();
        }
    }
}

// The child: the application's shared presenter and the toast view the
// panel hosts, in a window on a private X server, with the AT-SPI bridge on;
// a Python AT-SPI client listens the way a screen reader does.
static int toastAtspiScenario() {
    SessionScenario::Checks checks;
    QProcess listener;
    QStringList lines;
    QObject::connect(&listener, &QProcess::readyReadStandardOutput, [&] {
        while (listener.canReadLine())
            lines << QString::fromUtf8(listener.readLine()).trimmed();
    });
    // Debian's packages of the client library are for the system's Python.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    listener.start(python,
                   {QStringLiteral(TALLOWMERE_TEST_DATA "/components/atspi_listener.py"), QStringLiteral("90")});
    if (!listener.waitForStarted(10'000)) {
        std::printf("SKIP: python3 could not be started\n");
        return SessionScenario::skipped;
    }
    const auto has = [&](const QString& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    };
    SessionScenario::waitFor([&] { return has("ready") || has("unavailable") || listener.state() == QProcess::NotRunning; }, 60);
    if (!has("ready")) {
        const QString why = has("unavailable") ? lines.filter("unavailable").first()
                                               : QString::fromUtf8(listener.readAllStandardError()).trimmed().right(300);
        std::printf("SKIP: the AT-SPI client could not start (python3-pyatspi and at-spi2-core): %s\n", qPrintable(why));
        return SessionScenario::skipped;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Toasts"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new StudioToastView(ToastManager::shared()));
    window.resize(520, 200);
    window.show();

    const QString shown = QStringLiteral("Moved “harbour.txt” to Trash");
    const QString spoken = QStringLiteral("Copied");
    const auto heardWith = [&](const QString& message) {
        for (const QString& line : std::as_const(lines)) {
            const QStringList parts = line.split(u'\t');
            if (parts.size() == 3 && parts[2] == message && parts[1] == u"notification")
                return true;
        }
        return false;
    };
    // The bridge learns of the client's registration asynchronously; speak
    // until it is heard (or a generous time has passed).
    QElapsedTimer timer;
    timer.start();
    while (!(heardWith(shown) && heardWith(spoken)) && timer.elapsed() < 60'000) {
        ToastManager::shared().show(shown, QStringLiteral("trash.fill"), std::nullopt, QStringLiteral("Undo"), [] {});
        ToastManager::shared().show(spoken, QStringLiteral("doc.on.doc"));
        SessionScenario::waitFor([&] { return heardWith(shown) && heardWith(spoken); }, 3);
    }
    checks.expect(heardWith(shown), QStringLiteral("the listener heard the shown toast's text: ") + shown);
    checks.expect(heardWith(spoken), QStringLiteral("the listener heard the spoken-only message: ") + spoken);
    if (checks.failed)
        std::printf("listener said:\n%s\n", qPrintable(lines.join(u'\n')));
    listener.kill();
    listener.waitForFinished(5000);
    return checks.result();
}
static const bool toastAtspiAdded = SessionScenario::add("toast-atspi", toastAtspiScenario);
