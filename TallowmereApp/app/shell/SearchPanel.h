// The search panel as the application holds it: the controller over the live
// engine and application model, its window with the root view, the index
// updates that refresh open results, and the shell's link to show, hide and
// toggle it. Made once at start-up; `attach` completes it once the
// application controller (and so the model) exists. Main thread.
#pragma once

#include "panel/EnginePanelAdapter.h"
#include "panel/SearchPanelController.h"
#include "appcore/IndexStatus.h"
#include "appcore/ShellLinks.h"

#include <QObject>
#include <memory>

class AppController;
class HotkeyCenter;
class SearchPanelBridge;
class SearchPanelWindow;
class QWidget;

class SearchPanel final : public QObject, public PanelLink {
    Q_OBJECT
public:
    explicit SearchPanel(Engine& engine, QObject* parent = nullptr);
    ~SearchPanel() override;

    void attach(AppController& app);
    SearchPanelController* controller() { return m_controller.get(); }
    // Makes the view the panel window shows; unset: SearchPanelRoot::make.
    void setRootViewFactory(std::function<QWidget*(SearchPanelController&)> factory);
    // The panel window as the application makes it: the root view from
    // `rootView` (unset or null: SearchPanelRoot::make), the controller's
    // bridge watching its keys. `app` may be null (tests).
    // What the panel's controller asks of the running application: its
    // folders and counts, opening files, the compare window, the screens.
    static PanelHost liveHost(AppController& app);
    static std::unique_ptr<SearchPanelWindow> makeWindow(
        SearchPanelController& controller, AppController* app,
        const std::function<QWidget*(SearchPanelController&)>& rootView = {});

    // The index-update flags from two successive engine reports.
    struct IndexChange {
        bool mainChanged = false;
        bool codeChanged = false;
        bool finished = false;
    };
    static IndexChange indexChange(const IndexStatus& before, const IndexStatus& after);

    // Registers the summon hot key, which toggles the panel; false when the
    // combination is taken or cannot be grabbed in this session.
    bool registerHotkey(const QString& spec);
    // Opens the picker of the summon hot key (the panel's header menu and
    // Ctrl+, reach it); a chosen combination is registered at once, stored
    // under "hotkey" and published in the application model.
    void showHotkeyPicker();
    // Registers a combination the picker chose; the picker's refusal text,
    // or none when it was adopted.
    std::optional<QString> adoptHotkey(const QString& spec);
    const HotkeyCenter* hotkeyCenter() const { return m_hotkey.get(); }
    HotkeyCenter* hotkeyCenter() { return m_hotkey.get(); }
    // The hot key's owner; made with the X server's grab on first use
    // unless one is given (tests).
    void setHotkeyCenter(std::unique_ptr<HotkeyCenter> center);

    // PanelLink
    void show(bool preservingQuery) override;
    void hide() override;
    void toggle() override;
    QString query() const override;
    void setQuery(const QString& query) override;
    bool isVisible() const override;

private:
    HotkeyCenter& hotkey();

    EnginePanelAdapter m_engine;
    AppController* m_app = nullptr;
    std::unique_ptr<SearchPanelController> m_controller;
    std::function<QWidget*(SearchPanelController&)> m_rootView;
    SearchPanelBridge* m_bridge = nullptr;  // owned by the controller
    std::unique_ptr<HotkeyCenter> m_hotkey;
    IndexStatus m_lastStatus;
    ObserverToken m_clipboardPreference;
    bool m_waylandNoted = false;
};
