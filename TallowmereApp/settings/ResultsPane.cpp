// ResultsPane: the Search & Results pane's sections and rows.
#include "settings/ResultsPane.h"

ResultsPane::ResultsPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::results, context, parent) {}

void ResultsPane::reload() { SettingsPane::reload(); }
