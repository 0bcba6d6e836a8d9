// The five ways a file's path can be copied as text: as it is, with the home
// folder written "~", quoted for a terminal, as a Markdown link, or as a
// file URL; and the label each style has in menus and toasts. Pure; any thread.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class PathFormatStyle { posix, tilde, shellEscaped, markdown, fileURL };

namespace PathFormatter {

// `home` empty: the user's home folder.
QString format(const QString& path, PathFormatStyle style, const QString& home = {});
// "POSIX Path", "Tilde Path (~)", … (localised).
QString label(PathFormatStyle style);
// The five styles in menu order.
const QList<PathFormatStyle>& allCases();
// The style named by its English title ("Markdown Link"); none for any other text.
std::optional<PathFormatStyle> fromText(const QString& title);

} // namespace PathFormatter
