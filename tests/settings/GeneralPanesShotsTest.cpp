// Pictures of the General, Search & Results and Menu Bar panes (and the
// Menu Bar notice while the tray icon is hidden), light and dark: each pane
// is built over empty stores, laid out at its full height and photographed;
// the picture must hold drawn content. With TALLOWMERE_SHOTS naming a
// folder, settings-<pane>-<light|dark>.png are written there for the screens
// script.
#include "PaneRig.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "settings/AppearanceModeCard.h"
#include "settings/AppearanceModeCards.h"
#include "settings/GeneralPane.h"
#include "settings/MenuBarPane.h"
#include "settings/ResultsPane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <functional>

namespace {

template <typename Pane>
void shoot(const QString& name, const std::function<void(PaneRig<Pane>&)>& prepare)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(name.toStdString() + " " + look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        PaneRig<Pane> rig;
        if (prepare) prepare(rig);
        rig.pane->reload();
        QPalette palette = rig.pane->palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        rig.pane->setPalette(palette);
        rig.pane->resize(760, rig.pane->widget()->sizeHint().height() + 4);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage shot = rig.pane->grab().toImage();
        EXPECT_GE(distinctColours(shot, 12), 12);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QString::fromLatin1(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

TEST(GeneralPanesShotsTest, General)
{
    shoot<GeneralPane>(QStringLiteral("settings-general"), [](PaneRig<GeneralPane>& rig) {
        rig.pane->applyAppearance = [](AppearanceMode) {};
        rig.pane->chooseAppearance(AppearanceMode::system);
        rig.backend.loginEnabled = true;
        rig.state.refresh();
        // The Light card under the pointer: its grey frame and faint shadow.
        AppearanceModeCard* light = rig.pane->appearanceCards()->card(AppearanceMode::light);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), light->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(light, &enter);
    });
}

TEST(GeneralPanesShotsTest, Results)
{
    shoot<ResultsPane>(QStringLiteral("settings-results"), {});
}

TEST(GeneralPanesShotsTest, MenuBar)
{
    shoot<MenuBarPane>(QStringLiteral("settings-menubar"),
                       [](PaneRig<MenuBarPane>&) { MenuBarPreferences::applyPreset(MenuBarPreset::triage); });
}

TEST(GeneralPanesShotsTest, MenuBarHidden)
{
    shoot<MenuBarPane>(QStringLiteral("settings-menubar-hidden"),
                       [](PaneRig<MenuBarPane>&) { GeneralPreferences::setShowMenuBarIcon(false); });
}

} // namespace
