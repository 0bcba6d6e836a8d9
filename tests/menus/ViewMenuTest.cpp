// The View menu over the whole bar: its items and keys, the check marks and
// titles an opening sets (also without a browsing model), the refilled
// submenus, and what the commands change in the model and the preferences.
#include "MenuBarRig.h"

#include "Platform/NotificationCenter.h"
#include "menus/ViewMenu.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "appcore/AppSettings.h"
#include "appcore/StudioNotifications.h"

#include <gtest/gtest.h>

namespace {

// An absent item gives "(missing)" while an item without a shortcut gives an empty string, so a
// failed check tells the two apart. PortableText keeps the key names the same on every platform
// and in every language.
QString keyOf(const QMenu* menu, const QString& title)
{
    const QAction* action = MenuBarRig::item(menu, title);
    return action ? action->shortcut().toString(QKeySequence::PortableText) : QStringLiteral("(missing)");
}

TEST(ViewMenu, ItemsKeysAndSubmenusInOrder)
{
    MenuBarRig rig;
    QMenu* view = rig.builder.viewMenu;
    // Stops the test at once, as the lines below use the pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), QStringLiteral("View"));
    EXPECT_EQ(MenuBarRig::titles(view),
              (QStringList{"as Grid", "as List", "as Columns", "-", "Toggle Sidebar", "Toggle Preview Pane",
                           "Toggle File Info && Specs", "Toggle Collections Drawer", "Toggle Smart Staging Shelf", "-",
                           "Sort By", "Group By", "Grid Presentation", "Subtitle Details", "-", "Actual Size",
                           "Zoom In", "Zoom Out", "-", "Full Screen"}));
    // "Ctrl++" is Ctrl with the plus key and "Ctrl+-" is Ctrl with the minus key. "Sort By" has an
    // empty key: it must be found and must have no shortcut.
    const std::pair<const char*, const char*> keys[] = {
        {"as Grid", "Ctrl+Shift+1"},       {"as Columns", "Ctrl+Shift+3"},      {"Toggle Sidebar", "Ctrl+Alt+S"},
        {"Toggle Preview Pane", "Ctrl+Shift+P"}, {"Toggle File Info && Specs", "Ctrl+I"},
        {"Toggle Collections Drawer", "Ctrl+B"}, {"Toggle Smart Staging Shelf", "Alt+Shift+D"},
        {"Actual Size", "Ctrl+0"},          {"Zoom In", "Ctrl++"},               {"Zoom Out", "Ctrl+-"},
        {"Full Screen", "F11"}, {"Sort By", ""},
    };
    for (const auto& [title, key] : keys) EXPECT_EQ(keyOf(view, QString::fromUtf8(title)), QString::fromUtf8(key)) << title;
    EXPECT_EQ(rig.builder.sortSubmenu->title(), QStringLiteral("Sort By"));
    // Filled at build, before any opening.
    EXPECT_EQ(MenuBarRig::titles(rig.builder.sortSubmenu),
              (QStringList{"Relevance", "Date (Newest)", "Date (Oldest)", "Size (Largest)", "Size (Smallest)",
                           QStringLiteral("Name (A–Z)"), QStringLiteral("Name (Z–A)")}));
    EXPECT_EQ(MenuBarRig::titles(rig.builder.groupSubmenu),
              (QStringList{"None", "Name", "Kind", "Application", "Date Last Opened", "Date Added", "Date Modified",
                           "Date Created", "Size", "Tags"}));
    // The separator divides two independent choices, the aspect and the card style; each half has
    // its own check mark.
    EXPECT_EQ(MenuBarRig::titles(rig.builder.gridPresSubmenu),
              (QStringList{"Aspect: Fit Full Image", "Aspect: Fill Card", "-", "Style: Studio Cards",
                           "Style: File Manager Icons"}));
    EXPECT_EQ(MenuBarRig::titles(rig.builder.subtitleSubmenu),
              (QStringList{"Show File Type", "Show File Size", "Show Dimensions && Details"}));
}

TEST(ViewMenu, WithoutABrowsingModelTheMenuShowsTheFallbacksAndItsModelItemsDoNothing)
{
    MenuBarRig rig;
    // The model gets values that differ from the fallbacks, list against grid, name order against
    // relevance, so a menu that still read the model would show the wrong marks.
    rig.search->setViewMode(StudioViewMode::list);
    rig.search->setSortOrder(StudioSortOrder::nameAsc);
    rig.search->setGridCardSize(300);
    // This only hides the model from the menu. The object itself lives on in the rig, so the test
    // can check afterwards that no command reached it.
    rig.hasModel = false;
    QMenu* view = rig.builder.viewMenu;
    rig.open(view);
    // The fallbacks are the grid layout, a visible sidebar, a hidden preview, relevance order and
    // no grouping. The pane titles name the action, so a visible sidebar reads "Hide Sidebar".
    EXPECT_EQ(MenuBarRig::checkedTitles(view), QStringList{"as Grid"});
    EXPECT_NE(MenuBarRig::item(view, "Hide Sidebar"), nullptr);
    EXPECT_NE(MenuBarRig::item(view, "Show Preview Pane"), nullptr);
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.sortSubmenu), QStringList{"Relevance"});
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.groupSubmenu), QStringList{"None"});
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.gridPresSubmenu),
              (QStringList{"Aspect: Fit Full Image", "Style: File Manager Icons"}));
    // The pane items are looked up by the titles the fallbacks gave them.
    for (const char* title : {"as Columns", "Hide Sidebar", "Show Preview Pane", "Actual Size", "Zoom In", "Zoom Out"})
        MenuBarRig::choose(view, QString::fromUtf8(title));
    MenuBarRig::choose(rig.builder.sortSubmenu, QStringLiteral("Size (Largest)"));
    MenuBarRig::choose(rig.builder.groupSubmenu, QStringLiteral("Kind"));
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::list);
    EXPECT_EQ(rig.search->sortOrder(), StudioSortOrder::nameAsc);
    // "Actual Size" sets 240 when it has a model to act on, so a size still at 300 shows that the
    // command was ignored.
    EXPECT_EQ(rig.search->gridCardSize(), 300);
    // The detail lines are preferences: they still flip.
    const bool before = GeneralPreferences::showItemSize();
    MenuBarRig::choose(rig.builder.subtitleSubmenu, QStringLiteral("Show File Size"));
    EXPECT_EQ(GeneralPreferences::showItemSize(), !before);
    GeneralPreferences::setShowItemSize(before);
}

