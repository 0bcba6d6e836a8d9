// Draws the Shortcuts, Code, Screenshots and Privacy panes in light and dark,
// each in a window of the settings page's size over a recording backend and
// the real stores, checks that each picture holds a drawn pane, and when
// TALLOWMERE_SHOTS names a folder writes settings-<pane>-<light|dark>.png there.
#include "PaneTestRig.h"
#include "support/TestSupport.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "settings/CodePane.h"
#include "settings/PrivacyPane.h"
#include "settings/ScreenshotsPane.h"
#include "settings/ShortcutsPane.h"

#include <QDir>
#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

template <typename Pane>
void shootPane(const QString& name, PaneTestRig<Pane>& rig, const std::function<void()>& prepare = {})
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        rig.build();  // colours are taken when the pane is made
        rig.pane->resize(760, 1180);
        if (prepare) prepare();
        // Rows shown after a rebuild and their layouts settle over two turns.
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage picture = rig.pane->grab().toImage();
        EXPECT_GT(distinctColours(picture, 12), 8) << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            picture.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/settings-%1-%2.png").arg(name, QLatin1String(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace

TEST(PreferencePaneShots, Shortcuts)
{
    PaneTestRig<ShortcutsPane> rig;
    rig.backend.hotkey = QStringLiteral("opt+cmd+k");
    shootPane(QStringLiteral("shortcuts"), rig);
}

TEST(PreferencePaneShots, Code)
{
    PaneTestRig<CodePane> rig;
    Engine::RootSummary app, site, drive;
    app.path = QDir::homePath() + QStringLiteral("/Projects/harbour-app");
    site.path = QDir::homePath() + QStringLiteral("/Projects/notes-site");
    drive.path = QStringLiteral("/media/someone/Backup/old-code");
    drive.missing = true;
    rig.backend.codeSummaries = {app, site, drive};
    rig.backend.editors = {{CodeEditor{QStringLiteral("dev.zed.Zed"), QStringLiteral("Zed"), {}},
                            CodeEditor{QStringLiteral("com.vscodium"), QStringLiteral("VSCodium"), {}}},
                           QStringLiteral("com.vscodium")};
    rig.state.refresh();
    shootPane(QStringLiteral("code"), rig);
}

TEST(PreferencePaneShots, Screenshots)
{
    namespace G = GeneralPreferences;
    PaneTestRig<ScreenshotsPane> rig;
    G::setScreenshotMonitoringEnabled(true);
    G::setScreenshotAutoTrashEnabled(true);
    G::setScreenshotHUDTrigger(ScreenshotHUDTrigger::allScreenshots);
    shootPane(QStringLiteral("screenshots"), rig);
    // Watching off: every other row dimmed, cleanup folded.
    G::setScreenshotMonitoringEnabled(false);
    G::setScreenshotAutoTrashEnabled(false);
    shootPane(QStringLiteral("screenshots-off"), rig);
    for (const QString& key : {G::screenshotMonitoringEnabledKey, G::screenshotAutoTrashEnabledKey,
                               G::screenshotHUDTriggerKey, G::showScreenshotFloatingHUDKey})
        UserDefaults::standard().remove(key);
}

TEST(PreferencePaneShots, Privacy)
{
    PaneTestRig<PrivacyPane> rig;
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(true);
    shield.setMaskTitles(false);
    shootPane(QStringLiteral("privacy"), rig);
    shield.setIsActive(false);
    shield.resetToDefaults();
}
