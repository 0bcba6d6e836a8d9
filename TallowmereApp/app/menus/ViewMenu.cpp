// The View menu's items and its four refilled submenus. Every command that
// changes the browsing window acts on the model the builder finds when the
// command runs, and does nothing without one.
#include "menus/ViewMenu.h"

#include "menus/MainMenuBuilder.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "components/CommandKeys.h"
#include "components/StringTable.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "search/ItemGrouping.h"
#include "shell/AppController.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QWidget>

using MenuItems::title;

namespace {

const QString gridID = QStringLiteral("view.grid");
const QString listID = QStringLiteral("view.list");
const QString columnsID = QStringLiteral("view.columns");
const QString sidebarID = QStringLiteral("view.sidebar");
const QString previewID = QStringLiteral("view.preview");
const QString fileInfoID = QStringLiteral("view.fileInfo");
const QString collectionsID = QStringLiteral("view.collections");
const QString shelfID = QStringLiteral("view.shelf");
const QString actualSizeID = QStringLiteral("view.actualSize");
const QString zoomInID = QStringLiteral("view.zoomIn");
const QString zoomOutID = QStringLiteral("view.zoomOut");

// An item with a check mark; one of `choices` (drawn as a choice) when given.
QAction* addChoice(MainMenuBuilder& builder, QMenu* menu, const QString& title, bool checked,
                    std::function<void()> handler, QActionGroup* choices = nullptr)
{
    QAction* action = builder.addCommand(menu, title, {}, std::move(handler));
    action->setCheckable(true);
    action->setChecked(checked);
    if (choices) choices->addAction(action);
    return action;
}

// Empties a submenu that is filled again, with the choice groups of its last filling.
void empty(QMenu* menu)
{
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    menu->clear();
}

QActionGroup* choices(QMenu* menu, bool optional = false)
{
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(optional ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                       : QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

// Runs `change` on the browsing model when there is one.
std::function<void()> onModel(MainMenuBuilder* builder, std::function<void(SearchModel&)> change)
{
    return [builder, change = std::move(change)] {
        if (SearchModel* model = builder->activeSearchModel()) change(*model);
    };
}

void post(const QString& name, const QVariant& object = {})
{
    NotificationCenter::Payload payload;
    if (object.isValid()) payload.insert(CoreNotifications::objectKey, object);
    NotificationCenter::defaultCenter().post(name, payload);
}

// One detail line under each item: its preference, its settings field.
struct SubtitleDetail {
    const char* title;
    const QString& key;
    bool (*read)();
    void (*write)(bool);
    bool AppSettings::*field;
};

const SubtitleDetail subtitleDetails[] = {
    {"Show File Type", GeneralPreferences::showItemTypeKey, &GeneralPreferences::showItemType,
     &GeneralPreferences::setShowItemType, &AppSettings::showItemType},
    {"Show File Size", GeneralPreferences::showItemSizeKey, &GeneralPreferences::showItemSize,
     &GeneralPreferences::setShowItemSize, &AppSettings::showItemSize},
    {"Show Dimensions & Details", GeneralPreferences::showItemDimensionsKey, &GeneralPreferences::showItemDimensions,
     &GeneralPreferences::setShowItemDimensions, &AppSettings::showItemDimensions},
};

// The preference first, then the application's settings record and its
// store, then the preference again, so that observers of the preference's
// notification read settings that already agree with it.
void flipSubtitleDetail(MainMenuBuilder* builder, const SubtitleDetail& detail)
{
    const bool value = !detail.read();
    detail.write(value);
    if (AppController* app = builder->app())
        app->model().editSettings([&](AppSettings& settings) { settings.*detail.field = value; });
    AppSettings::defaults().setBool(detail.key, value);
    detail.write(value);
}

// The standard full-screen command: it goes to the window that has the keyboard.
void toggleFullScreen()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) return;
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

} // namespace

QMenu* ViewMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(title("View"));
    MainMenuBuilder* b = &builder;
    // The gallery has no item: then none of the three is marked.
    QActionGroup* layouts = choices(menu, true);
    const auto layout = [&](const char* name, StudioViewMode mode, const QString& id) {
        QAction* action = builder.addCommand(menu, title(name), CommandKeys::key(id),
                                             onModel(b, [mode](SearchModel& model) { model.setViewMode(mode); }), id);
        action->setCheckable(true);
        layouts->addAction(action);
    };
    layout("as Grid", StudioViewMode::grid, gridID);
    layout("as List", StudioViewMode::list, listID);
    layout("as Columns", StudioViewMode::columns, columnsID);
    menu->addSeparator();

