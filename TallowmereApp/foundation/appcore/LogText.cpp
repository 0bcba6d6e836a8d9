// LogText: "~" abbreviation and list form.
#include "appcore/LogText.h"

#include "Platform/AppPaths.h"

namespace LogText {

QString abbreviated(const QString& path) {
    const QString home = AppPaths::home();
    // With an empty home, the prefix test below would match every absolute path and turn "/etc"
    // into "~/etc".
    if (home.isEmpty() || home == QLatin1String("/")) return path;
    if (path == home) return QStringLiteral("~");
    // The added slash keeps siblings out: with home "/home/u", "/home/u/a" becomes "~/a" and
    // "/home/u2/a" stays whole.
    if (path.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString list(const QStringList& paths, bool abbreviate) {
    QStringList quoted;
    for (const QString& path : paths)
        quoted << QLatin1Char('"') + (abbreviate ? abbreviated(path) : path) + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace LogText