TEST(ViewMenu, OpeningMarksTheLayoutAndTitlesThePanes)
{
    struct Case {
        StudioViewMode mode;
        bool sidebar, preview;
        QStringList checked;
        const char* sidebarTitle;
        const char* previewTitle;
    };
    // The gallery mode has no item in this menu, so no layout may be checked for it. It comes last
    // with both panes hidden, which leaves the "Show Sidebar" and "Show Preview Pane" titles the
    // choices after the loop look for.
    const Case cases[] = {
        {StudioViewMode::grid, true, false, {"as Grid"}, "Hide Sidebar", "Show Preview Pane"},
        {StudioViewMode::list, false, true, {"as List"}, "Show Sidebar", "Hide Preview Pane"},
        {StudioViewMode::columns, true, true, {"as Columns"}, "Hide Sidebar", "Hide Preview Pane"},
        {StudioViewMode::gallery, false, false, {}, "Show Sidebar", "Show Preview Pane"},
    };
    // One rig serves all cases, so each opening must also clear the old mark: "as Columns" is
    // checked in the third case and has to be unchecked in the fourth.
    MenuBarRig rig;
    QMenu* view = rig.builder.viewMenu;
    for (const Case& c : cases) {
        rig.search->setViewMode(c.mode);
        rig.search->setShowsSidebar(c.sidebar);
        rig.search->setShowsPreview(c.preview);
        rig.open(view);
        // This covers the whole View menu, so a check mark on any other item directly in it would
        // fail as well.
        const QStringList layouts = MenuBarRig::checkedTitles(view);
        EXPECT_EQ(layouts, c.checked) << StudioViewModes::rawValue(c.mode).toStdString();
        // Found by its identifier and not by its title, because the title is the very thing that
        // changes between cases.
        EXPECT_EQ(MainMenuBuilder::findItem(view, "view.sidebar")->text(), QString::fromUtf8(c.sidebarTitle));
        EXPECT_EQ(MainMenuBuilder::findItem(view, "view.preview")->text(), QString::fromUtf8(c.previewTitle));
    }
    // The layout items and the pane items act on the model.
    MenuBarRig::choose(view, QStringLiteral("as Columns"));
    // The loop ended in gallery mode, so this is a real change of layout.
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::columns);
    MenuBarRig::choose(view, QStringLiteral("Show Sidebar"));
    EXPECT_TRUE(rig.search->showsSidebar());
    MenuBarRig::choose(view, QStringLiteral("Show Preview Pane"));
    EXPECT_TRUE(rig.search->showsPreview());
}

