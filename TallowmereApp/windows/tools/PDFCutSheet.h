// The PDF page tool: a sheet opened on one PDF and one starting page that
// saves this page or a page range as a new PDF, splits every page into its
// own PDF inside a new folder, or saves a copy without chosen pages. The
// source is never written, and no existing file is replaced unless the user
// picked it in the save dialog.
//
// The sheet checks the document first (page count, password lock), keeps the
// default output names in step with the mode, the page and the ranges (the
// page tools' default names, numbered when taken), answers the range field
// while the user types, and runs the cut on a pool thread with progress,
// ending in its success, failure or (when cancelled) idle state. Derived
// values are worked out afresh from the state whenever they are read.
// GUI thread; the document work runs on pool threads and reports back
// through the application's inbox.
#pragma once

#include "documents/CancellationToken.h"
#include "documents/PDFManipulator.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>

class ActivitySpinner;
class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SegmentedPicker;
class SmoothActionButton;
class ElidedLabel;
class StudioCardFrame;
class ToolTextButton;

class PDFCutSheet : public QDialog {
    Q_OBJECT
public:
    // The four cuts, in the picker's order; the text is also the title.
    enum class CutMode { extractCurrent, customRange, splitAll, deletePages };
    static QString rawValue(CutMode mode);
    static std::optional<CutMode> cutMode(const QString& rawValue);
    static const QList<CutMode>& allModes();

    struct ProcessState {
        enum class Kind { idle, processing, success, failure };
        Kind kind = Kind::idle;
        int completed = 0;
        int total = 0;
        QString message;
        QStringList outputURLs;

        static ProcessState idle() { return {}; }
        static ProcessState processing(int completed, int total) { return {Kind::processing, completed, total, {}, {}}; }
        static ProcessState success(const QString& message, const QStringList& urls) {
            return {Kind::success, 0, 0, message, urls};
        }
        static ProcessState failure(const QString& message) { return {Kind::failure, 0, 0, message, {}}; }
        bool operator==(const ProcessState&) const = default;
    };

    // What the sheet asks of the desktop: open a file with its application,
    // show files in the file manager. Tests replace them.
    struct Desktop {
        std::function<void(const QString& path)> open;
        std::function<void(const QStringList& paths)> reveal;
    };
    static void setDesktop(Desktop desktop);  // empty members: the real desktop

    PDFCutSheet(const QString& sourceURL, int initialPage, QWidget* parent = nullptr);
    ~PDFCutSheet() override;

    // --- State ---
    const QString& sourceURL() const { return m_sourceURL; }
    int initialPage() const { return m_initialPage; }
    CutMode mode() const { return m_mode; }
    void setMode(CutMode mode);  // as the picker does
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);  // as the stepper does
    const QString& extractRangeText() const { return m_extractRangeText; }
    const QString& removeRangeText() const { return m_removeRangeText; }
    // As typing into the range field of the current mode does.
    void setActiveRangeText(const QString& text);
    bool hasEditedExtractRange() const { return m_hasEditedExtractRange; }
    bool hasEditedRemoveRange() const { return m_hasEditedRemoveRange; }
    int totalPages() const { return m_totalPages; }
    bool isValidating() const { return m_isValidating; }
    bool isLocked() const { return m_isLocked; }
    const std::optional<QString>& validationError() const { return m_validationError; }
    const QString& destinationFileURL() const { return m_destinationFileURL; }
    const std::optional<QString>& customFileURL() const { return m_customFileURL; }
    const QString& splitDirectoryURL() const { return m_splitDirectoryURL; }
    const std::optional<QString>& customSplitDirectoryURL() const { return m_customSplitDirectoryURL; }
    const QImage& previewImage() const { return m_previewImage; }
    const ProcessState& state() const { return m_state; }

    // --- Derived values ---
    const QString& activeRangeText() const;
    QString activeDestinationURL() const;
    bool hasCustomDestinationForCurrentMode() const;
    int previewPageNumber() const;
    bool isSinglePageDocument() const;
    bool isCurrentModeUnavailableForSinglePage() const;
    bool isActionDisabled() const;
    // The run button also waits for the document check and needs a usable one.
    bool isRunButtonEnabled() const;
    QString sheetSubtitle() const;
    QString actionButtonTitle() const;
    QString splitPatternDescription() const;
    QString actionSummaryLine() const;
    // The line under the range field and whether it shows in red.
    struct RangeFeedback {
        QString text;
        bool isError = false;
    };
    RangeFeedback rangeFeedback(bool isRemoval) const;
    static QString pageCountText(int count);
    static QString fileCountText(int count);

    // --- Operations ---
    void updateDestination();
    void resetCustomDestination();
    // Opens the save dialog (file modes) or the folder dialog (Split All).
    void chooseDestination();
    // What the dialogs do with the path the user chose.
    void applyChosenFile(const QString& path);
    void applyChosenFolder(const QString& path);
    // Starts the cut when the inputs allow it; returns at once.
    void executeCut();
    // Return in the range field.
    void submitRange();
    // Cancels a running cut and closes the sheet.
    void cancelAndDismiss();
    // "Try Again" after a failure.
    void tryAgain();

    // --- What is on screen (tests, pictures) ---
    SmoothActionButton* runButton() const { return m_run; }
    SmoothActionButton* cancelButton() const { return m_cancel; }
    QLineEdit* rangeField() const;
    QString shownTitle() const;  // the run view's title, when one shows
    QList<QAbstractButton*> resultButtons() const;

