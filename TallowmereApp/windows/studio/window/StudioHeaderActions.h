// The header's actions that more than one control runs: the preview-pane
// toggle, the privacy-shield toggle (header switch and View Options item),
// the Collections drawer toggle (both forms of the View Options menu) and the
// subtitle-detail switches. Each changes the window's model, its view state
// or the shared stores and returns; nothing is kept here. Main thread.
#pragma once

struct StudioWindowContext;

namespace StudioHeaderActions {

// Columns: flips the preview column; elsewhere opens the drawer on Preview,
// or closes it (and marks the preview dismissed) when Preview is showing.
void togglePreviewPane(StudioWindowContext& context);
// Flips the shield, applies its effects to the model and says so in a toast.
void togglePrivacyShield(StudioWindowContext& context);
// Opens the drawer on Bins, or leaves Bins (for Preview where the page's
// preview is on, otherwise closed). The launchpad form only opens and closes.
void toggleCollections(StudioWindowContext& context, bool launchpadForm);

enum class SubtitleDetail { type, size, dimensions };
bool subtitleDetail(const StudioWindowContext& context, SubtitleDetail detail);
// Writes the application settings, the settings store and the general
// preference (which announces the change), in that order.
void setSubtitleDetail(StudioWindowContext& context, SubtitleDetail detail, bool value);

} // namespace StudioHeaderActions
