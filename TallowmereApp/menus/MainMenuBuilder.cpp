/*
 * Builds the menu bar, routes each opening menu to its refresh, and answers what is selected.
 * constructMainMenu creates the menus, gives them to the bar and connects aboutToShow to
 * menuNeedsUpdate, which gathers selection facts and passes them to the class of the opening menu.
 * The surfaces are callbacks read at each lookup, so they may be set after the bar is built; an
 * unset one counts as a null surface. Single-row lookups ask the active panel first and the search
 * model second.
 */
#include "menus/MainMenuBuilder.h"

#include "menus/AppMenu.h"
#include "menus/EditMenu.h"
#include "menus/FileMenu.h"
#include "menus/HelpMenu.h"
#include "menus/ItemMenu.h"
#include "menus/ToolsMenu.h"
#include "menus/ViewMenu.h"
#include "menus/WindowMenu.h"

#include "panel/SearchPanelController.h"
#include "studio/SearchModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

MainMenuBuilder& MainMenuBuilder::shared()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // already be gone.
    static auto* builder = new MainMenuBuilder;
    return *builder;
}

MainMenuBuilder::MainMenuBuilder(QObject* parent) : QObject(parent) {}
MainMenuBuilder::~MainMenuBuilder() = default;

void MainMenuBuilder::setSurfaces(Surfaces surfaces) { m_surfaces = std::move(surfaces); }

QMenuBar* MainMenuBuilder::constructMainMenu(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    m_bar = bar;
    // The order here is the order on the bar, and the indexes below depend on it. The first and
    // last menus, 0 and 7, are not kept in a field.
    QMenu* menus[] = {AppMenu::make(*this),    FileMenu::make(*this),  EditMenu::make(*this),
                      ViewMenu::make(*this),   ItemMenu::make(*this),  ToolsMenu::make(*this),
                      WindowMenu::make(*this), HelpMenu::make(*this)};
    fileMenu = menus[1];
    editMenu = menus[2];
    viewMenu = menus[3];
    itemMenu = menus[4];
    toolsMenu = menus[5];
    windowMenu = menus[6];
    for (QMenu* menu : menus) {
        // QMenuBar::addMenu does not take ownership, so the bar becomes the parent here. The flags
        // are passed again because setParent without them clears the window flags, and the menu
        // would stop being a popup.
        menu->setParent(bar, menu->windowFlags());
        bar->addMenu(menu);
    }
    for (QMenu* menu : {fileMenu.data(), editMenu.data(), viewMenu.data(), itemMenu.data(), toolsMenu.data(),
                        windowMenu.data(), openRecentSubmenu.data()}) {
        // openRecentSubmenu is null unless a make call has set it by now.
        if (!menu) continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    }
    return bar;
}

void MainMenuBuilder::menuNeedsUpdate(QMenu* menu)
{
    if (!menu) return;
    const MenuSelectionFacts facts = selectionFacts();
    if (menu == fileMenu) {
        FileMenu::update(*this, facts);
        // The recent list is filled along with its parent menu, and again when the submenu itself
        // opens.
        if (openRecentSubmenu) FileMenu::populateOpenRecent(*this, openRecentSubmenu);
    } else if (menu == openRecentSubmenu) {
        FileMenu::populateOpenRecent(*this, menu);
    } else if (menu == viewMenu) {
        ViewMenu::update(*this, facts);
    } else if (menu == itemMenu) {
        ItemMenu::update(*this, facts);
    } else if (menu == toolsMenu) {
        ToolsMenu::update(*this, facts);
    }
}

AppController* MainMenuBuilder::app() const { return m_surfaces.app ? m_surfaces.app() : nullptr; }

SearchWindowController* MainMenuBuilder::searchWindow() const
{
    return m_surfaces.searchWindow ? m_surfaces.searchWindow() : nullptr;
}

SearchModel* MainMenuBuilder::activeSearchModel() const
{
    return m_surfaces.searchModel ? m_surfaces.searchModel() : nullptr;
}

