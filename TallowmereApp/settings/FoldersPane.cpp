// FoldersPane: the Indexed Folders pane's sections and rows.
#include "settings/FoldersPane.h"

FoldersPane::FoldersPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::folders, context, parent) {}

void FoldersPane::reload() { SettingsPane::reload(); }
