// Puts the one appearance of PlatformFlags onto the widgets: the Fusion
// style with a light or dark Qt palette (so menus, dialogs, fields and
// scroll bars match the design tokens the custom views paint with), on the
// application and on every open window, and a repaint of every widget when
// the appearance changes, so a switch between light and dark shows at once.
// The shell calls `follow` once at launch. GUI thread.
#pragma once

#include "components/PlatformFlags.h"
#include "prefs/PreferenceValues.h"

#include <QPalette>

namespace ApplicationAppearance {

// The Qt palette of an appearance.
QPalette palette(Appearance appearance);
// Applies the current appearance now and again on every change (once
// connected, later calls only apply). Does nothing without a QApplication.
void follow(PlatformFlags& flags = PlatformFlags::shared());
// Applies `appearance` to the application and its windows and repaints.
void apply(Appearance appearance);
// Takes the user's choice: light or dark as chosen, or system for the
// desktop's colour scheme where Qt knows it, else light; then follows the
// shared flags as `follow` does.
void choose(AppearanceMode mode);

} // namespace ApplicationAppearance
