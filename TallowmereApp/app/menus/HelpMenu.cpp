// HelpMenu: the items and the checked issue report address.
#include "menus/HelpMenu.h"

#include "menus/AppMenu.h"
#include "menus/MainMenuBuilder.h"


#include "Platform/UserDefaults.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "components/CommandKeys.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "onboarding/PermissionAssistantController.h"
#include "shell/AppController.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>

// The page a build reports issues to when the defaults name none.
#ifndef TALLOWMERE_ISSUE_URL
#define TALLOWMERE_ISSUE_URL ""
#endif

namespace {

// The keyboard shortcuts sheet over `window`, one at a time; pressed again,
// the key closes it.
void openCheatSheetOver(QWidget& window, AppController* app)
{
    if (auto* open = window.findChild<KeyboardShortcutsCheatSheet*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->reject();
        return;
    }
    auto* sheet = new KeyboardShortcutsCheatSheet(app ? &app->model() : nullptr, &window);
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

} // namespace

QString HelpMenu::issueReportAddress()
{
    const QString setting = AppSettings::defaults().text(issueReportKey).value_or(QStringLiteral(TALLOWMERE_ISSUE_URL));
    return issueReportURL(setting) ? setting.trimmed() : QString();
}

std::optional<QUrl> HelpMenu::issueReportURL(const QString& setting)
{
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
    // Credentials in the address would go to whatever the host is.
    if (!url.userInfo().isEmpty()) return std::nullopt;
    return url;
}

QMenu* HelpMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(say("Help"));
    const QPointer<MainMenuBuilder> weak(&builder);
    builder.addCommand(menu, QStringLiteral("Welcome && Setup Guide…"), QKeySequence(), [weak] {
        if (!weak) return;
        if (AppController* app = weak->app()) app->showOnboarding();
    });
    builder.addCommand(menu, QStringLiteral("Tallow Help && Quick Tour"), QKeySequence(), [weak] {
        if (!weak) return;
        if (AppController* app = weak->app()) app->showFeatureGuide();
    });
    builder.addCommand(menu, QStringLiteral("Keyboard Shortcuts Cheat Sheet"), CommandKeys::key(QStringLiteral("help.shortcuts")),
                       [weak] {
                           if (!weak) return;
                           SearchWindowController* window = weak->searchWindow();
                           // Over a window of its own (the first-run window)
                           // the sheet opens on that window.
                           QWidget* active = QApplication::activeWindow();
                           if (active && (!window || active != static_cast<QWidget*>(window->window()))) {
                               openCheatSheetOver(*active, weak->app());
                               return;
                           }
                           if (!window) return;
                           window->show(std::nullopt, std::nullopt, std::nullopt);
                           if (SearchModel* model = weak->activeSearchModel())
                               model->setIsShowingCheatSheet(!model->isShowingCheatSheet());
                       },
                       QStringLiteral("help.shortcuts"));
    builder.addCommand(menu, QStringLiteral("Permission Assistant…"), QKeySequence(),
                       [] { PermissionAssistantController::shared().show(PermissionTarget::folders); });
    menu->addSeparator();
    builder.addCommand(menu, QStringLiteral("Check for Updates…"), QKeySequence(), [weak] {
        if (weak) AppMenu::checkForUpdates(*weak);
    });
    builder.addCommand(menu, QStringLiteral("Report an Issue / Submit Feedback…"), QKeySequence(), [] {
        if (const auto url = issueReportURL(issueReportAddress())) QDesktopServices::openUrl(*url);
        // A build that names no page says so rather than doing nothing.
        else ToastManager::shared().show(say("This build has no page for reporting issues"), QStringLiteral("exclamationmark.triangle"));
    });
    return menu;
}
