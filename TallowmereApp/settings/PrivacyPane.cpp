// PrivacyPane: the Privacy pane's sections and rows.
#include "settings/PrivacyPane.h"

PrivacyPane::PrivacyPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::privacy, context, parent) {}

void PrivacyPane::reload() { SettingsPane::reload(); }
