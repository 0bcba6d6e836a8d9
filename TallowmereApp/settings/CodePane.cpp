// CodePane: the Code pane's sections and rows.
#include "settings/CodePane.h"

CodePane::CodePane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::code, context, parent) {}

void CodePane::reload() { SettingsPane::reload(); }
