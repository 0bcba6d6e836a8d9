// Shortens long file names for grid cells, panel cards and cleanup screens
// the way a file manager does under icons: the beginning and the end stay,
// joined by "...", and the end keeps the extension and a trailing copy or
// version token (" (2)", "_v3", " [1080p]"). Pure; lengths are counted in
// characters as the user sees them (grapheme clusters).
#pragma once

#include <QString>

namespace FileNameFormatter {

QString compactFinderFileName(const QString& name, int maxLength = 24);

} // namespace FileNameFormatter
