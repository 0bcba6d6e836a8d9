// Puts the one appearance of PlatformFlags onto the widgets: the Fusion
// style with a light or dark Qt palette (so menus, dialogs, fields and
// scroll bars match the design tokens the custom views paint with), on the
// application and on every open window, and a repaint of every widget when
// the appearance changes, so a switch between light and dark shows at once;
// and `tint`, which keeps a widget's own colours on a design token through
// those switches. The shell calls `follow` once at launch. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "prefs/PreferenceValues.h"

#include <QList>
#include <QPalette>

class QWidget;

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

// Gives `widget` the token's colour of the current appearance in `roles`
// (its text by default), and again after every change of appearance and
// every time a style sheet above it is set anew, since restyling puts back
// the palette the widget had when it was last styled. A later call for the
// same widget replaces its token and roles.
void tint(QWidget* widget, const TokenColor& token,
          const QList<QPalette::ColorRole>& roles = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});

} // namespace ApplicationAppearance