Q_SIGNALS:
    // The document check finished (the state holds its outcome).
    void validated();
    // A new preview picture was applied.
    void previewChanged();
    void stateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* buildConfiguration();
    QWidget* buildRangeInput(bool isRemoval);
    void validateDocument();
    void applyValidation(const PDFValidationResult& result);
    void loadPreviewThumbnail();
    QString thumbnailKey() const;
    void setState(const ProcessState& state);
    void finishRun(const ProcessState& state, quint64 run);
    void rebuildRunView();
    // Brings every view in line with the state and the derived values.
    void refresh();
    bool isBlocked() const { return m_isLocked || m_validationError.has_value(); }
    bool isHeld() const { return isBlocked() || m_isValidating; }
    void openFile(const QString& path) const;
    void reveal(const QStringList& paths) const;

    QString m_sourceURL;
    int m_initialPage = 1;
    CutMode m_mode = CutMode::extractCurrent;
    int m_currentPage = 1;
    QString m_extractRangeText;
    QString m_removeRangeText;
    bool m_hasEditedExtractRange = false;
    bool m_hasEditedRemoveRange = false;
    int m_totalPages = 1;
    bool m_isValidating = true;
    bool m_isLocked = false;
    std::optional<QString> m_validationError;
    QString m_destinationFileURL;
    std::optional<QString> m_customFileURL;
    QString m_splitDirectoryURL;
    std::optional<QString> m_customSplitDirectoryURL;
    QImage m_previewImage;
    ProcessState m_state;
    std::optional<CancellationToken> m_processingTask;
    quint64 m_runNumber = 0;
    QString m_thumbnailKey;
    quint64 m_thumbnailLoad = 0;

    // Views.
    QWidget* m_configuration = nullptr;
    QWidget* m_runView = nullptr;
    QVBoxLayout* m_content = nullptr;
    StudioCardFrame* m_opening = nullptr;
    QWidget* m_lockedBanner = nullptr;
    QWidget* m_unreadableBanner = nullptr;
    ElidedLabel* m_unreadableMessage = nullptr;
    StudioCardFrame* m_summary = nullptr;
    QWidget* m_thumbnailView = nullptr;
    ElidedLabel* m_previewingLine = nullptr;
    ElidedLabel* m_summaryLine = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QWidget* m_inputs = nullptr;
    QGraphicsOpacityEffect* m_inputsDim = nullptr;
    QWidget* m_thisPage = nullptr;
    ElidedLabel* m_thisPageLine = nullptr;
    QWidget* m_stepper = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_forward = nullptr;
    ElidedLabel* m_counter = nullptr;
    QWidget* m_rangeInput = nullptr;
    QLineEdit* m_extractField = nullptr;
    ElidedLabel* m_extractFeedback = nullptr;
    QWidget* m_removeInput = nullptr;
    QLineEdit* m_removeField = nullptr;
    ElidedLabel* m_removeFeedback = nullptr;
    StudioCardFrame* m_split = nullptr;
    ElidedLabel* m_splitLine = nullptr;
    ElidedLabel* m_splitPattern = nullptr;
    QWidget* m_splitNotice = nullptr;
    QWidget* m_removeNotice = nullptr;
    QWidget* m_destination = nullptr;
    QGraphicsOpacityEffect* m_destinationDim = nullptr;
    ElidedLabel* m_destinationHeading = nullptr;
    ToolTextButton* m_useDefault = nullptr;
    StudioCardFrame* m_pathRow = nullptr;
    QLabel* m_pathIcon = nullptr;
    ElidedLabel* m_pathName = nullptr;
    ElidedLabel* m_pathFolder = nullptr;
    SmoothActionButton* m_change = nullptr;
    ElidedLabel* m_processingText = nullptr;
    QWidget* m_progressBar = nullptr;
    SmoothActionButton* m_cancel = nullptr;
    SmoothActionButton* m_run = nullptr;
    SmoothActionButton* m_done = nullptr;
    SmoothActionButton* m_close = nullptr;
    SmoothActionButton* m_tryAgain = nullptr;
    QString m_shownTitle;
    QList<QAbstractButton*> m_resultButtons;
    ProcessState::Kind m_shownKind = ProcessState::Kind::idle;
};