TEST(ViewMenu, ZoomStaysWithinTheCardSizeBounds)
{
    struct Case {
        double from;
        const char* item;
        double to;
    };
    // The size stays between 64 and 400. Zooming in adds 20, as 240 to 260 shows, so 390 would
    // give 410 and is cut to 400. From 70 a step down stops at 64, and at either bound a further
    // step changes nothing. "Actual Size" returns to 240 from above and from below.
    const Case cases[] = {{390, "Zoom In", 400}, {400, "Zoom In", 400}, {240, "Zoom In", 260},
                          {70, "Zoom Out", 64},  {64, "Zoom Out", 64},   {330, "Actual Size", 240},
                          {64, "Actual Size", 240}};
    MenuBarRig rig;
    for (const Case& c : cases) {
        // The starting size is set on the model for each case, so no case builds on the result of
        // the one before.
        rig.search->setGridCardSize(c.from);
        MenuBarRig::choose(rig.builder.viewMenu, QString::fromUtf8(c.item));
        EXPECT_EQ(rig.search->gridCardSize(), c.to) << c.item << " from " << c.from;
    }
}

TEST(ViewMenu, SortGroupAndGridEntriesFollowAndSetTheModel)
{
    MenuBarRig rig;
    // None of these four values is a fallback from the test without a model, so the marks below
    // can only come from reading the model.
    rig.search->setSortOrder(StudioSortOrder::sizeDesc);
    rig.search->setGroupMode(ItemGroupMode::kind);
    rig.search->setGridImageAspectMode(GridImageAspectMode::fill);
    rig.search->setGridCardStyle(GridCardStyle::studio);
    rig.open(rig.builder.viewMenu);
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.sortSubmenu), QStringList{"Size (Largest)"});
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.groupSubmenu), QStringList{"Kind"});
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.gridPresSubmenu),
              (QStringList{"Aspect: Fill Card", "Style: Studio Cards"}));

    // Collects every change the model announces from here on. The list is checked once, right
    // after the current order is chosen again, when it must still be empty.
    std::vector<SearchModel::Field> announced;
    QObject::connect(rig.search.get(), &SearchModel::changed, rig.bar.get(),
                     [&announced](SearchModel::Field field) { announced.push_back(field); });
    // The order already chosen changes nothing.
    MenuBarRig::choose(rig.builder.sortSubmenu, QStringLiteral("Size (Largest)"));
    EXPECT_TRUE(announced.empty());
    MenuBarRig::choose(rig.builder.sortSubmenu, QStringLiteral("Name (Z–A)"));
    EXPECT_EQ(rig.search->sortOrder(), StudioSortOrder::nameDesc);
    // The grouping already chosen is assigned again: its stored choice comes back.
    rig.defaults->remove(QStringLiteral("studioGroupMode"));
    MenuBarRig::choose(rig.builder.groupSubmenu, QStringLiteral("Kind"));
    EXPECT_EQ(rig.defaults->text(QStringLiteral("studioGroupMode")), QStringLiteral("Kind"));
    MenuBarRig::choose(rig.builder.groupSubmenu, QStringLiteral("Date Added"));
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::dateAdded);
    // Both choices move away from the values set at the top: the aspect from fill to fit, the
    // style from studio to finder, which the menu calls "File Manager Icons".
    MenuBarRig::choose(rig.builder.gridPresSubmenu, QStringLiteral("Aspect: Fit Full Image"));
    MenuBarRig::choose(rig.builder.gridPresSubmenu, QStringLiteral("Style: File Manager Icons"));
    EXPECT_EQ(rig.search->gridImageAspectMode(), GridImageAspectMode::fit);
    EXPECT_EQ(rig.search->gridCardStyle(), GridCardStyle::finder);
    // The next opening shows the new choices.
    rig.open(rig.builder.viewMenu);
    // The marks follow the model at each opening, so the menu has to be opened again before the
    // new choices can be seen.
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.sortSubmenu), QStringList{QStringLiteral("Name (Z–A)")});
    EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.groupSubmenu), QStringList{"Date Added"});
}

