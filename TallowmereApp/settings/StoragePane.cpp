// StoragePane: the Storage pane's sections and rows.
#include "settings/StoragePane.h"

StoragePane::StoragePane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::storage, context, parent) {}

void StoragePane::reload() { SettingsPane::reload(); }
