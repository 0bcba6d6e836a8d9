// The search panel's assembly in the running application.
#include "shell/SearchPanel.h"

#include "components/ToastManager.h"
#include "index/Model.h"
#include "components/StringTable.h"
#include "hotkeys/HotkeyCenter.h"
#include "hotkeys/HotkeyPickerParser.h"
#include "hotkeys/HotkeyPickerWindow.h"
#include "files/ClipboardHistoryStore.h"
#include "panel/SearchPanelBridge.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "panel/SearchPanelWindow.h"
#include "tools/VisualCompareWindow.h"
// >>> opener
#include "opening/Opener.h"
// <<< opener
#include "prefs/CoreNotifications.h"
#include "search/ApplicationCatalog.h"
#include "shell/AppController.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "enginelink/EngineAdapter.h"
#include "Platform/UserDefaults.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

// Assembles the search panel from its controller, bridge, window factory and hotkey, then forwards
// show, hide, toggle and query calls to the controller. attach() has to come first: until then
// those calls do nothing or answer empty or false. From then on model status changes pass through
// indexChange() to the controller. The hotkey side works without attach(); a press ends in
// toggle(), and a newly picked combination is registered before it is saved.
SearchPanel::SearchPanel(Engine& engine, QObject* parent) : QObject(parent), m_engine(engine) {}

SearchPanel::~SearchPanel() = default;

SearchPanel::IndexChange SearchPanel::indexChange(const IndexStatus& before, const IndexStatus& after)
{
    IndexChange change;
    const bool idle = after.activity.kind == IndexActivity::Kind::idle;
    const bool becameIdle = idle && before.activity.kind != IndexActivity::Kind::idle;
    // becameIdle counts as a change by itself, so a run that ends with the same values still
    // reaches the controller.
    change.mainChanged = before.searchable != after.searchable || before.vectors != after.vectors || becameIdle;
    change.codeChanged = before.code.searchable != after.code.searchable || before.code.vectors != after.code.vectors ||
                         (before.code.indexing && !after.code.indexing);
    // Describes the later status alone: true for idle after idle as well, and false while the code
    // index is still running.
    change.finished = idle && !after.code.indexing;
    return change;
}

void SearchPanel::setRootViewFactory(std::function<QWidget*(SearchPanelController&)> factory)
{
    m_rootView = std::move(factory);
}

PanelHost SearchPanel::liveHost(AppController& app)
{
    // The visibility lambda below keeps this pointer, so the controller has to outlive the host.
    AppController* owner = &app;
    // >>> opener
    // The panel has recorded the open (it shows the recents at once); the
    // opener picks the application and the place.
    PanelHost host = PanelHost::live(app.model(), [](const ResultRow& row) { Opener::shared().openRecorded(row); });
    // <<< opener
    // "Compare" and Ctrl+Alt+D: the two marked files side by side.
    host.compare = [open = host.open](const ResultRow& first, const ResultRow& second) {
        // `open` is a copy made when the lambda was created, so it stays valid after attach()
        // moves the host away. Files opened from the comparison take the same route as those
        // opened from the panel.
        VisualCompareWindow::present(first, second, open);
    };
    host.offscreen = AppController::offscreen();
    host.isSearchWindowVisible = [owner] {
        return owner->services().window && owner->services().window->isWindowVisible();
    };
    return host;
}

void SearchPanel::attach(AppController& app)
{
    m_app = &app;
    AppController* owner = &app;
    PanelHost host = liveHost(app);
    m_controller = std::make_unique<SearchPanelController>(m_engine, std::move(host));
    m_bridge = &SearchPanelBridge::of(*m_controller);
    m_bridge->openBrowsingSection_ = [owner](const QString& section) {
        // Looked up at each request, so a missing window link simply means nothing happens.
        if (BrowsingWindowLink* window = owner->services().window) {
            window->show(std::nullopt, std::nullopt);
            window->browse(section);
        }
    };
    m_bridge->showHotkeyPicker_ = [this] { showHotkeyPicker(); };
    m_bridge->openInWindow_ = [owner](const QString& query) {
        BrowsingWindowLink* window = owner->services().window;
        if (!window) return;
        window->show(query, std::nullopt);
        // window() may be null even after show(), as in LoggingStandIns, so bringing it to the
        // front is optional.
        if (QWidget* shown = window->window()) {
            shown->raise();
            shown->activateWindow();
        }
    };
    m_controller->setWindowFactory([this](SearchPanelController& controller) -> std::unique_ptr<PanelWindowPort> {
        // m_app and m_rootView are read when the factory runs, not here. A root view factory set
        // after attach() still takes effect if the window hasn't been made yet.
        return makeWindow(controller, m_app, m_rootView);
    });
    // The clipboard history records while its menu-bar preference is on.
    ClipboardHistoryStore& clipboard = ClipboardHistoryStore::shared();
    m_controller->setClipboardStore(clipboard);
    // Applies the preference as it stands now; the observer below follows later changes.
    clipboard.updateMonitoring();
    m_clipboardPreference = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::menuBarPreferencesChanged, [](const QString&, const NotificationCenter::Payload&) {
            // Queued, so the update runs from the store's own event loop after the notification
            // has been delivered, whichever thread posted it.
            QMetaObject::invokeMethod(&ClipboardHistoryStore::shared(), [] {
                ClipboardHistoryStore::shared().updateMonitoring();
            }, Qt::QueuedConnection);
        });
    // Taken before connecting, so the first signal is compared with the status at attach time and
    // not with an empty one.
    m_lastStatus = app.model().status();
    connect(&app.model(), &AppModel::statusChanged, this, [this] {
        const IndexStatus status = m_app->model().status();
        const IndexChange change = indexChange(m_lastStatus, status);
        // Stored before the controller is told, so a status change raised from inside that call is
        // compared with this status.
        m_lastStatus = status;
        if (m_controller) m_controller->handleIndexUpdated(change.mainChanged, change.codeChanged, change.finished);
    });
}

