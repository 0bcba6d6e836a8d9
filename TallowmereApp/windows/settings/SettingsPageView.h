// The settings page of the browsing window: the top bar ("Settings", the
// tab's title, Done), the sidebar with the search field and the tabs (210
// wide), a hairline, and the pane of the current tab. It decides which
// catalogue entries the search offers and which badge each tab shows,
// routes the tab (the payload of the window's section) to its pane, keeps
// the shared SettingsState fresh while it is on screen (when shown, when the
// application comes back to the front, at once when the folder settings
// change, and through the state's 2 s coalescing on engine status changes),
// and owns the page's keys: Ctrl+F to search, Esc to clear the search or
// leave (withheld while a shortcut is being recorded). Made by the content
// area for each visit of the settings section. GUI thread.
#pragma once

#include "Platform/NotificationCenter.h"
#include "engine/Engine.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "settings/SettingsCatalog.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsListBadge.h"
#include "appcore/AppSettings.h"
#include "appcore/IndexStatus.h"
#include "appcore/StudioPageCallbacks.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;
class SettingsPane;
class SettingsSidebarList;
class StudioPrimaryActionPill;
class StudioWorkflowTopBar;

class SettingsPageView : public QWidget {
    Q_OBJECT
public:
    SettingsPageView(SettingsState& state, SettingsBackend& backend, AppModel& model, SearchModel& search,
                     const StudioPageCallbacks& callbacks, SettingsTab initialTab, bool showsSidebar,
                     bool isFullScreen, QWidget* parent = nullptr);
    ~SettingsPageView() override;

    // What decides the entries the search may offer; each read live.
    struct Visibility {
        bool hasUpdateFeed = false;
        bool hasCodeFolders = false;
        bool showRecentDownloads = false;
        bool showClipboardHistory = false;
        bool showScreenshotCard = false;
        bool screenshotAutoTrash = false;
    };
    static std::vector<SettingsEntry> visibleEntries(const Visibility& visibility);
    // What decides the badges.
    struct BadgeInputs {
        const std::optional<std::vector<Engine::RootSummary>>* summaries = nullptr;
        const std::vector<Engine::RootSummary>* codeSummaries = nullptr;
        const IndexStatus* status = nullptr;
        bool shieldOn = false;
    };
    static std::optional<SettingsListBadge> badge(SettingsTab tab, const BadgeInputs& inputs);

    // The same over the live sources.
    Visibility visibility() const;
    std::vector<SettingsEntry> visibleCatalogEntries() const;
    std::optional<SettingsListBadge> badge(SettingsTab tab) const;

    SettingsTab currentTab() const { return m_tab; }
    // Shows a tab's pane (the window's section carries the tab; the page
    // follows it).
    void setTab(SettingsTab tab);
    // The Done button and Esc: clears the query when it holds text, else leaves.
    void done();
    // Ctrl+F.
    void focusSearch();

    SettingsPane* pane() const { return m_pane; }
    SettingsSidebarList* sidebar() const { return m_sidebar; }
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    StudioPrimaryActionPill* doneButton() const { return m_done; }
    SettingsContext& context() { return m_context; }
    // The keyboard cheat sheet while it is open.
    KeyboardShortcutsCheatSheet* cheatSheet() const { return m_cheatSheet; }
    void showCheatSheet();

    static constexpr double dividerWidth = 0.5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void logRowPlace(const QString& entryId);
    static void debugLog(const QString& line);
    void buildTopBar();
    void scheduleReload();
    void settingsChanged();
    void statusChanged();
    void updateSidebar();
    bool takesKey(const QKeyEvent& key) const;
    bool holdsFocus() const;

    SettingsState& m_state;
    AppModel& m_model;
    SearchModel& m_search;
    StudioPageCallbacks m_callbacks;
    bool m_showsSidebar;
    bool m_isFullScreen;
    SettingsContext m_context;
    SettingsTab m_tab;
    QVBoxLayout* m_column;
    QHBoxLayout* m_body;
    StudioWorkflowTopBar* m_topBar = nullptr;
    StudioPrimaryActionPill* m_done = nullptr;
    SettingsSidebarList* m_sidebar;
    SettingsPane* m_pane = nullptr;
    QPointer<KeyboardShortcutsCheatSheet> m_cheatSheet;
    bool m_reloadPending = false;
    IndexStatus m_lastStatus;
    AppSettings m_lastSettings;
    std::vector<ObserverToken> m_observers;
};
