// GeneralPane: the General pane's sections, and where each of its writes goes.
#include "settings/GeneralPane.h"

#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "prefs/GeneralPreferences.h"
#include "settings/AppearanceModeCards.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "components/ApplicationAppearance.h"

namespace {

const QString& trayMissingText()
{
    static const QString text = QStringLiteral("No system tray on this desktop, so the task bar icon stays.");
    return text;
}

} // namespace

GeneralPane::GeneralPane(SettingsContext& context, QWidget* parent)
    : SettingsPane(SettingsTab::general, context, parent), applyAppearance(&ApplicationAppearance::choose),
      m_cards(new AppearanceModeCards)
{
    AppModel& model = context.model;
    SettingsState& state = context.state;

    auto* appearance = new SettingsSection;
    appearance->addRow(m_cards);
    connect(m_cards, &AppearanceModeCards::chosen, this, &GeneralPane::chooseAppearance);
    addSection(appearance);

    // The sidebar reads these flags from the settings record and follows at
    // once; they are kept in the record's store and move no revision.
    auto recordFlag = [&model](bool AppSettings::*field, const QString& key) {
        return PrefBinding<bool>{[&model, field] { return model.settings().*field; },
                                 [&model, field, key](bool on) {
                                     model.editSettings([field, on](AppSettings& settings) { settings.*field = on; });
                                     AppSettings::defaults().setBool(key, on);
                                 }};
    };
    auto* sidebar = new SettingsSection(QStringLiteral("Sidebar"));
    sidebar->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("sidebarWorkflows")),
                                          recordFlag(&AppSettings::showSidebarWorkflows,
                                                     QStringLiteral("showSidebarWorkflows"))));
    sidebar->addDivider();
    sidebar->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("sidebarTags")),
                                          recordFlag(&AppSettings::showSidebarTags, QStringLiteral("showSidebarTags"))));
    sidebar->addDivider();
    sidebar->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("monochromeIcons")),
                                          recordFlag(&AppSettings::monochromeSidebarIcons,
                                                     QStringLiteral("monochromeSidebarIcons"))));
    addSection(sidebar);

    auto* icons = new SettingsSection(QStringLiteral("Dock and Menu Bar"));
    m_dock = new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("dockIcon")),
                                   state.preference<bool>(&GeneralPreferences::showDockIcon,
                                                          [this](bool on) { setIconShown(true, on); }));
    icons->addRow(m_dock);
    icons->addDivider();
    icons->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("menuBarIcon")),
                                        state.preference<bool>(&GeneralPreferences::showMenuBarIcon,
                                                               [this](bool on) { setIconShown(false, on); })));
    addSection(icons);

    auto* startup = new SettingsSection(QStringLiteral("Startup"));
    m_launch = new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("launchAtLogin")),
                                     {[&state] { return state.launchAtLogin(); },
                                      [&state](bool on) { state.setLaunchAtLogin(on); }});
    startup->addRow(m_launch);
    m_updatesDivider = new SettingsRowDivider;
    startup->addRow(m_updatesDivider);
    m_updates = new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("automaticUpdates")),
                                      {[&state] { return state.checksForUpdates(); },
                                       [&state](bool on) { state.setChecksForUpdates(on); }});
    startup->addRow(m_updates);
    addSection(startup);

    // The login item and the update flag are read back by the state after
    // every write and refresh: follow them at once.
    connect(&state, &SettingsState::changed, this, [this] {
        m_launch->refresh();
        m_launch->setSubtitle(this->context().state.loginProblem());
        m_updates->refresh();
    });
    reload();
}

void GeneralPane::chooseAppearance(AppearanceMode mode)
{
    // The chosen card too: nothing is skipped, so a lost write is mended.
    context().model.editSettings([mode](AppSettings& settings) { settings.appearanceMode = mode; });
    AppSettings::saveAppearanceMode(mode);
    if (applyAppearance) applyAppearance(mode);
    m_cards->setMode(mode);
}

void GeneralPane::setIconShown(bool dock, bool shown)
{
    // Without a tray the window icon is the only way back to the application.
    if (dock && !shown && !context().backend.systemTrayAvailable()) {
        m_dockRefused = true;
        m_dock->setSubtitle(trayMissingText());
        return;
    }
    auto setThis = dock ? &GeneralPreferences::setShowDockIcon : &GeneralPreferences::setShowMenuBarIcon;
    auto otherShown = dock ? &GeneralPreferences::showMenuBarIcon : &GeneralPreferences::showDockIcon;
    auto setOther = dock ? &GeneralPreferences::setShowMenuBarIcon : &GeneralPreferences::setShowDockIcon;
    // The other icon comes back before this one goes, so both are never hidden.
    if (!shown && !otherShown()) setOther(true);
    setThis(shown);
}

SettingsToggleRow* GeneralPane::row(const QString& entryId) const
{
    return qobject_cast<SettingsToggleRow*>(anchor(entryId));
}

bool GeneralPane::showsUpdateRow() const { return !m_updates->isHidden(); }

void GeneralPane::reload()
{
    SettingsPane::reload();
    m_cards->setMode(context().model.settings().appearanceMode);
    m_dock->setSubtitle(m_dockRefused && !context().backend.systemTrayAvailable()
                            ? std::optional<QString>(trayMissingText())
                            : std::nullopt);
    m_launch->setSubtitle(context().state.loginProblem());
    const bool feed = context().backend.hasUpdateFeed();
    m_updatesDivider->setVisible(feed);
    m_updates->setVisible(feed);
}
