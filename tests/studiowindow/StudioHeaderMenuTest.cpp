// The View Options menu: its two forms, the submenu titles, the pickers,
// the subtitle switches' three writes, Collections, Export and Privacy.
#include "StudioHeaderTestSupport.h"

#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/ToastManager.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioViewOptionsMenu.h"

#include "Platform/NotificationCenter.h"

#include <QKeyEvent>

namespace {

QMenu* openedMenu(HeaderRig& rig)
{
    rig.header->viewOptions()->rebuild();
    return rig.header->viewOptions()->menu();
}

QMenu* submenu(QMenu* menu, const QString& titleStart)
{
    for (QAction* action : menu->actions())
        if (action->menu() && menuTitle(action).startsWith(titleStart)) return action->menu();
    return nullptr;
}

} // namespace

TEST(StudioHeaderMenu, LaunchpadFormHoldsWorkspaceAndPrivacyAndTheFaceStaysDark)
{
    HeaderRig rig;
    rig.makeLaunchpadPossible();
    rig.search->setSortOrder(StudioSortOrder::sizeDesc);
    ASSERT_TRUE(StudioDrawerRules::isHomeLaunchpad(*rig.context));
    EXPECT_EQ(menuTitles(openedMenu(rig)),
              (QStringList{words("Workspace"), words("Collections"), words("Settings…"), words("Privacy"),
                           words("Enable Privacy Shield (⌥⌘H)")}));
    EXPECT_EQ(StudioViewOptionsMenuLabel::look(false, false),
              StudioViewOptionsMenuLabel::look(StudioHeaderRules::viewOptionsFaceActive(true, StudioSortOrder::sizeDesc,
                                                                                        ItemGroupMode::dateModified),
                                               false));

    menuItem(openedMenu(rig), words("Settings…"))->trigger();
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::settings(SettingsTab::general));
    EXPECT_EQ(rig.search->backStack().size(), 1) << "history recorded";
}

TEST(StudioHeaderMenu, PageFormTitlesFollowSortAndGrouping)
{
    HeaderRig rig;
    rig.search->setSortOrder(StudioSortOrder::sizeDesc);
    rig.search->setGroupMode(ItemGroupMode::none);
    QMenu* menu = openedMenu(rig);
    EXPECT_EQ(menuTitles(menu),
              (QStringList{words("Sort & Group"), QStringLiteral("Sort By: Largest"), words("Use Groups"),
                           words("Grid Presentation"), words("Image Aspect"), words("Grid Style"), words("View Options"),
                           words("Subtitle Details"), words("Collections"), words("Privacy"),
                           words("Enable Privacy Shield (⌥⌘H)")}));
    EXPECT_TRUE(StudioHeaderRules::viewOptionsFaceActive(false, StudioSortOrder::sizeDesc, ItemGroupMode::none));

    rig.search->setSortOrder(StudioSortOrder::relevance);
    rig.search->setGroupMode(ItemGroupMode::dateModified);
    menu = openedMenu(rig);
    EXPECT_NE(submenu(menu, QStringLiteral("Sort By")), nullptr);
    EXPECT_EQ(menuTitle(submenu(menu, QStringLiteral("Sort By"))->menuAction()), words("Sort By"));
    EXPECT_EQ(menuTitle(submenu(menu, QStringLiteral("Group"))->menuAction()), QStringLiteral("Group: Date Modified"));

    // The sort picker lists the seven orders, the chosen one checked; a
    // choice writes the model.
    QMenu* sort = submenu(menu, QStringLiteral("Sort By"));
    QStringList orders;
    for (const QAction* action : sort->actions()) orders << action->text();
    EXPECT_EQ(orders, (QStringList{QStringLiteral("Relevance"), QStringLiteral("Date (Newest)"),
                                   QStringLiteral("Date (Oldest)"), QStringLiteral("Size (Largest)"),
                                   QStringLiteral("Size (Smallest)"), QStringLiteral("Name (A\u2013Z)"),
                                   QStringLiteral("Name (Z\u2013A)")}));
    EXPECT_TRUE(sort->actions().front()->isChecked());
    sort->actions()[5]->trigger();
    EXPECT_EQ(rig.search->sortOrder(), StudioSortOrder::nameAsc);

    QMenu* group = submenu(openedMenu(rig), QStringLiteral("Group"));
    ASSERT_EQ(group->actions().size(), 10);
    EXPECT_EQ(group->actions().front()->text(), QStringLiteral("None"));
    group->actions().front()->trigger();
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::none);

    menuItem(openedMenu(rig), words("Fill Card (Crop)"))->trigger();
    EXPECT_EQ(rig.search->gridImageAspectMode(), GridImageAspectMode::fill);
    menuItem(openedMenu(rig), StringTable::localized(QStringLiteral("Finder Icons")))->trigger();
    EXPECT_EQ(rig.search->gridCardStyle(), GridCardStyle::finder);
}

