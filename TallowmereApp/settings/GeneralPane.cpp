// GeneralPane: the General pane's sections and rows.
#include "settings/GeneralPane.h"

GeneralPane::GeneralPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::general, context, parent) {}

void GeneralPane::reload() { SettingsPane::reload(); }
