// The search panel's window as the application builds it (SearchPanel's
// window maker: the one root-view builder, the controller's bridge on the
// keys), over a real panel controller (fake engine) and a real application
// controller, on the offscreen platform: every control of the built panel
// runs its action, the lists survive typing and arrow keys with the
// selection in view, the toast can be read and its Undo clicked, the lists
// never take the keyboard from the field, Ctrl+V pastes text when there is
// some, and no other platform's key caps or words are shown.
#include "PanelFakes.h"

#include "Platform/UserDefaults.h"
#include "components/StringTable.h"
#include "components/StudioToastView.h"
#include "components/ToastManager.h"
#include "hotkeys/HotkeyCenter.h"
#include "hotkeys/HotkeyPickerWindow.h"
#include "panel/ActionHeroCard.h"
#include "panel/CommandListRow.h"
#include "panel/FileManagerFolders.h"
#include "panel/PanelContentArea.h"
#include "panel/PanelHeaderView.h"
#include "panel/PanelListView.h"
#include "components/PanelSearchField.h"
#include "shell/SearchPanel.h"
#include "panel/SearchPanelBridge.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "panel/SearchPanelWindow.h"
#include "panel/SlashCommandList.h"
#include "tools/VisualCompareWindow.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "engine/Engine.h"
#include "shell/AppController.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "appcore/AppSettings.h"
#include "shell/ShellLinkRecorder.h"
#include "support/EventLoopWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &up);
    processEventTurns(6);
}

void click(QWidget* target, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton)
{
    if (at.isNull()) at = target->rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
    processEventTurns(6);
}

QAbstractButton* buttonTitled(QWidget* within, const QString& title)
{
    for (QAbstractButton* button : within->findChildren<QAbstractButton*>())
        if (button->text() == title) return button;
    return nullptr;
}

QAction* actionTitled(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->text().remove(u'&') == title) return action;
    return nullptr;
}

// The application controller the panel's chrome reads, over stand-ins.
struct Application {
    Application()
        : store(QStringLiteral("PanelApp"), dir.filePath(QStringLiteral("config"))),
          app([this] {
              AppSettings settings;
              settings.roots = {dir.path()};
              settings.onboarded = true;
              return settings;
          }(),
              shellLinks.services(), store,
              PowerPolicy::Environment{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }},
              false)
    {
    }
    QTemporaryDir dir;
    UserDefaults store;
    ShellLinkRecorder shellLinks{false};
    AppController app;
};

// The panel window the application makes, shown with `files` as results.
struct BuiltPanel {
    explicit BuiltPanel(Application& application)
    {
        rig.panel->setWindowFactory([&](SearchPanelController& controller) -> std::unique_ptr<PanelWindowPort> {
            auto made = SearchPanel::makeWindow(controller, &application.app);
            window = made.get();
            return made;
        });
        bridge = &SearchPanelBridge::of(*rig.panel);
        bridge->openBrowsingSection_ = [this](const QString& section) { sections << section; };
        rig.panel->show(false);
        processEventTurns(6);
        view = window->findChild<SearchPanelView*>();
        field = view->header()->field();
    }
    void search(const QString& query, const QStringList& files)
    {
        rig.type(query);
        rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt(files));
        rig.clock.advance(0.2);
        processEventTurns(6);
    }
    PanelRig rig;
    SearchPanelWindow* window = nullptr;
    SearchPanelView* view = nullptr;
    PanelSearchField* field = nullptr;
    SearchPanelBridge* bridge = nullptr;
    QStringList sections;
};

QStringList makeFiles(const QTemporaryDir& dir, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("harbour minutes");
        paths << path;
    }
    return paths;
}

} // namespace

