// Joins the search panel's controller to the runners its views and keys
// need: sends the key map's commands to the controller, runs slash commands
// and action intents, zips, shows the file context menu with its actions,
// and lets the file actions report to the panel. One per controller, owned
// by it (`of`); the one root-view builder, SearchPanelRoot::make, binds the
// view's controls here, and `watchKeys` runs the key map over the window.
// GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "files/FileMenuActions.h"
#include "panel/PanelKeyMap.h"
#include "components/ResultRow.h"
#include "panel/SlashCommandRunner.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
class SearchPanelController;
class SearchPanelView;
class SearchPanelWindow;

class SearchPanelBridge final : public QObject, public SlashCommandHost {
    Q_OBJECT
public:
    // The controller's bridge, made (owned by the controller) on first use.
    static SearchPanelBridge& of(SearchPanelController& controller);
    ~SearchPanelBridge() override;

    // The controls of a root view that run through the bridge: the action
    // card, the slash-command rows and "Zip", added to `actions`.
    void bindRunners(PanelChromeActions& actions);
    // The root view the bridge's menus, drags and key state belong to.
    void setView(SearchPanelView* view);
    // Runs the key map over `window` and the search field of `view`.
    void watchKeys(SearchPanelWindow& window, SearchPanelView* view);
    // The panel's file actions, for its keys and its file context menu alike.
    FileMenuActions& fileActions() { return m_fileActions; }
    FileMenuActions& menuActions() { return m_fileActions; }
    // The file context menu for a row, at a place on the screen.
    void showContextMenu(const ResultRow& row, const QPoint& globalPosition);
    // The last context menu the bridge opened (tests); null when none is open.
    QMenu* openContextMenu() const;
    // Opens a browsing-window section (slash commands); unset: nothing.
    std::function<void(const QString&)> openBrowsingSection_;
    // Continues the panel's search in the browsing window (Ctrl+O) with the
    // query text; the panel hides first. Unset: the panel only hides.
    std::function<void(const QString& query)> openInWindow_;
    // Opens the picker of the summon shortcut (Ctrl+, and the header's
    // menu); unset: nothing.
    std::function<void()> showHotkeyPicker_;

    PanelKeyState keyState() const;
    // Performs one key-map outcome; false when the key should go on.
    bool perform(const PanelKeyOutcome& outcome);

    // SlashCommandHost
    void setQuery(const QString& query) override;
    void queryChanged(bool preservingCurrentResults) override;
    void hide() override;
    void resizeWindow(bool animated) override;
    void openBrowsingSection(const QString& section) override;
    void enterClipboardHistoryMode(const QString& filter) override;
    void clearClipboardHints() override;
    void scopeToFrontmostFolder() override;
    std::optional<QString> firstRecentLandedID() const override;
    void setShowsZeroQueryDrawer(bool shows) override;
    void setSelection(const std::optional<QString>& id) override;
    void setNavigated(bool navigated) override;
    void flash(const QString& note) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SearchPanelBridge(SearchPanelController& controller);
    std::vector<ResultRow> targetRows() const;
    void searchSimilarTo(const QString& path);

    SearchPanelController& m_panel;
    FileMenuActions m_fileActions;
    SlashCommandRunner m_slash;
    QPointer<SearchPanelView> m_view;
    QPointer<QMenu> m_menu;
};
