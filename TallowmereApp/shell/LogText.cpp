// LogText: "~" abbreviation and list form.
#include "shell/LogText.h"

#include "Platform/AppPaths.h"

namespace LogText {

QString abbreviated(const QString& path) {
    const QString home = AppPaths::home();
    // An empty home would turn the prefix tested below into a bare "/", which starts every
    // absolute path.
    if (home.isEmpty() || home == QLatin1String("/")) return path;
    if (path == home) return QStringLiteral("~");
    // The slash in the prefix keeps siblings out: with home /home/u, /home/u/docs becomes ~/docs,
    // while /home/u2/docs stays whole.
    if (path.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString list(const QStringList& paths, bool abbreviate) {
    QStringList quoted;
    for (const QString& path : paths)
        quoted << QLatin1Char('"') + (abbreviate ? abbreviated(path) : path) + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString lastComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString last = slash >= 0 ? trimmed.mid(slash + 1) : trimmed;
    // "/a/b//" gives "b"; for "/" nothing follows the slash, so the path itself comes back.
    return last.isEmpty() ? path : last;
}

} // namespace LogText
