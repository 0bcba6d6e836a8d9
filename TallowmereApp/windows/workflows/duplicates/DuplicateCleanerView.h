// The duplicate cleaner page of the browsing window: the workflow top bar
// (title, summary, kind picker, scan button, more menu), then either a state
// screen or the workspace (the queue of groups on the left, 27 % of the width
// within 220…260, and the two-up comparison of the keeper and one copy on
// the right), then the action bar (summary, Undo, Keep All, Move to Trash).
// It only draws its DuplicateCleanerModel and calls its actions; opening it
// starts no scan but drops files that left the disk. Keys: Up/Down move
// through the queue, Left/Right through the copies, Delete trashes the
// copies, Ctrl+Z undoes, Ctrl+R scans, Escape leaves. GUI thread.
#pragma once

#include "components/PageMenuCommands.h"
#include "appcore/StudioPageCallbacks.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "duplicates/DuplicateTriageHelper.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class StudioWorkflowTopBar;
class WorkflowActionBar;
class WorkflowPrimaryButton;
class WorkflowStateView;
class WorkflowToolbarButton;
class WorkflowUndoButton;

class DuplicateCleanerView : public QWidget, public PageMenuCommands {
    Q_OBJECT
public:
    // Undo and Move to Trash from the main menu, on this page.
    bool performMenuCommand(const QString& identifier) override;
    DuplicateCleanerView(DuplicateScanStore& store, DuplicateCleanerModel::Environment environment,
                         StudioPageCallbacks callbacks, bool showsSidebar, bool isFullScreen,
                         QWidget* parent = nullptr);

    DuplicateCleanerModel& model() const { return *m_model; }
    // The queue column's width for a page width.
    static double queueWidth(double width);

    WorkflowStateView* stateView() const { return m_stateView; }
    QWidget* workspace() const { return m_workspace; }
    WorkflowPrimaryButton* trashButton() const { return m_trash; }
    WorkflowUndoButton* undoButton() const { return m_undo; }
    WorkflowActionBar* actionBar() const { return m_actionBar; }
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    // The clean-all question while it is open.
    QWidget* confirmation() const { return m_confirm; }
    // The side-by-side comparison of the keeper and a copy while it is open,
    // and the stage header's Compare button when the group has one.
    QWidget* comparisonSheet() const { return m_compare; }
    QAbstractButton* compareButton() const { return m_compareButton; }
    // Whether a question, the comparison or the popover is up (the page's
    // keys are then left alone).
    bool hasBlockingModal() const;
    void requestCleanAll() { confirmCleanAll(); }
    void requestClone(std::optional<DuplicateGroup> group) { confirmClone(std::move(group)); }

    // Picture sizes known to the page: probed, or told by the previews.
    const DuplicateTriageHelper::Dimensions& dimensions() const { return m_dimensions; }
    // Cross-fades of the content so far (a change of phase starts one).
    int contentFades() const { return m_contentFades; }
    // A preview's report of its picture's true size; a new size redraws.
    void noteDimensions(std::int64_t itemID, int width, int height);


protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void rebuildTopBar();
    void rebuildContent();
    void rebuildActionBar();
    QWidget* makeWorkspace();
    // The window-modal question before every identical copy goes.
    void confirmCleanAll();
    void fillSelectMenu(class QMenu& menu);
    // The question before copies become clones (none: every identical group).
    void confirmClone(std::optional<DuplicateGroup> group);
    // The comparison sheet for the keeper and the copy of a group.
    void openComparison(const QString& groupID, const DuplicateItem& keeper, const DuplicateItem& candidate);
    // Measures the group's pictures off the GUI thread once per selection.
    void probeDimensions(const DuplicateGroup& group);
    void logPlaces();
    void syncQuickLookIfVisible();
    // Copies a file's path with the toast of the page.
    void copyPath(const QString& path);

    std::unique_ptr<DuplicateCleanerModel> m_model;
    StudioPageCallbacks m_callbacks;
    bool m_showsSidebar;
    bool m_isFullScreen;
    QVBoxLayout* m_column;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QWidget* m_content = nullptr;
    WorkflowStateView* m_stateView = nullptr;
    QWidget* m_workspace = nullptr;
    WorkflowActionBar* m_actionBar = nullptr;
    WorkflowPrimaryButton* m_trash = nullptr;
    WorkflowToolbarButton* m_keepAll = nullptr;
    WorkflowToolbarButton* m_trashAll = nullptr;
    class QPushButton* m_select = nullptr;
    class QAbstractButton* m_keepBest = nullptr;
    WorkflowUndoButton* m_undo = nullptr;
    QPointer<QWidget> m_confirm;
    QPointer<class DuplicateFilterPopover> m_popover;
    QPointer<QWidget> m_compare;
    QPointer<QAbstractButton> m_compareButton;
    QPointer<QWidget> m_scanButton;
    // Picture sizes measured for the shown groups, and the running probe.
    DuplicateTriageHelper::Dimensions m_dimensions;
    QString m_probedGroup;
    QString m_loggedPlaces;
    std::shared_ptr<std::atomic<bool>> m_probeCancel;
    bool m_refreshQueued = false;
    bool m_dimensionsRefreshPending = false;
    std::optional<int> m_contentPhase;
    int m_contentFades = 0;
    bool m_pruned = false;
};