TEST(StudioHeaderMenu, SubtitleSwitchWritesSettingsStoreAndPreference)
{
    HeaderRig rig;
    int posts = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::itemSubtitlePreferencesChanged, [&](const QString&, const NotificationCenter::Payload&) { ++posts; });
    QAction* size = menuItem(openedMenu(rig), words("Show File Size"));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->isChecked());
    size->trigger();
    EXPECT_FALSE(rig.appModel->settings().showItemSize);
    EXPECT_EQ(AppSettings::defaults().boolValue(QStringLiteral("showItemSize")), std::optional<bool>(false));
    EXPECT_FALSE(GeneralPreferences::showItemSize());
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(menuItem(openedMenu(rig), words("Show File Size"))->isChecked());
    menuItem(openedMenu(rig), words("Show File Size"))->trigger();
    EXPECT_TRUE(rig.appModel->settings().showItemSize);
    EXPECT_TRUE(GeneralPreferences::showItemSize());
}

TEST(StudioHeaderMenu, CollectionsItemFollowsTheDrawerTable)
{
    using Tab = std::optional<StudioRightDrawerTab>;
    struct Case {
        const char* what;
        StudioViewMode mode;
        bool showsPreview;
        Tab before;
        Tab after;
    };
    const std::vector<Case> cases{
        {"grid, preview on, bins", StudioViewMode::grid, true, StudioRightDrawerTab::bins, StudioRightDrawerTab::preview},
        {"grid, preview off, bins", StudioViewMode::grid, false, StudioRightDrawerTab::bins, std::nullopt},
        {"columns, bins", StudioViewMode::columns, true, StudioRightDrawerTab::bins, std::nullopt},
        {"closed", StudioViewMode::grid, false, std::nullopt, StudioRightDrawerTab::bins},
        {"preview", StudioViewMode::grid, true, StudioRightDrawerTab::preview, StudioRightDrawerTab::bins},
        {"info", StudioViewMode::list, false, StudioRightDrawerTab::info, StudioRightDrawerTab::bins},
    };
    for (const Case& c : cases) {
        HeaderRig rig;
        rig.search->setViewMode(c.mode);
        rig.search->setShowsPreview(c.showsPreview);
        rig.state->setOpenRightDrawerTab(c.before);
        menuItem(openedMenu(rig), words("Collections"))->trigger();
        EXPECT_EQ(rig.state->openRightDrawerTab(), c.after) << c.what;
    }
    // The launchpad form only opens and closes Bins.
    HeaderRig rig;
    rig.makeLaunchpadPossible();
    rig.search->setShowsPreview(true);
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    menuItem(openedMenu(rig), words("Collections"))->trigger();
    EXPECT_EQ(rig.state->openRightDrawerTab(), std::nullopt);
    menuItem(openedMenu(rig), words("Collections"))->trigger();
    EXPECT_EQ(rig.state->openRightDrawerTab(), StudioRightDrawerTab::bins);
}

