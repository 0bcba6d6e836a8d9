// The search panel as the application holds it: the controller over the live
// engine and application model, its window with the root view, the index
// updates that refresh open results, and the shell's link to show, hide and
// toggle it. Made once at start-up; `attach` completes it once the
// application controller (and so the model) exists. Main thread.
#pragma once

#include "panel/EnginePanelAdapter.h"
#include "panel/SearchPanelController.h"
#include "shell/IndexStatus.h"
#include "shell/ShellLinks.h"

#include <QObject>
#include <memory>

class AppController;
class HotkeyCenter;
class SearchPanelBridge;
class QWidget;

class SearchPanel final : public QObject, public PanelLink {
    Q_OBJECT
public:
    explicit SearchPanel(Engine& engine, QObject* parent = nullptr);
    ~SearchPanel() override;

    void attach(AppController& app);
    SearchPanelController* controller() { return m_controller.get(); }
    // Makes the view the panel window shows (the panel's root view).
    void setRootViewFactory(std::function<QWidget*(SearchPanelController&)> factory);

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

    // PanelLink
    void show(bool preservingQuery) override;
    void hide() override;
    void toggle() override;
    QString query() const override;
    void setQuery(const QString& query) override;
    bool isVisible() const override;

private:
    EnginePanelAdapter m_engine;
    AppController* m_app = nullptr;
    std::unique_ptr<SearchPanelController> m_controller;
    std::function<QWidget*(SearchPanelController&)> m_rootView;
    std::unique_ptr<SearchPanelBridge> m_bridge;
    std::unique_ptr<HotkeyCenter> m_hotkey;
    IndexStatus m_lastStatus;
    ObserverToken m_clipboardPreference;
    bool m_waylandNoted = false;
};
