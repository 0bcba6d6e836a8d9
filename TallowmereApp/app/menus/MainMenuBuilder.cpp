#include "menus/MainMenuBuilder.h"

#include "components/PageMenuCommands.h"
#include "components/PageUndoHistory.h"
#include "panel/SearchPanelBridge.h"

#include "menus/AppMenu.h"
#include "menus/EditMenu.h"
#include "menus/FileMenu.h"
#include "menus/HelpMenu.h"
#include "menus/ItemMenu.h"
#include "menus/ToolsMenu.h"
#include "menus/UndoKeyRoute.h"
#include "menus/ViewMenu.h"
#include "menus/WindowMenu.h"

#include "appcore/DebugLogSwitches.h"
#include "components/StringTable.h"
#include "panel/SearchPanelController.h"
#include "appcore/AppLog.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindowController.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSet>
#include <QTimer>

MainMenuBuilder& MainMenuBuilder::shared()
{
    static auto* builder = new MainMenuBuilder;
    return *builder;
}

MainMenuBuilder::MainMenuBuilder(QObject* parent) : QObject(parent) {}
MainMenuBuilder::~MainMenuBuilder() = default;

QMenuBar* MainMenuBuilder::bar() const { return m_bar.data(); }

void MainMenuBuilder::setSurfaces(Surfaces surfaces) { m_surfaces = std::move(surfaces); }

QMenuBar* MainMenuBuilder::constructMainMenu(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    m_bar = bar;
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
        menu->setParent(bar, menu->windowFlags());
        bar->addMenu(menu);
    }
    for (QMenu* menu : {fileMenu.data(), editMenu.data(), viewMenu.data(), itemMenu.data(), toolsMenu.data(),
                        windowMenu.data(), openRecentSubmenu.data()}) {
        if (!menu) continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    }
    // Edit ▸ Undo names the entry it undoes while the menu is open; shut,
    // its key always reaches it and it decides there.
    connect(editMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : editMenu->actions())
            if (action->objectName() == QLatin1String("edit.undo")) action->setEnabled(true);
    });
    if (!m_undoKeys) m_undoKeys = new UndoKeyRoute([this] { return undoHistoryOnScreen(); }, this);
    dropDoubledKeys(bar);
    if (DebugLogSwitches::studioRows()) logPlaces(bar);
    return bar;
}

PageUndoHistory* MainMenuBuilder::undoHistoryOnScreen() const
{
    if (SearchPanelController* panel = activePanelController())
        return &SearchPanelBridge::of(*panel).fileActions().undoHistory();
    if (showsFullPage()) {
        SearchWindowController* window = searchWindow();
        return PageUndoHistory::ownedBy(window ? window->fullPageOnScreen() : nullptr);
    }
    // Another window of the application (the settings, a sheet's window)
    // undoes nothing of the browsing window's behind it.
    if (QWidget* active = QApplication::activeWindow()) return PageUndoHistory::of(active);
    SearchModel* model = activeSearchModel();
    return model ? &model->undoHistory() : nullptr;
}

void MainMenuBuilder::menuNeedsUpdate(QMenu* menu)
{
    if (!menu) return;
    restoreYieldedItems(menu);
    const MenuSelectionFacts facts = selectionFacts();
    if (menu == fileMenu) {
        FileMenu::update(*this, facts);
        if (openRecentSubmenu) FileMenu::populateOpenRecent(*this, openRecentSubmenu);
    } else if (menu == openRecentSubmenu) {
        FileMenu::populateOpenRecent(*this, menu);
    } else if (menu == editMenu) {
        EditMenu::update(*this);
    } else if (menu == viewMenu) {
        ViewMenu::update(*this, facts);
    } else if (menu == itemMenu) {
        ItemMenu::update(*this, facts);
    } else if (menu == toolsMenu) {
        ToolsMenu::update(*this, facts);
    } else if (menu == windowMenu) {
        // Only our own window list; no item of the menu changes.
        WindowMenu::update(*this);
    }
    yieldPageKeys(menu);
}

namespace {
// Marks an item disabled because the page on screen keeps its key.
constexpr const char* yieldedProperty = "yieldedToPage";

void eachItem(QMenu* menu, const std::function<void(QAction*)>& visit)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) eachItem(action->menu(), visit);
        else if (!action->isSeparator()) visit(action);
    }
}
} // namespace

