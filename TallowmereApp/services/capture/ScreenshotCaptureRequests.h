// The application's own captures as its menus, keys, sidebar and URL command
// ask for them: a prefix ("Area", "Screen", "Window") and the capture tool's
// flags ("-i" area, "-m" screen, "-w" window), taken through the shared
// capture engine and shown on the floating card. The application assembly
// hands `take` to the browsing window's key commands and sidebar and wires
// the shell's capture call. GUI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace ScreenshotCaptureRequests {

// Whether the flags ask the user to choose (an area or a window).
bool isInteractive(const QStringList& flags);

// Takes the capture; a picture shows on the card, a cancel shows nothing.
void take(const QString& prefix, const QStringList& flags);

} // namespace ScreenshotCaptureRequests
