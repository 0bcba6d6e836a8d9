// The settings page's AI Engine pane: the search model's state as the model
// download reports it (a "Ready" mark, or its progress text with "Download"
// or "Retry" when the phase calls for it) and whether indexing may run on
// battery. It keeps nothing of its own: the download's phase and text come
// from AppModel::download(), the switch reads the settings record and writes
// through the controller. Made by the settings page; GUI thread.
#pragma once

#include "settings/SettingsPane.h"
#include "appcore/IndexStatus.h"

#include <optional>

class QLabel;
class SettingsStatusLabel;
class SettingsToggleRow;
class SmoothActionButton;

class EnginePane : public SettingsPane {
    Q_OBJECT
public:
    explicit EnginePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    // What the model row shows for a download state.
    enum class Tone { good, error, secondary };
    struct ModelStatus {
        QString text;
        Tone tone = Tone::secondary;
        std::optional<QString> button;  // "Download" or "Retry"; both start the download
        bool operator==(const ModelStatus&) const = default;
    };
    static ModelStatus modelStatus(const DownloadState& download);

    // The model row's parts (tests and pictures).
    SettingsStatusLabel* readyLabel() const { return m_ready; }
    QLabel* progressLabel() const { return m_progress; }
    SmoothActionButton* modelButton() const { return m_button; }
    SettingsToggleRow* batteryRow() const { return m_battery; }

private:
    void showDownload();

    SettingsStatusLabel* m_ready;
    QLabel* m_progress;
    SmoothActionButton* m_button;
    SettingsToggleRow* m_battery;
};
