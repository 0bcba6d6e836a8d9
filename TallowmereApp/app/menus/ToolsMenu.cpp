// The Tools menu's items and its two refilled submenus. Sections open in the
// browsing window found when the item runs; the engine is reached through
// the application controller's engine link; captures go to the shell's
// capture service.
#include "origins/OriginsStore.h"
#include "menus/ToolsMenu.h"

#include "menus/MainMenuBuilder.h"

#include "Platform/UserDefaults.h"
#include "components/StringTable.h"
#include "components/CommandKeys.h"
#include "components/ToastManager.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "shell/AppController.h"
#include "appcore/AppSettings.h"
#include "settings/SettingsState.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/SearchWindowController.h"

#include <QAction>
#include <QMenu>

using MenuItems::title;

namespace {

QAction* addChecked(MainMenuBuilder& builder, QMenu* menu, const QString& title, const QKeySequence& key,
                    bool checked, std::function<void()> handler)
{
    QAction* action = builder.addCommand(menu, title, key, std::move(handler));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

std::function<void()> opening(MainMenuBuilder* builder, const StudioNavSection& section)
{
    return [builder, section] { ToolsMenu::openSection(*builder, section); };
}

// The capture runs in the shell's capture service, which shows the floating
// card for the picture it took; the menu returns at once.
void capture(MainMenuBuilder* builder, const QString& prefix, const QStringList& flags)
{
    AppController* app = builder->app();
    if (app && app->services().ui) app->services().ui->captureScreenshot(prefix, flags);
}

void togglePrivacyShield()
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(!shield.isActive());
    if (shield.isActive()) ToastManager::shared().show(say("Privacy Shield Active"), QStringLiteral("shield.lefthalf.filled"));
    else ToastManager::shared().show(say("Privacy Shield Disabled"), QStringLiteral("shield"));
}

// The settings record first, then its store and the preference, then an
// open Settings page reads the preferences again.
void togglePinPrivacyShield(MainMenuBuilder* builder)
{
    const bool value = !GeneralPreferences::pinPrivacyShieldToToolbar();
    if (AppController* app = builder->app())
        app->model().editSettings([value](AppSettings& settings) { settings.pinPrivacyShieldToToolbar = value; });
    AppSettings::defaults().setBool(GeneralPreferences::pinPrivacyShieldToToolbarKey, value);
    GeneralPreferences::setPinPrivacyShieldToToolbar(value);
    if (AppController* app = builder->app(); app && app->services().ui) app->services().ui->refreshSettings();
    // The preference was written past the settings page's bindings: its panes read again.
    if (AppController* app = builder->app(); app && app->settingsState()) app->settingsState()->bumpPrefsRevision();
}

// A one-time pass on battery is offered only while indexing waits for
// mains power with work left to do.
bool offersIndexNow(AppController& app)
{
    const IndexStatus& status = app.model().status();
    return !app.model().settings().roots.isEmpty() && !status.paused && !status.heldUntil &&
           status.waitingFor == QStringLiteral("on battery") &&
           (status.pending > 0 || status.unfinished > 0 || status.code.pending > 0);
}

// Starts the rescan and says what really happens: it runs now, waits for
// paused or held indexing to resume, or has no folder to walk.
void rescanAllFolders(MainMenuBuilder* builder)
{
    AppController* app = builder->app();
    if (!app || !app->services().engine) return;
    const AppSettings& settings = app->model().settings();
    if (settings.roots.isEmpty() && settings.codeRoots.isEmpty()) {
        ToastManager::shared().show(say("No folders to re-index yet"), QStringLiteral("exclamationmark.triangle"));
        return;
    }
    app->services().engine->rescan();
    OriginsStore::shared().markDeferredChanges();
    const IndexStatus& status = app->model().status();
    if (status.paused || status.heldUntil)
        ToastManager::shared().show(say("Rescan will start when indexing resumes"), QStringLiteral("pause.circle"));
    else
        ToastManager::shared().show(say("Started folder rescan & sync"), QStringLiteral("arrow.clockwise"));
}

} // namespace

void ToolsMenu::openSection(MainMenuBuilder& builder, const StudioNavSection& section)
{
    SearchWindowController* window = builder.searchWindow();
    if (!window) return;
    window->show();
    window->search().browse(section, true);
}

