// Makes the pane of a settings tab. The page calls it on every change of tab
// (a new tab replaces the pane). GUI thread.
#pragma once

#include "settings/SettingsContext.h"
#include "searchstate/StudioEnums.h"

class QWidget;
class SettingsPane;

namespace SettingsPanes {
SettingsPane* make(SettingsTab tab, SettingsContext& context, QWidget* parent);
}
