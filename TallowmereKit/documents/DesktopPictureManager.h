// Makes a picture file the desktop picture of every screen. Pictures in the
// common still formats are handed to the desktop as they are; any other is
// first rendered to a PNG in the wallpaper folder
// ($XDG_DATA_HOME/Tallowmere/Wallpapers), named after the picture and a hash
// of its full path, so two pictures of one name in different folders never
// share a rendering. Synchronous; the commands that call it run it off the
// main thread.
#pragma once

#include "Platform/DesktopBackground.h"
#include "documents/DesktopPictureError.h"

#include <QString>
#include <functional>

namespace DesktopPictureManager {

// Runs one desktop command (the live runner unless a test hands in its own).
using Runner = std::function<DesktopBackground::Outcome(const DesktopBackground::Call&)>;

// The path to hand to the desktop: the picture itself, or its PNG rendering
// (written, replacing an earlier rendering of the same picture). Throws
// DesktopPictureError (fileNotFound, conversionFailed) or SystemError.
QString prepareWallpaperURL(const QString& path);
// Where the rendering of `path` goes, without writing it.
QString renderedPath(const QString& path);
// Whether the picture is handed over as it is (by its extension).
bool isDirectlyUsable(const QString& path);

// Sets the picture on this session's desktop; returns the number of screens
// or desktops set, at least 1. Throws DesktopPictureError (executionFailed
// when the desktop refused or is not one we can set).
int setDesktopPicture(const QString& path);
int setDesktopPicture(const QString& path, DesktopBackground::Desktop desktop, const Runner& runner);

} // namespace DesktopPictureManager