void MainMenuBuilder::restoreYieldedItems(QMenu* menu)
{
    if (!menu) return;
    eachItem(menu, [](QAction* action) {
        if (!action->property(yieldedProperty).toBool()) return;
        action->setProperty(yieldedProperty, false);
        action->setEnabled(true);
    });
}

void MainMenuBuilder::yieldPageKeys(QMenu* menu) const
{
    SearchWindowController* window = searchWindow();
    const QList<QKeySequence> own = PageMenuCommands::ownKeys(window ? window->fullPageOnScreen() : nullptr);
    if (!menu || own.isEmpty()) return;
    eachItem(menu, [&own](QAction* action) {
        if (!action->isEnabled()) return;
        for (const QKeySequence& key : action->shortcuts())
            if (own.contains(key)) {
                action->setEnabled(false);
                action->setProperty(yieldedProperty, true);
                return;
            }
    });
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
    const bool active = m_surfaces.panelIsActive ? m_surfaces.panelIsActive() : panel->isActiveWithoutSheet();
    return active ? panel : nullptr;
}

std::optional<ResultRow> MainMenuBuilder::activePanelRow() const
{
    if (m_surfaces.panelSelectedRow) {
        // A panel given by its row alone (tests) is active when it says so.
        const bool active = m_surfaces.panelIsActive ? m_surfaces.panelIsActive() : activePanelController() != nullptr;
        return active ? m_surfaces.panelSelectedRow() : std::nullopt;
    }
    if (SearchPanelController* panel = activePanelController()) return panel->selectedRow();
    return std::nullopt;
}

StudioAppLink* MainMenuBuilder::studioLink() const { return m_surfaces.studioLink ? m_surfaces.studioLink() : nullptr; }

RecentlyOpenedStore& MainMenuBuilder::recents() const
{
    return m_surfaces.recents ? *m_surfaces.recents : RecentlyOpenedStore::shared();
}

PrivacyShieldStore& MainMenuBuilder::shield() const
{
    return m_surfaces.shield ? *m_surfaces.shield : PrivacyShieldStore::shared();
}

std::optional<ResultRow> MainMenuBuilder::selectedRow() const
{
    if (auto row = activePanelRow()) return row;
    // The browsing list behind a full page is not on screen: none of its
    // rows is the one an item acts on.
    if (showsFullPage()) return std::nullopt;
    if (SearchModel* model = activeSearchModel()) return model->selectedRow();
    return std::nullopt;
}

bool MainMenuBuilder::showsFullPage() const
{
    if (activePanelRow()) return false;
    SearchModel* model = activeSearchModel();
    // The origins page lists its files in the window's own views, so the
    // menus act on the rows picked there, as on any listing.
    return model && model->navSection().isWorkflow() && model->navSection().kind() != StudioNavSection::Kind::sources;
}

bool MainMenuBuilder::performOnFullPage(const QString& identifier) const
{
    if (!showsFullPage()) return false;
    SearchWindowController* window = searchWindow();
    PageMenuCommands* page = PageMenuCommands::of(window ? window->fullPageOnScreen() : nullptr);
    return page && page->performMenuCommand(identifier);
}

bool MainMenuBuilder::handToFullPage(const QString& identifier) const
{
    if (!showsFullPage()) return false;
    performOnFullPage(identifier);
    return true;
}

std::optional<ResultRow> MainMenuBuilder::userSelectedRow() const
{
    if (auto row = activePanelRow()) return row;
    if (showsFullPage()) return std::nullopt;
    SearchModel* model = activeSearchModel();
    if (model && model->selectionIsTheUsers()) return model->selectedRow();
    return std::nullopt;
}

std::vector<ResultRow> MainMenuBuilder::userSelectedRows() const
{
    if (auto row = activePanelRow()) return {*row};
    if (showsFullPage()) return {};
    SearchModel* model = activeSearchModel();
    return model ? model->userSelectedRows() : std::vector<ResultRow>{};
}

