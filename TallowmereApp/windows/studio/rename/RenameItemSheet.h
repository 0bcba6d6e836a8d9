// The sheet that renames one file or folder shown as a result row. The
// browsing window presents it for its rename target (with a callback), the
// preview's action bar for the previewed row (without one). The current name
// splits into an editable base name and the extension; the name is checked
// while it is typed; the rename runs through FileOperationManager on a
// worker. After a rename, in this order: the toast, fileWasRenamed (old and
// new path), recentTimelineWindowChanged, the callback, and the sheet closes.
// A refused or failed rename shows its reason under the field and keeps the
// sheet open until the next edit. Cancel, Escape and the close button change
// nothing. While the privacy shield masks paths, the folder line is masked.
//
// The two checks that need the disk (the item is still there, the name is
// not taken) are asked on a worker after each edit and once a second, so a
// clash or a vanished item shows without another trigger. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/rename/RenameSheetRules.h"

#include <QDialog>
#include <functional>
#include <optional>

class ElidedLabel;
class FileOperationManager;
class QCheckBox;
class QLabel;
class QLineEdit;
class SmoothActionButton;
class StudioSheetScaffold;
class ToastManager;
class StudioCardFrame;

// What the sheet works with; tests pass their own.
struct RenameItemSheetServices {
    FileOperationManager* files = nullptr;  // null: the shared one
    ToastManager* toasts = nullptr;         // null: the shared one
};

class RenameItemSheet : public QDialog {
    Q_OBJECT
public:
    using RenamedHandler = std::function<void(const QString& newPath)>;
    using Services = RenameItemSheetServices;

    static constexpr int sheetWidth = 440;
    // How long after the sheet shows the name field takes the keyboard.
    static constexpr int focusDelayMs = 100;

    explicit RenameItemSheet(const ResultRow& row, RenamedHandler onRenamed = {}, Services services = {},
                             QWidget* parent = nullptr);
    ~RenameItemSheet() override;

    // --- State ---
    const ResultRow& row() const { return m_row; }
    const QString& baseName() const { return m_baseName; }
    // As typing into the field does: clears the message of a failed rename.
    void setBaseName(const QString& text);
    const QString& fileExtension() const { return m_fileExtension; }
    bool preserveExtension() const { return m_preserveExtension; }
    void setPreserveExtension(bool keep);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool isRenaming() const { return m_renaming; }

    // --- Derived values, worked out afresh on each read ---
    QString currentFinalName() const;
    std::optional<QString> validationError() const;
    bool hasChanges() const;
    // The text of the error line, none while it is hidden.
    std::optional<QString> displayedError() const;
    // The disk's answer for the current name is in.
    bool isProbeCurrent() const;

    // Return and the Rename button. False when no rename was started.
    bool submitRename();

    // --- What is on screen (tests, pictures) ---
    QString title() const;
    QString icon() const;
    QString subtitle() const;
    QLineEdit* nameField() const { return m_field; }
    QWidget* extensionBadge() const;
    QCheckBox* keepExtensionSwitch() const { return m_keep; }
    QWidget* errorLine() const { return m_errorLine; }
    SmoothActionButton* renameButton() const { return m_rename; }
    SmoothActionButton* cancelButton() const { return m_cancel; }
    StudioSheetScaffold* scaffold() const { return m_scaffold; }

Q_SIGNALS:
    // A disk check for the current name came back and was applied.
    void probed();
    // A rename ended; `renamed` false when it was refused or failed.
    void renameFinished(bool renamed);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void startProbe();
    void applyProbe(quint64 generation, const RenameProbe& probe);
    void refresh();
    QString folderLine() const;

    ResultRow m_row;
    RenamedHandler m_onRenamed;
    Services m_services;
    QString m_baseName;
    QString m_fileExtension;
    bool m_preserveExtension = true;
    std::optional<QString> m_errorMessage;
    std::optional<RenameProbe> m_probe;
    quint64 m_probeGeneration = 0;
    bool m_renaming = false;
    bool m_focusScheduled = false;
    QString m_loggedState;

    StudioSheetScaffold* m_scaffold = nullptr;
    StudioCardFrame* m_fieldRow = nullptr;
    QLineEdit* m_field = nullptr;
    StudioCardFrame* m_badge = nullptr;
    QCheckBox* m_keep = nullptr;
    QWidget* m_errorLine = nullptr;
    QLabel* m_errorIcon = nullptr;
    ElidedLabel* m_errorText = nullptr;
    SmoothActionButton* m_cancel = nullptr;
    SmoothActionButton* m_rename = nullptr;
};