TEST(ViewMenu, SubtitleDetailsFlipThePreferenceTheSettingsAndTheirStore)
{
    MenuBarRig rig;
    // Set before the observer below is added, so this write isn't among the counted posts, and
    // before the opening, so that the check mark can follow it.
    GeneralPreferences::setShowItemType(true);
    rig.open(rig.builder.viewMenu);
    EXPECT_TRUE(MenuBarRig::item(rig.builder.subtitleSubmenu, "Show File Type")->isChecked());
    int posts = 0;
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::itemSubtitlePreferencesChanged, [&posts](const QString&, const NotificationCenter::Payload&) { ++posts; });
    MenuBarRig::choose(rig.builder.subtitleSubmenu, QStringLiteral("Show File Type"));
    EXPECT_FALSE(GeneralPreferences::showItemType());
    // As with the pin item of the Tools menu, the model's settings and the stored defaults have to
    // agree with the preference after the choice.
    EXPECT_FALSE(rig.app->model().settings().showItemType);
    EXPECT_EQ(AppSettings::defaults().boolValue(GeneralPreferences::showItemTypeKey), false);
    // One choice posts this notification twice. The count is exact, so a change that adds or drops
    // a post fails here.
    EXPECT_EQ(posts, 2);
    rig.open(rig.builder.viewMenu);
    EXPECT_FALSE(MenuBarRig::item(rig.builder.subtitleSubmenu, "Show File Type")->isChecked());
    // The preference outlives the rig, so it goes back to the value set at the start.
    GeneralPreferences::setShowItemType(true);
}

TEST(ViewMenu, DrawerItemsPostTheirNotifications)
{
    MenuBarRig rig;
    // This row is what "Toggle File Info && Specs" has to send along, so it has to be on show
    // before the item is chosen.
    const ResultRow photo = rig.row(QStringLiteral("photo.png"), FileKind::image);
    rig.show({photo}, {0});
    std::vector<std::pair<QString, QVariant>> posts;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // One recorder serves all three notifications, so the list keeps their order across names. A
    // payload without an object is recorded as an invalid QVariant, which the last checks look
    // for.
    auto record = [&posts](const QString& name, const NotificationCenter::Payload& payload) {
        posts.emplace_back(name, payload.value(CoreNotifications::objectKey));
    };
    const ObserverToken info = center.addObserver(StudioNotifications::toggleFileInfo, record);
    const ObserverToken bins = center.addObserver(StudioNotifications::toggleStudioBins, record);
    const ObserverToken shelf = center.addObserver(StudioNotifications::toggleStagingHUD, record);
    MenuBarRig::choose(rig.builder.viewMenu, QStringLiteral("Toggle File Info && Specs"));
    MenuBarRig::choose(rig.builder.viewMenu, QStringLiteral("Toggle Collections Drawer"));
    MenuBarRig::choose(rig.builder.viewMenu, QStringLiteral("Toggle Smart Staging Shelf"));
    // Without a model and a panel there is no row: the post carries nothing.
    rig.hasModel = false;
    MenuBarRig::choose(rig.builder.viewMenu, QStringLiteral("Toggle File Info && Specs"));
    // The list is indexed up to 3 below, so a shorter one has to stop the test here. The four
    // posts are file info with a row, the collections drawer, the staging shelf, and file info
    // again without a model.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].first, StudioNotifications::toggleFileInfo);
    // The row is recognised by its url. If the post carried something other than a ResultRow,
    // value() would return a default row, whose url would not match.
    EXPECT_EQ(posts[0].second.value<ResultRow>().url, photo.url);
    EXPECT_EQ(posts[1].first, StudioNotifications::toggleStudioBins);
    EXPECT_FALSE(posts[1].second.isValid());
    EXPECT_EQ(posts[2].first, StudioNotifications::toggleStagingHUD);
    // The post still goes out without a model, only with no row in it.
    EXPECT_FALSE(posts[3].second.isValid());
}

} // namespace