std::vector<ResultRow> MainMenuBuilder::selectedRows() const
{
    if (showsFullPage()) return {};
    SearchModel* model = activeSearchModel();
    return model ? model->selectedRows() : std::vector<ResultRow>{};
}

std::vector<ResultRow> MainMenuBuilder::resolvedSelectedRows() const
{
    if (auto row = activePanelRow()) return {*row};
    std::vector<ResultRow> rows = selectedRows();
    if (!rows.empty()) return rows;
    if (auto row = selectedRow()) return {*row};
    return {};
}

MenuSelectionFacts MainMenuBuilder::selectionFacts() const
{
    MenuSelectionFacts facts;
    if (auto row = selectedRow()) {
        facts.hasSelection = true;
        facts.isPicture = row->kind == FileKind::screenshot || row->kind == FileKind::image;
        facts.isPdf = row->kind == FileKind::pdf;
        facts.isVideo = row->kind == FileKind::video;
    }
    if (SearchModel* model = activeSearchModel(); model && !showsFullPage())
        facts.canCompare = model->canCompareSelectedRows();
    // A full page with menu commands of its own keeps the items that reach
    // it (Move to Trash, Rename…) enabled; it decides what they act on.
    if (showsFullPage()) {
        SearchWindowController* window = searchWindow();
        facts.hasSelection = PageMenuCommands::of(window ? window->fullPageOnScreen() : nullptr) != nullptr;
    }
    return facts;
}

QAction* MainMenuBuilder::addCommand(QMenu* menu, const QString& title, const QKeySequence& key,
                                     std::function<void()> handler, const QString& identifier)
{
    auto* action = new QAction(StringTable::localized(title), menu);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (!identifier.isEmpty()) action->setObjectName(identifier);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler) handler();
    });
    menu->addAction(action);
    return action;
}

QMenu* MainMenuBuilder::addSubmenu(QMenu* menu, const QString& title)
{
    auto* submenu = new QMenu(StringTable::localized(title), menu);
    menu->addMenu(submenu);
    return submenu;
}

namespace {
constexpr const char* selectionCommandProperty = "selectionCommand";
}

QAction* MainMenuBuilder::addItem(QMenu* menu, const SelectionAction& item, std::function<void()> handler,
                                  const QString& identifier)
{
    QAction* action = addCommand(menu, QString(), QKeySequence(item.shortcut, QKeySequence::PortableText),
                                 std::move(handler), identifier);
    // The model's titles are already in the string table's words; only "&" needs keeping.
    action->setText(StringTable::asMenuText(item.title));
    action->setEnabled(item.enabled);
    action->setProperty(selectionCommandProperty, int(item.command));
    return action;
}

const SelectionAction* MainMenuBuilder::itemOf(const std::vector<SelectionAction>& items,
                                               SelectionAction::Command command)
{
    for (const SelectionAction& item : items) {
        if (!item.isSeparator() && item.command == command) return &item;
        if (const SelectionAction* inner = itemOf(item.submenu, command)) return inner;
    }
    return nullptr;
}

void MainMenuBuilder::followItems(QMenu* menu, const std::vector<SelectionAction>& items)
{
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        if (action->menu()) followItems(action->menu(), items);
        const QVariant command = action->property(selectionCommandProperty);
        if (!command.isValid()) continue;
        const SelectionAction* item = itemOf(items, SelectionAction::Command(command.toInt()));
        action->setVisible(item != nullptr);
        if (!item) continue;
        action->setEnabled(item->enabled);
        const QString text = StringTable::asMenuText(item->title);
        if (action->text() != text) action->setText(text);
    }
}

QAction* MainMenuBuilder::findItem(QMenu* menu, const QString& identifier)
{
    if (!menu || identifier.isEmpty()) return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == identifier) return action;
    }
    return nullptr;
}

QList<QAction*> MainMenuBuilder::shortcutActions() const { return shortcutActionsOf(m_bar); }

QList<QAction*> MainMenuBuilder::shortcutActionsOf(QMenuBar* bar)
{
    QList<QAction*> found;
    if (!bar) return found;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu()) walk(action->menu());
            else if (!action->shortcut().isEmpty()) found.push_back(action);
        }
    };
    for (QAction* top : bar->actions()) {
        if (top->menu()) walk(top->menu());
    }
    return found;
}

