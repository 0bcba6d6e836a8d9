// The model step of the first-run window: the heading with the model's size
// (on disk when it came with the installation, else the download's),
// one card for the download's phase (symbol, name, status line, "Try Again"
// after a failure, a progress bar while fetching, retrying or verifying,
// indeterminate while verifying), the note while the download runs and the
// way to use files already downloaded. Follows the application's one
// ModelDownload. GUI thread.
#pragma once

#include "engine/ModelDownload.h"

#include <QWidget>

class OnboardingState;
class QLabel;
class QProgressBar;
class QPushButton;
class SmoothActionButton;

class ModelStepView : public QWidget {
    Q_OBJECT
public:
    ModelStepView(OnboardingState& state, QWidget* parent = nullptr);
    void refresh();

    // "2 MB": the byte count in decimal megabytes, halves rounded away from zero.
    static QString modelSize(qint64 bytes);
    static bool isActive(ModelDownload::Phase::Case phase);
    // The status line under the model's name and whether it is an error; once
    // ready, where the models in `modelsFolder` or the installation came from.
    struct Status {
        QString text;
        bool isError = false;
        bool operator==(const Status&) const = default;
    };
    static Status status(const ModelDownload::Phase& phase, qint64 received, qint64 total, const QString& progressText,
                         const QString& modelsFolder);
    // The bar's fill for what arrived, 0 … 1.
    static double fraction(qint64 received, qint64 total);

    QProgressBar* progressBar() const { return m_bar; }
    QLabel* statusLabel() const { return m_status; }
    SmoothActionButton* tryAgainButton() const { return m_tryAgain; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* useFilesButton() const { return m_useFiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OnboardingState& m_state;
    ModelDownload& m_download;
    QLabel* m_symbol;
    QLabel* m_status;
    SmoothActionButton* m_tryAgain;
    QProgressBar* m_bar;
    QWidget* m_below;
    QLabel* m_note;
    QPushButton* m_useFiles;
};
