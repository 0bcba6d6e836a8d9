// The moment studio's action footer, the 44-point band under the work area:
// the summary ("3 clips · 2:00 output" and "Saving to <folder> · Originals
// unchanged", cut in the middle), then the status area: while the exporter
// prepares, an indeterminate indicator with "Preparing…"; while it exports
// (a GIF too), a 96-point bar with the percentage; both with Cancel. When it
// is not busy, Reveal Export (once a file was written) and the export split
// button ("Export Clip", "Export 3 Clips" or "Export Reel"), whose arrow
// opens the export menu. It follows the page state's change notices and
// draws nothing of its own. GUI thread.
#pragma once

#include <QWidget>

class ElidedLabel;
class MomentStudioExportSide;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TactileButton;

class MomentStudioFooter : public QWidget {
    Q_OBJECT
public:
    explicit MomentStudioFooter(MomentStudioExportSide& side, QWidget* parent = nullptr);

    // For tests and pictures.
    QString summaryText() const;
    QString destinationText() const;
    bool isShowingBusy() const;
    QString percentText() const;
    QToolButton* exportButton() const { return m_export; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* revealButton() const;
    QLabel* preparingLabel() const { return m_preparing; }
    QProgressBar* progressBar() const { return m_progress; }

private:
    void refresh();
    void rebuildExportMenu();

    MomentStudioExportSide& m_side;
    QLabel* m_summary;
    QWidget* m_destinationHolder;
    ElidedLabel* m_destination = nullptr;
    QStackedWidget* m_status;
    QWidget* m_busyRow;
    QProgressBar* m_progress;
    QLabel* m_percent;
    QWidget* m_spinner;
    QLabel* m_preparing;
    QPushButton* m_cancel;
    TactileButton* m_reveal;
    QToolButton* m_export;
};
