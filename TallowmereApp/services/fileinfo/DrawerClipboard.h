// How the file information drawer's cards and footer copy a text: through
// the safe clipboard onto the general pasteboard with the drawer's shield
// state at the moment of the copy, then a confirmation to the toast
// presenter that says "(transient)" when the copy carries the markers that
// keep clipboard managers from recording it. GUI thread.
#pragma once

#include <QString>

namespace DrawerClipboard {

// `message` is the confirmation's key ("Copied File Path"); returns whether
// the copy carries the markers.
bool copy(const QString& text, bool isPrivacyShieldActive, const QString& message, const QString& icon);

} // namespace DrawerClipboard
