// The "Rename from Contents" sheet: proposes names for one file from the text
// inside it (a PDF's text layer, else the text recognised in its picture),
// lets the user pick a proposal or type a name, checks the name as it is
// typed, warns when the name is taken (the rename then numbers it), and
// renames the file inside its own folder through SmartRenameHelper, keeping
// its extension. After a rename the staging shelf and the collections follow
// the file, the rename is announced to accessibility and posted as
// StudioNotifications::fileWasRenamed (the panel, the browsing window and the
// column browser follow it), `onRenamed` runs and the sheet closes. There is
// no undo and no toast.
//
// The derived values are worked out afresh from the state and the file
// system whenever they are read; the view reads them after every edit and
// once a second, so a file deleted meanwhile shows at once as missing.
// GUI thread; the suggestions are made on a pool thread.
#pragma once

#include <atomic>
#include <memory>

#include "components/ResultRow.h"
#include "organize/SmartRenameCandidate.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <functional>
#include <optional>

class ActivitySpinner;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class RenameSuggestionChip;
class SmoothActionButton;
class ElidedLabel;
class StudioCardFrame;
class ToolTextButton;

class SmartRenameSheet : public QDialog {
    Q_OBJECT
public:
    using RenamedHandler = std::function<void(const QString& newPath)>;
    // Suggestions for a file; runs on a pool thread. The default asks
    // SmartRenameHelper with no recognised blocks (it finds the text itself).
    using SuggestionSource = std::function<QList<SmartRenameCandidate>(const QString& path)>;
    // How a store that keeps paths (the collections) follows a rename.
    using PathFollower = std::function<void(const QString& from, const QString& to)>;

    static void setSuggestionSource(SuggestionSource source);  // empty: the default
    static void setCollectionsFollower(PathFollower follower);

    SmartRenameSheet(const ResultRow& row, RenamedHandler onRenamed = {}, QWidget* parent = nullptr);
    ~SmartRenameSheet() override;

    // --- State ---
    const ResultRow& row() const { return m_row; }
    const QString& baseName() const { return m_baseName; }
    // As typing it into the field does: clears the rename's error message.
    void setBaseName(const QString& text);
    const QString& fileExtension() const { return m_fileExtension; }
    const QList<SmartRenameCandidate>& candidates() const { return m_candidates; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QImage& thumbnail() const { return m_thumbnail; }

    // --- Derived values ---
    QString currentFinalName() const;
    std::optional<QString> validationError() const;
    bool hasChanges() const;
    std::optional<QString> displayedError() const;
    bool isCollision() const;
    // The name the rename will give the file on a clash ("Invoice (1).pdf").
    std::optional<QString> collisionName() const;

    // --- Actions ---
    void applyTitleCase();
    void applyKebabCase();
    void chooseCandidate(int index);
    // Return and the Rename button. False when nothing was renamed.
    bool submitRename();

    // --- What is on screen (tests, pictures) ---
    QLineEdit* nameField() const { return m_field; }
    SmoothActionButton* renameButton() const { return m_rename; }
    SmoothActionButton* cancelButton() const { return m_cancel; }
    // The line under the field: the error or the clash message, else empty.
    QString messageText() const;
    QList<RenameSuggestionChip*> chips() const { return m_chips; }
    QWidget* caseButtons() const { return m_caseButtons; }
    // The no-text notice (hidden unless analysis found nothing).
    QWidget* noTextNotice() const;
    // Borders of the name field, for tests: "error", "clash", "focus", "plain".
    QString fieldEdge() const;

Q_SIGNALS:
    // The accessibility announcement of a finished rename.
    void announced(const QString& message);
    // The thumbnail and the suggestions have been applied.
    void suggestionsApplied();

public:
    // Closing ends the sheet's interest in its suggestions: a sheet closed
    // before its picture arrives starts no text recognition, and one that is
    // running is cancelled.
    void done(int result) override;
    bool recognitionCancelled() const { return m_cancelRecognition->load(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void loadSuggestion();
    void applySuggestions(const QImage& thumbnail, const QList<SmartRenameCandidate>& candidates);
    void rebuildChips();
    // Brings every view in line with the state and the derived values.
    void refresh();
    QString folderPath() const;

    ResultRow m_row;
    RenamedHandler m_onRenamed;
    QString m_baseName;
    QString m_stem;
    QString m_fileExtension;
    QList<SmartRenameCandidate> m_candidates;
    bool m_isAnalyzing = true;
    QImage m_thumbnail;
    std::optional<QString> m_errorMessage;
    bool m_finished = false;

    QWidget* m_picture = nullptr;
    QLineEdit* m_field = nullptr;
    StudioCardFrame* m_fieldRow = nullptr;
    ActivitySpinner* m_spinner = nullptr;
    QWidget* m_caseButtons = nullptr;
    QWidget* m_message = nullptr;
    QLabel* m_messageIcon = nullptr;
    ElidedLabel* m_messageText = nullptr;
    QWidget* m_suggestions = nullptr;
    QWidget* m_chipBlock = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    ElidedLabel* m_noText = nullptr;
    QList<RenameSuggestionChip*> m_chips;
    SmoothActionButton* m_cancel = nullptr;
    // Shared with the suggestion work, which may outlive the sheet.
    std::shared_ptr<std::atomic<bool>> m_cancelRecognition = std::make_shared<std::atomic<bool>>(false);
    SmoothActionButton* m_rename = nullptr;
};
