// The "Cut Clip" sheet: one moment of an audio or video result, previewed,
// shown on a strip of the whole file, trimmed with two sliders, given a format and a
// destination, and saved through the sheet's own exporter, with the run's
// progress and its outcome (saved, failed with Try Again, stopped with Back
// to Clip) in place of the editor. The preview is the frame at the clip's
// start (audio shows a waveform symbol); the media's facts and the frame are
// read off the GUI thread. All logic is ClipExportSheetModel's. GUI thread.
#pragma once

#include "media/ClipExportSheetModel.h"

#include <QDialog>
#include <QImage>

class QComboBox;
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
    // Whether the media's facts have arrived (for tests and screenshots).
    bool isLoaded() const { return m_loaded; }
    // "Open in Moment Studio", shown unless the source is sound only.
    QPushButton* handOffButton() const { return m_handOff; }

protected:
    void reject() override;

private:
    QWidget* buildEditor();
    QWidget* buildOutcome(const QString& symbolText, const QColor& colour, QLabel** title, QLabel** detail,
                          QPushButton** action);
    void refresh();
    void load();
    void choose();
    void paintPreview();

    ClipExportSheetModel m_model;
    bool m_loaded = false;
    QImage m_frame;
    QString m_loadError;
    bool m_refreshing = false;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_preview = nullptr;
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
