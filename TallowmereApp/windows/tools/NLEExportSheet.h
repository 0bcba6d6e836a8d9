// The timeline export sheet (520 × 430): the sequence's name, format and
// timebase; the clips with their times and the total runtime; a badge that
// drags the sequence file into an editor; "Cancel" and "Save Sequence
// File…". The browsing window's File menu ("Export NLE…") and the sheet
// registry's "timelineExport" open it on the selected rows. GUI thread.
#pragma once

#include "tools/NLEExportModel.h"

#include <QDialog>

class FilePicker;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class SegmentedPicker;
class SmoothActionButton;
class ElidedLabel;

class NLEExportSheet : public QDialog {
    Q_OBJECT
public:
    explicit NLEExportSheet(std::vector<ResultRow> selectedRows, QWidget* parent = nullptr);

    NLEExportModel& model() { return m_model; }
    // The save dialog (tests pass a fake; default the desktop's).
    void setFilePicker(FilePicker* picker) { m_picker = picker; }
    // What is on screen (tests, pictures).
    QLineEdit* nameField() const { return m_name; }
    SmoothActionButton* saveButton() const { return m_save; }
    QWidget* dragBadge() const { return m_badge; }
    QString clipCountText() const;
    QString runtimeText() const;
    QStringList clipLines() const;
    void saveFile();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    NLEExportModel m_model;
    FilePicker* m_picker = nullptr;
    QLineEdit* m_name = nullptr;
    SegmentedPicker* m_formats = nullptr;
    QComboBox* m_rates = nullptr;
    ElidedLabel* m_count = nullptr;
    ElidedLabel* m_runtime = nullptr;
    QVBoxLayout* m_clips = nullptr;
    QStringList m_clipLines;
    QWidget* m_badge = nullptr;
    SmoothActionButton* m_save = nullptr;
};
