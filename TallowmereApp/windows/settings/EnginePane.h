// The settings page's AI Engine pane: the search model's state as the model
// download reports it (a "Ready" mark, or its progress text with "Download"
// or "Retry" when the phase calls for it), under a line saying where the
// model came from (the installation, or the model hub into the models
// folder) or what its download is, and whether indexing may run on
// battery. It keeps nothing of its own: the download's phase and text come
// from AppModel::download(), the switch reads the settings record and writes
// through the controller. Made by the settings page; GUI thread.
#pragma once

#include "settings/SettingsPane.h"
#include "appcore/IndexStatus.h"
#include "worker/InstalledModels.h"

#include <optional>

class QLabel;
class SettingsRow;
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
    // The line under the row's title: the models `found` and where they came
    // from, else the download still to make (or, with nothing to download,
    // what search does without them).
    static QString modelDetail(const std::vector<InstalledModels::Model>& found, DownloadState::Phase phase);

    // The model row's parts (tests and pictures).
    SettingsStatusLabel* readyLabel() const { return m_ready; }
    QLabel* progressLabel() const { return m_progress; }
    SmoothActionButton* modelButton() const { return m_button; }
    SettingsToggleRow* batteryRow() const { return m_battery; }
    SettingsRow* modelRow() const { return m_modelRow; }

private:
    void showDownload();

    SettingsRow* m_modelRow;
    SettingsStatusLabel* m_ready;
    QLabel* m_progress;
    SmoothActionButton* m_button;
    SettingsToggleRow* m_battery;
    std::optional<DownloadState::Phase> m_detailPhase;  // the phase the model row's detail was read for
};
