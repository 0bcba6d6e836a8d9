// Where the application's sheets and menus are registered: the one place
// that knows the sheet of every window (rename, move, collections, file
// info, the tools, the organizer's rename, the clip export, the crop search,
// the visual compare, the quick-action menu and the inline file preview) and
// hands each to the registries the panel, the preview, the browsing window
// and its pages make their dialogs and previews from.
#pragma once

// Registers every sheet and menu factory the application has; called once
// before the panel is first made.
void registerPanelSheets();