TEST(StudioHeaderMenu, CtrlBIsShownButNotBoundSoOnePressTogglesOnce)
{
    HeaderRig rig;
    QMenu* menu = openedMenu(rig);
    QAction* collections = menuItem(menu, words("Collections"));
    ASSERT_NE(collections, nullptr);
    EXPECT_EQ(collections->text().section(u'\t', 1), StringTable::localized(QStringLiteral("⌘B")));
    // No item of the menu binds a key: the window's key handler owns Ctrl+B
    // (and Meta+Ctrl+0), and a second binding would undo its toggle.
    std::function<void(QMenu*)> noShortcuts = [&](QMenu* inside) {
        for (QAction* action : inside->actions()) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << menuTitle(action).toStdString();
            if (action->menu()) noShortcuts(action->menu());
        }
    };
    noShortcuts(menu);
    // A Ctrl+B typed in the window reaches no menu item.
    rig.header->activateWindow();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"));
    QApplication::sendEvent(rig.header->searchField(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"));
    QApplication::sendEvent(rig.header->searchField(), &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.state->openRightDrawerTab(), std::nullopt);
}

TEST(StudioHeaderMenu, ExportAppearsWithResultsAndHandsOverQueryAndRows)
{
    HeaderRig rig;
    EXPECT_EQ(menuItem(openedMenu(rig), words("Export Results as PDF Contact Sheet…")), nullptr);
    rig.search->setQuery(QStringLiteral("harbour"));
    ResultSet results;
    results.ranked = {ResultRow::fromFile(QStringLiteral("/srv/photos/b-harbour.jpg"), FileKind::image),
                      ResultRow::fromFile(QStringLiteral("/srv/photos/a-harbour.jpg"), FileKind::image)};
    rig.search->setResults(results);
    rig.search->setHasResults(true);
    rig.search->setSortOrder(StudioSortOrder::nameAsc);
    EXPECT_TRUE(menuTitles(openedMenu(rig)).contains(words("Export")));
    QAction* exportItem = menuItem(openedMenu(rig), words("Export Results as PDF Contact Sheet…"));
    ASSERT_NE(exportItem, nullptr);
    exportItem->trigger();
    ASSERT_EQ(rig.app.contactSheetExports.size(), 1u);
    EXPECT_EQ(rig.app.contactSheetExports.front().title, QStringLiteral("Tallow Studio - Asset Dossier"));
    EXPECT_EQ(rig.app.contactSheetExports.front().query, QStringLiteral("harbour"));
    QStringList handed, current;
    for (const ResultRow& row : rig.app.contactSheetExports.front().rows) handed << row.id;
    for (const ResultRow& row : rig.search->currentRows()) current << row.id;
    EXPECT_EQ(handed.size(), 2);
    EXPECT_EQ(handed, current);
}

TEST(StudioHeaderMenu, PrivacyItemActsLikeTheHeaderSwitch)
{
    HeaderRig rig;
    QStringList toasts;
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& message) { toasts << message; });
    menuItem(openedMenu(rig), words("Enable Privacy Shield (⌥⌘H)"))->trigger();
    EXPECT_TRUE(PrivacyShieldStore::shared().isActive());
    EXPECT_EQ(rig.search->lastAppliedPrivacyShieldState, std::optional<bool>(true));
    EXPECT_EQ(toasts.back(), QStringLiteral("Privacy Shield Active · Paths & Vault Masked"));
    QAction* disable = menuItem(openedMenu(rig), words("Disable Privacy Shield"));
    ASSERT_NE(disable, nullptr);
    disable->trigger();
    EXPECT_FALSE(PrivacyShieldStore::shared().isActive());
    EXPECT_EQ(toasts.back(), QStringLiteral("Privacy Shield Off"));
    QObject::disconnect(connection);
}
