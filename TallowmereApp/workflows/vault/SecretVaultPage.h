// The private collection page of the browsing window: the locked page with
// its Unlock button and the last failure, and once unlocked the search
// field, the list of files (name and where each came from), the empty page,
// and the action bar (Add Files…, Restore, Restore All…, Delete…, Lock) with
// its progress line. Files dropped on the page move in. It only draws and
// forwards to SecretVaultScreenModel; leaving the page locks the collection.
// GUI thread.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedLayout;
class SecretVaultScreenModel;
class StatusStateView;
class VaultLockSignals;
class WorkflowStateView;
struct WorkflowStateContent;

class SecretVaultPage : public QWidget {
    Q_OBJECT
public:
    // `model` null: a model over the shared collection. `lockSignals` null: the
    // desktop's buses.
    explicit SecretVaultPage(SecretVaultScreenModel* model = nullptr, VaultLockSignals* lockSignals = nullptr,
                             QWidget* parent = nullptr);
    ~SecretVaultPage() override;

    SecretVaultScreenModel& model() const { return *m_model; }
    QListWidget* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    bool showsLockedPage() const;
    // The two confirmations, asked in a window-modal box; tests answer them.
    void confirmDelete();
    void confirmRestoreAll();
    static QString restoreAllMessage(int count);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    WorkflowStateContent lockedContent() const;
    WorkflowStateContent emptyContent() const;

    SecretVaultScreenModel* m_model;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_locked = nullptr;
    WorkflowStateView* m_lockedState = nullptr;
    QWidget* m_unlocked = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    WorkflowStateView* m_empty = nullptr;
    QLabel* m_noMatch = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_restoreAll = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_lock = nullptr;
    bool m_refreshing = false;
};