SearchPanelController* MainMenuBuilder::activePanelController() const
{
    SearchPanelController* panel = m_surfaces.panel ? m_surfaces.panel() : nullptr;
    if (!panel) return nullptr;
    // Without a panelIsActive callback the panel's own test decides. An inactive panel is reported
    // as null, so callers need no separate check.
    const bool active = m_surfaces.panelIsActive ? m_surfaces.panelIsActive() : panel->isActiveWithoutSheet();
    return active ? panel : nullptr;
}

std::optional<ResultRow> MainMenuBuilder::selectedRow() const
{
    // An active panel with no row selected falls through to the search model instead of ending the
    // lookup.
    if (SearchPanelController* panel = activePanelController()) {
        if (auto row = panel->selectedRow()) return row;
    }
    if (SearchModel* model = activeSearchModel()) return model->selectedRow();
    return std::nullopt;
}

std::vector<ResultRow> MainMenuBuilder::selectedRows() const
{
    SearchModel* model = activeSearchModel();
    return model ? model->selectedRows() : std::vector<ResultRow>{};
}

// The panel's single row outranks a multiple selection in the model. With row A selected in the
// active panel and B and C in the model, the result is A alone; with no panel row it is B and C.
std::vector<ResultRow> MainMenuBuilder::resolvedSelectedRows() const
{
    if (SearchPanelController* panel = activePanelController()) {
        if (auto row = panel->selectedRow()) return {*row};
    }
    std::vector<ResultRow> rows = selectedRows();
    if (!rows.empty()) return rows;
    if (auto row = selectedRow()) return {*row};
    return {};
}

// The kind flags describe the one row from selectedRow, while canCompare comes from the search
// model even when that row came from the panel. With no row the flags keep their defaults.
MenuSelectionFacts MainMenuBuilder::selectionFacts() const
{
    MenuSelectionFacts facts;
    if (auto row = selectedRow()) {
        facts.hasSelection = true;
        facts.isPicture = row->kind == FileKind::screenshot || row->kind == FileKind::image;
        facts.isPdf = row->kind == FileKind::pdf;
        facts.isVideo = row->kind == FileKind::video;
    }
    if (SearchModel* model = activeSearchModel()) facts.canCompare = model->canCompareSelectedRows();
    return facts;
}

QAction* MainMenuBuilder::addCommand(QMenu* menu, const QString& title, const QKeySequence& key,
                                     std::function<void()> handler, const QString& identifier)
{
    // The English title is also the translation key, so rewording it loses the existing
    // translations.
    auto* action = new QAction(QCoreApplication::translate("MainMenu", title.toUtf8().constData()), menu);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Application scope lets the key work from any of the application's windows, not just the
        // one holding the menu bar.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (!identifier.isEmpty()) action->setObjectName(identifier);
    // With the builder as context, the connection ends when the builder is destroyed. An empty
    // handler makes the item do nothing.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler) handler();
    });
    menu->addAction(action);
    return action;
}

QMenu* MainMenuBuilder::addSubmenu(QMenu* menu, const QString& title)
{
    auto* submenu = new QMenu(QCoreApplication::translate("MainMenu", title.toUtf8().constData()), menu);
    menu->addMenu(submenu);
    return submenu;
}

// Looks at the menu's direct items only, so an item inside a submenu must be sought in that
// submenu. The first match wins if identifiers repeat.
QAction* MainMenuBuilder::findItem(QMenu* menu, const QString& identifier)
{
    if (!menu || identifier.isEmpty()) return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == identifier) return action;
    }
    return nullptr;
}

QList<QAction*> MainMenuBuilder::shortcutActions() const
{
    QList<QAction*> found;
    if (!m_bar) return found;
    // A std::function because the lambda calls itself for nested menus. An action that opens a
    // submenu is walked into and never listed itself.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu()) walk(action->menu());
            else if (!action->shortcut().isEmpty()) found.push_back(action);
        }
    };
    for (QAction* top : m_bar->actions()) {
        if (top->menu()) walk(top->menu());
    }
    return found;
}
