// The five ways a file's path can be copied as text: as it is, with the home
// folder written "~", quoted for a terminal, as a Markdown link, or as a
// file URL; and the label each style has in menus and toasts. Pure; any thread.
#pragma once

#include <QString>

enum class PathFormatStyle { posix, tilde, shellEscaped, markdown, fileURL };

namespace PathFormatter {

// `home` empty: the user's home folder.
QString format(const QString& path, PathFormatStyle style, const QString& home = {});
// "POSIX Path", "Tilde Path (~)", … (localised).
QString label(PathFormatStyle style);

} // namespace PathFormatter
