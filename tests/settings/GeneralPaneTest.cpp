// The General pane over empty stores: which store each control writes, what
// it posts and whether the preference revision moves; the rule that keeps
// one of the two icons (and the window icon while there is no tray); the
// login switch reading back the real state; the update row only with a feed.
#include "PaneRig.h"

#include "Platform/StringTable.h"
#include "prefs/GeneralPreferences.h"
#include "settings/AppearanceModeCard.h"
#include "settings/AppearanceModeCards.h"
#include "settings/GeneralPane.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsToggleRow.h"

#include <functional>

namespace {

// Replaces the pane's appearance callback with a recorder, so a click on a card leaves the
// application's own look alone. The callback keeps a pointer to this rig, which therefore must not
// be copied or moved.
struct GeneralRig : PaneRig<GeneralPane> {
    GeneralRig()
    {
        pane->applyAppearance = [this](AppearanceMode mode) { applied << toText(mode); };
    }
    SettingsToggleRow* row(const char* id) const { return pane->row(QString::fromLatin1(id)); }
    // The row is dereferenced without a check, so the id must name a row the pane has at that
    // moment.
    QString subtitle(const char* id) const
    {
        return row(id)->findChild<SettingsRowLabel*>()->subtitleText();
    }
    QStringList applied;
};

// One row of the table. What prepare writes is not counted, since act alone runs under
// observation. The two key lists name the keys expected to be touched in the record's store and in
// the standard one.
struct WriteCase {
    const char* name;
    std::function<void(GeneralRig&)> prepare;
    std::function<void(GeneralRig&)> act;
    QStringList recordKeys;
    QStringList standardKeys;
    QStringList posts;
    // An exact count, not just whether the revision moved.
    int revisionMoves;
};

TEST(GeneralPaneTest, EachControlWritesItsStoresPostsAndMovesTheRevisionAsItShould)
{
    // Takes a row id and returns the action that flips that row. It keeps the bare pointer, which
    // is fine for string literals because they last for the whole program.
    auto flip = [](const char* id) { return [id](GeneralRig& rig) { rig.row(id)->flip(); }; };
    auto card = [](AppearanceMode mode) {
        return [mode](GeneralRig& rig) { rig.pane->appearanceCards()->card(mode)->click(); };
    };
    auto none = [](GeneralRig&) {};
    // The Auto case lists the same keys although it removes forceAppearance: a removal counts as a
    // touched key. That case starts from dark so that there is a value to remove.
    const QStringList appearanceKeys{"appearanceMode", "forceAppearance"};
    const WriteCase cases[] = {
        {"Light writes both stores", none, card(AppearanceMode::light), appearanceKeys, appearanceKeys,
         {"appearanceModeChanged"}, 0},
        {"Auto removes forceAppearance from both",
         [](GeneralRig& rig) { rig.pane->chooseAppearance(AppearanceMode::dark); }, card(AppearanceMode::system),
         appearanceKeys, appearanceKeys, {"appearanceModeChanged"}, 0},
        {"workflows: the record's store only", none, flip("sidebarWorkflows"), {"showSidebarWorkflows"}, {}, {}, 0},
        {"tags: the record's store only", none, flip("sidebarTags"), {"showSidebarTags"}, {}, {}, 0},
        {"monochrome: the record's store only", none, flip("monochromeIcons"), {"monochromeSidebarIcons"}, {}, {}, 0},
        {"window icon off beside the tray icon", none, flip("dockIcon"), {}, {"showDockIcon"},
         {"dockVisibilityChanged=off"}, 1},
        {"window icon off with the tray icon hidden brings the tray icon back first",
         [](GeneralRig&) { GeneralPreferences::setShowMenuBarIcon(false); }, flip("dockIcon"), {},
         {"showDockIcon", "showMenuBarIcon"}, {"menuBarVisibilityChanged=on", "dockVisibilityChanged=off"}, 1},
        {"tray icon off with the window icon hidden brings the window icon back first",
         [](GeneralRig&) { GeneralPreferences::setShowDockIcon(false); }, flip("menuBarIcon"), {},
         {"showDockIcon", "showMenuBarIcon"}, {"dockVisibilityChanged=on", "menuBarVisibilityChanged=off"}, 1},
        {"an icon switched on leaves the other alone",
         [](GeneralRig&) {
             // Both icons are hidden by writing the preferences directly, a state the pane's own
             // switches are meant to prevent. Switching one on must then not bring the other
             // along.
             GeneralPreferences::setShowDockIcon(false);
             GeneralPreferences::setShowMenuBarIcon(false);
         },
         flip("dockIcon"), {}, {"showDockIcon"}, {"dockVisibilityChanged=on"}, 1},
        {"no tray: the window icon cannot go", [](GeneralRig& rig) { rig.backend.trayAvailable = false; }, flip("dockIcon"),
         {}, {}, {}, 1},
        {"no tray: the tray icon may still go off", [](GeneralRig& rig) { rig.backend.trayAvailable = false; },
         flip("menuBarIcon"), {}, {"showMenuBarIcon"}, {"menuBarVisibilityChanged=off"}, 1},
        {"open at login goes to the login item only", none, flip("launchAtLogin"), {}, {}, {}, 0},
    };
    for (const WriteCase& item : cases) {
        SCOPED_TRACE(item.name);
        GeneralRig rig;
        item.prepare(rig);
        // prepare may have changed the stores without telling the pane. The switches have to catch
        // up first, because a flip starts from the state they show.
        rig.pane->reload();
        const auto outcome = rig.observe([&] { item.act(rig); });
        EXPECT_EQ(outcome.recordKeys, item.recordKeys);
        EXPECT_EQ(outcome.standardKeys, item.standardKeys);
        // The order matters here. When the last visible icon is switched off, the other one is
        // announced as on before this one goes off, so there is no moment with both hidden. The
        // key lists cannot show this, as they read the same in both of those cases.
        EXPECT_EQ(outcome.posts, item.posts);
        // The refused flip without a tray writes no key and posts nothing, yet still moves the
        // revision once.
        EXPECT_EQ(outcome.revisionMoves, item.revisionMoves);
        // Whatever was written, the switches show the stores again.
        EXPECT_EQ(rig.row("dockIcon")->isOn(), GeneralPreferences::showDockIcon());
        EXPECT_EQ(rig.row("menuBarIcon")->isOn(), GeneralPreferences::showMenuBarIcon());
        // Holds even for the case that starts with both icons hidden, as its flip switches one on.
        EXPECT_TRUE(GeneralPreferences::showDockIcon() || GeneralPreferences::showMenuBarIcon());
    }
}

// One choice has to arrive in several places: the settings record, two stores, the preference
// getter, the callback and the cards.
TEST(GeneralPaneTest, AnAppearanceReachesTheRecordTheStoresTheCardsAndTheApplication)
{
    // nullopt means that the forceAppearance key is absent, not that it holds an empty text.
    // System comes last, so the values left by dark and light have to be removed by it.
    const std::pair<AppearanceMode, std::optional<QString>> modes[] = {
        {AppearanceMode::dark, QStringLiteral("dark")},
        {AppearanceMode::light, QStringLiteral("light")},
        {AppearanceMode::system, std::nullopt},
    };
    GeneralRig rig;
    for (const auto& [mode, forced] : modes) {
        SCOPED_TRACE(toText(mode).toStdString());
        rig.pane->appearanceCards()->card(mode)->click();
        EXPECT_EQ(rig.model->settings().appearanceMode, mode);
        EXPECT_EQ(AppSettings::defaults().text(QStringLiteral("appearanceMode")), toText(mode));
        EXPECT_EQ(AppSettings::defaults().text(QStringLiteral("forceAppearance")), forced);
        EXPECT_EQ(UserDefaults::standard().text(QStringLiteral("forceAppearance")), forced);
        EXPECT_EQ(GeneralPreferences::appearanceMode(), mode);
        EXPECT_EQ(rig.applied.last(), toText(mode));
        // Goes over all the cards, so the previous one must also lose its selection.
        for (AppearanceModeCard* card : rig.pane->appearanceCards()->cards())
            EXPECT_EQ(card->isSelected(), card->mode() == mode) << toText(card->mode()).toStdString();
    }
    // The selected card is chosen again, not skipped.
    const int before = int(rig.applied.size());
    // The loop ended on system, so this card is already the selected one.
    rig.pane->appearanceCards()->card(AppearanceMode::system)->click();
    EXPECT_EQ(rig.applied.size(), before + 1);
}

TEST(GeneralPaneTest, SidebarSwitchesFollowTheRecordAndSurviveAReload)
{
    // With empty stores the defaults show: workflows and tags on, monochrome icons off.
    GeneralRig rig;
    EXPECT_TRUE(rig.row("sidebarWorkflows")->isOn());
    EXPECT_TRUE(rig.row("sidebarTags")->isOn());
    EXPECT_FALSE(rig.row("monochromeIcons")->isOn());
    rig.row("sidebarTags")->flip();
    EXPECT_FALSE(rig.model->settings().showSidebarTags);
    // Loads a new record from the store, which proves that the change was written and not just
    // held in the model.
    EXPECT_FALSE(AppSettings::load().showSidebarTags);
    // A change made elsewhere (the View menu) shows on the next reload.
    rig.model->editSettings([](AppSettings& settings) { settings.monochromeSidebarIcons = true; });
    EXPECT_TRUE(rig.row("monochromeIcons")->isOn());
}

TEST(GeneralPaneTest, WithoutATrayTheRefusedSwitchSaysWhy)
{
    GeneralRig rig;
    // Set after the pane is built. The explanation is still missing at first and appears once the
    // switch has been tried.
    rig.backend.trayAvailable = false;
    EXPECT_EQ(rig.subtitle("dockIcon"), QString());
    rig.row("dockIcon")->flip();
    // The switch goes back to on, in line with the preference that was left unchanged.
    EXPECT_TRUE(rig.row("dockIcon")->isOn());
    EXPECT_TRUE(GeneralPreferences::showDockIcon());
    EXPECT_EQ(rig.subtitle("dockIcon"), QStringLiteral("No system tray on this desktop, so the task bar icon stays."));
    // The text "Show in Dock" serves as the key; the table gives the wording for this platform.
    EXPECT_EQ(StringTable::localized(QStringLiteral("Show in Dock")), QStringLiteral("Show in task bar"));
}

TEST(GeneralPaneTest, OpenAtLoginShowsTheRealStateAndTheFailure)
{
    GeneralRig rig;
    const QString usual = QStringLiteral("Keeps your Tallow Bar shortcut ready after a restart.");
    EXPECT_EQ(rig.subtitle("launchAtLogin"), usual);
    // The backend will now refuse the change, so the switch must read the real state back and stay
    // off instead of showing what was asked for.
    rig.backend.loginFailure = QStringLiteral("The autostart folder is read-only");
    rig.row("launchAtLogin")->flip();
    EXPECT_FALSE(rig.row("launchAtLogin")->isOn());
    EXPECT_EQ(rig.subtitle("launchAtLogin"), QStringLiteral("The autostart folder is read-only"));
    // With the failure cleared, the next success has to put the usual subtitle back in place of
    // the old message.
    rig.backend.loginFailure.reset();
    rig.row("launchAtLogin")->flip();
    EXPECT_TRUE(rig.row("launchAtLogin")->isOn());
    EXPECT_EQ(rig.subtitle("launchAtLogin"), usual);
    // A failed removal leaves it on, with the failure shown.
    rig.backend.loginFailure = QStringLiteral("Permission denied");
    rig.row("launchAtLogin")->flip();
    EXPECT_TRUE(rig.row("launchAtLogin")->isOn());
    EXPECT_EQ(rig.subtitle("launchAtLogin"), QStringLiteral("Permission denied"));
    // Failed attempts are recorded too. The second call asks for true again because the first flip
    // did not stick, and the third asks for false because the second did.
    EXPECT_EQ(rig.backend.calls,
              (QStringList{"setLaunchAtLogin true", "setLaunchAtLogin true", "setLaunchAtLogin false"}));
}

TEST(GeneralPaneTest, TheUpdateRowExistsOnlyWithAFeed)
{
    GeneralRig rig;
    EXPECT_FALSE(rig.pane->showsUpdateRow());
    rig.backend.feed = true;
    // The feed is looked at again on reload, which is what makes the row appear.
    rig.pane->reload();
    EXPECT_TRUE(rig.pane->showsUpdateRow());
    rig.row("automaticUpdates")->flip();
    EXPECT_TRUE(rig.row("automaticUpdates")->isOn());
    EXPECT_EQ(rig.backend.calls, QStringList{"setAutomaticUpdateChecks true"});
}

} // namespace
