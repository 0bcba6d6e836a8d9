// The private collection page of the browsing window under its own top bar
// (the collection's title and lock state; once unlocked the count as its
// subtitle, the search field, Lock and the inspector toggle): the locked
// page with its Unlock button and the last failure, and once unlocked the
// workspace (the rows
// of files with their thumbnails, hover buttons and menus, or the empty and
// no-match pages, beside the "Item Details" drawer with the active item's
// inspector), then the action bar (the not-encrypted note or "Working…",
// Restore All…, Add Files…). Files dropped on the page move in; Space shows
// the active file in the preview window. It only draws and forwards to
// SecretVaultScreenModel; leaving the page locks the collection. GUI thread.
#pragma once

#include "components/PageMenuCommands.h"
#include "components/StudioWorkflowTopBar.h"
#include "prefs/VaultItem.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class SecretVaultScreenModel;
class StudioInspectorToggleButton;
class UserDefaults;
class VaultItemInspector;
class VaultItemRow;
class VaultLockSignals;
class WorkflowActionBar;
class WorkflowInspectorDrawer;
class WorkflowPrimaryButton;
class WorkflowSearchField;
class WorkflowStateView;
class WorkflowToolbarButton;
struct WorkflowStateContent;

class SecretVaultPage : public QWidget, public PageMenuCommands {
    Q_OBJECT
public:
    // Undo and Move to Trash from the main menu, on this page.
    bool performMenuCommand(const QString& identifier) override;
    // `model` null: a model over the shared collection. `lockSignals` null: the
    // desktop's buses. `defaults` null: the standard store (the drawer's width).
    explicit SecretVaultPage(SecretVaultScreenModel* model = nullptr, VaultLockSignals* lockSignals = nullptr,
                             UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    ~SecretVaultPage() override;

    SecretVaultScreenModel& model() const { return *m_model; }
    // The window's part of the top bar: the sidebar state and toggle, the
    // full-screen state and the close action (the page fills in the rest).
    void setHeader(const WorkflowTopBarContent& header);
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    // The rows shown now, in order.
    QList<VaultItemRow*> rows() const { return m_rows; }
    // Whether the list of rows shows (not the empty or no-match page).
    bool showsList() const;
    QString shownStateTitle() const;
    QLineEdit* searchField() const;
    QString countText() const;
    bool showsLockedPage() const;
    WorkflowStateView* lockedState() const { return m_lockedState; }
    WorkflowInspectorDrawer* drawer() const { return m_drawer; }
    VaultItemInspector* inspector() const { return m_inspector; }
    QString actionBarText() const;
    WorkflowToolbarButton* restoreAllButton() const { return m_restoreAll; }
    WorkflowPrimaryButton* addButton() const { return m_add; }
    StudioInspectorToggleButton* inspectorToggle() const { return m_inspectorToggle; }
    // The two confirmations, asked in a window-modal box; tests answer them.
    void confirmDelete();
    void confirmDelete(const VaultItem& item);
    void confirmRestoreAll();
    static QString restoreAllMessage(int count);
    static QString deleteMessage(const QString& fileName);
    static QString countText(int count, qint64 bytes);
    // Where the confirmations go (tests answer them without a box): true
    // confirms.
    std::function<bool(const QString& title, const QString& message, const QString& confirm)> ask;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildTopBar();
    void rebuildRows(const QList<VaultItem>& shown);
    void refreshDrawer();
    WorkflowStateContent lockedContent() const;
    WorkflowStateContent emptyContent() const;

    SecretVaultScreenModel* m_model;
    UserDefaults& m_defaults;
    QStackedLayout* m_pages = nullptr;
    WorkflowStateView* m_lockedState = nullptr;
    QWidget* m_unlocked = nullptr;
    WorkflowTopBarContent m_header;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QString m_topBarKey;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_center = nullptr;
    QWidget* m_trailing = nullptr;
    QString m_countText;
    WorkflowSearchField* m_search = nullptr;
    WorkflowToolbarButton* m_lock = nullptr;
    StudioInspectorToggleButton* m_inspectorToggle = nullptr;
    QStackedLayout* m_listPages = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<VaultItemRow*> m_rows;
    QList<VaultItem> m_rowItems;
    WorkflowStateView* m_empty = nullptr;
    WorkflowStateView* m_noMatch = nullptr;
    QWidget* m_workspace = nullptr;
    WorkflowInspectorDrawer* m_drawer = nullptr;
    VaultItemInspector* m_inspector = nullptr;
    std::optional<VaultItem> m_drawerItem;
    std::optional<QString> m_drawerURL;
    WorkflowActionBar* m_bar = nullptr;
    class ActivitySpinner* m_spinner = nullptr;
    WorkflowToolbarButton* m_restoreAll = nullptr;
    WorkflowPrimaryButton* m_add = nullptr;
    bool m_isDropTarget = false;
    QString m_lastLog;
};