std::unique_ptr<SearchPanelWindow> SearchPanel::makeWindow(SearchPanelController& controller, AppController* app,
                                                           const std::function<QWidget*(SearchPanelController&)>& rootView)
{
    auto window = std::make_unique<SearchPanelWindow>(controller);
    QWidget* root = rootView ? rootView(controller) : nullptr;
    // Covers both a missing factory and one that returns null.
    if (!root) root = SearchPanelRoot::make(controller, app);
    window->setContent(root);
    // The cast gives null when the root is some other widget, and watchKeys() is then handed that
    // null.
    SearchPanelBridge::of(controller)
        .watchKeys(*window, qobject_cast<SearchPanelView*>(root));
    return window;
}

void SearchPanel::setHotkeyCenter(std::unique_ptr<HotkeyCenter> center)
{
    // Each new center has to be wired to toggle() again. Passing null drops the current one, and
    // hotkey() makes a fresh one when next asked.
    m_hotkey = std::move(center);
    if (m_hotkey) m_hotkey->onPress = [this] { toggle(); };
}

HotkeyCenter& SearchPanel::hotkey()
{
    if (!m_hotkey) {
        m_hotkey = std::make_unique<HotkeyCenter>();
        m_hotkey->onPress = [this] { toggle(); };
    }
    return *m_hotkey;
}

bool SearchPanel::registerHotkey(const QString& spec)
{
    const HotkeyCenter::Outcome outcome = hotkey().registerStored(spec);
    // Logged for success and failure alike, whereas adoptHotkey() logs a success and returns a
    // failure to the picker.
    AppLog::shared().write(outcome.logLine);
    return outcome.registered;
}

void SearchPanel::showHotkeyPicker()
{
    const ShortcutParser parser = HotkeyPickerParser::make();
    std::optional<ShortcutCombo> current;
    // A combination that is set but not registered isn't offered as the current one, since
    // pressing it does nothing.
    if (const auto& combo = hotkey().combo(); combo && hotkey().isRegistered()) current = parser.fromSpec(combo->spec());
    HotkeyPickerWindow::present(
        current, parser, [this](const ShortcutCombo& chosen) { return adoptHotkey(chosen.spec); },
        [this](bool listening) {
            // While the recorder listens, pressing the current combination
            // records it instead of summoning the panel.
            if (listening) hotkey().suspend();
            else hotkey().resume();
        });
}

// Returns none on success, otherwise the text for the picker to show. Nothing is saved until
// registration succeeds, so a refused combination leaves the stored one as it was.
std::optional<QString> SearchPanel::adoptHotkey(const QString& spec)
{
    const std::optional<KeyCombo> combo = KeyCombo::parse(spec);
    if (!combo) return StringTable::localized(QStringLiteral("Use ⌘, ⌥ or ⌃ with a key (or F-keys)"));
    const HotkeyCenter::Outcome outcome = hotkey().registerPicked(*combo);
    if (!outcome.registered) return outcome.pickerError;
    AppLog::shared().write(outcome.logLine);
    // The parsed combination's own spec is saved, not the text passed in, so the defaults, the
    // settings and the model all hold the same form.
    AppSettings::defaults().setText(QStringLiteral("hotkey"), combo->spec());
    // Before attach() there is no model to update, but the choice is already in the defaults.
    if (m_app) {
        AppSettings settings = m_app->model().settings();
        settings.hotkey = combo->spec();
        m_app->model().setSettings(settings);
        m_app->model().setHotkey(combo->spec());
    }
    return std::nullopt;
}

void SearchPanel::show(bool preservingQuery)
{
    if (!m_controller) return;
    m_controller->show(preservingQuery);
    if (!m_waylandNoted) {
        // Set before the list is examined, so the question is asked once per panel object even
        // when nothing is missing.
        m_waylandNoted = true;
        const QStringList missing = SearchPanelWindow::waylandLimitations();
        if (!missing.isEmpty()) {
            const QString text = QStringLiteral("On Wayland the search panel cannot offer: ") +
                                 missing.join(QStringLiteral("; "));
            AppLog::shared().write(QStringLiteral("panel: ") + text);
            ToastManager::shared().show(text, QStringLiteral("exclamationmark.triangle"));
        }
    }
}

void SearchPanel::hide()
{
    if (m_controller) m_controller->hide();
}

void SearchPanel::toggle()
{
    if (!m_controller) return;
    // A panel that is fading out counts as not visible, so a press during the fade brings it back
    // through show(false). What a press does to a visible panel is left to the controller.
    if (!isVisible()) {
        show(false);
        return;
    }
    m_controller->toggle();
}

QString SearchPanel::query() const { return m_controller ? m_controller->query() : QString(); }

void SearchPanel::setQuery(const QString& query)
{
    if (m_controller) m_controller->setQuery(query);
}

bool SearchPanel::isVisible() const
{
    // The window is tested too, because the controller can exist before its window does.
    return m_controller && m_controller->window() && m_controller->window()->isVisible() &&
           !m_controller->isFading();
}
