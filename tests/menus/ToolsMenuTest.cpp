// The Tools menu over the whole bar: the static submenus and the sections
// they open, captures through the shell's capture service, the privacy
// shield submenu, and the index submenu (when "Index Now" appears, the pause
// item, and a rescan that says what really happens).
#include "MenuBarRig.h"

#include "menus/ToolsMenu.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppSettings.h"
#include "searchstate/StudioNavSection.h"

#include <gtest/gtest.h>

namespace {

// Null means either that the menu has no item of this title or that the item opens no submenu; a
// caller can't tell the two apart.
QMenu* submenu(const QMenu* menu, const QString& title)
{
    QAction* holder = MenuBarRig::item(menu, title);
    return holder ? holder->menu() : nullptr;
}

// One folder is enough to count as having chosen folders. Tests that need "Index Now" or a rescan
// start from this; a default AppSettings serves as the case with no folders.
AppSettings withRoots()
{
    AppSettings settings;
    settings.roots = {QStringLiteral("/home/user/Documents")};
    return settings;
}

// The titles are read without opening the menu first, so these entries have to exist as soon as
// the rig has built the bar. Whole lists are compared, so an added, renamed or moved entry fails
// here.
TEST(ToolsMenu, ItemsAndStaticSubmenus)
{
    MenuBarRig rig;
    QMenu* tools = rig.builder.toolsMenu;
    // A "-" in these lists marks a separator, and "&&" is how Qt writes a literal ampersand in a
    // label, since a single one would mark a mnemonic.
    EXPECT_EQ(MenuBarRig::titles(tools),
              (QStringList{"Go to Library Scope", "Timeline Window", "Origins…", "-", "Smart Organizer",
                           "Duplicate Cleaner", "Moment Studio…", "Stale Assets Cleaner", "Private Collection…", "-",
                           "Screen Capture", "-", "Privacy Shield", "-", "Index Status && Maintenance"}));
    EXPECT_EQ(MenuBarRig::item(tools, "Moment Studio…")->shortcut().toString(), QStringLiteral("Ctrl+Alt+E"));
    EXPECT_EQ(MenuBarRig::titles(rig.builder.libraryScopeSubmenu),
              (QStringList{"All Files", "Pictures", "Documents", "Videos", "Audio", "Source Code"}));
    // The keys are gathered in menu order, which ties each number to its place: Ctrl+1 belongs to
    // "All Files" and Ctrl+6 to "Source Code". Moving an entry without moving its key breaks the
    // match.
    QStringList keys;
    for (const QAction* action : rig.builder.libraryScopeSubmenu->actions()) keys << action->shortcut().toString();
    EXPECT_EQ(keys, (QStringList{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6"}));
    EXPECT_EQ(MenuBarRig::titles(rig.builder.timelineSubmenu),
              (QStringList{"Past 24 Hours", "Past 48 Hours", "Past 7 Days", "Past 30 Days", "Past 90 Days", "All Time"}));
    EXPECT_EQ(MenuBarRig::titles(submenu(tools, "Stale Assets Cleaner")),
              (QStringList{"Old Screenshots…", "Old Downloads…"}));
    QMenu* captures = submenu(tools, "Screen Capture");
    EXPECT_EQ(MenuBarRig::titles(captures),
              (QStringList{"Capture Selected Area…", "Capture Full Screen", "Capture Window…"}));
    EXPECT_EQ(MenuBarRig::item(captures, "Capture Selected Area…")->shortcut().toString(), QStringLiteral("Ctrl+Alt+4"));
    EXPECT_EQ(MenuBarRig::item(captures, "Capture Full Screen")->shortcut().toString(), QStringLiteral("Ctrl+Alt+3"));
}

TEST(ToolsMenu, SectionItemsBringTheWindowForwardOnTheirSection)
{
    MenuBarRig rig;
    QMenu* tools = rig.builder.toolsMenu;
    // Each case names its own menu because the titles are spread over the Tools menu itself and
    // three of its submenus.
    struct Case {
        QMenu* menu;
        const char* title;
        StudioNavSection section;
    };
    // The order matters at the end: the last case leaves the secretVault section current, and the
    // checks after the loop compare against it. Near the start, "All Files" follows "Source Code",
    // so it also has to drop the code filter the case before it set.
    const Case cases[] = {
        {rig.builder.libraryScopeSubmenu, "Source Code", StudioNavSection::library(ResultGroupKind::code)},
        {rig.builder.libraryScopeSubmenu, "All Files", StudioNavSection::library()},
        {rig.builder.libraryScopeSubmenu, "Pictures", StudioNavSection::library(ResultGroupKind::images)},
        {rig.builder.timelineSubmenu, "Past 7 Days", StudioNavSection::timeline(StudioTimelineFilter::past7Days)},
        {tools, "Origins…", StudioNavSection::sources()},
        {tools, "Duplicate Cleaner", StudioNavSection::findDuplicates()},
        {tools, "Moment Studio…", StudioNavSection::momentStudio()},
        {submenu(tools, "Stale Assets Cleaner"), "Old Downloads…",
         StudioNavSection::staleAssets(StaleCleanerTab::downloads)},
        {tools, "Private Collection…", StudioNavSection::secretVault()},
    };
    for (const Case& c : cases) {
        // The count is taken anew before each choice, so one choice has to present the window
        // exactly once; presenting it twice fails just as not presenting it does.
        const std::size_t presented = rig.link.presented.size();
        MenuBarRig::choose(c.menu, QString::fromUtf8(c.title));
        EXPECT_EQ(rig.search->navSection(), c.section) << c.title;
        EXPECT_EQ(rig.link.presented.size(), presented + 1) << c.title;
    }
    // The section left is in the history.
    EXPECT_FALSE(rig.search->backStack().isEmpty());
    // The diagnostics item only brings the window forward.
    rig.open(tools);
    // Read after the menu was opened, so only what the choice itself does is counted.
    const std::size_t presented = rig.link.presented.size();
    MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Folder Diagnostics Hub…"));
    EXPECT_EQ(rig.link.presented.size(), presented + 1);
    // Still the section of the last table case, which shows that the diagnostics item left the
    // navigation alone.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::secretVault());
    // Without the window's controller nothing opens.
    rig.hasModel = false;
    MenuBarRig::choose(tools, QStringLiteral("Smart Organizer"));
    // Had "Smart Organizer" reached the model, the section would have moved on. The flag was
    // dropped after the bar was built, so the item can't rely on a model it found at build time.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::secretVault());
}

TEST(ToolsMenu, CapturesGoToTheCaptureServiceWithTheirFlags)
{
    MenuBarRig rig;
    QMenu* captures = submenu(rig.builder.toolsMenu, "Screen Capture");
    MenuBarRig::choose(captures, QStringLiteral("Capture Selected Area…"));
    MenuBarRig::choose(captures, QStringLiteral("Capture Full Screen"));
    MenuBarRig::choose(captures, QStringLiteral("Capture Window…"));
    // All three choices are made first and compared as one list, so this also fixes their order
    // and rules out extra captures. The mode flag differs for each, while -x is passed with all
    // three.
    EXPECT_EQ(rig.calls("screenshot"),
              (QStringList{"screenshot Area -i -x", "screenshot Screen -m -x", "screenshot Window -w -x"}));
}

TEST(ToolsMenu, PrivacyShieldSubmenuFollowsAndFlipsTheStore)
{
    // The store is shared by the whole process and outlives the rig, so the values read below are
    // set here rather than taken from whatever ran before.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(false);
    // The two masks start out opposite, so the choices below test a flip in each direction: paths
    // from true to false, titles from false to true.
    shield.setMaskPaths(true);
    shield.setMaskTitles(false);
    MenuBarRig rig;
    QMenu* privacy = rig.builder.privacyShieldSubmenu;
    rig.open(rig.builder.toolsMenu);
    EXPECT_EQ(MenuBarRig::titles(privacy),
              (QStringList{"Enable Privacy Shield", "-", "Mask File Paths", "Mask File Titles",
                           "Redact Sensitive OCR Text", "-", "Pin Privacy Shield to Top Bar"}));
    EXPECT_FALSE(MenuBarRig::item(privacy, "Enable Privacy Shield")->isChecked());
    EXPECT_EQ(MenuBarRig::item(privacy, "Enable Privacy Shield")->shortcut().toString(), QStringLiteral("Ctrl+Alt+H"));
    MenuBarRig::choose(privacy, QStringLiteral("Enable Privacy Shield"));
    EXPECT_TRUE(shield.isActive());
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Privacy Shield Active"));
    MenuBarRig::choose(privacy, QStringLiteral("Mask File Paths"));
    MenuBarRig::choose(privacy, QStringLiteral("Mask File Titles"));
    EXPECT_FALSE(shield.maskPaths());
    EXPECT_TRUE(shield.maskTitles());
    // Titles and check marks are brought up to date by an opening. After this one the first entry
    // reads "Disable Privacy Shield", and the choice below has to look for it under that name.
    rig.open(rig.builder.toolsMenu);
    // Only the first two checked entries are compared. The OCR and pin entries come later in the
    // menu, and this test doesn't set their state, so it must not depend on them.
    EXPECT_EQ(MenuBarRig::checkedTitles(privacy).mid(0, 2), (QStringList{"Disable Privacy Shield", "Mask File Titles"}));
    MenuBarRig::choose(privacy, QStringLiteral("Disable Privacy Shield"));
    EXPECT_FALSE(shield.isActive());
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Privacy Shield Disabled"));
    // Both masks are left on for whatever runs next in this process; the shield itself was already
    // switched off by the last choice.
    shield.setMaskPaths(true);
    shield.setMaskTitles(true);
}

// The pin value lives in three places: the static preference, the settings held by the
// application's model, and the stored defaults. One choice has to change all three, or they would
// disagree about the toolbar.
TEST(ToolsMenu, PinningTheShieldWritesSettingsStorePreferenceAndRefreshesSettings)
{
    GeneralPreferences::setPinPrivacyShieldToToolbar(true);
    MenuBarRig rig;
    rig.open(rig.builder.toolsMenu);
    EXPECT_TRUE(MenuBarRig::item(rig.builder.privacyShieldSubmenu, "Pin Privacy Shield to Top Bar")->isChecked());
    MenuBarRig::choose(rig.builder.privacyShieldSubmenu, QStringLiteral("Pin Privacy Shield to Top Bar"));
    EXPECT_FALSE(GeneralPreferences::pinPrivacyShieldToToolbar());
    EXPECT_FALSE(rig.app->model().settings().pinPrivacyShieldToToolbar);
    EXPECT_EQ(AppSettings::defaults().boolValue(GeneralPreferences::pinPrivacyShieldToToolbarKey), false);
    // Exactly one refresh is expected for the one choice, so a second announcement of the same
    // change would fail here.
    EXPECT_EQ(rig.calls("settings refresh").size(), 1);
    // The preference isn't owned by the rig, so it is put back to the value the test began with.
    GeneralPreferences::setPinPrivacyShieldToToolbar(true);
}

// The offer needs all of these at once: chosen folders, a wait whose reason is "on battery", some
// work left, no hold until a time, and no pause. Each case that expects the plain list breaks one
// of these conditions.
TEST(ToolsMenu, IndexNowAppearsOnlyWhileIndexingWaitsForMainsPowerWithWorkLeft)
{
    struct Case {
        const char* name;
        bool roots;
        // A case edits a default status instead of listing every field, so it shows just the
        // values that matter to it.
        std::function<void(IndexStatus&)> status;
        QStringList titles;
    };
    const QStringList plain{"Pause Indexing", "Force Re-index All Folders…", "Folder Diagnostics Hub…"};
    const QStringList offered = QStringList{"Index Now"} + plain;
    // The state that qualifies for the offer. Later cases call it and then change one more field,
    // so the changed field alone explains a different menu.
    const auto onBattery = [](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 12;
    };
    const Case cases[] = {
        {"no folders", false, onBattery, plain},
        {"on battery with pending files", true, onBattery, offered},
        {"on battery with unfinished files",
         true,
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("on battery");
             // The pending count is left at its default here, so unfinished files have to be
             // enough by themselves. The next case does the same with a single pending code file.
             s.unfinished = 3;
         },
         offered},
        {"on battery with code pending",
         true,
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("on battery");
             s.code.pending = 1;
         },
         offered},
        {"on battery with nothing left", true, [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery"); },
         plain},
        {"held until a time",
         true,
         [onBattery](IndexStatus& s) {
             onBattery(s);
             // The battery wait and the 12 pending files are still in place, so it is the hold
             // that removes the offer.
             s.heldUntil = 1'900'000'000;
         },
         plain},
        {"waiting for another reason",
         true,
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("Low Power Mode");
             s.pending = 12;
         },
         plain},
        {"paused",
         true,
         [onBattery](IndexStatus& s) {
             onBattery(s);
             // A pause has two effects on the menu: "Index Now" goes away and the first item
             // becomes "Resume Indexing".
             s.paused = true;
         },
         {"Resume Indexing", "Force Re-index All Folders…", "Folder Diagnostics Hub…"}},
    };
    for (const Case& c : cases) {
        // Every case gets its own rig, so no status or menu text carries over from the case
        // before.
        MenuBarRig rig(c.roots ? withRoots() : AppSettings{});
        IndexStatus status;
        c.status(status);
        // The status has to be in the model before the opening, because the opening decides which
        // entries the submenu shows.
        rig.app->model().setStatus(status);
        rig.open(rig.builder.toolsMenu);
        EXPECT_EQ(MenuBarRig::titles(rig.builder.indexMaintenanceSubmenu), c.titles) << c.name;
    }
    // Without the application controller: the pause item reads "Pause Indexing".
    MenuBarRig rig;
    rig.hasApp = false;
    rig.open(rig.builder.toolsMenu);
    EXPECT_EQ(MenuBarRig::titles(rig.builder.indexMaintenanceSubmenu), plain);
}

TEST(ToolsMenu, PauseItemAppliesTheOppositeOfTheStateItWasBuiltWith)
{
    MenuBarRig rig(withRoots());
    rig.open(rig.builder.toolsMenu);
    // The action is kept and later triggered directly, with no opening in between, so it still has
    // the meaning it had when its title said "Pause Indexing".
    QAction* pause = MenuBarRig::item(rig.builder.indexMaintenanceSubmenu, "Pause Indexing");
    ASSERT_NE(pause, nullptr);
    IndexStatus paused;
    paused.paused = true;
    rig.app->model().setStatus(paused);
    pause->trigger();
    // The model already says paused when the action fires, yet it must send true. Flipping the
    // current state instead would send false and resume, the reverse of what the user read in the
    // menu.
    EXPECT_EQ(rig.calls("engine setPaused"), QStringList{"engine setPaused true"});
    rig.open(rig.builder.toolsMenu);
    MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Resume Indexing"));
    // The record now holds both calls, so the last one is checked. This opening saw the paused
    // status, hence the title "Resume Indexing" and the value false.
    EXPECT_EQ(rig.calls("engine setPaused").last(), QStringLiteral("engine setPaused false"));
}

TEST(ToolsMenu, RescanSaysWhatReallyHappens)
{
    {
        MenuBarRig rig;  // no chosen folders
        MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Force Re-index All Folders…"));
        EXPECT_TRUE(rig.calls("engine rescan").isEmpty());
        EXPECT_EQ(rig.lastToast(), QStringLiteral("No folders to re-index yet"));
    }
    {
        MenuBarRig rig(withRoots());
        MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Force Re-index All Folders…"));
        EXPECT_EQ(rig.calls("engine rescan").size(), 1);
        EXPECT_EQ(rig.lastToast(), QStringLiteral("Started folder rescan & sync"));
        EXPECT_EQ(rig.lastIcon(), QStringLiteral("arrow.clockwise"));
        IndexStatus paused;
        paused.paused = true;
        rig.app->model().setStatus(paused);
        MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Force Re-index All Folders…"));
        // A pause doesn't hold the request back: the engine is still asked, and the count goes
        // from 1 to 2. Only the message differs, since the work starts later.
        EXPECT_EQ(rig.calls("engine rescan").size(), 2);
        EXPECT_EQ(rig.lastToast(), QStringLiteral("Rescan will start when indexing resumes"));
        // Without the controller nothing is started and nothing is claimed.
        rig.hasApp = false;
        // Emptied so that the check below sees only messages from the next choice. The engine's
        // calls are kept, which is why their count is expected to stay at 2.
        rig.toasts.clear();
        MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Force Re-index All Folders…"));
        EXPECT_EQ(rig.calls("engine rescan").size(), 2);
        EXPECT_TRUE(rig.toasts.isEmpty());
    }
}

TEST(ToolsMenu, IndexNowRunsTheOneTimePassOnBattery)
{
    MenuBarRig rig(withRoots());
    IndexStatus status;
    status.waitingFor = QStringLiteral("on battery");
    // Work has to be left, here 4 files, or the opening below would not offer "Index Now" and
    // there would be nothing to choose.
    status.pending = 4;
    status.paused = false;
    rig.app->model().setStatus(status);
    rig.open(rig.builder.toolsMenu);
    MenuBarRig::choose(rig.builder.indexMaintenanceSubmenu, QStringLiteral("Index Now"));
    // The effect is read from the power state: the item grants a single pass on battery.
    EXPECT_TRUE(rig.app->power().allowBatteryOnce);
}

} // namespace