void MainMenuBuilder::dropDoubledKeys(QMenuBar* bar)
{
    QSet<QString> seen;
    for (QAction* action : shortcutActionsOf(bar)) {
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        if (seen.contains(key)) action->setShortcut(QKeySequence());
        else seen.insert(key);
    }
}

bool MainMenuBuilder::keyMatches(const QKeyEvent& event, const QKeySequence& key)
{
    if (key.count() != 1) return false;
    int code = event.key();
    if (code == 0 || code == Qt::Key_unknown) return false;
    Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (code == Qt::Key_Backtab) {
        code = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    const QKeyCombination wanted = key[0];
    if (wanted == QKeyCombination(modifiers, Qt::Key(code))) return true;
    // A symbol typed with Shift names the shifted character already ("+"
    // is Shift+=); a letter, a digit or a named key keeps its Shift.
    const bool symbol = code < Qt::Key_Escape && !(code >= Qt::Key_A && code <= Qt::Key_Z) &&
                        !(code >= Qt::Key_0 && code <= Qt::Key_9) && code != Qt::Key_Space;
    return symbol && (modifiers & Qt::ShiftModifier) &&
           wanted == QKeyCombination(modifiers & ~Qt::ShiftModifier, Qt::Key(code));
}

QAction* MainMenuBuilder::actionForKey(const QKeyEvent& event) const
{
    // An item may have a second key (Move to Trash: Delete, and Ctrl+Backspace).
    for (QAction* action : shortcutActions())
        for (const QKeySequence& key : action->shortcuts())
            if (keyMatches(event, key)) return action;
    return nullptr;
}

void MainMenuBuilder::refreshIdentifiedItems()
{
    restoreYieldedItems(fileMenu);
    restoreYieldedItems(itemMenu);
    const MenuSelectionFacts facts = selectionFacts();
    if (fileMenu) FileMenu::update(*this, facts);
    if (itemMenu) ItemMenu::updateItems(*this, facts);
    yieldPageKeys(fileMenu);
    yieldPageKeys(itemMenu);
}

void MainMenuBuilder::sendToFocus(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    const QByteArray signature = QByteArray(slot) + "()";
    if (focus->metaObject()->indexOfMethod(signature.constData()) < 0) return;
    QMetaObject::invokeMethod(focus, slot);
}

void MainMenuBuilder::logPlaces(QMenuBar* bar)
{
    // Where the bar's titles and an opened menu's items are on screen, for
    // the end-to-end checks that click them: "debug: menu bar: File@x,y; ..."
    // and "debug: menu File: Open@x,y; ...".
    const auto placesOf = [](QWidget* widget, const QList<QAction*>& actions, auto geometry) {
        QStringList places;
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            const QPoint centre = widget->mapToGlobal(geometry(action).center());
            places << QStringLiteral("%1@%2,%3").arg(action->text()).arg(centre.x()).arg(centre.y());
        }
        return places.join(QStringLiteral("; "));
    };
    auto* timer = new QTimer(bar);
    auto last = std::make_shared<QString>();
    connect(timer, &QTimer::timeout, bar, [bar, last, placesOf] {
        if (!bar->isVisible()) return;
        const QString places = placesOf(bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); });
        if (places == *last) return;
        *last = places;
        AppLog::shared().write(QStringLiteral("debug: menu bar: ") + places);
    });
    timer->start(500);
    std::function<void(QMenu*)> follow = [&](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, menu, [menu, placesOf] {
            QTimer::singleShot(150, menu, [menu, placesOf] {
                const QString places =
                    placesOf(menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); });
                AppLog::shared().write(QStringLiteral("debug: menu %1: %2").arg(menu->title(), places));
            });
        });
        for (QAction* action : menu->actions())
            if (action->menu()) follow(action->menu());
    };
    for (QAction* top : bar->actions())
        if (top->menu()) follow(top->menu());
}

namespace MenuItems {

QString title(const char* text) { return StringTable::asMenuText(say(text)); }

QKeySequence key(QKeyCombination combination) { return QKeySequence(combination); }

bool isPicture(const ResultRow& row) { return row.kind == FileKind::screenshot || row.kind == FileKind::image; }

} // namespace MenuItems
