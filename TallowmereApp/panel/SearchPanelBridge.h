// Joins the search panel's controller to its views and helpers: fills the
// root view's state and the result views' state from the controller on every
// change, sends the views' gestures and the key map's commands back to the
// controller, runs slash commands and action intents, and lets the file
// actions report to the panel. One per panel window; GUI thread.
#pragma once

#include "panel/PanelChromeState.h"
#include "panel/FileMenuActions.h"
#include "panel/PanelFileActions.h"
#include "panel/PanelKeyMap.h"
#include "panel/PanelViewState.h"
#include "panel/SlashCommandRunner.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AppModel;
class SearchPanelController;
class SearchPanelView;
class SearchPanelWindow;

class SearchPanelBridge final : public QObject, public SlashCommandHost {
    Q_OBJECT
public:
    // `model` may be null (tests, automation without an application).
    SearchPanelBridge(SearchPanelController& controller, AppModel* model, QObject* parent = nullptr);
    ~SearchPanelBridge() override;

    // Makes the root view for `window` and watches its keys.
    QWidget* makeRootView(SearchPanelWindow& window);
    // Runs the key map over `window` and the search field of `view`, a root
    // view someone else made and keeps up to date, and shows the file
    // context menu its result views ask for.
    void watchKeys(SearchPanelWindow& window, SearchPanelView* view);
    // Opens a browsing-window section (slash commands); unset: nothing.
    std::function<void(const QString&)> openBrowsingSection_;
    // Continues the panel's search in the browsing window (Ctrl+O) with the
    // query text; the panel hides first. Unset: the panel only hides.
    std::function<void(const QString& query)> openInWindow_;
    // Pauses or resumes the index engine (the state screens' buttons);
    // unset: nothing.
    std::function<void(bool paused)> setIndexingPaused_;

    PanelChromeState chromeState() const;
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
    Q_SLOT void deferredRefresh();
    void refresh();
    std::vector<ResultRow> targetRows() const;
    void showContextMenu(const ResultRow& row, const QPoint& globalPosition);

    SearchPanelController& m_panel;
    AppModel* m_model;
    PanelViewState m_viewState;
    PanelFileActions m_fileActions;
    FileMenuActions m_menuActions;
    SlashCommandRunner m_slash;
    QPointer<SearchPanelView> m_view;
    bool m_refreshQueued = false;
    // The view's state comes from here (a view made by makeRootView).
    bool m_ownsViewState = false;
};
