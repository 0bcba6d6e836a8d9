// One appearance for everything: the Qt palette (menus, dialogs, fields) and
// the design tokens the custom views paint with follow the same reading,
// set up the way the application sets it up (ApplicationAppearance::choose
// at launch), and a change repaints what is on screen. The desktop's side is checked in
// a private session where this test plays the settings portal: its
// colour-scheme answer and its SettingChanged signal.
#include "SessionScenario.h"
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "appcore/AppLog.h"
#include "appcore/AppSettings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QPainter>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
    }
};

bool looksDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 100; }

// What a person sees: the application's palette, a menu made now, a
// window's palette and a design token, all of one appearance.
bool allOf(Appearance appearance, QWidget& window) {
    const bool dark = appearance == Appearance::dark;
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.ensurePolished();
    return looksDark(QApplication::palette()) == dark && looksDark(menu.palette()) == dark
           && looksDark(window.palette()) == dark
           && ComponentPainter::color(Tokens::tokenBg()) == Tokens::tokenBg().resolve(appearance);
}

} // namespace

TEST(ApplicationAppearance, TheChosenModeDrivesPaletteAndTokensAndRepaints) {
    PaintCounter window;
    window.resize(200, 120);
    window.show();
    QApplication::processEvents();
    ApplicationAppearance::choose(AppearanceMode::dark);
    const int before = window.paints;
    QApplication::processEvents();
    EXPECT_TRUE(allOf(Appearance::dark, window));
    EXPECT_GT(window.paints, before) << "the switch repainted nothing";
    ApplicationAppearance::choose(AppearanceMode::light);
    const int again = window.paints;
    QApplication::processEvents();
    EXPECT_TRUE(allOf(Appearance::light, window));
    EXPECT_GT(window.paints, again);
    // "System" hands the choice back to the desktop (light here: the test
    // run pins it).
    ApplicationAppearance::choose(AppearanceMode::system);
    EXPECT_TRUE(allOf(Appearance::light, window));
    EXPECT_TRUE(looksDark(ApplicationAppearance::palette(Appearance::dark)));
    EXPECT_FALSE(looksDark(ApplicationAppearance::palette(Appearance::light)));
}

TEST(ApplicationAppearance, TheDesktopsColourSchemeDrivesEverythingAndChangesRepaint) {
    const SessionScenario::Outcome outcome = SessionScenario::run(QStringLiteral("appearance-portal"), false);
    if (!outcome.skipReason.isEmpty())
        GTEST_SKIP() << outcome.skipReason.toStdString();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.failures().isEmpty()) << outcome.output.toStdString();
}

// The settings portal as a desktop serves it, answering one colour scheme.
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 1;  // 1 dark, 2 light, 0 no preference

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group == u"org.freedesktop.appearance" && key == u"color-scheme")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
        return {};
    }
};

// Whether the application's log holds a line containing `text`.
bool logged(const QString& text) {
    QFile file(AppLog::shared().filePath());
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
}

static int appearancePortalScenario() {
    SessionScenario::Checks checks;
    QTemporaryDir logFolder;
    AppLog::shared().open(logFolder.path());
    // The portal lives on its own connection, so the application's calls
    // cross the bus as they do on a desktop.
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    FakeSettingsPortal portal;
    if (!portalBus.isConnected() || !portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                                              QDBusConnection::ExportAllSlots)
        || !portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::printf("SKIP: the private session bus would not take the portal's name: %s\n",
                    qPrintable(portalBus.lastError().message()));
        return SessionScenario::skipped;
    }
    const auto settingChanged = [&](uint scheme) {
        portal.scheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        portalBus.send(signal);
    };

    PaintCounter window;
    window.resize(200, 120);
    window.show();
    // Launch: the user left the appearance to the desktop, which is dark.
    ApplicationAppearance::choose(AppearanceMode::system);
    checks.expect(SessionScenario::waitFor([&] { return PlatformFlags::shared().isDark(); }, 60),
                  QStringLiteral("the portal's dark colour scheme is read at launch"));
    QApplication::processEvents();
    checks.expect(allOf(Appearance::dark, window), QStringLiteral("palette, menus, windows and tokens are all dark"));
    checks.expect(logged(QStringLiteral("appearance: listening to the settings portal's changes")),
                  QStringLiteral("the portal's change signal is subscribed to"));

    // The desktop switches to light: one signal, everything follows and
    // repaints. The log line comes from the signal, not from the poll.
    const int before = window.paints;
    settingChanged(2);
    checks.expect(SessionScenario::waitFor(
                      [&] { return logged(QStringLiteral("appearance: the desktop's colour scheme changed to 2")); }, 60),
                  QStringLiteral("the change signal arrives"));
    checks.expect(!PlatformFlags::shared().isDark(), QStringLiteral("SettingChanged to light is followed"));
    SessionScenario::waitFor([&] { return window.paints > before; }, 5);
    checks.expect(allOf(Appearance::light, window), QStringLiteral("palette, menus, windows and tokens are all light"));
    checks.expect(window.paints > before, QStringLiteral("the switch to light repainted the window"));

    // Back to dark; then the user's own choice wins over the desktop.
    settingChanged(1);
    checks.expect(SessionScenario::waitFor(
                      [&] { return logged(QStringLiteral("appearance: the desktop's colour scheme changed to 1")); }, 60),
                  QStringLiteral("the change signal to dark arrives"));
    checks.expect(PlatformFlags::shared().isDark(), QStringLiteral("SettingChanged to dark is followed"));
    QApplication::processEvents();
    checks.expect(allOf(Appearance::dark, window), QStringLiteral("dark again everywhere"));
    ApplicationAppearance::choose(AppearanceMode::light);
    QApplication::processEvents();
    checks.expect(allOf(Appearance::light, window), QStringLiteral("the chosen light mode wins over the dark desktop"));
    // "No preference" from the desktop with no other hint is light.
    ApplicationAppearance::choose(AppearanceMode::system);
    settingChanged(0);
    checks.expect(SessionScenario::waitFor(
                      [&] { return logged(QStringLiteral("appearance: the desktop's colour scheme changed to 0")); }, 60),
                  QStringLiteral("the change signal to no preference arrives"));
    checks.expect(!PlatformFlags::shared().isDark(), QStringLiteral("no preference reads light"));
    return checks.result();
}
static const bool appearancePortalAdded = SessionScenario::add("appearance-portal", appearancePortalScenario);

#include "AppearanceTest.moc"
