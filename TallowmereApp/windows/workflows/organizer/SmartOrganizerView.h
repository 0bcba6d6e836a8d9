// The smart organizer page of the browsing window: the workflow top bar
// (title, subtitle, the method picker and the refresh and more buttons of
// the review), the content of the stage (the chooser with the common
// folders and the recent runs; the scanning, error and tidy states; the
// review of the plan grouped by destination with the staying files and the
// items left alone; the done report), the drop highlight for a folder
// dragged onto the page, and the action bar (summary, Undo with Ctrl+Z,
// Organize or Done). The confirmation before a run and the folder-name
// sheet are window-modal. It draws its SmartOrganizerModel and calls its
// operations; nothing here touches the disk. Keys of the review: Up/Down,
// Space, X, Return, Ctrl+Return, Ctrl+A. GUI thread.
#pragma once

#include "components/PageMenuCommands.h"
#include "appcore/StudioPageCallbacks.h"
#include "components/NameSheet.h"
#include "workflows/organizer/OrganizerRowComponents.h"
#include "workflows/organizer/SmartOrganizerModel.h"

#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class OrganizerReviewList;
class QAbstractScrollArea;
class QLabel;
class QMessageBox;
class QVBoxLayout;
class StudioWorkflowTopBar;
class WorkflowActionBar;
class WorkflowPrimaryButton;
class WorkflowStateView;
class WorkflowUndoButton;

class SmartOrganizerView : public QWidget, public PageMenuCommands {
    Q_OBJECT
public:
    // Undo and Move to Trash from the main menu, on this page.
    bool performMenuCommand(const QString& identifier) override;
    SmartOrganizerView(SmartOrganizerModel::Environment environment, StudioPageCallbacks callbacks, bool showsSidebar,
                       bool isFullScreen, QWidget* parent = nullptr);
    ~SmartOrganizerView() override;

    SmartOrganizerModel& model() const { return *m_model; }
    // "choose", "scanning", "error", "plan", "tidy" or "done".
    QString contentKey() const;

    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    WorkflowActionBar* actionBar() const { return m_actionBar; }
    WorkflowUndoButton* undoButton() const { return m_undo; }
    WorkflowPrimaryButton* primaryButton() const { return m_primary; }
    QWidget* content() const { return m_content; }
    QAbstractScrollArea* scrollArea() const { return m_scroll; }
    // The review's list of the plan (null outside the review).
    OrganizerReviewList* review() const { return m_review; }
    QMessageBox* confirmation() const { return m_confirm; }
    NameSheet* folderNameSheet() const { return m_sheet; }
    bool showsDropHighlight() const { return m_dropHighlight; }
    QWidget* dropHighlight() const { return m_highlight; }
    // Whether a model change is still waiting to be drawn.
    bool isRefreshPending() const { return m_refreshQueued; }
    // Shows the folder chooser (a window-modal file dialog).
    void chooseFolder();
    // The folder menu of a group header and the Move To menu of a row.
    void fillFolderMenu(class QMenu& menu, const QString& folder);
    void fillMoveMenu(class QMenu& menu, const OrganizerAction& action);
    void fillRowContextMenu(class QMenu& menu, const OrganizerAction& action);
    void fillMoreMenu(class QMenu& menu);

public Q_SLOTS:
    // The action bar's Undo: the newest run (the Edit menu's Undo reaches
    // it too while the page has the focus).
    void undo();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildTopBar();
    void rebuildContent();
    void rebuildActionBar();
    void updateRows();
    void presentModals();
    void setDropHighlight(bool shows);
    void setContentWidget(QWidget* widget, bool animated);
    QWidget* buildChoose();
    QWidget* buildReview();
    QWidget* reviewIntro();
    QWidget* buildDone();
    QWidget* noticeBox();
    QWidget* folderHeader(const QString& name, int count, qint64 bytes);
    QWidget* stayingHeader();
    QWidget* leftAloneSection();
    QWidget* scrolled(QWidget* column, int maxWidth);

    std::unique_ptr<SmartOrganizerModel> m_model;
    StudioPageCallbacks m_callbacks;
    bool m_showsSidebar;
    bool m_isFullScreen;
    QVBoxLayout* m_column;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QWidget* m_content = nullptr;
    QString m_contentKey;
    WorkflowActionBar* m_actionBar = nullptr;
    WorkflowUndoButton* m_undo = nullptr;
    WorkflowPrimaryButton* m_primary = nullptr;
    QAbstractScrollArea* m_scroll = nullptr;
    OrganizerReviewList* m_review = nullptr;
    // What the top bar shows; it is made again only when this changes.
    QString m_topBarKey;
    // The intro's counts, changed in place when only they change.
    QPointer<QLabel> m_introHeadline;
    QPointer<QLabel> m_introDetail;
    // The notice on screen (a new one fades in).
    QString m_shownNotice;
    QPointer<QMessageBox> m_confirm;
    QPointer<NameSheet> m_sheet;
    QUuid m_sheetRequest;
    bool m_dropHighlight = false;
    bool m_refreshQueued = false;
    bool m_appeared = false;
    QWidget* m_highlight = nullptr;
};
