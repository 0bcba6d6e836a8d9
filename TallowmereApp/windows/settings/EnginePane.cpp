// EnginePane: the model row and the battery switch.
#include "settings/EnginePane.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/SmoothActionButton.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsStatusLabel.h"
#include "worker/InstalledModels.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>

EnginePane::ModelStatus EnginePane::modelStatus(const DownloadState& download)
{
    using Phase = DownloadState::Phase;
    switch (download.phase) {
    case Phase::ready: return {StringTable::localized(QStringLiteral("Ready")), Tone::good, std::nullopt};
    case Phase::failed: return {download.progressText, Tone::error, QStringLiteral("Retry")};
    case Phase::needed: return {download.progressText, Tone::secondary, QStringLiteral("Download")};
    case Phase::retrying:
    case Phase::downloading:
    case Phase::verifying: return {download.progressText, Tone::secondary, std::nullopt};
    }
    return {download.progressText, Tone::secondary, std::nullopt};
}

QString EnginePane::modelDetail(const std::vector<InstalledModels::Model>& found, DownloadState::Phase phase)
{
    if (!found.empty())
        return StringTable::formatted(QStringLiteral("%@ · %@"),
                                      {InstalledModels::names(found), InstalledModels::statusLine(found)});
    if (phase == DownloadState::Phase::ready) return InstalledModels::statusLine(found);
    return StringTable::formatted(QStringLiteral("%@ · %@"), {StringTable::localized(QStringLiteral("Sentence encoder")),
                                                             InstalledModels::downloadLine()});
}

EnginePane::EnginePane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::engine, context, parent)
{
    auto* model = new SettingsSection(
        QString(), QStringLiteral("Search, text recognition and image matching all run on this Mac. Nothing is sent anywhere."),
        this);
    auto* control = new QWidget;
    auto* layout = new QHBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_ready = new SettingsStatusLabel(QStringLiteral("Ready"), true, control);
    m_progress = new QLabel(control);
    m_progress->setFont(AppTypography::system(12, QFont::Normal, AppTypography::Design::standard, true));
    m_progress->setObjectName(QStringLiteral("modelProgress"));
    m_button = new SmoothActionButton(QString(), true, control);
    layout->addWidget(m_ready, 0, Qt::AlignVCenter);
    layout->addWidget(m_progress, 0, Qt::AlignVCenter);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    m_modelRow = new SettingsRow(SettingsCatalog::entry(QStringLiteral("modelStatus")), control, QString());
    model->addRow(m_modelRow);
    addSection(model);

    auto* power = new SettingsSection(QStringLiteral("Power"), QString(), this);
    SettingsContext* shared = &context;
    m_battery = new SettingsToggleRow(
        SettingsCatalog::entry(QStringLiteral("indexOnBattery")),
        PrefBinding<bool>{[shared] { return shared->model.settings().indexOnBattery; },
                          [shared](bool on) { shared->backend.setIndexOnBattery(on); }});
    power->addRow(m_battery);
    addSection(power);

    // Both buttons only ask: the download itself ignores a start while it
    // runs or once the model is ready.
    connect(m_button, &QAbstractButton::clicked, this, [this] { this->context().backend.startModelDownload(); });
    connect(&context.model, &AppModel::downloadChanged, this, &EnginePane::showDownload);
    connect(&context.model, &AppModel::settingsChanged, this, [this] { m_battery->refresh(); });
    showDownload();
}

void EnginePane::reload()
{
    SettingsPane::reload();
    m_detailPhase.reset();
    showDownload();
}

void EnginePane::showDownload()
{
    // Where the model came from, read from the files when the phase moves
    // (a finished download changes it), not on every progress step.
    const AppModel& app = context().model;
    if (m_detailPhase != app.download().phase) {
        m_detailPhase = app.download().phase;
        m_modelRow->setSubtitle(modelDetail(InstalledModels::found(app.settings().modelsDirectory), *m_detailPhase));
    }
    const ModelStatus status = modelStatus(app.download());
    const bool ready = status.tone == Tone::good;
    m_ready->setVisible(ready);
    m_progress->setVisible(!ready);
    m_progress->setText(status.text);
    QPalette palette = m_progress->palette();
    palette.setColor(QPalette::WindowText, status.tone == Tone::error ? SystemColors::red().current()
                                                                      : SystemColors::secondary().current());
    m_progress->setPalette(palette);
    m_button->setVisible(status.button.has_value());
    if (status.button) {
        m_button->setText(StringTable::localized(*status.button));
        m_button->setAccessibleName(m_button->text());
        m_button->updateGeometry();
    }
}
