// The settings page's Storage pane: the sizes of the search and code indexes,
// the index, model and application-data folders, emptying the preview caches,
// bringing the private collection back, and the data reset before an
// uninstall (StorageDataReset). The collection's count is read off the GUI
// thread and kept until the collection says it changed, so drawing never
// reads the disk; "Remove…" reads it afresh before it decides, and refuses
// while the collection holds anything. Dialogs go through a replaceable
// presenter so tests answer them. Made by the settings page; GUI thread.
#pragma once

#include "settings/SettingsPane.h"
#include "settings/StorageDataReset.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class InlineConfirmButton;
class SettingsPathRow;
class SettingsRow;
class SettingsSection;
class SmoothActionButton;

class StoragePane : public SettingsPane {
    Q_OBJECT
public:
    explicit StoragePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    // A question or notice the pane puts to the user.
    struct Dialog {
        QString title;
        QString message;
        QString accept;        // the acting button; empty for a notice with "OK" only
        bool destructive = false;
    };
    // Shows `dialog` and gives whether its acting button was chosen. The
    // default is a window-modal message box.
    using Presenter = std::function<bool(const Dialog&)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // The buttons' actions, as a click runs them.
    void restoreAllClicked();
    void removeClicked();

    bool isWorking() const { return m_working; }
    const std::optional<StorageDataReset::Outcome>& outcome() const { return m_outcome; }
    std::optional<int> vaultCount() const { return m_vaultCount; }
    // The rows and controls (tests and pictures).
    SettingsRow* codeIndexRow() const { return m_codeIndexRow; }
    QLabel* indexSizeLabel() const { return m_indexSize; }
    QLabel* vaultCountLabel() const { return m_vaultCountLabel; }
    SmoothActionButton* restoreButton() const { return m_restore; }
    SmoothActionButton* removeButton() const { return m_remove; }
    InlineConfirmButton* clearButton() const { return m_clear; }
    QWidget* outcomeRow() const { return m_outcomeRow; }
    QLabel* outcomeLabel() const { return m_outcomeText; }

    static Dialog restoreDialog();
    static Dialog removeDialog();
    static Dialog vaultBlocksDialog(int count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSpaceUsed();
    void showSizes();
    void countVault(std::function<void()> then = {});
    void showVaultCount();
    void setWorking(bool working);
    void showOutcome(const StorageDataReset::Outcome& outcome);
    void restoreAll();
    void cleanAppData();

    Presenter m_presenter;
    SettingsSection* m_spaceUsed = nullptr;
    bool m_spaceUsedBuilt = false;
    bool m_spaceUsedHasCode = false;
    SettingsRow* m_codeIndexRow = nullptr;
    QLabel* m_indexSize = nullptr;
    QLabel* m_codeIndexSize = nullptr;
    InlineConfirmButton* m_clear = nullptr;
    SettingsPathRow* m_indexLocation = nullptr;
    SettingsPathRow* m_modelLocation = nullptr;
    SettingsPathRow* m_appDataLocation = nullptr;
    QLabel* m_vaultCountLabel = nullptr;
    SmoothActionButton* m_restore = nullptr;
    SmoothActionButton* m_remove = nullptr;
    QWidget* m_outcomeDivider = nullptr;
    QWidget* m_outcomeRow = nullptr;
    QLabel* m_outcomeIcon = nullptr;
    QLabel* m_outcomeText = nullptr;
    bool m_working = false;
    std::optional<StorageDataReset::Outcome> m_outcome;
    std::optional<int> m_vaultCount;
    int m_countGeneration = 0;
    std::shared_ptr<void> m_vaultObservation;
};
