// The stale downloads and screenshots cleaner page of the browsing window:
// the workflow top bar (title of the tab, item count and size, rescan, view
// mode, Sort & Filter with its popover, the more menu, the inspector
// toggle), then the loading, error or clean state or the tab's items (grid,
// list or columns) beside the inspector drawer, then the action bar
// (selection summary or Select menu, thumbnail size, Undo, Keep, Move to
// Trash). It only draws its StaleCleanerModel, which the window keeps, and
// hands it keys and clicks; the review and kept-files sheets are window-
// modal dialogs. GUI thread.
#pragma once

#include "components/PageMenuCommands.h"
#include "appcore/StudioPageCallbacks.h"
#include "workflows/stale/StaleCleanerModel.h"
#include "workflows/stale/StaleCleanerSheets.h"

#include <QMessageBox>
#include <QPointer>
#include <QVariantAnimation>
#include <QTimer>
#include <QWidget>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class SearchModel;
class StaleCleanerItemsView;
class StudioWorkflowTopBar;
class UserDefaults;
class WorkflowActionBar;
class WorkflowInspectorDrawer;
class WorkflowStateView;

class StaleCleanerView : public QWidget, public PageMenuCommands {
    Q_OBJECT
public:
    // Undo and Move to Trash from the main menu, on this page.
    bool performMenuCommand(const QString& identifier) override;
    // `search` may be null (the page then keeps its grid settings in
    // `defaults` alone). The page shares the model with the window.
    StaleCleanerView(std::shared_ptr<StaleCleanerModel> model, SearchModel* search, UserDefaults& defaults,
                     StudioPageCallbacks callbacks, bool showsSidebar, bool isFullScreen, QWidget* parent = nullptr);
    ~StaleCleanerView() override;

    StaleCleanerModel& model() const { return m_model; }
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    WorkflowStateView* stateView() const { return m_stateView; }
    StaleCleanerItemsView* itemsView() const { return m_items; }
    WorkflowInspectorDrawer* drawer() const { return m_drawer; }
    QWidget* columnsPane() const { return m_columnsPane; }
    WorkflowActionBar* actionBar() const { return m_actionBar; }
    DownloadTrashReviewSheet* reviewSheet() const { return m_review; }
    QMessageBox* trashQuestion() const { return m_trashQuestion; }
    IgnoredDownloadsSheet* ignoredSheet() const { return m_ignoredSheet; }
    QWidget* filterPopover() const { return m_popover; }
    void openFilterPopover();
    // The top bar's subtitle for the active tab.
    QString subtitle() const;
    // The inspector pane's preview height in the columns layout.
    static double columnsPreviewHeight(double paneHeight);

    // Grid settings, from the window's model when there is one.
    double gridCardSize() const;
    bool gridStudioCards() const;
    bool gridFills() const;
    void setGridCardSize(double side);
    void setGridStudioCards(bool studio);
    void setGridFills(bool fill);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void rebuildTopBar();
    void rebuildContent();
    void rebuildActionBar();
    // The inspector of the focused item: `current` brought up to date when it
    // is an inspector of the same tab (so its background work goes on), else
    // a new one; null without a focused item.
    QWidget* makeInspector(std::optional<double> previewHeight, QWidget* current = nullptr);
    void showReviewSheet();
    // The window-modal question before screenshots go to the Trash.
    void askBeforeTrashingScreenshots(qint64 count, std::function<void()> proceed);
    void showIgnoredSheet();
    void fillSelectMenu(class QMenu& menu);
    void fillMoreMenu(class QMenu& menu);

    std::shared_ptr<StaleCleanerModel> m_owner;
    StaleCleanerModel& m_model;
    SearchModel* m_search;
    UserDefaults& m_defaults;
    StudioPageCallbacks m_callbacks;
    bool m_showsSidebar;
    bool m_isFullScreen;
    QVBoxLayout* m_column;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QWidget* m_content = nullptr;
    WorkflowStateView* m_stateView = nullptr;
    StaleCleanerItemsView* m_items = nullptr;
    WorkflowInspectorDrawer* m_drawer = nullptr;
    QWidget* m_columnsPane = nullptr;
    QPointer<QWidget> m_paneInspector;
    WorkflowActionBar* m_actionBar = nullptr;
    QPointer<DownloadTrashReviewSheet> m_review;
    QPointer<QMessageBox> m_trashQuestion;
    QPointer<IgnoredDownloadsSheet> m_ignoredSheet;
    QPointer<QWidget> m_popover;
    QString m_contentKey;
    // What the top bar and the action bar were made for.
    QString m_topBarKey;
    QString m_actionBarKey;
    // What the main content showed last (tab, loading, error): a change of
    // it cross-fades the content.
    QString m_contentPhase;
    // Whether the drawer shows an inspector, and its running slide out.
    bool m_drawerShowing = false;
    QPointer<QVariantAnimation> m_drawerSlide;
    QTimer m_minute;
    bool m_refreshQueued = false;
};