QMenu* ToolsMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(title("Tools"));
    MainMenuBuilder* b = &builder;

    builder.libraryScopeSubmenu = builder.addSubmenu(menu, title("Go to Library Scope"));
    const std::tuple<const char*, std::optional<ResultGroupKind>, Qt::Key> scopes[] = {
        {"All Files", std::nullopt, Qt::Key_1},           {"Pictures", ResultGroupKind::images, Qt::Key_2},
        {"Documents", ResultGroupKind::documents, Qt::Key_3}, {"Videos", ResultGroupKind::video, Qt::Key_4},
        {"Audio", ResultGroupKind::audio, Qt::Key_5},     {"Source Code", ResultGroupKind::code, Qt::Key_6},
    };
    for (const auto& [name, kind, key] : scopes)
        builder.addCommand(builder.libraryScopeSubmenu, title(name), QKeySequence(Qt::CTRL | key),
                           opening(b, StudioNavSection::library(kind)));

    builder.timelineSubmenu = builder.addSubmenu(menu, title("Timeline Window"));
    for (const StudioTimelineFilter filter : StudioTimelineFilters::all)
        builder.addCommand(builder.timelineSubmenu, StringTable::asMenuText(StudioTimelineFilters::label(filter)), {},
                           opening(b, StudioNavSection::timeline(filter)));
    builder.addCommand(menu, title("Origins…"), {}, opening(b, StudioNavSection::sources()));
    menu->addSeparator();

    builder.addCommand(menu, title("Smart Organizer"), {}, opening(b, StudioNavSection::smartOrganizer()));
    builder.addCommand(menu, title("Duplicate Cleaner"), {}, opening(b, StudioNavSection::findDuplicates()));
    builder.addCommand(menu, title("Moment Studio…"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
                       opening(b, StudioNavSection::momentStudio()));
    QMenu* stale = builder.addSubmenu(menu, title("Stale Assets Cleaner"));
    builder.addCommand(stale, title("Old Screenshots…"), {},
                       opening(b, StudioNavSection::staleAssets(StaleCleanerTab::screenshots)));
    builder.addCommand(stale, title("Old Downloads…"), {},
                       opening(b, StudioNavSection::staleAssets(StaleCleanerTab::downloads)));
    builder.addCommand(menu, title("Private Collection…"), {}, opening(b, StudioNavSection::secretVault()));
    menu->addSeparator();

    QMenu* captures = builder.addSubmenu(menu, title("Screen Capture"));
    builder.addCommand(captures, title("Capture Selected Area…"), CommandKeys::key(QStringLiteral("tools.captureArea")),
                       [b] { capture(b, QStringLiteral("Area"), {QStringLiteral("-i"), QStringLiteral("-x")}); },
                       QStringLiteral("tools.captureArea"));
    builder.addCommand(captures, title("Capture Full Screen"), CommandKeys::key(QStringLiteral("tools.captureScreen")),
                       [b] { capture(b, QStringLiteral("Screen"), {QStringLiteral("-m"), QStringLiteral("-x")}); },
                       QStringLiteral("tools.captureScreen"));
    builder.addCommand(captures, title("Capture Window…"), {},
                       [b] { capture(b, QStringLiteral("Window"), {QStringLiteral("-w"), QStringLiteral("-x")}); });
    menu->addSeparator();

    builder.privacyShieldSubmenu = builder.addSubmenu(menu, title("Privacy Shield"));
    menu->addSeparator();
    builder.indexMaintenanceSubmenu = builder.addSubmenu(menu, title("Index Status & Maintenance"));

    populatePrivacy(builder, builder.privacyShieldSubmenu);
    populateIndex(builder, builder.indexMaintenanceSubmenu);
    return menu;
}

void ToolsMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts&)
{
    if (builder.privacyShieldSubmenu) populatePrivacy(builder, builder.privacyShieldSubmenu);
    if (builder.indexMaintenanceSubmenu) populateIndex(builder, builder.indexMaintenanceSubmenu);
}

void ToolsMenu::populatePrivacy(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    menu->clear();
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const bool active = shield.isActive();
    addChecked(builder, menu, active ? title("Disable Privacy Shield") : title("Enable Privacy Shield"),
               CommandKeys::key(QStringLiteral("tools.privacyShield")), active, &togglePrivacyShield)
        ->setObjectName(QStringLiteral("tools.privacyShield"));
    menu->addSeparator();
    addChecked(builder, menu, title("Mask File Paths"), {}, shield.maskPaths(),
               [] { PrivacyShieldStore::shared().setMaskPaths(!PrivacyShieldStore::shared().maskPaths()); });
    addChecked(builder, menu, title("Mask File Titles"), {}, shield.maskTitles(),
               [] { PrivacyShieldStore::shared().setMaskTitles(!PrivacyShieldStore::shared().maskTitles()); });
    addChecked(builder, menu, title("Redact Sensitive OCR Text"), {}, shield.redactSensitiveText(), [] {
        PrivacyShieldStore::shared().setRedactSensitiveText(!PrivacyShieldStore::shared().redactSensitiveText());
    });
    menu->addSeparator();
    addChecked(builder, menu, title("Pin Privacy Shield to Top Bar"), {}, GeneralPreferences::pinPrivacyShieldToToolbar(),
               [b = &builder] { togglePinPrivacyShield(b); });
}

void ToolsMenu::populateIndex(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    menu->clear();
    MainMenuBuilder* b = &builder;
    AppController* app = builder.app();
    const bool paused = app && app->model().status().paused;
    if (app && offersIndexNow(*app))
        builder.addCommand(menu, title("Index Now"), {}, [b] {
            if (AppController* controller = b->app()) controller->indexNowOnBattery();
        });
    // The item applies the opposite of the state it was built with.
    builder.addCommand(menu, paused ? title("Resume Indexing") : title("Pause Indexing"), {}, [b, paused] {
        AppController* controller = b->app();
        if (controller && controller->services().engine) controller->services().engine->setPaused(!paused);
    });
    builder.addCommand(menu, title("Force Re-index All Folders…"), {}, [b] { rescanAllFolders(b); });
    builder.addCommand(menu, title("Folder Diagnostics Hub…"), {}, [b] {
        if (SearchWindowController* window = b->searchWindow()) window->show();
    });
}