    // The panes' motion belongs to the window, which animates every change
    // of these flags; the menu only flips them (one change each).
    builder.addCommand(menu, title("Toggle Sidebar"), CommandKeys::key(sidebarID),
                       onModel(b, [](SearchModel& model) { model.setShowsSidebar(!model.showsSidebar()); }), sidebarID);
    builder.addCommand(menu, title("Toggle Preview Pane"), CommandKeys::key(previewID),
                       onModel(b, [](SearchModel& model) { model.setShowsPreview(!model.showsPreview()); }), previewID);
    builder.addCommand(menu, title("Toggle File Info & Specs"), CommandKeys::key(fileInfoID), [b] {
        const std::optional<ResultRow> row = b->selectedRow();
        post(StudioNotifications::toggleFileInfo, row ? QVariant::fromValue(*row) : QVariant());
    }, fileInfoID);
    builder.addCommand(menu, title("Toggle Collections Drawer"), CommandKeys::key(collectionsID),
                       [] { post(StudioNotifications::toggleStudioBins); }, collectionsID);
    // The floating shelf's own controller is not built yet; its toggle
    // travels under the name that controller will observe.
    builder.addCommand(menu, title("Toggle Smart Staging Shelf"), CommandKeys::key(shelfID),
                       [] { post(StudioNotifications::toggleStagingHUD); }, shelfID);
    menu->addSeparator();

    builder.sortSubmenu = builder.addSubmenu(menu, title("Sort By"));
    builder.groupSubmenu = builder.addSubmenu(menu, title("Group By"));
    builder.gridPresSubmenu = builder.addSubmenu(menu, title("Grid Presentation"));
    builder.subtitleSubmenu = builder.addSubmenu(menu, title("Subtitle Details"));
    menu->addSeparator();

    builder.addCommand(menu, title("Actual Size"), CommandKeys::key(actualSizeID),
                       onModel(b, [](SearchModel& model) { model.setGridCardSize(actualCardSize); }), actualSizeID);
    QAction* zoomIn = builder.addCommand(menu, title("Zoom In"), CommandKeys::key(zoomInID),
                                         onModel(b, [](SearchModel& model) { model.zoomIn(); }), zoomInID);
    // Ctrl++ is the key shown; the item takes the table's second key too.
    zoomIn->setShortcuts(CommandKeys::keys(zoomInID));
    builder.addCommand(menu, title("Zoom Out"), CommandKeys::key(zoomOutID),
                       onModel(b, [](SearchModel& model) { model.zoomOut(); }), zoomOutID);
    menu->addSeparator();
    // F11, as every Linux desktop program toggles full screen.
    builder.addCommand(menu, title("Toggle Full Screen"), QKeySequence(Qt::Key_F11),
                       &toggleFullScreen);

    populateSort(builder, builder.sortSubmenu);
    populateGroup(builder, builder.groupSubmenu);
    populateGridPresentation(builder, builder.gridPresSubmenu);
    populateSubtitle(builder, builder.subtitleSubmenu);
    return menu;
}

void ViewMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts&)
{
    QMenu* menu = builder.viewMenu;
    if (!menu) return;
    const SearchModel* model = builder.activeSearchModel();
    const StudioViewMode mode = model ? model->viewMode() : StudioViewMode::grid;
    const std::pair<const QString*, StudioViewMode> layouts[] = {
        {&gridID, StudioViewMode::grid}, {&listID, StudioViewMode::list}, {&columnsID, StudioViewMode::columns}};
    for (const auto& [id, itsMode] : layouts) {
        if (QAction* item = MainMenuBuilder::findItem(menu, *id)) item->setChecked(mode == itsMode);
    }
    if (QAction* item = MainMenuBuilder::findItem(menu, sidebarID))
        item->setText(!model || model->showsSidebar() ? title("Hide Sidebar") : title("Show Sidebar"));
    if (QAction* item = MainMenuBuilder::findItem(menu, previewID))
        item->setText(model && model->showsPreview() ? title("Hide Preview Pane") : title("Show Preview Pane"));
    if (builder.sortSubmenu) populateSort(builder, builder.sortSubmenu);
    if (builder.groupSubmenu) populateGroup(builder, builder.groupSubmenu);
    if (builder.gridPresSubmenu) populateGridPresentation(builder, builder.gridPresSubmenu);
    if (builder.subtitleSubmenu) populateSubtitle(builder, builder.subtitleSubmenu);
}

void ViewMenu::populateSort(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    empty(menu);
    const SearchModel* model = builder.activeSearchModel();
    const StudioSortOrder current = model ? model->sortOrder() : StudioSortOrder::relevance;
    QActionGroup* orders = choices(menu);
    for (const StudioSortOrder order : StudioSortOrders::all) {
        // The order already chosen is left alone: no change is announced.
        addChoice(builder, menu, StringTable::asMenuText(StringTable::localized(StudioSortOrders::rawValue(order))), order == current,
                   onModel(&builder, [order](SearchModel& model) {
                       if (model.sortOrder() != order) model.setSortOrder(order);
                   }),
                   orders);
    }
}

void ViewMenu::populateGroup(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    empty(menu);
    const SearchModel* model = builder.activeSearchModel();
    const ItemGroupMode current = model ? model->groupMode() : ItemGroupMode::none;
    QActionGroup* modes = choices(menu);
    for (const ItemGroupMode mode : allItemGroupModes) {
        // Assigned also when unchanged: the setter stores the choice again.
        addChoice(builder, menu, StringTable::asMenuText(StringTable::localized(toText(mode))), mode == current,
                   onModel(&builder, [mode](SearchModel& model) { model.setGroupMode(mode); }), modes);
    }
}

void ViewMenu::populateGridPresentation(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    empty(menu);
    const SearchModel* model = builder.activeSearchModel();
    const GridImageAspectMode aspect = model ? model->gridImageAspectMode() : GridImageAspectMode::fit;
    const GridCardStyle style = model ? model->gridCardStyle() : GridCardStyle::finder;
    const auto setAspect = [&builder](GridImageAspectMode value) {
        return onModel(&builder, [value](SearchModel& model) { model.setGridImageAspectMode(value); });
    };
    const auto setStyle = [&builder](GridCardStyle value) {
        return onModel(&builder, [value](SearchModel& model) { model.setGridCardStyle(value); });
    };
    QActionGroup* aspects = choices(menu);
    addChoice(builder, menu, title("Aspect: Fit Full Image"), aspect == GridImageAspectMode::fit,
               setAspect(GridImageAspectMode::fit), aspects);
    addChoice(builder, menu, title("Aspect: Fill Card"), aspect == GridImageAspectMode::fill,
               setAspect(GridImageAspectMode::fill), aspects);
    menu->addSeparator();
    QActionGroup* styles = choices(menu);
    addChoice(builder, menu, title("Style: Studio Cards"), style == GridCardStyle::studio,
               setStyle(GridCardStyle::studio), styles);
    addChoice(builder, menu, title("Style: Finder Icons"), style == GridCardStyle::finder,
               setStyle(GridCardStyle::finder), styles);
}

void ViewMenu::populateSubtitle(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    menu->clear();
    for (const SubtitleDetail& detail : subtitleDetails) {
        addChoice(builder, menu, title(detail.title), detail.read(),
                   [b = &builder, &detail] { flipSubtitleDetail(b, detail); });
    }
}
