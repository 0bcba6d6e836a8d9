// MenuBarPane: the Menu Bar pane's sections and rows.
#include "settings/MenuBarPane.h"

MenuBarPane::MenuBarPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::menuBar, context, parent) {}

void MenuBarPane::reload() { SettingsPane::reload(); }
