// ShortcutsPane: the Shortcuts pane's sections and rows.
#include "settings/ShortcutsPane.h"

ShortcutsPane::ShortcutsPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::shortcuts, context, parent) {}

void ShortcutsPane::reload() { SettingsPane::reload(); }
