// The "Cut Clip" sheet: one moment of an audio or video result, previewed,
// shown on a strip of the whole file, trimmed with two sliders, given a format and a
// destination, and saved through the sheet's own exporter, with the run's
// progress and its outcome (saved, failed with Try Again, stopped with Back
// to Clip) in place of the editor. The preview plays the clip through the
// model's ClipPreviewPlayer (a sound shows a waveform symbol), with a round
// play button, mute, the playhead and length pills, a strip to scrub on and
// a transport row (start, play or pause, end, loop; Space plays or pauses).
// All logic is ClipExportSheetModel's. GUI thread.
#pragma once

#include "media/ClipExportSheetModel.h"

#include <QDialog>

class ClipSheetPreviewOverlay;
class ExportPlayerView;
class QComboBox;
class QShortcut;
class TactileButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;

class ExportClipSheet : public QDialog {
    Q_OBJECT
public:
    ExportClipSheet(const QString& sourcePath, const QString& fileName, std::optional<double> loc,
                    std::optional<double> locEnd, QWidget* parent = nullptr, const QString& moviesFolder = {});
    ~ExportClipSheet() override;

    ClipExportSheetModel& model() { return m_model; }
    // Whether the preview's setup has finished, ready or failed (for tests and screenshots).
    bool isLoaded() const { return m_loaded; }
    // Whether the round play button over the preview is shown (tests).
    bool playButtonShown() const;
    // "Open in Moment Studio", shown unless the source is sound only.
    QPushButton* handOffButton() const { return m_handOff; }

    // Escape: the footer's Cancel (while exporting it stops the export and
    // keeps the sheet open on the stopped view).
    void reject() override;

private:
    QWidget* buildEditor();
    QWidget* buildOutcome(const QString& symbolName, double symbolPixels, const QColor& colour, QLabel** title,
                          QLabel** detail, QPushButton** action);
    void refresh();
    // The preview's state changed (play, mute, loop, ready, failure).
    void refreshPlayer();
    // The playhead moved.
    void refreshPlayhead();
    void choose();
    // The close control: stops a running export too, and closes.
    void closeSheet();
    void logPlaces();

    ClipExportSheetModel m_model;
    bool m_loaded = false;
    bool m_refreshing = false;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_preview = nullptr;
    ExportPlayerView* m_video = nullptr;
    ClipSheetPreviewOverlay* m_overlay = nullptr;
    TactileButton* m_playButton = nullptr;
    TactileButton* m_loopButton = nullptr;
    QShortcut* m_space = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_readout = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    QSlider* m_startSlider = nullptr;
    QSlider* m_endSlider = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_destination = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_savedName = nullptr;
    QLabel* m_failedMessage = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_handOff = nullptr;
};
