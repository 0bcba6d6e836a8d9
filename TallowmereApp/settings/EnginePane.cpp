// EnginePane: the AI Engine pane's sections and rows.
#include "settings/EnginePane.h"

EnginePane::EnginePane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::engine, context, parent) {}

void EnginePane::reload() { SettingsPane::reload(); }