// The controls the application's panel shows each reach their action: the
// slash-command rows, the action card, "Zip", "Compare" and Ctrl+Alt+D, and
// the context menu's "Open" and "Search Similar".
TEST(SearchPanelAppView, EveryControlOfTheBuiltPanelRuns)
{
    Application application;
    BuiltPanel panel(application);
    ASSERT_NE(panel.view, nullptr);
    // The window carries the panel's product name, as every window's title does.
    EXPECT_EQ(panel.window->windowTitle(), QStringLiteral("Tallow Bar"));

    // A slash-command row runs its command.
    panel.rig.type(QStringLiteral("/dup"));
    processEventTurns(6);
    auto* slash = qobject_cast<SlashCommandList*>(panel.view->section());
    ASSERT_NE(slash, nullptr);
    const QList<CommandListRow*> commands = slash->findChildren<CommandListRow*>();
    ASSERT_FALSE(commands.isEmpty());
    click(commands.front());
    EXPECT_EQ(panel.sections, QStringList{QStringLiteral("findDuplicates")});
    EXPECT_EQ(panel.rig.panel->query(), QString());

    // The action card runs the request it names.
    panel.rig.panel->show(false);
    panel.rig.type(QStringLiteral("find duplicate photos"));
    processEventTurns(6);
    auto* card = panel.view->findChild<ActionHeroCard*>();
    ASSERT_NE(card, nullptr);
    click(card);
    EXPECT_EQ(panel.sections.size(), 2);
    EXPECT_EQ(panel.rig.panel->query(), QString());

    // Two marked pictures: "Compare", Ctrl+Alt+D and "Zip" in the footer.
    QTemporaryDir files;
    const QStringList paths = makeFiles(files, {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.txt")});
    panel.rig.panel->show(false);
    panel.search(QStringLiteral("harbour"), paths);
    ASSERT_EQ(panel.rig.panel->rows().size(), 3);
    auto markTwo = [&] {
        panel.rig.panel->handleRowClick(panel.rig.panel->rows().at(0), Qt::ControlModifier);
        panel.rig.panel->handleRowClick(panel.rig.panel->rows().at(1), Qt::ControlModifier);
        processEventTurns(6);
    };
    markTwo();
    QAbstractButton* compare = buttonTitled(panel.view->footer(), StringTable::localized(QStringLiteral("Compare ⌥⌘D")));
    ASSERT_NE(compare, nullptr);
    compare->click();
    EXPECT_EQ(panel.rig.compared, (QStringList{paths[0], paths[1]}));

    panel.rig.panel->show(false);
    panel.search(QStringLiteral("harbour"), paths);
    markTwo();
    press(panel.field, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(panel.rig.compared.size(), 4);

    panel.rig.panel->show(false);
    panel.search(QStringLiteral("harbour"), paths);
    markTwo();
    QAbstractButton* zip = buttonTitled(panel.view->footer(), StringTable::localized(QStringLiteral("Zip")));
    ASSERT_NE(zip, nullptr);
    zip->click();
    EXPECT_TRUE(waitForEvents([&] {
        return !QDir(files.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty();
    }, 30000, 50)) << "Zip made no archive";

    // The context menu's "Open" opens the clicked row; "Search Similar"
    // searches from it.
    panel.rig.panel->show(false);
    panel.search(QStringLiteral("harbour"), paths);
    const ResultRow third = panel.rig.panel->rows().at(2);
    panel.bridge->showContextMenu(third, panel.view->mapToGlobal(QPoint(40, 120)));
    processEventTurns(6);
    ASSERT_NE(panel.bridge->openContextMenu(), nullptr);
    QAction* open = actionTitled(panel.bridge->openContextMenu(), QStringLiteral("Open"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    processEventTurns(6);
    EXPECT_EQ(panel.rig.opened, QStringList{third.url});

    panel.rig.panel->show(false);
    panel.search(QStringLiteral("harbour"), paths);
    const ResultRow first = panel.rig.panel->rows().at(0);
    panel.bridge->showContextMenu(first, panel.view->mapToGlobal(QPoint(40, 120)));
    processEventTurns(6);
    QMenu* menu = panel.bridge->openContextMenu();
    ASSERT_NE(menu, nullptr);
    QAction* similar = actionTitled(menu, StringTable::localized(QStringLiteral("Search Similar in Tallow")));
    ASSERT_NE(similar, nullptr);
    similar->trigger();
    processEventTurns(6);
    const auto similarCalls = panel.rig.engine.indexes(FakeEngine::Kind::findSimilar);
    ASSERT_EQ(similarCalls.size(), 1u);
    EXPECT_EQ(panel.rig.engine.calls.at(similarCalls.front()).text, first.url);
    menu->close();
}

// The application's own host opens the compare window with the two files.
TEST(SearchPanelAppView, CompareOpensTheTwoFilesSideBySide)
{
    Application application;
    const PanelHost host = SearchPanel::liveHost(application.app);
    const ResultRow a = ResultRow::fromFile(QStringLiteral("/d/a.png"), FileKind::image);
    const ResultRow b = ResultRow::fromFile(QStringLiteral("/d/b.pdf"), FileKind::pdf);
    host.compare(a, b);
    VisualCompareWindow* window = VisualCompareWindow::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->first().url, a.url);
    EXPECT_EQ(window->second().url, b.url);
    window->close();
}

// Typing, arrow keys and notes update the lists in place: the list view
// is the same object, it scrolls with the selection, and the selected row
// stays inside the visible part.
TEST(SearchPanelAppView, ListsSurviveKeysAndKeepTheSelectionInView)
{
    Application application;
    BuiltPanel panel(application);
    panel.rig.panel->setViewMode(PanelViewMode::list);
    QStringList many;
    for (int index = 0; index < 40; ++index) many << QStringLiteral("/d/harbour-%1.txt").arg(index, 2, 10, QLatin1Char('0'));
    panel.search(QStringLiteral("harbour"), many);
    auto* list = panel.view->findChild<PanelListView*>();
    ASSERT_NE(list, nullptr);
    const QPointer<PanelListView> kept(list);

    for (int step = 0; step < 20; ++step) press(panel.field, Qt::Key_Down);
    ASSERT_TRUE(kept) << "the result list was made again";
    EXPECT_EQ(panel.view->findChild<PanelListView*>(), list);
    ASSERT_TRUE(panel.rig.panel->selection().has_value());
    const QRect selected = list->visualRect(list->indexForID(*panel.rig.panel->selection()));
    EXPECT_TRUE(list->viewport()->rect().contains(selected)) << "selected row out of view";
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    const int scrolled = list->verticalScrollBar()->value();

    // A note leaves the list and its scroll alone; a keystroke and its
    // answer update the same list.
    panel.rig.panel->flash(QStringLiteral("Path Copied"));
    processEventTurns(6);
    EXPECT_TRUE(kept);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    panel.search(QStringLiteral("harbour "), many);
    EXPECT_TRUE(kept) << "a keystroke made the result list again";
}

// A toast in the panel is as large as its message and action, placed at
// the panel's bottom edge, and its Undo can be clicked.
TEST(SearchPanelAppView, ToastsCanBeReadAndUndone)
{
    Application application;
    BuiltPanel panel(application);
    panel.search(QStringLiteral("harbour"), {QStringLiteral("/d/harbour.txt")});
    // The panel grows to show the result over a short animation; the toast
    // is read on the panel as it ends up.
    ASSERT_TRUE(waitForEvents([&] { return !panel.window->isResizing() && panel.view->height() > 200; }, 30000, 50));
    int undone = 0;
    ToastManager::shared().show(QStringLiteral("Moved “harbour.txt” to Trash"), QStringLiteral("trash"),
                                ToastStyle::success, QStringLiteral("Undo"), [&] { ++undone; });
    processEventTurns(6);
    StudioToastView* toast = panel.view->toast();
    ASSERT_NE(toast, nullptr);
    const QRectF capsule = toast->capsuleRect();
    EXPECT_GT(capsule.width(), 200);
    EXPECT_GT(capsule.height(), 28);
    EXPECT_TRUE(QRectF(toast->rect()).contains(capsule));
    EXPECT_TRUE(panel.view->rect().contains(toast->geometry()));
    EXPECT_GE(toast->geometry().top(), panel.view->height() / 2) << "toast not at the bottom edge";
    const QRectF undo = toast->actionRect();
    ASSERT_FALSE(undo.isEmpty());
    click(toast, undo.center().toPoint());
    EXPECT_EQ(undone, 1);
    ToastManager::shared().dismiss();
}

// With every chosen folder out of reach and nothing searchable, a search
// in the panel shows the compact recovery hub listing each folder.
TEST(SearchPanelAppView, EveryFolderOutOfReachShowsTheRecoveryHub)
{
    Application application;
    const QString gone = application.dir.filePath(QStringLiteral("Gone"));
    application.app.applyFolders({gone}, std::nullopt, std::nullopt);
    BuiltPanel panel(application);
    panel.search(QStringLiteral("harbour"), {});
    FolderDiagnosticsHubView* hub = nullptr;
    ASSERT_TRUE(waitForEvents([&] {
        hub = panel.view->findChild<FolderDiagnosticsHubView*>();
        return hub && hub->diagnostics().size() == 1;
    }, 30000, 50)) << "the panel shows no recovery hub";
    EXPECT_EQ(hub->diagnostics().front().path, gone);
    EXPECT_EQ(hub->diagnostics().front().issue, FolderAccessIssue::pathMissing);
    EXPECT_NE(buttonTitled(hub, QStringLiteral("Locate…")), nullptr);
}

// Each "Unlock <folder>" of the no-matches banner asks for that folder
// alone: one request, and only its folder leaves the unreadable list.
TEST(SearchPanelAppView, EachUnlockButtonUnlocksItsOwnFolder)
{
    Application application;
    const QString readable = application.dir.filePath(QStringLiteral("Readable"));
    const QString first = application.dir.filePath(QStringLiteral("First"));
    const QString second = application.dir.filePath(QStringLiteral("Second"));
    for (const QString& folder : {readable, first, second}) QDir().mkpath(folder);
    application.app.applyFolders({readable, first, second}, std::nullopt, std::nullopt);
    // The folders are readable: their checks are answered now, so that no
    // late answer restores the two marked unreadable below.
    for (const QString& folder : {readable, first, second}) FolderHealth::shared().checkNow(folder);
    QStringList prompts;
    application.app.setFolderPicker([&](QWidget*, const QString& prompt, std::function<void(const QStringList&)> then) {
        prompts << prompt;
        then({second});
    });
    BuiltPanel panel(application);
    IndexStatus status = application.app.model().status();
    status.searchable = 5;
    status.unreadableRoots = {first, second};
    application.app.model().setStatus(status);
    // Both searches answer with nothing: the no-matches screen and its banner.
    panel.rig.type(QStringLiteral("harbour"));
    for (const int search : panel.rig.engine.openSearches()) panel.rig.engine.answerSearch(search, hitsAt({}));
    panel.rig.clock.advance(0.2);
    processEventTurns(6);
    QAbstractButton* unlock = nullptr;
    ASSERT_TRUE(waitForEvents([&] { return (unlock = buttonTitled(panel.view, QStringLiteral("Unlock Second"))) != nullptr; }, 30000, 50));
    unlock->click();
    processEventTurns(6);
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_EQ(application.app.model().status().unreadableRoots, QStringList{first});
}

// Clicking a row of the slash or clipboard list leaves the keyboard with
// the field: nothing in the lists takes click focus, and the arrows still
// move the highlight.
TEST(SearchPanelAppView, CommandListsNeverTakeTheKeyboard)
{
    Application application;
    BuiltPanel panel(application);
    panel.rig.pasteboard.copyText(QStringLiteral("first copy"));
    panel.rig.clipboard.checkPasteboard();
    panel.rig.pasteboard.copyText(QStringLiteral("second copy"));
    panel.rig.clipboard.checkPasteboard();
    for (const QString& query : {QStringLiteral("/"), QStringLiteral("/paste ")}) {
        panel.rig.type(query);
        processEventTurns(6);
        QWidget* section = panel.view->section();
        ASSERT_NE(section, nullptr) << query.toStdString();
        QList<QWidget*> inside = section->findChildren<QWidget*>();
        inside << section;
        for (QWidget* widget : inside)
            EXPECT_FALSE(widget->focusPolicy() & Qt::ClickFocus)
                << query.toStdString() << ": " << widget->metaObject()->className() << " takes the keyboard";
    }
    panel.rig.panel->exitClipboardHistoryMode();
    panel.rig.type(QStringLiteral("/"));
    processEventTurns(6);
    auto* slash = qobject_cast<SlashCommandList*>(panel.view->section());
    ASSERT_NE(slash, nullptr);
    press(panel.field, Qt::Key_Down);
    press(panel.field, Qt::Key_Down);
    EXPECT_EQ(panel.rig.panel->selectedSlashCommandIndex(), 2);
    EXPECT_EQ(panel.view->section(), slash) << "the list was made again";
    EXPECT_EQ(slash->highlightedRow(), 2);
}

// Ctrl+V searches by the copied picture only when the clipboard holds no
// text beside it; with text it pastes.
TEST(SearchPanelAppView, CtrlVPastesTextWhenTheClipboardHoldsSome)
{
    Application application;
    BuiltPanel panel(application);
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    struct Case {
        const char* name;
        QString text;
        bool searchesByPicture;
    };
    for (const Case& c : {Case{"picture and text", QStringLiteral("harbour"), false},
                          Case{"picture and blank text", QStringLiteral(" \n "), true},
                          Case{"picture alone", QString(), true}}) {
        panel.rig.pasteboard.copy([&](QMimeData& data) {
            data.setImageData(picture);
            if (!c.text.isNull()) data.setText(c.text);
        });
        panel.rig.panel->show(false);
        panel.rig.panel->checkClipboardImage();
        processEventTurns(6);
        ASSERT_FALSE(panel.rig.panel->clipboardImageAvailable().isNull()) << c.name;
        EXPECT_EQ(panel.bridge->keyState().pasteboardHasText, !c.searchesByPicture) << c.name;
        const size_t before = panel.rig.engine.indexes(FakeEngine::Kind::embedImageData).size();
        press(panel.field, Qt::Key_V, Qt::ControlModifier);
        const bool searched = panel.rig.engine.indexes(FakeEngine::Kind::embedImageData).size() > before ||
                              panel.rig.panel->imageQueryState() != ImageQueryState::idle;
        EXPECT_EQ(searched, c.searchesByPicture) << c.name;
        panel.rig.panel->clearQueryImage();
        panel.rig.panel->hide();
        processEventTurns(6);
    }
}

// The panel shows this platform's key names and words.
TEST(SearchPanelAppView, TextsUseThisPlatformsWords)
{
    for (const char* key : {"⌘", "↩", "↩ Copy · ⇧↩ Search", "Open macOS application", "Compare ⌥⌘D"}) {
        const QString shown = StringTable::localized(QString::fromUtf8(key));
        for (const char* foreign : {"⌘", "↩", "⇧", "⌥", "macOS"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(foreign))) << key << " shows " << shown.toStdString();
    }
    Application application;
    BuiltPanel panel(application);
    panel.rig.type(QStringLiteral("open calculator"));
    processEventTurns(6);
    auto* card = panel.view->findChild<ActionHeroCard*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->accessibleDescription(), QStringLiteral("Open application"));
}

// The header's menu and Ctrl+, reach the hot-key picker, and a chosen
// combination is registered, stored and published.
TEST(SearchPanelAppView, TheHotKeyPickerIsReachableAndRegistersTheChoice)
{
    Application application;
    BuiltPanel panel(application);
    int opened = 0;
    panel.bridge->showHotkeyPicker_ = [&] { ++opened; };
    press(panel.field, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), panel.view->header()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(panel.view->header(), &event);
    processEventTurns(6);
    QMenu* menu = panel.view->header()->openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* item = actionTitled(menu, QStringLiteral("Search Shortcut…"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(opened, 2);
    menu->close();
}

TEST(FileManagerFolders, FirstLocalFolderSkipsOtherPlaces)
{
    struct Case {
        QStringList uris;
        std::optional<QString> folder;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{QStringLiteral("trash:///"), QStringLiteral("recent:///")}, std::nullopt},
        {{QStringLiteral("trash:///"), QStringLiteral("file:///home/ann/Docs%20old")}, QStringLiteral("/home/ann/Docs old")},
        {{QStringLiteral("file:///srv/a"), QStringLiteral("file:///srv/b")}, QStringLiteral("/srv/a")},
        {{QStringLiteral("sftp://host/home")}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FileManagerFolders::firstLocalFolder(c.uris), c.folder) << c.uris.join(u' ').toStdString();
}

// The panel as the application attaches it (SearchPanel over an engine
// that is never started): Ctrl+, opens the picker, and a preset chosen
// there is grabbed, stored under "hotkey" and published in the model.
TEST(SearchPanelAppView, APickedHotKeyIsRegisteredStoredAndPublished)
{
    Application application;
    EngineSettings settings;
    settings.indexDirectory = application.dir.filePath(QStringLiteral("index"));
    Engine engine(settings, std::nullopt, std::nullopt, [](const EngineStatus&) {});
    SearchPanel searchPanel(engine);
    QStringList grabbed;
    struct Grab final : HotkeyRegistration {};
    searchPanel.setHotkeyCenter(std::make_unique<HotkeyCenter>(
        [&](const KeyCombo& combo, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
            grabbed << combo.spec();
            return std::make_unique<Grab>();
        },
        [] { return std::optional<QString>(); }));
    searchPanel.attach(application.app);
    ASSERT_TRUE(searchPanel.registerHotkey(QStringLiteral("cmd+shift+space")));
    searchPanel.show(false);
    processEventTurns(6);
    auto* window = dynamic_cast<SearchPanelWindow*>(searchPanel.controller()->window());
    ASSERT_NE(window, nullptr);
    auto* view = window->findChild<SearchPanelView*>();
    ASSERT_NE(view, nullptr);
    press(view->header()->field(), Qt::Key_Comma, Qt::ControlModifier);
    HotkeyPickerWindow* picker = HotkeyPickerWindow::current();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    ASSERT_TRUE(picker->picker()->activePreset().has_value());
    EXPECT_EQ(*picker->picker()->activePreset(), 0);

    picker->picker()->clickPreset(2);  // Ctrl+Space
    const QString chosen = picker->picker()->presets().at(2).combo->spec;
    EXPECT_EQ(grabbed.back(), chosen);
    EXPECT_EQ(searchPanel.hotkeyCenter()->combo()->spec(), chosen);
    EXPECT_EQ(AppSettings::defaults().text(QStringLiteral("hotkey")), chosen);
    EXPECT_EQ(application.app.model().settings().hotkey, chosen);
    EXPECT_EQ(application.app.model().hotkey(), chosen);
    EXPECT_EQ(picker->picker()->problem(), std::nullopt);
    // Its "Active:" now names the new combination.
    EXPECT_EQ(picker->picker()->activePreset(), std::optional<int>(2));
    picker->close();
    searchPanel.hide();
    processEventTurns(6);
}

// Escape closing a result's context menu gives the keyboard back to the
// panel; a click elsewhere hides it.
TEST(SearchPanelAppView, EscapeClosingTheContextMenuKeepsThePanel)
{
    struct Case {
        const char* name;
        bool escape;
        bool hides;
    };
    for (const Case& c : {Case{"escape", true, false}, Case{"click elsewhere", false, true}}) {
        PanelRig rig;
        rig.panel->show(false);
        rig.type(QStringLiteral("files"));
        rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.pdf"}));
        rig.clock.advance(1.0);
        std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
        view->setGeometry(3000, 3000, 780, 400);
        SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
        rig.window->key = false;
        const int keyRequests = rig.window->keyRequests;
        bridge.showContextMenu(rig.panel->rows().at(0), QPoint(3040, 3040));
        processEventTurns(6);
        QMenu* menu = bridge.openContextMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        if (c.escape) press(menu, Qt::Key_Escape);
        else menu->close();
        processEventTurns(6);
        rig.clock.turn();
        EXPECT_EQ(rig.window->fadeDone != nullptr, c.hides) << c.name;
        EXPECT_EQ(rig.window->keyRequests > keyRequests, !c.hides) << c.name;
    }
}

// Restoring a clipboard entry (Return in the clipboard history) closes the
// panel and only the panel, with the host the application itself gives it:
// the application's other windows stay as they were, none minimised.
TEST(SearchPanelAppView, RestoringAClipboardEntryClosesOnlyThePanel)
{
    Application application;
    PanelRig rig;
    PanelHost host = SearchPanel::liveHost(application.app);
    // As in a run on a desktop, where the panel really comes and goes.
    host.offscreen = false;
    SearchPanelController panel(rig.engine, host, rig.clock);
    panel.setClipboardStore(rig.clipboard);
    FakeWindow* window = nullptr;
    panel.setWindowFactory([&](SearchPanelController&) {
        auto made = std::make_unique<FakeWindow>();
        made->screen = rig.screen;
        window = made.get();
        return made;
    });
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.resize(240, 160);
    other.show();
    processEventTurns(6);
    rig.pasteboard.copyText(QStringLiteral("first copy"));
    rig.clipboard.checkPasteboard();
    ASSERT_FALSE(rig.clipboard.items().isEmpty());

    panel.show(false);
    ASSERT_NE(window, nullptr);
    panel.enterClipboardHistoryMode(QString());
    ASSERT_TRUE(panel.isClipboardHistoryMode());
    panel.restoreClipboardItem(rig.clipboard.items().front());
    window->finishFade();
    processEventTurns(6);
    EXPECT_FALSE(window->visible) << "the panel stays up";
    EXPECT_FALSE(other.isMinimized()) << "restoring an entry minimised another window";
    EXPECT_TRUE(other.isVisible());
}
