// ScreenshotsPane: the Screenshots pane's sections and rows.
#include "settings/ScreenshotsPane.h"

ScreenshotsPane::ScreenshotsPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::capture, context, parent) {}

void ScreenshotsPane::reload() { SettingsPane::reload(); }
