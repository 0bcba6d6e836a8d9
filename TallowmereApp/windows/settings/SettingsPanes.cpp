// SettingsPanes: one pane per tab.
#include "settings/SettingsPanes.h"

#include "settings/CodePane.h"
#include "settings/EnginePane.h"
#include "settings/FoldersPane.h"
#include "settings/GeneralPane.h"
#include "settings/MenuBarPane.h"
#include "settings/PrivacyPane.h"
#include "settings/ResultsPane.h"
#include "settings/ScreenshotsPane.h"
#include "settings/ShortcutsPane.h"
#include "settings/StoragePane.h"

namespace SettingsPanes {

// Builds the concrete pane of a tab and returns it as a SettingsPane, so the caller deals with the
// base class alone. Every call makes a new pane under the given parent; nothing is kept, so two
// calls for one tab give two panes.
SettingsPane* make(SettingsTab tab, SettingsContext& context, QWidget* parent)
{
    switch (tab) {
    case SettingsTab::general: return new GeneralPane(context, parent);
    case SettingsTab::results: return new ResultsPane(context, parent);
    case SettingsTab::menuBar: return new MenuBarPane(context, parent);
    case SettingsTab::shortcuts: return new ShortcutsPane(context, parent);
    case SettingsTab::folders: return new FoldersPane(context, parent);
    case SettingsTab::code: return new CodePane(context, parent);
    case SettingsTab::capture: return new ScreenshotsPane(context, parent);
    case SettingsTab::privacy: return new PrivacyPane(context, parent);
    case SettingsTab::engine: return new EnginePane(context, parent);
    case SettingsTab::storage: return new StoragePane(context, parent);
    }
    // Reached only by a value outside the listed cases. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point here when a tab is added.
    return new GeneralPane(context, parent);
}

} // namespace SettingsPanes
